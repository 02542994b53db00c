/*
 * Runs a complete playback page against a simulated device library whose answers can be dropped or
 * forced. The world is started once; each test gets a new page whose panes are numbered from
 * kBaseWindow. Tests call the page's slots or emit its list view's signals in place of a user,
 * then wait in the event loop, since many answers arrive later, and compare the library's state
 * with what the page shows. Playbacks are stopped before the page goes away, and time-outs and
 * queued choices are reset after it, because they are shared by all tests.
 */
#include "playbackworld.h"
#include "queuedspy.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/testseam.h"
#include "liveview/cdisplaywidget.h"
#include "playback/cplaybackrecordface.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/cplaybackrecordtime.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybacksearchlocal.h"
#include "playback/cplaybacktoolbtnpanel.h"
#include "playback/cplaybackwidget.h"
#include "playback/ctabwidget.h"

#include <QSlider>
#include <QToolButton>

namespace tst_cplaybackwidget_cpp {

using namespace PlaybackWorld;

// The playback page: its layout, the search bookkeeping, which pane a start
// goes to, the position reports and the slider, the library's stop and open
// reports, and switching the record views.
class tst_CPlaybackWidget : public QObject
{
    Q_OBJECT
    World m_w;
    // Replaced for each test by init. One test also rebuilds it itself, to control the order in
    // which signals are connected.
    std::unique_ptr<CPlaybackWidget> m_page;

    static CGlobalLogic *g() { return CGlobalLogic::Instance(); }
    // Asks the library side, not the page, for the state of a window. The call also hands back a
    // type, which the tests don't use.
    static int playStatus(int window)
    {
        int type = 0;
        return g()->getPlaybackStaus(window, &type);
    }
    // The record runs from an hour ago to a minute ago, 3540 seconds, so it lies wholly in the
    // past. Local lists pass 0 as the source.
    tagKestrin_RecordInfo recorderRecord(int channel, int source = FileSource_Device) const
    {
        const QDateTime now = QDateTime::currentDateTime();
        tagKestrin_RecordInfo r = record(m_w.recorder, channel, now.addSecs(-3600), now.addSecs(-60));
        r.nSource = source;
        return r;
    }
    void stopAll()
    {
        // Covers all kPanes windows, not just the four of the starting layout.
        for (int w = kBaseWindow; w < kBaseWindow + CPlaybackWidget::kPanes; ++w)
            g()->stopPlaybackByWnd(w);
    }

private slots:
    void initTestCase()
    {
        // The list type must be known to Qt's meta-type system before signals can carry it through
        // a queue or a spy.
        qRegisterMetaType<QList<Kestrin_RecordInfo>>();
        QVERIFY(m_w.start());
    }
    void cleanupTestCase() { m_w.stop(); }
    void init()
    {
        m_page = std::make_unique<CPlaybackWidget>(nullptr, kBaseWindow);
        m_page->resize(1400, 900);
        m_page->show();
        // Sizes and visibility are settled only once the window is on screen; the slider tests
        // compute mouse positions from the real width.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        // The notice is shared text, so one left by an earlier test would satisfy or spoil a
        // comparison.
        World::clearNotice();
    }
    void cleanup()
    {
        // The stops come first, while the page that owns the windows still exists.
        stopAll();
        m_page.reset();
        KestrinSim_SetAnswerDelay("QueryDeviceRecord", 0);
        // Ends the short limits of 200 and 300 ms that some tests set, which would otherwise cut
        // off slower answers in later ones.
        CAnswerWait::setTimeoutMs(0);
        TestSeam::clearQueues();
    }

