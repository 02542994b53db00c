/*
 * Checks the conversions of LightingRules: temperatures, run words, power values and the
 * controller's clock array. The table-driven slots fetch rows from their _data partner, and where
 * a conversion has an inverse the result is fed back through it, so a value that drifts when shown
 * and stored again is caught. Several tables go to the ends of the int range, where wrapping would
 * show. The slots share no state.
 */
#include "testregistry.h"

#include "lighting/lightingrules.h"

#include <QTest>
#include <limits>
#include <algorithm>

namespace tst_lightingrules_cpp {

using namespace LightingRules;

class tst_LightingRules : public QObject
{
    Q_OBJECT
private slots:
    void temperatures_data()
    {
        QTest::addColumn<qint64>("celsius");
        QTest::addColumn<qint64>("fahrenheit");
        QTest::addRow("25 C") << qint64(25) << qint64(77);
        QTest::addRow("55 C") << qint64(55) << qint64(131);
        QTest::addRow("0 C") << qint64(0) << qint64(32);
        // Rounded, not cut toward zero: -20 is -4 exactly, not -3.
        QTest::addRow("-20 C") << qint64(-20) << qint64(-4);
        // The two scales meet here: -40 * 9 / 5 is -72, and adding 32 gives -40 again.
        QTest::addRow("-40 C") << qint64(-40) << qint64(-40);
        // Any int a device sends converts without wrapping.
        QTest::addRow("2,000,000,000 C") << qint64(2000000000) << qint64(3600000032);
        // The exact result is -3865470534.4, which does not fit 32 bits, hence the qint64 columns.
        // On the way back the exact value is about -2147483647.8, so cutting instead of rounding
        // would miss the start value by one.
        QTest::addRow("int minimum") << qint64(std::numeric_limits<int32_t>::min()) << qint64(-3865470534);
    }
    void temperatures()
    {
        QFETCH(qint64, celsius);
        QFETCH(qint64, fahrenheit);
        QCOMPARE(toFahrenheit(celsius), fahrenheit);
        QCOMPARE(toCelsius(fahrenheit), celsius);
        // A stored value survives being shown and stored again.
        QCOMPARE(toCelsius(toFahrenheit(celsius)), celsius);
    }

    // The twelve words the dialog writes, read back.
    void runWords_data()
    {
        QTest::addColumn<uint>("word");
        QTest::addColumn<bool>("remote");
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("fahrenheit");
        // The rows show how a word is summed: 1 for remote or 2 for not remote, plus 4 for
        // temperature or 8 for illumination. The loop adds 16 for Fahrenheit, so 10 + 16 = 26 is
        // not remote, illumination, Fahrenheit.
        const int none = int(Control::None), temp = int(Control::Temperature), ill = int(Control::Illumination);
        const struct {
            uint word;
            bool remote;
            int control;
        } rows[] = {{1, true, none}, {2, false, none}, {5, true, temp}, {6, false, temp},
                    {9, true, ill},  {10, false, ill}};
        for (const auto &r : rows) {
            QTest::addRow("%u", r.word) << r.word << r.remote << r.control << false;
            QTest::addRow("%u", r.word + 16) << r.word + 16 << r.remote << r.control << true;
        }
    }
    void runWords()
    {
        QFETCH(uint, word);
        QFETCH(bool, remote);
        QFETCH(int, control);
        QFETCH(bool, fahrenheit);
        QVERIFY(!isAbnormal(word));
        QCOMPARE(isRemote(word), remote);
        QCOMPARE(int(controlOf(word)), control);
        // makeWord takes the opposite sense of isRemote as its first argument, hence the negation.
        QCOMPARE(makeWord(!remote, Control(control), fahrenheit), word);
    }

    void abnormalWordsAndPower()
    {
        QVERIFY(isAbnormal(0));
        QVERIFY(isAbnormal(255));
        QVERIFY(isOff(0) && isOff(255) && !isOff(8050));
        // 8050 hundredths are 80.5 percent and give 80, so the way back yields 8000, not 8050.
        QCOMPARE(percentOf(8050), 80);
        QCOMPARE(powerGearOf(80), 8000);
    }

