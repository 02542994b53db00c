/*
 * Checks that a rule confirmed in the humanoid rule dialog reaches the stored motion record, and
 * that a cancelled one leaves no trace there. Each test seeds a motion record in the simulator,
 * works the dialog from a timer callback while it is open, then saves and reads the record back as
 * raw bytes. The first test goes through the main window with a recorder of its own; the second
 * opens the motion page alone in the harness and hands it a picture file. The harness is set up
 * before each test and torn down after it.
 */
#include "maintenancepages.h"
#include "motionrecords.h"
#include "testregistry.h"

#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "devconfig/analysis/cpeainhumanped.h"
#include "devconfig/analysis/cruledrawinglabel.h"
#include "ui_cvdmotiondetect.h"

#include <QApplication>
#include <QImage>
#include <QRadioButton>
#include <QCheckBox>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_peainhumanpedroad_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using namespace ZorvikTest::MotionRecords;
using namespace CapabilityRules;

namespace {

constexpr int kMotion = 47;
constexpr int kMotionSize = int(sizeof(tagKestrin_MotionDetectConfig));
constexpr int kChannel = 2;
// Byte offset of the first channel's humanoid entry in the motion record; entries follow every
// 1056 bytes. Channel 2 therefore starts at 2732 + 2 * 1056 = 4844, with its enable byte at 4864
// and its rule type at 4868.
constexpr int kHumanEntries = 2732;
constexpr int kEntrySize = 1056;
constexpr int kRuleEnable = 20;
constexpr int kRuleType = 24;

QByteArray storedMotion(long device)
{
    QByteArray out(kMotionSize, '\0');
    // A result other than 1 gives an empty array, so a failed read cannot pass for a record of
    // zeros.
    if (KestrinSim_ReadConfigRecord(device, kChannel, kMotion, out.data(), kMotionSize) != 1)
        return {};
    return out;
}

} // namespace