    void startsWithFourPanesAndTheListView()
    {
        QCOMPARE(m_page->objectName(), QString("MainWidget_CPlaybackWidget"));
        QCOMPARE(m_page->GetBaseWndID(), kBaseWindow);
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow);
        QCOMPARE(m_page->slider()->maximum(), 1000);
        QVERIFY(m_page->slider()->isVisible());
        QCOMPARE(m_page->slider()->height(), 18);
        QCOMPARE(m_page->toolBar()->height(), 56);
        QCOMPARE(m_page->searchTabs()->objectName(), QString("TabSearchRecord"));
        QCOMPARE(m_page->searchTabs()->tabText(0), QString("Device"));
        QCOMPARE(m_page->searchTabs()->tabText(1), QString("Local"));
        QCOMPARE(m_page->searchTabs()->width(), 220);
        // The current view and the visible view are separate things: the list is current from the
        // start, but the lower panel is closed, so all three views are hidden.
        QCOMPARE(m_page->currentRecordView(), m_page->listView());
        QVERIFY(m_page->listView()->isHidden());
        QVERIFY(m_page->timeView()->isHidden());
        QVERIFY(m_page->faceView()->isHidden());
        for (QToolButton *toggle : {m_page->sideToggle(), m_page->lowerToggle()}) {
            QCOMPARE(toggle->objectName(), QString("ToggleButton"));
            QCOMPARE(toggle->toolTip(), QString("Toggle"));
            QVERIFY(!toggle->icon().isNull());
            // Both looks exist: unchecked and checked.
            QVERIFY(!toggle->icon().pixmap(toggle->iconSize(), QIcon::Normal, QIcon::Off).isNull());
            QVERIFY(!toggle->icon().pixmap(toggle->iconSize(), QIcon::Normal, QIcon::On).isNull());
        }
        QCOMPARE(m_page->lowerToggle()->iconSize(), QSize(192, 9));
        QCOMPARE(m_page->sideToggle()->iconSize(), QSize(9, 192));
        // The panes are registered as playback windows 256..259.
        for (int w = kBaseWindow; w < kBaseWindow + 4; ++w) {
            KestrinSimWindowInfo info{};
            QCOMPARE(KestrinSim_GetWindowInfo(w, &info), 1);
        }

        // Opening the lower panel reveals the current view; the side toggle starts open, so its
        // first click hides the search tabs.
        QTest::mouseClick(m_page->lowerToggle(), Qt::LeftButton);
        QVERIFY(m_page->listView()->isVisible());
        QTest::mouseClick(m_page->sideToggle(), Qt::LeftButton);
        QVERIFY(m_page->searchTabs()->isHidden());
    }

    void localSearchEndsBeforeTheQueryReturns()
    {
        QSignalSpy state(m_page.get(), &CPlaybackWidget::searchStateChanged);
        const QDateTime now = QDateTime::currentDateTime();
        m_page->onQueryLocalRecord(m_w.recorder, 0, now.addDays(-1), now, 0);
        // Both changes arrive within the call, with no event loop in between: the local search has
        // started and ended by the time it returns.
        QCOMPARE(state.count(), 2);
        QCOMPARE(state[0][0].toBool(), true);
        QCOMPARE(state[1][0].toBool(), false);
        QVERIFY(m_page->searchKeys().isEmpty());
        // The batch marker is not a channel: it adds no key, and its final
        // answer finds the list empty.
        m_page->onQueryLocalRecord(-101, 0, now.addDays(-1), now, 0);
        QVERIFY(m_page->searchKeys().isEmpty());
        // Only an end is reported for the marker; there is no start before it.
        QCOMPARE(state.count(), 3);
        QCOMPARE(state[2][0].toBool(), false);
    }

    void deviceSearchRunsUntilTheLastChannelEnds()
    {
        // Final answers are counted before the page sees them.
        int finals = 0;
        // Starts at -1 so that "never reported as done" differs from "done with no final answer".
        int finalsWhenDone = -1;
        // Context of both connections below. It is declared after the counters and so destroyed
        // before them, which cuts the lambdas off before their references dangle.
        QObject ctx;
        connect(g(), &CGlobalLogic::recordSearched, &ctx, [&](long, long, Kestrin_RecordInfo, int res) {
            if (res <= 0)
                ++finals;
        });
        // Slots run in the order they were connected. The page from init was connected ahead of
        // the counting lambda; a new one comes after it. The old page is destroyed first, so that
        // two pages never claim the same window numbers.
        m_page.reset();
        m_page = std::make_unique<CPlaybackWidget>(nullptr, kBaseWindow);
        QSignalSpy state(m_page.get(), &CPlaybackWidget::searchStateChanged);
        connect(m_page.get(), &CPlaybackWidget::searchStateChanged, &ctx, [&](bool on) {
            if (!on)
                finalsWhenDone = finals;
        });
        const QDateTime now = QDateTime::currentDateTime();
        m_page->onQueryDeviceRecord(CPlaybackSearchDevice::kBatchMark, 0, now.addDays(-1), now, 0, 3, 0);
        // The batch marker alone doesn't count as a search; only the first real channel switches
        // the state on.
        QVERIFY(state.isEmpty());
        for (int c = 0; c < 3; ++c)
            m_page->onQueryDeviceRecord(m_w.recorder, c, now.addDays(-1), now, 0, 3, 0);
        // A key is the device number and the channel joined by an underscore, kept in the order of
        // the queries.
        QCOMPARE(m_page->searchKeys(),
                 (QList<QString>{QString("%1_0").arg(m_w.recorder), QString("%1_1").arg(m_w.recorder),
                                 QString("%1_2").arg(m_w.recorder)}));
        // Three queries, but one change: channels added to a running search don't report it again.
        QCOMPARE(state.count(), 1);
        bool searching = false;
        // The slot answers through its reference argument.
        m_page->onIsSearching(searching);
        QVERIFY(searching);
        QTRY_COMPARE_WITH_TIMEOUT(state.count(), 2, kWaitMs);
        QCOMPARE(state[1][0].toBool(), false);
        // The end is reported with the third final answer, not with the first channel that
        // finishes.
        QCOMPARE(finalsWhenDone, 3);
        m_page->onIsSearching(searching);
        QVERIFY(!searching);

        // Face queries are not tracked.
        m_page->onQueryDeviceRecord(m_w.recorder, 0, now.addDays(-1), now, CPlaybackSearchDevice::kFaceCode, 3, 0);
        QVERIFY(m_page->searchKeys().isEmpty());
    }

