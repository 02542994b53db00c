/*
 * Checks the RTSP tab: refused ports, the switch that rules the port editor, a failed read, and a
 * walk from the main window that also involves the TCP/IP tab. Both tabs work on the same network
 * record, which is why a port saved on one can collide with a port typed on the other. Tests seed
 * that record, open the window, edit, and then look at the recorded notices and at the bytes the
 * device keeps. Notices are recorded from init() to cleanup(), and a forced read result has to be
 * put back before the next test.
 */
#include "networkpages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "shell/czorvikmainwidget.h"
#include "ui_cnetrtspconfig.h"
#include "ui_cnettcpipconfig.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>

namespace tst_cnetrtspconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Network;

namespace {

// The place of the RTSP flag among the device's capability bytes: the start of the network server
// group plus the index within it. Opening the window with this byte makes the RTSP tab available.
constexpr int kRtspByte = SystemFunctionByte::kNetServer + NetServerFunction_RTSP;

} // namespace

class tst_CNetRTSPConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetRTSPConfig *page() { return tab<CNetRTSPConfig>("RTSP"); }
    static Ui::CNetRTSPConfig *ui() { return page()->form(); }

    bool openRtsp(const tagKestrin_NetworkConfig &record)
    {
        // The record must be seeded before the window opens, because opening is what makes the
        // pages read. The chain stops at the first step that fails.
        return m_h.seed(kTcpIp, -1, record) && open(m_h, {kRtspByte}) && selectTab("RTSP");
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
        // Put back here and not at the end of the test that changes it, because a failing QVERIFY
        // leaves that test early and the forced -3 would carry over into the next one.
        KestrinSim_SetConfigResult(kRtsp, 0, 1);
        m_h.tearDown();
    }

    void refusedPorts_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("notice");
        // A clash with the TCP port has a notice naming both ports, while a port that is kept gets
        // the general one.
        QTest::newRow("the device's TCP port") << "34567" << "TCP Port and RTSP Port Conflict";
        QTest::newRow("a kept port") << "34570" << "Port Conflict";
    }
    void refusedPorts()
    {
        QFETCH(QString, port);
        QFETCH(QString, notice);
        QVERIFY(openRtsp(networkRecord()));
        ui()->lineEditPort->setText(port);
        QSignalSpy sent(page(), &CConfigPageBase::saveConfig);
        // Pressing Apply takes the same way through the window as an operator does, so a refusal
        // has to hold there too: no saveConfig signal, a notice, and a page that is still enabled.
        QTest::mouseClick(window()->applyButton(), Qt::LeftButton);
        QCOMPARE(sent.size(), 0);
        QCOMPARE(TestSeam::recordedNotices().last(), notice);
        QVERIFY(page()->isEnabled());
    }

    // The server switch rules the port editor; a server switched off keeps
    // its port, and only the two RTSP fields change.
    void switchedOffServerKeepsItsPort()
    {
        const tagKestrin_NetworkConfig before = networkRecord();
        QVERIFY(openRtsp(before));
        QCOMPARE(ui()->lineEditPort->text(), QString("554"));
        QVERIFY(!ui()->checkBoxEnableRTP->isVisible());
        ui()->checkBoxEnable->setChecked(false);
        QVERIFY(!ui()->lineEditPort->isEnabled());
        // setText() works on a disabled editor, so 1554 in place of 554 shows that the save takes
        // the port from the editor even while the server is off.
        ui()->lineEditPort->setText("1554");
        QCOMPARE(PageHarness::save(page()), 1);
        const tagKestrin_NetworkConfig after = stored();
        QCOMPARE(after.stNetRTSPConfig.Server.Port, 1554);
        QCOMPARE(int(after.stNetRTSPConfig.bServer), 0);
        // The byte at 2608 is the server switch and the four from 2680 are the port; the rest of
        // the record, TCP/IP settings included, must be the same as before.
        QCOMPARE(changedOutside(bytesOf(before), bytesOf(after),
                                {{2608, 1}, {2680, 4}}),
                 QString());
    }

    // A cleared port editor reads 1 as soon as the cursor moves.
    void clearedPortReadsOne()
    {
        QVERIFY(openRtsp(networkRecord()));
        ui()->lineEditPort->setFocus();
        // The cursor goes to the end without selecting, so three Backspaces take 554 to 55, to 5
        // and to nothing, at which point the editor puts in 1.
        ui()->lineEditPort->end(false);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(ui()->lineEditPort, Qt::Key_Backspace);
        QCOMPARE(ui()->lineEditPort->text(), QString("1"));
    }

    // A failed read: the RTSP notice and every control disabled, even the
    // port of a server that is on.
    void failedReadDisablesTheForm()
    {
        QVERIFY(m_h.seed(kTcpIp, -1, networkRecord()));
        // The 0 picks the read, not the save, and the result must be set before the window opens
        // since the read starts there. Only the RTSP read is made to fail; the result of the
        // TCP/IP read is left alone.
        KestrinSim_SetConfigResult(kRtsp, 0, -3);
        QVERIFY(open(m_h, {kRtspByte}));
        QVERIFY(selectTab("RTSP"));
        QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains("RTSP Get Config Offline"), PageHarness::kWaitMs);
        // The page as a whole stays enabled, so the controls have to be disabled one by one, and
        // requestSave() must refuse because no record was read.
        QVERIFY(page()->isEnabled());
        QVERIFY(!ui()->checkBoxEnable->isEnabled());
        QVERIFY(!ui()->lineEditPort->isEnabled());
        QVERIFY(!page()->requestSave());
    }

    // The operator's road: the home tile, the device in the tree, "Network";
    // what OK stores is what the next showing reads, and a port saved on the
    // RTSP tab is what the TCP/IP tab checks against next.
    void fromTheMainWindow()
    {
        // init() has already set the harness up, so that session is ended before another is
        // started with its own arguments.
        m_h.tearDown();
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        TestSeam::recordNotices(true);
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        PageHarness::openFromMainWindow(mainWindow, m_h.device(), CapabilityRules::GroupGeneral,
                                        CapabilityRules::Func_Network, "Network");
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // itself before it uses a window that may not be there.
        if (QTest::currentTestFailed())
            return;
        CDeviceConfigWidget *w = PageHarness::window();
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(window()));
        auto *tcp = tab<CNetTCPIPConfig>("TCP/IP");
        QVERIFY(tcp);
        // The read is answered later; typing before the page can save would let the arriving
        // record overwrite the edit.
        QTRY_VERIFY_WITH_TIMEOUT(tcp->canSave() && tcp->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(tcp->form()->lineEditIP->text(), QString("10.0.0.10"));
        tcp->form()->lineEditHttpPort->setText("8080");
        QTest::mouseClick(window()->okButton(), Qt::LeftButton);
        QCOMPARE(w->stack()->currentWidget(), static_cast<QWidget *>(w->configPanel()));
        // OK goes back to the panel at once while the save is still under way, so the stored HTTP
        // port, the int at byte 84, is polled.
        QTRY_COMPARE_WITH_TIMEOUT(intAt(m_h.stored(kTcpIp, -1, kRecordSize), 84), 8080, PageHarness::kWaitMs);

        w->onFunctionSelected(CapabilityRules::Func_Network);
        QTRY_VERIFY_WITH_TIMEOUT(tcp->canSave() && tcp->isEnabled(), PageHarness::kWaitMs);
        QCOMPARE(tcp->form()->lineEditHttpPort->text(), QString("8080"));
        QVERIFY(selectTab("RTSP"));
        page()->form()->lineEditPort->setText("1554");
        QCOMPARE(PageHarness::save(page()), 1);

        QVERIFY(selectTab("TCP/IP"));
        w->onReturnMainPanel();
        w->onFunctionSelected(CapabilityRules::Func_Network);
        QTRY_VERIFY_WITH_TIMEOUT(tcp->canSave() && tcp->isEnabled(), PageHarness::kWaitMs);
        // 1554 clashes only if this page has read the record again since the RTSP save; against
        // the earlier RTSP port the same number would not collide.
        tcp->form()->lineEditTCPPort->setText("1554");
        QVERIFY(!tcp->requestSave());
        QCOMPARE(TestSeam::recordedNotices().last(), QString("TCP Port and RTSP Port Conflict"));
    }
};

ZORVIK_TEST(tst_CNetRTSPConfig)

} // namespace tst_cnetrtspconfig_cpp
#include "tst_cnetrtspconfig.moc"
