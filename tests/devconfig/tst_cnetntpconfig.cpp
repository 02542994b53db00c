/*
 * Checks the time server page against a simulated device, down to the bytes of the record it
 * sends. Most tests build a record, open the tab on it, change widgets, save, and compare the
 * device's copy with the one they started from, naming the byte ranges that may differ. The rule
 * behind many of them is that a value the operator left alone goes back as read, even one the page
 * could not accept if typed. Refused saves are recognised by the recorded notice, the missing save
 * signal and the unchanged device record, so notice recording is on throughout each test.
 */
#include "netservicepages.h"
#include "testregistry.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "devconfig/network/cnetntpconfig.h"
#include "shell/cmyipaddredit.h"
#include "shell/cmyippartlineedit.h"
#include "ui_cnetntpconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalSpy>

namespace tst_cnetntpconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int kNtp = 16;
constexpr int kNtpByte = net(NetServerFunction_NTP);
// Byte offsets in the stored record. The name takes 64 bytes, 4 to 67, and each of the numbers 4
// bytes, so the period at 208 ends where the zone at 212 starts.
constexpr int kServerNameAt = 4;
constexpr int kPortAt = 72;
constexpr int kPeriodAt = 208;
constexpr int kZoneAt = 212;

// The common starting record: switched on, port 123, interval 30. Tests that need another port,
// interval or first byte overwrite it afterwards, before opening the page.
tagKestrin_NetNTPConfig ntpRecord(int zone, const char *server = "192.168.1.20")
{
    return patterned<tagKestrin_NetNTPConfig>([&](tagKestrin_NetNTPConfig &r) {
        r.Enable = true;
        LocalText::writeField(r.Server.ServerName, QString::fromLatin1(server));
        r.Server.Port = 123;
        r.UpdatePeriod = 30;
        r.TimeZone = zone;
    });
}

} // namespace

