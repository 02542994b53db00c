#include "testregistry.h"

#include "managerfixture.h"

#include "core/csqllogmanager.h"
#include "core/localtext.h"
#include "devices/manager/cmodifydeviceip.h"
#include "shell/cmyipaddredit.h"

#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QToolButton>

using namespace ManagerFixture;

class tst_CModifyDeviceIP : public QObject
{
    Q_OBJECT
    World m_world;
    long m_recorder = 0;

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
        logs->stop();
        const QString path = logs->databasePath();
        int rows = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "addressChangeRows");
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec("select count(*) from operateLogInfo where SubLogType = 26") && q.next())
                    rows = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase("addressChangeRows");
        return rows;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.start());
        KestrinSim_SetSearchWait(20);
        CGlobalLogic::Instance()->searchDevices(1000, true, SearchDeviceType_IPV4);
        m_recorder = DeviceModelFixture::addDevice(0, kRecorder);
        QVERIFY(m_recorder > 0);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
    void cleanup()
    {
        KestrinSim_SetSearchWait(-1);
        m_world.stop();
    }

    void form()
    {
        CModifyDeviceIP dlg;
        const float g = CMainIni::GetGuiScale();
        QCOMPARE(dlg.size(), QSize(int(350 * g), int(300 * g)));
        QCOMPARE(dlg.windowTitle(), QString("Modify device IP"));
        QCOMPARE(tool(&dlg, "toolButtonAutoGetAddress")->text(), QString("Auto GetAddress"));
        QCOMPARE(edit(&dlg, "lineEditIPAddress")->size(), QSize(int(220 * g), int(25 * g)));
        for (const char *hidden : {"lineEditHttpPort", "lineEditTcpPort", "lineEditMac"})
            QVERIFY2(line(&dlg, hidden)->isHidden(), hidden);
        QVERIFY(!line(&dlg, "lineEditMac")->isEnabled());
        QCOMPARE(line(&dlg, "lineEditPassword")->echoMode(), QLineEdit::Password);
    }

    void showingReadsTheSearchRecord()
    {
        CModifyDeviceIP dlg;
        QCOMPARE(dlg.setWnd("NOSUCHSN", "00:00:00:00:00:00"), 0);
        QCOMPARE(lastNotice(), QString("No information is available on the LAN"));
        const auto [sn, mac] = keyOf(m_recorder);
        QVERIFY(!mac.isEmpty());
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
        QTest::newRow("255.255.128.0") << "255.255.128.0" << true;
        QTest::newRow("128.0.0.0") << "128.0.0.0" << true;
        QTest::newRow("255.0.255.0") << "255.0.255.0" << false;
        QTest::newRow("0.0.0.0") << "0.0.0.0" << false;
        QTest::newRow("empty") << "..." << false;
        QTest::newRow("0.255.255.255") << "0.255.255.255" << false;
    }
    void masks()
    {
        QFETCH(QString, mask);
        QFETCH(bool, contiguous);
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
        fill(&dlg, "10.2.0.41", "255.255.255.255", "10.2.0.41");
        tool(&dlg, "toolButtonModify")->click();
        QCOMPARE(lastSent(m_recorder), QByteArray("ModifyDeviceIP 10.2.0.41:34567"));
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), CGlobalLogic::parseError(-7), kWaitMs);
        QVERIFY(dlg.isVisible());
        line(&dlg, "lineEditPassword")->clear();
        fill(&dlg, "10.2.0.41", "255.255.255.0", "10.2.0.1");
        tool(&dlg, "toolButtonModify")->click();
        QTRY_COMPARE_WITH_TIMEOUT(lastNotice(), QString("Modify device's IP success!"), kWaitMs);
        QVERIFY(!dlg.isVisible());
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
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        QTest::newRow("success") << 1 << "Modify device's IP success!" << true;
        QTest::newRow("no device") << 0 << "Modify device's IP failed!The device isn't existing!" << false;
        QTest::newRow("offline") << -3 << "Offline" << false;
    }
    void answers()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        CModifyDeviceIP dlg;
        dlg.show();
        dlg.onUpdateModifyDeviceIPResult(m_recorder, result);
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(dlg.isVisible(), !closes);
        // Every answer leaves its row in the operation log.
        QCOMPARE(addressChangeRows(), 1);
    }

    void automaticAddress()
    {
        CModifyDeviceIP dlg;
        const auto [sn, mac] = keyOf(m_recorder);
        QVERIFY(dlg.setWnd(sn, mac) >= 1);
        dlg.show();
        QToolButton *autoButton = tool(&dlg, "toolButtonAutoGetAddress");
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
        QVERIFY2(offered.startsWith("10.2.0.") && offered != QLatin1String(kRecorder), qPrintable(offered));
        QCOMPARE(edit(&dlg, "lineEditNetMask")->text(), QString("255.255.255.0"));
    }

    void automaticAnswersThatKeepTheFields_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("by hand") << 0 << "Please modify ip by hand!";
        QTest::newRow("failed") << -1 << "Get ip failed!";
        QTest::newRow("other") << -4 << "";
    }
    void automaticAnswersThatKeepTheFields()
    {
        QFETCH(int, result);
        QFETCH(QString, notice);
        CModifyDeviceIP dlg;
        fill(&dlg, "192.168.1.20", "255.255.255.0", "192.168.1.1");
        TestSeam::recordNotices(true);
        dlg.onUpdateGetAutoGetAddressInfo(m_recorder, result);
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(edit(&dlg, "lineEditIPAddress")->text(), QString("192.168.1.20"));
        QVERIFY(tool(&dlg, "toolButtonAutoGetAddress")->isEnabled());
    }

    // A searched device that is not in the list has no id: nothing is sent
    // in its name (device 0 is nobody), and the operator is told.
    void deviceNotInTheList()
    {
        CModifyDeviceIP dlg;
        // The camera was found by the search and is not in the list.
        Kestrin_DeviceInfo probe;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfoByID("CAMSN0000002", &probe) <= 0);
        const QString mac = [] {
            Kestrin_LanDeviceInfo records[8];
            int count = 8;
            Kestrin_Client_SearchDevice(records, &count, true, 10, SearchDeviceType_IPV4);
            for (int i = 0; i < count; ++i)
                if (LocalText::readField(records[i].IP) == QLatin1String(kCamera))
                    return LocalText::readField(records[i].mac);
            return QString();
        }();
        QVERIFY(!mac.isEmpty());
        QVERIFY(dlg.setWnd("CAMSN0000002", mac) >= 1);
        dlg.show();
        tool(&dlg, "toolButtonAutoGetAddress")->click();
        QCOMPARE(lastNotice(), CGlobalLogic::parseError(-2));
        QVERIFY(tool(&dlg, "toolButtonAutoGetAddress")->isEnabled());
        TestSeam::recordNotices(true);
        fill(&dlg, "10.2.0.42", "255.255.255.0", "10.2.0.1");
        tool(&dlg, "toolButtonModify")->click();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{CGlobalLogic::parseError(-2)});
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(TestSeam::recordedNotices(), QStringList{CGlobalLogic::parseError(-2)});
    }
};

ZORVIK_TEST(tst_CModifyDeviceIP)
#include "tst_cmodifydeviceip.moc"
