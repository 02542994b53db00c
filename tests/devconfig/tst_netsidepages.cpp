/*
 * Drives the Wi-Fi, DDNS, e-mail and FTP tabs of the network window against the simulated device.
 * Two tests run over all four tabs, one for the untouched save and one for the refused read; the
 * others follow a Test answer that comes after the time limit, track where typed passwords end up,
 * and go the whole way from the main window. A record is seeded before the window opens, because a
 * page shows and saves what it has read. Answer limit, delays and refusals are settings shared by
 * all tests, so cleanup() restores them after every row.
 */
#include "netsidepages.h"
#include "testregistry.h"

#include "devconfig/network/cnetddnsconfig.h"
#include "devconfig/network/cnetemailconfig.h"
#include "devconfig/network/cnetftpconfig.h"
#include "devconfig/network/cnetwificonfig.h"
#include "devconfig/system/capabilityrules.h"
#include "ui_cnetddnsconfig.h"
#include "ui_cnetemailconfig.h"
#include "ui_cnetftpconfig.h"
#include "ui_cnetwificonfig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace tst_netsidepages_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetSide;

namespace {

// Has to be a text that no log line or file would hold by chance, since any match counts as a
// leak.
constexpr const char *kPassword = "Pw-7781";

} // namespace

// What the Wi-Fi, DDNS, e-mail and FTP tabs share: an untouched record
// goes back byte for byte, a failed read sends nothing, a password reaches
// the device and nothing else.
class tst_NetSidePages : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    // The order matters: the record must be in the device before the window reads it, and the tab
    // can be selected only once the window is open. The first step that fails ends the chain with
    // false. kFtpTestByte goes along for every tab, so the FTP rows that press Test need no
    // capability list of their own.
    bool openTab(const char *title, int type, const QByteArray &record, int capability)
    {
        return m_h.seed(type, -1, record) && Network::open(m_h, {capability, kFtpTestByte})
            && Network::selectTab(title);
    }
    // The record travels in the row, so a test compares the stored bytes with exactly those it
    // seeded. The title is the text the tab is looked up by, so it has to match the tab's own
    // spelling.
    static void addPageRows()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("capability");
        QTest::newRow("Wi-Fi") << "Wifi" << kWifi << bytesOf(wifiRecord()) << kWifiByte;
        QTest::newRow("DDNS") << "DDNS" << kDdns << bytesOf(ddnsRecord()) << kDdnsByte;
        QTest::newRow("e-mail") << "Email" << kEmail << bytesOf(emailRecord()) << kEmailByte;
        QTest::newRow("FTP") << "FTP" << kFtp << bytesOf(ftpRecord()) << kFtpByte;
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup()
    {
        // Reset here and not at the end of the tests, because a failed check leaves a test early.
        // Otherwise the 1200 ms limit and 1800 ms delay of the late-answer test would carry over
        // into the next row.
        for (int type : {kWifi, kDdns, kEmail, kFtp})
            KestrinSim_SetConfigResult(type, 0, 1);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        KestrinSim_RefuseWritesAfter("SetDeviceConfig", 0, 0);
        m_h.tearDown();
    }

    void untouchedRecordGoesBackAsItCame_data() { addPageRows(); }
    void untouchedRecordGoesBackAsItCame()
    {
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        QFETCH(int, capability);
        QVERIFY(openTab(title.toLatin1().constData(), type, record, capability));
        // Made before the click, so that even an immediate answer is counted.
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(Network::window()->applyButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        QCOMPARE(results.first().at(1).toInt(), 1);
        QCOMPARE(changedOutside(record, m_h.stored(type, -1, int(record.size()))), QString());
    }

    // A read the device refused leaves nothing to save: Apply and OK send
    // nothing for the tab.
    void failedReadSendsNothing_data() { addPageRows(); }
    void failedReadSendsNothing()
    {
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        QFETCH(int, capability);
        // Seeded although the read will be refused, so that the last comparison has known bytes to
        // find unchanged.
        QVERIFY(m_h.seed(type, -1, record));
        QCOMPARE(KestrinSim_SetConfigResult(type, 0, -3), 1);
        QVERIFY(Network::open(m_h, {capability}));
        CConfigPageBase *page = Network::window()->pageOfTab(title);
        QVERIFY(page);
        Network::window()->tabView()->setCurrentWidget(page);
        // The refusal has to be in before the clicks, otherwise they would only test a page that
        // is still reading.
        QTRY_VERIFY_WITH_TIMEOUT(!page->readPending(), PageHarness::kWaitMs);
        QSignalSpy saves(page, &CConfigPageBase::saveConfig);
        QTest::mouseClick(Network::window()->applyButton(), Qt::LeftButton);
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        QCOMPARE(saves.size(), 0);
        QVERIFY(PageHarness::lastSent(m_h.device()) != QString("SetDeviceConfig"));
        QCOMPARE(m_h.stored(type, -1, int(record.size())), record);
    }

    // A Test that ended at the time limit has told its failure; its late
    // (successful) answer is nobody's: alone it changes nothing shown, and
    // a newer Test the device refuses is told its refusal, never the late
    // success.  On a device slower than the limit (every answer half a
    // limit after it) the newer Test, pressed at once and refused, goes
    // once the late answer is in and ends unanswered in its turn: the late
    // success is never shown as its own.
    void lateTestAnswerIsNobodys_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("again");
        QTest::addColumn<bool>("slow");
        QTest::addColumn<QStringList>("shown"); // the status after each answer
        // Each list has one entry per expected answer, so its size also tells how many answers to
        // wait for. Alone, the late answer finds the failure text left by the limit. With a newer
        // Test running, it must leave "Checking..." in place, and the second entry comes from the
        // newer Test: its refusal, or on the slow device the failure text its own limit has
        // already set.
        const QStringList alone{"Checking Failed!"};
        const QStringList again{"Checking...", "Connect Server Failed!"};
        const QStringList slow{"Checking...", "Checking Failed!"};
        QTest::newRow("e-mail, late answer alone")
            << "Email" << kEmail << bytesOf(emailRecord()) << kEmailByte << false << false << alone;
        QTest::newRow("e-mail, then a refused test")
            << "Email" << kEmail << bytesOf(emailRecord()) << kEmailByte << true << false << again;
        QTest::newRow("e-mail, slow device, then a refused test")
            << "Email" << kEmail << bytesOf(emailRecord()) << kEmailByte << true << true << slow;
        QTest::newRow("FTP, late answer alone")
            << "FTP" << kFtp << bytesOf(ftpRecord()) << kFtpByte << false << false << alone;
        QTest::newRow("FTP, then a refused test")
            << "FTP" << kFtp << bytesOf(ftpRecord()) << kFtpByte << true << false << again;
        QTest::newRow("FTP, slow device, then a refused test")
            << "FTP" << kFtp << bytesOf(ftpRecord()) << kFtpByte << true << true << slow;
    }
    void lateTestAnswerIsNobodys()
    {
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(QByteArray, record);
        QFETCH(int, capability);
        QFETCH(bool, again);
        QFETCH(bool, slow);
        QFETCH(QStringList, shown);
        QVERIFY(openTab(title.toLatin1().constData(), type, record, capability));
        // Taken from the forms: the style sheet renames the buttons.
        QAbstractButton *test = nullptr;
        QLabel *status = nullptr;
        if (type == kEmail) {
            test = Network::tab<CNetEmailConfig>("Email")->form()->pushButtonTest;
            status = Network::tab<CNetEmailConfig>("Email")->form()->labelStatus;
        } else {
            test = Network::tab<CNetFTPConfig>("FTP")->form()->btnTest;
            status = Network::tab<CNetFTPConfig>("FTP")->form()->labelStatus;
        }
        // What the page shows once it has taken each answer (the page
        // takes it first).
        QStringList afterAnswers;
        // The context object of the connections below. It is declared after the list and so
        // destroyed before it, which ends the connections while everything the lambda holds by
        // reference still exists.
        const QObject watch;
        // Qt calls slots in the order they were connected. The page connected before this lambda,
        // so the status read here already reflects the answer.
        const auto note = [&](long, int, int) { afterAnswers << status->text(); };
        if (type == kEmail)
            connect(Network::window(), &CNetworkConfig::updateNetEmailTestResult, &watch, note);
        else
            connect(Network::window(), &CNetworkConfig::updateNetFtpTestResult, &watch, note);

        // The late answer comes well after the limit, and well within the
        // limit of a Test sent once the first has ended.
        CDeviceConfigWidget::setAnswerTimeoutMs(1200);
        // With the first click at 0 ms, the limit ends that Test at about 1200 and its answer
        // comes at about 1800, before a Test pressed at 1200 could run out at 2400. On the slow
        // device the newer Test goes out after 1800, so its answer comes after 3600, again past
        // its limit.
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 1800);
        QTest::mouseClick(test, Qt::LeftButton);
        QCOMPARE(status->text(), QString("Checking..."));
        // The button comes back when the Test has ended, here through the limit, as no answer is
        // in yet.
        QTRY_VERIFY_WITH_TIMEOUT(test->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(status->text(), QString("Checking Failed!"));
        // Still empty, which shows that the failure text came from the limit and not from an
        // answer.
        QVERIFY(afterAnswers.isEmpty());
        // The slow rows keep the delay, so the newer Test overruns its limit as well; in the other
        // rows it is answered promptly.
        if (!slow)
            KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        if (again) {
            // The late answer succeeds, the newer test is refused.
            KestrinSim_RefuseWritesAfter("SetDeviceConfig", 1, -3);
            QTest::mouseClick(test, Qt::LeftButton);
            QCOMPARE(status->text(), QString("Checking..."));
        }
        // Twice the usual wait, because up to two delayed answers come one after the other.
        QTRY_COMPARE_WITH_TIMEOUT(afterAnswers.size(), shown.size(), 2 * PageHarness::kWaitMs);
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        // Delivers whatever is still queued, so that a surplus answer gets into the list before
        // the lists are compared.
        QCoreApplication::processEvents();
        KestrinSim_SetAnswerDelay("SetDeviceConfig", 0);
        // Checked ahead of the full comparison so that a late success shown as a result fails with
        // all recorded statuses in the message.
        QVERIFY2(!afterAnswers.contains(QString("Test Success!")), qPrintable(afterAnswers.join(" | ")));
        QCOMPARE(afterAnswers, shown);
        QVERIFY(test->isEnabled());
        QCOMPARE(status->text(), shown.last());
    }

    // The password of each tab, saved and tested, reaches the device and no
    // diagnostic line, no file of the program's or the test's folders (the
    // log database included).
    void passwordsStayOutOfLogsAndFiles()
    {
        const QString password = QString::fromLatin1(kPassword);
        {
            // The watch ends with this block; its lines are read afterwards through the static
            // lines().
            DiagnosticsWatch watch;
            QVERIFY(openTab("Email", kEmail, bytesOf(emailRecord()), kEmailByte));
            auto *mail = Network::tab<CNetEmailConfig>("Email")->form();
            NetServices::typeInto(mail->lineEditPassword, password);
            QTest::mouseClick(mail->pushButtonTest, Qt::LeftButton);
            // The Test has to be finished before the save, so that both ways of sending the
            // password are gone through in full.
            QTRY_COMPARE_WITH_TIMEOUT(mail->labelStatus->text(), QString("Test Success!"), PageHarness::kWaitMs);
            QCOMPARE(PageHarness::save(Network::tab<CNetEmailConfig>("Email")), 1);

            QVERIFY(openTab("FTP", kFtp, bytesOf(ftpRecord()), kFtpByte));
            auto *ftp = Network::tab<CNetFTPConfig>("FTP")->form();
            NetServices::typeInto(ftp->lineEditPassword, password);
            QTest::mouseClick(ftp->btnTest, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(ftp->labelStatus->text(), QString("Test Success!"), PageHarness::kWaitMs);
            QCOMPARE(PageHarness::save(Network::tab<CNetFTPConfig>("FTP")), 1);

            QVERIFY(openTab("DDNS", kDdns, bytesOf(ddnsRecord()), kDdnsByte));
            NetServices::typeInto(Network::tab<CNetDDNSConfig>("DDNS")->form()->lineEditPassword, password);
            QCOMPARE(PageHarness::save(Network::tab<CNetDDNSConfig>("DDNS")), 1);

            QVERIFY(openTab("Wifi", kWifi, bytesOf(wifiRecord()), kWifiByte));
            // Despite its name, this field fills the Wi-Fi key: the password is expected in
            // stWifi.sKeys below.
            NetServices::typeInto(Network::tab<CNetWifiConfig>("Wifi")->form()->lineEditPPPoEPassWord, password);
            QCOMPARE(PageHarness::save(Network::tab<CNetWifiConfig>("Wifi")), 1);
            KestrinSim_WaitIdle(PageHarness::kWaitMs);
            // Opens the window once more while the watch still runs. The stored e-mail record now
            // holds the password, so lines written while opening on it count too.
            QVERIFY(Network::open(m_h, {kEmailByte}));
        }
        // Proves that the password did reach the device. Without these comparisons the searches
        // below would also pass if nothing had been sent.
        QCOMPARE(LocalText::readField(m_h.stored<tagKestrin_NetEmailConfig>(kEmail, -1).Server.Password), password);
        QCOMPARE(LocalText::readField(m_h.stored<tagKestrin_FtpServerConfig>(kFtp, -1).Server.Password), password);
        QCOMPARE(LocalText::readField(m_h.stored<tagKestrin_DDNSServerConfig>(kDdns, -1).ddnsConfig[0].Server.Password),
                 password);
        QCOMPARE(LocalText::readField(m_h.stored<tagKestrin_DHCP_WIFI_CONFIG_INFO>(kWifi, -1).stWifi.sKeys), password);
        // An empty capture would pass the loop below without having checked anything.
        QVERIFY(!DiagnosticsWatch::lines().isEmpty());
        for (const QString &line : std::as_const(DiagnosticsWatch::lines()))
            QVERIFY2(!line.contains(password), qPrintable(line));
        for (const QString &folder : {m_h.path(), CMainIni::programDir()}) {
            // Counts the files looked into, so that an empty or wrong folder fails instead of
            // passing as free of the password.
            int seen = 0;
            QCOMPARE(filesHolding(folder, kPassword, &seen), QStringList());
            QVERIFY2(seen > 0, qPrintable(folder));
        }
    }

    // The whole way in the program's window: "Test NVR" offers e-mail;
    // Test tries the server typed, OK stores it.
    void mailFromTheMainWindow()
    {
        // init() has already set up the harness with its defaults, so it is taken down before
        // being set up again with other arguments.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Network, "Network");
        // A failed check inside the helper returns from the helper only, so the test has to stop
        // here by itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(Network::selectTab("TCP/IP"));
        QVERIFY(Network::tabTitles().contains("Email"));
        QVERIFY(Network::selectTab("Email"));
        auto *page = Network::tab<CNetEmailConfig>("Email");
        Ui::CNetEmailConfig *mail = page->form();
        // A click toggles the box, so it is clicked only when unchecked; the record is then stored
        // as enabled whatever it held before.
        if (!mail->checkBoxEnable->isChecked())
            mail->checkBoxEnable->click();
        NetServices::typeInto(mail->lineEditSMTPServerAddr, "smtp.example.com");
        NetServices::typeInto(mail->lineEditSMTPPort, "25");
        QTest::mouseClick(mail->pushButtonTest, Qt::LeftButton);
        QCOMPARE(mail->labelStatus->text(), QString("Checking..."));
        QTRY_COMPARE_WITH_TIMEOUT(mail->labelStatus->text(), QString("Test Success!"), PageHarness::kWaitMs);
        // Made after the Test has ended, so that only the save started by OK is counted.
        QSignalSpy results(PageHarness::window(), &CDeviceConfigWidget::notifySaveConfigResult);
        QTest::mouseClick(Network::window()->okButton(), Qt::LeftButton);
        // OK goes back to the panel at once, without waiting for the device; the result of the
        // save arrives later through the signal.
        QCOMPARE(PageHarness::window()->stack()->currentWidget(), PageHarness::window()->configPanel());
        QTRY_VERIFY_WITH_TIMEOUT(!results.isEmpty(), PageHarness::kWaitMs);
        const auto stored = m_h.stored<tagKestrin_NetEmailConfig>(kEmail, -1);
        QCOMPARE(LocalText::readField(stored.Server.ServerName), QString("smtp.example.com"));
        // The port was typed as text and has to arrive in the record as the number 25.
        QCOMPARE(stored.Server.Port, 25);
        QCOMPARE(int(stored.Enable), 1);
    }
};

ZORVIK_TEST(tst_NetSidePages)

} // namespace tst_netsidepages_cpp
#include "tst_netsidepages.moc"
