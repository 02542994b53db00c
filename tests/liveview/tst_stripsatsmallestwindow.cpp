// The live-view tool strip in the real main window at its smallest
// size (1080x720, also the size it opens at on a 1280x800 screen), in every
// shipped theme: every control of a strip is shown whole inside the window,
// takes the clicks on its own area (no panel of the page lies over it), and
// its text reads whole.  The live view is judged with a pane playing and
// active, so its volume group shows beside the tour group.
#include "hometiles.h"
#include "shippedskin.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/systemstate.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_stripsatsmallestwindow_cpp {

namespace {

constexpr int kWaitMs = 20000;
constexpr const char *kRecorder = "10.4.0.1";
const QSize kSmallest(1080, 720);

// The widget's rectangle in the window's coordinates.
QRect inWindow(const QWidget *w, const QWidget *window)
{
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// The part of w its ancestors leave visible, in the window's coordinates.
QRect visiblePart(const QWidget *w, const QWidget *window)
{
    QRect r = inWindow(w, window);
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        r &= inWindow(p, window);
    return r & window->rect();
}

// The width a control's text takes and the room the control gives it; a
// control without text gives (0, 0).
QPair<int, int> textRoom(QWidget *w)
{
    const QFontMetrics fm(w->font());
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return {fm.horizontalAdvance(combo->currentText()), field.width()};
    }
    if (auto *box = qobject_cast<QCheckBox *>(w)) {
        if (box->text().isEmpty())
            return {0, 0};
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return {fm.horizontalAdvance(box->text()), text.width()};
    }
    if (auto *button = qobject_cast<QToolButton *>(w)) {
        if (button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly
            || !button->icon().isNull())
            return {0, 0};
        return {button->sizeHint().width(), button->width()};
    }
    if (auto *label = qobject_cast<QLabel *>(w))
        return {label->text().isEmpty() ? 0 : fm.horizontalAdvance(label->text()), label->contentsRect().width()};
    return {0, 0};
}

bool isControl(QWidget *w)
{
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QSlider *>(w)
           || (qobject_cast<QLabel *>(w) && !qobject_cast<QLabel *>(w)->text().isEmpty());
}

} // namespace

