/*
 * Checks a widget for one weekday that holds three rows of half-hour cells. Stored days go in as
 * periods, become cells and come back as merged runs, in a record-plan form counted in seconds and
 * a device form in hours and minutes. Each row stands for one bit of a type or mask, and the
 * configuration sets which bit that is and how many runs a day may have. Mouse drags change the
 * same cells under the same limit. Notices are recorded during each test so that a refused drag
 * can be checked.
 */
#include "testregistry.h"

#include "core/testseam.h"
#include "shell/ctimeperiodweekdaywidget.h"

#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <cstring>

namespace tst_ctimeperiodweekdaywidget_cpp {

using namespace TimePeriodCells;

namespace {

using Periods = QList<QList<int>>; // {type, start, end} per entry

// Starts from a zeroed record, so unused entries are zero. Keep the list within kMaxPeriods: the
// count is the size of the list, while the copying stops at that limit.
tagKestrin_RecordPlanTimeInfo dayOf(const Periods &periods)
{
    tagKestrin_RecordPlanTimeInfo day{};
    day.nPeriodNum = int(periods.size());
    for (int i = 0; i < periods.size() && i < kMaxPeriods; ++i)
        day.stRecordPlanInfoDay[i] = {periods[i][0], periods[i][1], periods[i][2]};
    return day;
}

// Reads as many entries as the record itself claims, so a wrong count shows up as a list of the
// wrong length.
Periods periodsOf(const tagKestrin_RecordPlanTimeInfo &day)
{
    Periods out;
    for (int i = 0; i < day.nPeriodNum; ++i)
        out << QList<int>{day.stRecordPlanInfoDay[i].nRecordType, day.stRecordPlanInfoDay[i].nStartTime,
                          day.stRecordPlanInfoDay[i].nEndTime};
    return out;
}

// Row 0 carries bit 2 (value 4), row 1 bit 1 (value 2) and row 2 bit 0 (value 1). The free
// functions take the std::array and initTimeConfig() the plain array, so the two must stay equal.
constexpr std::array<int, kRows> kRecordPlanBits{2, 1, 0};
constexpr int kRecordPlanBitArray[3] = {2, 1, 0};

} // namespace

class tst_CTimePeriodWeekDayWidget : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    // Record-plan days through the cells, under the record-plan editor's
    // configuration (Normal bit 2, Smart alert bit 1, Alarm bit 0, 6 periods).
    void recordPlanRoundTrip_data()
    {
        QTest::addColumn<Periods>("stored");
        QTest::addColumn<int>("result");
        QTest::addColumn<Periods>("readBack");
        QTest::newRow("whole day") << Periods{{4, 0, 86399}} << 1 << Periods{{4, 0, 86399}};
        QTest::newRow("an hour unchanged") << Periods{{4, 3600, 7200}} << 1 << Periods{{4, 3600, 7200}};
        // Types 4 and 1 fill the same cells in rows 0 and 2. Runs with equal start and end are
        // joined into one period whose type is 4 | 1 = 5.
        QTest::newRow("same run in two rows") << Periods{{4, 28800, 43200}, {1, 28800, 43200}} << 1
                                              << Periods{{5, 28800, 43200}};
        // The starts agree but the ends differ, so the runs are not split into a shared piece and
        // a rest; each row keeps its own period.
        QTest::newRow("overlapping runs stay apart") << Periods{{4, 28800, 43200}, {1, 28800, 36000}} << 2
                                                     << Periods{{4, 28800, 43200}, {1, 28800, 36000}};
        // Both ends are rounded down to multiples of 1800: 29700 / 1800 = 16.5 gives cell 16, or
        // 28800, and 33000 / 1800 = 18.3 gives 18, or 32400.
        QTest::newRow("cut down to half hours") << Periods{{4, 29700, 33000}} << 1 << Periods{{4, 28800, 32400}};
        // 36000 and 37200 both round down to cell 20, so no cell is left between them and the
        // period vanishes.
        QTest::newRow("shorter than its half hour") << Periods{{4, 36000, 37200}} << 0 << Periods{};
        // 86340 is 23:59:00. Rounding down would give 84600, the start, and lose the last half
        // hour, so an end in that minute counts as the end of the day. It is read back as 86399.
        QTest::newRow("end in minute 23:59") << Periods{{2, 84600, 86340}} << 1 << Periods{{2, 84600, 86399}};
        QTest::newRow("end before start") << Periods{{4, 7200, 3600}} << 0 << Periods{};
        // 8 and 16 belong to no row in this configuration, so the period sets no cell.
        QTest::newRow("other bits ignored") << Periods{{8 | 16, 0, 3600}} << 0 << Periods{};
        QTest::newRow("empty day") << Periods{} << 0 << Periods{};
        QTest::newRow("six periods") << Periods{{4, 0, 1800}, {4, 3600, 5400}, {4, 7200, 9000},
                                                {4, 10800, 12600}, {4, 14400, 16200}, {4, 18000, 19800}}
                                     << 6
                                     << Periods{{4, 0, 1800}, {4, 3600, 5400}, {4, 7200, 9000},
                                                {4, 10800, 12600}, {4, 14400, 16200}, {4, 18000, 19800}};
    }
    void recordPlanRoundTrip()
    {
        QFETCH(Periods, stored);
        QFETCH(int, result);
        QFETCH(Periods, readBack);
        CTimePeriodWeekDayWidget row(3);
        row.initTimeConfig(3, 6, kRecordPlanBitArray);
        const tagKestrin_RecordPlanTimeInfo day = dayOf(stored);
        QCOMPARE(row.setRecordPlanTimeInfo(&day), 1);
        tagKestrin_RecordPlanTimeInfo out;
        // Filling the record with junk shows whether the getter writes all of it, including the
        // zeros behind the last period.
        std::memset(&out, 0x5A, sizeof out);
        QCOMPARE(row.getRecordPlanTimeInfo(&out), result);
        QCOMPARE(periodsOf(out), readBack);
        // Entries past the count are zero.
        for (int i = out.nPeriodNum; i < kMaxPeriods; ++i)
            QCOMPARE((QList<int>{out.stRecordPlanInfoDay[i].nRecordType, out.stRecordPlanInfoDay[i].nStartTime,
                                 out.stRecordPlanInfoDay[i].nEndTime}),
                     (QList<int>{0, 0, 0}));
    }