    void versionAndClock()
    {
        // Four characters with no terminator, so the text has to be built by position: '1' before
        // the point, '0' and '3' after it. The '9' does not appear.
        const char version[4] = {'1', '0', '3', '9'};
        QCOMPARE(versionText(version), QStringLiteral("V1.03"));
        // The fields are years since 2000, month, day, hour and minute. The last three entries are
        // marked 7, 8, 9 to prove that writeClock leaves them as they were; the 40 seconds written
        // below are dropped.
        int32_t clock[8] = {26, 3, 9, 18, 5, 7, 8, 9};
        QCOMPARE(clockOf(clock), QDateTime(QDate(2026, 3, 9), QTime(18, 5)));
        writeClock(clock, QDateTime(QDate(2031, 12, 31), QTime(23, 59, 40)));
        const int32_t written[8] = {31, 12, 31, 23, 59, 7, 8, 9};
        QVERIFY(std::equal(clock, clock + 8, written));
        const int32_t ahead[8] = {0};
        // Filled with zeros first, because writeClock sets just the first five entries.
        int32_t hourAhead[8];
        std::copy(ahead, ahead + 8, hourAhead);
        writeClock(hourAhead, QDateTime::currentDateTime().addSecs(3600));
        // The clock holds no seconds, so up to 59 of them are lost; a minute of slack covers that.
        // A clock that runs ahead gives a positive offset.
        QVERIFY(qAbs(offsetSeconds(hourAhead) - 3600) <= 60);
    }

    // A controller's year field may hold any int: out of 1 to 9999 the clock
    // is no time and the offset 0; a far year's offset stops at an int's end.
    void clockYearOfAnyInt_data()
    {
        QTest::addColumn<int>("yearField");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("offset");
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << false << 0;
        QTest::newRow("smallest int") << std::numeric_limits<int>::min() << false << 0;
        // The field counts from 2000, so 8000 means year 10000, one past the last valid year,
        // while 7999 below is still accepted.
        QTest::newRow("year 10000") << 8000 << false << 0;
        QTest::newRow("year 0") << -2000 << false << 0;
        QTest::newRow("year 9999") << 7999 << true << std::numeric_limits<int>::max();
        QTest::newRow("year 1") << -1999 << true << std::numeric_limits<int>::min();
    }
    void clockYearOfAnyInt()
    {
        QFETCH(int, yearField);
        QFETCH(bool, valid);
        QFETCH(int, offset);
        const int32_t clock[8] = {yearField, 6, 15, 12, 0, 0, 0, 0};
        QCOMPARE(clockOf(clock).isValid(), valid);
        QCOMPARE(offsetSeconds(clock), offset);
    }

    // A gear of any int percent: its hundredths stop at an int's ends.
    void powerOfAnyGear_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("gear");
        QTest::newRow("80") << 80 << 8000;
        // 30000000 * 100 is 3000000000, above the int maximum of 2147483647, so the result is held
        // at that end.
        QTest::newRow("30000000") << 30000000 << std::numeric_limits<int>::max();
        QTest::newRow("-30000000") << -30000000 << std::numeric_limits<int>::min();
    }
    void powerOfAnyGear()
    {
        QFETCH(int, percent);
        QFETCH(int, gear);
        QCOMPARE(powerGearOf(percent), gear);
    }

    void protectionActionsInIndexOrder()
    {
        // The position in the list carries the meaning, so a reordering fails here even if the
        // texts stay the same.
        QCOMPARE(protectionActions(), (QStringList{"Shut down 1", "Adjust the brightness 1", "Shut down 2",
                                                   "Adjust the brightness 2"}));
    }
};

ZORVIK_TEST(tst_LightingRules)

} // namespace tst_lightingrules_cpp
#include "tst_lightingrules.moc"
