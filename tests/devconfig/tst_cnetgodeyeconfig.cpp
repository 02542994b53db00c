/*
 * Drives the page for one device record through loading, editing and saving, then compares the
 * bytes the device holds afterwards with those it was given. Each test builds a record with
 * godEyeRecord, shows it with openTab, edits the form's widgets and calls PageHarness::save before
 * it reads stored(). The harness member is set up and torn down around every test, so no record
 * carries over from one to the next.
 */
#include "platformpages.h"
#include "testregistry.h"

#include "devconfig/network/cnetgodeyeconfig.h"
#include "ui_cnetgodeyeconfig.h"

#include <QCheckBox>
#include <QLabel>

namespace tst_cnetgodeyeconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

// Byte offsets in the 140-byte record. The switch is byte 0 and the main text fills 1 to 64. Its
// port is an int, so it starts at the next multiple of four, 68. The extra text fills 72 to 135
// and its port follows at 136 without a gap.
constexpr int kMainAt = 1;
constexpr int kMainPortAt = 68;
constexpr int kExtraAt = 72;
constexpr int kExtraPortAt = 136;
constexpr int kText = 64;

} // namespace

class tst_CNetGodEyeConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetGodEyeConfig *page() { return Platform::page<CNetGodEyeConfig>(kGodEye); }
    static Ui::CNetGodEyeConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kGodEye.type, -1, 140); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Switched off, the four fields are disabled; the hints show their keys
    // until a translation words them.  An empty extra server and ports that
    // are no numbers are saved as an empty text and 0.
    void switchAndEmptyFields()
    {
        const tagKestrin_NetGodEyeConfig before = godEyeRecord(false);
        QVERIFY(openTab(m_h, kGodEye, before));
        QCOMPARE(ui()->lineEditMainAddress->text(), QString("eye.example.net"));
        QCOMPARE(ui()->lineEditExtraPort->text(), QString("8001"));
        QCOMPARE(ui()->labelMainAddressTips->text(), QString("AddressTips"));
        QCOMPARE(ui()->labelExtraPortTips->text(), QString("PortTips"));
        for (QLineEdit *e : {ui()->lineEditMainAddress, ui()->lineEditMainPort, ui()->lineEditExtraAddress,
                             ui()->lineEditExtraPort})
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        // The record came with the switch off, so this one click turns it on. The fields must be
        // enabled before text can be typed into them.
        ui()->checkBoxEnable->click();
        QVERIFY(ui()->lineEditExtraAddress->isEnabled());
        ui()->lineEditExtraAddress->clear();
        NetServices::typeInto(ui()->lineEditMainPort, "x");
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.mid(kExtraAt, kText), QByteArray(kText, '\0'));
        QCOMPARE(intAt(after, kMainPortAt), 0);
        // The pairs are offset and length. The main text and the extra port are not listed, so a
        // save that touched either would fail here.
        QCOMPARE(changedOutside(bytesOf(before), after, {{0, 1}, {kExtraAt, kText}, {kMainPortAt, 4}}), QString());
    }

    // Addresses that fill their 64 bytes show whole and stay within them;
    // typed ones stop at 63 characters.
    void addressesStayInTheirFields()
    {
        tagKestrin_NetGodEyeConfig r = godEyeRecord(true);
        // No terminator is left in the field, so a reader that looked for one would run on into
        // the bytes before the port.
        std::memset(r.MainSeverName, 'm', sizeof r.MainSeverName);
        QVERIFY(openTab(m_h, kGodEye, r));
        QCOMPARE(ui()->lineEditMainAddress->text(), QString(kText, 'm'));
        NetServices::typeInto(ui()->lineEditExtraAddress, QString(70, 'x'));
        QCOMPARE(ui()->lineEditExtraAddress->text().size(), 63);
        ui()->lineEditMainAddress->setText(QString(kText, 'n'));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        // Of the 64 letters set, 63 are stored, because the last byte is kept for the terminator.
        QCOMPARE(after.mid(kMainAt, kText), QByteArray(63, 'n') + QByteArray(1, '\0'));
        QCOMPARE(after.mid(kExtraAt, kText), QByteArray(63, 'x') + QByteArray(1, '\0'));
        QCOMPARE(intAt(after, kExtraPortAt), 8001);
        QCOMPARE(changedOutside(bytesOf(r), after, {{kMainAt, kText}, {kExtraAt, kText}}), QString());
    }
};

ZORVIK_TEST(tst_CNetGodEyeConfig)

} // namespace tst_cnetgodeyeconfig_cpp
#include "tst_cnetgodeyeconfig.moc"