    // Device days under the defaults (rows carry bits 0, 2, 1; 4 sections).
    // A section is {mask, start hh, mm, end hh, mm}.
    void deviceSectionRoundTrip_data()
    {
        QTest::addColumn<Periods>("stored");
        QTest::addColumn<int>("result");
        QTest::addColumn<Periods>("readBack");
        // A full day ends at 24:00 in this form, where the record plan uses 86399 seconds.
        QTest::newRow("whole day") << Periods{{1, 0, 0, 24, 0}} << 1 << Periods{{1, 0, 0, 24, 0}};
        QTest::newRow("cut down to half hours") << Periods{{1, 8, 15, 9, 45}} << 1 << Periods{{1, 8, 0, 9, 30}};
        // Unlike the record plan, 23:59 gets no special treatment here and is cut down to 23:30.
        QTest::newRow("ends at 23:59") << Periods{{1, 23, 0, 23, 59}} << 1 << Periods{{1, 23, 0, 23, 30}};
        // By default row 0 has bit 0 and row 2 has bit 1, so equal runs in both give the mask 1 |
        // 2 = 3.
        QTest::newRow("rows 0 and 2 alike") << Periods{{1, 10, 0, 12, 0}, {2, 10, 0, 12, 0}} << 1
                                            << Periods{{3, 10, 0, 12, 0}};
        QTest::newRow("rows 0 and 2 apart") << Periods{{1, 10, 0, 12, 0}, {2, 10, 0, 12, 30}} << 2
                                            << Periods{{1, 10, 0, 12, 0}, {2, 10, 0, 12, 30}};
        QTest::newRow("end not after start") << Periods{{1, 12, 0, 12, 0}} << 0 << Periods{};
        QTest::newRow("empty") << Periods{} << 0 << Periods{};
        // Hours a device filled with anything cover at most the day.
        QTest::newRow("hours far past the day") << Periods{{1, -1476421903, 0, 1476421903, 59}} << 1
                                                << Periods{{1, 0, 0, 24, 0}};
        QTest::newRow("hours far before the day") << Periods{{1, INT_MIN, 0, INT_MIN + 1, 0}} << 0 << Periods{};
    }
    void deviceSectionRoundTrip()
    {
        QFETCH(Periods, stored);
        QFETCH(int, result);
        QFETCH(Periods, readBack);
        Kestrin_TimeSection sections[NET_N_TSECT] = {};
        unsigned int masks[NET_N_TSECT] = {};
        for (int i = 0; i < stored.size(); ++i) {
            // The enable flag goes in as 0 and the section is still used, so the mask alone
            // decides which rows are filled. The 59 seconds are dropped: they come back as 0, with
            // enable set to 1.
            sections[i] = {0, stored[i][1], stored[i][2], 59, stored[i][3], stored[i][4], 59};
            masks[i] = unsigned(stored[i][0]);
        }
        CTimePeriodWeekDayWidget row(0);
        QCOMPARE(row.setTimeSection(sections, masks), 1);
        // The same arrays serve as output, so the input is overwritten first; otherwise an
        // untouched section could pass for a result.
        std::memset(sections, 0x5A, sizeof sections);
        std::memset(masks, 0x5A, sizeof masks);
        QCOMPARE(row.getTimeSection(sections, masks), result);
        Periods out;
        for (int i = 0; i < NET_N_TSECT; ++i) {
            const Kestrin_TimeSection &s = sections[i];
            if (i < result) {
                QCOMPARE((QList<int>{s.enable, s.startSecond, s.endSecond}), (QList<int>{1, 0, 0}));
                out << QList<int>{int(masks[i]), s.startHour, s.startMinute, s.endHour, s.endMinute};
            } else {
                const Kestrin_TimeSection zero{};
                QCOMPARE(std::memcmp(&s, &zero, sizeof s), 0);
                QCOMPARE(masks[i], 0u);
            }
        }
        QCOMPARE(out, readBack);
    }

