/*
 * Feeds made-up search reports to the model manager and reads back the rows of the
 * searched-devices model. One session with a single added device serves the whole run, and init()
 * starts a new search before each test, so a test begins with no rows and an online count of 0.
 * That count is a static member of the manager, so it is checked together with the rows. The test
 * that changes the capabilities drops the manager instance and does not put the capabilities back,
 * so it has to stay last; Qt Test runs slots in the order of their declaration.
 */
#include "testregistry.h"

#include "devicemodelfixture.h"

#include "core/localtext.h"

namespace tst_searcheddevicesmodel_cpp {

using namespace DeviceModelFixture;

namespace {
// Fills the IPv4 and the IPv6 fields alike, so the search type handed over with the report decides
// which of them the row shows.
Kestrin_LanDeviceInfo report(const char *ip, const char *serial, int vendor, const char *mac = "00:11:22:33:44:55")
{
    // The empty braces zero the fields that are not written below.
    Kestrin_LanDeviceInfo info{};
    LocalText::writeField(info.IP, ip);
    LocalText::writeField(info.submask, "255.255.255.0");
    LocalText::writeField(info.gateway, "10.9.0.254");
    LocalText::writeField(info.cloudSn, serial);
    LocalText::writeField(info.mac, mac);
    LocalText::writeField(info.pAddr, "2001:db8::9");
    LocalText::writeField(info.pLocalLinkAddr, "fe80::9");
    LocalText::writeField(info.pGateway, "2001:db8::1");
    info.TCPPort = 34567;
    info.vendorType = vendor;
    info.devcType = DeviceType_IPC;
    return info;
}

// Looks the model up on each call, so a test that drops the manager instance does not go on with a
// pointer from the old one.
QStandardItemModel *searched()
{
    return model(ModelType_DeviceListSearched);
}
} // namespace

// The list of devices found on the local network.
class tst_SearchedDevicesModel : public QObject
{
    Q_OBJECT
    Session m_session;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        // The left-out tests compare reports with this device's address and serial, so it must be
        // in place before the first report.
        QVERIFY(addDevice(0, kAnalogue, 0, DeviceType_DVR, 4, "", false) > 0);
    }
    void cleanupTestCase() { m_session.stop(); }
    // Runs before each row of a data-driven test too, which is why those tests can expect exactly
    // one row.
    void init() { models()->onStartSearchDevice(); }

