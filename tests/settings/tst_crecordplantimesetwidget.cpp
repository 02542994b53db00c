/*
 * Drives the weekly record-plan page as a user would, by picking channels, clicking half-hour
 * cells, answering the period dialog and pressing buttons, and then compares the page, its notices
 * and the stored plans. Edits go into workingPlan(), while savedPlan() holds what was last loaded
 * or stored; a difference between them makes a channel change ask. Saves and defaults run on a
 * worker while the page is disabled, so the tests wait for it to be enabled again before they read
 * the store. Each test starts with channels 5:0, 5:1 and 9:0.
 */
#include "recordplanfixture.h"
#include "testregistry.h"

#include "settings/recordplan/crecordplantimesetwidget.h"
#include "shell/ccheckcombox.h"
#include "shell/ctimeperiodweekdaywidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QTimeEdit>
#include <cstring>

namespace tst_crecordplantimesetwidget_cpp {

using namespace RecordPlanTest;

namespace {

constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr int kTuesday = 2;
constexpr int kWaitMs = 10000;

} // namespace

// Periods are written {type, start, end}, with times in seconds of the day. The type is a bit
// mask: 4 Normal, 2 motion, 1 alarm, so 5 is Normal and Alarm together. A cell is 1800 seconds.
class tst_CRecordPlanTimeSetWidget : public QObject
{
    Q_OBJECT

    UserTest::Fixture m_fixture;
    std::unique_ptr<CRecordPlanTimeSetWidget> m_page;

    // The page has read its channels and plan when this returns, so stored plans and forced errors
    // must be in place first.
    void makePage()
    {
        m_page = std::make_unique<CRecordPlanTimeSetWidget>();
        m_page->resize(1000, 560);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }

    // Presses a button that starts the worker and waits for its end.
    void runWorker(QAbstractButton *button)
    {
        // Dropped so that the next takeNotices() returns just what this run produced.
        UserTest::takeNotices();
        button->click();
        // Without this check a button that starts nothing would pass the wait below at once, the
        // page being enabled all along.
        QVERIFY(!m_page->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled(), kWaitMs);
    }

    QStringList copyTexts() const
    {
        QStringList out;
        for (int i = 0; i < m_page->copyBox()->count(); ++i)
            out << m_page->copyBox()->itemText(i);
        return out;
    }

    int copyIndex(const QString &text) const { return m_page->copyBox()->findText(text); }

    // One click on a cell: sets it when it was clear.
    void clickCell(int day, int row, int cell)
    {
        CTimePeriodWeekDayWidget *w = m_page->dayRow(day);
        // Row 0 gives type 4 and row 2 type 1. Press and release on the same cell make a click; a
        // second one clears the cell again.
        QTest::mousePress(w, Qt::LeftButton, {}, w->cellCenter(row, cell));
        QTest::mouseRelease(w, Qt::LeftButton, {}, w->cellCenter(row, cell));
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp());
        QVERIFY(addSlot(1, 5, 0, "NVR1", "Cam1"));
        QVERIFY(addSlot(2, 5, 1, "NVR1", "Cam2"));
        QVERIFY(addSlot(3, 9, 0, "IPC", "Door"));
    }
    void cleanup()
    {
        // The page goes first, while the store it works on is still set up.
        m_page.reset();
        m_fixture.tearDown();
    }