    void deviceDayOverTheLimitIsLeftAlone()
    {
        // Five separate runs while the defaults allow four.
        Kestrin_TimeSection sections[NET_N_TSECT] = {};
        unsigned int masks[NET_N_TSECT] = {};
        for (int i = 0; i < 5; ++i) {
            // The runs are 0 to 1, 2 to 3 and so on up to 8 to 9 o'clock. The free hour between
            // them keeps them from joining, which makes five.
            sections[i] = {1, 2 * i, 0, 0, 2 * i + 1, 0, 0};
            masks[i] = 1;
        }
        CTimePeriodWeekDayWidget row(0);
        // Loading accepts all five runs; the limit of four applies when the day is read back.
        row.setTimeSection(sections, masks);
        Kestrin_TimeSection out[NET_N_TSECT];
        unsigned int outMasks[NET_N_TSECT];
        std::memcpy(out, sections, sizeof out);
        std::memcpy(outMasks, masks, sizeof outMasks);
        // The output starts as a copy of the loaded day, so the comparisons below show that a
        // return of -1 leaves both arrays untouched.
        QCOMPARE(row.getTimeSection(out, outMasks), -1);
        QCOMPARE(std::memcmp(out, sections, sizeof out), 0);
        QCOMPARE(std::memcmp(outMasks, masks, sizeof outMasks), 0);
    }

    // A day that needs more periods than allowed is reported and left alone
    // in the caller's record, never emptied.
    void overLimitDayLeavesTheRecord()
    {
        // Partly overlapping periods of different types: nine distinct runs.
        const tagKestrin_RecordPlanTimeInfo loaded =
            dayOf({{6, 28800, 36000}, {3, 32400, 39600}, {6, 43200, 50400}, {3, 46800, 54000},
                   {6, 57600, 64800}, {3, 61200, 68400}});
        // Type 6 fills rows 0 and 1, type 3 rows 1 and 2. The first pair gives 8 to 10 in row 0, 8
        // to 11 in row 1 and 9 to 11 in row 2: three different runs. Three such pairs make nine,
        // above the limit of six.
        const Cells cells = fromRecordPlanDay(loaded, kRecordPlanBits);
        // Without an output pointer the runs are only counted.
        QCOMPARE(collectSections(cells, kRecordPlanBits, 6, nullptr), -1);
        tagKestrin_RecordPlanTimeInfo out = loaded;
        QCOMPARE(toRecordPlanDay(cells, kRecordPlanBits, 6, &out), -1);
        QCOMPARE(std::memcmp(&out, &loaded, sizeof out), 0);
    }

    void dragSetsAndClearsARectangle()
    {
        CTimePeriodWeekDayWidget row(5);
        // 480 pixels for the 48 half hours of a day make each cell 10 wide, with a margin of 6 on
        // either side.
        row.resize(6 + 480 + 6, 42);
        QSignalSpy released(&row, &CTimePeriodWeekDayWidget::mouseReleaseWeekDayWidget);

        // Row 0 cell 10 to row 2 cell 5: cells 5 to 10 of all three rows.
        QTest::mousePress(&row, Qt::LeftButton, {}, row.cellCenter(0, 10));
        // The release lies to the left of the press, so the corners have to be put in order before
        // the rectangle is filled.
        QTest::mouseRelease(&row, Qt::LeftButton, {}, row.cellCenter(2, 5));
        QCOMPARE(released.size(), 1);
        // The signal carries the weekday number given to the constructor.
        QCOMPARE(released.first().first().toInt(), 5);
        for (int r = 0; r < kRows; ++r)
            for (int k = 0; k < kCells; ++k)
                QCOMPARE(bool(row.cells()[r][k]), k >= 5 && k <= 10);

        // A press on a set cell clears.
        QTest::mousePress(&row, Qt::LeftButton, {}, row.cellCenter(1, 7));
        QTest::mouseRelease(&row, Qt::LeftButton, {}, row.cellCenter(1, 8));
        QVERIFY(!row.cells()[1][7] && !row.cells()[1][8]);
        QVERIFY(row.cells()[0][7] && row.cells()[2][8]);

        // Released far above after a press in row 1: rows 0 and 1 only.
        CTimePeriodWeekDayWidget other(0);
        other.resize(492, 42);
        QTest::mousePress(&other, Qt::LeftButton, {}, other.cellCenter(1, 20));
        // A release outside the widget still ends the drag. Its position is held to the nearest
        // row, here row 0.
        QTest::mouseRelease(&other, Qt::LeftButton, {}, QPoint(other.cellCenter(1, 22).x(), -200));
        QVERIFY(other.cells()[0][21] && other.cells()[1][21] && !other.cells()[2][21]);

        // A press outside the rows does nothing.
        CTimePeriodWeekDayWidget third(0);
        third.resize(492, 42);
        QSignalSpy none(&third, &CTimePeriodWeekDayWidget::mouseReleaseWeekDayWidget);
        // x = 3 is in the left margin, so no drag begins, and the later release over a real cell
        // neither sets it nor sends the signal.
        QTest::mousePress(&third, Qt::LeftButton, {}, QPoint(3, 20));
        QTest::mouseRelease(&third, Qt::LeftButton, {}, third.cellCenter(0, 4));
        QCOMPARE(none.size(), 0);
        QCOMPARE(third.cells(), Cells{});
    }

