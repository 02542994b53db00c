/*
 * Drives the dialog that adds and edits devices the way an operator would, and compares the
 * notices, the dialog's fields and the record the device library holds with what is expected. A
 * test with a _data twin runs once per table row, the others play one scenario. A dialog given the
 * id -1 adds a device, one given a stored id edits it, and that id is set before the dialog is
 * shown. Records are read back through CGlobalLogic, and KestrinSim_ForceResult makes a chosen
 * library call fail where a refusal is wanted. A test adds the devices it needs itself.
 */
#include "testregistry.h"
#include "queuedspy.h"

#include "managerfixture.h"

#include "core/localtext.h"
#include "devices/manager/cdeviceeditdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace tst_cdeviceeditdlg_cpp {

using namespace ManagerFixture;
using DeviceModelFixture::kPort;


// QtTest calls init and cleanup around each test function and each of its data rows. The dialogs
// are locals of the test functions, so they are destroyed before cleanup stops the world they read
// from. As the class with Q_OBJECT sits in a .cpp, the .moc include at the end has to stay: it
// holds the meta-object through which QtTest finds the slots.
class tst_CDeviceEditDlg : public QObject
{
    Q_OBJECT
    World m_world;

    // Fields are looked up by object name, so renaming one in the dialog's form breaks the tests
    // that use it.
    static QLineEdit *edit(QWidget *dlg, const char *name) { return child<QLineEdit>(dlg, name); }
    static QComboBox *combo(QWidget *dlg, const char *name) { return child<QComboBox>(dlg, name); }

    static Kestrin_DeviceInfo stored(long id)
    {
        Kestrin_DeviceInfo info;
        // Cleared first so that no comparison reads stack garbage if the library leaves a field
        // alone. The cast to void * keeps compilers from warning about memset on a class type.
        std::memset(static_cast<void *>(&info), 0, sizeof info);
        CGlobalLogic::Instance()->getDeviceInfo(id, &info);
        return info;
    }

    // Buttons are found by their English caption, so changing a caption means changing the tests
    // as well.
    static QAbstractButton *button(CDeviceEditDlg &dlg, const char *text) { return buttonWithText(&dlg, text); }
    static QAbstractButton *saveAndContinue(CDeviceEditDlg &dlg) { return button(dlg, "Save And Continue"); }

    // A camera named "cam" opened in the dialog, "renamed" typed as its
    // name; its id (0 or below when it could not be added).
    static long editCamera(CDeviceEditDlg &dlg)
    {
        const long id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, kCamera, kPort, {}, "admin", "",
                                                            "cam", 0, 0, 0, 0);
        // QVERIFY returns without a value and cannot stand in a function that returns long, so the
        // bad id goes back and the caller checks it.
        if (id <= 0)
            return id;
        // The id goes in before show and the new name after it, so "renamed" is typed over the
        // loaded record. The stored name stays "cam" until OK is pressed, which is what the tests
        // of a failed save compare with.
        dlg.setDeviceID(id);
        dlg.show();
        edit(&dlg, "DeviceName")->setText("renamed");
        return id;
    }

