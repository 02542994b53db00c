// The address dialog of a device behind a recorder: the two forms it shows,
// "Auto", the IP-set record OK builds (ports of a typed address, the login
// and the password form chosen by the device's name), what it refuses, and
// Base64Encode.
#include "digitalchannelfixture.h"
#include "testregistry.h"

#include "devconfig/channels/cremotenetsetdlg.h"
#include "shell/fancymessagebox.h"
#include "ui_cremotenetsetdlg.h"

#include <QTest>
#include <cstring>

namespace tst_cremotenetsetdlg_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::DigitalChannels;

namespace {

// c[0] holds the first dotted part, so ip(192, 168, 1, 20) puts 192 in c[0] and 20 in c[3]. The
// casts keep eight bits, so the arguments must lie between 0 and 255.
Kestrin_IPAddress ip(int a, int b, int c, int d)
{
    Kestrin_IPAddress out{};
    out.c[0] = uint8_t(a);
    out.c[1] = uint8_t(b);
    out.c[2] = uint8_t(c);
    out.c[3] = uint8_t(d);
    return out;
}

// A found device's network record with ports of its own.
tagKestrin_NetworkCommon found(const char *name)
{
    // Starts from raw zeros, padding included, because searchForm() compares whole records as
    // bytes against a second record built by this same function.
    tagKestrin_NetworkCommon n;
    std::memset(static_cast<void *>(&n), 0, sizeof n);
    std::strncpy(n.HostName, name, sizeof n.HostName);
    n.HostIP = ip(192, 168, 1, 20);
    n.Submask = ip(255, 255, 255, 0);
    n.Gateway = ip(192, 168, 1, 1);
    // These eight numbers all differ from the defaults typedForm() expects (8080 against 80, 3
    // connections against 10), so a value carried over from a found device shows up there.
    n.HttpPort = 8080;
    n.TCPPort = 37777;
    n.SSLPort = 443;
    n.UDPPort = 37778;
    n.MaxConn = 3;
    n.MonMode = 2;
    n.MaxBps = 7;
    n.TransferPlan = 1;
    std::strncpy(n.sMac, "00:11:22:33:44:55", sizeof n.sMac);
    return n;
}

// Reads the text of the one shared message box. The box outlives a single test, so the answer
// means something only because init() empties it first.
QString notice()
{
    return FancyMessageBox::Instance()->text();
}

// Turns the stored bytes back into text without leading zeros, which is the form the expected
// addresses in leadingZeros_data() are written in.
QString dotted(const Kestrin_IPAddress &a)
{
    return QStringLiteral("%1.%2.%3.%4").arg(a.c[0]).arg(a.c[1]).arg(a.c[2]).arg(a.c[3]);
}

} // namespace

// Each test gets its own dialog and plays its owner: it sets the public m_ fields, calls run() to
// show the dialog, and reads ipSetConfig() and m_NetComm afterwards. Several runs on one dialog
// are deliberate where a test checks what survives from one showing to the next.
class tst_CRemoteNetSetDlg : public QObject
{
    Q_OBJECT
    std::unique_ptr<CRemoteNetSetDlg> m_dlg;

    // One run: `inside` sees the shown dialog; its result.
    int run(const std::function<void(CRemoteNetSetDlg *)> &inside)
    {
        // exec() blocks until the dialog ends, so the checks on the open dialog have to go through
        // `inside`. The start value -1 is neither the 1 of OK nor the 0 of Cancel, so a dialog
        // that never ran cannot pass for either. A run whose callback leaves the dialog open is
        // expected to give 0.
        int result = -1;
        whileModal<CRemoteNetSetDlg>([&] { result = m_dlg->exec(); }, inside);
        return result;
    }
    // Types the three addresses, user and password, and presses OK.
    static void fill(CRemoteNetSetDlg *d, const QString &address, const QString &user = "admin",
                     const QString &password = "12345", const QString &mask = "255.255.255.0",
                     const QString &gateway = "192.168.1.1")
    {
        d->form()->lineEditIPAddress->setText(address);
        d->form()->lineEditNetMask->setText(mask);
        d->form()->lineEditDefaultGateWay->setText(gateway);
        d->form()->lineEditUserName->setText(user);
        d->form()->lineEditPassword->setText(password);
        // The click is handled before mouseClick() returns. By then OK has either closed the
        // dialog or refused, so a caller may look at isVisible() and notice() on its next line.
        QTest::mouseClick(d->form()->toolButtonOK, Qt::LeftButton);
    }

private slots:
    void init()
    {
        // All rows of badAddress() expect the same text, so a notice left from the row before
        // would hide one that was not shown.
        FancyMessageBox::Instance()->setText(QString());
        // A new dialog for each test, since the login fields keep what was typed from one run to
        // the next.
        m_dlg = std::make_unique<CRemoteNetSetDlg>();
    }
    void cleanup() { m_dlg.reset(); }

