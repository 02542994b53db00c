#include "maintenancepages.h"
#include "motionrecords.h"
#include "testregistry.h"

#include "core/answerwait.h"
#include "core/testseam.h"
#include "devconfig/alarm/cvdblinddetect.h"
#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvdvideoloss.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "shell/ccheckgroupwidget.h"
#include "ui_cvdblinddetect.h"
#include "ui_cvdmotiondetect.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace tst_cvideodetectconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;
using namespace CapabilityRules;

namespace {

constexpr int kShortLimitMs = 1000;
constexpr int kCapabilities = 0;
constexpr int kCapabilitySize = 229;
constexpr int kBlind = 48;
constexpr int kBlindSize = 2588;

// A device of its own whose capability record offers only the given bytes.
long addDeviceOffering(const QString &address, std::initializer_list<int> bytes)
{
    const long id = addSimDevice(QString("[device]\nname = Detect %1\naddress = %1\ntype = NVS\ndigital = 4\n"
                                         "alarmOut = 1\n")
                                     .arg(address),
                                 address);
    QByteArray record(kCapabilitySize, '\0');
    for (int byte : bytes)
        record[byte] = 1;
    if (id <= 0 || KestrinSim_SeedConfigRecord(id, 0, kCapabilities, record.constData(), kCapabilitySize) != 1)
        return 0;
    return id;
}

tagKestrin_BlindDetectConfig storedBlind(long device, int channel)
{
    QByteArray out(kBlindSize, '\0');
    if (KestrinSim_ReadConfigRecord(device, channel, kBlind, out.data(), kBlindSize) != 1)
        return {};
    return recordOf<tagKestrin_BlindDetectConfig>(out);
}

} // namespace

