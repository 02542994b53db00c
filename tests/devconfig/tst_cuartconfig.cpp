/*
 * Checks the serial port page cuartconfig: how it fills its lists from a device record and which
 * bytes it writes back. uartRecord() fills the whole record with a byte pattern, so a byte that
 * the page changes by mistake shows up when the saved record is compared. The usual course is
 * open(), which binds, seeds and shows, then perhaps a change to one control, then saveAndRead(),
 * which saves and fetches what the device now holds. The rule behind many of the tests is that
 * values the lists cannot show go back to the device as they were read.
 */
#include "maintenancepages.h"
#include "testregistry.h"

#include "devconfig/system/serial/cuartconfig.h"
#include "ui_cuartconfig.h"

#include <QComboBox>
#include <QTest>
#include <QToolButton>
#include <cstring>

namespace tst_cuartconfig_cpp {

using namespace ZorvikTest;
using namespace ZorvikTest::Maintenance;

namespace {

constexpr int kType = 67;
// The record's full size. uartRecord() writes this many bytes into a tagKestrin_UARTConfig and
// several tests copy as many back into one, so it must never be larger than the struct.
constexpr int kSize = 3308;

// Clears the whole field first, so nothing of the pattern stays behind a short name. A name as
// long as the field fills it without a terminator, and a longer one is cut.
void setName(char *field, const char *name)
{
    std::memset(field, 0, kKestrinComNameBytes);
    std::memcpy(field, name, qMin<size_t>(std::strlen(name), kKestrinComNameBytes));
}

// Recognisable bytes everywhere, the first port named "GPS" (its field's
// tail left with those bytes), the list "None", "GPS".
tagKestrin_UARTConfig uartRecord()
{
    tagKestrin_UARTConfig u;
    auto *bytes = reinterpret_cast<unsigned char *>(&u);
    // The pattern repeats only after 256 bytes: it starts 1, 6, 11, and byte 51 is 256, stored as
    // 0.
    for (int i = 0; i < kSize; ++i)
        bytes[i] = static_cast<unsigned char>(i * 5 + 1);
    // Four bytes are copied, the three letters and the terminator. Byte 4 of the name is still 21
    // from the pattern, which shows whether a save keeps the tail.
    std::memcpy(u.stUartCfgs.vCommConfig[0].iProtocolName, "GPS", 4);
    // Data bits 7, stop bits 2, parity 4 and 9600 baud. The parity is an index into the page's
    // list, where 4 is "Space".
    u.stUartCfgs.vCommConfig[0].aCommAttri = tagKestrin_COMAttr{7, 2, 4, 9600};
    // Has to be set after the pattern, which would otherwise leave a meaningless count of names
    // here.
    u.stUartFunc.nProNum = 2;
    setName(u.stUartFunc.vCommProtocol[0], "None");
    setName(u.stUartFunc.vCommProtocol[1], "GPS");
    return u;
}

} // namespace

class tst_cuartconfig : public QObject
{
    Q_OBJECT
    PageHarness m_h;

    static cuartconfig *page() { return windowPage<cuartconfig>(CapabilityRules::Func_Uart); }
    static Ui::cuartconfig *ui() { return page()->form(); }

    // True only says that the record was seeded and the page shown; with a failing read it is true
    // as well, as failedReadLeavesOnlyCancel() needs.
    bool open(const tagKestrin_UARTConfig &record)
    {
        if (!bindAndAnswer(m_h.device(), -1))
            return false;
        const QByteArray bytes = bytesOf(record);
        if (KestrinSim_SeedConfigRecord(m_h.device(), -1, kType, bytes.constData(), kSize) != 1)
            return false;
        return PageHarness::showRead(page());
    }
    // An unsuccessful save gives an empty array, which then fails the caller's comparison of size
    // or content.
    QByteArray saveAndRead()
    {
        if (PageHarness::save(page()) != 1)
            return {};
        return m_h.stored(kType, -1, kSize);
    }

private slots:
    void init() { QVERIFY(m_h.setUp()); }
    void cleanup() { m_h.tearDown(); }

    void placeholdersBeforeTheFirstAnswer()
    {
        // Never shown and without a device, so the lists hold what the page puts in by itself.
        // "General" and the two after it are gone once a device sends its own shorter list.
        cuartconfig fresh;
        QCOMPARE(fresh.objectName(), QString("cuartconfig"));
        QCOMPARE(comboTexts(fresh.form()->comboBoxFunction),
                 QStringList({"None", "GPS", "General", "Ranging", "Transparent"}));
        QCOMPARE(comboTexts(fresh.form()->comboBoxPartity), QStringList({"None", "Odd", "Even", "Mark", "Space"}));
        QCOMPARE(fresh.form()->comboBoxBaudRate->count(), 8);
    }

