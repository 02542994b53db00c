// Requests of two callers whose answers look alike, pressed at once: the
// live page's PTZ panel and an alarm link turning one dome to a preset, the
// configuration window's motion-region picture and an alarm's snapshot of
// one channel.  The device answers in order; each caller is told its own
// end and shown its own picture, whichever of the two the device refuses.
// A picture that comes after its request ended is not left in the capture
// folder.
#include "livepage.h"
#include "simworld.h"
#include "testregistry.h"
#include "tests/alarms/alarmworld.h"
#include "tests/devconfig/maintenancepages.h"
#include "tests/devconfig/pageharness.h"

#include "alarms/calarmpreviewframe.h"
#include "core/answerwait.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "devconfig/alarm/cvdmotiondetect.h"
#include "devconfig/alarm/cvideodetectconfig.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/videownd/cmonitorwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "shell/cstylemanager.h"
#include "ui_cvdmotiondetect.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace tst_sharedanswers_cpp {

namespace {

// The shared limit: well above the answers' time on a busy machine, so
// that only the late step has answers come after it.
constexpr int kLimitMs = 5000;
constexpr int kShortLimitMs = 400;
constexpr int kWaitMs = 15000;
// Long enough for the second caller to send before the first answer.
constexpr int kLatencyMs = 150;
constexpr int kRefusal = -25;
constexpr const char *kDome = "10.0.4.40";

// The warnings logged while it lives: what nobody watches is told there.
class WarningLog
{
public:
    WarningLog()
    {
        lines().clear();
        s_previous = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(s_previous); }
    static QStringList &lines()
    {
        static QStringList l;
        return l;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg)
            lines() << text;
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

QStringList matching(const QStringList &lines, const QString &start)
{
    QStringList out;
    for (const QString &l : lines)
        if (l.startsWith(start))
            out << l;
    return out;
}

Kestrin_LogInfo motionAlarm(long device, int channel)
{
    Kestrin_LogInfo a;
    std::memset(&a, 0, sizeof a);
    a.type = LogTypeAlarm;
    a.subType = AlarmType_Motion;
    a.lDevID = int(device);
    a.nChannel = channel;
    a.DescrType = 0; // the alarm begins
    return a;
}

QSet<QString> capturedFiles()
{
    const QDir folder(CGlobalLogic::Instance()->getCapturePath());
    const QStringList names = folder.entryList(QDir::Files);
    QSet<QString> out;
    for (const QString &n : names)
        out.insert(folder.filePath(n));
    return out;
}

// Closes every modal dialog a picture opens, noting its title.
class DialogCloser : public QObject
{
public:
    DialogCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                seen << dialog->windowTitle();
                dialog->reject();
            }
        });
        m_timer.start(5);
    }
    QStringList seen;

private:
    QTimer m_timer;
};

} // namespace

