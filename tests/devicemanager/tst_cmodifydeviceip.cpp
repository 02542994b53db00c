/*
 * Drives the CModifyDeviceIP dialog against a simulated device library and checks what the
 * operator is told, what goes out to the device and what stays in the operation log. Before each
 * test function or data row, init() starts a fresh world, runs a LAN search and adds one recorder,
 * whose id the tests share. A test opens the dialog with the serial and MAC of a search record,
 * fills its fields, clicks a button, then compares notices, fields, visibility and log rows.
 * Answers come from the simulator, which can delay, drop or force them, or are injected by hand.
 * These settings outlive a dialog, so cleanup() resets them before the world stops.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/answerwait.h"
#include "core/csqllogmanager.h"
#include "core/localtext.h"
#include "devices/manager/cmodifydeviceip.h"
#include "shell/cmyipaddredit.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

namespace tst_cmodifydeviceip_cpp {

using namespace ManagerFixture;

class tst_CModifyDeviceIP : public QObject
{
    Q_OBJECT
    World m_world;
    // Set by init() before each test function and each data row, so an id never carries over from
    // one world to the next.
    long m_recorder = 0;

    // The names must match object names inside the dialog and the widget type must fit, because
    // findChild returns null otherwise.
    static CMyIpAddrEdit *edit(QWidget *dlg, const char *name) { return dlg->findChild<CMyIpAddrEdit *>(name); }
    static QLineEdit *line(QWidget *dlg, const char *name) { return dlg->findChild<QLineEdit *>(name); }
    static QToolButton *tool(QWidget *dlg, const char *name) { return dlg->findChild<QToolButton *>(name); }
    // Cloud serial and MAC address of a device in the list.
    static QPair<QString, QString> keyOf(long id)
    {
        Kestrin_DeviceInfo info;
        CGlobalLogic::Instance()->getDeviceInfo(id, &info);
        return {LocalText::readField(info.cloudSn), LocalText::readField(info.mac)};
    }
    // Writes the three address fields only; password, name and ports keep what setWnd() or the
    // test put there.
    static void fill(QWidget *dlg, const QString &ip, const QString &mask, const QString &gateway)
    {
        edit(dlg, "lineEditIPAddress")->setText(ip);
        edit(dlg, "lineEditNetMask")->setText(mask);
        edit(dlg, "lineEditDefaultGateWay")->setText(gateway);
    }
    static QByteArray lastSent(long id)
    {
        char function[64] = {};
        char data[256] = {};
        const int n = KestrinSim_LastSent(id, function, sizeof function, data, sizeof data);
        return n < 0 ? QByteArray() : QByteArray(function) + ' ' + QByteArray(data, qMin(n, int(sizeof data)));
    }

    // Operation-log rows of address changes, once every queued row is written.
    static int addressChangeRows()
    {
        CSqlLogManager *logs = CSqlLogManager::Instance();
        // Counting stops the log manager, so call this after the step that is expected to write a
        // row.
        logs->stop();
        const QString path = logs->databasePath();
        // Stays -1 when the database cannot be opened or the query fails, so a test that expects 0
        // rows cannot pass on a failed read.
        int rows = -1;
        {
            // The inner block destroys the query and the database handle before removeDatabase(),
            // which Qt requires: a connection still in use must not be removed.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "addressChangeRows");
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                // count(*) returns one row even for an empty table, so no matches give 0 and not
                // -1.
                if (q.exec("select count(*) from operateLogInfo where SubLogType = 26") && q.next())
                    rows = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("addressChangeRows");
        return rows;
    }

    // A device's answer as the library posts it.
    static void injectAnswer(int event, long id, int result)
    {
        // Order matters here: the simulator must be idle before events are processed, so that what
        // it posted is already queued for this thread and has been handled when the helper
        // returns.
        KestrinSim_InjectMessage(Msg_DeviceControl, event, int(id), 0, result, nullptr, 0, 0, 0);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
    // Shows the dialog for the recorder.
    bool openFor(CModifyDeviceIP &dlg, long id)
    {
        const auto [sn, mac] = keyOf(id);
        // setWnd() returns 0 when no search record fits; the dialog is then left unshown and the
        // caller's QVERIFY fails.
        if (dlg.setWnd(sn, mac) < 1)
            return false;
        dlg.show();
        return true;
    }
    // A change the recorder takes, or refuses for the password.
    static void pressModify(CModifyDeviceIP &dlg, bool rightPassword)
    {
        line(&dlg, "lineEditPassword")->setText(rightPassword ? QString() : QStringLiteral("wrong"));
        fill(&dlg, "10.2.0.41", "255.255.255.0", "10.2.0.1");
        tool(&dlg, "toolButtonModify")->click();
    }
    // Every answer queued so far has reached the dialog.
    static void settle()
    {
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        QVERIFY(m_world.start());
        KestrinSim_SetSearchWait(20);
        // The search has to come before any test opens the dialog, because setWnd() finds its
        // device among the search records.
        CGlobalLogic::Instance()->searchDevices(1000, true, SearchDeviceType_IPV4);
        m_recorder = DeviceModelFixture::addDevice(0, kRecorder);
        QVERIFY(m_recorder > 0);
        // Lets the messages from adding the recorder be handled now, so they do not arrive in the
        // middle of a test.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        // Qt Test runs cleanup() after a failed check too, so a test that stops halfway does not
        // pass its time limit, delay, unused drop or forced result on to the next one.
        CAnswerWait::setTimeoutMs(0);
        for (const char *tag : {"ModifyDeviceIP", "GetAutoGetAddress"}) {
            KestrinSim_SetAnswerDelay(tag, 0);
            KestrinSim_DropAnswers(tag, 0);
            KestrinSim_ForceResult(tag, 0, 0);
        }
        KestrinSim_SetSearchWait(-1);
        m_world.stop();
    }

    void form()
    {
        CModifyDeviceIP dlg;
        const float g = CMainIni::GetGuiScale();
        // The scaled size is truncated, not rounded: with a scale of 1.25 the width 350 becomes
        // 437.5 and then 437, and the height 300 becomes 375.
        QCOMPARE(dlg.size(), QSize(int(350 * g), int(300 * g)));
        QCOMPARE(dlg.windowTitle(), QString("Modify device IP"));
        QCOMPARE(tool(&dlg, "toolButtonAutoGetAddress")->text(), QString("Auto GetAddress"));
        QCOMPARE(edit(&dlg, "lineEditIPAddress")->size(), QSize(int(220 * g), int(25 * g)));
        // isHidden() tells whether a field was hidden explicitly. The dialog is never shown here,
        // so isVisible() would be false for every child and prove nothing.
        for (const char *hidden : {"lineEditHttpPort", "lineEditTcpPort", "lineEditMac"})
            QVERIFY2(line(&dlg, hidden)->isHidden(), hidden);
        QVERIFY(!line(&dlg, "lineEditMac")->isEnabled());
        QCOMPARE(line(&dlg, "lineEditPassword")->echoMode(), QLineEdit::Password);
    }

    void showingReadsTheSearchRecord()
    {
        CModifyDeviceIP dlg;
        // An unknown serial and MAC give 0 and a notice, which is why the callers treat 1 or more
        // as success.
        QCOMPARE(dlg.setWnd("NOSUCHSN", "00:00:00:00:00:00"), 0);
        QCOMPARE(lastNotice(), QString("No information is available on the LAN"));
        const auto [sn, mac] = keyOf(m_recorder);
        QVERIFY(!mac.isEmpty());
        // Both fields are filled beforehand to show the difference: setWnd() puts the name back to
        // "admin" but leaves a typed password alone.
        line(&dlg, "lineEditPassword")->setText("typed before");
        line(&dlg, "lineEditName")->setText("someone");
        QVERIFY(dlg.setWnd(sn, mac) >= 1);
        QCOMPARE(edit(&dlg, "lineEditIPAddress")->text(), QString(kRecorder));
        QCOMPARE(edit(&dlg, "lineEditNetMask")->text(), QString("255.255.255.0"));
        QCOMPARE(line(&dlg, "lineEditMac")->text(), mac);
        QCOMPARE(line(&dlg, "lineEditTcpPort")->text(), QString::number(DeviceModelFixture::kPort));
        QCOMPARE(line(&dlg, "lineEditName")->text(), QString("admin"));
        QCOMPARE(line(&dlg, "lineEditPassword")->text(), QString("typed before"));
    }

    void masks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("contiguous");
        QTest::newRow("255.255.255.0") << "255.255.255.0" << true;
        QTest::newRow("255.255.255.255") << "255.255.255.255" << true;
        // The boundary may fall inside a byte: this mask is 17 one bits followed by 15 zero bits.
        QTest::newRow("255.255.128.0") << "255.255.128.0" << true;
        QTest::newRow("128.0.0.0") << "128.0.0.0" << true;
        // One bits come back after a run of zeros, so this is no valid mask.
        QTest::newRow("255.0.255.0") << "255.0.255.0" << false;
        // A mask without a single one bit is refused, although it has no gap either.
        QTest::newRow("0.0.0.0") << "0.0.0.0" << false;
        QTest::newRow("empty") << "..." << false;
        // The ones are unbroken here but do not start at the highest bit, which is just as wrong
        // as a gap.
        QTest::newRow("0.255.255.255") << "0.255.255.255" << false;
    }
    void masks()
    {
        QFETCH(QString, mask);
        QFETCH(bool, contiguous);
        // The text is first turned into a number by dottedValue(), so each row tests the parsing
        // and the bit check together.
        QCOMPARE(CModifyDeviceIP::isContiguousMask(CModifyDeviceIP::dottedValue(mask)), contiguous);
    }

    void checksBeforeSending_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QString>("notice");
        QTest::newRow("broken mask") << "192.168.1.20" << "255.0.255.0" << "192.168.1.1" << "SetSubMarkFailed";
        QTest::newRow("empty mask") << "192.168.1.20" << "" << "192.168.1.1" << "SetSubMarkFailed";
        QTest::newRow("gateway elsewhere") << "192.168.1.20" << "255.255.255.0" << "192.168.2.1" << "SetGatewayFailed";
    }
    void checksBeforeSending()
    {
        QFETCH(QString, ip);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(QString, notice);
        CModifyDeviceIP dlg;
        const auto [sn, mac] = keyOf(m_recorder);
        QVERIFY(dlg.setWnd(sn, mac) >= 1);
        dlg.show();
        // Taken after the dialog is open, so that a request sent up to then is not blamed on the
        // click. An unchanged value afterwards shows that the failed check stopped the change
        // before it was sent.
        const QByteArray before = lastSent(m_recorder);
        fill(&dlg, ip, mask, gateway);
        tool(&dlg, "toolButtonModify")->click();
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(lastSent(m_recorder), before);
        QVERIFY(dlg.isVisible());
    }

    void changeIsSentAndAnswered()
    {
        CModifyDeviceIP dlg;
        const auto [sn, mac] = keyOf(m_recorder);
        QVERIFY(dlg.setWnd(sn, mac) >= 1);
        dlg.show();
        // A wrong password: the device refuses and the dialog stays.
        line(&dlg, "lineEditPassword")->setText("wrong");
        // A full mask with the gateway equal to the address still passes the local checks, since
        // both lie in the same one-address network. The refusal then has to come from the device.
        fill(&dlg, "10.2.0.41", "255.255.255.255", "10.2.0.41");
        tool(&dlg, "toolButtonModify")->click();
        // Compared without waiting, because the click itself sends the request; only the answer
        // comes later.
        QCOMPARE(lastSent(m_recorder), QByteArray("ModifyDeviceIP 10.2.0.41:34567"));
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), CGlobalLogic::parseError(-7), kWaitMs);
        QVERIFY(dlg.isVisible());
        line(&dlg, "lineEditPassword")->clear();
        fill(&dlg, "10.2.0.41", "255.255.255.0", "10.2.0.1");
        tool(&dlg, "toolButtonModify")->click();
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), QString("Modify device's IP success!"), kWaitMs);
        QVERIFY(!dlg.isVisible());
        // The address in the device list is polled, as it may change after the notice appears. The
        // lambda reads the record afresh on every try.
        QTRY_COMPARE_WITH_TIMEOUT(LocalText::readField(
                                      [&] {
                                          Kestrin_DeviceInfo info;
                                          CGlobalLogic::Instance()->getDeviceInfo(m_recorder, &info);
                                          return info;
                                      }()
                                          .IP),
                                  QString("10.2.0.41"), kWaitMs);
    }

    void answers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("ownDevice");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        QTest::newRow("success") << 1 << true << "Modify device's IP success!" << true;
        // A failed change keeps the dialog open so that the operator can correct it; only success
        // closes it.
        QTest::newRow("no device") << 0 << true << "Modify device's IP failed!The device isn't existing!" << false;
        QTest::newRow("offline") << -3 << true << "Offline" << false;
        // An answer of another device belongs to no change of this dialog.
        QTest::newRow("another device's success") << 1 << false << "" << false;
    }
    // The device's answer to the change waiting for it is told; the answer
    // leaves its row in the operation log.
    void answers()
    {
        QFETCH(int, result);
        QFETCH(bool, ownDevice);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        CModifyDeviceIP dlg;
        QVERIFY(openFor(dlg, m_recorder));
        // The simulator's own answer is dropped, so the change is still waiting when the injected
        // one arrives.
        KestrinSim_DropAnswers("ModifyDeviceIP", 1);
        // With the wrong password the device refuses the change itself, so a success can only come
        // from the injected answer.
        pressModify(dlg, false);
        settle();
        TestSeam::recordNotices(true); // from here on
        // The id after the recorder's stands for another device, while the dialog still waits for
        // the recorder.
        injectAnswer(DeviceControlEvent_UpdateModifyDeviceIPResult, ownDevice ? m_recorder : m_recorder + 1, result);
        QCOMPARE(TestSeam::recordedNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(dlg.isVisible(), !closes);
        // The recorder's answer leaves one row whatever its result, failures included; the other
        // device's answer leaves none.
        QCOMPARE(addressChangeRows(), ownDevice ? 1 : 0);
    }

    void modifyEndsTold_data()
    {
        QTest::addColumn<int>("refusedWith"); // 1: sent, its answer late
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<QString>("notice");
        QTest::newRow("refused at once with 0") << 0 << true << "Modify device's IP failed!The device isn't existing!";
        QTest::newRow("refused at once, offline") << -3 << true << "Offline";
        QTest::newRow("late refusal") << 1 << false << "Timeout";
        QTest::newRow("late success") << 1 << true << "Timeout";
    }
    // A change refused at once or not answered within the limit is told;
    // its late answer tells nothing, writes no log row and closes nothing.
    void modifyEndsTold()
    {
        QFETCH(int, refusedWith);
        QFETCH(bool, rightPassword);
        QFETCH(QString, notice);
        CModifyDeviceIP dlg;
        QVERIFY(openFor(dlg, m_recorder));
        // The limit of 300 runs out long before the answer delayed by 1200, which gives the late
        // rows their timeout.
        CAnswerWait::setTimeoutMs(300);
        if (refusedWith <= 0)
            KestrinSim_ForceResult("ModifyDeviceIP", refusedWith, 1);
        else
            KestrinSim_SetAnswerDelay("ModifyDeviceIP", 1200);
        // Set up before the click so that the answer cannot slip past unseen.
        QueuedSpy answers(CGlobalLogic::Instance(), &CGlobalLogic::updateModifyDeviceIPResult);
        TestSeam::recordNotices(true);
        pressModify(dlg, rightPassword);
        // The whole list is compared, so a second notice would fail the test as well as a wrong
        // one.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{notice}, kWaitMs);
        if (refusedWith > 0) {
            // Shows that the notice came from the time limit while the answer was still on its
            // way.
            QVERIFY(answers.isEmpty());
            QVERIFY(answers.wait(kWaitMs)); // the late answer
        }
        // Gives the dialog the chance to react to the late answer before the checks below claim
        // that it did not.
        settle();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QVERIFY(dlg.isVisible());
        QCOMPARE(addressChangeRows(), 0);
        QVERIFY(tool(&dlg, "toolButtonModify")->isEnabled());
    }

    void automaticAddress()
    {
        CModifyDeviceIP dlg;
        const auto [sn, mac] = keyOf(m_recorder);
        QVERIFY(dlg.setWnd(sn, mac) >= 1);
        dlg.show();
        QToolButton *autoButton = tool(&dlg, "toolButtonAutoGetAddress");
        // The delay keeps the request open long enough to see the button disabled, both after the
        // click and after the dialog is reopened.
        KestrinSim_SetAnswerDelay("GetAutoGetAddress", 100);
        autoButton->click();
        QVERIFY(!autoButton->isEnabled());
        // Closing and opening again does not end the wait.
        dlg.hide();
        QVERIFY(dlg.setWnd(sn, mac) >= 1);
        dlg.show();
        QVERIFY(!autoButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(autoButton->isEnabled(), kWaitMs);
        KestrinSim_SetAnswerDelay("GetAutoGetAddress", 0);
        QCOMPARE(lastNotice(), QString("Get ip success!"));
        const QString offered = edit(&dlg, "lineEditIPAddress")->text();
        // The offer must lie in the recorder's network and differ from the address it already has.
        QVERIFY2(offered.startsWith("10.2.0.") && offered != QLatin1String(kRecorder), qPrintable(offered));
        QCOMPARE(edit(&dlg, "lineEditNetMask")->text(), QString("255.255.255.0"));
    }

    void automaticAnswersThatKeepTheFields_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("by hand") << 0 << "Please modify ip by hand!";
        QTest::newRow("failed") << -1 << "Get ip failed!";
        // A result without a text of its own is passed over in silence, yet it still ends the wait
        // and gives the button back.
        QTest::newRow("other") << -4 << "";
    }
    void automaticAnswersThatKeepTheFields()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        CModifyDeviceIP dlg;
        QVERIFY(openFor(dlg, m_recorder));
        fill(&dlg, "192.168.1.20", "255.255.255.0", "192.168.1.1");
        // Without the drop, the simulator's own answer could fill the fields before the injected
        // one is tested.
        KestrinSim_DropAnswers("GetAutoGetAddress", 1);
        tool(&dlg, "toolButtonAutoGetAddress")->click();
        settle();
        // Recording starts just before the injected answer, so the row that expects no notice is
        // not judged by an earlier one.
        TestSeam::recordNotices(true);
        injectAnswer(DeviceControlEvent_GetAutoGetAddressInfo, m_recorder, result);
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(edit(&dlg, "lineEditIPAddress")->text(), QString("192.168.1.20"));
        QVERIFY(tool(&dlg, "toolButtonAutoGetAddress")->isEnabled());
    }

    void automaticAddressEndsTold_data()
    {
        QTest::addColumn<int>("refusedWith"); // 1: sent, its answer late
        QTest::addColumn<QString>("notice");
        // A 0 returned by the call itself is told as an error, unlike a 0 that arrives as an
        // answer, which asks for a change by hand.
        QTest::newRow("refused at once with 0") << 0 << CGlobalLogic::parseError(0);
        QTest::newRow("late answer") << 1 << "Get ip failed!";
    }
    // The automatic address refused at once or not answered within the
    // limit is told and its button comes back; the late answer (an offered
    // address) changes no field and is not told.
    void automaticAddressEndsTold()
    {
        QFETCH(int, refusedWith);
        QFETCH(QString, notice);
        CModifyDeviceIP dlg;
        QVERIFY(openFor(dlg, m_recorder));
        fill(&dlg, "192.168.1.20", "255.255.255.0", "192.168.1.1");
        CAnswerWait::setTimeoutMs(300);
        if (refusedWith <= 0)
            KestrinSim_ForceResult("GetAutoGetAddress", refusedWith, 1);
        else
            KestrinSim_SetAnswerDelay("GetAutoGetAddress", 1200);
        QToolButton *autoButton = tool(&dlg, "toolButtonAutoGetAddress");
        QueuedSpy answers(CGlobalLogic::Instance(), &CGlobalLogic::updateGetAutoGetAddressInfo);
        TestSeam::recordNotices(true);
        autoButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{notice}, kWaitMs);
        // The button is back as soon as the limit is told, without waiting for the late answer.
        QVERIFY(autoButton->isEnabled());
        if (refusedWith > 0) {
            QVERIFY(answers.isEmpty());
            QVERIFY(answers.wait(kWaitMs)); // the late answer, an address on offer
            // Result 1 is an offered address that would normally fill the fields, so the unchanged
            // address below shows that a finished wait ignores its answer.
            QCOMPARE(answers.first().at(1).toInt(), 1);
        }
        settle();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{notice});
        QCOMPARE(edit(&dlg, "lineEditIPAddress")->text(), QString("192.168.1.20"));
        QVERIFY(autoButton->isEnabled());
        // A new request is told its own answer.
        KestrinSim_SetAnswerDelay("GetAutoGetAddress", 0);
        // The limit of 300 still applies, but with no delay the answer comes in time, so the
        // earlier timeout does not block a new request.
        autoButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), QString("Get ip success!"), kWaitMs);
    }

    // A searched device that is not in the list has no id: nothing is sent
    // in its name (device 0 is nobody), and the operator is told.
    void deviceNotInTheList()
    {
        CModifyDeviceIP dlg;
        // The camera was found by the search and is not in the list.
        Kestrin_DeviceInfo probe;
        // Confirms the starting point: the device list has no id for this serial.
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfoByID("CAMSN0000002", &probe) <= 0);
        const QString mac = [] {
            Kestrin_LanDeviceInfo records[8];
            // Goes in as the room in the array and comes back as the number of records found,
            // which bounds the loop.
            int count = 8;
            Kestrin_Client_SearchDevice(records, &count, true, 10, SearchDeviceType_IPV4);
            for (int i = 0; i < count; ++i)
                if (LocalText::readField(records[i].IP) == QLatin1String(kCamera))
                    return LocalText::readField(records[i].mac);
            return QString();
        }();
        // An empty MAC means the search did not return the camera, and the rest of the test would
        // prove nothing.
        QVERIFY(!mac.isEmpty());
        // Opening works all the same, because the dialog needs only the search record; the missing
        // id matters when a request is made.
        QVERIFY(dlg.setWnd("CAMSN0000002", mac) >= 1);
        dlg.show();
        tool(&dlg, "toolButtonAutoGetAddress")->click();
        QCOMPARE(lastNotice(), CGlobalLogic::parseError(-2));
        QVERIFY(tool(&dlg, "toolButtonAutoGetAddress")->isEnabled());
        TestSeam::recordNotices(true);
        fill(&dlg, "10.2.0.42", "255.255.255.0", "10.2.0.1");
        tool(&dlg, "toolButtonModify")->click();
        // Compared right after the click: the refusal is told at once and does not wait for an
        // answer or the time limit.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{CGlobalLogic::parseError(-2)});
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // Checked again once the queues are empty, to catch a second notice arriving later.
        QCOMPARE(TestSeam::recordedNotices(), QStringList{CGlobalLogic::parseError(-2)});
    }
};

ZORVIK_TEST(tst_CModifyDeviceIP)

} // namespace tst_cmodifydeviceip_cpp
#include "tst_cmodifydeviceip.moc"
