#include "lightingworld.h"
#include "testregistry.h"

#include "core/answerbuffers.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "lighting/cballastchannelsetwidget.h"
#include "lighting/lightingcolors.h"
#include "lighting/cballastconfigwidget.h"
#include "lighting/cballastsetwidget.h"
#include "lighting/clightcontroldialog.h"
#include "lighting/lightingrules.h"
#include "shell/czorvikmainwidget.h"

#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <limits>
#include <memory>

namespace tst_cballastconfigwidget_cpp {

using LightingTest::World;
using LightingTest::kWaitMs;

namespace {
// Reads of one type sent by the view, as the gateway saw them answered.
int answersOf(const QueuedSpy &spy, int type)
{
    int n = 0;
    for (const QList<QVariant> &a : spy)
        n += a.at(2).toInt() == type;
    return n;
}

Kestrin_EBM_CfgAll ballastOf(const QByteArray &bytes)
{
    Kestrin_EBM_CfgAll r{};
    if (bytes.size() == int(sizeof r))
        std::memcpy(&r, bytes.constData(), sizeof r);
    return r;
}
} // namespace

class tst_CBallastConfigWidget : public QObject
{
    Q_OBJECT
    World m_w;
    std::unique_ptr<CBallastConfigWidget> m_page;

    CBallastSetWidget *view() const { return m_page->m_ballastSetWidget; }
    Ui_cBallastSetWidget &ui() const { return view()->ui; }

    // Binds the page to a device channel and waits for the lighting record.
    bool choose(long device, const char *version = "V1.03")
    {
        m_page->onBindDeviceChannel(device, 0);
        return QTest::qWaitFor([&] { return ui().label_Version->text() == QLatin1String(version); }, kWaitMs);
    }

private slots:
    void init()
    {
        QVERIFY(m_w.setUp());
        m_page = std::make_unique<CBallastConfigWidget>();
        m_page->resize(1100, 720);
    }
    void cleanup()
    {
        m_page.reset();
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        m_w.tearDown();
    }

    void startsWithoutReadings()
    {
        QCOMPARE(m_page->objectName(), QStringLiteral("MainWidget_BallastConfigWidget"));
        for (QLabel *value : {ui().label_temp1, ui().label_temp2, ui().label_ill1, ui().label_ill2, ui().label_humidity}) {
            QCOMPARE(value->text(), QStringLiteral(" NC"));
            QCOMPARE(value->palette().color(QPalette::WindowText), QColor(Qt::gray));
        }
        QVERIFY(ui().label_temp_1->isHidden());
        QCOMPARE(ui().label_485Status->text(), QStringLiteral("485Abnormal"));
        QCOMPARE(ui().label_485Status->palette().color(QPalette::WindowText), LightingColors::fault());
    }

    // A channel click reads the whole lighting record, shows the version,
    // then the status follows every poll while the page is shown.
    void chooseReadsThenPolls()
    {
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 300);
        m_page->show();
        m_page->onBindDeviceChannel(m_w.controller, 0);
        QTRY_COMPARE_WITH_TIMEOUT(view()->requestsInFlight().size(), 1, kWaitMs);
        Kestrin_EBM_CfgAll asked;
        std::memcpy(&asked, view()->requestsInFlight().constFirst(), sizeof asked);
        QCOMPARE(asked.Channel, -1);
        QVERIFY(asked.EBMMainPage);
        QCOMPARE(World::lastFunction(m_w.controller), QStringLiteral("GetDeviceConfig"));
        QVERIFY(view()->_widgetFront->isVisibleTo(view()));
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);