class tst_SharedAnswers : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CRealPlayWidget> m_live;

    static void settle()
    {
        CGatewayRequests *door = CGlobalLogic::Instance()->requests();
        QVERIFY(QTest::qWaitFor(
            [door] {
                return KestrinSim_WaitIdle(0) == 1 && door->waitingCount() == 0;
            },
            kWaitMs));
        // What the last answers set off.
        KestrinSim_WaitIdle(kWaitMs);
        QTest::qWait(50);
    }

    // The configuration window on "Video Detect" of a recorder's channel 2,
    // motion detection on; its region "Setting" button.
    static QToolButton *motionRegionSetting(long *recorderOut)
    {
        const long recorder = ZorvikTest::Maintenance::addSimDevice(
            QStringLiteral("[device]\nname = Motion Recorder\naddress = 10.0.4.87\ntype = NVS\nanalog = 4\n"),
            QStringLiteral("10.0.4.87"));
        if (recorder <= 0 || !ZorvikTest::Maintenance::bindAndAnswer(recorder, 1)) {
            qWarning() << "recorder not bound" << recorder;
            return nullptr;
        }
        CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
        window->resize(1280, 800);
        window->show();
        // The page is offered once the device's capabilities are in.
        CVideoDetectConfig *container = nullptr;
        (void)QTest::qWaitFor(
            [window, &container] {
                window->onFunctionSelected(CapabilityRules::Func_VideoDetect);
                container = qobject_cast<CVideoDetectConfig *>(window->stack()->currentWidget());
                return container != nullptr;
            },
            kWaitMs);
        CVDMotionDetect *page = container ? container->motionDetectPage() : nullptr;
        if (!page || !QTest::qWaitFor([page] { return page->canSave(); }, kWaitMs)) {
            qWarning() << "motion page not read" << page;
            return nullptr;
        }
        QCheckBox *enable = page->form()->checkBoxEnable;
        if (!enable->isChecked())
            QTest::mouseClick(enable, Qt::LeftButton, {}, QPoint(8, enable->height() / 2));
        *recorderOut = recorder;
        return page->form()->toolButtonRegionSetting;
    }

    // One snapshot of the channel on a motion alarm.
    static void linkSnapshot(long device, int channel)
    {
        AlarmSettings s;
        s._alarm[AlarmType_Motion]._bCatchPicEnable = true;
        s._alarm[AlarmType_Motion]._nCatchPicNum = 1;
        AlarmTest::storeSettings(device, channel, s);
    }

