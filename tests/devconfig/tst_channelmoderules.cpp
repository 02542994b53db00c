// The rules of the channel mode page without widgets: which columns the mode
// table shows and how wide they are, the playback numbers, the counts a mode
// offers, the switch rule of the custom split and the tile grid.
#include "testregistry.h"

#include "devconfig/channels/channelmoderules.h"

#include <QTest>
#include <climits>
#include <cstring>
#include <memory>

// Needed for the QList<Place> column in tileGrid_data. The macro has to stand at global scope,
// outside any namespace, and before the first use of the type as test data.
Q_DECLARE_METATYPE(ChannelModeRules::Place)

using namespace ChannelModeRules;

namespace {

using Record = tagKestrin_ChannelModeConfig;

// Gives each test a record with every byte 0, so a count that a test does not set cannot add a
// column or withhold an offer. The record is kept on the heap because it is several thousand bytes
// long.
std::unique_ptr<Record> zeroRecord()
{
    auto r = std::make_unique<Record>();
    std::memset(static_cast<void *>(r.get()), 0, sizeof(Record));
    return r;
}

// Kinds of the positions from a text: 'A' analog, 'D' digital.
QList<int> kinds(const char *text)
{
    // Index 0 holds position 1: "AAD" gives {1, 1, 0}, and position 3 is the 0 at index 2. Any
    // letter other than 'A' counts as digital.
    QList<int> out;
    for (const char *c = text; *c; ++c)
        out << (*c == 'A' ? 1 : 0);
    return out;
}

// Reads a whole row, check column and separator included, so comparing it with a list also checks
// the number of columns.
QStringList cells(const Table &t, const Record &r, int row)
{
    QStringList out;
    for (int c = 0; c < t.columnCount(); ++c)
        out << t.cellText(r, row, c);
    return out;
}

} // namespace

// The slots share no state: each builds its own record or tile list and calls the rules directly,
// so they can run in any order. A slot whose name ends in _data supplies the rows for the slot of
// the same name without the ending.
class tst_ChannelModeRules : public QObject
{
    Q_OBJECT

private slots:
    // Columns some mode has a count in, the check column first, the
    // separator between the analog and the digital columns, "." for 0.
    void tableColumns()
    {
        // Mode 0 has a 4 on both sides, under "AHDH" for analog 1080P and "1080P" for digital;
        // mode 1 adds "CIF" and "5M". That makes six columns: the check column, two analog, the
        // separator at index 3 and two digital. Each mode shows "." in the columns that only the
        // other one fills.
        auto r = zeroRecord();
        auto &list = r->stChannelModeCfg.HVRTotalCap;
        list.nHVRCap = 2;
        list.HVRCap[0].AnalogCap.n1080PChn = 4;
        list.HVRCap[0].DigitalCap.n1080PChn = 4;
        list.HVRCap[1].AnalogCap.nCIFChn = 2;
        list.HVRCap[1].DigitalCap.n5MChn = 6;
        // Counts outside the listed modes show nothing.
        list.HVRCap[2].AnalogCap.n4KChn = 9;
        const Table t = table(*r);
        QCOMPARE(t.rows, 2);
        QCOMPARE(t.headers(), QStringList({" ", "AHDH", "CIF", " ", "1080P", "5M"}));
        QCOMPARE(cells(t, *r, 0), QStringList({"", "4", ".", "", "4", "."}));
        QCOMPARE(cells(t, *r, 1), QStringList({"", ".", "2", "", ".", "6"}));
    }

    void tableOfOneSide()
    {
        // With counts on one side only there is no separator, so a single filled kind gives two
        // columns: the check column and the count. The header "4K_N" is the same on both sides,
        // which is why isAnalog and isDigital are checked as well.
        auto r = zeroRecord();
        auto &list = r->stChannelModeCfg.HVRTotalCap;
        list.nHVRCap = 1;
        list.HVRCap[0].DigitalCap.n4K_NChn = 8;
        Table t = table(*r);
        QVERIFY(t.isDigital() && !t.isAnalog());
        QCOMPARE(t.headers(), QStringList({" ", "4K_N"}));
        QCOMPARE(cells(t, *r, 0), QStringList({"", "8"}));

        // The count moves from the digital to the analog side, and the table is built again
        // because its columns depend on the record's counts.
        list.HVRCap[0].DigitalCap.n4K_NChn = 0;
        list.HVRCap[0].AnalogCap.n4K_NChn = 3;
        t = table(*r);
        QVERIFY(t.isAnalog() && !t.isDigital());
        QCOMPARE(t.headers(), QStringList({" ", "4K_N"}));
        QCOMPARE(t.columnCount(), 2);
    }