    void listsChannelsAndLoadsTheFirst()
    {
        tagKestrin_RecordPlanTime plan{};
        plan.lDevID = 5;
        plan.nChannel = 0;
        plan.stRecordPanInfo[kMonday] = dayOf({{4, 28800, 43200}});
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&plan), 1);
        makePage();
        QCOMPARE(m_page->channelBox()->count(), 3);
        QCOMPARE(m_page->channelBox()->itemText(0), QStringLiteral("NVR1:Cam1"));
        QCOMPARE(m_page->channelBox()->itemData(2).toString(), QStringLiteral("9:0"));
        QCOMPARE(m_page->loadedChannelIndex(), 0);
        // Compares the whole plan, so the empty days and unused period slots have to match too.
        QVERIFY(std::memcmp(&m_page->savedPlan(), &plan, sizeof plan) == 0);
        // 28800 / 1800 = 16, so cell 16 is the first one set.
        QVERIFY(m_page->dayRow(kMonday)->cells()[0][16] && !m_page->dayRow(kMonday)->cells()[0][15]);
        QCOMPARE(copyTexts(), (QStringList{"All", "NVR1:Cam2", "IPC:Door"}));

        // A channel without a plan opens as an empty week of its own.
        m_page->channelBox()->setCurrentIndex(2);
        QCOMPARE(m_page->savedPlan().lDevID, 9);
        QCOMPARE(m_page->savedPlan().nChannel, 0);
        QCOMPARE(periodsOf(m_page->workingPlan().stRecordPanInfo[kMonday]), Periods{});
        // The channel loaded before had this cell set, so a change has to clear the rows.
        QVERIFY(!m_page->dayRow(kMonday)->cells()[0][16]);
    }

    // What the period dialog takes is stored as the day rows read it back.
    void storedRoundTrips_data()
    {
        QTest::addColumn<Periods>("typed");
        QTest::addColumn<Periods>("stored");
        // Equal start and end merge into one period of type 4 | 1 = 5; in the next row the ends
        // differ and the two stay apart.
        QTest::newRow("Normal and Alarm 08-12") << Periods{{4, 28800, 43200}, {1, 28800, 43200}}
                                                << Periods{{5, 28800, 43200}};
        QTest::newRow("Normal 08-12, Alarm 08-10") << Periods{{4, 28800, 43200}, {1, 28800, 36000}}
                                                   << Periods{{4, 28800, 43200}, {1, 28800, 36000}};
        // 86399 is the last second of the day. Taken down to a half hour it would become 47 * 1800
        // = 84600 and lose the last cell, so this end is kept as it is.
        QTest::newRow("whole day of Normal") << Periods{{4, 0, 86399}} << Periods{{4, 0, 86399}};
        // Both ends go down to a half hour: 29700 / 1800 = 16.5 becomes 16, or 28800, and 33000 /
        // 1800 = 18.3 becomes 18, or 32400.
        QTest::newRow("08:15-09:10") << Periods{{4, 29700, 33000}} << Periods{{4, 28800, 32400}};
        // Start and end both come down to cell 20, so no cell is covered and the period vanishes.
        QTest::newRow("10:00-10:20") << Periods{{4, 36000, 37200}} << Periods{};
    }
    void storedRoundTrips()
    {
        QFETCH(Periods, typed);
        QFETCH(Periods, stored);
        makePage();
        // The answer is arranged before the click that opens the dialog. The lambda holds its own
        // copy of the typed periods.
        answerPeriodDialog([typed](CRecordPlanPeriodWidget *dialog) {
            for (int p = 0; p < typed.size(); ++p) {
                dialog->startTimeEdit(p)->setTime(QTime(0, 0).addSecs(typed[p][1]));
                dialog->endTimeEdit(p)->setTime(QTime(0, 0).addSecs(typed[p][2]));
                dialog->normalBox(p)->setChecked(typed[p][0] & 4);
                dialog->motionBox(p)->setChecked(typed[p][0] & 2);
                dialog->alarmBox(p)->setChecked(typed[p][0] & 1);
            }
        });
        m_page->periodButton(kTuesday)->click();
        runWorker(m_page->saveButton());
        QCOMPARE(UserTest::takeNotices().last(), QStringLiteral("Save Success"));
        const auto plan = storedPlan(5, 0);
        QVERIFY(plan);
        QCOMPARE(periodsOf(plan->stRecordPanInfo[kTuesday]), stored);
        QCOMPARE(plan->stRecordPanInfo[kTuesday].nPeriodNum, int(stored.size()));
        // The slots after the stored periods must hold zeros, not leftovers: in the first row two
        // periods are typed and one is stored, so slot 1 has to be empty.
        for (int p = int(stored.size()); p < 6; ++p) {
            const tagKestrin_RecordPlanTimeInfo_Day &e = plan->stRecordPanInfo[kTuesday].stRecordPlanInfoDay[p];
            QCOMPARE((QList<int>{e.nRecordType, e.nStartTime, e.nEndTime}), (QList<int>{0, 0, 0}));
        }
        QVERIFY(std::memcmp(&m_page->savedPlan(), &*plan, sizeof *plan) == 0);
    }

    void cancelledDialogChangesNothing()
    {
        makePage();
        // The false at the end closes the dialog by cancelling, after the box was checked.
        answerPeriodDialog([](CRecordPlanPeriodWidget *dialog) { dialog->normalBox(0)->setChecked(true); }, false);
        m_page->periodButton(kSunday)->click();
        QCOMPARE(periodsOf(m_page->workingPlan().stRecordPanInfo[kSunday]), Periods{});
        QCOMPARE(m_page->dayRow(kSunday)->cells(), TimePeriodCells::Cells{});
    }

    void channelChangeWithEditsAsks()
    {
        makePage();
        clickCell(kMonday, 0, 20);
        QCOMPARE(periodsOf(m_page->workingPlan().stRecordPanInfo[kMonday]), (Periods{{4, 36000, 37800}}));

        // "No": the edits are dropped and the new channel loads.
        TestSeam::queueQuestionAnswers({1});
        UserTest::takeNotices();
        m_page->channelBox()->setCurrentIndex(1);
        QCOMPARE(UserTest::takeNotices(),
                 QStringList{QStringLiteral("question: [Prompt] Time config has changed!Whether to save?")});
        QCOMPARE(m_page->loadedChannelIndex(), 1);
        QVERIFY(!storedPlan(5, 0));

        // "Yes": saved under its own channel; the chosen one is not loaded.
        clickCell(kMonday, 2, 4);
        TestSeam::queueQuestionAnswers({0});
        m_page->channelBox()->setCurrentIndex(2);
        // An enabled page alone could also mean that no save began, so the stored plan is part of
        // the condition.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->isEnabled() && storedPlan(5, 1).has_value(), kWaitMs);
        QCOMPARE(periodsOf(storedPlan(5, 1)->stRecordPanInfo[kMonday]), (Periods{{1, 7200, 9000}}));
        QCOMPARE(m_page->loadedChannelIndex(), 1);
        QCOMPARE(m_page->workingPlan().nChannel, 1);

        // Without edits no question.
        UserTest::takeNotices();
        m_page->channelBox()->setCurrentIndex(0);
        QCOMPARE(m_page->loadedChannelIndex(), 0);
        QVERIFY(UserTest::takeNotices().isEmpty());
    }

    void defaultStoresAWholeDayOfNormal()
    {
        makePage();
        runWorker(m_page->defaultButton());
        QCOMPARE(UserTest::takeNotices(), (QStringList{"Please Wait", "Default Success"}));
        const auto plan = storedPlan(5, 0);
        QVERIFY(plan);
        for (int day = 0; day < 7; ++day) {
            // A channel never stored before records all day too.
            QCOMPARE(plan->stRecordPanInfo[day].nPeriodNum, 1);
            QCOMPARE(periodsOf(plan->stRecordPanInfo[day]), (Periods{{4, 0, 86399}}));
            for (int p = 1; p < 6; ++p)
                QCOMPARE(plan->stRecordPanInfo[day].stRecordPlanInfoDay[p].nEndTime, 0);
            QVERIFY(m_page->dayRow(day)->cells()[0][0] && m_page->dayRow(day)->cells()[0][47]);
        }
        // No copy target was checked.
        QVERIFY(!storedPlan(5, 1) && !storedPlan(9, 0));
        // Setting and clearing a cell is no change.
        clickCell(kMonday, 1, 3);
        // The default plan has this cell clear, so after the second click the working and saved
        // plans are equal again. What counts is the content, not that something was clicked.
        clickCell(kMonday, 1, 3);
        UserTest::takeNotices();
        m_page->channelBox()->setCurrentIndex(1);
        QVERIFY(UserTest::takeNotices().isEmpty());
    }

    void saveCopiesToCheckedChannels()
    {
        makePage();
        clickCell(kSunday, 0, 0);
        // updateIndexStatus() flips the check mark of an entry.
        m_page->copyBox()->updateIndexStatus(copyIndex("All"));
        runWorker(m_page->saveButton());
        // The copies share the periods of 5:0, but each must carry the device and channel it is
        // stored for.
        for (const auto &[device, channel] : QList<QPair<int, int>>{{5, 0}, {5, 1}, {9, 0}}) {
            const auto plan = storedPlan(device, channel);
            QVERIFY(plan);
            QCOMPARE(plan->lDevID, device);
            QCOMPARE(plan->nChannel, channel);
            QCOMPARE(periodsOf(plan->stRecordPanInfo[kSunday]), (Periods{{4, 0, 1800}}));
        }
        // Writing the copies must leave the working plan addressed to 5:0.
        QCOMPARE(m_page->workingPlan().lDevID, 5);
        QCOMPARE(m_page->workingPlan().nChannel, 0);

        // Only the checked one, "All" unchecked.
        Kestrin_Client_RemoveRecordPlanTime(9, 0);
        Kestrin_Client_RemoveRecordPlanTime(5, 1);
        // The check marks outlive a save, so this call takes "All" off again. If it were off
        // already, the call would set it and 5:1 would be stored below.
        m_page->copyBox()->updateIndexStatus(copyIndex("All"));
        m_page->copyBox()->updateIndexStatus(copyIndex("IPC:Door"));
        clickCell(kSunday, 0, 10);
        runWorker(m_page->saveButton());
        QVERIFY(storedPlan(9, 0) && !storedPlan(5, 1));
    }

    void copyListWithOneChannelHoldsOnlyAll()
    {
        // Device and channel -1 empty slots 2 and 3, which leaves 5:0 alone.
        Kestrin_Client_AddRecordPlanDevice(slotRecord(2, -1, -1, {}, {}));
        Kestrin_Client_AddRecordPlanDevice(slotRecord(3, -1, -1, {}, {}));
        makePage();
        QCOMPARE(copyTexts(), QStringList{"All"});
    }

    // Two channels may read alike; the edited one is left out by its id.
    void copyListDropsTheEditedChannelByItsId()
    {
        QVERIFY(addSlot(2, 7, 3, "NVR1", "Cam1"));
        makePage();
        m_page->channelBox()->setCurrentIndex(1);
        QCOMPARE(m_page->loadedChannelIndex(), 1);
        QCOMPARE(copyTexts(), (QStringList{"All", "NVR1:Cam1", "IPC:Door"}));
        // The texts would be the same whichever of the two was left out. The data starts with 5:0,
        // so the entry that remains is not the loaded 7:3.
        QCOMPARE(m_page->copyBox()->itemData(1).toString(), QStringLiteral("5:0:0"));
    }

    void saveFollowsTheEditedChannelsStore()
    {
        makePage();
        clickCell(kSunday, 0, 0);
        m_page->copyBox()->updateIndexStatus(copyIndex("IPC:Door"));
        // The edited channel is stored first, so a single forced failure hits it, and the copy to
        // 9:0 must still go through.
        KestrinSim_ForceResult("AddRecordPlanTime", 0, 1); // the edited channel's store
        runWorker(m_page->saveButton());
        QVERIFY(!UserTest::takeNotices().contains("Save Success"));
        QVERIFY(!storedPlan(5, 0));
        QVERIFY(storedPlan(9, 0));
        // A failed store leaves savedPlan() as it was, so the edit still counts as unsaved.
        QCOMPARE(periodsOf(m_page->savedPlan().stRecordPanInfo[kSunday]), Periods{});
        QCOMPARE(periodsOf(m_page->workingPlan().stRecordPanInfo[kSunday]), (Periods{{4, 0, 1800}}));

        // Failed copies are named.
        Kestrin_Client_RemoveRecordPlanTime(9, 0);
        // With -1 the failure lasts until the call with 0 ends it. The copy target is still
        // checked from the first save.
        KestrinSim_ForceResult("AddRecordPlanTime", 0, -1);
        runWorker(m_page->saveButton());
        KestrinSim_ForceResult("AddRecordPlanTime", 0, 0);
        const QStringList notices = UserTest::takeNotices();
        QVERIFY(!notices.contains("Save Success"));
        QCOMPARE(notices.last(), QStringLiteral("Not saved for: IPC:Door"));
    }

    // A stored day that needs more than six periods goes back as it was.
    void overLimitDayIsStoredAsLoaded()
    {
        tagKestrin_RecordPlanTime plan{};
        plan.lDevID = 5;
        plan.nChannel = 0;
        // The periods overlap in pairs. Read back row by row, the first pair is Normal 08-10,
        // motion 08-11 and alarm 09-11; no two of these share both ends, so the three pairs need
        // nine periods where six fit.
        plan.stRecordPanInfo[kMonday] = dayOf({{6, 28800, 36000}, {3, 32400, 39600}, {6, 43200, 50400},
                                                {3, 46800, 54000}, {6, 57600, 64800}, {3, 61200, 68400}});
        plan.stRecordPanInfo[kTuesday] = dayOf({{4, 0, 3600}});
        QCOMPARE(Kestrin_Client_AddRecordPlanTime(&plan), 1);
        makePage();
        clickCell(kTuesday, 0, 10);
        runWorker(m_page->saveButton());
        const QStringList notices = UserTest::takeNotices();
        // The limit is reported but does not stop the save: Tuesday's edit is stored beside the
        // untouched Monday.
        QVERIFY(notices.contains("Section Limit"));
        QCOMPARE(notices.last(), QStringLiteral("Save Success"));
        const auto back = storedPlan(5, 0);
        QVERIFY(back);
        QVERIFY(std::memcmp(&back->stRecordPanInfo[kMonday], &plan.stRecordPanInfo[kMonday],
                            sizeof(tagKestrin_RecordPlanTimeInfo))
                == 0);
        QCOMPARE(periodsOf(back->stRecordPanInfo[kTuesday]), (Periods{{4, 0, 3600}, {4, 18000, 19800}}));
    }

    void listingErrorListsNothing()
    {
        // A failed listing differs from a short one: with one channel the copy box still holds
        // "All", here it stays empty.
        KestrinSim_ForceResult("GetAllRecordPlanDevices", -1, 1);
        makePage();
        QCOMPARE(m_page->channelBox()->count(), 0);
        QCOMPARE(m_page->loadedChannelIndex(), -1);
        QCOMPARE(m_page->copyBox()->count(), 0);
    }

    void reshowDropsUnsavedEdits()
    {
        makePage();
        clickCell(kSunday, 0, 5);
        m_page->hide();
        UserTest::takeNotices();
        // Showing the page loads the plan again and asks nothing, unlike a channel change with
        // edits.
        m_page->show();
        QVERIFY(UserTest::takeNotices().isEmpty());
        QCOMPARE(periodsOf(m_page->workingPlan().stRecordPanInfo[kSunday]), Periods{});
        QCOMPARE(m_page->dayRow(kSunday)->cells(), TimePeriodCells::Cells{});
    }
};

ZORVIK_TEST(tst_CRecordPlanTimeSetWidget)

} // namespace tst_crecordplantimesetwidget_cpp
#include "tst_crecordplantimesetwidget.moc"
