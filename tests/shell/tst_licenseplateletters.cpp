/*
 * Checks the table of provinces and cities behind licence plate prefixes, together with the combo
 * box and input helpers that work on it. The table is built once and shared by the tests, which
 * compare it both as raw bytes and as decoded text, because its fields hold text in a local 8-bit
 * encoding. Two numberings need care: a city's row within its province, and its letter's index in
 * the plate alphabet, which part ways as soon as a province skips a letter.
 */
#include "testregistry.h"

#include "core/localtext.h"
#include "records/platedetect.h"
#include "shell/licenseplateletters.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

namespace tst_licenseplateletters_cpp {

using namespace LicensePlateLetters;

class tst_LicensePlateLetters : public QObject
{
    Q_OBJECT

    std::vector<tagKestrin_Province_LicensePlateLetterCode> m_table;

    static QString u(const char *utf8) { return QString::fromUtf8(utf8); }
    // Linear search by decoded short name. It returns -1 when nothing matches, so callers must
    // check before they index the table.
    int provinceByShortName(const QString &name) const
    {
        for (int i = 0; i < kProvinceCount; ++i)
            if (shortName(m_table[i]) == name)
                return i;
        return -1;
    }

private slots:
    void initTestCase() { m_table = makeTable(); }

    void entriesAndNamesAreTheDevicesBytes()
    {
        QCOMPARE(int(m_table.size()), 42);
        // An entry's ID equals its table index, which lets other code use either one as the index.
        for (int i = 0; i < kProvinceCount; ++i)
            QCOMPARE(m_table[i].nProvinceID, i);
        // The short name of Beijing as devices store it: GB18030/GBK BE A9.
        QCOMPARE(QByteArray(m_table[0].szShortProvinceName), QByteArray("\xBE\xA9"));
        // QByteArray reads up to the first zero byte, so these comparisons cover the text and need
        // the field to be terminated.
        QCOMPARE(QByteArray(m_table[0].szProvinceName), LocalText::toLocal8(u("北京市")));
        QCOMPARE(fullName(m_table[41]), u("大使馆"));
        QCOMPARE(shortName(m_table[30]), u("宁"));
    }

    void citiesPerProvince_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("letters");
        QTest::newRow("京") << u("京") << 6 << "ABCEFG";
        QTest::newRow("沪") << u("沪") << 5 << "ABCDS";
        QTest::newRow("新") << u("新") << 16 << "ABCDEFGHJKLMNPQR";
        QTest::newRow("藏") << u("藏") << 7 << "ABCDEFG";
        QTest::newRow("青") << u("青") << 8 << "ABCDEFGH";
        QTest::newRow("宁") << u("宁") << 4 << "ABCD";
        QTest::newRow("粤") << u("粤") << 20 << "ABCDEFGHJKLMNPQRSTUV";
        QTest::newRow("川") << u("川") << 20 << "ABCDEFGHJKLMNPQRSTUV";
    }
    void citiesPerProvince()
    {
        QFETCH(QString, province);
        QFETCH(int, count);
        QFETCH(QString, letters);
        const int p = provinceByShortName(province);
        // Rejects both a failed search and an entry outside the offered provinces before the table
        // is indexed.
        QVERIFY(p >= 0 && p < kOfferedProvinceCount);
        QCOMPARE(m_table[p].nCityNum, count);
        QString got;
        for (int i = 0; i < count; ++i) {
            const auto &city = m_table[p].stCityLicensePlateLetterCode[i];
            got += QChar::fromLatin1(city.szCityID);
            // The letter's index in the plate alphabet, not the row.
            QCOMPARE(city.nCityID, int(std::strchr(kLetters, city.szCityID) - kLetters));
        }
        QCOMPARE(got, letters);

        QComboBox box;
        fillCityNames(&box, m_table.data(), p);
        QCOMPARE(box.count(), count);
    }

    void namesKeepTheirTrailingBlank()
    {
        const auto &hei = m_table[Province_LicensePlateLetterCode_Hei_HeiLongJiang];
        const auto &n = hei.stCityLicensePlateLetterCode[12];
        QCOMPARE(n.szCityID, 'N');
        // The blank is part of the stored name. Reading must not trim it, and the raw bytes are
        // compared as well.
        QCOMPARE(LocalText::readField(n.szCityName), u("黑河地区行 "));
        QCOMPARE(QByteArray(n.szCityName), LocalText::toLocal8(u("黑河地区行 ")));
        QCOMPARE(LocalText::readField(m_table[13].stCityLicensePlateLetterCode[11].szCityName), u("聊城行署 "));
        QCOMPARE(LocalText::readField(m_table[18].stCityLicensePlateLetterCode[7].szCityName), u("荆门市 "));
        // Rows that the plate recognition camera's old table had swapped.
        QCOMPARE(shortName(m_table[14]), u("新"));
        QCOMPARE(shortName(m_table[28]), u("藏"));
        QCOMPARE(shortName(m_table[27]), u("青"));
        QCOMPARE(LocalText::readField(m_table[27].stCityLicensePlateLetterCode[0].szCityName), u("西宁市"));
    }