    // A full list of 32 and a count of 40 give 32 rows; no row reads past
    // the list.
    void modeCountHeldToTheList_data()
    {
        QTest::addColumn<int>("nHVRCap");
        QTest::addColumn<int>("rows");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("negative") << -5 << 0;
        QTest::newRow("full") << 32 << 32;
        QTest::newRow("past the list") << 40 << 32;
    }
    void modeCountHeldToTheList()
    {
        QFETCH(int, nHVRCap);
        QFETCH(int, rows);
        auto r = zeroRecord();
        r->stChannelModeCfg.HVRTotalCap.nHVRCap = nHVRCap;
        // Every entry of the array gets a count, not just the listed ones, so the number of rows
        // can be limited only by nHVRCap and the array's length.
        for (auto &m : r->stChannelModeCfg.HVRTotalCap.HVRCap)
            m.AnalogCap.nD1Chn = 1;
        const Table t = table(*r);
        QCOMPARE(t.rows, rows);
        // Rows count from 0, so this index is the first one past the end. For the full list it is
        // 32, just behind the array, and the answer must be an empty text.
        QCOMPARE(t.cellText(*r, rows, 1), QString());
    }

    // The width is shared out by whole-number division but never falls below 50. 800 / 7 gives
    // 114, 800 / 15 gives 53, and 800 / 20 would give 40 and is raised to 50. Zero columns must
    // give 50 without a division.
    void columnWidths_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("expected");
        QTest::newRow("7 of 800") << 800 << 7 << 114;
        QTest::newRow("20 of 800") << 800 << 20 << 50;
        QTest::newRow("16 of 800: exactly 50") << 800 << 16 << 50;
        QTest::newRow("15 of 800") << 800 << 15 << 53;
        QTest::newRow("no columns") << 800 << 0 << 50;
    }
    void columnWidths()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, expected);
        QCOMPARE(columnWidth(width, columns), expected);
    }

    // The maximum is shown when the record's flag is set and the maximum is above 0. The default
    // is shown beside it only if it differs, so 8 and 4 show both while 8 and 8 show one number.
    void playbackNumbers_data()
    {
        QTest::addColumn<bool>("showMax");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("byDefault");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("defaultShown");
        QTest::newRow("both") << true << 8 << 4 << true << true;
        QTest::newRow("default equals maximum") << true << 8 << 8 << true << false;
        QTest::newRow("not to be shown") << false << 8 << 4 << false << false;
        QTest::newRow("maximum 0") << true << 0 << 4 << false << false;
    }
    void playbackNumbers()
    {
        QFETCH(bool, showMax);
        QFETCH(int, maximum);
        QFETCH(int, byDefault);
        QFETCH(bool, shown);
        QFETCH(bool, defaultShown);
        auto r = zeroRecord();
        // A device may send any byte for the flag.
        reinterpret_cast<unsigned char &>(r->bShowMaxNum) = showMax ? 7 : 0;
        // The two numbers sit on different sides of the same mode: the maximum is the digital
        // side's nPlayChn, the default the analog side's.
        r->stChannelModeCfg.HVRTotalCap.HVRCap[3].DigitalCap.nPlayChn = uint8_t(maximum);
        r->stChannelModeCfg.HVRTotalCap.HVRCap[3].AnalogCap.nPlayChn = uint8_t(byDefault);
        const Playback p = playback(*r, 3);
        QCOMPARE(p.shown, shown);
        QCOMPARE(p.defaultShown, defaultShown);
        // The numbers are returned as stored even when they are not to be shown; the two flags
        // alone decide about showing them.
        QCOMPARE(p.maximum, maximum);
        QCOMPARE(p.byDefault, byDefault);
    }

    // The split mask offers counts; the count equal to the analog total of
    // the mode in use is withheld while the entry after the list names
    // digital channels, and a full list has no such entry.
    void offeredCounts_data()
    {
        // The analog total of mode 0 is 4. With two modes listed and a 3 in entry 2, the first one
        // after the list, the 4 is withheld and only 8 remains. With a 0 there, both stay.
        QTest::addColumn<int>("modes");
        QTest::addColumn<int>("digitalAfter");
        QTest::addColumn<QList<int>>("offered");
        QTest::newRow("nothing after the list") << 2 << 0 << QList<int>{4, 8};
        QTest::newRow("digital after the list") << 2 << 3 << QList<int>{8};
        QTest::newRow("full list") << 32 << 3 << QList<int>{4, 8};
        QTest::newRow("list count past 32") << 40 << 3 << QList<int>{4, 8};
    }
    void offeredCounts()
    {
        QFETCH(int, modes);
        QFETCH(int, digitalAfter);
        QFETCH(QList<int>, offered);
        auto r = zeroRecord();
        auto &list = r->stChannelModeCfg.HVRTotalCap;
        list.nHVRCap = modes;
        list.HVRCap[0].AnalogCap.n1080PChn = 2;
        list.HVRCap[0].AnalogCap.nCIFChn = 2;
        list.HVRCap[0].AnalogCap.n4KChn = 5;     // not counted
        list.HVRCap[0].AnalogCap.nPlayChn = 5;   // not counted
        if (modes < 32)
            list.HVRCap[modes].DigitalCap.nDigiTalChn = uint8_t(digitalAfter);
        else
            list.HVRCap[31].DigitalCap.nDigiTalChn = uint8_t(digitalAfter); // the last listed mode: not examined
        // The bytes an entry past the list would be read from: the padding
        // after the custom flag (index 32) and a split mask byte (index 40).
        reinterpret_cast<char *>(r.get())[2184 + 7] = 1;
        // Both offsets follow 136 + 64 * index + 7: index 32 gives 2184 + 7 and index 40 gives
        // 2696 + 7. Code that looked for an entry there without a bound would find a 1 and wrongly
        // withhold the 4.
        reinterpret_cast<char *>(r.get())[136 + 64 * 40 + 7] = 1;
        // 2 + 2 = 4. If either 5 were added, the total would no longer match the count 4, and the
        // second row would fail to withhold it.
        QCOMPARE(analogTotal(list.HVRCap[0].AnalogCap), 4);
        r->stCustomModeAbility.nCustomMode = 2;
        // The mask is indexed by count - 1, so entries 3 and 7 offer the counts 4 and 8.
        r->stCustomModeAbility.CustomMode[1].SplitMsk[3] = 1;
        r->stCustomModeAbility.CustomMode[1].SplitMsk[7] = 1;
        QList<int> got;
        for (int c : kCounts)
            if (countOffered(*r, 1, c))
                got << c;
        QCOMPARE(got, offered);
        // Counts 0 and 65 would index the mask at -1 and 64, and custom mode 32 is past the modes,
        // so all three are refused.
        QVERIFY(!countOffered(*r, 1, 0));
        QVERIFY(!countOffered(*r, 1, 65));
        QVERIFY(!countOffered(*r, 32, 4));
    }

    void positionsHeldToTheRecord()
    {
        auto r = zeroRecord();
        // TotalChnMax is held to 0..64: 200 becomes 64, -3 becomes 0 and 20 stays. A custom mode
        // index of -1 or 32 gives 0 positions.
        r->stCustomModeAbility.CustomMode[0].TotalChnMax = 200;
        r->stCustomModeAbility.CustomMode[1].TotalChnMax = -3;
        r->stCustomModeAbility.CustomMode[2].TotalChnMax = 20;
        QCOMPARE(positions(*r, 0), 64);
        QCOMPARE(positions(*r, 1), 0);
        QCOMPARE(positions(*r, 2), 20);
        QCOMPARE(positions(*r, -1), 0);
        QCOMPARE(positions(*r, 32), 0);
        r->stCustomModeAbility.nCustomMode = 2;
        // The upper end is inclusive: with nCustomMode at 2, index 2 passes and 3 does not.
        QVERIFY(customModeInRange(*r, 2));
        QVERIFY(!customModeInRange(*r, 3));
        QVERIFY(!customModeInRange(*r, -1));
    }

    // Which positions may switch: the tiles on either side of the boundary,
    // while the target kind is below its maximum.
    void switchRule_data()
    {
        // In "AAAADDDD" the boundary lies between positions 4 and 5. With maxima 4 and 5 there is
        // room for one more digital, so 4 may switch, while 5 may not because analog is full.
        // After that switch, 4 is the first digital tile and may switch back. A maximum of 0 on
        // either side stops switching in both directions.
        QTest::addColumn<QString>("tiles");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("analogMax");
        QTest::addColumn<int>("digitalMax");
        QTest::addColumn<QList<int>>("switchable");
        QTest::newRow("maxima full") << "AAAADDDD" << 8 << 4 << 4 << QList<int>{};
        QTest::newRow("one more digital") << "AAAADDDD" << 8 << 4 << 5 << QList<int>{4};
        QTest::newRow("after the switch") << "AAADDDDD" << 8 << 4 << 5 << QList<int>{4};
        QTest::newRow("room both ways") << "AAAADDDD" << 8 << 8 << 8 << QList<int>{4, 5};
        QTest::newRow("analog maximum 0") << "AAAADDDD" << 8 << 0 << 8 << QList<int>{};
        QTest::newRow("digital maximum 0") << "AAAADDDD" << 8 << 8 << 0 << QList<int>{};
        QTest::newRow("one position") << "A" << 1 << 1 << 1 << QList<int>{1};
        QTest::newRow("all analog: the last") << "AAAA" << 4 << 4 << 4 << QList<int>{4};
        QTest::newRow("all digital: the first") << "DDDD" << 4 << 4 << 4 << QList<int>{1};
        QTest::newRow("count above the tiles") << "AADD" << 6 << 8 << 8 << QList<int>{2, 3};
        // Only the first four tiles count here, all of them analog, so position 4 is the last one
        // and may switch. Counting all eight would find digital full at 4 and offer nothing.
        QTest::newRow("count below the tiles") << "AAAADDDD" << 4 << 4 << 4 << QList<int>{4};
        QTest::newRow("count INT_MAX, all digital") << "DDDDDDDD" << INT_MAX << 8 << 8 << QList<int>{};
    }
    void switchRule()
    {
        QFETCH(QString, tiles);
        QFETCH(int, count);
        QFETCH(int, analogMax);
        QFETCH(int, digitalMax);
        QFETCH(QList<int>, switchable);
        const QList<int> k = kinds(qPrintable(tiles));
        QList<int> got;
        // Positions start at 1, and 64 is the most a record can have, so 0 and 65 check that a
        // number outside on either end is refused.
        for (int n = 0; n <= 65; ++n)
            if (canSwitch(k, count, n, analogMax, digitalMax))
                got << n;
        QCOMPARE(got, switchable);
    }

    void tileGrid_data()
    {
        // A place is the tile number, row, column, row span and column span, with spans of 1 when
        // left out. For 5 tiles, {5, 1, 0, 1, 4} puts the last one under the other four across
        // their full width.
        QTest::addColumn<int>("n");
        QTest::addColumn<QList<Place>>("places");
        QTest::newRow("2") << 2 << QList<Place>{{1, 0, 0}, {2, 0, 1}};
        QTest::newRow("5") << 5 << QList<Place>{{1, 0, 0}, {2, 0, 1}, {3, 0, 2}, {4, 0, 3}, {5, 1, 0, 1, 4}};
        // Tile 1 takes a 2 by 2 block, 2 and 3 run down the right side, and the bottom row is
        // numbered from right to left. The list holds that row from left to right, as 6, 5, 4, and
        // the comparison depends on this order.
        QTest::newRow("6") << 6
                           << QList<Place>{{1, 0, 0, 2, 2}, {2, 0, 2}, {3, 1, 2}, {6, 2, 0}, {5, 2, 1}, {4, 2, 2}};
        QTest::newRow("8") << 8
                           << QList<Place>{{1, 0, 0, 3, 3}, {2, 0, 3}, {3, 1, 3}, {4, 2, 3},
                                           {8, 3, 0},       {7, 3, 1}, {6, 3, 2}, {5, 3, 3}};
        // A number without a special arrangement here fills two columns row by row: tile 7 lands
        // in row 6 / 2 = 3, column 0.
        QTest::newRow("7: two columns") << 7
                                        << QList<Place>{{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {4, 1, 1},
                                                        {5, 2, 0}, {6, 2, 1}, {7, 3, 0}};
        QTest::newRow("1") << 1 << QList<Place>{{1, 0, 0}};
        QTest::newRow("0") << 0 << QList<Place>{};
    }
    void tileGrid()
    {
        QFETCH(int, n);
        QFETCH(QList<Place>, places);
        QCOMPARE(layout(n), places);
    }

    void tileGridOfMany()
    {
        // Two 3 by 3 tiles fill the top half of a 6 by 6 grid, and the three rows below hold 3 * 6
        // = 18 single tiles, which makes 20 and puts the last at row 5, column 5. 64 tiles fill an
        // 8 by 8 grid, ending at 7, 7.
        const QList<Place> twenty = layout(20);
        QCOMPARE(twenty.size(), 20);
        QCOMPARE(twenty[0], (Place{1, 0, 0, 3, 3}));
        QCOMPARE(twenty[1], (Place{2, 0, 3, 3, 3}));
        QCOMPARE(twenty[2], (Place{3, 3, 0}));
        QCOMPARE(twenty[19], (Place{20, 5, 5}));
        const QList<Place> all = layout(64);
        QCOMPARE(all.size(), 64);
        QCOMPARE(all.last(), (Place{64, 7, 7}));
    }
};

ZORVIK_TEST(tst_ChannelModeRules)
#include "tst_channelmoderules.moc"