    void anUnansweredQueryIsGivenUp()
    {
        KestrinSim_DropAnswers("QueryDeviceRecord", 1);
        // Set before the query is sent, so that its wait is the short one.
        CAnswerWait::setTimeoutMs(200);
        QSignalSpy state(m_page.get(), &CPlaybackWidget::searchStateChanged);
        const QDateTime now = QDateTime::currentDateTime();
        m_page->onQueryDeviceRecord(m_w.recorder, 4, now.addDays(-1), now, 0, 3, 0);
        bool searching = false;
        m_page->onIsSearching(searching);
        QVERIFY(searching);
        // Long after the time-out the panel may search again.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Asks in the same way as a search panel does, while qWaitFor keeps the event loop
                // running so that the time-out can fire.
                m_page->onIsSearching(searching);
                return !searching;
            },
            kWaitMs));
        QCOMPARE(state.last()[0].toBool(), false);
        // Giving up also removes the key; a leftover one would keep the page searching for good.
        QVERIFY(m_page->searchKeys().isEmpty());
        QCOMPARE(World::notice(), QString("Timeout"));
    }

    void listPlaysGoToTheActivePaneAndMoveOn()
    {
        m_page->onActiveWnd(2); // the third of four panes
        // onActiveWnd takes the pane's index from 0, while GetActiveWndNo returns the window
        // number: index 2 becomes kBaseWindow + 2.
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 2);
        QSignalSpy stopLook(m_page.get(), &CPlaybackWidget::emitChangedStopedStyle);
        emit m_page->listView()->playRecords({recorderRecord(0)});
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow + 2), int(PlayState_Playing), kWaitMs);
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 3);
        QVERIFY(!stopLook.isEmpty() && stopLook.last()[0].toBool());
        // The record is entered in the row of the pane that plays it, 2, although pane 3 is the
        // active one by now.
        QCOMPARE(m_page->timeView()->rowRecords(2).size(), 1);
        QVERIFY(m_page->timeView()->rowRecords(1).isEmpty());

        emit m_page->listView()->playRecords({recorderRecord(1)});
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow + 3), int(PlayState_Playing), kWaitMs);
        // After the last of the four panes the first one follows: 3 + 1 wraps to 0.
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow); // wrapped
        emit m_page->listView()->playRecords({recorderRecord(2)});
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow), int(PlayState_Playing), kWaitMs);
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 1);

        // A refused start changes nothing.
        KestrinSim_ForceResult("PlaybackByFile", -1, 1);
        emit m_page->listView()->playRecords({recorderRecord(3)});
        // Checked without waiting, since the refusal is the direct result of the call. The pane
        // stays active and its row stays empty.
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 1);
        QVERIFY(m_page->timeView()->rowRecords(1).isEmpty());
    }

    // A start whose answer never comes: told within the limit, the library
    // plays nothing in its pane, and the pane takes the next start.
    void unansweredStartIsToldAndFreesItsPane()
    {
        CAnswerWait::setTimeoutMs(300);
        KestrinSim_DropAnswers("PlaybackByFile", 1);
        emit m_page->listView()->playRecords({recorderRecord(0)});
        // The pane moves on as soon as the library accepts the start; it doesn't wait for the
        // answer, which never comes here.
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 1);
        // The limit of 300 ms plus two seconds of slack for a busy machine.
        QTRY_COMPARE_WITH_TIMEOUT(World::notice(), QString("Timeout"), 300 + 2000);
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow), int(PlayState_None), kWaitMs);
        QVERIFY(!m_page->displayWidget()->IsChannelPlaying(m_w.recorder, 0));

        // The active pane moved to 1, so pane 0 is chosen again to prove that this very pane was
        // freed.
        m_page->onActiveWnd(0);
        emit m_page->listView()->playRecords({recorderRecord(0)});
        // Only one answer was dropped, so this start gets its own.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->displayWidget()->IsChannelPlaying(m_w.recorder, 0), kWaitMs);
        QCOMPARE(playStatus(kBaseWindow), int(PlayState_Playing));
    }

    void aChannelPlayingElsewhereRefusesDeviceLists()
    {
        emit m_page->listView()->playRecords({recorderRecord(0)});
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow), int(PlayState_Playing), kWaitMs);
        // The library's state and the page's own mark are two separate records, so each is waited
        // for.
        QTRY_VERIFY_WITH_TIMEOUT(m_page->displayWidget()->IsChannelPlaying(m_w.recorder, 0), kWaitMs);
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 1);

        // The second record's channel plays: nothing starts.
        emit m_page->listView()->playRecords({recorderRecord(5), recorderRecord(0)});
        // The notice counts channels from 1, so channel 0 is shown as "channel 1".
        QCOMPARE(World::notice(), QString("Device dev 10.3.0.1 channel 1 is playing, close this channel first please"));
        // The whole list is checked before anything starts: channel 5 was free, yet its record
        // doesn't play either.
        QCOMPARE(playStatus(kBaseWindow + 1), int(PlayState_None));
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 1);

        // A local list is not checked: it is handed to the library (which
        // here takes it without opening the files) and the pane moves on.
        World::clearNotice();
        // The library takes it and never answers: it ends within a short
        // limit, so the pane's next start does not wait for it.
        CAnswerWait::setTimeoutMs(300);
        KestrinSim_ForceResult("PlaybackByFile", 1, 1);
        emit m_page->listView()->playRecords({recorderRecord(0, 0), recorderRecord(0, 0)});
        // Takes the forced result off again, so that later starts reach the library normally.
        KestrinSim_ForceResult("PlaybackByFile", 0, 0);
        QVERIFY(World::notice().isEmpty());
        QCOMPARE(m_page->GetActiveWndNo(), kBaseWindow + 2);
        // Waits until the unanswered request has expired, so that its late end can't fall into the
        // next test.
        QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->requests()->waitingCount(), 0, kWaitMs);
    }

    void positionReports()
    {
        QSlider *slider = m_page->slider();
        QSignalSpy closed(m_page.get(), &CPlaybackWidget::emitclosePlayWnd);
        const qint64 t = QDateTime(QDate(2024, 3, 5), QTime(10, 30)).toSecsSinceEpoch();
        // The position is in thousandths of the record, the same scale as the slider: 400 is 40
        // percent. The first pane is active, so the slider follows.
        m_page->onPlayTimeChanged(kBaseWindow, 400, long(t));
        QCOMPARE(slider->value(), 400);
        // Another pane moves only its marker.
        m_page->onPlayTimeChanged(kBaseWindow + 2, 700, long(t));
        QCOMPARE(slider->value(), 400);
        // Its end still closes it and zeroes the slider.
        QSignalSpy paused(m_page.get(), &CPlaybackWidget::emitChangedPausedStyle);
        // Position -1 reports the end of playback.
        m_page->onPlayTimeChanged(kBaseWindow + 2, -1, 0);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(closed[0][0].toInt(), kBaseWindow + 2);
        QCOMPARE(slider->value(), 0);
        QCOMPARE(paused.last()[0].toBool(), false);
    }

    void sliderReleaseSeeks_data()
    {
        QTest::addColumn<double>("at");
        QTest::addColumn<int>("expected");
        // Where the library's next position report may lie (the end reads 1000).
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        // The release at a quarter of the width gives 1000 x 0.25 = 250. The range leaves room for
        // the playback to move on before the report comes.
        QTest::newRow("a quarter") << 0.25 << 250 << 240 << 400;
        // Releases outside the slider are clamped: -0.2 would be -200 and becomes 0, and 1.3 would
        // be 1300 and becomes 1000.
        QTest::newRow("left of the groove") << -0.2 << 0 << 0 << 150;
        QTest::newRow("right of the groove") << 1.3 << 1000 << 900 << 1000;
    }
    void sliderReleaseSeeks()
    {
        QFETCH(double, at);
        QFETCH(int, expected);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        emit m_page->listView()->playRecords({recorderRecord(0)});
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow), int(PlayState_Playing), kWaitMs);
        // The start moved the active pane on to the second one; the slider has to act on the pane
        // that plays.
        m_page->onActiveWnd(0);
        QTRY_COMPARE(m_page->GetActiveWndNo(), kBaseWindow);
        QSlider *slider = m_page->slider();
        // 600 differs from every expected value, so the release is a real change in each row.
        slider->setValue(600);
        constexpr int kMarker = -777;
        // The marker is handed to the next seek only. If the page seeks on release, it uses the
        // marker up, and the test's own call further down gets another result; if the marker comes
        // back there, the page sent nothing.
        KestrinSim_ForceResult("SeekPlayback", kMarker, 1);
        // May lie outside the widget. sendEvent delivers it all the same, as happens when a drag
        // ends beyond the edge.
        const QPointF p(at * slider->width(), slider->height() / 2);
        QMouseEvent release(QEvent::MouseButtonRelease, p, slider->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
        const bool seekSent = Kestrin_Client_SeekPlayback(kBaseWindow, 0) != kMarker;
        // Removes a marker that was not used, before a failing check can leave the test.
        KestrinSim_ForceResult("SeekPlayback", 0, 0);
        QVERIFY(seekSent);
        QCOMPARE(slider->value(), expected);

        // The seek itself: the library plays on from there.
        QueuedSpy reports(g(), &CGlobalLogic::playbackTimePos);
        QApplication::sendEvent(slider, &release); // at the slider's value now: no second seek
        // The first seek only got the marker as its result, so a real one is still needed. Moving
        // the slider one step off the target, 250 to 249, 1000 to 999 or 0 to 1, makes the next
        // release a change again.
        slider->setValue(expected == 0 ? 1 : expected - 1);
        QApplication::sendEvent(slider, &release);
        // -2 stands for "no report yet", because -1 is itself a report.
        int position = -2;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &r : std::as_const(reports))
                    if (r[0].toInt() == kBaseWindow)
                        position = r[1].toInt();
                // The loop keeps the last report of this window, so the newest position counts.
                return position != -2;
            },
            kWaitMs));
        // The end of the record is reported as -1; it is mapped to 1000 so that the range check
        // can treat it as the far right.
        if (position == -1)
            position = 1000;
        QVERIFY2(position >= lowest && position <= highest, qPrintable(QString::number(position)));
        QVERIFY(slider->value() >= 0 && slider->value() <= 1000);
    }

    void releaseAtTheCurrentPositionSendsNothing()
    {
        QSlider *slider = m_page->slider();
        slider->setValue(250);
        constexpr int kMarker = -777;
        KestrinSim_ForceResult("SeekPlayback", kMarker, 1);
        // A quarter of the width is position 250, just where the slider stands already.
        const QPointF p(slider->width() / 4.0, slider->height() / 2);
        QMouseEvent release(QEvent::MouseButtonRelease, p, slider->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
        // The forced answer is still there: the page made no seek.
        const bool seekSent = Kestrin_Client_SeekPlayback(kBaseWindow, 0) != kMarker;
        KestrinSim_ForceResult("SeekPlayback", 0, 0);
        QVERIFY(!seekSent);
        QCOMPARE(slider->value(), 250);
    }

    void openReportMarksTheReportedPane()
    {
        m_page->onActiveWnd(3);
        QTRY_COMPARE(m_page->GetActiveWndNo(), kBaseWindow + 3);
        // With false as its first argument the slot reports an opened channel, with true a stopped
        // one. The window named in the report, pane 1, decides, not the active pane 3.
        m_page->onStoped(false, m_w.recorder, 4, kBaseWindow + 1);
        QVERIFY(m_page->displayWidget()->IsChannelPlaying(m_w.recorder, 4));
        // The shift binds tighter than the bitwise or: channel 4 goes into the bits from 24
        // upwards, and the device number fills the lower ones.
        QCOMPARE(m_page->displayWidget()->GetVideoParam(1), long(4) << 24 | m_w.recorder);
        QCOMPARE(m_page->displayWidget()->GetVideoParam(3), 0L);
        QSignalSpy slow(m_page.get(), &CPlaybackWidget::playbackSlowedSpeed);
        m_page->onStoped(true, m_w.recorder, 4, kBaseWindow + 1);
        QVERIFY(!m_page->displayWidget()->IsChannelPlaying(m_w.recorder, 4));
        QCOMPARE(slow.count(), 1);
        // A stop also returns the speed to 1024, the normal rate, so the tool bar loses any slow
        // or fast look.
        QCOMPARE(slow[0][0].toInt(), 1024);
    }

    void openFileChecks()
    {
        const QString longPath = "/" + QString(53, QChar(0x4E2D)) + ".h264"; // 1 + 106 + 5 bytes
        // The choice is queued first, as onOpenFile takes it during the call.
        TestSeam::queueFileChoices({longPath});
        m_page->onOpenFile();
        QCOMPARE(World::notice(), QString("Open file failed, the record file path was too long"));
        QCOMPARE(playStatus(kBaseWindow), int(PlayState_None));

        // 107 bytes fit the field with its terminating zero.
        World::clearNotice();
        const QString fits = "/" + QString(101, 'a') + ".h264";
        QCOMPARE(fits.size(), 107);
        TestSeam::queueFileChoices({fits});
        m_page->onOpenFile();
        // Handed to the library, which cannot open a file that is not there:
        // its refusal is told.
        QCOMPARE(World::notice(), QString("Invalid Param"));
    }

    void panelTypeSwitching()
    {
        // Record panel closed: "Time" shows no view, and the slider hides.
        m_page->onToggleRecordPanelType(1);
        // The view changes even while the panel is closed; it only isn't shown. The slider hides
        // with the time view in either case.
        QCOMPARE(m_page->currentRecordView(), m_page->timeView());
        QVERIFY(m_page->timeView()->isHidden());
        QVERIFY(m_page->slider()->isHidden());
        // setChecked has the same effect as a click here, because the panel follows the toggle's
        // checked state.
        m_page->lowerToggle()->setChecked(true);
        QVERIFY(m_page->timeView()->isVisible());
        QVERIFY(m_page->listView()->isHidden());
        QVERIFY(m_page->slider()->isHidden());

        m_page->onToggleRecordPanelType(0);
        QVERIFY(m_page->listView()->isVisible());
        QVERIFY(m_page->timeView()->isHidden());
        QVERIFY(m_page->slider()->isVisible());
        m_page->onToggleRecordPanelType(7);
        // 7 is no known panel type and leaves the current view as it was.
        QCOMPARE(m_page->currentRecordView(), m_page->listView());
    }

    void aNewSearchStopsAllPanes()
    {
        emit m_page->listView()->playRecords({recorderRecord(0)});
        // Sent without waiting for the first start: the active pane has already moved, so the two
        // records go to different panes.
        emit m_page->listView()->playRecords({recorderRecord(1)});
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow + 1), int(PlayState_Playing), kWaitMs);
        QSignalSpy cleared(m_page.get(), &CPlaybackWidget::preSearchRecord);
        m_page->onSearchRecord_CloseAllPlayBack();
        QCOMPARE(cleared.count(), 1);
        // The views are told to clear at once, but the library needs the event loop before its
        // panes read as stopped.
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow), int(PlayState_None), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(playStatus(kBaseWindow + 1), int(PlayState_None), kWaitMs);

        // Kept in a variable because the slot takes a writable char pointer, which must stay valid
        // during the call.
        QByteArray picture = QFile::encodeName(m_w.folder() + "/p.jpg");
        m_page->onPlayPicture(picture.data());
        QVERIFY(m_page->showsPicture());
        m_page->onSearchRecord_CloseAllPlayBack();
        QVERIFY(!m_page->showsPicture());
    }

    void searchTabSwitchTellsTheTrees()
    {
        QSignalSpy trees(m_page.get(), &CPlaybackWidget::emitChangeDevicesTree);
        m_page->searchTabs()->setCurrentIndex(1);
        m_page->searchTabs()->setCurrentIndex(0);
        QCOMPARE(trees.count(), 2);
        // The value sent is the opposite of the new tab's index: going to tab 1 sends 0, and
        // returning to tab 0 sends 1.
        QCOMPARE(trees[0][0].toInt(), 0);
        QCOMPARE(trees[1][0].toInt(), 1);
    }
};

ZORVIK_TEST(tst_CPlaybackWidget)

} // namespace tst_cplaybackwidget_cpp
#include "tst_cplaybackwidget.moc"