class tst_CNetNTPConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetNTPConfig *page() { return Network::tab<CNetNTPConfig>("NTP"); }
    static Ui::CNetNTPConfig *ui() { return page()->form(); }

    bool openNtp(const tagKestrin_NetNTPConfig &record) { return openTab(m_h, kNtp, record, "NTP", {kNtpByte}); }
    // Reads the device's copy afresh at each call, so a result kept from before a save does not
    // follow later ones.
    QByteArray stored() const { return m_h.stored(kNtp, -1, int(sizeof(tagKestrin_NetNTPConfig))); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        // Recording has to be on before a save is refused, because the tests read the last
        // recorded notice afterwards.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        m_h.tearDown();
    }

    // The device's factory record: on, "Custom", its server and port.
    void factoryRecord()
    {
        // Opened without putting a record on the device first, so the fields show what the device
        // itself starts with.
        QVERIFY(Network::open(m_h, {kNtpByte}));
        QVERIFY(Network::selectTab("NTP"));
        QVERIFY(ui()->checkBoxEnableNtp->isChecked());
        QVERIFY(ui()->radioButtonCustom->isChecked());
        QCOMPARE(ui()->lineEditHostIP->text(), QString("10.0.0.1"));
        QCOMPARE(ui()->lineEditHostPort->text(), QString("123"));
        // isVisibleTo asks whether the widget would show if the page did, so the answer does not
        // depend on the page being on screen.
        QVERIFY(!ui()->comboBoxTimeZone->isVisibleTo(page()));
        QVERIFY(!ui()->labelTimeZone->isVisibleTo(page()));
    }

    // What the hidden zone list sends back: the zone as read unless a
    // server choice was clicked; a zone the list lacks goes back as read.
    void timeZoneGoesBack_data()
    {
        QTest::addColumn<int>("zone");
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("serverShown");
        // With no click the zone read comes back, here 8. A click on a server choice replaces it:
        // 13 for Custom, 14 for Auto, and Auto also hides the server fields. Reading 14 hides them
        // without a click.
        QTest::newRow("GMT+05:30 untouched") << 8 << "" << 8 << true;
        QTest::newRow("Custom") << 8 << "custom" << 13 << true;
        QTest::newRow("Auto Select Server") << 8 << "auto" << 14 << false;
        QTest::newRow("auto read") << 14 << "" << 14 << false;
        // 40 and -1 lie outside the list's 0 to 32. They must survive a save, and the server
        // fields are shown for them as for 8.
        QTest::newRow("beyond the list") << 40 << "" << 40 << true;
        QTest::newRow("negative") << -1 << "" << -1 << true;
    }
    void timeZoneGoesBack()
    {
        QFETCH(int, zone);
        QFETCH(QString, click);
        QFETCH(int, saved);
        QFETCH(bool, serverShown);
        const tagKestrin_NetNTPConfig before = ntpRecord(zone);
        QVERIFY(openNtp(before));
        // An index of -1 means no entry is selected. For zone 40 the save must still send 40, so
        // the zone cannot simply be taken from the list's index.
        if (zone < 0 || zone > 32)
            QCOMPARE(ui()->comboBoxTimeZone->currentIndex(), -1);
        if (click == "custom")
            QTest::mouseClick(ui()->radioButtonCustom, Qt::LeftButton);
        else if (click == "auto")
            QTest::mouseClick(ui()->radioButtonAuto, Qt::LeftButton);
        QCOMPARE(ui()->lineEditHostIP->isVisibleTo(page()), serverShown);
        QCOMPARE(ui()->lineEditHostPort->isVisibleTo(page()), serverShown);
        QCOMPARE(ui()->labelHostIP->isVisibleTo(page()), serverShown);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kZoneAt), saved);
        // Hidden or not, the server fields are saved as shown.
        QCOMPARE(after.mid(kServerNameAt, 13), QByteArray("192.168.1.20\0", 13));
        QCOMPARE(intAt(after, kPortAt), 123);
        // The port is not among the excepted ranges, so it must match in full. The name field is
        // excepted as a whole because just its first 13 bytes, the 12 characters and their
        // terminator, are compared above; the switch byte is checked on its own below.
        QCOMPARE(changedOutside(bytesOf(before), after, {{0, 1}, {kServerNameAt, 64}, {kZoneAt, 4}}), QString());
        QCOMPARE(int(after[0]), 1);
    }

    // A host name shows as an empty address field and stays in the record
    // while the field is left empty; an address typed in replaces it.
    void hostNameSurvives()
    {
        const tagKestrin_NetNTPConfig before = ntpRecord(13, "pool.ntp.org");
        QVERIFY(openNtp(before));
        // Three dots are the text of an address editor whose four parts are all empty.
        QCOMPARE(ui()->lineEditHostIP->text(), QString("..."));
        QCOMPARE(PageHarness::save(page()), 1);
        // The name field is not excepted here: all its 64 bytes must match, so the empty editor
        // must not be written over the host name.
        QCOMPARE(changedOutside(bytesOf(before), stored(), {{0, 1}}), QString());

        const QStringList parts{"10", "1", "2", "3"};
        for (int i = 0; i < 4; ++i)
            ui()->lineEditHostIP->part(i)->setText(parts[i]);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(recordOf<tagKestrin_NetNTPConfig>(stored()).Server.ServerName),
                 QString("10.1.2.3"));
    }

    // A later save sends what was typed: the server, port and interval
    // typed over and applied, then typed back to what they showed and
    // applied, are on the device as they were read.
    void laterSaveSendsWhatWasTyped()
    {
        const tagKestrin_NetNTPConfig before = ntpRecord(13);
        QVERIFY(openNtp(before));
        const auto type = [](const QStringList &server, const QString &port, const QString &period) {
            for (int i = 0; i < 4; ++i)
                ui()->lineEditHostIP->part(i)->setText(server[i]);
            ui()->lineEditHostPort->setText(port);
            ui()->lineEditUpdateInterval->setText(period);
        };
        type({"10", "1", "2", "3"}, "124", "31");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(recordOf<tagKestrin_NetNTPConfig>(stored()).Server.ServerName),
                 QString("10.1.2.3"));
        type({"192", "168", "1", "20"}, "123", "30");
        QCOMPARE(PageHarness::save(page()), 1);
        // The whole record is compared with no exceptions, so the switch, the zone and the bytes
        // after the name's terminator must also have come through two saves intact.
        QCOMPARE(stored(), bytesOf(before));
    }

    // A partly typed address is refused with a notice and nothing is sent;
    // once whole it goes out.
    void partlyTypedAddressIsRefused()
    {
        const tagKestrin_NetNTPConfig before = ntpRecord(13);
        QVERIFY(openNtp(before));
        // Emptying one part leaves "192.168.1.", which is neither a whole address nor the wholly
        // empty "..." that keeps the stored name.
        ui()->lineEditHostIP->part(3)->setText("");
        QCOMPARE(ui()->lineEditHostIP->text(), QString("192.168.1."));
        // The spy tells a save that never left the page from one that was sent and got no answer;
        // the return value alone would not.
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QCOMPARE(PageHarness::save(page(), 300), PageHarness::kNoAnswer);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(TestSeam::recordedNotices().constLast(), QString("IP address error"));
        // The page must stay usable after a refusal, as the operator has to correct the field on
        // it, which the next step does.
        QVERIFY(page()->isEnabled());
        QCOMPARE(stored(), bytesOf(before));
        ui()->lineEditHostIP->part(3)->setText("9");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(recordOf<tagKestrin_NetNTPConfig>(stored()).Server.ServerName),
                 QString("192.168.1.9"));
    }

    // The switch rules the editors; the validators keep out what the
    // record cannot mean, an interval of 100000 or a port of 70000.
    void switchAndLimits()
    {
        QVERIFY(openNtp(ntpRecord(13)));
        ui()->checkBoxEnableNtp->setChecked(false);
        // The address editor is made of separate part widgets, so its first part is checked in
        // place of the editor as a whole.
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->lineEditHostPort, ui()->lineEditUpdateInterval,
                                                           ui()->radioButtonCustom, ui()->radioButtonAuto,
                                                           ui()->lineEditHostIP->part(0)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        ui()->checkBoxEnableNtp->setChecked(true);
        QVERIFY(ui()->lineEditHostPort->isEnabled());
        // Typing stops where the number would leave its range: the fifth digit would make 70000,
        // above 65535, so 7000 stays. Likewise the sixth digit of 100000 would pass 99999, so
        // 10000 stays. The fields must be enabled again before this.
        typeInto(ui()->lineEditHostPort, "70000");
        QCOMPARE(ui()->lineEditHostPort->text(), QString("7000"));
        typeInto(ui()->lineEditUpdateInterval, "100000");
        QCOMPARE(ui()->lineEditUpdateInterval->text(), QString("10000"));
        QCOMPARE(PageHarness::save(page()), 1);
        // What the shortened texts show is what is saved: 7000 and 10000.
        QCOMPARE(intAt(stored(), kPortAt), 7000);
        QCOMPARE(intAt(stored(), kPeriodAt), 10000);
    }

    // A number the operator typed below its range is refused with a notice
    // naming the field, and nothing is sent; what the device sent, in range
    // or not, goes back as read.
    void numbersKeepTheirRange_data()
    {
        // An empty field name means nothing is typed, and an empty notice means the save must
        // succeed. In rows with a notice the saved columns repeat the device's values and are not
        // compared, as the test returns before that.
        QTest::addColumn<int>("devicePort");
        QTest::addColumn<int>("devicePeriod");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("savedPort");
        QTest::addColumn<int>("savedPeriod");
        QTest::newRow("device zeros untouched") << 0 << 0 << "" << "" << "" << 0 << 0;
        // The range applies to what is typed, not to what was read: 70000 and -5 are shown and
        // sent back unchanged.
        QTest::newRow("device out of range untouched") << 70000 << -5 << "" << "" << "" << 70000 << -5;
        QTest::newRow("interval 0") << 123 << 30 << "interval" << "0" << "Update Interval must be between 1 and 99999"
                                    << 123 << 30;
        QTest::newRow("interval emptied") << 123 << 30 << "interval" << "" << "Update Interval must be between 1 and 99999"
                                          << 123 << 30;
        // Unlike 70000, a 0 or an empty text can stand in the field, so the lower limit has to be
        // enforced at the save.
        QTest::newRow("port 0") << 123 << 30 << "port" << "0" << "Port must be between 1 and 65535" << 123 << 30;
        QTest::newRow("port emptied") << 123 << 30 << "port" << "" << "Port must be between 1 and 65535" << 123 << 30;
        QTest::newRow("port 8123") << 123 << 30 << "port" << "8123" << "" << 8123 << 30;
        // 1 is the lowest interval allowed, and typing it must replace the device's 0 although the
        // untouched 0 would have gone back.
        QTest::newRow("interval 1 over a device 0") << 123 << 0 << "interval" << "1" << "" << 123 << 1;
    }
    void numbersKeepTheirRange()
    {
        QFETCH(int, devicePort);
        QFETCH(int, devicePeriod);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        QFETCH(int, savedPort);
        QFETCH(int, savedPeriod);
        tagKestrin_NetNTPConfig before = ntpRecord(13);
        before.Server.Port = devicePort;
        before.UpdatePeriod = devicePeriod;
        QVERIFY(openNtp(before));
        // The fields show the device's numbers as they are, even outside the range, so the
        // operator sees what an untouched save will send.
        QCOMPARE(ui()->lineEditHostPort->text(), QString::number(devicePort));
        QCOMPARE(ui()->lineEditUpdateInterval->text(), QString::number(devicePeriod));
        if (field == "port")
            typeInto(ui()->lineEditHostPort, typed);
        else if (field == "interval")
            typeInto(ui()->lineEditUpdateInterval, typed);
        if (!notice.isEmpty()) {
            QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
            QCOMPARE(PageHarness::save(page(), 300), PageHarness::kNoAnswer);
            QCOMPARE(sent.size(), 0);
            QCOMPARE(TestSeam::recordedNotices().constLast(), notice);
            QVERIFY(page()->isEnabled());
            // The refusal covers the whole record: a bad interval also keeps the valid port from
            // being sent.
            QCOMPARE(stored(), bytesOf(before));
            return;
        }
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kPortAt), savedPort);
        QCOMPARE(intAt(after, kPeriodAt), savedPeriod);
        // The switch byte and the server name are not excepted, so an edit of one number must
        // leave them alone.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kPortAt, 4}, {kPeriodAt, 4}}), QString());
    }

    // The switch's byte goes back as the device sent it unless the
    // operator changed the switch: 2 stays 2.
    void enableByteGoesBackAsRead_data()
    {
        QTest::addColumn<int>("deviceByte");
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<int>("saved");
        // What counts is the switch's state at the save, not the clicks on the way. Off and on
        // again ends where the record began, so 2 is sent, while a real change writes a plain 0 or
        // 1.
        QTest::newRow("2 untouched") << 2 << "" << 2;
        QTest::newRow("255 untouched") << 255 << "" << 255;
        QTest::newRow("2 switched off") << 2 << "off" << 0;
        QTest::newRow("2 off and on again") << 2 << "off,on" << 2;
        QTest::newRow("0 switched on") << 0 << "on" << 1;
    }
    void enableByteGoesBackAsRead()
    {
        QFETCH(int, deviceByte);
        QFETCH(QString, clicks);
        QFETCH(int, saved);
        tagKestrin_NetNTPConfig before = ntpRecord(13);
        // The byte is written directly, since assigning a truth value to the field could not
        // produce a 2 or a 255.
        reinterpret_cast<unsigned char *>(&before)[0] = static_cast<unsigned char>(deviceByte);
        QVERIFY(openNtp(before));
        // The clicks are applied in order, so "off,on" makes two changes; an empty text splits
        // into nothing and leaves the switch untouched.
        for (const QString &click : clicks.split(',', Qt::SkipEmptyParts))
            ui()->checkBoxEnableNtp->setChecked(click == "on");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        // The cast keeps 255 from reading as -1 where char is signed.
        QCOMPARE(int(quint8(after[0])), saved);
        QCOMPARE(changedOutside(bytesOf(before), after, {{0, 1}}), QString());
    }

    // An address typed with leading zeros is the decimal address the
    // operator sees, written in its plain form.
    void leadingZerosAreDecimal()
    {
        QVERIFY(openNtp(ntpRecord(13)));
        const QStringList parts{"010", "001", "002", "089"};
        for (int i = 0; i < 4; ++i)
            ui()->lineEditHostIP->part(i)->setText(parts[i]);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(LocalText::readField(recordOf<tagKestrin_NetNTPConfig>(stored()).Server.ServerName),
                 QString("10.1.2.89"));
    }

    // A record whose server name fills its 64 bytes without a terminator
    // shows nothing past the field and goes back as it came.
    void unterminatedServerName()
    {
        tagKestrin_NetNTPConfig before = ntpRecord(13);
        // No zero byte is left in the field, so reading the name has to stop at its 64 bytes
        // instead of running on into the bytes before the port.
        std::memset(before.Server.ServerName, 'n', sizeof before.Server.ServerName);
        QVERIFY(openNtp(before));
        QCOMPARE(ui()->lineEditHostIP->text(), QString("..."));
        QCOMPARE(PageHarness::save(page()), 1);
        // The empty editor leaves the name as read, so all 64 bytes return, including the last
        // one, where a terminator would otherwise go.
        QCOMPARE(changedOutside(bytesOf(before), stored(), {{0, 1}}), QString());
    }
};

ZORVIK_TEST(tst_CNetNTPConfig)

} // namespace tst_cnetntpconfig_cpp
#include "tst_cnetntpconfig.moc"