    void rowByVendor_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<QString>("cloudCell");
        QTest::addColumn<bool>("addressEditable");
        QTest::addColumn<QString>("vendorText");
        QTest::addColumn<QString>("identity");
        // Vendors 0, 8, 9 and 10 give both a serial in the cloud cell and an editable address
        // cell.
        QTest::newRow("0") << 0 << "SN0" << true << CMainIni::DeviceDefaultVendor() << "";
        // The identity is two parts joined by an underscore: the serial twice for vendors 1 and 5,
        // the serial and the MAC address for 8, 9 and 10. The other vendors here leave it empty.
        QTest::newRow("onvif") << 1 << "Not Available" << false << "Onvif" << "SN0_SN0";
        QTest::newRow("2") << 2 << "Not Available" << false << "" << "";
        QTest::newRow("dh") << 3 << "Not Available" << false << "DH" << "";
        // Shows its serial although the address cell is locked, so the two columns can't be
        // derived from each other.
        QTest::newRow("jc") << 5 << "SN0" << false << "JC" << "SN0_SN0";
        QTest::newRow("havrin") << 8 << "SN0" << true << "Havrin" << "SN0_00:11:22:33:44:55";
        QTest::newRow("druvex") << 9 << "SN0" << true << "Druvex" << "SN0_00:11:22:33:44:55";
        QTest::newRow("ostrel") << 10 << "SN0" << true << "Ostrel" << "SN0_00:11:22:33:44:55";
        // A number without a vendor text gives the same cells as vendor 2.
        QTest::newRow("unknown") << 11 << "Not Available" << false << "" << "";
    }
    void rowByVendor()
    {
        QFETCH(int, vendor);
        QFETCH(QString, cloudCell);
        QFETCH(bool, addressEditable);
        QFETCH(QString, vendorText);
        QFETCH(QString, identity);
        QCOMPARE(searched()->columnCount(), 6); // the catalogue's vendor capability is above 1
        models()->onDeviceSearched(report("10.9.0.1", "SN0", vendor), SearchDeviceType_IPV4);
        QCOMPARE(searched()->rowCount(), 1);
        QCOMPARE(CModelManager::m_nOnlineDevicesNum, 1);
        QCOMPARE(searched()->item(0, 1)->text(), QString("10.9.0.1"));
        QVERIFY(searched()->item(0, 1)->isEditable());
        QCOMPARE(searched()->item(0, 2)->text(), cloudCell);
        QCOMPARE(searched()->item(0, 3)->text(), QString("10.9.0.1:34567"));
        QCOMPARE(searched()->item(0, 3)->isEditable(), addressEditable);
        QCOMPARE(searched()->item(0, 4)->text(), vendorText);
        // The raw number stays readable from the role even where the vendor text is empty, as for
        // 2 and 11.
        QCOMPARE(searched()->item(0, 4)->data(MyDataRoleVendorType).toInt(), vendor);
        QCOMPARE(searched()->item(0, 5)->text(), QString("Default Group"));
        const QStandardItem *first = searched()->item(0, 0);
        QCOMPARE(first->data(IDRole).toString(), identity);
        QCOMPARE(first->data(MyDataRoleUserName).toString(), QString("admin"));
        QCOMPARE(first->data(MyDataRoleSubmask).toString(), QString("255.255.255.0"));
        QCOMPARE(first->data(MyDataRoleNetwork).toInt(), -1);
        QVERIFY(first->isCheckable());
        QVERIFY(first->toolTip().isEmpty());
    }

    void ipv6ReportShowsItsAddressButIsComparedByIpv4()
    {
        models()->onDeviceSearched(report("10.9.0.2", "SN6", 0), SearchDeviceType_IPV6);
        QCOMPARE(searched()->item(0, 1)->text(), QString("2001:db8::9"));
        // The port follows the address without brackets, so only the last colon separates the two.
        QCOMPARE(searched()->item(0, 3)->text(), QString("2001:db8::9:34567"));
        // For an IPv6 report the submask role carries the link-local address instead of a mask.
        QCOMPARE(searched()->item(0, 0)->data(MyDataRoleSubmask).toString(), QString("fe80::9"));
        QCOMPARE(searched()->item(0, 0)->data(MyDataRoleGateway).toString(), QString("2001:db8::1"));
        // Its IPv4 field equals an added device's address: left out.
        models()->onDeviceSearched(report(kAnalogue, "OTHER", 0), SearchDeviceType_IPV6);
        // Still the one row of the first report.
        QCOMPARE(searched()->rowCount(), 1);
    }

    void addedDevicesAreLeftOut_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("listed");
        // One match is enough to leave a device out: here the address, in the next row the serial.
        QTest::newRow("same address, other serial") << kAnalogue << "OTHER" << false;
        QTest::newRow("same serial") << "10.9.0.3" << "__serial__" << false;
        QTest::newRow("new") << "10.9.0.3" << "NEW" << true;
    }
    void addedDevicesAreLeftOut()
    {
        QFETCH(QString, ip);
        QFETCH(QString, serial);
        QFETCH(bool, listed);
        // The serial is known once the device is connected, so the data row holds a marker that is
        // swapped here for the real one.
        if (serial == "__serial__")
            serial = model(ModelType_DeviceListAdded)->item(0, 0)->data(MyDataRoleSN).toString();
        // Created after init() has started the search, so that start's own signal is not counted.
        QSignalSpy counted(models(), &CModelManager::updateAllDevicesNum);
        models()->onDeviceSearched(report(ip.toLatin1(), serial.toLatin1(), 0), SearchDeviceType_IPV4);
        QCOMPARE(searched()->rowCount(), listed ? 1 : 0);
        QCOMPARE(CModelManager::m_nOnlineDevicesNum, listed ? 1 : 0);
        // A device that is left out does not announce a new count either.
        QCOMPARE(counted.count(), listed ? 1 : 0);
    }

    void searchStartEmptiesTheList()
    {
        models()->onDeviceSearched(report("10.9.0.4", "A", 0), SearchDeviceType_IPV4);
        models()->onDeviceSearched(report("10.9.0.4", "A", 0), SearchDeviceType_IPV4); // twice is twice
        QCOMPARE(searched()->rowCount(), 2);
        // Set up after the two reports, so the single signal belongs to the new search.
        QSignalSpy counted(models(), &CModelManager::updateAllDevicesNum);
        models()->onStartSearchDevice();
        QCOMPARE(searched()->rowCount(), 0);
        QCOMPARE(CModelManager::m_nOnlineDevicesNum, 0);
        QCOMPARE(counted.count(), 1);
    }

    void withoutVendorCapabilityGroupIsColumnFour()
    {
        // The capabilities have to change before the instance is dropped: the column count seen
        // next is that of a manager made under the new ones.
        KestrinSim_SetCapabilities(1, 1);
        CModelManager::Uninstance();
        QCOMPARE(searched()->columnCount(), 5);
        QCOMPARE(searched()->headerData(4, Qt::Horizontal).toString(), QString("Group"));
        models()->onDeviceSearched(report("10.9.0.5", "B", 8), SearchDeviceType_IPV4);
        QCOMPARE(searched()->columnCount(), 5);
        // Vendor 8 has a text of its own, so finding the group here shows that the vendor column
        // is gone and not just blank.
        QCOMPARE(searched()->item(0, 4)->text(), QString("Default Group"));
        QCOMPARE(searched()->item(0, 4)->data(MyDataRoleGroupID).toInt(), 0);
    }
};

ZORVIK_TEST(tst_SearchedDevicesModel)

} // namespace tst_searcheddevicesmodel_cpp
#include "tst_searcheddevicesmodel.moc"