class tst_StripsAtSmallestWindow : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    long m_recorder = 0;
    std::unique_ptr<CZorvikMainWidget> m_window;

    CZorvikMainWidget *windowAtSmallest(const QString &theme)
    {
        m_window.reset();
        if (ZorvikTest::applyShippedSkin(m_world.path(), theme).isEmpty())
            return nullptr;
        CFuncWidgetManager::Uninstance();
        m_window = std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        m_window->setMinimumSize(CMainIni::minimizeSize());
        m_window->resize(kSmallest);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        return m_window.get();
    }

    QWidget *openTile(const QString &caption)
    {
        QAbstractButton *tile = ZorvikTest::homeButton(m_window->homeWidget(), caption);
        if (!tile)
            return nullptr;
        QTest::mouseClick(tile, Qt::LeftButton);
        return m_window->currentPage();
    }

    // Every control shown in `strip` lies whole inside the window, clear
    // of every panel in `panels`, takes the clicks at its centre and shows
    // its text whole.  Each fault is a line of the result.
    static QStringList stripFaults(QWidget *window, QWidget *strip, const QList<QWidget *> &panels)
    {
        QStringList faults;
        const auto name = [](QWidget *w) {
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                text = b->text().isEmpty() ? b->toolTip() : b->text();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                text = c->currentText();
            else if (auto *l = qobject_cast<QLabel *>(w))
                text = l->text();
            return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), text);
        };
        int controls = 0;
        for (QWidget *w : strip->findChildren<QWidget *>()) {
            if (!isControl(w) || !w->isVisible() || w->isWindow())
                continue;
            ++controls;
            const QRect rect = inWindow(w, window);
            if (!window->rect().contains(rect))
                faults << QStringLiteral("%1 at %2,%3 %4x%5 runs out of the %6x%7 window")
                              .arg(name(w)).arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                              .arg(window->width()).arg(window->height());
            else if (visiblePart(w, window) != rect)
                faults << QStringLiteral("%1 cut by the strip or the page").arg(name(w));
            for (QWidget *panel : panels)
                if (panel->isVisible() && inWindow(panel, window).intersects(rect))
                    faults << QStringLiteral("%1 under %2").arg(name(w), QString::fromLatin1(panel->metaObject()->className()));
            QWidget *hit = window->childAt(rect.center());
            if (window->rect().contains(rect.center()) && hit != w && !w->isAncestorOf(hit))
                faults << QStringLiteral("%1 covered at its centre by %2")
                              .arg(name(w), hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing"));
            const auto [needed, room] = textRoom(w);
            if (needed > room)
                faults << QStringLiteral("%1 text cut (%2 px in %3)").arg(name(w)).arg(needed).arg(room);
        }
        if (controls == 0)
            faults << QStringLiteral("no control shown in the strip");
        return faults;
    }

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(ZorvikTest::linkBuiltSkin(m_world.path()));
        KestrinSim_ClearDevices();
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Rec\naddress = 10.4.0.1\ntype = DVR\nanalog = 4\n"), 1);
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        m_recorder = ZorvikTest::SimWorld::addDevice(0, kRecorder);
        QVERIFY(m_recorder > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_recorder, 0),
                                 kWaitMs);
    }

    void cleanupTestCase()
    {
        m_window.reset();
        for (int w = 0; w < 64; ++w)
            CGlobalLogic::Instance()->stopRealPlayByWnd(w, 0);
        KestrinSim_WaitIdle(kWaitMs);
        CFuncWidgetManager::Uninstance();
        CModelManager::Uninstance();
        m_world.tearDown();
        ZorvikTest::dropShippedSkin();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void cleanup()
    {
        m_window.reset();
        for (int w = 0; w < 64; ++w)
            CGlobalLogic::Instance()->stopRealPlayByWnd(w, 0);
        CFuncWidgetManager::Uninstance();
    }

    // Monitor with the first pane playing the recorder's first channel and
    // made active: the strip's split, function and volume groups.
    void liveStripWithAPaneActive_data() { ZorvikTest::addThemeRows(); }
    void liveStripWithAPaneActive()
    {
        QFETCH(QString, theme);
        CZorvikMainWidget *window = windowAtSmallest(theme);
        QVERIFY(window);
        QCOMPARE(window->size(), kSmallest);
        auto *monitor = qobject_cast<CRealPlayWidget *>(openTile(QStringLiteral("Monitor")));
        QVERIFY(monitor);
        emit monitor->deviceTreeWidget()->realPlay(m_recorder, 0, 0, 0);
        // The region answer moves the active pane on; the operator comes
        // back to the pane that plays.
        QTRY_COMPARE_WITH_TIMEOUT(monitor->GetActiveWndNo(), 1, kWaitMs);
        monitor->onActiveWnd(0);
        CVToolBtnPanel *strip = monitor->toolPanel();
        // The active channel's volume answer as a device with sound gives
        // it: the volume group shows beside the tour group.
        QTRY_COMPARE_WITH_TIMEOUT(monitor->pendingRequests(), 0, kWaitMs);
        tagKestrin_ALL_Volume volume{};
        volume.bSupport = true;
        volume.vVolume[0].nLeftVolume = volume.vVolume[0].nRightVolume = 100;
        strip->UpdateDevVolume(&volume);
        QTRY_VERIFY_WITH_TIMEOUT(strip->volumeGroup()->isVisible(), kWaitMs);
        QVERIFY(strip->tourButton()->isVisible());
        QVERIFY(strip->tourTaskBox()->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(
            stripFaults(window, strip,
                        {monitor->deviceTreeWidget(), monitor->toggleButton(), monitor->systemStatePanel()}),
            QStringList(), kWaitMs);
        // The pane grid keeps most of the page's height.
        QVERIFY(monitor->displayWidget()->height() > monitor->height() / 2);
    }
};

ZORVIK_TEST(tst_StripsAtSmallestWindow)

} // namespace tst_stripsatsmallestwindow_cpp
#include "tst_stripsatsmallestwindow.moc"
