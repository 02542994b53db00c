/*
 * Checks the form of a platform page against the 144-byte record it loads and saves: which widgets
 * are shown and enabled, how the operator list maps to a number, and how texts are cut to their
 * fields. Each test loads a record built by localSdkRecord, edits through the widgets, saves, and
 * compares the stored bytes by offset. Ranges that were not edited are compared too, so a stray
 * write elsewhere in the record makes a test fail.
 */
#include "platformpages.h"
#include "testregistry.h"

#include "devconfig/network/cnetlocalsdkplatformconfig.h"
#include "ui_cnetlocalsdkplatformconfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace tst_cnetlocalsdkplatformconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

// Two ints, the switch and the operator, take the first 8 bytes. Four text fields of 32 bytes
// follow at 8, 40, 72 and 104, and the address comes after them at 136 as four bytes.
constexpr int kEnableAt = 0;
constexpr int kIspAt = 4;
constexpr int kServiceAt = 8;
constexpr int kIdAt = 40;
constexpr int kUserAt = 72;
constexpr int kPasswordAt = 104;
constexpr int kHostAt = 136;
constexpr int kField = 32;

} // namespace

class tst_CNetLocalSDKPlatformConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetLocalSDKPlatformConfig *page() { return Platform::page<CNetLocalSDKPlatformConfig>(kLocalSdk); }
    static Ui::CNetLocalSDKPlatformConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kLocalSdk.type, -1, 144); }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // The six operators by key; the right-hand column stays hidden; the
    // switch rules the list and every field and is written as 0 or 1.
    void formAndSwitch()
    {
        const tagKestrin_NetLocalSdkNetPlatformConfig before = localSdkRecord(false);
        QVERIFY(openTab(m_h, kLocalSdk, before));
        QCOMPARE(comboTexts(ui()->comboBoxNetISP),
                 QStringList({"ISP_AUTO", "ISP_TELCOM", "ISP_UNIONCOM", "ISP_CNC", "ISP_MOBILE", "ISP_USER"}));
        QCOMPARE(ui()->comboBoxNetISP->currentIndex(), 2);
        // These are asked with isVisibleTo(), which reports a widget as hidden only if it or a
        // parent below the page was hidden.
        for (QWidget *w : std::initializer_list<QWidget *>{ui()->labelDeviceName, ui()->lineEditDeviceName,
                                                           ui()->labelDomionID, ui()->lineEditDomionID,
                                                           ui()->groupBoxMediaMode, ui()->groupBoxPlaybackMode})
            QVERIFY2(!w->isVisibleTo(page()), qPrintable(w->objectName()));
        QVERIFY(!ui()->comboBoxNetISP->isEnabled());
        QVERIFY(!ui()->lineEditNetService->isEnabled());
        QCOMPARE(ui()->lineEditIPAddress->text(), QString("10.0.0.9"));
        ui()->checkBoxEnable->click();
        QVERIFY(ui()->comboBoxNetISP->isEnabled());
        QVERIFY(ui()->lineEditIPAddress->isEnabled());
        ui()->comboBoxNetISP->setCurrentIndex(4);
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        // The switch is read as a whole int, so all four bytes count and not just the first.
        QCOMPARE(intAt(after, kEnableAt), 1);
        // The stored value is the index in the list, so choosing item 4, ISP_MOBILE, saves 4.
        QCOMPARE(intAt(after, kIspAt), 4);
        QCOMPARE(changedOutside(bytesOf(before), after, {{kEnableAt, 4}, {kIspAt, 4}}), QString());
    }

    // An operator outside the list shows no item and goes back as read; an
    // address that is none is saved as 0 and reads "0.0.0.0" next time.
    void keepsIspAndZeroesBadAddress()
    {
        // The list has the indexes 0 to 5, so 9 has no item to select. The save must then keep the
        // loaded number and not write the -1 of the empty selection.
        QVERIFY(openTab(m_h, kLocalSdk, localSdkRecord(true, 9)));
        QCOMPARE(ui()->comboBoxNetISP->currentIndex(), -1);
        NetServices::typeInto(ui()->lineEditIPAddress, "abc");
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), kIspAt), 9);
        QCOMPARE(intAt(stored(), kHostAt), 0);
        // Opened without giving the device a new record, so the page reads back what the save
        // above left there.
        QVERIFY(Network::open(m_h, {kLocalSdk.gate}) && Network::selectTab(kLocalSdk.title));
        QCOMPARE(ui()->lineEditIPAddress->text(), QString("0.0.0.0"));
    }

    // 16 characters may be typed; a text is cut at 31 bytes on a character
    // boundary; texts that fill their 32 bytes show whole and stay in them.
    void textsFitTheirFields()
    {
        tagKestrin_NetLocalSdkNetPlatformConfig r = localSdkRecord(true);
        // The service and ID fields lie side by side and neither has a terminator. The first text
        // must end after 32 letters and not run on into the second.
        std::memset(r.sServerName, 's', sizeof r.sServerName);
        std::memset(r.ID, 'i', sizeof r.ID);
        QVERIFY(openTab(m_h, kLocalSdk, r));
        QCOMPARE(ui()->lineEditNetService->text(), QString(kField, 's'));
        QCOMPARE(ui()->lineEditID->text(), QString(kField, 'i'));
        NetServices::typeInto(ui()->lineEditUserName, QString(20, 'u'));
        QCOMPARE(ui()->lineEditUserName->text(), QString(16, 'u'));
        // Two bytes each in the local encoding: 15 fit in 31 bytes.
        ui()->lineEditPassWord->setText(QString(20, QChar(0x5BC6)));
        // The line edit cuts the 20 characters to 16. Those would need 32 bytes, one more than the
        // 31 allowed, so the save drops another whole character.
        QCOMPARE(ui()->lineEditPassWord->text().size(), 16);
        ui()->lineEditNetService->setText(QString(kField, 't'));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.mid(kUserAt, 17), QByteArray(16, 'u') + QByteArray(1, '\0'));
        // 15 characters make 30 bytes, and the two left over are zero. Cutting at byte 31 would
        // have stored half a character.
        QCOMPARE(after.mid(kPasswordAt, kField), LocalText::toLocal8(QString(15, QChar(0x5BC6))) + QByteArray(2, '\0'));
        QCOMPARE(after.mid(kServiceAt, kField), QByteArray(31, 't') + QByteArray(1, '\0'));
        // The ID was not edited, so it keeps all 32 letters, while the edited service text above
        // gives up its last byte for a terminator.
        QCOMPARE(after.mid(kIdAt, kField), QByteArray(kField, 'i'));
        QCOMPARE(changedOutside(bytesOf(r), after, {{kUserAt, kField}, {kPasswordAt, kField}, {kServiceAt, kField}}),
                 QString());
    }
};

ZORVIK_TEST(tst_CNetLocalSDKPlatformConfig)

} // namespace tst_cnetlocalsdkplatformconfig_cpp
#include "tst_cnetlocalsdkplatformconfig.moc"