    void functionFromTheDevicesOwnList()
    {
        const tagKestrin_UARTConfig read = uartRecord();
        QVERIFY(open(read));
        QCOMPARE(comboTexts(ui()->comboBoxFunction), QStringList({"None", "GPS"}));
        QCOMPARE(ui()->comboBoxFunction->currentIndex(), 1);
        QCOMPARE(ui()->comboBoxBaudRate->currentText(), QString("9600"));
        QCOMPARE(ui()->comboBoxPartity->currentText(), QString("Space"));
        QCOMPARE(ui()->comboBoxStopBits->currentText(), QString("2"));
        QCOMPARE(ui()->comboBoxDataBits->currentText(), QString("7"));
        const QByteArray after = saveAndRead();
        QCOMPARE(after.size(), kSize);
        // Untouched, the record goes back as read: the function's name with
        // whatever its field holds after the terminator, too.
        QCOMPARE(after, bytesOf(read));
    }

    // The page test in the typed harness's words: seed, open, change one
    // control, save, and nothing but that field's bytes changed.
    void oneControlChangesOneField()
    {
        // The typed harness calls take the type's record and work out its bytes themselves, so
        // kSize is not needed in this test.
        const tagKestrin_UARTConfig seeded = uartRecord();
        QVERIFY(m_h.seed(kType, -1, seeded));
        QVERIFY(m_h.open(page(), -1));
        ui()->comboBoxBaudRate->setCurrentText(QStringLiteral("115200"));
        const auto saved = m_h.saveAndRead<tagKestrin_UARTConfig>(page(), -1);
        QCOMPARE(saved.stUartCfgs.vCommConfig[0].aCommAttri.iBaudRate, 115200);
        // Two places may differ: the baud rate and the name field from byte 3 on. Bytes 0 to 2,
        // the letters "GPS", are still compared, so a lost or changed name would be reported.
        const QString outside = changedOutside(
            bytesOf(seeded), bytesOf(saved),
            {ZT_FIELD(tagKestrin_UARTConfig, stUartCfgs.vCommConfig[0].aCommAttri.iBaudRate),
             // what the page writes after the function's name: zeros
             {3, kKestrinComNameBytes - 3}});
        QVERIFY2(outside.isEmpty(), qPrintable(outside));
    }

    // A function the list lacks, or a list without names: no selection, and
    // changing only the baud rate sends the stored function back as read.
    void missingOrNoFunctions_data()
    {
        QTest::addColumn<int>("names");
        QTest::newRow("function not in the list") << 2;
        QTest::newRow("no functions") << 0;
    }
    void missingOrNoFunctions()
    {
        QFETCH(int, names);
        tagKestrin_UARTConfig r = uartRecord();
        // The names in the list stay "None" and "GPS"; only their count changes. With 2 the list
        // lacks "Ranging", with 0 it is empty, and both leave nothing selected.
        r.stUartFunc.nProNum = names;
        std::memcpy(r.stUartCfgs.vCommConfig[0].iProtocolName, "Ranging", 8); // its tail left as it was
        QVERIFY(open(r));
        QCOMPARE(ui()->comboBoxFunction->count(), names);
        QCOMPARE(ui()->comboBoxFunction->currentIndex(), -1);
        ui()->comboBoxBaudRate->setCurrentIndex(ui()->comboBoxBaudRate->findText("57600"));
        const QByteArray after = saveAndRead();
        // The first 32 bytes are the whole name field with its tail. With no function selected the
        // page must not write to it, although the baud rate is saved.
        QCOMPARE(after.left(32), bytesOf(r).left(32));
        tagKestrin_UARTConfig c{};
        // Checked before the copy below, which would read past the end of the array that a failed
        // save returns.
        QCOMPARE(after.size(), kSize);
        std::memcpy(&c, after.constData(), kSize);
        QCOMPARE(c.stUartCfgs.vCommConfig[0].aCommAttri.iBaudRate, 57600);
    }