    void dragOverTheLimitIsRefused()
    {
        CTimePeriodWeekDayWidget row(2); // defaults: at most 4 sections
        row.resize(492, 42);
        QSignalSpy released(&row, &CTimePeriodWeekDayWidget::mouseReleaseWeekDayWidget);
        // A press and release on one cell sets just that cell. The gaps between these four keep
        // them separate, which uses up the default limit.
        for (int cell : {0, 4, 8, 12}) {
            QTest::mousePress(&row, Qt::LeftButton, {}, row.cellCenter(0, cell));
            QTest::mouseRelease(&row, Qt::LeftButton, {}, row.cellCenter(0, cell));
        }
        const Cells before = row.cells();
        QCOMPARE(collectSections(before, {0, 2, 1}, 4, nullptr), 4);
        TestSeam::recordNotices(true);
        QTest::mousePress(&row, Qt::LeftButton, {}, row.cellCenter(1, 20));
        QTest::mouseRelease(&row, Qt::LeftButton, {}, row.cellCenter(1, 20));
        // The refused drag is taken back as a whole, so the row looks as it did before the press.
        QCOMPARE(row.cells(), before);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Section Limit"});
        // Four accepted drags and the refused one: the signal is sent in both cases, so a receiver
        // cannot take it as proof of a change.
        QCOMPARE(released.size(), 5);

        // Under the record-plan configuration six fit.
        CTimePeriodWeekDayWidget plan(2);
        plan.initTimeConfig(3, 6, kRecordPlanBitArray);
        plan.resize(492, 42);
        for (int cell : {0, 4, 8, 12, 16, 20}) {
            QTest::mousePress(&plan, Qt::LeftButton, {}, plan.cellCenter(0, cell));
            QTest::mouseRelease(&plan, Qt::LeftButton, {}, plan.cellCenter(0, cell));
        }
        tagKestrin_RecordPlanTimeInfo day{};
        QCOMPARE(plan.getRecordPlanTimeInfo(&day), 6);
        QCOMPARE(day.stRecordPlanInfoDay[5].nRecordType, 4);
        // The sixth run begins at cell 20, and 20 * 1800 = 36000 seconds is 10:00. Its type is 4
        // because row 0 carries bit 2 in this configuration.
        QCOMPARE(day.stRecordPlanInfoDay[5].nStartTime, 20 * 1800);
    }

    void paintsSetCellsInTheRowColour()
    {
        CTimePeriodWeekDayWidget row(0);
        row.initTimeConfig(3, 6, kRecordPlanBitArray);
        row.resize(492, 42);
        // One hour of type 4 fills cells 0 and 1 of row 0, so cell 0 is set and cell 10 stays
        // empty.
        const tagKestrin_RecordPlanTimeInfo day = dayOf({{4, 0, 3600}});
        row.setRecordPlanTimeInfo(&day);
        QImage image(row.size(), QImage::Format_ARGB32);
        row.render(&image);
        const QPoint setCell = row.cellCenter(0, 0);
        const QPoint emptyCell = row.cellCenter(0, 10);
        QCOMPARE(image.pixelColor(emptyCell), QColor(155, 155, 155));
        // Only the difference from the grey of an empty cell is checked, so the colour of a row
        // can change without breaking this test.
        QVERIFY(image.pixelColor(setCell) != QColor(155, 155, 155));
    }
};

ZORVIK_TEST(tst_CTimePeriodWeekDayWidget)

} // namespace tst_ctimeperiodweekdaywidget_cpp
#include "tst_ctimeperiodweekdaywidget.moc"