// The operator's road to the humanoid rules: "Device Config", channel 2 of
// a recorder whose motion record takes humanoid rules, "Video Detect"; the
// motion tab's region button has the channel captured, the rule dialog
// opens over the picture, OK and Apply store the enabled rule.
class tst_PeaInHumanPedRoad : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    void init() { QVERIFY(m_h.setUp("10.0.0.10", "secret", true)); }
    void cleanup() { m_h.tearDown(); }

    void ruleFromTheMainWindow()
    {
        const long recorder = addSimDevice("[device]\nname = Humanoid Recorder\naddress = 10.0.0.87\ntype = NVS\n"
                                           "digital = 4\nalarmOut = 2\n",
                                           "10.0.0.87");
        QVERIFY(recorder > 0);
        tagKestrin_MotionDetectConfig seeded = motionRecord(4, 2);
        // With this flag set the page is expected to tick the humanoid box and label the region
        // button "Rule".
        seeded.bPeaInHumanPed = true;
        tagKestrin_HumanDectionCfg &human = seeded.pHumanDetectCfgs.vHumanDectionCfg[kChannel];
        Kestrin_Qelt_IA_PD_RULES_S &rule = human.stPdCfg.stPdRules[0];
        // Seeded disabled, so that the 1 found in the enable byte at the end must have come from
        // the dialog's OK and the page's Apply.
        rule.ucRuleEnable = false;
        rule.eRuleType = Kestrin_IA_TRIPWIRE;
        rule.unPdRule.stRuleLine.stLine = {4000, 0, 4000, 8000};
        rule.unPdRule.stRuleLine.eAlarmDirect = Kestrin_Qelt_IA_BIDIRECTION;
        tagKestrin_HumanDectionAbility &ability = seeded.stHumanDetectCfgAbility.vHumanDectionAbility[kChannel];
        // Cleared first so that nothing motionRecord() put there remains. Line rules with
        // direction value 4 are then all the channel offers, and toolButton_3 is the one tool
        // expected to show.
        ability = {};
        ability.bSupportLine = true;
        ability.dwLineDirect = 4;
        QCOMPARE(KestrinSim_SeedConfigRecord(recorder, kChannel, kMotion, reinterpret_cast<const char *>(&seeded),
                                             kMotionSize),
                 1);

        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, recorder, GroupAlarm, Func_VideoDetect, "Video Detect",
                                        3 * PageHarness::kWaitMs, kChannel);
        // A failed check inside the helper returns from the helper alone, so the failure has to be
        // asked for here before the window is used.
        if (QTest::currentTestFailed())
            return;
        auto *c = qobject_cast<CVideoDetectConfig *>(PageHarness::window()->stack()->currentWidget());
        QVERIFY(c);
        QCOMPARE(c->tabView()->tabText(c->tabView()->currentIndex()), QString("Motion Detect"));
        CVDMotionDetect *motion = c->motionDetectPage();
        // The record arrives after the page is shown; the form holds the seeded values only once
        // the page can save.
        QTRY_VERIFY_WITH_TIMEOUT(motion->canSave(), 3 * PageHarness::kWaitMs);
        QVERIFY(motion->form()->checkBoxHumanoidDetect->isChecked());
        QCOMPARE(motion->form()->labelRegion->text(), QString("Rule"));

        // The dialog that opens is the humanoid one, over the capture: OK.
        CPeaInHumanPed *dialog = motion->ruleDialog();
        // The last modal dialog dealt with. The timer ticks every 5 ms, and without this a later
        // tick could answer the same dialog twice.
        QPointer<QWidget> opened;
        bool pictureShown = false;
        QVector<int> shownTools;
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == opened)
                return;
            opened = modal;
            // Any other modal dialog is rejected so that it does not block the test; if the rule
            // dialog does not follow, the comparison with `opened` below fails.
            if (modal != dialog) {
                static_cast<QDialog *>(modal)->reject();
                return;
            }
            if (!QTest::qWaitFor([&] { return dialog->label()->hasPicture(); }, 3 * PageHarness::kWaitMs))
                return dialog->reject();
            pictureShown = true;
            // Read before OK is clicked, since children of a closed dialog no longer count as
            // visible.
            for (int i = 1; i <= 12; ++i)
                if (dialog->findChild<QToolButton *>(QStringLiteral("toolButton_%1").arg(i))->isVisible())
                    shownTools << i;
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        // Started before the click, because the dialog may open and hold the event loop at any
        // moment after it.
        answer.start(5);
        QTest::mouseClick(motion->form()->toolButtonRegionSetting, Qt::LeftButton);
        // The dialog is invisible before it opens as well, so `opened` is needed to keep this from
        // passing at once.
        QTRY_VERIFY_WITH_TIMEOUT(opened && !dialog->isVisible(), 3 * PageHarness::kWaitMs);
        answer.stop();
        QCOMPARE(opened.data(), static_cast<QWidget *>(dialog));
        QVERIFY(pictureShown);
        QCOMPARE(shownTools, QVector<int>({3}));

        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        const int entry = kHumanEntries + kEntrySize * kChannel;
        // Apply is answered later; the macro evaluates the expression again on each try, so the
        // record is read afresh until the enable byte is 1.
        QTRY_COMPARE_WITH_TIMEOUT(int(storedMotion(recorder).at(entry + kRuleEnable)), 1, 3 * PageHarness::kWaitMs);
        const QByteArray stored = storedMotion(recorder);
        QCOMPARE(intAt(stored, entry + kRuleType), 0);
        QCOMPARE(recordOf<tagKestrin_MotionDetectConfig>(stored)
                     .pHumanDetectCfgs.vHumanDectionCfg[kChannel]
                     .stPdCfg.stPdRules[0]
                     .unPdRule.stRuleLine.stLine.s16StopY,
                 8000);
    }

    // A choice made in the dialog and then cancelled is not saved with the
    // page: the channel's entry goes back byte for byte as it was read.
    void cancelledChoiceIsNotSaved()
    {
        tagKestrin_MotionDetectConfig seeded = motionRecord();
        seeded.bPeaInHumanPed = true;
        tagKestrin_HumanDectionAbility &ability = seeded.stHumanDetectCfgAbility.vHumanDectionAbility[1];
        ability = {};
        // Line and area are both supported, so the test can leave the seeded tripwire for an area
        // rule.
        ability.bSupportLine = ability.bSupportArea = true;
        ability.dwLineDirect = ability.dwAreaDirect = 7;
        ability.dwAreaLine = 0xFC;
        seeded.pHumanDetectCfgs.vHumanDectionCfg[1].stPdCfg.stPdRules[0].eRuleType = Kestrin_IA_TRIPWIRE;
        auto *page = new CVDMotionDetect;
        // Tells at the end whether the page still exists; it is deleted here only if it does and
        // no parent owns it.
        const QPointer<CVDMotionDetect> guard(page);
        QVERIFY(m_h.seed(kMotion, 1, seeded) && m_h.open(page, 1));
        CPeaInHumanPed *dialog = page->ruleDialog();
        QImage picture(352, 288, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = m_h.path() + QStringLiteral("/rule-picture.png");
        QVERIFY(picture.save(path));
        bool answered = false;
        // Queued before onUpdateCapturePic(), which opens the dialog and returns after it closes;
        // the clicks run from the dialog's own event loop.
        QTimer::singleShot(0, dialog, [&] {
            QTest::mouseClick(dialog->findChild<QRadioButton *>("radioButtonalertArea"), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QToolButton *>("toolButton_7"), Qt::LeftButton);
            // Six boundary points show that the choice did reach the dialog's working copy.
            // Otherwise an unchanged record would prove nothing about Cancel.
            answered = dialog->working().stPdCfg.stPdRules[0].unPdRule.stRuleRegion.iBoundaryPtsNum == 6;
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        page->onUpdateCapturePic(path);
        QVERIFY(answered);
        QCOMPARE(PageHarness::save(page), 1);
        const QByteArray stored = m_h.stored(kMotion, 1, kMotionSize);
        // Channel 1's entry is the 1056 bytes from 2732 + 1056 = 3788.
        QCOMPARE(stored.mid(kHumanEntries + kEntrySize, kEntrySize),
                 bytesOf(seeded.pHumanDetectCfgs.vHumanDectionCfg[1]));
        if (guard && !guard->parent())
            delete page;
    }
};

ZORVIK_TEST(tst_PeaInHumanPedRoad)

} // namespace tst_peainhumanpedroad_cpp
#include "tst_peainhumanpedroad.moc"