        QueuedSpy answers(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        QTRY_COMPARE_WITH_TIMEOUT(ui().label_Version->text(), QStringLiteral("V1.03"), kWaitMs);
        QVERIFY(!view()->_widgetFront->isVisibleTo(view()));
        QTRY_VERIFY_WITH_TIMEOUT(answersOf(answers, DeviceConfig_EBM_STATUS) >= 3, kWaitMs);
        // Each answer is shown a moment after it came.
        QTRY_COMPARE_WITH_TIMEOUT(ui().label_temp1->text(), QStringLiteral("25 "), kWaitMs);
        QCOMPARE(ui().label_ill2->text(), QStringLiteral("350 "));
        QVERIFY(ui().label_485Status->isHidden());
        QCOMPARE(view()->m_channelSet[0]->ui.label_title->text(), QStringLiteral("1Control bus"));

        // Hidden, the page asks no more.
        m_page->hide();
        QTRY_VERIFY_WITH_TIMEOUT(view()->m_BallastStatus.isFinished(), kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QTest::qWait(3 * LightingTest::kPollMs);
        const int after = answersOf(answers, DeviceConfig_EBM_STATUS);
        QTest::qWait(4 * LightingTest::kPollMs);
        QCOMPARE(answersOf(answers, DeviceConfig_EBM_STATUS), after);
        QCOMPARE(CBallastSetWidget::kStatusPollMs, 2000);
    }

    void statusShowsFahrenheitAndBus()
    {
        Kestrin_EBM_CfgAll r = World::ballast(m_w.controller);
        for (Kestrin_EBM_Cfg &c : r.vBallastCfg)
            c.RunMode = 1;
        r.vBallastCfg[0].RunMode = 17;
        QVERIFY(World::seed(m_w.controller, r));
        Kestrin_EBMSensorInfo s = World::status(m_w.controller);
        s.iTempval1 = 25;
        s.iLight1 = kKestrinMissingReading;
        s.b485Connect = false;
        QVERIFY(World::seed(m_w.controller, s));
        m_page->show();
        QVERIFY(choose(m_w.controller));
        QTRY_COMPARE_WITH_TIMEOUT(ui().label_temp1->text(), QStringLiteral("77 "), kWaitMs);
        QCOMPARE(ui().label_temp_1->text(), QStringLiteral("F"));
        QCOMPARE(ui().label_ill1->text(), QStringLiteral(" NC"));
        QCOMPARE(ui().label_485Status->text(), QStringLiteral("485Abnormal"));
        QVERIFY(ui().label_485Status->isVisible());
        QCOMPARE(ui().label_485Status->palette().color(QPalette::WindowText), LightingColors::fault());
    }

    void groupClickClearsTheView()
    {
        m_page->show();
        QVERIFY(choose(m_w.controller));
        QTRY_COMPARE_WITH_TIMEOUT(ui().label_temp1->text(), QStringLiteral("25 "), kWaitMs);
        m_page->onBindDeviceChannel(0, -1);
        QCOMPARE(ui().label_temp1->text(), QStringLiteral(" NC"));
        QVERIFY(TestSeam::recordedNotices().contains(QStringLiteral("Device Disconnected")));
        QCOMPARE(view()->m_channelSet[1]->ui.label_status->text(), QStringLiteral("OFF"));
    }

    // A gear writes the whole record for its channel with the controller's
    // clock, then reads that channel again.
    void gearClickSaves()
    {
        Kestrin_EBM_CfgAll seeded = World::ballast(m_w.controller);
        const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
        LightingRules::writeClock(seeded.MasterSysTime, ahead);
        seeded.MasterSysTime[5] = 33;
        QVERIFY(World::seed(m_w.controller, seeded));
        m_page->show();
        QVERIFY(choose(m_w.controller));
        QVERIFY(qAbs(view()->m_timeSec - 3600) <= 60);
        auto *panel = view()->m_channelSet[2];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnA->isEnabled(), kWaitMs);
        QTest::mouseClick(panel->ui.btnA, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Save Success !")), kWaitMs);
        const Kestrin_EBM_CfgAll held = World::ballast(m_w.controller);
        QCOMPARE(held.vBallastCfg[2].PowerGear, 10000);
        QCOMPARE(std::memcmp(&held.vBallastCfg[0], &seeded.vBallastCfg[0], 2 * sizeof(Kestrin_EBM_Cfg)), 0);
        // The controller's clock, an hour ahead (to the minute: the seeded
        // seconds byte and the run move it a little, also across an hour).
        const qint64 off = LightingRules::clockOf(held.MasterSysTime).secsTo(ahead);
        QVERIFY2(qAbs(off) <= 120, qPrintable(QString::number(off)));
        QCOMPARE(held.MasterSysTime[5], 33);
        // Then the channel is read again.
        QTRY_COMPARE_WITH_TIMEOUT(World::lastFunction(m_w.controller), QStringLiteral("GetDeviceConfig"), kWaitMs);
        QCOMPARE(view()->m_refreshChan, 2);
    }

    // A controller's numbers of any int: the clock's year (the simulated
    // controller's clock runs on too) and a gear of 30000000 %.
    void numbersOfAnyIntAreBoundedBeforeArithmetic()
    {
        Kestrin_EBM_CfgAll seeded = World::ballast(m_w.controller);
        seeded.MasterSysTime[0] = std::numeric_limits<int32_t>::max();
        seeded.vBallastCfg[0].PowerA = 30000000;
        QVERIFY(World::seed(m_w.controller, seeded));
        KestrinSim_AdvanceDeviceClocks(60);
        QCOMPARE(World::ballast(m_w.controller).MasterSysTime[0], std::numeric_limits<int32_t>::max());
        m_page->show();
        QVERIFY(choose(m_w.controller));
        QCOMPARE(view()->m_timeSec, 0);
        auto *panel = view()->m_channelSet[0];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnA->isEnabled(), kWaitMs);
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, -1);
        QTest::mouseClick(panel->ui.btnA, Qt::LeftButton);
        QByteArray sent;
        QCOMPARE(World::lastFunction(m_w.controller, &sent), QStringLiteral("SetDeviceConfig"));
        QCOMPARE(ballastOf(sent).vBallastCfg[0].PowerGear, std::numeric_limits<int32_t>::max());
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, 1);
    }

    void writtenRecordCarriesChannelAndSource()
    {
        m_page->show();
        QVERIFY(choose(m_w.controller));
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, -1);
        auto *panel = view()->m_channelSet[1];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnC->isEnabled(), kWaitMs);
        QTest::mouseClick(panel->ui.btnC, Qt::LeftButton);
        QByteArray sent;
        QCOMPARE(World::lastFunction(m_w.controller, &sent), QStringLiteral("SetDeviceConfig"));
        const Kestrin_EBM_CfgAll r = ballastOf(sent);
        QCOMPARE(r.Channel, 1);
        QVERIFY(r.EBMMainPage);
        QCOMPARE(r.vBallastCfg[1].PowerGear, 5000);
        QCOMPARE(r.MasterSysTime[0], QDate::currentDate().year() % 100);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Save Fail nRet=-1")), kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCOMPARE(World::lastFunction(m_w.controller), QStringLiteral("SetDeviceConfig")); // nothing read again
    }

    void unchangedChannelStaysByteIdentical()
    {
        Kestrin_EBM_CfgAll seeded = World::ballast(m_w.controller);
        seeded.vBallastCfg[0].PowerGear = 8000; // gear B
        std::memset(seeded.vBallastCfg[0].rev, 0x77, sizeof seeded.vBallastCfg[0].rev);
        seeded.vBallastCfg[0].OpenTime[3] = 9;
        QVERIFY(World::seed(m_w.controller, seeded));
        const Kestrin_EBM_CfgAll before = World::ballast(m_w.controller);
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[0];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnB->isEnabled(), kWaitMs);
        QTest::mouseClick(panel->ui.btnB, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Save Success !")), kWaitMs);
        const Kestrin_EBM_CfgAll after = World::ballast(m_w.controller);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&after), sizeof after),
                 QByteArray(reinterpret_cast<const char *>(&before), sizeof before));
    }

    // Set pressed while the answer to an earlier read is still on its way:
    // the dialog opens on the answer to the read Set asked for, so an
    // untouched Save writes what the controller holds now.
    void setOpensOnTheAnswerToItsOwnRead()
    {
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[0];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnSet->isEnabled(), kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // The earlier read is answered by the controller; its answer waits
        // in the queue while the record changes and Set is pressed.
        QTest::mouseClick(panel->ui.btnRefresh, Qt::LeftButton);
        KestrinSim_WaitIdle(kWaitMs);
        Kestrin_EBM_CfgAll now = World::ballast(m_w.controller);
        now.vBallastCfg[0].PowerGear = 5000; // gear C, another than the catalogue's
        QVERIFY(World::seed(m_w.controller, now));
        int shownGear = 0;
        QTimer poll;
        poll.setInterval(5);
        connect(&poll, &QTimer::timeout, this, [&] {
            CLightControlDialog *dialog = panel->m_clightControlSet.get();
            if (!dialog->isVisible())
                return;
            shownGear = dialog->m_lightSet->PowerGear;
            QTest::mouseClick(dialog->ui.BtnSet, Qt::LeftButton);
        });
        poll.start();
        QTest::mouseClick(panel->ui.btnSet, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shownGear != 0, kWaitMs);
        QCOMPARE(shownGear, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Save Success !")), kWaitMs);
        const Kestrin_EBM_CfgAll after = World::ballast(m_w.controller);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&after.vBallastCfg), sizeof after.vBallastCfg),
                 QByteArray(reinterpret_cast<const char *>(&now.vBallastCfg), sizeof now.vBallastCfg));
    }

    // No write without a good read of the controller it goes to.
    void failedReadBlocksWrites()
    {
        m_page->show();
        QVERIFY(choose(m_w.controller));
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 0, -3);
        m_page->onBindDeviceChannel(m_w.other, 0);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Get Fail nRet=-3")), kWaitMs);
        auto *panel = view()->m_channelSet[0];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnA->isEnabled(), kWaitMs);
        QTest::mouseClick(panel->ui.btnA, Qt::LeftButton);
        KestrinSim_WaitIdle(kWaitMs);
        QCOMPARE(World::lastFunction(m_w.other), QStringLiteral("GetDeviceConfig"));
        const Kestrin_EBM_CfgAll untouched = World::ballast(m_w.other);
        QCOMPARE(untouched.vBallastCfg[0].PowerGear, 8000);

        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 0, 1);
        m_page->onBindDeviceChannel(m_w.other, 0);
        QTRY_COMPARE_WITH_TIMEOUT(view()->readDevice(), m_w.other, kWaitMs);
        QTest::mouseClick(panel->ui.btnA, Qt::LeftButton);
        QCOMPARE(World::lastFunction(m_w.other), QStringLiteral("SetDeviceConfig"));
    }

    // A controller whose last read failed gets no write, though an earlier
    // read of it was good: its panels show an old record.
    void failedRereadBlocksWrites()
    {
        Kestrin_EBM_CfgAll seeded = World::ballast(m_w.controller);
        seeded.vBallastCfg[0].PowerGear = 5000; // gear C
        QVERIFY(World::seed(m_w.controller, seeded));
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[0];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnA->isEnabled(), kWaitMs);
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 0, -3);
        m_page->onBindDeviceChannel(m_w.controller, 1);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Get Fail nRet=-3")), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnA->isEnabled(), kWaitMs);
        QTest::mouseClick(panel->ui.btnA, Qt::LeftButton);
        KestrinSim_WaitIdle(kWaitMs);
        QCOMPARE(World::ballast(m_w.controller).vBallastCfg[0].PowerGear, 5000);
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 0, 1);
    }

    // A read of the lighting record that gets no answer fails after the
    // configuration window's time limit: the loading picture goes, the
    // failure is told, and nothing is written.
    void unansweredReadFailsAfterTheTimeLimit()
    {
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        m_page->show();
        KestrinSim_DropAnswers("GetDeviceConfig", 1);
        m_page->onBindDeviceChannel(m_w.controller, 0);
        QTRY_VERIFY_WITH_TIMEOUT(view()->_widgetFront->isVisibleTo(view()), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Get Fail nRet=-4")), kWaitMs);
        QVERIFY(!view()->_widgetFront->isVisibleTo(view()));
        QCOMPARE(view()->readDevice(), 0L);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    // A write of the lighting record, by a gear, OFF or the light control
    // dialog, that gets no answer fails after the time limit: the failure is
    // told, no loading picture stays, the power controls stay usable.
    void unansweredWriteFailsAfterTheTimeLimit_data()
    {
        QTest::addColumn<int>("button"); // gear B, OFF, Set
        QTest::newRow("gear") << 0;
        QTest::newRow("OFF") << 1;
        QTest::newRow("light control dialog") << 2;
    }
    void unansweredWriteFailsAfterTheTimeLimit()
    {
        QFETCH(int, button);
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[1];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnA->isEnabled(), kWaitMs);
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        KestrinSim_DropAnswers("SetDeviceConfig", 1);
        // The dialog runs modally: Save is clicked once it shows.
        QTimer saver;
        connect(&saver, &QTimer::timeout, this, [&] {
            CLightControlDialog *dialog = panel->m_clightControlSet.get();
            if (!dialog->isVisible())
                return;
            saver.stop();
            QTest::mouseClick(dialog->ui.BtnSet, Qt::LeftButton);
        });
        saver.start(20);
        QToolButton *const buttons[] = {panel->ui.btnB, panel->ui.btnOpen, panel->ui.btnSet};
        QTest::mouseClick(buttons[button], Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Save Fail nRet=-4")), kWaitMs);
        QVERIFY(!TestSeam::recordedNotices().contains(QStringLiteral("Save Success !")));
        QVERIFY(!view()->_widgetFront->isVisibleTo(view()));
        for (QWidget *control : {static_cast<QWidget *>(panel->ui.btnA), static_cast<QWidget *>(panel->ui.btnSet),
                                 static_cast<QWidget *>(panel->ui.horizontalSlider)})
            QVERIFY(control->isEnabled());
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
    }

    // A gear write answered after the time limit, then OFF: the late answer
    // is the gear's, never OFF's result.  OFF is told its own outcome, or a
    // failure where the two answers cannot be told apart; a success only
    // when the controller took OFF.
    void lateAnswerIsNotTheNextSavesResult_data()
    {
        QTest::addColumn<int>("offResult"); // what the controller answers to OFF
        QTest::addColumn<QString>("told");
        QTest::newRow("OFF refused") << -5 << "Save Fail nRet=-5";
        QTest::newRow("OFF taken") << 1 << "Save Success !";
    }
    void lateAnswerIsNotTheNextSavesResult()
    {
        QFETCH(int, offResult);
        QFETCH(QString, told);
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[1];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnB->isEnabled(), kWaitMs);
        const int before = World::ballast(m_w.controller).vBallastCfg[1].PowerGear;

        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 600);
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        QTest::mouseClick(panel->ui.btnB, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(QStringLiteral("Save Fail nRet=-4")), kWaitMs);

        // OFF's answer comes well after the gear's (a device answers in
        // order), and within OFF's own limit.
        CDeviceConfigWidget::setAnswerTimeoutMs(kWaitMs);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 1500);
        QTest::mouseClick(panel->ui.btnOpen, Qt::LeftButton);
        // The controller takes the gear when its late answer is sent ...
        QTRY_VERIFY_WITH_TIMEOUT(World::ballast(m_w.controller).vBallastCfg[1].PowerGear != before, kWaitMs);
        const int gear = World::ballast(m_w.controller).vBallastCfg[1].PowerGear;
        QVERIFY(gear != 0);
        // ... and answers OFF as the row says.
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, offResult);
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().size() >= 2, kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), (QStringList{QStringLiteral("Save Fail nRet=-4"), told}));
        QCOMPARE(World::ballast(m_w.controller).vBallastCfg[1].PowerGear, offResult > 0 ? 0 : gear);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, 1);
    }

    // A gear write still on its way when another controller is chosen is
    // told all the same, unanswered or answered; the controller now shown
    // is not written.
    void writeIsToldAfterAnotherControllerIsChosen_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("told");
        QTest::newRow("answered") << true << "Save Success !";
        QTest::newRow("unanswered") << false << "Save Fail nRet=-4";
    }
    void writeIsToldAfterAnotherControllerIsChosen()
    {
        QFETCH(bool, answered);
        QFETCH(QString, told);
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[1];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnB->isEnabled(), kWaitMs);
        const Kestrin_EBM_CfgAll otherBefore = World::ballast(m_w.other);
        CDeviceConfigWidget::setAnswerTimeoutMs(answered ? kWaitMs : 300);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 300);
        if (!answered)
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        QTest::mouseClick(panel->ui.btnB, Qt::LeftButton);
        QVERIFY(choose(m_w.other, "V1.02"));
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{told}, kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{told});
        const Kestrin_EBM_CfgAll otherAfter = World::ballast(m_w.other);
        QCOMPARE(std::memcmp(&otherAfter.vBallastCfg, &otherBefore.vBallastCfg, sizeof otherBefore.vBallastCfg), 0);
        QVERIFY(World::lastFunction(m_w.other) != QStringLiteral("SetDeviceConfig"));
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
    }

    // While a gear write waits, the answer of a write of the same record to
    // another controller (sent from elsewhere: a second lighting page, the
    // configuration window) comes in: it is not this save's result.
    void anotherControllersWriteAnswerIsNotThisSaves()
    {
        m_page->show();
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[1];
        QTRY_VERIFY_WITH_TIMEOUT(panel->ui.btnB->isEnabled(), kWaitMs);
        CDeviceConfigWidget::setAnswerTimeoutMs(kWaitMs);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 300);
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, -5);
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        QTest::mouseClick(panel->ui.btnB, Qt::LeftButton);
        emit CGlobalLogic::Instance()->deviceConfigSaved(m_w.other, -1, DeviceConfig_EBM_BALLAST, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!TestSeam::recordedNotices().isEmpty(), kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{QStringLiteral("Save Fail nRet=-5")});
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        KestrinSim_SetConfigResult(DeviceConfig_EBM_BALLAST, 1, 1);
    }

    void answersOfOthersChangeNothing()
    {
        m_page->show();
        QVERIFY(choose(m_w.controller));
        // A record the view did not ask for, though of its device and type.
        Kestrin_EBM_CfgAll foreign{};
        foreign.VersionNum[0] = '9';
        emit CGlobalLogic::Instance()->deviceConfigUpdated(m_w.controller, -1, DeviceConfig_EBM_BALLAST,
                                                           reinterpret_cast<const char *>(&foreign), 516, 1);
        QTest::qWait(30);
        QCOMPARE(ui().label_Version->text(), QStringLiteral("V1.03"));

        // The previous controller answers late: the new one's record stays.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 150);
        m_page->onBindDeviceChannel(m_w.controller, 1);
        m_page->onBindDeviceChannel(m_w.other, 0);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        QTRY_COMPARE_WITH_TIMEOUT(ui().label_Version->text(), QStringLiteral("V1.02"), kWaitMs);
        KestrinSim_WaitIdle(kWaitMs);
        QTest::qWait(30);
        QCOMPARE(ui().label_Version->text(), QStringLiteral("V1.02"));
        QCOMPARE(view()->readDevice(), m_w.other);
    }

    // The library answers the read with a size that is no lighting record:
    // the loading picture goes, nothing is shown or kept waiting.
    void shortAnswerOnlyHidesTheLoading()
    {
        KestrinSim_DropAnswers("GetDeviceConfig", 1);
        m_page->onBindDeviceChannel(m_w.controller, 0);
        QTRY_COMPARE_WITH_TIMEOUT(view()->requestsInFlight().size(), 1, kWaitMs);
        QVERIFY(view()->_widgetFront->isVisibleTo(view()));
        QSignalSpy published(view(), &CBallastSetWidget::deviceChange);
        const char *buffer = view()->requestsInFlight().constFirst();
        CAnswerBuffers::answer(buffer, [&] {
            emit CGlobalLogic::Instance()->deviceConfigUpdated(m_w.controller, -1, DeviceConfig_EBM_BALLAST, buffer,
                                                               512, 1);
        });
        QTRY_VERIFY(!view()->_widgetFront->isVisibleTo(view()));
        QVERIFY(view()->requestsInFlight().isEmpty());
        QVERIFY(published.isEmpty());
        QCOMPARE(ui().label_Version->text(), QStringLiteral("V1.0"));
    }

    void unterminatedNameReadsWithinItsField()
    {
        Kestrin_EBM_CfgAll r = World::ballast(m_w.controller);
        std::memset(r.vBallastCfg[3].ChannelName, 'N', sizeof r.vBallastCfg[3].ChannelName);
        r.vBallastCfg[3].OpenTime[0] = 'X'; // right after the name
        QVERIFY(World::seed(m_w.controller, r));
        QVERIFY(choose(m_w.controller));
        auto *panel = view()->m_channelSet[3];
        QCOMPARE(panel->ui.label_title->text(), QString(32, QLatin1Char('N')));
    }

    // The page goes while a status answer is on its way: the library still
    // writes the request's buffer, which is freed once answered.
    void destroyedPageDropsItsRequests()
    {
        const int before = CAnswerBuffers::count();
        m_page->show();
        QVERIFY(choose(m_w.controller));
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 200);
        QTRY_VERIFY_WITH_TIMEOUT(!view()->requestsInFlight().isEmpty(), kWaitMs);
        m_page.reset();
        QVERIFY(CAnswerBuffers::count() > before);
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) == 1);
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        QTRY_COMPARE_WITH_TIMEOUT(CAnswerBuffers::count(), before, kWaitMs);
    }
};

ZORVIK_TEST(tst_CBallastConfigWidget)

} // namespace tst_cballastconfigwidget_cpp
#include "tst_cballastconfigwidget.moc"
