// The strip under a video grid: its buttons and what each reports, the
// refused layout change while changes are forbidden, the tour group list and
// the volume control of the active channel.
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "liveview/cvtoolbtnpanel.h"
#include "shell/cstylemanager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_cvtoolbtnpanel_cpp {

namespace {
const int kLiveModes[] = {1, 4, 6, 8, 9, 16, 25, 36, 64};
// Must equal the number of entries in kLiveModes. The panel is given the array and its length
// separately.
constexpr int kLiveModeCount = 9;

// The sizes are compared for equality, so this has to round as the panel does, by cutting off the
// fraction: 26 at a scale of 1.25 is 32.5 and becomes 32.
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// The record is zeroed first, so everything except the support flag and the two volumes of entry 0
// is 0. The panel tests read and change that entry alone.
tagKestrin_ALL_Volume volumeRecord(bool support, int left, int right)
{
    tagKestrin_ALL_Volume record;
    std::memset(&record, 0, sizeof record);
    record.bSupport = support;
    record.vVolume[0].nLeftVolume = left;
    record.vVolume[0].nRightVolume = right;
    return record;
}

// The new group's ID is read back from the record passed to appendTourGroup(), and only when the
// call reports success. On failure the result is -1, which is also what the panel returns when no
// group is chosen, so callers must check it.
int addTourGroup(const char *name)
{
    Kestrin_TourGroupInfo group;
    std::memset(&group, 0, sizeof group);
    LocalText::writeField(group.name, QString::fromUtf8(name));
    return CGlobalLogic::Instance()->appendTourGroup(&group) > 0 ? int(group.ID) : -1;
}
} // namespace

