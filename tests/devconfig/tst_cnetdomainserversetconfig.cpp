/*
 * Seeds a heartbeat record, opens its page, works the widgets and compares what a save stored with
 * what was seeded. The harness is set up before each test and torn down after it, so a test has to
 * open the page itself before it touches a widget. Saved values are read as raw bytes at fixed
 * offsets, which also shows a write that lands in the wrong place.
 */
#include "platformpages.h"
#include "testregistry.h"

#include "devconfig/network/cnetdomainserversetconfig.h"
#include "ui_cnetdomainserversetconfig.h"

#include <QCheckBox>

namespace tst_cnetdomainserversetconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

// Byte offsets in the saved record, each the start of a 4-byte integer. They serve both to read
// the value and to exempt it from the unchanged-bytes check.
constexpr int kIntervalAt = 4;
constexpr int kPortAt = 72;

} // namespace

class tst_CNetDomainServerSetConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetDomainServerSetConfig *page() { return Platform::page<CNetDomainServerSetConfig>(kHeartbeat); }
    static Ui::CNetDomainServerSetConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kHeartbeat.type, -1, 228); }

    // The fields that follow the enable box. lineEdit_3 is left out because it has to stay
    // editable while the box is off.
    QList<QLineEdit *> ruled() const
    {
        return {ui()->lineEditServerName, ui()->lineEditHostPort, ui()->lineEditUserName, ui()->lineEditPassword};
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Switched off on a fresh page, the four fields are disabled; "Heart"
    // shows the interval and stays editable.
    void freshPageSwitchedOff()
    {
        QVERIFY(openTab(m_h, kHeartbeat, heartbeatRecord(false)));
        QVERIFY(!ui()->checkBoxEnable->isChecked());
        for (QLineEdit *e : ruled())
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        QVERIFY(ui()->lineEdit_3->isEnabled());
        QCOMPARE(ui()->lineEdit_3->text(), QString("15"));
        QCOMPARE(ui()->lineEditServerName->text(), QString("beat.example.net"));
        ui()->checkBoxEnable->click();
        for (QLineEdit *e : ruled())
            QVERIFY2(e->isEnabled(), qPrintable(e->objectName()));
    }

    // "Heart" takes digits only and is saved at offset 4; a port that is no
    // number is saved as 0.
    void heartIsTheInterval()
    {
        const tagKestrin_NetQeltHeartbeatConfig before = heartbeatRecord(true);
        QVERIFY(openTab(m_h, kHeartbeat, before));
        // The field drops the "x", so 30 is left to be saved.
        NetServices::typeInto(ui()->lineEdit_3, "3x0");
        QCOMPARE(ui()->lineEdit_3->text(), QString("30"));
        NetServices::typeInto(ui()->lineEditHostPort, "port");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kIntervalAt), 30);
        QCOMPARE(intAt(after, kPortAt), 0);
        // Only bytes 4 to 7 and 72 to 75 may differ from the seeded record.
        QCOMPARE(changedOutside(bytesOf(before), after, {{kIntervalAt, 4}, {kPortAt, 4}}), QString());
    }
};

ZORVIK_TEST(tst_CNetDomainServerSetConfig)

} // namespace tst_cnetdomainserversetconfig_cpp
#include "tst_cnetdomainserversetconfig.moc"