class tst_CVideoDetectConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CVideoDetectConfig *container() { return windowPage<CVideoDetectConfig>(Func_VideoDetect); }
    // Binds the device's channel 0 and opens the page from the panel.
    // The panel takes the capability record of the binding as it answers:
    // the page is opened once the bytes of motion, camera masking and video
    // loss are those the device offers (the record of the device bound
    // before may still be in place when the binding returns).
    static bool openFor(long device, bool masking = true, bool loss = true, bool motion = false)
    {
        CDeviceConfigWidget *w = PageHarness::window();
        const bool bound = w->boundDevice() == device && w->boundChannel() == 0;
        if (!bound && !bindAndAnswer(device, 0))
            return false;
        const auto offered = [masking, loss, motion] {
            const tagKestrin_SystemFunction *f = CConfigPageBase::_commonInfo.deviceFunction;
            return f && (f->vAlarmFunction[AlarmFucntion_MotionDetect] != 0) == motion
                && (f->vAlarmFunction[AlarmFucntion_BlindDetect] != 0) == masking
                && (f->vAlarmFunction[AlarmFucntion_VideoLossDetect] != 0) == loss;
        };
        if (!QTest::qWaitFor(offered, PageHarness::kWaitMs))
            return false;
        w->show();
        w->onReturnMainPanel();
        w->onFunctionSelected(Func_VideoDetect);
        return w->stack()->currentWidget() == container() && container()->isVisible();
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    void form()
    {
        CVideoDetectConfig *c = container();
        QVERIFY(c);
        QCOMPARE(c->objectName(), QString("DeviceConfigWidget_CVideoDetectConfig"));
        QCOMPARE(c->tabView()->count(), 0);
        QVERIFY(!c->blindDetectPage() && !c->videoLossPage());
        QCOMPARE(c->applyButton()->text(), QString("Apply"));
        QCOMPARE(c->okButton()->size(), QSize(75, 25));
    }

    // The tabs follow the bound device's capability bytes 14 and 15, pages
    // made when first needed and kept for later devices.
    void tabsFollowTheDevice()
    {
        const long masking = addDeviceOffering("10.0.0.81", {14});
        const long both = addDeviceOffering("10.0.0.82", {14, 15});
        const long loss = addDeviceOffering("10.0.0.83", {15});
        QVERIFY(masking && both && loss);
        CVideoDetectConfig *c = container();

        QVERIFY(openFor(masking, true, false));
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Camera Masking"}));
        QCOMPARE(c->tabView()->currentIndex(), 0);
        QVERIFY(!c->videoLossPage());

        QVERIFY(openFor(both));
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Camera Masking", "Video Loss"}));
        CVDBlindDetect *blind = c->blindDetectPage();
        CVDVideoLoss *videoLoss = c->videoLossPage();
        QVERIFY(videoLoss);
        c->tabView()->setCurrentIndex(1);
        // The same device again: the tab set and the chosen tab stay.
        QVERIFY(openFor(both));
        QCOMPARE(c->tabView()->currentIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(videoLoss->canSave(), PageHarness::kWaitMs);

        // Another device: the tab made first reads once, and a page with
        // no tab reads nothing.
        PageHarness::window()->onReturnMainPanel();
        QSignalSpy lossReads(videoLoss, &CConfigPageBase::getConfig);
        QSignalSpy blindReads(blind, &CConfigPageBase::getConfig);
        QVERIFY(openFor(loss, false, true));
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Video Loss"}));
        QCOMPARE(lossReads.count(), 1);
        QCOMPARE(blindReads.count(), 0);
        QVERIFY(openFor(both));
        QCOMPARE(tabTexts(c->tabView()), QStringList({"Camera Masking", "Video Loss"}));
        QCOMPARE(c->blindDetectPage(), blind);
        QCOMPARE(c->videoLossPage(), videoLoss);
        QCOMPARE(c->tabView()->currentIndex(), 0);
        QCOMPARE(c->tabView()->currentWidget(), static_cast<QWidget *>(blind));
        QTRY_VERIFY_WITH_TIMEOUT(blind->canSave(), PageHarness::kWaitMs);
    }

    // Apply saves the tab on screen once read; OK goes back to the panel
    // also when the tab refuses its input; Cancel goes back and saves
    // nothing.
    void buttons()
    {
        const long both = addDeviceOffering("10.0.0.84", {14, 15});
        QVERIFY(both);
        QVERIFY(openFor(both));
        CVideoDetectConfig *c = container();
        CDeviceConfigWidget *w = PageHarness::window();
        CVDBlindDetect *blind = c->blindDetectPage();
        QTRY_VERIFY_WITH_TIMEOUT(blind->canSave(), PageHarness::kWaitMs);

        TestSeam::recordNotices(true);
        blind->form()->lineEditRecordDelay->setText("9");
        QSignalSpy back(c, &CConfigTabContainer::returnToMainPanel);
        QSignalSpy sent(blind, &CConfigPageBase::saveConfig);
        QTest::mouseClick(c->okButton(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        QTRY_VERIFY(TestSeam::recordedNotices().contains("The time of record delay must be more than the 10!"));

        QVERIFY(openFor(both));
        QTRY_VERIFY_WITH_TIMEOUT(blind->canSave(), PageHarness::kWaitMs);
        QCOMPARE(blind->form()->lineEditRecordDelay->text(), QString("10")); // read again
        blind->form()->lineEditRecordDelay->setText("45");
        QTest::mouseClick(c->cancelButton(), Qt::LeftButton);
        QCOMPARE(sent.count(), 0);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));

        QVERIFY(openFor(both));
        QTRY_VERIFY_WITH_TIMEOUT(blind->canSave(), PageHarness::kWaitMs);
        blind->form()->lineEditRecordDelay->setText("45");
        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(storedBlind(both, 0).pBlindConfigs.hEvent.iRecordLatch, 45, PageHarness::kWaitMs);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(c));

        // "ALL" in the tab's selector: relayed to the window, which binds the
        // whole device and has the tab read its record.
        QSignalSpy relayed(c, &CVideoDetectConfig::updateConfigByChannelChanged);
        QComboBox *selector = blind->form()->comboBoxCho;
        selector->setCurrentIndex(selector->count() - 1);
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(w->boundChannel(), -1);
        QTRY_VERIFY_WITH_TIMEOUT(blind->canSave(), PageHarness::kWaitMs);
        QCOMPARE(selector->currentText(), QString("ALL"));
    }

    // A rule capture that brought no picture (refused, or never answered)
    // leaves nothing routed to the rule: the motion tab's "Setting" opens
    // its own grid over its own picture (after the answer the first one may
    // still get has had its time: the limit is shortened for it).
    void failedRuleCaptureLeavesTheNextToThePage_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("never answered") << false;
    }
    void failedRuleCaptureLeavesTheNextToThePage()
    {
        QFETCH(bool, refused);
        const long device = addDeviceOffering("10.0.0.84", {13});
        QVERIFY(device);
        QVERIFY(KestrinSim_SeedConfigRecord(device, 0, 47,
                                            bytesOf(MotionRecords::motionRecord()).constData(),
                                            int(sizeof(tagKestrin_MotionDetectConfig)))
                == 1);
        QVERIFY(openFor(device, false, false, true));
        CVDMotionDetect *motion = container()->motionDetectPage();
        QVERIFY(motion);
        QTRY_VERIFY_WITH_TIMEOUT(motion->canSave(), PageHarness::kWaitMs);
        QToolButton *region = motion->form()->toolButtonRegionSetting;
        QVERIFY(region->isEnabled());

        CDeviceConfigWidget *w = PageHarness::window();
        QSignalSpy rule(w, &CDeviceConfigWidget::updateRuleCapturePic);
        QSignalSpy plain(w, &CDeviceConfigWidget::updateCapturePic);
        CAnswerWait::setTimeoutMs(kShortLimitMs);
        const auto restore = qScopeGuard([] { CAnswerWait::setTimeoutMs(0); });
        if (refused)
            QCOMPARE(KestrinSim_ForceResult("CaptureByChannel", -1, 1), 1);
        else
            QCOMPARE(KestrinSim_DropAnswers("CaptureByChannel", 1), 1);
        w->onCatchRulePicture(3);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);

        QStringList opened;
        QTimer answer;
        connect(&answer, &QTimer::timeout, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened << dialog->metaObject()->className();
                dialog->reject();
            }
        });
        answer.start(5);
        QTest::mouseClick(region, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(opened.size(), 1, PageHarness::kWaitMs);
        QVERIFY2(opened.at(0).endsWith("AreaSelect"), qPrintable(opened.at(0)));
        QCOMPARE(plain.count(), 1);
        QCOMPARE(rule.count(), 0);
    }

    // The operator's road: a recorder from catalogue text, "Device Config",
    // its third channel in the device tree, "Video Detect", "Camera Masking":
    // record on channel 3 for 30 seconds, Apply.
    void fromTheMainWindow()
    {
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        const long recorder = addSimDevice("[device]\nname = Road Recorder\naddress = 10.0.0.85\ntype = NVS\n"
                                           "digital = 8\nalarmOut = 2\n",
                                           "10.0.0.85");
        QVERIFY(recorder > 0);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, recorder, GroupAlarm, Func_VideoDetect, "Video Detect",
                                        3 * PageHarness::kWaitMs, 2);
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        CVideoDetectConfig *c = container();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(c));
        // Motion detection comes first; the operator turns to camera masking.
        QCOMPARE(c->tabView()->tabText(c->tabView()->currentIndex()), QString("Motion Detect"));
        QTabBar *bar = c->tabView()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        QCOMPARE(c->tabView()->tabText(c->tabView()->currentIndex()), QString("Camera Masking"));
        CVDBlindDetect *blind = c->blindDetectPage();
        QTRY_VERIFY_WITH_TIMEOUT(blind->canSave(), 3 * PageHarness::kWaitMs);
        QCOMPARE(blind->form()->comboBoxCho->currentText(), QString("3"));
        QVERIFY(!blind->form()->recordFrame->isEnabled()); // the alarm is off on a new device
        QTest::mouseClick(blind->form()->checkBoxEnable, Qt::LeftButton, {},
                          QPoint(8, blind->form()->checkBoxEnable->height() / 2));
        QTest::mouseClick(blind->form()->recordFrame->channelButton(2), Qt::LeftButton);
        QLineEdit *delay = blind->form()->lineEditRecordDelay;
        delay->selectAll();
        QTest::keyClicks(delay, "30");
        QTest::mouseClick(c->applyButton(), Qt::LeftButton);
        const auto stored = [&] { return storedBlind(recorder, 2); };
        QTRY_COMPARE_WITH_TIMEOUT(stored().pBlindConfigs.hEvent.iRecordLatch, 30, 3 * PageHarness::kWaitMs);
        const tagKestrin_EventHandler e = stored().pBlindConfigs.hEvent;
        QCOMPARE(int(e.dwRecord[2]), 1);
        QVERIFY(CConfigPageBase::flagOf(e.bRecordEn));
        QVERIFY(CConfigPageBase::flagOf(stored().pBlindConfigs.bEnable));
    }
};

ZORVIK_TEST(tst_CVideoDetectConfig)

} // namespace tst_cvideodetectconfig_cpp
#include "tst_cvideodetectconfig.moc"
