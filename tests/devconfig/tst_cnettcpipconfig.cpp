#include "networkpages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "shell/cmyipaddredit.h"
#include "ui_cnettcpipconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

namespace tst_cnettcpipconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Network;

namespace {


void setAddress(CMyIpAddrEdit *edit, const QString &text)
{
    const QStringList parts = text.split('.');
    for (int i = 0; i < 4; ++i)
        edit->part(i)->setText(i < parts.size() ? parts[i] : QString());
}

} // namespace

class tst_CNetTCPIPConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetTCPIPConfig *page() { return tab<CNetTCPIPConfig>("TCP/IP"); }
    static Ui::CNetTCPIPConfig *ui() { return page()->form(); }

    bool openWith(const tagKestrin_NetworkConfig &record, std::initializer_list<int> capabilities = {})
    {
        return m_h.seed(kTcpIp, -1, record) && open(m_h, capabilities);
    }
    tagKestrin_NetworkConfig stored() const { return m_h.stored<tagKestrin_NetworkConfig>(kTcpIp, -1); }

private slots:
    void init()
    {
        QVERIFY(m_h.setUp());
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        KestrinSim_SetConfigResult(kTcpIp, 0, 1);
        KestrinSim_SetConfigResult(kRtsp, 0, 1);
        m_h.tearDown();
    }

    // What the device's factory record shows, and the address block
    // landing in the record in network order.
    void showsAndStoresTheAddressBlock()
    {
        QVERIFY(open(m_h, {}));
        QCOMPARE(ui()->lineEditIP->text(), QString("10.0.0.10"));
        QCOMPARE(ui()->lineEditSubmask->text(), QString("255.255.255.0"));
        QCOMPARE(ui()->lineEditTCPPort->text(), QString("34567"));
        QCOMPARE(ui()->lineEditOnvifPort->text(), QString("8899"));
        QVERIFY(!ui()->comboBoxInterfaces->isEnabled());
        QCOMPARE(comboTexts(ui()->comboBoxInterfaces), QStringList{"Wired Interface"});

        QVERIFY(m_h.seed(kTcpIp, -1, networkRecord()));
        QVERIFY(open(m_h, {}));
        setAddress(ui()->lineEditIP, "192.168.1.77");
        // A new address: the device moved before it could answer, which the
        // page reports as the success it is.
        QCOMPARE(PageHarness::save(page()), -4);
        QVERIFY(TestSeam::recordedNotices().contains("TCP/IP Save Config Success"));
        QCOMPARE(bytesOf(stored()).mid(72, 4), QByteArray("\xC0\xA8\x01\x4D", 4));
    }

    // A time-out is told as success only for a save that gave the device
    // another address (its answer cannot come from the old one); for any
    // other save it is the failure the library says, whether the device
    // answered -4 or no answer came at all.
    void aTimeOutIsSuccessOnlyWhenTheAddressMoved_data()
    {
        QTest::addColumn<bool>("moveAddress");
        QTest::addColumn<bool>("dropAnswer");
        QTest::addColumn<QString>("told");
        QTest::newRow("new address, answered -4 from it") << true << false << "TCP/IP Save Config Success";
        QTest::newRow("new address, no answer") << true << true << "TCP/IP Save Config Success";
        QTest::newRow("HTTP port 80 to 8081, answered -4") << false << false << "TCP/IP Save Config Timeout";
        QTest::newRow("HTTP port 80 to 8081, no answer") << false << true << "TCP/IP Save Config Timeout";
    }
    void aTimeOutIsSuccessOnlyWhenTheAddressMoved()
    {
        QFETCH(bool, moveAddress);
        QFETCH(bool, dropAnswer);
        QFETCH(QString, told);
        tagKestrin_NetworkConfig before = networkRecord();
        before.stNetCommon.HttpPort = 80;
        QVERIFY(openWith(before));
        QCOMPARE(ui()->lineEditHttpPort->text(), QString("80"));
        if (moveAddress)
            setAddress(ui()->lineEditIP, "192.168.1.77");
        else
            ui()->lineEditHttpPort->setText("8081");
        if (dropAnswer) {
            // The device drops off and its answer never comes.
            CDeviceConfigWidget::setAnswerTimeoutMs(300);
            KestrinSim_DropAnswers("SetDeviceConfig", 1);
        } else if (!moveAddress) {
            KestrinSim_SetConfigResult(kTcpIp, 1, -4);
        }
        TestSeam::recordNotices(true);
        const int result = PageHarness::save(page());
        KestrinSim_DropAnswers("SetDeviceConfig", 0);
        KestrinSim_SetConfigResult(kTcpIp, 1, 1);
        CDeviceConfigWidget::setAnswerTimeoutMs(0);
        QCOMPARE(result, -4);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{told});
    }

    // A record saved untouched comes back as it was, switches holding
    // other bytes than 0 and 1 included; a switch the operator changes is
    // written as 0 or 1.
    void untouchedRecordGoesBackAsItCame()
    {
        tagKestrin_NetworkConfig before = networkRecord();
        auto *bytes = reinterpret_cast<unsigned char *>(&before);
        const int switches[] = {116, 152, 317, 3020};
        for (int at : switches)
            bytes[at] = 0x5A;
        before.stNetCommon.TransferPlan = 0x01020304;
        std::memset(before.stNetCommon.sMac, 'M', sizeof before.stNetCommon.sMac);
        QVERIFY(openWith(before));
        // No terminator: the whole field and nothing past it.
        QCOMPARE(ui()->lineEditMAC->text(), QString(32, 'M'));
        QCOMPARE(ui()->comboBoxTransPolicy->currentIndex(), -1);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = bytesOf(stored());
        QCOMPARE(changedOutside(bytesOf(before), after), QString());
        QCOMPARE(after.mid(72, 4), QByteArray("\xC0\xA8\x01\x0A", 4));

        ui()->checkBoxEnableHSD->setChecked(false);
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(changedOutside(after, bytesOf(stored()), {{116, 1}}), QString());
        QCOMPARE(int(bytesOf(stored())[116]), 0);
    }

    // What the device sent is never refused and goes back as read: ports
    // out of range or on one another, a mask with a gap, a gateway in
    // another subnet.
    void deviceValuesAreNotRefused()
    {
        tagKestrin_NetworkConfig before = networkRecord();
        before.stNetCommon.TCPPort = 0;
        before.stNetCommon.HttpPort = 70000;
        before.stNetOnvif.port = 554;
        before.stNetCommon.Submask.c[1] = 0;
        before.stNetCommon.Gateway.c[0] = 10;
        QVERIFY(openWith(before));
        QCOMPARE(ui()->lineEditTCPPort->text(), QString("0"));
        QCOMPARE(ui()->lineEditHttpPort->text(), QString("70000"));
        const qsizetype notices = TestSeam::recordedNotices().size();
        QCOMPARE(PageHarness::save(page()), 1);
        QVERIFY(TestSeam::recordedNotices().mid(notices).contains("TCP/IP Save Config Success"));
        QCOMPARE(changedOutside(bytesOf(before), bytesOf(stored())), QString());
    }

    // Each part of an address is the decimal number the operator typed:
    // "010" is ten and "089" eighty-nine, never an octal reading.
    void leadingZerosAreDecimal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("010") << "192.168.1.010" << QByteArray("\xC0\xA8\x01\x0A", 4);
        QTest::newRow("089") << "192.168.1.089" << QByteArray("\xC0\xA8\x01\x59", 4);
        QTest::newRow("zeros before every part") << "192.168.001.007" << QByteArray("\xC0\xA8\x01\x07", 4);
    }
    void leadingZerosAreDecimal()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, stored);
        QVERIFY(openWith(networkRecord()));
        setAddress(ui()->lineEditIP, typed);
        // A moved device answers after its move, if at all.
        const int result = PageHarness::save(page());
        QVERIFY2(result == 1 || result == -4, qPrintable(QString::number(result)));
        QCOMPARE(bytesOf(this->stored()).mid(72, 4), stored);
    }

    void refusedSaves_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("notice");
        QTest::newRow("mask with a gap") << "mask" << "255.255.0.255" << "SetSubMarkFailed";
        QTest::newRow("no mask") << "mask" << "0.0.0.0" << "SetSubMarkFailed";
        QTest::newRow("gateway in another subnet") << "gateway" << "192.168.2.1" << "SetGatewayFailed";
        QTest::newRow("no address") << "ip" << "192.168..10" << "IP address error";
        QTest::newRow("empty DNS") << "dns" << "..." << "DNS address error";
        QTest::newRow("kept port") << "tcp" << "34568" << "Port Conflict";
        QTest::newRow("TCP on the HTTP port") << "tcp" << "80" << "TCP Port and Http Port Conflict";
        QTest::newRow("HTTP on the RTSP port") << "http" << "554" << "Http Port and RTSP Port Conflict";
    }
    // A refused save shows why, sends nothing and leaves the page usable.
    void refusedSaves()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, notice);
        QVERIFY(openWith(networkRecord()));
        if (field == "mask")
            setAddress(ui()->lineEditSubmask, value);
        else if (field == "gateway")
            setAddress(ui()->lineEditGateway, value);
        else if (field == "ip")
            setAddress(ui()->lineEditIP, value);
        else if (field == "dns")
            setAddress(ui()->lineEditSecDNS, value);
        else if (field == "tcp")
            ui()->lineEditTCPPort->setText(value);
        else
            ui()->lineEditHttpPort->setText(value);
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(TestSeam::recordedNotices().value(TestSeam::recordedNotices().size() - 1), notice);
        QVERIFY(page()->isEnabled());
        QVERIFY(ui()->lineEditTCPPort->isEnabled());
    }

    // The ONVIF port counts only on a device with ONVIF.
    void onvifPortCountsOnlyWithOnvif()
    {
        QVERIFY(openWith(networkRecord(false)));
        QVERIFY(!ui()->lineEditOnvifPort->isVisible());
        ui()->lineEditOnvifPort->setText("34567");
        QCOMPARE(PageHarness::save(page()), 1);
        QVERIFY(openWith(networkRecord(true)));
        ui()->lineEditOnvifPort->setText("34567");
        QVERIFY(!page()->requestSave());
        QCOMPARE(TestSeam::recordedNotices().last(), QString("TCP Port and Onvif Port Conflict"));
    }

    // DHCP or address adaptation leave address, mask and gateway to the
    // device; the DNS servers stay the operator's.
    void addressBlockFollowsDhcpAndAdaptation()
    {
        QVERIFY(openWith(networkRecord()));
        const auto editable = [] { return ui()->lineEditIP->part(0)->isEnabled(); };
        QVERIFY(editable());
        ui()->checkBoxEnableDHCP->setChecked(true);
        QVERIFY(!editable());
        QVERIFY(!ui()->lineEditGateway->part(3)->isEnabled());
        QVERIFY(ui()->lineEditPrimaryDNS->part(0)->isEnabled());
        ui()->checkBoxEnableADAP->setChecked(true);
        ui()->checkBoxEnableDHCP->setChecked(false);
        QVERIFY(!editable());
        ui()->checkBoxEnableADAP->setChecked(false);
        QVERIFY(editable());
        QCOMPARE(PageHarness::save(page()), 1);
    }

    // Typed keys cannot leave the port range; filled and cleared texts are
    // brought back into it.
    void portEditorsStayInRange()
    {
        QVERIFY(openWith(networkRecord()));
        QLineEdit *http = ui()->lineEditHttpPort;
        http->clear();
        QCOMPARE(http->text(), QString("1"));
        http->selectAll();
        QTest::keyClicks(http, "70000");
        QCOMPARE(http->text(), QString("7000"));
        http->setText("70000");
        QCOMPARE(http->text(), QString("65535"));
    }

    void transferPolicies_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("count");
        QTest::newRow("recorder") << "10.0.0.10" << "secret" << 3;
        QTest::newRow("camera") << "10.0.0.20" << "" << 4;
    }
    void transferPolicies()
    {
        QFETCH(QString, address);
        QFETCH(QString, password);
        QFETCH(int, count);
        m_h.tearDown();
        QVERIFY(m_h.setUp(address.toLatin1().constData(), password.toLatin1().constData()));
        tagKestrin_NetworkConfig record = networkRecord();
        record.stNetCommon.TransferPlan = 3;
        QVERIFY(openWith(record));
        QCOMPARE(ui()->comboBoxTransPolicy->count(), count);
        // A policy the list lacks goes back as it came.
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(stored().stNetCommon.TransferPlan, 3);
    }

    // A failed read: its notice, the form as it was with every control
    // disabled, and nothing that Apply or OK could send.
    void failedReadSendsNothing()
    {
        QVERIFY(openWith(networkRecord()));
        KestrinSim_SetConfigResult(kTcpIp, 0, -3);
        QVERIFY(open(m_h, {}));
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("TCP/IP Get Config Offline"),
                                 PageHarness::kWaitMs);
        QVERIFY(page()->isEnabled());
        QCOMPARE(ui()->lineEditIP->text(), QString("192.168.1.10"));
        QVERIFY(!ui()->lineEditTCPPort->isEnabled());
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        QTest::mouseClick(window()->okButton(), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
    }

    // A record of zeros is a record like any other: the first answer of a
    // showing is taken whatever it holds.
    void zeroRecordIsShown()
    {
        QVERIFY(m_h.seed(kTcpIp, -1, QByteArray(kRecordSize, '\0')));
        QVERIFY(open(m_h, {}));
        QCOMPARE(ui()->lineEditIP->text(), QString("0.0.0.0"));
        QVERIFY(!ui()->checkBoxEnableDHCP->isVisibleTo(page()));
    }

    // An identical answer while the page is shown keeps what is being
    // typed; after leaving and coming back the same record refills it.
    void identicalAnswerKeepsTheEdit()
    {
        QVERIFY(openWith(networkRecord()));
        ui()->lineEditHttpPort->setText("8081");
        emit PageHarness::window()->updateConfig(kTcpIp, m_h.device(), -1, page()->configBuffer(), 1);
        QCOMPARE(ui()->lineEditHttpPort->text(), QString("8081"));
        QVERIFY(open(m_h, {}));
        QCOMPARE(ui()->lineEditHttpPort->text(), QString("80"));
    }
};

ZORVIK_TEST(tst_CNetTCPIPConfig)

} // namespace tst_cnettcpipconfig_cpp
#include "tst_cnettcpipconfig.moc"
