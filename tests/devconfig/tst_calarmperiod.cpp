/*
 * Checks how an alarm week sheet turns into half-hour cells and back, first through the
 * AlarmSchedule functions, then through the dialog with the mouse. A day has 48 cells, cell n
 * starting n times 30 minutes after midnight, so cell 20 is 10:00-10:30. setTimePeriod hands the
 * dialog a sheet, clicks and drags change the cells of a day row, and OK writes the edited days
 * into m_period, which the tests read directly.
 */
#include "testregistry.h"

#include "core/testseam.h"
#include "devconfig/alarm/alarmschedule.h"
#include "devconfig/alarm/calarmperiod.h"
#include "kestrinclient.h"
#include "shell/cstylemanager.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <climits>
#include <cstring>

namespace tst_calarmperiod_cpp {

namespace {

// "08:15:30-09:45:00" is an enabled section, "!..." a disabled one.
tagKestrin_TimeSection sectionOf(const QString &text)
{
    const bool off = text.startsWith('!');
    // For "!08:00:00-09:00:00" the mark is skipped and the split at both separators gives six
    // numbers, start first. A missing part reads as 0, because value() returns an empty string
    // past the end.
    const QStringList parts = text.mid(off ? 1 : 0).split(QRegularExpression("[-:]"));
    tagKestrin_TimeSection s{};
    s.enable = off ? 0 : 1;
    s.startHour = parts.value(0).toInt();
    s.startMinute = parts.value(1).toInt();
    s.startSecond = parts.value(2).toInt();
    s.endHour = parts.value(3).toInt();
    s.endMinute = parts.value(4).toInt();
    s.endSecond = parts.value(5).toInt();
    return s;
}

void fillDay(tagKestrin_TimeSection *day, const QStringList &sections)
{
    // Entries past the list become all zero: disabled, but not the 00:00:00-24:00:00 that textOf
    // expects of an unused one.
    for (int s = 0; s < NET_N_TSECT; ++s)
        day[s] = s < sections.size() ? sectionOf(sections[s]) : tagKestrin_TimeSection{};
}

// The day as text: the enabled sections in order, each "hh:mm:ss-hh:mm:ss";
// a disabled section that is not 00:00:00-24:00:00 shows as "?".
QStringList textOf(const tagKestrin_TimeSection *day)
{
    QStringList out;
    for (int s = 0; s < NET_N_TSECT; ++s) {
        const tagKestrin_TimeSection &x = day[s];
        if (x.enable == 0) {
            // This checks the unused entries too: writeDay has to leave them as 00:00:00-24:00:00,
            // or a "?" turns up in the compared list.
            if (x.startHour || x.startMinute || x.startSecond || x.endHour != 24 || x.endMinute || x.endSecond)
                out << "?";
            continue;
        }
        out << QString::asprintf("%02d:%02d:%02d-%02d:%02d:%02d", x.startHour, x.startMinute, x.startSecond,
                                 x.endHour, x.endMinute, x.endSecond);
    }
    return out;
}

// A recognisable sheet: every day differs, with sections the rows cannot
// show exactly (seconds, twenty minutes, six sections, disabled times).
tagKestrin_WorkSheet oddSheet()
{
    tagKestrin_WorkSheet sheet{};
    // The day number becomes the start hour of the disabled section, 03:00:00 for day 3, so a day
    // put in the wrong place changes the bytes.
    for (int d = 0; d < NET_N_WEEKS; ++d)
        fillDay(sheet.tsSchedule[d], {"01:00:00-02:00:00", "03:00:00-04:00:00", "08:00:00-08:20:00",
                                      "10:00:00-11:00:00", "13:00:07-14:00:00", QString("!0%1:00:00-05:00:00").arg(d)});
    return sheet;
}

QByteArray bytesOf(const tagKestrin_WorkSheet &sheet)
{
    return QByteArray(reinterpret_cast<const char *>(&sheet), sizeof sheet);
}

} // namespace

class tst_CAlarmPeriod : public QObject
{
    Q_OBJECT

    static void click(CAlarmPeriodWeekDayWidget *row, int cell)
    {
        QTest::mouseClick(row, Qt::LeftButton, {}, row->cellCenter(cell));
    }
    // The end is a point and not a cell, so that a drag can be released outside the row.
    static void drag(CAlarmPeriodWeekDayWidget *row, int from, const QPoint &to)
    {
        QTest::mousePress(row, Qt::LeftButton, {}, row->cellCenter(from));
        QTest::mouseMove(row, to);
        QTest::mouseRelease(row, Qt::LeftButton, {}, to);
    }

private slots:
    void cleanup() { TestSeam::clearQueues(); }