// init() sets up a new simulated world before each test and cleanup() takes it down after, so
// groups and notices from one test can't show up in the next.
class tst_CVToolBtnPanel : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase() { CStyleManager::loadStyles(); }
    void init()
    {
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        // Notices are recorded as text, which lets forbiddenLayoutChange compare what the user
        // would have been told.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        m_world.tearDown();
    }

    void splitButtons()
    {
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        // QButtonGroup lists its buttons in the order they were added, so position i here belongs
        // to kLiveModes[i].
        const QList<QAbstractButton *> buttons = panel.splitButtons()->buttons();
        QCOMPARE(buttons.size(), kLiveModeCount);
        for (int i = 0; i < kLiveModeCount; ++i) {
            const int mode = kLiveModes[i];
            QAbstractButton *b = buttons.at(i);
            // The button's id is the number of windows and not its position, which is why other
            // tests can ask for button(9) or button(64).
            QCOMPARE(panel.splitButtons()->id(b), mode);
            QCOMPARE(b->toolTip(), QStringLiteral("%1 Split").arg(mode));
            QCOMPARE(b->objectName(), QString("VToolBtn"));
            QCOMPARE(b->size(), QSize(scaled(30), scaled(26)));
            // A QImage is null when its file is missing or can't be read, so this finds a split
            // that has no picture in the skin.
            QVERIFY2(!QImage(CStyleManager::styleDir + QStringLiteral("/buttons/split%1.png").arg(mode)).isNull(),
                     "a picture for every split");
        }
        QSignalSpy modes(&panel, &CVToolBtnPanel::changeWindowMode);
        // Position 5 holds mode 16, and the signal must carry 16 and not 5.
        buttons.at(5)->click();
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.first().first().toInt(), 16);
    }

    void forbiddenLayoutChange()
    {
        CMainIni::SetForbidChange(true);
        // The setting is global and a failing QCOMPARE returns at once. The guard resets it on
        // that path as well, so later tests can change the layout again.
        auto restore = qScopeGuard([] { CMainIni::SetForbidChange(false); });
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        QSignalSpy modes(&panel, &CVToolBtnPanel::changeWindowMode);
        // Here 9 is an id, so this clicks the nine-window split. The click must give no signal and
        // exactly one notice.
        panel.splitButtons()->button(9)->click();
        QCOMPARE(modes.count(), 0);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Cannot change window mode"});
    }

    void functionButtons()
    {
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        panel.show();
        // isVisible() is true only when the parents are shown too, so the panel has to be on
        // screen before the buttons are checked.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QButtonGroup *functions = panel.functionButtons();
        QVERIFY(functions);
        const QStringList tips = {"Maximize Window", "Save View", "Tour"};
        QSignalSpy triggered(&panel, &CVToolBtnPanel::triggerFunction);
        // One number serves as the button id, the place in the list of tips and the value the
        // signal reports.
        for (int id = 0; id < 3; ++id) {
            QAbstractButton *b = functions->button(id);
            QCOMPARE(b->toolTip(), tips.at(id));
            QVERIFY(b->isVisible());
            b->click();
        }
        QCOMPARE(triggered.count(), 3);
        for (int id = 0; id < 3; ++id)
            QCOMPARE(triggered.at(id).first().toInt(), id);
        QCOMPARE(functions->button(CVToolBtnPanel::kFunctionTour), panel.tourButton());
        QVERIFY(panel.tourTaskBox()->isVisible());
        QCOMPARE(panel.tourTaskBox()->objectName(), QString("VToolBtnPanelComb"));
        // The maximise button sits in the split row, after the splits.
        QCOMPARE(functions->button(0)->parentWidget(), panel.splitButtons()->button(64)->parentWidget());
        // Positions are relative to the parent, so the comparison has a meaning only because the
        // line before proved that both buttons share one.
        QVERIFY(functions->button(0)->x() > panel.splitButtons()->button(64)->x());
        QVERIFY(panel.volumeGroup()->isHidden());
    }

    // The last argument, 1 here and 0 elsewhere, leaves out the function buttons. Their accessors
    // then return null, while the tour list still exists but is hidden.
    void withoutFunctions()
    {
        const int modes[] = {1, 4, 9, 16};
        CVToolBtnPanel panel(modes, 4, nullptr, 1);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QVERIFY(!panel.functionButtons());
        QVERIFY(!panel.tourButton());
        QVERIFY(panel.tourTaskBox()->isHidden());
        // Four modes and four buttons of this name: no function button was added.
        QCOMPARE(panel.findChildren<QToolButton *>("VToolBtn").size(), 4);
        QVERIFY(panel.volumeGroup()->isHidden());
        const tagKestrin_ALL_Volume on = volumeRecord(true, 20, 20);
        panel.UpdateDevVolume(&on);
        // The volume control doesn't depend on the function buttons and appears once a record says
        // it is supported.
        QVERIFY(panel.volumeGroup()->isVisible());
    }

    void tourStatus()
    {
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        // QIcon has no comparison, so the icon is drawn at the button's size and the images are
        // compared instead.
        const QImage idle = panel.tourButton()->icon().pixmap(panel.tourButton()->size()).toImage();
        emit panel.updateTourStatus(true);
        QVERIFY(!panel.tourTaskBox()->isEnabled());
        QVERIFY(panel.tourButton()->icon().pixmap(panel.tourButton()->size()).toImage() != idle);
        emit panel.updateTourStatus(false);
        QVERIFY(panel.tourTaskBox()->isEnabled());
        QCOMPARE(panel.tourButton()->icon().pixmap(panel.tourButton()->size()).toImage(), idle);
    }

    void tourGroups()
    {
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        QCOMPARE(panel.getTourGroupID(), -1);
        const int hall = addTourGroup("Hall");
        const int yard = addTourGroup("Yard");
        QVERIFY(hall >= 0 && yard > hall);
        panel.updateTourTask();
        QComboBox *box = panel.tourTaskBox();
        // Two groups plus the "ALL" entry in front make three. "ALL" stands for no single group
        // and gives the ID -1.
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QString("ALL"));
        QCOMPARE(box->itemText(2), QString("Yard"));
        box->setCurrentIndex(2);
        QCOMPARE(panel.getTourGroupID(), yard);
        // The list is read again; the choice stays while its place exists.
        panel.updateTourTask();
        QCOMPARE(panel.getTourGroupID(), yard);
        // A group deleted elsewhere: the old place is gone, "ALL" is chosen.
        QVERIFY(CGlobalLogic::Instance()->removeTourGroup(yard) > 0);
        panel.updateTourTask();
        // Only "ALL" and "Hall" are left, at places 0 and 1, so the chosen place 2 is out of range
        // and the choice falls back to 0.
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(panel.getTourGroupID(), -1);
    }

    void volume()
    {
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        panel.show();
        // The two sides differ on purpose. The slider shows the left value, and if showing it
        // counted as an edit, the right value would turn from 45 into 60.
        const tagKestrin_ALL_Volume answer = volumeRecord(true, 60, 45);
        panel.UpdateDevVolume(&answer);
        QVERIFY(panel.volumeGroup()->isVisible());
        QCOMPARE(panel.volumeSlider()->value(), 60);
        QCOMPARE(panel.volumeLabel()->text(), QString("60"));
        // Showing the answer is no edit: the record stays as the device gave it.
        QCOMPARE(panel.getVolumeConfig()->vVolume[0].nRightVolume, 45);

        QSignalSpy save(&panel, &CVToolBtnPanel::saveValumeData);
        QSlider *slider = panel.volumeSlider();
        // Holding the slider down imitates a drag. Each move updates the label and both sides of
        // the record, so 45 on the right becomes 37, but saving waits for the release.
        slider->setSliderDown(true);
        slider->setValue(37);
        QCOMPARE(panel.volumeLabel()->text(), QString("37"));
        QCOMPARE(panel.getVolumeConfig()->vVolume[0].nLeftVolume, 37);
        QCOMPARE(panel.getVolumeConfig()->vVolume[0].nRightVolume, 37);
        QCOMPARE(save.count(), 0);
        slider->setSliderDown(false);
        QCOMPARE(save.count(), 1);
    }

    void failedAnswerHidesTheVolume_data()
    {
        QTest::addColumn<bool>("nullRecord");
        QTest::newRow("zeroed record") << false;
        QTest::newRow("no record") << true;
    }
    // The group is shown with a good record first, so that hiding it is a real change. A null
    // record must have the same effect as a zeroed one, and both must clear the stored support
    // flag.
    void failedAnswerHidesTheVolume()
    {
        QFETCH(bool, nullRecord);
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        panel.show();
        const tagKestrin_ALL_Volume on = volumeRecord(true, 50, 50);
        panel.UpdateDevVolume(&on);
        QVERIFY(panel.volumeGroup()->isVisible());
        const tagKestrin_ALL_Volume zero = volumeRecord(false, 0, 0);
        panel.UpdateDevVolume(nullRecord ? nullptr : &zero);
        QVERIFY(panel.volumeGroup()->isHidden());
        QVERIFY(!panel.getVolumeConfig()->bSupport);
    }

    void underTheShippedStyleSheet()
    {
        QFile file(CStyleManager::styleDir + "/style.ss");
        QVERIFY(file.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(CStyleManager::transStyles(QString::fromUtf8(file.readAll())));
        // The style sheet applies to the whole application and would reach the panels of later
        // tests, so it is taken off again even when a check returns early.
        auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        CVToolBtnPanel panel(kLiveModes, kLiveModeCount, nullptr, 0);
        panel.setMaximumHeight(scaled(70));
        panel.resize(scaled(1000), scaled(70));
        const tagKestrin_ALL_Volume on = volumeRecord(true, 50, 50);
        // The volume group is turned on before the panel is shown, so the layout is checked with
        // this extra group taking up room.
        panel.UpdateDevVolume(&on);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // Every button shows whole inside its group, within the strip.
        for (QToolButton *b : panel.findChildren<QToolButton *>("VToolBtn")) {
            QCOMPARE(b->size(), QSize(scaled(30), scaled(26)));
            QVERIFY2(b->parentWidget()->rect().contains(b->geometry()), qPrintable(b->toolTip()));
            // A button's geometry is relative to its group, so its corner is mapped to the panel
            // before it is compared with the strip.
            QVERIFY(panel.rect().contains(QRect(b->mapTo(&panel, QPoint(0, 0)), b->size())));
        }
        QVERIFY(panel.rect().contains(panel.volumeGroup()->geometry()));
    }
};

ZORVIK_TEST(tst_CVToolBtnPanel)

} // namespace tst_cvtoolbtnpanel_cpp
#include "tst_cvtoolbtnpanel.moc"