private slots:
    void init() { QVERIFY(m_world.start()); }
    void cleanup()
    {
        // A failed QCOMPARE leaves the test function at once, past any reset further down, so
        // forced results are lifted here as well. Otherwise the next row would meet a failure it
        // did not ask for.
        KestrinSim_ForceResult("AddDeviceByIP", 0, 0);
        KestrinSim_ForceResult("GetDeviceInfo", 0, 0);
        m_world.stop();
    }

    // Login type 0 is an address, 2 a cloud serial, 6 a domain. A forcedAddResult of 0 forces
    // nothing, an empty notice means none is expected, and an empty addedIdentity makes adding()
    // compare the stored address with the typed one.
    void adding_data()
    {
        QTest::addColumn<int>("loginType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typedAddress");
        QTest::addColumn<QString>("typedSerial");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("forcedAddResult");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("addedLoginType"); // -9: nothing added
        QTest::addColumn<QString>("addedIdentity");

        const QString serial16 = QStringLiteral("ABCDEF0123456789");
        // The 16 typed characters are stored with "_000000000000" behind them, so the serial in
        // the record is longer than the one in the field. The 11-character serial of the next row
        // is refused before anything is added.
        QTest::newRow("16-character serial") << 2 << "cam" << "" << serial16 << "admin" << 0 << "" << 2
                                             << serial16 + "_000000000000";
        QTest::newRow("11-character serial") << 2 << "cam" << "" << "ABCDEF01234" << "admin" << 0
                                             << "Wrong serial format!" << -9 << "";
        QTest::newRow("three numbers") << 0 << "cam" << "192.168.1" << "" << "admin" << 0 << "IP format is incorrect !"
                                       << -9 << "";
        QTest::newRow("no address") << 0 << "cam" << "" << "" << "admin" << 0 << "Input IP!" << -9 << "";
        QTest::newRow("two-letter domain") << 6 << "cam" << "ab" << "" << "admin" << 0
                                           << "The length of the domain name can not be less than 3!" << -9 << "";
        // Three letters are the shortest domain taken, "ab" above being refused. The record gets
        // login type 0, not 6: a domain is a choice of the dialog and is stored like an address.
        QTest::newRow("three-letter domain") << 6 << "cam" << "abc" << "" << "admin" << 0 << "" << 0 << "";
        // The address is a good one here and in the next row, so the dialog's own checks pass and
        // the refusal comes from the library's result.
        QTest::newRow("device limit") << 0 << "cam" << "10.2.0.9" << "" << "admin" << -100
                                      << "The number of devices cannot exceed 1000" << -9 << "";
        QTest::newRow("refused") << 0 << "cam" << "10.2.0.9" << "" << "admin" << -13 << "Device is exist!" << -9
                                 << "";
        QTest::newRow("no name") << 0 << "" << "10.2.0.9" << "" << "admin" << 0 << "Device name is Empty!" << -9
                                 << "";
        QTest::newRow("no user") << 0 << "cam" << "10.2.0.9" << "" << "" << 0 << "User name is Empty!" << -9 << "";
        // 31 two-byte characters and one letter: 63 bytes; 32 of them: 64.
        const QString han(31, QChar(0x4E2D));
        // Both long names have 32 characters, 31 + 1 here and 32 in the next row. A check that
        // counted characters would treat them alike; only one that counts bytes takes 63 and
        // refuses 64.
        QTest::newRow("63-byte name") << 0 << han + "a" << "10.2.0.9" << "" << "admin" << 0 << "" << 0 << "";
        QTest::newRow("64-byte name") << 0 << han + QChar(0x4E2D) << "10.2.0.9" << "" << "admin" << 0
                                      << "Device name Maximum character limit is 64" << -9 << "";
    }
    void adding()
    {
        QFETCH(int, loginType);
        QFETCH(QString, name);
        QFETCH(QString, typedAddress);
        QFETCH(QString, typedSerial);
        QFETCH(QString, user);
        QFETCH(int, forcedAddResult);
        QFETCH(QString, notice);
        QFETCH(int, addedLoginType);
        QFETCH(QString, addedIdentity);

        // A queued connection can copy a signal's argument only when its type is known to the
        // meta-type system. Unregistered, the record would not reach a queued receiver.
        qRegisterMetaType<Kestrin_DeviceInfo>();
        CDeviceEditDlg dlg;
        dlg.setDeviceID(-1);
        // A domain is opened as an address and then picked from the list, as an operator would do
        // it; the other types are handed to the dialog directly.
        dlg.setLoginType(loginType == 6 ? 0 : loginType);
        dlg.show();
        QComboBox *types = combo(&dlg, "LoginType");
        // findData gives -1 for a type the list does not offer, which clears the selection. The
        // comparison below then stops the row before it tests the wrong kind of input.
        types->setCurrentIndex(types->findData(loginType));
        QCOMPARE(types->currentData().toInt(), loginType);
        // keyClicks sends one key event per character, so the field's input checks see each of
        // them. setText would bypass a validator.
        QTest::keyClicks(edit(&dlg, "IPorDomain"), typedAddress);
        QTest::keyClicks(edit(&dlg, "CloudID"), typedSerial);
        // Set after the address, because typing an address also fills the name (see
        // addressFollowsIntoTheName). In the "no name" row this line is what empties it again.
        edit(&dlg, "DeviceName")->setText(name);
        edit(&dlg, "UserName")->setText(user);
        if (forcedAddResult)
            KestrinSim_ForceResult("AddDeviceByIP", forcedAddResult, 1);

        QueuedSpy added(CGlobalLogic::Instance(), &CGlobalLogic::deviceAdded);
        TestSeam::recordNotices(true);
        QTest::mouseClick(saveAndContinue(dlg), Qt::LeftButton);

        QCOMPARE(lastNotice(), notice);
        // The add is judged by the library's signal and not by the dialog alone: one signal for a
        // device added, none where the row says -9.
        QCOMPARE(added.count(), addedLoginType == -9 ? 0 : 1);
        if (addedLoginType != -9) {
            const auto record = added.first().first().value<Kestrin_DeviceInfo>();
            QCOMPARE(record.loginType, addedLoginType);
            if (!addedIdentity.isEmpty())
                QCOMPARE(LocalText::readField(record.cloudSn), addedIdentity);
            else
                QCOMPARE(LocalText::readField(record.IP), typedAddress);
            // Saved: the dialog is ready for the next device.
            QCOMPARE(edit(&dlg, "DeviceName")->text(), QString());
        } else {
            QCOMPARE(edit(&dlg, "DeviceName")->text(), name); // nothing typed is lost
        }
    }

    void nameRefusesForbiddenCharacters()
    {
        CDeviceEditDlg dlg;
        dlg.show();
        QLineEdit *name = edit(&dlg, "DeviceName");
        // Three key presses: "a" goes in, "|" is refused and raises the notice, "b" goes in. The
        // list compared below has one entry, so a second notice for the same key would fail too.
        QTest::keyClicks(name, "a|b");
        QCOMPARE(name->text(), QString("ab"));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Device name can't contains ?\\/*\"<>|'"});
    }

    void addressFollowsIntoTheName()
    {
        CDeviceEditDlg dlg;
        dlg.show();
        QTest::keyClicks(edit(&dlg, "IPorDomain"), "10.2.0.1");
        QCOMPARE(edit(&dlg, "DeviceName")->text(), QString("10.2.0.1"));
        // The address is now "10.2.0." while the name keeps the longer text.
        QTest::keyClick(edit(&dlg, "IPorDomain"), Qt::Key_Backspace);
        QCOMPARE(edit(&dlg, "DeviceName")->text(), QString("10.2.0.1")); // never shortened

        edit(&dlg, "DeviceName")->setText("hall");
        QTest::keyClicks(edit(&dlg, "IPorDomain"), "5");
        QCOMPARE(edit(&dlg, "DeviceName")->text(), QString("hall"));
    }

    void defaultPorts_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<QString>("port");
        QTest::newRow("Qelt") << 0 << "34567";
        QTest::newRow("Onvif") << 1 << "80";
        QTest::newRow("HK") << 2 << "8000";
        QTest::newRow("DH") << 3 << "37777";
        QTest::newRow("JC") << 5 << "34567";
        QTest::newRow("7") << 7 << "80";
        QTest::newRow("9") << 9 << "25001";
        QTest::newRow("10") << 10 << "34567";
    }
    // defaultPort is static and depends on the vendor number alone, so no dialog is needed.
    void defaultPorts()
    {
        QFETCH(int, vendor);
        QFETCH(QString, port);
        QCOMPARE(CDeviceEditDlg::defaultPort(vendor), port);
    }

    // Bit 0 offers Qelt and bit 1 Onvif. 0x6F has bits 0, 1, 2, 3, 5 and 6 set, six bits for the
    // six names. The list is hidden while it leaves nothing to choose, that is with no vendor or
    // one.
    void vendorsFollowTheCapability_data()
    {
        QTest::addColumn<int>("cap");
        QTest::addColumn<QStringList>("vendors");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << 0 << QStringList{} << false;
        QTest::newRow("own only") << 0x01 << QStringList{"Qelt"} << false;
        QTest::newRow("own and Onvif") << 0x03 << QStringList{"Qelt", "Onvif"} << true;
        QTest::newRow("all offered") << 0x6F << QStringList{"Qelt", "HK", "DH", "Onvif", "JC", "iCatch"} << true;
    }
    void vendorsFollowTheCapability()
    {
        QFETCH(int, cap);
        QFETCH(QStringList, vendors);
        QFETCH(bool, shown);
        // Set before the dialog is built, so the value holds whenever the dialog reads it.
        KestrinSim_SetCapabilities(cap, 0);
        CDeviceEditDlg dlg;
        dlg.show();
        QComboBox *list = combo(&dlg, "comboBoxVendor");
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        // The order counts as well: Onvif stands fourth in the full list although its bit is the
        // second.
        QCOMPARE(texts, vendors);
        QCOMPARE(list->isVisible(), shown);
        // The vendor's default port replaces the setting's at once.
        QCOMPARE(edit(&dlg, "Port")->text(), QString("34567"));
    }

    void onvifAddsChannelsAndType()
    {
        CDeviceEditDlg dlg;
        dlg.show();
        QComboBox *vendors = combo(&dlg, "comboBoxVendor");
        vendors->setCurrentIndex(vendors->findData(DeviceVendor_Onvif));
        QCOMPARE(edit(&dlg, "Port")->text(), QString("80"));
        QVERIFY(edit(&dlg, "lineEditChannelNum")->isVisible());
        QComboBox *types = combo(&dlg, "comboBoxDeviceType");
        types->setCurrentIndex(types->findData(DeviceType_NVS));
        QLineEdit *channels = edit(&dlg, "lineEditChannelNum");
        channels->clear();
        // The keys are judged one at a time: "6" fits, "65" would be too large, "60" fits again.
        QTest::keyClicks(channels, "650"); // 65 is above 64: the 5 is refused
        QCOMPARE(channels->text(), QString("60"));
        // An IPC takes no channel count. Even 2, well inside the range an NVS accepts, is refused,
        // and the field stays as clear() left it.
        types->setCurrentIndex(types->findData(DeviceType_IPC));
        channels->clear();
        QTest::keyClicks(channels, "2");
        QCOMPARE(channels->text(), QString());
    }

    void ports70000IsRefused()
    {
        CDeviceEditDlg dlg;
        dlg.show();
        QLineEdit *port = edit(&dlg, "Port");
        port->clear();
        // 7000 is reached digit by digit. The last zero would make 70000, above 65535, the highest
        // port there is, so that key is dropped without touching the rest.
        QTest::keyClicks(port, "70000");
        QCOMPARE(port->text(), QString("7000"));
    }

    // Saving a renamed device must not turn its login type or vendor into something else. An empty
    // savedCloudSn leaves the serial unchecked.
    void editing_data()
    {
        QTest::addColumn<int>("storedLoginType");
        QTest::addColumn<int>("storedVendor");
        QTest::addColumn<QString>("typedUuid");
        QTest::addColumn<int>("savedLoginType");
        QTest::addColumn<int>("savedVendor");
        QTest::addColumn<QString>("savedCloudSn");
        QTest::newRow("stored -1 keeps -1") << -1 << 0 << "" << -1 << 0 << "";
        QTest::newRow("vendor 8 stays 8") << 0 << 8 << "" << 0 << 8 << "";
        QTest::newRow("vendor 9 stays 9") << 0 << 9 << "" << 0 << 9 << "";
        QTest::newRow("vendor 10 stays 10") << 0 << 10 << "" << 0 << 10 << "";
        QTest::newRow("UUID device keeps its type and new UID") << 4 << 0 << "UID-NEW" << 4 << 0 << "UID-NEW";
    }
    void editing()
    {
        QFETCH(int, storedLoginType);
        QFETCH(int, storedVendor);
        QFETCH(QString, typedUuid);
        QFETCH(int, savedLoginType);
        QFETCH(int, savedVendor);
        QFETCH(QString, savedCloudSn);

        auto *g = CGlobalLogic::Instance();
        // A UUID device has no address and carries its UID in the serial argument; the others are
        // added by address, with no serial.
        const long id = storedLoginType == DeviceLoginType_UUID
                            ? g->addDevice(0, DeviceLoginType_UUID, {}, kPort, "UID-OLD", "admin", "", "uid cam",
                                           storedVendor, 0, 0, 0)
                            : g->addDevice(0, DeviceLoginType_Addr, kCamera, kPort, {}, "admin", "", "cam",
                                           storedVendor, 0, 0, 0);
        QVERIFY(id > 0);
        // The device is added by address first and then rewritten to the stored type -1. The whole
        // record is read, one field changed and the record written back, so the rest of it stays
        // as it was.
        if (storedLoginType == DeviceLoginType_Auto) {
            Kestrin_DeviceInfo info = stored(id);
            info.loginType = DeviceLoginType_Auto;
            QVERIFY(g->editDevice(id, &info) >= 0);
        }

        CDeviceEditDlg dlg;
        dlg.setDeviceID(id);
        dlg.show();
        QCOMPARE(dlg.windowTitle(), QString("Edit Device"));
        // "Save And Continue" belongs to adding a series of devices and is not offered when
        // editing.
        QVERIFY(!saveAndContinue(dlg)->isVisible());
        if (storedLoginType == DeviceLoginType_UUID) {
            QLineEdit *uid = edit(&dlg, "lineEditUUID");
            QVERIFY(uid->isVisible());
            QCOMPARE(uid->text(), QString("UID-OLD"));
            uid->setText(typedUuid);
        }
        edit(&dlg, "DeviceName")->setText("renamed");
        QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
        QCOMPARE(lastNotice(), QString());

        // Read from the library again, so the checks hold for what was saved and not for what the
        // dialog still shows.
        const Kestrin_DeviceInfo after = stored(id);
        QCOMPARE(LocalText::readField(after.name), QString("renamed"));
        QCOMPARE(after.loginType, savedLoginType);
        QCOMPARE(after.vendorType, savedVendor);
        if (!savedCloudSn.isEmpty())
            QCOMPARE(LocalText::readField(after.cloudSn), savedCloudSn);
    }

    void editRefused_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("notice");
        QTest::newRow("address taken") << -13 << "Device is exist!";
        QTest::newRow("zero") << 0 << "Unknow Error";
        // The limit that raises a notice on adding (see adding_data) is silent on an edit. The
        // dialog still has to stay open.
        QTest::newRow("device limit") << -100 << "";
    }
    // OK on an edit the library refuses (0 being its "failed"): the dialog
    // stays open with what was typed, the device keeps its record.
    void editRefused()
    {
        QFETCH(int, code);
        QFETCH(QString, notice);
        CDeviceEditDlg dlg;
        const long id = editCamera(dlg);
        QVERIFY(id > 0);
        // Forced after editCamera has added the camera, and lifted again right after the click.
        KestrinSim_ForceResult("EditDevice", code, 1);
        TestSeam::recordNotices(true);
        QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
        KestrinSim_ForceResult("EditDevice", 0, 0);
        QCOMPARE(TestSeam::recordedNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QVERIFY(dlg.isVisible());
        // Rejected is also the result of a QDialog nobody has closed, so this shows that accept()
        // did not run.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(edit(&dlg, "DeviceName")->text(), QString("renamed"));
        QCOMPARE(LocalText::readField(stored(id).name), QString("cam"));
    }

    void unreadableDeviceIsNotOverwritten()
    {
        CDeviceEditDlg dlg;
        const long id = editCamera(dlg);
        QVERIFY(id > 0);
        // Forced once the dialog has loaded the device, so the read that fails is the one made on
        // OK. The save has to stop there: name and address must still be the stored ones
        // afterwards.
        KestrinSim_ForceResult("GetDeviceInfo", -2, -1);
        QTest::mouseClick(button(dlg, "OK"), Qt::LeftButton);
        // Lifted before stored() is called, which reads through the same function.
        KestrinSim_ForceResult("GetDeviceInfo", 0, 0);
        QCOMPARE(lastNotice(), QString("Read Device Info Error!"));
        const Kestrin_DeviceInfo after = stored(id);
        QCOMPARE(LocalText::readField(after.name), QString("cam"));
        QCOMPARE(LocalText::readField(after.IP), QString(kCamera));
    }

    void readFailureWhenOpened()
    {
        CDeviceEditDlg dlg;
        // No device is added in this test, so there is no record behind this id.
        dlg.setDeviceID(4711);
        dlg.show();
        QCOMPARE(lastNotice(), QString("Read Device Info Error!"));
    }

    void storedAddressOutOfRangeIsADomain()
    {
        auto *g = CGlobalLogic::Instance();
        // 300 is above 255, so the text is no IPv4 address, yet the library stores it with the
        // address login type. On opening, the dialog decides by the text and shows a domain,
        // leaving the text unchanged.
        const long id = g->addDevice(0, DeviceLoginType_Addr, "10.2.0.300", kPort, {}, "admin", "", "far", 0, 0, 0, 0);
        QVERIFY(id > 0);
        CDeviceEditDlg dlg;
        dlg.setDeviceID(id);
        dlg.show();
        QCOMPARE(combo(&dlg, "LoginType")->currentData().toInt(), int(DeviceLoginType_Domain));
        QCOMPARE(child<QLabel>(&dlg, "labelAddr")->text(), QString("Domain:"));
        QCOMPARE(edit(&dlg, "IPorDomain")->text(), QString("10.2.0.300"));
    }

    void cancelledInputDoesNotSurvive()
    {
        CDeviceEditDlg dlg;
        dlg.setDeviceID(-1);
        dlg.show();
        edit(&dlg, "DeviceName")->setText("typed");
        QTest::mouseClick(button(dlg, "Cancel"), Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        // The same dialog object is shown a second time, as a page that keeps its dialog would do.
        // It still adds, but the typed name is gone.
        dlg.show();
        QCOMPARE(edit(&dlg, "DeviceName")->text(), QString());
        QCOMPARE(dlg.windowTitle(), QString("Add Device"));
    }

    void cloudAccountAddsByCloudSerial()
    {
        KestrinSim_SetLoginedAccountType(1);
        CDeviceEditDlg dlg;
        dlg.setDeviceID(-1);
        // The account outranks the caller: address login is asked for, cloud serial is what the
        // dialog shows, and neither the type nor the group can be changed.
        dlg.setLoginType(0);
        dlg.show();
        QCOMPARE(combo(&dlg, "LoginType")->currentData().toInt(), int(DeviceLoginType_CloudSN));
        QVERIFY(!combo(&dlg, "LoginType")->isEnabled());
        QVERIFY(!combo(&dlg, "Group")->isEnabled());
        QVERIFY(edit(&dlg, "CloudID")->isVisible());
        QVERIFY(edit(&dlg, "CloudID")->isEnabled());
    }
};

ZORVIK_TEST(tst_CDeviceEditDlg)

} // namespace tst_cdeviceeditdlg_cpp
#include "tst_cdeviceeditdlg.moc"
