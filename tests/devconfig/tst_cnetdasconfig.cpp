/*
 * Checks the DAS tab, a single 264-byte record shown as one switch and five line edits. Tests open
 * the tab on a prepared record, type into the fields, save, and compare the stored bytes with the
 * record they began with. Fields that were edited are listed by offset and length, and a
 * difference outside them fails the test.
 */
#include "platformpages.h"
#include "testregistry.h"

#include "devconfig/network/cnetdasconfig.h"
#include "ui_cnetdasconfig.h"

#include <QCheckBox>

namespace tst_cnetdasconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Platform;

namespace {

constexpr int kServerAt = 1;
// The address ends at 1 + 64 = 65 and the four-byte port starts at the next multiple of four, 68.
// The three texts then follow without gaps, and the last ends at 200 + 64 = 264, the record's
// size.
constexpr int kPortAt = 68;
constexpr int kUserAt = 72;
constexpr int kPasswordAt = 136;
constexpr int kSerialAt = 200;
constexpr int kText = 64;

} // namespace

class tst_CNetDASConfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static CNetDASConfig *page() { return Platform::page<CNetDASConfig>(kDas); }
    static Ui::CNetDASConfig *ui() { return page()->form(); }
    QByteArray stored() const { return m_h.stored(kDas.type, -1, 264); }

    // Holds the fields that the switch governs, so a new one has to be added here to be covered by
    // fieldsFollowTheSwitch.
    QList<QLineEdit *> edits() const
    {
        return {ui()->lineEditSerialNO, ui()->lineEditServerAddr, ui()->lineEditServerPort, ui()->lineEditUserName,
                ui()->lineEditPassword};
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    // Switched off, every field is disabled until the box is set; an empty
    // port is saved as 0.
    void fieldsFollowTheSwitch()
    {
        const tagKestrin_DASSerConfig before = dasRecord(false);
        QVERIFY(openTab(m_h, kDas, before));
        QCOMPARE(ui()->lineEditSerialNO->text(), QString("SN-0042"));
        QCOMPARE(ui()->lineEditServerAddr->text(), QString("das.example.net"));
        QCOMPARE(ui()->lineEditServerPort->text(), QString("9500"));
        QCOMPARE(ui()->lineEditPassword->echoMode(), QLineEdit::Password);
        for (QLineEdit *e : edits())
            QVERIFY2(!e->isEnabled(), qPrintable(e->objectName()));
        ui()->checkBoxEnable->click();
        for (QLineEdit *e : edits())
            QVERIFY2(e->isEnabled(), qPrintable(e->objectName()));
        NetServices::typeInto(ui()->lineEditServerPort, "0");
        QCOMPARE(ui()->lineEditServerPort->text(), QString("0"));
        // The record came with port 9500, so the 0 found after the save shows that the empty field
        // was written and not skipped.
        ui()->lineEditServerPort->clear();
        QCOMPARE(PageHarness::save(page()), 1);
        QCOMPARE(intAt(stored(), kPortAt), 0);
        // Byte 0 is the switch, which the click has changed.
        QCOMPARE(changedOutside(bytesOf(before), stored(), {{0, 1}, {kPortAt, 4}}), QString());
    }

    // Texts that fill their 64 bytes show whole and stay within them; typed
    // ones stop at 63 bytes and keep their terminator.
    void textsStayInTheirFields()
    {
        tagKestrin_DASSerConfig r = dasRecord(true);
        std::memset(r.userName, 'u', sizeof r.userName);
        std::memset(r.serAddr, 'a', sizeof r.serAddr);
        QVERIFY(openTab(m_h, kDas, r));
        QCOMPARE(ui()->lineEditUserName->text(), QString(kText, 'u'));
        QCOMPARE(ui()->lineEditServerAddr->text(), QString(kText, 'a'));
        NetServices::typeInto(ui()->lineEditPassword, QString(70, 'p'));
        NetServices::typeInto(ui()->lineEditSerialNO, QString(70, 's'));
        QCOMPARE(ui()->lineEditPassword->text().size(), 63);
        // One character too many to leave room for a terminator: 64 are set, and 63 and a zero
        // byte are stored.
        ui()->lineEditServerAddr->setText(QString(kText, 'b'));
        QCOMPARE(PageHarness::save(page()), 1);
        const QByteArray after = stored();
        QCOMPARE(after.mid(kPasswordAt, kText), QByteArray(63, 'p') + QByteArray(1, '\0'));
        QCOMPARE(after.mid(kSerialAt, kText), QByteArray(63, 's') + QByteArray(1, '\0'));
        QCOMPARE(after.mid(kServerAt, kText), QByteArray(63, 'b') + QByteArray(1, '\0'));
        // The user name was not edited, so it keeps its 64th character, whereas the edited
        // address, just as full when read, now ends in a zero.
        QCOMPARE(after.mid(kUserAt, kText), QByteArray(kText, 'u'));
        QCOMPARE(changedOutside(bytesOf(r), after, {{kPasswordAt, kText}, {kSerialAt, kText}, {kServerAt, kText}}),
                 QString());
    }
};

ZORVIK_TEST(tst_CNetDASConfig)

} // namespace tst_cnetdasconfig_cpp
#include "tst_cnetdasconfig.moc"
