/*
 * Opens the period dialog on a plan built in memory for one weekday, works its time fields and
 * check boxes, and presses OK or Cancel. The outcome is read from the dialog's result and from the
 * plan that getInfo() fills in after OK. No session or device is needed. Times in a plan are
 * seconds since midnight, and the record type is a sum of bits, one for each of the three type
 * boxes.
 */
#include "testregistry.h"

#include "core/testseam.h"
#include "settings/recordplan/crecordplanperiodwidget.h"

#include <QCheckBox>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <cstring>

namespace tst_crecordplanperiodwidget_cpp {

namespace {

// Weekdays index the plan's day array directly, with Sunday as 0.
constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr int kWednesday = 3;
constexpr int kFriday = 5;

// Builds a plan in which just one day has periods, each given as {type, start, end}; everything
// else is zero. The list must not be longer than the day's period array.
tagKestrin_RecordPlanTime planWith(int day, const QList<QList<int>> &periods)
{
    tagKestrin_RecordPlanTime plan{};
    plan.lDevID = 5;
    plan.nChannel = 2;
    plan.stRecordPanInfo[day].nPeriodNum = int(periods.size());
    for (int i = 0; i < periods.size(); ++i)
        plan.stRecordPanInfo[day].stRecordPlanInfoDay[i] = {periods[i][0], periods[i][1], periods[i][2]};
    return plan;
}

// Returns a period in the order planWith() takes it, so expected values can be written the same
// way.
QList<int> periodOf(const tagKestrin_RecordPlanTime &plan, int day, int p)
{
    const tagKestrin_RecordPlanTimeInfo_Day &d = plan.stRecordPanInfo[day].stRecordPlanInfoDay[p];
    return {d.nRecordType, d.nStartTime, d.nEndTime};
}

bool samePlan(const tagKestrin_RecordPlanTime &a, const tagKestrin_RecordPlanTime &b)
{
    // Comparing the raw bytes also catches changes in other days and in periods beyond a day's
    // count.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class tst_CRecordPlanPeriodWidget : public QObject
{
    Q_OBJECT

    QToolButton *okButton(CRecordPlanPeriodWidget &dialog) const
    {
        // Both buttons have the same object name, so they are told apart by their order among the
        // children: OK is first, Cancel second. value() gives null when there is no such button.
        return dialog.findChildren<QToolButton *>(QStringLiteral("CommonToolButton")).value(0);
    }
    QToolButton *cancelButton(CRecordPlanPeriodWidget &dialog) const
    {
        return dialog.findChildren<QToolButton *>(QStringLiteral("CommonToolButton")).value(1);
    }

private slots:
    void init()
    {
        // The notice about wrong times would otherwise open a box and block the test; it is
        // answered automatically and recorded.
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void emptyDayOpensAsSixWholeDaysUnticked()
    {
        const tagKestrin_RecordPlanTime plan = planWith(kWednesday, {});
        CRecordPlanPeriodWidget dialog(plan, kWednesday);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Record Plan Time"));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.maskRadius(), CRecordPlanPeriodWidget::kMaskRadiusPx);
        for (int p = 0; p < 6; ++p) {
            // The stored periods are all zero, but an empty period is shown as the whole day, not
            // as midnight to midnight.
            QCOMPARE(dialog.startTimeEdit(p)->time(), QTime(0, 0, 0));
            QCOMPARE(dialog.endTimeEdit(p)->time(), QTime(23, 59, 59));
            QVERIFY(!dialog.normalBox(p)->isChecked() && !dialog.motionBox(p)->isChecked()
                    && !dialog.alarmBox(p)->isChecked());
        }
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        tagKestrin_RecordPlanTime out{};
        QCOMPARE(dialog.getInfo(out), 1);
        // The whole day comes back as 0 to 23 * 3600 + 59 * 60 + 59 = 86399, with type 0 because
        // nothing is ticked.
        for (int p = 0; p < 6; ++p)
            QCOMPARE(periodOf(out, kWednesday, p), (QList<int>{0, 0, 86399}));
        // Filling in the default times does not raise the day's count of periods.
        QCOMPARE(out.stRecordPanInfo[kWednesday].nPeriodNum, 0);
        QCOMPARE(out.lDevID, 5);
    }

    void periodsOpenAsStoredAndTypesAreTaken()
    {
        // The type bits are 4 for Normal, 2 for Motion and 1 for Alarm, so 5 ticks Normal and
        // Alarm. 28800 seconds is 8:00:00 and 3661 is 1:01:01.
        const tagKestrin_RecordPlanTime plan = planWith(kMonday, {{5, 28800, 43200}, {2, 3661, 7322}});
        CRecordPlanPeriodWidget dialog(plan, kMonday);
        dialog.show();
        QCOMPARE(dialog.startTimeEdit(0)->time(), QTime(8, 0, 0));
        QCOMPARE(dialog.endTimeEdit(0)->time(), QTime(12, 0, 0));
        QVERIFY(dialog.normalBox(0)->isChecked() && !dialog.motionBox(0)->isChecked() && dialog.alarmBox(0)->isChecked());
        QCOMPARE(dialog.startTimeEdit(1)->time(), QTime(1, 1, 1));
        QCOMPARE(dialog.endTimeEdit(1)->time(), QTime(2, 2, 2));
        QVERIFY(dialog.motionBox(1)->isChecked());

        // Ticking Normal on an empty period makes a whole day of Normal.
        dialog.normalBox(2)->setChecked(true);
        dialog.startTimeEdit(3)->setTime(QTime(8, 15, 0));
        dialog.endTimeEdit(3)->setTime(QTime(9, 10, 0));
        dialog.alarmBox(3)->setChecked(true);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        tagKestrin_RecordPlanTime out{};
        dialog.getInfo(out);
        QCOMPARE(periodOf(out, kMonday, 0), (QList<int>{5, 28800, 43200}));
        QCOMPARE(periodOf(out, kMonday, 1), (QList<int>{2, 3661, 7322}));
        QCOMPARE(periodOf(out, kMonday, 2), (QList<int>{4, 0, 86399}));
        // 8:15 is 8 * 3600 + 15 * 60 = 29700 seconds and 9:10 is 33000; Alarm alone gives type 1.
        QCOMPARE(periodOf(out, kMonday, 3), (QList<int>{1, 29700, 33000}));
    }

    void ownDayIsTickedAndAllWeekTicksTheOthers()
    {
        CRecordPlanPeriodWidget dialog(planWith(kWednesday, {}), kWednesday);
        dialog.show();
        QVERIFY(dialog.weekDayBox(kWednesday)->isChecked());
        // The day being edited is ticked and locked, so it cannot be left out.
        QVERIFY(!dialog.weekDayBox(kWednesday)->isEnabled());
        QCheckBox *allWeek = dialog.findChild<QCheckBox *>(QStringLiteral("checkBoxAllWeek"));
        QVERIFY(allWeek);
        allWeek->setChecked(true);
        for (int d = 0; d < 7; ++d)
            QVERIFY(dialog.weekDayBox(d)->isChecked());
        // Unticking "All Week" clears the other six days but leaves the dialog's own day ticked.
        allWeek->setChecked(false);
        for (int d = 0; d < 7; ++d)
            QCOMPARE(dialog.weekDayBox(d)->isChecked(), d == kWednesday);
        // A single day does not touch "All Week".
        dialog.weekDayBox(kSunday)->setChecked(true);
        QVERIFY(!allWeek->isChecked());
    }

    void tickedDaysReceiveTheDayWithItsCount()
    {
        tagKestrin_RecordPlanTime plan = planWith(kWednesday, {{4, 28800, 43200}});
        // Monday starts with a count of 2 and a different second period, so an incomplete copy
        // from Wednesday would leave traces.
        plan.stRecordPanInfo[kMonday].nPeriodNum = 2;
        plan.stRecordPanInfo[kMonday].stRecordPlanInfoDay[1] = {1, 0, 3600};
        CRecordPlanPeriodWidget dialog(plan, kWednesday);
        dialog.show();
        dialog.weekDayBox(kMonday)->setChecked(true);
        dialog.weekDayBox(kFriday)->setChecked(true);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        tagKestrin_RecordPlanTime out{};
        dialog.getInfo(out);
        for (int day : {kMonday, kFriday}) {
            // The whole day record is copied, count included: Monday's old second period is gone
            // and its count drops from 2 to 1.
            QCOMPARE(std::memcmp(&out.stRecordPanInfo[day], &out.stRecordPanInfo[kWednesday],
                                 sizeof(tagKestrin_RecordPlanTimeInfo)),
                     0);
            QCOMPARE(out.stRecordPanInfo[day].nPeriodNum, 1);
        }
        QCOMPARE(out.stRecordPanInfo[kSunday].nPeriodNum, 0);
        // Sunday was not ticked and keeps its zeros; it does not even get the whole-day times.
        QCOMPARE(periodOf(out, kSunday, 0), (QList<int>{0, 0, 0}));
    }

    void endBeforeStartKeepsTheDialogOpen()
    {
        const tagKestrin_RecordPlanTime plan = planWith(kFriday, {{4, 0, 3600}});
        CRecordPlanPeriodWidget dialog(plan, kFriday);
        dialog.show();
        // Period 2 has no type ticked and lies beyond the stored count of 1, and its times are
        // checked all the same.
        dialog.startTimeEdit(2)->setTime(QTime(10, 0, 0));
        dialog.endTimeEdit(2)->setTime(QTime(9, 0, 0));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        // A dialog that has not been accepted reports Rejected, so visibility is checked as well
        // to show that it is still open.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList{QStringLiteral("The begin time should be earlier than the end time!")});
        // Equal times are fine.
        dialog.endTimeEdit(2)->setTime(QTime(10, 0, 0));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        tagKestrin_RecordPlanTime out{};
        dialog.getInfo(out);
        // 10:00 is 36000 seconds, and the period of no length is stored with both times equal.
        QCOMPARE(periodOf(out, kFriday, 2), (QList<int>{0, 36000, 36000}));
    }

    void cancelEndsWithoutAcceptance()
    {
        CRecordPlanPeriodWidget dialog(planWith(kFriday, {}), kFriday);
        dialog.show();
        dialog.startTimeEdit(0)->setTime(QTime(10, 0, 0));
        dialog.endTimeEdit(0)->setTime(QTime(9, 0, 0));
        // OK is refused because of the reversed times, which leaves the dialog open for Cancel.
        // Cancel then closes it without checking them.
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void dayOutsideTheWeekChangesNothing_data()
    {
        QTest::addColumn<int>("day");
        // Valid days are 0 to 6, so the rows cover the nearest values on either side and one far
        // outside.
        QTest::newRow("-1") << -1;
        QTest::newRow("7") << 7;
        QTest::newRow("large") << 1000;
    }
    void dayOutsideTheWeekChangesNothing()
    {
        QFETCH(int, day);
        const tagKestrin_RecordPlanTime plan = planWith(kMonday, {{4, 0, 3600}});
        CRecordPlanPeriodWidget dialog(plan, day);
        dialog.show();
        // Without a valid day of its own, the dialog locks none of the boxes.
        for (int d = 0; d < 7; ++d)
            QVERIFY(dialog.weekDayBox(d)->isEnabled());
        // Friday is ticked on purpose: there is no edited day to copy from, so it must receive
        // nothing.
        dialog.weekDayBox(kFriday)->setChecked(true);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
        tagKestrin_RecordPlanTime out{};
        dialog.getInfo(out);
        QVERIFY(samePlan(out, plan));
    }
};

ZORVIK_TEST(tst_CRecordPlanPeriodWidget)

} // namespace tst_crecordplanperiodwidget_cpp
#include "tst_crecordplanperiodwidget.moc"