    // Entries after the offered provinces have a single city, letter A with ID 0, that repeats the
    // entry's own name. The next slot's letter is zero, so nothing follows the counted row.
    void armyAndEmbassyEntriesHoldOneCity()
    {
        for (int i = kOfferedProvinceCount; i < kProvinceCount; ++i) {
            const auto &e = m_table[i];
            QCOMPARE(e.nCityNum, 1);
            QCOMPARE(e.stCityLicensePlateLetterCode[0].nCityID, 0);
            QCOMPARE(e.stCityLicensePlateLetterCode[0].szCityID, 'A');
            QCOMPARE(QByteArray(e.stCityLicensePlateLetterCode[0].szCityName), QByteArray(e.szProvinceName));
            QCOMPARE(e.stCityLicensePlateLetterCode[1].szCityID, '\0');
        }
    }

    void provinceListOffersThirtyOne()
    {
        QComboBox box;
        fillProvinceNames(&box, m_table.data());
        QCOMPARE(box.count(), 31);
        QCOMPARE(box.itemText(0), u("北京市_京"));
        QCOMPARE(box.itemText(30), u("宁夏回族自治区_宁"));
        for (int i = 0; i < box.count(); ++i)
            QCOMPARE(box.itemData(i).toInt(), i);
        QVERIFY(box.findText(u("大使馆_使")) < 0);
    }

    void cityFillAndPrefix()
    {
        QComboBox box;
        // A leftover item shows that filling clears the box first; otherwise it would still be
        // item 0.
        box.addItem(QStringLiteral("stale"), 99);
        fillCityNames(&box, m_table.data(), 0);
        QCOMPARE(box.itemText(0), u("北京市_A"));
        QCOMPARE(box.itemText(3), u("北京市_E"));
        QCOMPARE(box.itemData(3).toInt(), 4); // E is letter 4, the fourth row
        QCOMPARE(platePrefix(m_table.data(), 0, 0), u("京A"));
        QCOMPARE(platePrefix(m_table.data(), 6, 1), u("粤B"));
        // The last argument is a row, not a letter index. Beijing has rows 0..5, so 6 gives an
        // empty prefix although its letter G has index 6.
        QCOMPARE(platePrefix(m_table.data(), 0, 6), QString());
        QCOMPARE(platePrefix(m_table.data(), -1, 0), QString());
        QCOMPARE(platePrefix(m_table.data(), 42, 0), QString());
        // An index past the table still clears the box but adds nothing.
        fillCityNames(&box, m_table.data(), 42);
        QCOMPARE(box.count(), 0);
    }

    void comboBoxByItemData_data()
    {
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("read");
        QTest::newRow("match") << QList<int>{0, 1, 2, 4} << 0 << 4 << 3 << 4;
        // With duplicate data the first match wins, here index 1 and not 2.
        QTest::newRow("first of two") << QList<int>{7, 3, 3} << 0 << 3 << 1 << 3;
        // A value that is not found leaves the selection alone, and the setter still reports
        // success, as it does for each row here.
        QTest::newRow("no match keeps") << QList<int>{0, 1, 2} << 1 << 40 << 1 << 1;
        // An empty box reads as 0, which a caller cannot tell from an item whose data is 0.
        QTest::newRow("empty box") << QList<int>{} << -1 << 0 << -1 << 0;
    }
    void comboBoxByItemData()
    {
        QFETCH(QList<int>, items);
        QFETCH(int, current);
        QFETCH(int, value);
        QFETCH(int, index);
        QFETCH(int, read);
        QComboBox box;
        for (int v : items)
            box.addItem(QString::number(v), v);
        box.setCurrentIndex(current);
        QVERIFY(setCurrentIndexByItemData(&box, value));
        QCOMPARE(box.currentIndex(), index);
        QCOMPARE(getCurrentIndexByItemData(&box), read);
    }

    // Both widths must be whole numbers within 50..250, limits included, and the minimum may equal
    // but not exceed the maximum. The 40/20 row is in the right order and fails only on the range.
    void plateWidths_data()
    {
        QTest::addColumn<QString>("maxText");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<bool>("ok");
        QTest::newRow("defaults") << "160" << "100" << true;
        QTest::newRow("50/50") << "50" << "50" << true;
        QTest::newRow("250/250") << "250" << "250" << true;
        QTest::newRow("250/249") << "250" << "249" << true;
        QTest::newRow("max 251") << "251" << "100" << false;
        QTest::newRow("min 49") << "160" << "49" << false;
        QTest::newRow("40/20") << "40" << "20" << false;
        QTest::newRow("min above max") << "110" << "120" << false;
        QTest::newRow("empty") << "" << "100" << false;
        // The middle character is the letter o, so the text must be refused as a whole and not
        // read as 1.
        QTest::newRow("not a number") << "160" << "1o0" << false;
    }
    void plateWidths()
    {
        QFETCH(QString, maxText);
        QFETCH(QString, minText);
        QFETCH(bool, ok);
        // Starting at -1, outside the accepted range, reveals any write to the outputs.
        int max = -1, min = -1;
        QCOMPARE(readPlateWidths(maxText, minText, &max, &min), ok);
        if (ok) {
            QCOMPARE(max, maxText.toInt());
            QCOMPARE(min, minText.toInt());
        } else {
            // On failure neither output may change, even when one of the two texts was valid, as
            // in the "min 49" row.
            QCOMPARE(max, -1);
            QCOMPARE(min, -1);
        }
    }
};

ZORVIK_TEST(tst_LicensePlateLetters)

} // namespace tst_licenseplateletters_cpp
#include "tst_licenseplateletters.moc"
