/*
 * Opens the FTP tab on a seeded record and checks which widgets are offered and enabled, what Test
 * sends, and what a save stores. A click on Test disables the button until a result for the same
 * device and channel arrives. The test first lets the simulated device answer, then drops its
 * answers and emits results by hand to try strays and failures. Port limits are tried with real
 * key events, because the field reacts to each key as it is typed.
 */
#include "netsidepages.h"
#include "testregistry.h"

#include "devconfig/network/cnetftpconfig.h"
#include "ui_cnetftpconfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

namespace tst_cnetftpconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetSide;

class tst_CNetFTPConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetFTPConfig *page() { return Network::tab<CNetFTPConfig>("FTP"); }
    static Ui::CNetFTPConfig *ui() { return page()->form(); }

    // canTest decides whether the device reports the test ability next to FTP itself. The tab is
    // selected last, after the record has been seeded.
    bool openFtp(const tagKestrin_FtpServerConfig &record, bool canTest = true)
    {
        const bool shown = canTest ? Network::open(m_h, {kFtpByte, kFtpTestByte}) : Network::open(m_h, {kFtpByte});
        return m_h.seed(kFtp, -1, record) && shown && Network::selectTab("FTP");
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Reset here so that an answer still marked to be dropped cannot swallow the next test's
        // save.
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        m_h.tearDown();
    }

    // Test and its status line only for devices that can test; Test sends
    // the form as it stands (type 347) and words the answer.
    void testOnlyWhereOffered_data()
    {
        QTest::addColumn<bool>("canTest");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("status");
        QTest::newRow("no test") << false << "" << "";
        QTest::newRow("server and port") << true << "ftp.example.com" << "Test Success!";
        QTest::newRow("no server") << true << "" << "Connect Server Failed!";
    }
    void testOnlyWhereOffered()
    {
        QFETCH(bool, canTest);
        QFETCH(QString, server);
        QFETCH(QString, status);
        QVERIFY(openFtp(ftpRecord(), canTest));
        // Asks whether the button is hidden within the page, which does not depend on the window
        // being on screen.
        QCOMPARE(ui()->btnTest->isVisibleTo(page()), canTest);
        QCOMPARE(ui()->labelStatus->isVisibleTo(page()), canTest);
        if (!canTest)
            return;
        ui()->lineEditServerAddr->setText(server);
        QTest::mouseClick(ui()->btnTest, Qt::LeftButton);
        QCOMPARE(ui()->labelStatus->text(), QString("Checking..."));
        QVERIFY(!ui()->btnTest->isEnabled());
        // The button is enabled again when the result arrives, so waiting for it makes the status
        // text below final.
        QTRY_VERIFY_WITH_TIMEOUT(ui()->btnTest->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(ui()->labelStatus->text(), status);
        QByteArray sent;
        QCOMPARE(PageHarness::lastSent(m_h.device(), &sent), QString("SetDeviceConfig"));
        const auto tested = recordOf<tagKestrin_FtpServerConfig>(Maintenance::lastRecord(m_h.device()));
        QCOMPARE(LocalText::readField(tested.Server.ServerName), server);
        // The port was not edited, so the sent form has to carry the seeded 2121 along with the
        // changed server.
        QCOMPARE(tested.Server.Port, 2121);
        // A result with no test waiting is nobody's; one naming another
        // device or channel is not the waiting test's; 0 and -4 fail.
        emit Network::window()->updateNetFtpTestResult(m_h.device(), -1, status == "Test Success!" ? 0 : 1);
        // The stray was the opposite of the result shown, so accepting it would have changed this
        // text.
        QCOMPARE(ui()->labelStatus->text(), status);
        for (int result : {0, -4}) {
            // Set again in each round, because each click sends a new request whose real answer
            // would compete with the emitted result.
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
            QTest::mouseClick(ui()->btnTest, Qt::LeftButton);
            emit Network::window()->updateNetFtpTestResult(m_h.device(), 3, 1);
            emit Network::window()->updateNetFtpTestResult(m_h.device() + 1, -1, 1);
            QCOMPARE(ui()->labelStatus->text(), QString("Checking..."));
            QVERIFY(!ui()->btnTest->isEnabled());
            emit Network::window()->updateNetFtpTestResult(m_h.device(), -1, result);
            QCOMPARE(ui()->labelStatus->text(), QString("Connect Server Failed!"));
            QVERIFY(ui()->btnTest->isEnabled());
        }
    }

    // Anonymous login disables the account, which keeps its texts and is
    // saved all the same; uploads off disable it whatever the box says.
    void anonymousKeepsTheAccount()
    {
        QVERIFY(openFtp(ftpRecord()));
        QVERIFY(ui()->lineEditUserName->isEnabled());
        // Entered before anonymous login is switched on, so the save below has to keep a password
        // whose field is disabled by then.
        ui()->lineEditPassword->setText("ftp-pass");
        ui()->checkBoxAnonymous->click();
        QVERIFY(!ui()->lineEditUserName->isEnabled());
        QVERIFY(!ui()->lineEditPassword->isEnabled());
        QCOMPARE(ui()->lineEditUserName->text(), QString("uploader"));
        QCOMPARE(PageHarness::save(page()), 1);
        const auto after = m_h.stored<tagKestrin_FtpServerConfig>(kFtp, -1);
        QCOMPARE(int(after.Server.Anonymity), 1);
        QCOMPARE(LocalText::readField(after.Server.UserName), QString("uploader"));
        QCOMPARE(LocalText::readField(after.Server.Password), QString("ftp-pass"));

        // Turns anonymous login off again, so that the disabling checked next can only come from
        // the uploads box.
        ui()->checkBoxAnonymous->click();
        QVERIFY(ui()->lineEditUserName->isEnabled());
        ui()->checkBoxEnable->click();
        QVERIFY(!ui()->lineEditUserName->isEnabled());
        QVERIFY(!ui()->lineEditServerPort->isEnabled());
        QVERIFY(!ui()->btnTest->isEnabled());
    }

    // The port field never stays empty or 0, and refuses keys beyond 65535;
    // the path takes 259 bytes.
    void portAndPathLimits_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("last digit deleted") << "" << "1";
        QTest::newRow("zero") << "0" << "1";
        // The keys 7, 0, 0 and 0 give 7000. A further 0 would make 70000, above 65535, so that key
        // is refused and 7000 stays.
        QTest::newRow("beyond") << "70000" << "7000";
        QTest::newRow("usual") << "21" << "21";
    }
    void portAndPathLimits()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QVERIFY(openFtp(ftpRecord()));
        // Typed over the whole field, as an operator replaces a port.
        QLineEdit *port = ui()->lineEditServerPort;
        port->setFocus();
        // The selection makes the first key replace the seeded port instead of adding to it.
        port->selectAll();
        // An empty text would send no key at all, so emptying the field needs Delete. The field
        // then falls back to 1.
        if (keys.isEmpty())
            QTest::keyClick(port, Qt::Key_Delete);
        else
            QTest::keyClicks(port, keys);
        QCOMPARE(ui()->lineEditServerPort->text(), shown);
        QCOMPARE(ui()->lineEditRemotePath->maxLength(), 259);
        QCOMPARE(ui()->lineEditMaxFileLen->maxLength(), 5);
        QCOMPARE(PageHarness::save(page()), 1);
        // The saved port has to equal the corrected text and not the keys typed, so "0" is stored
        // as 1.
        QCOMPARE(m_h.stored<tagKestrin_FtpServerConfig>(kFtp, -1).Server.Port, shown.toInt());
    }
};

ZORVIK_TEST(tst_CNetFTPConfig)

} // namespace tst_cnetftpconfig_cpp
#include "tst_cnetftpconfig.moc"