    // Values the lists cannot show go back as they were read.
    void listsWithoutCurrentItemKeepReadValues()
    {
        tagKestrin_UARTConfig r = uartRecord();
        // None of the four values is in its list: 9 data bits, 3 stop bits, parity 6 and 600 baud.
        r.stUartCfgs.vCommConfig[0].aCommAttri = tagKestrin_COMAttr{9, 3, 6, 600};
        QVERIFY(open(r));
        for (QComboBox *box : {ui()->comboBoxBaudRate, ui()->comboBoxDataBits, ui()->comboBoxStopBits,
                               ui()->comboBoxPartity})
            QVERIFY2(box->currentIndex() == -1, qPrintable(box->objectName()));
        const QByteArray after = saveAndRead();
        tagKestrin_UARTConfig c{};
        QCOMPARE(after.size(), kSize);
        std::memcpy(&c, after.constData(), kSize);
        const tagKestrin_COMAttr &a = c.stUartCfgs.vCommConfig[0].aCommAttri;
        QCOMPARE((QList<int>{a.iDataBits, a.iStopBits, a.iParity, a.iBaudRate}), (QList<int>{9, 3, 6, 600}));
    }

    void badFunctionLists_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("items");
        // The count comes from the device and may be wrong: 500 is cut to 100 entries, and a
        // negative one counts as none.
        QTest::newRow("500") << 500 << 100;
        QTest::newRow("negative") << -1 << 0;
    }
    void badFunctionLists()
    {
        QFETCH(int, count);
        QFETCH(int, items);
        tagKestrin_UARTConfig r = uartRecord();
        r.stUartFunc.nProNum = count;
        // Both names fill all 32 bytes with no terminator. The page must stop at the field's end,
        // and must still find the stored function as entry 0 of the list.
        std::memset(r.stUartFunc.vCommProtocol[0], 'F', 32);
        std::memset(r.stUartCfgs.vCommConfig[0].iProtocolName, 'F', 32);
        QVERIFY(open(r));
        QCOMPARE(ui()->comboBoxFunction->count(), items);
        if (items == 0)
            return;
        QCOMPARE(ui()->comboBoxFunction->itemText(0), QString(32, 'F'));
        QCOMPARE(ui()->comboBoxFunction->currentIndex(), 0);
        const QByteArray after = saveAndRead();
        // The four bytes after the name are compared too, since a terminator written behind a full
        // name would land there.
        QCOMPARE(after.left(36), bytesOf(r).left(36)); // 32 bytes of name, the port number after it
    }

    void deviceDefaults()
    {
        QVERIFY(bindAndAnswer(m_h.device(), -1));
        QVERIFY(PageHarness::show(page()));
        QCOMPARE(comboTexts(ui()->comboBoxFunction), QStringList({"None", "GPS", "General"}));
        QCOMPARE(ui()->comboBoxFunction->currentText(), QString("None"));
        QCOMPARE(ui()->comboBoxBaudRate->currentText(), QString("9600"));
        ui()->comboBoxFunction->setCurrentIndex(1);
        // The length 4 is given so that the terminator belongs to the expected bytes; without it
        // the array would end after "GPS".
        QCOMPARE(saveAndRead().left(4), QByteArray("GPS\0", 4));
        // Shown again, the page reads the record anew, so "GPS" now comes from the device and not
        // from the selection made above.
        QVERIFY(PageHarness::show(page()));
        QCOMPARE(ui()->comboBoxFunction->currentText(), QString("GPS"));
    }

    void failedReadLeavesOnlyCancel()
    {
        KestrinSim_SetConfigResult(kType, 0, -3);
        QVERIFY(open(uartRecord()));
        QVERIFY(!ui()->comboBoxFunction->isEnabled());
        QVERIFY(!ui()->toolButtonApply->isEnabled());
        QVERIFY(ui()->toolButtonCancel->isEnabled());
        // No save may go out after a failed read, as the page has no record it could send back;
        // the harness reports kNoAnswer.
        QCOMPARE(PageHarness::save(page()), PageHarness::kNoAnswer);
    }

    void underTheShippedStyleSheet()
    {
        ShippedStyle style;
        QVERIFY(!style.sheet().isEmpty());
        // Built without a device, so the texts measured are those the page has before any answer.
        cuartconfig styled;
        styled.setStyleSheet(style.sheet());
        styled.resize(895, 667);
        styled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&styled));
        QCOMPARE(styled.form()->toolButtonCancel->objectName(), QString("CommonToolButton"));
        const QStringList cut = cutButtonTexts(&styled);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }
};

ZORVIK_TEST(tst_cuartconfig)

} // namespace tst_cuartconfig_cpp
#include "tst_cuartconfig.moc"
