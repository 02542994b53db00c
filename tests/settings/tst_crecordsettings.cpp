/*
 * Drives the record settings page through its widgets and compares the outcome with what the
 * simulated client library holds afterwards. init() brings up the user fixture and two fake
 * volumes; the page is built later by makePage(), so that a test can first store the plans,
 * settings, limits or volumes the page should load. Apply and Restore Default do their work on a
 * worker thread, so the tests click, wait for the page to become idle and only then read the
 * library. Plans are kept per window, numbered from 0, while "All" is a record of its own with
 * number -1.
 */
#include "testregistry.h"
#include "userfixture.h"

#include "core/ini/cinifile.h"
#include "core/platform/volumeprobe.h"
#include "settings/crecordsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSemaphore>
#include <QThread>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>
#include <atomic>

namespace tst_crecordsettings_cpp {

// The local record settings page over the simulated library and stand-in
// volumes: limits, the window plans, the storage settings and the two runs.
class tst_CRecordSettings : public QObject
{
    Q_OBJECT
    UserTest::Fixture m_fixture;
    // Parent folder of every fake volume. It is made anew for each test, so no volume folder
    // carries over from one test to the next.
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<CRecordSettings> m_page;
    static constexpr quint64 kGiB = quint64(1) << 30;
    // Upper bound in milliseconds for one wait, not a delay: the waits return as soon as their
    // condition holds.
    static constexpr int kWaitMs = 20000;

    // The trailing slash belongs to the volume's name: the same string is the key in diskChecks(),
    // the text in the refusal notice and, in local encoding, the entry in the stored disk list.
    QString volume(const QString &name) const { return m_root->path() + "/" + name + "/"; }
    // Replaces the whole set of fake volumes, so a test may call it again after init(), but before
    // makePage(). The folders are really created; the capacity is a fixed 100 GiB and only the
    // free space varies.
    void installVolumes(const QList<QPair<QString, quint64>> &freeGiB)
    {
        QList<CVolumeProbe::FakeVolume> fakes;
        for (const auto &[name, free] : freeGiB) {
            QVERIFY(QDir().mkpath(volume(name)));
            fakes << CVolumeProbe::FakeVolume{volume(name), 100 * kGiB, free * kGiB};
        }
        CVolumeProbe::setFakeVolumesForTest(fakes, volume("none"));
    }

    // Tells "no plan stored" from a stored one by a marker: _nChannel is set to -99, which is
    // neither a window (0 to 255) nor the -1 of "All". If it is still -99 after the call, the
    // library wrote nothing and the result is empty.
    static std::optional<RecordPlanUnit> storedPlan(int window)
    {
        RecordPlanUnit unit;
        unit._nChannel = -99;
        Kestrin_Client_GetRecordPlan(window, &unit);
        if (unit._nChannel == -99)
            return std::nullopt;
        return unit;
    }
    // The call fills a default-constructed RecordSettings, so when nothing was stored, a field the
    // library leaves alone reads as the struct's default.
    static RecordSettings storedSettings()
    {
        RecordSettings s;
        Kestrin_Client_GetRecordSettings(&s);
        return s;
    }
    // Stores a plan directly in the library, past the page. Times are seconds since midnight: 3600
    // is shown as 01:00:00 and 7200 as 02:00:00.
    static void storePlan(int window, bool enabled, int begin, int end)
    {
        RecordPlanUnit unit;
        unit._nChannel = window;
        unit._bEnabled = enabled;
        unit._nBeginTime = begin;
        unit._nEndTime = end;
        QCOMPARE(Kestrin_Client_SetRecordPlan(&unit), 1);
    }