private slots:
    void init()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp());
        CStyleManager::loadStyles();
        const QByteArray dome = QByteArray("[device]\nname = Dome\naddress = ") + kDome
                                + "\ntype = IPC\ncapabilities = ptz\nlan = false\n";
        QCOMPARE(KestrinSim_AddDevices(dome.constData()), 1);
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        CAnswerWait::setTimeoutMs(kLimitMs);
        TestSeam::recordNotices(true);
    }

    void cleanup()
    {
        m_live.reset();
        for (const char *tag : {"SendPTZCommand", "SendPTZCtrl", "CaptureByChannel", "CaptureByWnd"}) {
            KestrinSim_RefuseAnswers(tag, 0, 0);
            KestrinSim_SetAnswerDelay(tag, 0);
        }
        KestrinSim_SetLatency(1);
        KestrinSim_WaitIdle(kWaitMs);
        if (CFuncWidgetManager *manager = CFuncWidgetManager::existing())
            delete manager->existingFuncWidget(Widget_DeviceConfig);
        CFuncWidgetManager::Uninstance();
        CAnswerWait::setTimeoutMs(0);
        TestSeam::recordNotices(false);
        TestSeam::clearQueues();
        CGlobalData::Instance()->RemoveRealPlayingDevice(0);
        CModelManager::Uninstance();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    // The PTZ panel's "Jump Preset" and an alarm link's go-to-preset on the
    // dome's channel, both waiting at once: the panel tells its own end
    // (the jump taken tells nothing), the link logs its own failure.
    void ptzPanelAndAlarmLink_data()
    {
        QTest::addColumn<bool>("linkFirst");
        QTest::addColumn<QByteArray>("refused"); // whose answer the dome refuses
        QTest::addColumn<QStringList>("panelTold");
        QTest::addColumn<bool>("linkLogged");
        const QStringList unsupported{CGlobalLogic::parseError(kRefusal)};
        QTest::newRow("link first, the order refused") << true << QByteArray("SendPTZCtrl") << QStringList() << true;
        QTest::newRow("link first, the jump refused") << true << QByteArray("SendPTZCommand") << unsupported << false;
        QTest::newRow("jump first, the order refused") << false << QByteArray("SendPTZCtrl") << QStringList() << true;
        QTest::newRow("jump first, the jump refused") << false << QByteArray("SendPTZCommand") << unsupported << false;
    }
    void ptzPanelAndAlarmLink()
    {
        QFETCH(bool, linkFirst);
        QFETCH(QByteArray, refused);
        QFETCH(QStringList, panelTold);
        QFETCH(bool, linkLogged);
        const long dome = LivePage::playFirstPane(m_live, kDome);
        QVERIFY(dome > 0);
        CPtzCtrlPanel *panel = LivePage::openPtzPanel(m_live.get(), kWaitMs);
        QVERIFY(panel);
        QToolButton *jump = nullptr;
        for (QToolButton *b : panel->findChildren<QToolButton *>())
            if (b->property("role").toString() == QLatin1String("PresetJump"))
                jump = b;
        QVERIFY(jump);
        auto *link = qobject_cast<CAlarmPreviewFrame *>(
            CFuncWidgetManager::Instance()->getFuncWidget(Widget_AlarmPreviewFrame));
        QVERIFY(link);
        AlarmSettings s;
        s._alarm[AlarmType_Motion]._nPTZType = 1; // go to a preset
        s._alarm[AlarmType_Motion]._nPTZParam = 3;
        AlarmTest::storeSettings(dome, 0, s);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();

        KestrinSim_SetLatency(kLatencyMs);
        KestrinSim_RefuseAnswers(refused.constData(), kRefusal, 1);
        WarningLog log;
        TestSeam::recordNotices(true);
        if (linkFirst)
            link->onDeviceAlarm(motionAlarm(dome, 0));
        QTest::mouseClick(jump, Qt::LeftButton);
        if (!linkFirst)
            link->onDeviceAlarm(motionAlarm(dome, 0));
        settle();

        QCOMPARE(TestSeam::recordedNotices(), panelTold);
        const QString linkFailure = QStringLiteral("alarm link PTZ order to device %1 channel 0 failed:").arg(dome);
        QCOMPARE(matching(WarningLog::lines(), linkFailure),
                 linkLogged ? QStringList{linkFailure + QLatin1Char(' ') + QString::number(kRefusal)} : QStringList());
    }

    // The motion region's "Setting" picture and an alarm's snapshot of the
    // same channel, both waiting at once: the window shows its own picture
    // or tells its own failure; the alarm's picture stays in the capture
    // folder and its failure is logged.
    void windowPictureAndAlarmCapture_data()
    {
        QTest::addColumn<bool>("alarmFirst");
        QTest::addColumn<int>("refused"); // 0 none, 1 the first answer, 2 the second
        QTest::newRow("alarm first, both taken") << true << 0;
        QTest::newRow("alarm first, the alarm's refused") << true << 1;
        QTest::newRow("alarm first, the window's refused") << true << 2;
        QTest::newRow("window first, the alarm's refused") << false << 2;
        QTest::newRow("window first, the window's refused") << false << 1;
    }
    void windowPictureAndAlarmCapture()
    {
        QFETCH(bool, alarmFirst);
        QFETCH(int, refused);
        long recorder = 0;
        QToolButton *setting = motionRegionSetting(&recorder);
        QVERIFY(setting);
        constexpr int kChannel = 1;
        linkSnapshot(recorder, kChannel);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();

        CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
        QSignalSpy shown(window, &CDeviceConfigWidget::updateCapturePic);
        // The pictures in the order the device answered.
        QStringList answered;
        QMetaObject::Connection order =
            connect(CGlobalLogic::Instance(), &CGlobalLogic::capturePictureByDeviceConfig, this,
                    [&answered](long, int, int, const QString &path) { answered << path; });
        const QSet<QString> before = capturedFiles();
        DialogCloser closer;
        KestrinSim_SetLatency(kLatencyMs);
        if (refused == 1)
            KestrinSim_RefuseAnswers("CaptureByChannel", kRefusal, 1);
        else if (refused == 2)
            KestrinSim_RefuseWritesAfter("CaptureByChannel", 1, kRefusal);
        WarningLog log;
        TestSeam::recordNotices(true);
        if (alarmFirst)
            CGlobalLogic::Instance()->onAlarmCapture(motionAlarm(recorder, kChannel));
        QTest::mouseClick(setting, Qt::LeftButton);
        if (!alarmFirst)
            CGlobalLogic::Instance()->onAlarmCapture(motionAlarm(recorder, kChannel));
        QVERIFY(QTest::qWaitFor([&answered] { return answered.size() == 2; }, kWaitMs));
        settle();
        disconnect(order);

        const int windowAnswer = alarmFirst ? 1 : 0;
        const bool windowRefused = refused == windowAnswer + 1;
        const bool alarmRefused = refused != 0 && !windowRefused;
        // The window: its own picture, opened in the motion grid, or its
        // own failure told.
        if (windowRefused) {
            QCOMPARE(shown.count(), 0);
            QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Capture Failed!")});
        } else {
            QCOMPARE(TestSeam::recordedNotices(), QStringList());
            QCOMPARE(shown.count(), 1);
            QCOMPARE(shown[0][0].toString(), answered[windowAnswer]);
            QCOMPARE(closer.seen, QStringList{QStringLiteral("Area Selection Setting")});
        }
        // The alarm's: its picture kept, or its failure logged.
        const QString alarmPicture = answered[1 - windowAnswer];
        QCOMPARE(alarmPicture.isEmpty(), alarmRefused);
        if (!alarmRefused)
            QVERIFY(capturedFiles().contains(alarmPicture));
        const QString alarmFailure =
            QStringLiteral("alarm capture of device %1 channel %2 failed:").arg(recorder).arg(kChannel);
        QCOMPARE(matching(WarningLog::lines(), alarmFailure).size(), alarmRefused ? 1 : 0);
        QCOMPARE(capturedFiles() - before, [&] {
            QSet<QString> kept;
            for (const QString &p : std::as_const(answered))
                if (!p.isEmpty())
                    kept.insert(p);
            return kept;
        }());
    }

    // A picture told "Capture Failed!" (its request not answered within
    // the limit) that comes afterwards is removed from the capture folder.
    void latePictureIsRemoved_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("configuration window, motion region Setting") << "window";
        QTest::newRow("live page, the pane's snapshot button") << "pane";
    }
    void latePictureIsRemoved()
    {
        QFETCH(QString, road);
        QToolButton *button = nullptr;
        const char *tag = nullptr;
        if (road == QLatin1String("window")) {
            long recorder = 0;
            button = motionRegionSetting(&recorder);
            tag = "CaptureByChannel";
        } else {
            QVERIFY(LivePage::playFirstPane(m_live, kDome) > 0);
            QVERIFY(CFuncWidgetManager::Instance());
            for (CMonitorWidget *w : m_live->displayWidget()->findChildren<CMonitorWidget *>())
                if (w->GetWinIndex() == 0)
                    button = w->findChild<QToolButton *>(QStringLiteral("Snapshot_Btn"));
            QVERIFY(button);
            QVERIFY(QTest::qWaitFor([button] { return button->isVisible() && Kestrin_Client_IsWindowPlaying(0); },
                                    kWaitMs));
            tag = "CaptureByWnd";
        }
        QVERIFY(button);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        const QSet<QString> before = capturedFiles();
        DialogCloser closer;
        KestrinSim_ClearEntryFates();
        CAnswerWait::setTimeoutMs(kShortLimitMs);
        KestrinSim_SetAnswerDelay(tag, kShortLimitMs * 3);
        TestSeam::recordNotices(true);
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{QStringLiteral("Capture Failed!")},
                                  kWaitMs);
        KestrinSimEntryFates fates{};
        QVERIFY(QTest::qWaitFor(
            [tag, &fates] { return KestrinSim_GetEntryFates(tag, &fates) >= 0 && fates.late > 0; }, kWaitMs));
        settle();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Capture Failed!")});
        QCOMPARE(closer.seen, QStringList());
        QCOMPARE(capturedFiles() - before, QSet<QString>());
    }
};

ZORVIK_TEST(tst_SharedAnswers)

} // namespace tst_sharedanswers_cpp

#include "tst_sharedanswers.moc"
