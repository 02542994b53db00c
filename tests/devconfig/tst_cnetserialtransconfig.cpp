/*
 * Tests the serial transfer page by seeding a record, working its lists and editors, and comparing
 * the 84 stored bytes with the seeded ones. The main concern is that the page writes only what was
 * changed: list choices by position, values no item stands for, and names that fill their field.
 * Each test opens the tab first, since the page and form helpers fetch the live page at each call.
 */
#include "netextrapages.h"
#include "testregistry.h"

#include "devconfig/network/cnetserialtransconfig.h"
#include "ui_cnetserialtransconfig.h"

#include <QCheckBox>
#include <QComboBox>

namespace tst_cnetserialtransconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::NetExtra;

namespace {

// Offsets into the record. The fields follow one another: two 4-byte numbers at 4 and 8, the
// address from 12, and the port at 12 + 64 = 76.
constexpr int kSize = 84;
constexpr int kSerialAt = 4;
constexpr int kServerTypeAt = 8;
constexpr int kAddressAt = 12;
constexpr int kAddress = 64;
constexpr int kPortAt = 76;

} // namespace

class tst_CNetSerialTransConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetSerialTransConfig *page() { return Platform::page<CNetSerialTransConfig>(kSerial); }
    static Ui::CNetSerialTransConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kSerial.type, -1, kSize); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // 1 and 0 show "RS232" and "TCP"; "UDP" saves 1; an empty port is
    // refused, naming the field, and nothing is sent.
    void listsByPosition()
    {
        const tagKestrin_NetTransCommData before = serialRecord(true, 1, 0);
        QVERIFY(Platform::openTab(m_h, kSerial, before));
        QCOMPARE(ui()->comboBoxFunc->currentText(), QString("RS232"));
        QCOMPARE(ui()->comboBoxType->currentText(), QString("TCP"));
        QCOMPARE(ui()->lineEditName->text(), QString("collector.example.net"));
        ui()->comboBoxType->setCurrentIndex(1);
        ui()->lineEditPort->clear();
        TestSeam::recordNotices(true);
        // The refused save never reaches the device, so the helper has no answer to report.
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
        QCOMPARE(PageHarness::lastNotice(), QString("HostPort must be between 1 and 65535"));
        // The list already stands on "UDP" here, so equal bytes show that a refusal holds back the
        // valid edits along with the empty port.
        QCOMPARE(stored(), bytesOf(before));
        NetServices::typeInto(ui()->lineEditPort, "6001");
        // The same page saves once the port is filled in, so the refusal has not locked it, and
        // the earlier choice of "UDP" goes out with the port.
        QCOMPARE(PageHarness::save(page()), 1);
        TestSeam::recordNotices(false);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kServerTypeAt), 1);
        QCOMPARE(intAt(after, kPortAt), 6001);
        QCOMPARE(changedOutside(bytesOf(before), after, {{kServerTypeAt, 4}, {kPortAt, 4}}), QString());
    }

    // Values no item carries show no item and go back as they came; a
    // name filling its field shows whole and an edited one keeps its
    // terminator.
    void unknownValuesAndLongNames()
    {
        tagKestrin_NetTransCommData before = serialRecord(true, 7, -2);
        // All 64 bytes are filled and no terminator is left, so the page must stop at the field's
        // length and not run on into the port behind it.
        std::memset(before.ServerAddr, 's', kAddress);
        QVERIFY(Platform::openTab(m_h, kSerial, before));
        QCOMPARE(ui()->comboBoxFunc->currentIndex(), -1);
        QCOMPARE(ui()->comboBoxType->currentIndex(), -1);
        QCOMPARE(ui()->lineEditName->text(), QString(kAddress, 's'));
        QCOMPARE(PageHarness::save(page()), 1);
        // With both lists at index -1 the save must leave 7 and -2 in place; writing the index
        // would turn 7 into -1.
        QCOMPARE(stored(), bytesOf(before));
        ui()->lineEditName->setText(QString(80, 'n'));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(intAt(after, kSerialAt), 7);
        // Of the 80 characters, 63 are kept and the last byte of the field is zero, so the port at
        // 76 is not overrun.
        QCOMPARE(after.mid(kAddressAt, kAddress), QByteArray(63, 'n') + QByteArray(1, '\0'));
        QCOMPARE(changedOutside(bytesOf(before), after, {{kAddressAt, kAddress}}), QString());
    }

    // Switched off, lists and boxes are disabled, the switch usable.
    void switchRulesTheForm()
    {
        QVERIFY(Platform::openTab(m_h, kSerial, serialRecord(false)));
        QVERIFY(ui()->checkBoxEnable->isEnabled());
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->comboBoxFunc, ui()->comboBoxType, ui()->lineEditName,
                                                           ui()->lineEditPort})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // The click alone must enable the form, with no save or new read in between.
        ui()->checkBoxEnable->click();
        QVERIFY(ui()->comboBoxFunc->isEnabled() && ui()->lineEditPort->isEnabled());
    }
};

ZORVIK_TEST(tst_CNetSerialTransConfig)

} // namespace tst_cnetserialtransconfig_cpp
#include "tst_cnetserialtransconfig.moc"