    // The page loads its plan and settings here, so whatever a test wants loaded must be stored
    // before this call, or the page must be hidden and shown again.
    void makePage()
    {
        m_page = std::make_unique<CRecordSettings>();
        m_page->resize(1017, 786);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    }
    // Index 0 of the box is "All", so window 3 sits at index 4. Selecting a window also makes the
    // page hold a plan for it, and Restore Default resets just the windows held.
    void selectWindow(int window) { m_page->windowBox()->setCurrentIndex(window + 1); }
    void setSpan(const QTime &begin, const QTime &end)
    {
        m_page->startEdit()->setTime(begin);
        m_page->endEdit()->setTime(end);
    }
    // Both conditions are needed: the page can already be enabled while the worker has not yet
    // left its run. qWaitFor() keeps processing events, without which signals queued by the worker
    // would never reach the page.
    bool waitIdle() const
    {
        return QTest::qWaitFor([this] { return !m_page->isWorking() && m_page->isEnabled(); }, kWaitMs);
    }
    // Clicks Apply and waits for the run's end; the notices shown.
    QStringList apply()
    {
        // Drops notices left by earlier steps, so that the returned list belongs to this click
        // alone.
        UserTest::takeNotices();
        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        // The marker text makes the caller's comparison fail with a readable reason instead of
        // comparing a half-finished list.
        if (!waitIdle())
            return {"<still running>"};
        return UserTest::takeNotices();
    }

private slots:
    void init()
    {
        QVERIFY(m_fixture.setUp());
        m_root = std::make_unique<QTemporaryDir>();
        installVolumes({{"a", 50}, {"b", 50}});
    }
    void cleanup()
    {
        // The page goes first, while the gate, the volumes and the fixture it works with still
        // exist. The gate is then emptied because a test's gate refers to that test's local
        // variables, and the fake volumes are cleared before the folder holding them is removed.
        m_page.reset();
        CRecordSettings::setRunGateForTest({});
        CVolumeProbe::clearFakeVolumesForTest();
        m_root.reset();
        m_fixture.tearDown();
    }