    // A day read into cells and written back from them.
    void dayThroughTheCells_data()
    {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("written");
        // Both ends go down to the half hour, 08:15:30 to 08:00 and 09:45 to 09:30, which sets
        // cells 16 to 18.
        QTest::newRow("seconds and half hours")
            << QStringList{"08:15:30-09:45:00"} << QStringList{"08:00:00-09:30:00"};
        QTest::newRow("overlapping merge")
            << QStringList{"08:00:00-10:00:00", "09:00:00-12:00:00"} << QStringList{"08:00:00-12:00:00"};
        QTest::newRow("touching merge")
            << QStringList{"08:00:00-10:00:00", "10:00:00-12:00:00"} << QStringList{"08:00:00-12:00:00"};
        QTest::newRow("to the end of the day") << QStringList{"22:00:00-24:00:00"} << QStringList{"22:00:00-24:00:00"};
        // 23:59:59 goes down to 23:30, so the last cell stays clear.
        QTest::newRow("one second short") << QStringList{"22:00:00-23:59:59"} << QStringList{"22:00:00-23:30:00"};
        QTest::newRow("out of order")
            << QStringList{"15:00:00-16:00:00", "01:00:00-02:00:00"}
            << QStringList{"01:00:00-02:00:00", "15:00:00-16:00:00"};
        QTest::newRow("disabled with times") << QStringList{"!08:00:00-09:00:00", "10:00:00-11:00:00"}
                                             << QStringList{"10:00:00-11:00:00"};
        QTest::newRow("end not after start") << QStringList{"10:00:00-10:00:00", "12:00:00-11:00:00"} << QStringList{};
        // Six runs survive here: the limit of four applies to editing with the mouse, not to
        // reading or writing a day.
        QTest::newRow("six sections")
            << QStringList{"00:00:00-01:00:00", "02:00:00-03:00:00", "04:00:00-05:00:00", "06:00:00-07:00:00",
                           "08:00:00-09:00:00", "10:00:00-11:00:00"}
            << QStringList{"00:00:00-01:00:00", "02:00:00-03:00:00", "04:00:00-05:00:00", "06:00:00-07:00:00",
                           "08:00:00-09:00:00", "10:00:00-11:00:00"};
        // 30:00 lies past cell 47 and sets nothing; 23:00-30:00 is cut at midnight, which leaves
        // cells 46 and 47.
        QTest::newRow("hours past the day") << QStringList{"30:00:00-40:00:00", "23:00:00-30:00:00"}
                                            << QStringList{"23:00:00-24:00:00"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void dayThroughTheCells()
    {
        QFETCH(QStringList, sections);
        QFETCH(QStringList, written);
        tagKestrin_TimeSection day[NET_N_TSECT];
        fillDay(day, sections);
        const AlarmSchedule::DayCells cells = AlarmSchedule::cellsOfDay(day);
        // Fills every byte with junk, enable included, so an entry that writeDay did not fill
        // would show up as an extra section.
        std::memset(day, 0x5a, sizeof day);
        QCOMPARE(AlarmSchedule::writeDay(cells, day), written.size());
        QCOMPARE(textOf(day), written);
    }

    // Hours no device should send set no cell outside the day, whatever
    // their size.
    void impossibleHoursStayOutside()
    {
        tagKestrin_TimeSection day[NET_N_TSECT];
        // INT_MAX hours turned into minutes do not fit an int, so plain int arithmetic would
        // overflow here. These entries start at 30:00 and set nothing.
        for (tagKestrin_TimeSection &s : day)
            s = tagKestrin_TimeSection{1, 30, 0, 0, INT_MAX, INT_MAX, 0};
        // Starts far before midnight and ends at 00:30, so it covers cell 0 alone.
        day[5] = tagKestrin_TimeSection{1, INT_MIN, INT_MIN, 0, 0, 30, 0};
        const AlarmSchedule::DayCells cells = AlarmSchedule::cellsOfDay(day);
        QCOMPARE(AlarmSchedule::runCount(cells), 1);
        QVERIFY(cells[0]);
        QVERIFY(!cells[1]);
    }

    void dialogForm()
    {
        CAlarmPeriod dialog;
        QCOMPARE(dialog.objectName(), QString("BoxDialog_PeriodSettingDlg"));
        QCOMPARE(dialog.windowTitle(), QString("CAlarmPeriod"));
        QCOMPARE(dialog.size(), QSize(600, 400));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.okButton()->objectName(), QString("CommonToolButton"));
        QCOMPARE(dialog.cancelButton()->text(), QString("Cancel"));
        // The other tests pair dayRow(d) with tsSchedule[d] and rely on this order.
        for (int d = 0; d < NET_N_WEEKS; ++d)
            QCOMPARE(dialog.dayRow(d)->day(), d);
    }

    // An edited day is written from its cells; the days left alone go back
    // byte for byte, six sections and odd times included.  OK reports once.
    void okWritesOnlyTheEditedDays()
    {
        tagKestrin_WorkSheet sheet = oddSheet();
        fillDay(sheet.tsSchedule[1], {"08:15:30-09:45:00"});
        CAlarmPeriod dialog;
        dialog.setTimePeriod(&sheet);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        click(dialog.dayRow(1), 20); // 10:00-10:30
        QSignalSpy confirmed(&dialog, &CAlarmPeriod::getAlarmPeriod);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Cells 16 to 18 and 20 are set and 19 is clear, hence two sections with a gap from 09:30
        // to 10:00.
        QCOMPARE(textOf(dialog.m_period.tsSchedule[1]), QStringList({"08:00:00-09:30:00", "10:00:00-10:30:00"}));
        tagKestrin_WorkSheet expected = sheet;
        // Day 1 was checked as text above, so it is taken over from the result; the byte
        // comparison then tells about the other days.
        std::memcpy(expected.tsSchedule[1], dialog.m_period.tsSchedule[1], sizeof expected.tsSchedule[1]);
        QCOMPARE(bytesOf(dialog.m_period), bytesOf(expected));
    }

    void cancelRestoresAndReportsNothing()
    {
        const tagKestrin_WorkSheet sheet = oddSheet();
        CAlarmPeriod dialog;
        dialog.setTimePeriod(&sheet);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QSignalSpy confirmed(&dialog, &CAlarmPeriod::getAlarmPeriod);
        // Cell 2 is 01:00-01:30, which the odd sheet has set, so this click clears it. Checking
        // edited() proves there is a change for Cancel to undo.
        click(dialog.dayRow(3), 2);
        QVERIFY(dialog.dayRow(3)->edited());
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(bytesOf(dialog.m_period), bytesOf(sheet));
        // A null sheet: every day empty.
        dialog.setTimePeriod(nullptr);
        QCOMPARE(bytesOf(dialog.m_period), QByteArray(sizeof(tagKestrin_WorkSheet), '\0'));
    }

    // Drags set from a clear cell and clear from a set one; a fifth run is
    // refused with "Section Limit"; a release far above, a right button or a
    // press in the margin changes nothing.
    void mouseEditing()
    {
        tagKestrin_WorkSheet sheet{};
        // Four runs, the most the row accepts: cells 2-3, 10-11, 18-19 and 26-27.
        fillDay(sheet.tsSchedule[0], {"01:00:00-02:00:00", "05:00:00-06:00:00", "09:00:00-10:00:00",
                                      "13:00:00-14:00:00"});
        CAlarmPeriod dialog;
        dialog.setTimePeriod(&sheet);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CAlarmPeriodWeekDayWidget *row = dialog.dayRow(0);
        const AlarmSchedule::DayCells four = row->cells();
        TestSeam::recordNotices(true);
        // Cell 30 is 15:00-15:30 and touches none of the runs, so it would need a run of its own.
        click(row, 30); // a fifth run
        QTRY_COMPARE(TestSeam::recordedNotices(), QStringList({"Section Limit"}));
        QVERIFY(row->cells() == four);
        QVERIFY(!row->edited());

        // Cell 4 is clear, so the drag sets 4 to 11 and leaves the runs 2-11, 18-19 and 26-27.
        // Cell 7 lay in the old gap.
        drag(row, 4, row->cellCenter(11)); // joins the first two runs
        QCOMPARE(AlarmSchedule::runCount(row->cells()), 3);
        QVERIFY(row->cells()[7]);
        // The release point past the right edge counts as cell 47, so cells 2 to 47 are cleared
        // and all three runs go.
        drag(row, 2, QPoint(row->width() + 50, row->height() / 2)); // from a set cell, clears to the end
        QCOMPARE(AlarmSchedule::runCount(row->cells()), 0);
        // Cell 0 is clear and this x would count as cell 0, so it is the height, more than one bar
        // above the row, that keeps it from being set.
        drag(row, 0, QPoint(-50, -row->barHeight() - 1)); // given up above the row
        QCOMPARE(AlarmSchedule::runCount(row->cells()), 0);
        QTest::mouseClick(row, Qt::RightButton, {}, row->cellCenter(5));
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(3, row->height() / 2));
        QCOMPARE(AlarmSchedule::runCount(row->cells()), 0);
        // Runs from right to left; a release before the left edge counts as cell 0, so cells 0 to
        // 47 are set as one run.
        drag(row, 47, QPoint(-50, row->height() / 2)); // the whole day
        QCOMPARE(AlarmSchedule::runCount(row->cells()), 1);
        QVERIFY(row->cells()[0] && row->cells()[47]);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(textOf(dialog.m_period.tsSchedule[0]), QStringList({"00:00:00-24:00:00"}));
    }

    // The rows paint the set cells in the skin's colour on the grey bar.
    void rowsPaintTheirCells()
    {
        tagKestrin_WorkSheet sheet{};
        fillDay(sheet.tsSchedule[2], {"12:00:00-24:00:00"});
        CAlarmPeriod dialog;
        dialog.setTimePeriod(&sheet);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CAlarmPeriodWeekDayWidget *row = dialog.dayRow(2);
        const QImage image = row->grab().toImage();
        const int y = row->height() / 2;
        // Noon is cell 24, so cell 10 (05:00) is clear and shows the bar, while cell 30 (15:00) is
        // set and shows the skin's colour.
        QCOMPARE(image.pixel(row->cellCenter(10).x(), y), qRgb(155, 155, 155));
        QCOMPARE(QColor(image.pixel(row->cellCenter(30).x(), y)), CStyleManager::color(16));
    }
};

ZORVIK_TEST(tst_CAlarmPeriod)

} // namespace tst_calarmperiod_cpp
#include "tst_calarmperiod.moc"