    void form()
    {
        CRemoteNetSetDlg *d = m_dlg.get();
        QCOMPARE(d->objectName(), QString("BoxDialog_CRemoteNetSetDlg"));
        QCOMPARE(d->windowTitle(), QString("Net Set"));
        QVERIFY(d->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(d->form()->lineEditPassword->echoMode(), QLineEdit::Normal);
        // The three buttons share one object name, so a lookup by name could not tell them apart.
        // That is why the tests reach them through form().
        for (QToolButton *b : {d->form()->toolButtonAuto, d->form()->toolButtonOK, d->form()->toolButtonCancel})
            QCOMPARE(b->objectName(), QString("CommonToolButton"));
        QStringList texts;
        for (QToolButton *b : {d->form()->toolButtonAuto, d->form()->toolButtonOK, d->form()->toolButtonCancel})
            texts << b->text();
        QCOMPARE(texts, QStringList({"Auto", "OK", "Cancel"}));
    }

    // The search form shows the found device and sends its own ports, name
    // and MAC text back with the new addresses.
    void searchForm()
    {
        // The form and its values are set before run(), because the dialog takes its fields from
        // them when it is shown.
        m_dlg->m_bSearch = true;
        m_dlg->m_NetComm = found("cam");
        m_dlg->m_nChannel = 5;
        m_dlg->m_nDeviceType = 1;
        QStringList shown;
        // The fields are read before fill() overwrites them, so `shown` holds what the dialog
        // itself put there.
        QCOMPARE(run([&](CRemoteNetSetDlg *d) {
                     shown << d->form()->lineEditIPAddress->text() << d->form()->lineEditNetMask->text()
                           << d->form()->lineEditDefaultGateWay->text();
                     fill(d, "192.168.1.77", "admin", "12345", "255.255.0.0", "192.168.0.254");
                 }),
                 1);
        QCOMPARE(shown, QStringList({"192.168.1.20", "255.255.255.0", "192.168.1.1"}));
        const tagKestrin_IPSetConfig &r = m_dlg->ipSetConfig();
        // The expected record is the found one with three addresses replaced. Comparing all its
        // bytes also proves that the ports, the limits, the name and the MAC text went through
        // untouched.
        tagKestrin_NetworkCommon expected = found("cam");
        expected.HostIP = ip(192, 168, 1, 77);
        expected.Submask = ip(255, 255, 0, 0);
        expected.Gateway = ip(192, 168, 0, 254);
        QCOMPARE(bytesOf(r.netcfg), bytesOf(expected));
        // OK writes the new addresses into the owner's record too, not just into the one it
        // builds.
        QCOMPARE(bytesOf(m_dlg->m_NetComm), bytesOf(expected));
        QCOMPARE(r.ch, 5);
        QCOMPARE(r.devtype, 1);
        QCOMPARE(QByteArray(r.loginPram.sUserName), QByteArray("admin"));
        QCOMPARE(QByteArray(r.loginPram.sPassword), QByteArray("12345"));
        // The type is 1 although this password goes plain. passwordForm() expects the same 1 for
        // encoded passwords, so the field does not tell the two forms apart.
        QCOMPARE(r.loginPram.iEncryptType, 1);

        // The next run shows the record the owner gives then; the login
        // fields keep what was typed.
        m_dlg->m_NetComm = found("other");
        // An address unlike both the found .20 and the typed .77, so a field left over from the
        // first run cannot match.
        m_dlg->m_NetComm.HostIP = ip(10, 1, 2, 3);
        run([&](CRemoteNetSetDlg *d) {
            QCOMPARE(d->form()->lineEditIPAddress->text(), QString("10.1.2.3"));
            QCOMPARE(d->form()->lineEditUserName->text(), QString("admin"));
            QCOMPARE(d->form()->lineEditPassword->text(), QString("12345"));
        });
    }

    // The typed form: the typed address with the recorder's mask and
    // gateway; the record gets the default ports and nothing of an earlier
    // device.
    void typedForm()
    {
        m_dlg->m_bSearch = false;
        // A trap for the typed form: this name would switch the password to Base64. The empty name
        // and the plain password checked below show that nothing of this record was used.
        m_dlg->m_NetComm = found("Hikvision");
        m_dlg->m_strIP = "192.168.1.50";
        // The typed form takes its mask and gateway from these two fields and its address from
        // m_strIP, not from m_NetComm, whose address is 192.168.1.20.
        m_dlg->m_subMask = ip(255, 255, 255, 0);
        m_dlg->m_gateWay = ip(192, 168, 1, 1);
        m_dlg->m_nDeviceType = 3;
        QStringList shown;
        QCOMPARE(run([&](CRemoteNetSetDlg *d) {
                     shown << d->form()->lineEditIPAddress->text() << d->form()->lineEditNetMask->text()
                           << d->form()->lineEditDefaultGateWay->text();
                     fill(d, "192.168.1.51");
                 }),
                 1);
        QCOMPARE(shown, QStringList({"192.168.1.50", "255.255.255.0", "192.168.1.1"}));
        const tagKestrin_NetworkCommon &n = m_dlg->ipSetConfig().netcfg;
        // In order: the HTTP, TCP, SSL and UDP ports, the connection limit, then three fields that
        // must be zero. The found record had 2, 7 and 1 in those last three.
        QCOMPARE(QList<int>({n.HttpPort, n.TCPPort, n.SSLPort, n.UDPPort, n.MaxConn, n.MonMode, n.MaxBps,
                             n.TransferPlan}),
                 QList<int>({80, 34567, 8443, 34562, 10, 0, 0, 0}));
        QCOMPARE(dotted(n.HostIP), QString("192.168.1.51"));
        QCOMPARE(QByteArray(n.HostName), QByteArray());
        QCOMPARE(QByteArray(n.sMac), QByteArray());
        // No name: the password goes plain.
        QCOMPARE(QByteArray(m_dlg->ipSetConfig().loginPram.sPassword), QByteArray("12345"));
        QCOMPARE(m_dlg->ipSetConfig().devtype, 3);
    }

    // The password form follows the device's name, exactly.
    void passwordForm_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("sent");
        // MTIzNDU= is the Base64 text of 12345: five bytes give two groups of four characters, the
        // second ending in one pad sign.
        QTest::newRow("first name") << QByteArray("Dahua") << QByteArray("MTIzNDU=");
        QTest::newRow("second name") << QByteArray("Jovision") << QByteArray("MTIzNDU=");
        QTest::newRow("third name") << QByteArray("Hikvision") << QByteArray("MTIzNDU=");
        // This row and the next differ from an encoding name by one letter's case or one blank,
        // and both must go plain. A comparison that ignores case or trims would fail here.
        QTest::newRow("letter case") << QByteArray("hikvision") << QByteArray("12345");
        QTest::newRow("trailing blank") << QByteArray("Hikvision ") << QByteArray("12345");
        QTest::newRow("other") << QByteArray("cam") << QByteArray("12345");
    }
    void passwordForm()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, sent);
        m_dlg->m_bSearch = true;
        m_dlg->m_NetComm = found(name.constData());
        QCOMPARE(run([](CRemoteNetSetDlg *d) { fill(d, "192.168.1.21"); }), 1);
        const tagKestrin_LoginConfig &l = m_dlg->ipSetConfig().loginPram;
        // Compares the whole field, not just the text up to its first zero, so bytes left behind
        // the password would show. For MTIzNDU= that means 8 characters followed by zeros to the
        // end.
        QCOMPARE(QByteArray(l.sPassword, int(sizeof l.sPassword)),
                 sent + QByteArray(int(sizeof l.sPassword) - sent.size(), '\0'));
        QCOMPARE(l.iEncryptType, 1);
    }

    // Login fields fill their 32 bytes without a terminator; a Base64
    // password that would not fit is refused.
    void loginLimits()
    {
        m_dlg->m_bSearch = true;
        m_dlg->m_NetComm = found("Hikvision");
        const QString user32(32, QLatin1Char('u'));
        // Both fields are filled to the last byte. The user name has 35 characters and is cut to
        // 32; the 24 password characters become 24 / 3 * 4 = 32 in Base64 and just fit.
        QCOMPARE(run([&](CRemoteNetSetDlg *d) { fill(d, "192.168.1.21", user32 + "cut", QString(24, 'p')); }), 1);
        const tagKestrin_LoginConfig &l = m_dlg->ipSetConfig().loginPram;
        // The length is given because a full field has no terminating zero; reading it as a C
        // string would run on into whatever follows.
        QCOMPARE(QByteArray(l.sUserName, 32), user32.toLatin1());
        QCOMPARE(QByteArray(l.sPassword, 32), QByteArray(24, 'p').toBase64());

        // A copy of the record as the accepted run left it, against which the refused run is
        // measured.
        const QByteArray before = bytesOf(m_dlg->ipSetConfig());
        bool open = false;
        QString shown;
        QCOMPARE(run([&](CRemoteNetSetDlg *d) {
                     // One character more than fits: 25 bytes need nine groups of four, 36
                     // characters. Unlike the user name, the password is refused rather than cut,
                     // since a shortened Base64 text would decode to another password.
                     fill(d, "192.168.1.22", "admin", QString(25, 'p'));
                     // Visibility has to be read while the dialog runs; once exec() has returned
                     // it is hidden whichever way it ended.
                     open = d->isVisible();
                     shown = notice();
                 }),
                 0);
        QVERIFY(open);
        QCOMPARE(shown, QString("The password is too long"));
        QCOMPARE(bytesOf(m_dlg->ipSetConfig()), before);
    }

    // Each part is the decimal number the operator typed, leading zeros
    // and all: never an octal reading, never another address.
    void leadingZeros_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("gateway");
        QTest::addColumn<QStringList>("built");
        QTest::newRow("010") << "192.168.1.010" << "255.255.255.000" << "192.168.001.001"
                             << QStringList({"192.168.1.10", "255.255.255.0", "192.168.1.1"});
        // 089 is not an octal number at all, so a parser that takes the leading zero for a base
        // prefix would refuse it or stop early.
        QTest::newRow("089") << "192.168.1.089" << "255.255.255.0" << "192.168.1.1"
                             << QStringList({"192.168.1.89", "255.255.255.0", "192.168.1.1"});
        QTest::newRow("leading zeros everywhere") << "010.020.030.040" << "255.255.000.000" << "010.020.000.001"
                                                  << QStringList({"10.20.30.40", "255.255.0.0", "10.20.0.1"});
    }
    void leadingZeros()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, gateway);
        QFETCH(QStringList, built);
        m_dlg->m_bSearch = true;
        m_dlg->m_NetComm = found("cam");
        QCOMPARE(run([&](CRemoteNetSetDlg *d) { fill(d, address, "admin", "12345", mask, gateway); }), 1);
        const tagKestrin_NetworkCommon &n = m_dlg->ipSetConfig().netcfg;
        QCOMPARE(QStringList({dotted(n.HostIP), dotted(n.Submask), dotted(n.Gateway)}), built);
    }

    // An address that is not four numbers from 0 to 255 keeps the dialog
    // open with a notice, and nothing is built.
    void badAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        // Cut to one byte, 300 would turn into 44 and name another device, so the range must be
        // checked before the value is stored.
        QTest::newRow("octet 300") << "192.168.1.300" << "255.255.255.0";
        QTest::newRow("letters") << "192.168.abc.1" << "255.255.255.0";
        QTest::newRow("three parts") << "192.168.1" << "255.255.255.0";
        // Splitting at the dots still gives four parts here, the second one empty, so counting the
        // parts is not enough.
        QTest::newRow("empty part") << "192..1.2" << "255.255.255.0";
        // Qt's number conversion accepts a leading plus, so this row needs a check of its own for
        // digits.
        QTest::newRow("sign") << "192.168.1.+2" << "255.255.255.0";
        // The address is good and just the mask is wrong. As m_NetComm must stay unchanged, the
        // fields have to be checked before the first one is written.
        QTest::newRow("bad mask") << "192.168.1.2" << "255.255.256.0";
    }
    void badAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        m_dlg->m_bSearch = true;
        m_dlg->m_NetComm = found("cam");
        const QByteArray net = bytesOf(m_dlg->m_NetComm);
        const QByteArray record = bytesOf(m_dlg->ipSetConfig());
        bool open = false;
        QString shown;
        QCOMPARE(run([&](CRemoteNetSetDlg *d) {
                     fill(d, address, "admin", "12345", mask);
                     open = d->isVisible();
                     shown = notice();
                 }),
                 0);
        QVERIFY(open);
        QCOMPARE(shown, QString("The address must be four numbers from 0 to 255 joined by dots"));
        QCOMPARE(bytesOf(m_dlg->m_NetComm), net);
        QCOMPARE(bytesOf(m_dlg->ipSetConfig()), record);
    }

    // "Auto" proposes the next address in the recorder's subnet; after .255
    // there is none, however often it is asked.
    void autoFill_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("next") << 10 << QStringList({"192.168.1.11", "255.255.255.0", "192.168.1.1"});
        // 255 has no successor in the last part, so Auto must leave the fields as the form filled
        // them, with the three values set from m_strIP, m_subMask and m_gateWay.
        QTest::newRow("last of the subnet") << 255 << QStringList({"1.2.3.4", "255.0.0.0", "1.1.1.1"});
    }
    void autoFill()
    {
        QFETCH(int, last);
        QFETCH(QStringList, shown);
        m_dlg->m_bSearch = false;
        // These three values differ from the m_Local ones in each field, so the texts tell whether
        // Auto filled the form or left it alone.
        m_dlg->m_strIP = "1.2.3.4";
        m_dlg->m_subMask = ip(255, 0, 0, 0);
        m_dlg->m_gateWay = ip(1, 1, 1, 1);
        m_dlg->m_LocalIP = ip(192, 168, 1, last);
        m_dlg->m_LocalMask = ip(255, 255, 255, 0);
        m_dlg->m_LocalGateWay = ip(192, 168, 1, 1);
        // The second round asks the same dialog again. It must propose .11 once more, not .12, and
        // after .255 it must still propose nothing.
        for (int round = 0; round < 2; ++round) {
            QStringList texts;
            run([&](CRemoteNetSetDlg *d) {
                QTest::mouseClick(d->form()->toolButtonAuto, Qt::LeftButton);
                texts << d->form()->lineEditIPAddress->text() << d->form()->lineEditNetMask->text()
                      << d->form()->lineEditDefaultGateWay->text();
            });
            QCOMPARE(texts, shown);
        }
    }

    // Cancel keeps the records as they were.
    void cancel()
    {
        m_dlg->m_bSearch = true;
        m_dlg->m_NetComm = found("cam");
        // An accepted run first, so that Cancel has a filled record to preserve and not just an
        // empty one.
        QCOMPARE(run([](CRemoteNetSetDlg *d) { fill(d, "192.168.1.21"); }), 1);
        const QByteArray record = bytesOf(m_dlg->ipSetConfig());
        const QByteArray net = bytesOf(m_dlg->m_NetComm);
        QCOMPARE(run([](CRemoteNetSetDlg *d) {
                     d->form()->lineEditIPAddress->setText("10.9.9.9");
                     QTest::mouseClick(d->form()->toolButtonCancel, Qt::LeftButton);
                 }),
                 0);
        QCOMPARE(bytesOf(m_dlg->ipSetConfig()), record);
        QCOMPARE(bytesOf(m_dlg->m_NetComm), net);
    }

    void base64_data()
    {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        // One byte fills two of the four characters and leaves two pad signs; two bytes leave one,
        // and three leave none.
        QTest::newRow("one") << QByteArray("f") << QByteArray("Zg==");
        QTest::newRow("two") << QByteArray("fo") << QByteArray("Zm8=");
        QTest::newRow("three") << QByteArray("foo") << QByteArray("Zm9v");
        QTest::newRow("six") << QByteArray("foobar") << QByteArray("Zm9vYmFy");
        // Bytes above 0x7F catch sign extension in the shifts. FF FE FD splits into the six-bit
        // values 63, 63, 59 and 61, which are the characters of //79.
        QTest::newRow("high bytes") << QByteArray("\xff\xfe\xfd", 3) << QByteArray("//79");
    }
    void base64()
    {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        // Exactly the room the caller provides, so a write past it shows
        // under the address sanitizer.
        std::vector<char> room(size_t(4 * ((in.size() + 2) / 3) + 1), 'x');
        // The room is four characters for each started group of three bytes plus the terminator: 5
        // for one byte, 9 for six, 1 for none.
        Base64Encode(reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()), room.data());
        // The buffer was filled with x, so reading it as a C string also proves that Base64Encode
        // wrote the terminator.
        QCOMPARE(QByteArray(room.data()), out);
        char one = 'x';
        // A negative length counts as empty: the terminator is written and nothing else, which is
        // all that one char can hold.
        Base64Encode(reinterpret_cast<const unsigned char *>("abc"), -1, &one);
        QCOMPARE(one, '\0');
    }
};

ZORVIK_TEST(tst_CRemoteNetSetDlg)

} // namespace tst_cremotenetsetdlg_cpp
#include "tst_cremotenetsetdlg.moc"