    void limitsComeFromTheUserFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("leaveRange");
        QTest::addColumn<QString>("packetRange");
        // Order of the four numbers: smallest and largest space to leave, then shortest and
        // longest package time. The same order is used when they are compared.
        QTest::addColumn<QList<int>>("bounds");
        QTest::newRow("no file") << QByteArray() << "5000-5000000(MB)" << "5-120(minute)"
                                 << QList<int>{5000, 5000000, 5, 120};
        QTest::newRow("own limits") << QByteArray("[Record]\nMinLeaveSpace=1000\nMaxLeaveSpace=9000\n"
                                                  "MinPackageTime=10\nMaxPackageTime=30\n")
                                    << "1000-9000(MB)" << "10-30(minute)" << QList<int>{1000, 9000, 10, 30};
    }
    void limitsComeFromTheUserFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, leaveRange);
        QFETCH(QString, packetRange);
        QFETCH(QList<int>, bounds);
        // The "no file" row writes nothing, so the page's built-in limits apply. In the other row
        // the QFile closes at the end of this block, which flushes the text before makePage()
        // reads it.
        if (!file.isEmpty()) {
            QVERIFY(QDir().mkpath(CMainIni::userDir("admin")));
            QFile f(CMainIni::userDir("admin") + "/config.ini");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(file);
        }
        makePage();
        QCOMPARE(m_page->leaveSpaceRange()->text(), leaveRange);
        QCOMPARE(m_page->packetTimeRange()->text(), packetRange);
        // The extra parentheses keep the commas inside the braces from being taken as separators
        // between macro arguments.
        QCOMPARE((QList<int>{m_page->leaveSpaceBox()->minimum(), m_page->leaveSpaceBox()->maximum(),
                             m_page->packageTimeBox()->minimum(), m_page->packageTimeBox()->maximum()}),
                 bounds);
        QCOMPARE(m_page->packageTimeBox()->singleStep(), 5);
        QCOMPARE(m_page->objectName(), QStringLiteral("MainWidget_CRecordSettingsWidget"));
    }

    void firstShowSelectsAllWithTheStoredOrDefaultPlan()
    {
        makePage();
        QComboBox *box = m_page->windowBox();
        // "All" plus 256 windows. Labels count from 1 while the data counts from 0: the last item
        // reads "256" and carries window 255.
        QCOMPARE(box->count(), 257);
        QCOMPARE(box->itemText(0), QStringLiteral("All"));
        QCOMPARE(box->itemData(0).toInt(), -1);
        QCOMPARE(box->itemText(256), QStringLiteral("256"));
        QCOMPARE(box->itemData(256).toInt(), 255);
        QCOMPARE(m_page->currentWindow(), -1);
        // With no plan stored, the form shows recording switched off over the whole day, 00:00:00
        // to 23:59:59.
        QVERIFY(!m_page->enableBox()->isChecked());
        QCOMPARE(m_page->startEdit()->time(), QTime(0, 0, 0));
        QCOMPARE(m_page->endEdit()->time(), QTime(23, 59, 59));
        // A stored plan of window 0 is what "All" shows.
        storePlan(0, true, 3600, 7200);
        // Showing the page again reloads it from the library, which is how the plan stored a
        // moment ago gets into the form.
        m_page->hide();
        m_page->show();
        QCOMPARE(m_page->startEdit()->time(), QTime(1, 0, 0));
        QCOMPARE(m_page->endEdit()->time(), QTime(2, 0, 0));
        QVERIFY(!m_page->enableBox()->isChecked()); // not all 256 windows are held
        // The "All" record stays no window of its own.
        QCOMPARE(m_page->plans().value(-1)->_nChannel, -1);
    }

    void applyStoresTheWindowPlanAndTheSettings()
    {
        makePage();
        selectWindow(3);
        m_page->enableBox()->setChecked(true);
        setSpan(QTime(0, 0, 0), QTime(23, 59, 59));
        m_page->leaveSpaceBox()->setValue(6000);
        m_page->packageTimeBox()->setValue(30);
        m_page->stopButton()->setChecked(true);
        // Ticked in the order b, a, while the stored list below is expected as a, b: the order of
        // the clicks does not decide the order of the disks.
        m_page->diskChecks().value(volume("b"))->setChecked(true);
        m_page->diskChecks().value(volume("a"))->setChecked(true);
        const QStringList notices = apply();
        QCOMPARE(notices, (QStringList{"Please Wait", "Success!"}));
        const auto plan = storedPlan(3);
        QVERIFY(plan);
        // The end time is 23 * 3600 + 59 * 60 + 59 = 86399, the last second of the day.
        QCOMPARE((QList<int>{plan->_nChannel, plan->_bEnabled, plan->_nBeginTime, plan->_nEndTime}),
                 (QList<int>{3, 1, 0, 86399}));
        const RecordSettings s = storedSettings();
        // The stop button stores _bCover as 0; the overwrite button, checked again after Restore
        // Default, goes with 1.
        QCOMPARE((QList<int>{s._nLeaveSpace, s._nPacageTime, s._bCover}), (QList<int>{6000, 30, 0}));
        QCOMPARE(s._disks, (QList<QByteArray>{LocalText::toLocal8(volume("a")), LocalText::toLocal8(volume("b"))}));
        // Nothing was stored for the "All" record under window 0.
        QVERIFY(!storedPlan(0));
        // Shown again, the page reads the settings back.
        m_page->hide();
        m_page->show();
        QCOMPARE(m_page->leaveSpaceBox()->value(), 6000);
        QVERIFY(m_page->stopButton()->isChecked());
        QVERIFY(m_page->diskChecks().value(volume("a"))->isChecked());
    }

    void beginNotBeforeEndIsRefused()
    {
        makePage();
        selectWindow(2);
        m_page->enableBox()->setChecked(true);
        // Equal times are the boundary case: a span of zero length is refused just like a reversed
        // one.
        setSpan(QTime(8, 0, 0), QTime(8, 0, 0));
        const QStringList notices = apply();
        // A single notice, without "Please Wait": the check is made before a run starts, so
        // nothing reaches the library.
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().contains(
                     "the start time is larger than or equal to the end time,please select the right time!"),
                 qPrintable(notices.first()));
        QVERIFY(!storedPlan(2));
        QVERIFY(m_page->isEnabled());
    }

    void checkedVolumeNeedsFreeSpaceAboveTheReserve_data()
    {
        QTest::addColumn<int>("freeGiB");
        QTest::addColumn<int>("reserve");
        QTest::addColumn<bool>("stored");
        // With 1024 MB to the GiB, 4 GiB is 4096 MB and below the reserve of 5000, while 5 GiB is
        // 5120 MB and above it. 10 GiB is exactly 10240 MB, and equal is not enough; 11 GiB is
        // 11264 MB and passes.
        QTest::newRow("4 GiB, 5000 MB") << 4 << 5000 << false;
        QTest::newRow("5 GiB, 5000 MB") << 5 << 5000 << true;
        QTest::newRow("10 GiB, 10240 MB") << 10 << 10240 << false;
        QTest::newRow("11 GiB, 10240 MB") << 11 << 10240 << true;
    }
    void checkedVolumeNeedsFreeSpaceAboveTheReserve()
    {
        QFETCH(int, freeGiB);
        QFETCH(int, reserve);
        QFETCH(bool, stored);
        installVolumes({{"a", 50}, {"low", quint64(freeGiB)}});
        makePage();
        selectWindow(7);
        m_page->enableBox()->setChecked(true);
        m_page->leaveSpaceBox()->setValue(reserve);
        m_page->diskChecks().value(volume("a"))->setChecked(true);
        m_page->diskChecks().value(volume("low"))->setChecked(true);
        const QStringList notices = apply();
        const QString refusal = QStringLiteral("disk %1 was not enough free space, the free space must be more than 5GB")
                                    .arg(volume("low"));
        // Unlike the time check, this one happens during the run, so "Please Wait" comes before
        // the refusal.
        const QStringList expected = stored ? QStringList{"Please Wait", "Success!"} : QStringList{"Please Wait", refusal};
        QCOMPARE(notices, expected);
        // One volume without room refuses the whole Apply: neither the plan nor the disk list is
        // stored, although volume "a" has space.
        QCOMPARE(bool(storedPlan(7)), stored);
        QCOMPARE(storedSettings()._disks.size(), stored ? 2 : 0);
        QVERIFY(m_page->isEnabled());
    }

    void applyToAllStoresEveryWindow()
    {
        makePage();
        // No window is selected first, so the page is still on "All" and the edits go to every
        // window.
        m_page->enableBox()->setChecked(true);
        setSpan(QTime(6, 0, 0), QTime(18, 0, 0));
        QCOMPARE(apply(), (QStringList{"Please Wait", "Success!"}));
        QCOMPARE(m_page->plans().size(), 257);
        // The first two windows, one in the middle and the last. Comparing _nChannel with w shows
        // that each plan was stored under its own number and not under that of "All".
        for (int w : {0, 1, 128, 255}) {
            const auto plan = storedPlan(w);
            QVERIFY(plan);
            QCOMPARE((QList<int>{plan->_nChannel, plan->_bEnabled, plan->_nBeginTime, plan->_nEndTime}),
                     (QList<int>{w, 1, 6 * 3600, 18 * 3600}));
        }
        // "All" now shows enabled: every window and the "All" record are.
        m_page->hide();
        m_page->show();
        QVERIFY(m_page->enableBox()->isChecked());
        // One window switched off: "All" no longer shows enabled.
        selectWindow(9);
        m_page->enableBox()->setChecked(false);
        QCOMPARE(apply(), (QStringList{"Please Wait", "Success!"}));
        QVERIFY(!storedPlan(9)->_bEnabled);
        // Going back to "All" works out its enabled box again at once, without a new showing.
        m_page->windowBox()->setCurrentIndex(0);
        QVERIFY(!m_page->enableBox()->isChecked());
    }

    void restoreDefaultResetsTheHeldWindowsOnly()
    {
        storePlan(0, true, 3600, 7200);
        storePlan(3, true, 100, 200);
        storePlan(4, true, 100, 200);
        RecordSettings before;
        before._nLeaveSpace = 8000;
        before._nPacageTime = 20;
        before._disks << LocalText::toLocal8(volume("a"));
        Kestrin_Client_SetRecordSettings(&before);
        makePage(); // loads "All" from window 0
        selectWindow(3);
        // The question is asked inside the click, so its answer must be queued beforehand. Answer
        // 0 goes ahead; the next test answers 1, which leaves everything as it was.
        TestSeam::queueQuestionAnswers({0});
        UserTest::takeNotices();
        QTest::mouseClick(m_page->defaultButton(), Qt::LeftButton);
        QVERIFY(waitIdle());
        const QStringList notices = UserTest::takeNotices();
        QVERIFY(notices.first().contains("Do you want to delete the record plan?"));
        QCOMPARE(notices.mid(1), (QStringList{"Please Wait", "Success!"}));
        // Window 3 was held and is reset; window 0 was only shown as "All"
        // and window 4 never: both keep their plans.
        QCOMPARE((QList<int>{storedPlan(3)->_bEnabled, storedPlan(3)->_nBeginTime, storedPlan(3)->_nEndTime}),
                 (QList<int>{0, 0, 0}));
        QCOMPARE((QList<int>{storedPlan(0)->_bEnabled, storedPlan(0)->_nBeginTime}), (QList<int>{1, 3600}));
        QVERIFY(storedPlan(4)->_bEnabled);
        const RecordSettings s = storedSettings();
        // The defaults replace the stored 8000 MB, 20 minutes and volume "a": 5000 MB, 60 minutes,
        // overwriting on and no disk chosen.
        QCOMPARE((QList<int>{s._nLeaveSpace, s._nPacageTime, s._bCover}), (QList<int>{5000, 60, 1}));
        QVERIFY(s._disks.isEmpty());
        // The form shows the whole day again, although the reset plan of window 3 is stored with
        // both times 0.
        QVERIFY(!m_page->enableBox()->isChecked());
        QCOMPARE(m_page->startEdit()->time(), QTime(0, 0, 0));
        QCOMPARE(m_page->endEdit()->time(), QTime(23, 59, 59));
        QVERIFY(m_page->overwriteButton()->isChecked());
        QVERIFY(!m_page->diskChecks().value(volume("a"))->isChecked());
    }

    void restoreDefaultAnsweredNoChangesNothing()
    {
        storePlan(3, true, 100, 200);
        makePage();
        selectWindow(3);
        TestSeam::queueQuestionAnswers({1});
        QTest::mouseClick(m_page->defaultButton(), Qt::LeftButton);
        // Checked right after the click, without waiting: a refused question must not start a run
        // at all.
        QVERIFY(!m_page->isWorking());
        QVERIFY(storedPlan(3)->_bEnabled);
        QCOMPARE(storedSettings()._nPacageTime, RecordSettings()._nPacageTime);
    }

    void aShowDuringARunWaitsForItsEnd()
    {
        // "entered" tells the test that the worker has reached the gate, "release" keeps it there.
        // Both are locals used by the gate, so the run has to end before the test returns.
        QSemaphore entered, release;
        CRecordSettings::setRunGateForTest([&] {
            entered.release();
            release.acquire();
        });
        makePage();
        selectWindow(5);
        m_page->enableBox()->setChecked(true);
        QTest::mouseClick(m_page->applyButton(), Qt::LeftButton);
        // This blocks the GUI thread without processing events, so the worker has to reach the
        // gate without help from the page.
        QVERIFY(entered.tryAcquire(1, kWaitMs));
        QVERIFY(!m_page->isEnabled());
        // Shown again while the worker holds the records: nothing is rebuilt.
        m_page->hide();
        m_page->show();
        // A refresh would have gone back to "All"; window 5, at index 6, is still selected.
        QCOMPARE(m_page->currentWindow(), 5);
        QCOMPARE(m_page->windowBox()->currentIndex(), 6);
        release.release();
        QVERIFY(waitIdle());
        QVERIFY(storedPlan(5)->_bEnabled);
        // The held-back refresh ran at the end.
        QCOMPARE(m_page->currentWindow(), -1);
    }

    // The page comes back usable only once the run's outcome is told,
    // however the worker and the GUI thread interleave: the worker is held
    // right after it reports the page usable, until the GUI has shown it so.
    void theOutcomeIsToldBeforeThePageComesBack_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("Apply") << false;
        QTest::newRow("Restore Default") << true;
    }
    void theOutcomeIsToldBeforeThePageComesBack()
    {
        QFETCH(bool, restore);
        makePage();
        selectWindow(2);
        m_page->enableBox()->setChecked(true);
        QSemaphore shown;
        std::atomic<bool> left{false}; // the worker is past the hold
        // The direct connection runs the hold on the thread that emits the signal. Only an
        // enabling signal from outside the GUI thread is held, since blocking the GUI thread would
        // keep the page from ever being seen as usable.
        const QMetaObject::Connection hold = connect(
            m_page.get(), &CRecordSettings::enableAllWindows, m_page.get(),
            [&shown, &left](bool enable) {
                if (enable && QThread::currentThread() != qApp->thread()) {
                    shown.tryAcquire(1, kWaitMs);
                    left.store(true, std::memory_order_release);
                }
            },
            Qt::DirectConnection);
        UserTest::takeNotices();
        if (restore)
            TestSeam::queueQuestionAnswers({0});
        QTest::mouseClick(restore ? m_page->defaultButton() : m_page->applyButton(), Qt::LeftButton);
        // waitIdle() would not do here, because the worker is still being held. The notices are
        // taken at the moment the page is usable and before the worker is let go, so "Success!"
        // has to be among them already.
        const bool usable = QTest::qWaitFor([this] { return m_page->isEnabled(); }, kWaitMs);
        const QStringList whenUsable = UserTest::takeNotices();
        shown.release();
        QVERIFY(waitIdle());
        // The hold uses the local variables by reference, so the test waits until the worker is
        // past it before it disconnects and returns.
        QVERIFY(QTest::qWaitFor([&left] { return left.load(std::memory_order_acquire); }, kWaitMs));
        disconnect(hold);
        // Checked only after the worker has been let go; a failed check ends the test, and an
        // earlier one would leave the worker waiting on locals that are gone.
        QVERIFY(usable);
        QVERIFY2(whenUsable.contains(QStringLiteral("Success!")), qPrintable(whenUsable.join(QStringLiteral(" | "))));
    }

    void volumeBoxesWrapAfterNine()
    {
        QList<QPair<QString, quint64>> volumes;
        // Eleven names, v00 to v10, padded to two digits so that they sort in number order. v03
        // gets no box, which makes v09 the ninth, at column 8 of row 0, and v10 the first of row
        // 1.
        for (int i = 0; i < 11; ++i)
            volumes << qMakePair(QStringLiteral("v%1").arg(i, 2, 10, QLatin1Char('0')), quint64(50));
        installVolumes(volumes);
        QVERIFY(QDir().mkpath(volume("v03") + "vodarezi")); // not writable by the probe's rule
        makePage();
        QCOMPARE(m_page->diskChecks().size(), 10);
        QGridLayout *grid = m_page->diskGrid();
        // The spans are not compared, so one variable takes both. QPoint holds the column as x and
        // the row as y.
        int row = -1, column = -1, span = 0;
        grid->getItemPosition(grid->indexOf(m_page->diskChecks().value(volume("v09"))), &row, &column, &span, &span);
        QCOMPARE(QPoint(column, row), QPoint(8, 0));
        grid->getItemPosition(grid->indexOf(m_page->diskChecks().value(volume("v10"))), &row, &column, &span, &span);
        QCOMPARE(QPoint(column, row), QPoint(0, 1));
    }

    void aVolumeNoLongerOfferedIsDroppedByTheNextApply()
    {
        // "/gone/" is in the stored list but is no volume on offer, so it has no box. Apply builds
        // the list from the checked boxes, and only "a" remains.
        RecordSettings before;
        before._disks << QByteArray("/gone/") << LocalText::toLocal8(volume("a"));
        Kestrin_Client_SetRecordSettings(&before);
        makePage();
        QVERIFY(m_page->diskChecks().value(volume("a"))->isChecked());
        selectWindow(1);
        QCOMPARE(apply(), (QStringList{"Please Wait", "Success!"}));
        QCOMPARE(storedSettings()._disks, QList<QByteArray>{LocalText::toLocal8(volume("a"))});
    }
};

ZORVIK_TEST(tst_CRecordSettings)

} // namespace tst_crecordsettings_cpp
#include "tst_crecordsettings.moc"
