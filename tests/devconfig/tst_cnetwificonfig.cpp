#include "netsidepages.h"
#include "testregistry.h"

#include "devconfig/network/cnetwificonfig.h"
#include "ui_cnetwificonfig.h"

#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"

#include <QCheckBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace tst_cnetwificonfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetSide;

namespace {

const char *const kWifiCamera = R"([device]
name = Wifi Cam
address = 10.0.0.65
type = IPC
capabilities = wifi
accessPoints = Home, WPA2PSK, AES, 3; Office, SHARED, WEP, 5; Attic, OPEN, NONE, 0
)";

QString manyAccessPoints(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("ap%1, OPEN, NONE, %2").arg(i).arg(i % 6);
    return QStringLiteral("[device]\nname = Busy Cam\naddress = 10.0.0.66\ntype = IPC\ncapabilities = wifi\n"
                          "accessPoints = %1\n")
        .arg(entries.join(QStringLiteral("; ")));
}

} // namespace

class tst_CNetWifiConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;
    long m_cam = 0;

    static CNetWifiConfig *page() { return Network::tab<CNetWifiConfig>("Wifi"); }
    static Ui::CNetWifiConfig *ui() { return page()->form(); }
    static QStandardItemModel *table() { return page()->accessPoints(); }

    // The camera's Wi-Fi tab on `record`.
    bool openWifi(const tagKestrin_DHCP_WIFI_CONFIG_INFO &record, long device = 0)
    {
        device = device ? device : m_cam;
        QByteArray capabilities(SystemFunctionByte::Size, '\0');
        capabilities[kWifiByte] = 1;
        const QByteArray bytes = bytesOf(record);
        if (KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_SystemFunction, capabilities.constData(),
                                        int(capabilities.size()))
                != 1
            || KestrinSim_SeedConfigRecord(device, -1, kWifi, bytes.constData(), int(bytes.size())) != 1
            || !Maintenance::bindAndAnswer(device, -1))
            return false;
        CDeviceConfigWidget *w = PageHarness::window();
        w->show();
        if (Network::window()->isVisible())
            w->onReturnMainPanel();
        w->onFunctionSelected(CapabilityRules::Func_Network);
        return Network::selectTab("TCP/IP") && Network::selectTab("Wifi");
    }
    static bool search()
    {
        QTest::mouseClick(ui()->toolButtonSearch, Qt::LeftButton);
        if (ui()->tableViewAPList->isEnabled() || table()->rowCount() != 0)
            return false;
        return QTest::qWaitFor([] { return ui()->tableViewAPList->isEnabled(); }, PageHarness::kWaitMs);
    }
    static QStringList row(int r)
    {
        QStringList out;
        for (int c = 0; c < 3; ++c)
            out << table()->index(r, c).data().toString();
        return out;
    }
    static void clickRow(int r)
    {
        QTableView *view = ui()->tableViewAPList;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(table()->index(r, 0)).center());
    }
    tagKestrin_DHCP_WIFI_CONFIG_INFO stored(long device = 0) const
    {
        tagKestrin_DHCP_WIFI_CONFIG_INFO r;
        std::memset(&r, 0, sizeof r);
        KestrinSim_ReadConfigRecord(device ? device : m_cam, -1, kWifi, reinterpret_cast<char *>(&r), int(sizeof r));
        return r;
    }
    static tagKestrin_DHCP_WIFI_CONFIG_INFO cellar()
    {
        tagKestrin_DHCP_WIFI_CONFIG_INFO r = wifiRecord();
        std::memset(r.stWifi.sSSID, 0, sizeof r.stWifi.sSSID);
        LocalText::writeField(r.stWifi.sSSID, QStringLiteral("Cellar"));
        return r;
    }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        m_cam = Maintenance::addSimDevice(QString::fromLatin1(kWifiCamera), "10.0.0.65");
        QVERIFY(m_cam > 0);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_DropAnswers("SearchWifiDevices", 0);
        m_h.tearDown();
    }

    // A search disables the table until the device answers, then lists
    // name, authentication and level in the device's order.
    void searchListsTheAccessPoints()
    {
        QVERIFY(openWifi(cellar()));
        QCOMPARE(table()->columnCount(), 3);
        QVERIFY(search());
        QCOMPARE(table()->rowCount(), 3);
        QCOMPARE(row(0), (QStringList{"Home", "WPA2PSK", "Good"}));
        QCOMPARE(row(1), (QStringList{"Office", "SHARED", "Excellent"}));
        QCOMPARE(row(2), (QStringList{"Attic", "OPEN", "NoSignal"}));
        QCOMPARE(ui()->tableViewAPList->rowHeight(0), 20);
        QCOMPARE(table()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }

    // What the device counts is read no further than the list: 40 lists
    // 32 rows, -1 and 0 an empty, enabled table; names filling their field
    // show within it.
    void countStaysWithinTheList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rows");
        QTest::newRow("40") << 40 << 32;
        QTest::newRow("-1") << -1 << 0;
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("5") << 5 << 5;
    }
    void countStaysWithinTheList()
    {
        QFETCH(int, count);
        QFETCH(int, rows);
        QVERIFY(openWifi(cellar()));
        QVERIFY(search());
        auto *found = reinterpret_cast<tagKestrin_NetWifiDeviceAll *>(page()->searchBuffer());
        found->nDevNumber = count;
        for (tagKestrin_NetWifiDevice &ap : found->vNetWifiDeviceAll) {
            std::memset(ap.sSSID, 's', sizeof ap.sSSID);
            std::memset(ap.sAuth, 'a', sizeof ap.sAuth);
            ap.nRSSI = 9;
        }
        ui()->tableViewAPList->setEnabled(false);
        emit PageHarness::window()->getSeviceWifiDevices(page()->searchBuffer());
        QVERIFY(ui()->tableViewAPList->isEnabled());
        QCOMPARE(table()->rowCount(), rows);
        if (rows > 0)
            QCOMPARE(row(rows - 1), (QStringList{QString(36, 's'), QString(32, 'a'), "NoSignal"}));
        clickRow(qMax(0, rows - 1));
    }

    // A search that brings no list ends all the same: with no answer at the
    // window's time limit, with a failed one at once; the table is usable
    // again and the operator reads why.  A later search lists as usual.
    void searchWithoutListEnds_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no answer") << false << "Get Config Timeout";
        QTest::newRow("no Wi-Fi on the device") << true << "Get Config";
    }
    void searchWithoutListEnds()
    {
        QFETCH(bool, answered);
        QFETCH(QString, reason);
        long device = m_cam;
        if (answered) {
            device = Maintenance::addSimDevice(QStringLiteral("[device]\nname = Wired Cam\naddress = 10.0.0.67\n"
                                                              "type = IPC\n"),
                                               "10.0.0.67");
            QVERIFY(device > 0);
        }
        QVERIFY(openWifi(cellar(), device));
        CDeviceConfigWidget::setAnswerTimeoutMs(300);
        if (!answered)
            KestrinSim_DropAnswers("SearchWifiDevices", 1);
        TestSeam::recordNotices(true);
        QTest::mouseClick(ui()->toolButtonSearch, Qt::LeftButton);
        QVERIFY(!ui()->tableViewAPList->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(ui()->tableViewAPList->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(table()->rowCount(), 0);
        QVERIFY2(lastNotice().contains(reason), qPrintable(lastNotice()));
        if (!answered) {
            QVERIFY(search());
            QCOMPARE(table()->rowCount(), 3);
        }
    }

    // A search the library refuses at once is told at once, not at the
    // time limit: the table is usable again and a later search lists.
    void searchRefusedAtOnceIsToldAtOnce_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("-3") << -3;
        QTest::newRow("0") << 0;
    }
    void searchRefusedAtOnceIsToldAtOnce()
    {
        QFETCH(int, code);
        QVERIFY(openWifi(cellar()));
        KestrinSim_ForceResult("SearchWifiDevices", code, 1);
        TestSeam::recordNotices(true);
        QTest::mouseClick(ui()->toolButtonSearch, Qt::LeftButton);
        QVERIFY(ui()->tableViewAPList->isEnabled());
        QVERIFY2(lastNotice().contains(QLatin1String("Get Config")), qPrintable(lastNotice()));
        QVERIFY(search());
        QCOMPARE(table()->rowCount(), 3);
    }

    // An untouched Apply sends the record back byte for byte: switches
    // holding other bytes than 0 and 1, a key type outside the list, and
    // an address block the gateway rule would refuse.
    void untouchedRecordGoesBackAsRead()
    {
        tagKestrin_DHCP_WIFI_CONFIG_INFO record = cellar();
        record.bDHCP = true;
        reinterpret_cast<unsigned char &>(record.stWifi.bEnable) = 2;
        reinterpret_cast<unsigned char &>(record.stDHCPCfg.vNetDHCPConfig[2].bEnable) = 0;
        record.stWifi.nKeyType = 7;
        record.stWifi.HostIP.c[0] = 10;
        record.stWifi.Submask.l = 0x00FFFFFF;
        record.stWifi.Gateway.c[0] = 172;
        QVERIFY(openWifi(record));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(changedOutside(bytesOf(record), bytesOf(stored())), QString());
    }

    // The simulated device with 40 access points around it answers the 32
    // its list holds.
    void crowdedAirFillsTheList()
    {
        const long busy = Maintenance::addSimDevice(manyAccessPoints(40), "10.0.0.66");
        QVERIFY(busy > 0);
        QVERIFY(openWifi(cellar(), busy));
        QVERIFY(search());
        QCOMPARE(table()->rowCount(), 32);
        QCOMPARE(row(31).first(), QString("ap31"));
    }

    // A WEP access point asks for the key type, "Hex" first; the save takes
    // the access point's network with channel 0.
    void chosenAccessPointIsSaved()
    {
        QVERIFY(openWifi(cellar()));
        QVERIFY(ui()->comboBoxKeyType->isHidden());
        QVERIFY(search());
        clickRow(1);
        QVERIFY(!ui()->comboBoxKeyType->isHidden());
        QCOMPARE(ui()->comboBoxKeyType->currentText(), QString("Hex"));
        QCOMPARE(ui()->labelKeyType->text(), QString("Key Type"));
        QCOMPARE(ui()->lineEditSSID->text(), QString("Office"));
        QVERIFY(!ui()->lineEditSSID->isEnabled());
        NetServices::typeInto(ui()->lineEditPPPoEPassWord, "0a1b2c3d4e");
        QCOMPARE(PageHarness::save(page()), 1);
        const tagKestrin_NetWifiConfig w = stored().stWifi;
        QCOMPARE(LocalText::readField(w.sSSID), QString("Office"));
        QCOMPARE(LocalText::readField(w.sEncrypType), QString("WEP"));
        QCOMPARE(LocalText::readField(w.sAuth), QString("SHARED"));
        QCOMPARE(LocalText::readField(w.sNetType), QString("Infra"));
        QCOMPARE(w.nChannel, 0);
        QCOMPARE(w.nKeyType, 0);
        QCOMPARE(LocalText::readField(w.sKeys), QString("0a1b2c3d4e"));
    }

    // The choice lasts until the next search or load: a save after either
    // keeps the record's own network.
    void searchAndLoadForgetTheChoice_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::newRow("new search") << false;
        QTest::newRow("load") << true;
    }
    void searchAndLoadForgetTheChoice()
    {
        QFETCH(bool, reload);
        const tagKestrin_DHCP_WIFI_CONFIG_INFO before = cellar();
        QVERIFY(openWifi(before));
        QVERIFY(search());
        clickRow(0);
        QCOMPARE(ui()->lineEditSSID->text(), QString("Home"));
        if (reload) {
            QVERIFY(openWifi(before));
            QCOMPARE(ui()->lineEditSSID->text(), QString("Cellar"));
        } else {
            QVERIFY(search());
        }
        QCOMPARE(ui()->lineEditSSID->text(), QString("Cellar"));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(changedOutside(bytesOf(before), bytesOf(stored())), QString());
    }

    // A gateway outside the address's subnet stops the save before anything
    // is sent; empty address fields pass (all 0.0.0.0).
    void gatewayOutsideTheSubnet()
    {
        QVERIFY(openWifi(cellar()));
        TestSeam::recordNotices(true);
        QSignalSpy saves(page(), &CConfigPageBase::saveConfig);
        ui()->lineEditIPAddress->setText("192.168.1.10");
        ui()->lineEditNetMask->setText("255.255.255.0");
        ui()->lineEditDefaultGateWay->setText("192.168.2.1");
        Network::window()->onApply();
        QCOMPARE(saves.size(), 0);
        QCOMPARE(lastNotice(), QString("SetGatewayFailed!"));
        QVERIFY(page()->isEnabled());
        QCOMPARE(ui()->lineEditDefaultGateWay->text(), QString("192.168.2.1"));
        for (CMyIpAddrEdit *edit : {ui()->lineEditIPAddress, ui()->lineEditNetMask, ui()->lineEditDefaultGateWay})
            edit->setText(QString());
        QCOMPARE(PageHarness::save(page()), 1);
        TestSeam::recordNotices(false);
        QCOMPARE(stored().stWifi.Gateway.l, 0u);
    }

    // WEP keys: the record's key type shows; a new key type empties the
    // key; switched off, the key type goes back as ASCII.
    void wepKeyType()
    {
        tagKestrin_DHCP_WIFI_CONFIG_INFO record = cellar();
        std::memset(record.stWifi.sEncrypType, 0, sizeof record.stWifi.sEncrypType);
        LocalText::writeField(record.stWifi.sEncrypType, QStringLiteral("WEP"));
        LocalText::writeField(record.stWifi.sKeys, QStringLiteral("abcdef"));
        record.stWifi.nKeyType = 0;
        QVERIFY(openWifi(record));
        QVERIFY(!ui()->comboBoxKeyType->isHidden());
        QCOMPARE(ui()->comboBoxKeyType->currentText(), QString("Hex"));
        QCOMPARE(ui()->lineEditPPPoEPassWord->text(), QString("abcdef"));
        QCOMPARE(ui()->lineEditPPPoEPassWord->maxLength(), 127);
        QCOMPARE(ui()->lineEditSSID->maxLength(), 35);
        ui()->comboBoxKeyType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditPPPoEPassWord->text(), QString());
        ui()->lineEditPPPoEPassWord->setText("k");
        ui()->comboBoxKeyType->setCurrentIndex(1);
        QCOMPARE(ui()->lineEditPPPoEPassWord->text(), QString("k"));
        ui()->comboBoxKeyType->setCurrentIndex(0);
        ui()->checkBoxEnableWifi->click();
        QVERIFY(!ui()->lineEditPPPoEPassWord->isEnabled());
        QVERIFY(!ui()->lineEditIPAddress->part(0)->isEnabled());
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().stWifi.nKeyType, 1);
        QCOMPARE(int(stored().stWifi.bEnable), 0);
    }

    // A later save writes the key type and key chosen: ASCII with a new key
    // applied, then Hex and the key as read typed back and applied, the
    // device holds Hex and that key.
    void laterSaveWritesTheChosenKey()
    {
        tagKestrin_DHCP_WIFI_CONFIG_INFO record = cellar();
        std::memset(record.stWifi.sEncrypType, 0, sizeof record.stWifi.sEncrypType);
        LocalText::writeField(record.stWifi.sEncrypType, QStringLiteral("WEP"));
        LocalText::writeField(record.stWifi.sKeys, QStringLiteral("abcdef"));
        record.stWifi.nKeyType = 0;
        QVERIFY(openWifi(record));
        QCOMPARE(ui()->comboBoxKeyType->currentText(), QString("Hex"));
        ui()->comboBoxKeyType->setCurrentIndex(1);
        ui()->lineEditPPPoEPassWord->setText("secret");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().stWifi.nKeyType, 1);
        QCOMPARE(LocalText::readField(stored().stWifi.sKeys), QString("secret"));
        ui()->comboBoxKeyType->setCurrentIndex(0);
        ui()->lineEditPPPoEPassWord->setText("abcdef");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().stWifi.nKeyType, 0);
        QCOMPARE(LocalText::readField(stored().stWifi.sKeys), QString("abcdef"));
    }

    // Texts filling their fields without a terminator show within their
    // width and, untouched, go back as they came.
    void fullFieldsStayWithinTheirWidth()
    {
        tagKestrin_DHCP_WIFI_CONFIG_INFO record = cellar();
        std::memset(record.stWifi.sSSID, 'S', sizeof record.stWifi.sSSID);
        std::memset(record.stWifi.sKeys, 'k', sizeof record.stWifi.sKeys);
        std::memset(record.stWifi.sEncrypType, 'e', sizeof record.stWifi.sEncrypType);
        QVERIFY(openWifi(record));
        QCOMPARE(ui()->lineEditSSID->text(), QString(36, 'S'));
        QCOMPARE(ui()->lineEditPPPoEPassWord->text(), QString(128, 'k'));
        QCOMPARE(ui()->comboBoxEncrypType->currentText(), QString(32, 'e'));
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(changedOutside(bytesOf(record), bytesOf(stored())), QString());
    }

    // Without DHCP on the wireless side the box is hidden and entry 2 of
    // the DHCP table goes back as it came; with it, the box is saved there.
    void dhcpBox_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }
    void dhcpBox()
    {
        QFETCH(bool, offered);
        tagKestrin_DHCP_WIFI_CONFIG_INFO record = cellar();
        record.bDHCP = offered;
        QVERIFY(openWifi(record));
        QCOMPARE(ui()->checkBoxEnableNetDHCP->isHidden(), !offered);
        QVERIFY(ui()->checkBoxEnableNetDHCP->isChecked());
        QVERIFY(!ui()->lineEditIPAddress->part(0)->isEnabled());
        ui()->checkBoxEnableNetDHCP->setChecked(false);
        QVERIFY(ui()->lineEditIPAddress->part(0)->isEnabled());
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(int(stored().stDHCPCfg.vNetDHCPConfig[2].bEnable), offered ? 0 : 1);
    }
};

ZORVIK_TEST(tst_CNetWifiConfig)

} // namespace tst_cnetwificonfig_cpp
#include "tst_cnetwificonfig.moc"
