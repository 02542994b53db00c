/*
 * Checks the page that edits one network service's switch and port against a simulated device. A
 * test puts a known record on the device, opens the tab on it, works the form's widgets, and
 * compares either the widgets or the bytes the device holds after a save. The harness is set up
 * before each test and torn down after it, and the page is looked up again at each use.
 */
#include "netservicepages.h"
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/network/cnetmobileconfig.h"
#include "ui_cnetmobileconfig.h"

#include <QCheckBox>

namespace tst_cnetmobileconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetServices;

namespace {

constexpr int kMobile = 19;
constexpr int kMobileByte = net(NetServerFunction_MOBILE);
// Byte offset of the port in the stored record; the port is read and compared there as 4 bytes.
constexpr int kPortAt = 72;

tagKestrin_NetMoblieConfig mobileRecord(bool enable)
{
    return patterned<tagKestrin_NetMoblieConfig>([&](tagKestrin_NetMoblieConfig &r) {
        r.bEnable = enable;
        r.Server.Port = 34599;
    });
}

} // namespace

class tst_CNetMobileConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetMobileConfig *page() { return Network::tab<CNetMobileConfig>("Mobile"); }
    static Ui::CNetMobileConfig *ui() { return page()->form(); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The switch rules the port editor; a port edited while the service is
    // off is saved all the same; a cleared one is refused, naming the field,
    // and nothing is sent.
    void portIsSavedInEveryState_data()
    {
        QTest::addColumn<bool>("enable");
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("saved");
        QTest::newRow("on") << true << "8000" << 8000;
        QTest::newRow("off") << false << "8001" << 8001;
        QTest::newRow("cleared") << true << "" << PageHarness::kNoAnswer;
    }
    void portIsSavedInEveryState()
    {
        QFETCH(bool, enable);
        QFETCH(QString, port);
        QFETCH(int, saved);
        const tagKestrin_NetMoblieConfig before = mobileRecord(enable);
        QVERIFY(openTab(m_h, kMobile, before, "Mobile", {kMobileByte}));
        QCOMPARE(ui()->lineEditHostPort->text(), QString("34599"));
        QCOMPARE(ui()->lineEditHostPort->isEnabled(), enable);
        // setText also works on a disabled editor, which the "off" row needs: keyboard input would
        // not reach the field there.
        ui()->lineEditHostPort->setText(port);
        // kNoAnswer in the saved column marks the refused row, since no port number comes out of
        // it.
        if (saved == PageHarness::kNoAnswer) {
            TestSeam::recordNotices(true);
            QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
            QCOMPARE(PageHarness::lastNotice(), QString("Port must be between 1 and 65535"));
            TestSeam::recordNotices(false);
            QCOMPARE(m_h.stored(kMobile, -1, 208), bytesOf(before));
            return;
        }
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = m_h.stored(kMobile, -1, 208);
        QCOMPARE(intAt(after, kPortAt), saved);
        // Apart from the port's 4 bytes, the record must come back as it was opened, the switch
        // included.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kPortAt, 4}}), QString());
    }

    void switchRulesThePort()
    {
        QVERIFY(openTab(m_h, kMobile, mobileRecord(true), "Mobile", {kMobileByte}));
        QTest::mouseClick(ui()->checkBoxEnableMobile, Qt::LeftButton);
        QVERIFY(!ui()->lineEditHostPort->isEnabled());
        QTest::mouseClick(ui()->checkBoxEnableMobile, Qt::LeftButton);
        QVERIFY(ui()->lineEditHostPort->isEnabled());
        // The last 0 would make 70000, above 65535, so the editor keeps 7000. The second click
        // above has to enable the field first.
        typeInto(ui()->lineEditHostPort, "70000");
        QCOMPARE(ui()->lineEditHostPort->text(), QString("7000"));
    }
};

ZORVIK_TEST(tst_CNetMobileConfig)

} // namespace tst_cnetmobileconfig_cpp
#include "tst_cnetmobileconfig.moc"
