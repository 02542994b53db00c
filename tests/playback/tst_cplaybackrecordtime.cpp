/*
 * Drives the by-time playback view: each test builds a fresh view, hands it found records through
 * its search slot, then clicks or steers it and checks the rows, the playRecords signal or the
 * play status of the windows. The world with its recorder, camera and 17 panes is started once and
 * shared by the tests, so cleanup() destroys the view, stops the windows and waits for the
 * simulator. Row n of the view goes with window kBaseWindow + n. The 17th pane lies past the last
 * row and must keep playing when the view stops its own.
 */
#include "testregistry.h"
#include "queuedspy.h"
#include "playbackworld.h"

#include "playback/cplaybackrecordtime.h"
#include "playback/ctimepanel.h"

#include <memory>

using namespace PlaybackWorld;

// Lets the record list travel inside a QVariant, which is how QSignalSpy keeps the second argument
// of playRecords and how value() takes it out again.
Q_DECLARE_METATYPE(QList<Kestrin_RecordInfo>)

// The by-time view: rows per channel, spans, seeking from a click, the 16
// rows of the panes, single and synchronous play controls, and the notices
// of failed searches.
class tst_CPlaybackRecordTime : public QObject
{
    Q_OBJECT
    World m_w;
    // Rebuilt for each test and each data row, so rows, channel keys and the synchronous state do
    // not carry over.
    std::unique_ptr<CPlaybackRecordTime> m_view;
    // A fixed day keeps the expected rows and spans independent of the date of the run. Only
    // playWindows() and searchFailures() use the real clock.
    const QDate m_day = QDate(2026, 3, 10);

    // The days argument moves the date alone: at(0, 30, 0, 1) is 00:30 on 11 March 2026, half an
    // hour after m_day has ended.
    QDateTime at(int h, int m = 0, int s = 0, int days = 0) const
    {
        return QDateTime(m_day.addDays(days), QTime(h, m, s));
    }
    // Calls the slot directly, with device and channel taken from the record itself. The final 1
    // is the result that goes with a found record; searchFailures() shows the negative ones.
    void feed(const tagKestrin_RecordInfo &r) { m_view->onRecordSearched(r.lDevID, r.nChannelNo, r, 1); }
    static QList<qint64> beginsOf(const QList<Kestrin_RecordInfo> &records)
    {
        QList<qint64> out;
        for (const Kestrin_RecordInfo &r : records)
            out << r.stBeginTime;
        return out;
    }
    // The type that getPlaybackStaus writes through its pointer is dropped. In the checks below a
    // status of 0 means stopped, 1 playing and 2 paused.
    static int playStatus(int window)
    {
        int type = 0;
        return CGlobalLogic::Instance()->getPlaybackStaus(window, &type);
    }
    // Plays a recorder channel in each window, from one hour ago.
    void playWindows(int first, int count)
    {
        // One clock reading serves all windows, so each plays the same 59 minutes, from 3600 to 60
        // seconds ago.
        const QDateTime now = QDateTime::currentDateTime();
        for (int w = first; w < first + count; ++w) {
            // The modulo wraps the channel, so more windows than the recorder has channels can
            // still be filled.
            const tagKestrin_RecordInfo r = record(m_w.recorder, (w - first) % kRecorderChannels, now.addSecs(-3600),
                                                   now.addSecs(-60));
            // The null QDateTime names no seek position, as in the signal that onPlayRecord()
            // emits.
            QVERIFY(CGlobalLogic::Instance()->startPlayback(w, {r}, QDateTime()) > 0);
        }
        // A pane's start waits for the answer of the one before it.
        for (int w = first; w < first + count; ++w)
            QTRY_COMPARE_WITH_TIMEOUT(playStatus(w), 1, kWaitMs);
    }

private slots:
    void initTestCase()
    {
        // Gives the list type its id at run time before any spy is attached; QSignalSpy cannot
        // record an argument of an unregistered type.
        qRegisterMetaType<QList<Kestrin_RecordInfo>>();
        QVERIFY(m_w.start());
        // Windows 256 to 272, one more than the view has rows.
        m_w.addPanes(kBaseWindow, 17);
    }
    void cleanupTestCase() { m_w.stop(); }
    void init()
    {
        m_view = std::make_unique<CPlaybackRecordTime>(kBaseWindow);
        m_view->resize(1000, 500);
        m_view->show();
        // The notice is shared between tests, so a text left by an earlier one is removed.
        World::clearNotice();
    }
    void cleanup()
    {
        // The view goes first, so nothing reported while the windows stop can reach it.
        m_view.reset();
        for (int w = kBaseWindow; w < kBaseWindow + 17; ++w)
            CGlobalLogic::Instance()->stopPlaybackByWnd(w);
        // Stopping goes on after the calls return; the wait keeps that work out of the next test.
        KestrinSim_WaitIdle(kWaitMs);
    }

    void rowsLabelsAndSpans()
    {
        // Runs over midnight: the span has to end at 23:59:59 of the begin day, not at 00:30.
        feed(record(m_w.recorder, 4, at(23, 30), at(0, 30, 0, 1), 2));
        feed(record(m_w.camera, 0, at(8), at(9), 1));
        QCOMPARE(m_view->lastRowInUse(), 1);
        // Keys count channels from 0 and row labels count from 1, so channel 4 has a key ending in
        // "-4" and a label ending in "-5".
        QCOMPARE(m_view->channelKeys(), (QList<QString>{QString("%1-4").arg(m_w.recorder),
                                                         QString("%1-0").arg(m_w.camera)}));
        QCOMPARE(m_view->shownDate(), m_day);
        CTimePanel *panel = m_view->timePanel();
        QCOMPARE(panel->rowText(0), QString("(1) dev 10.3.0.1-5"));
        QCOMPARE(panel->rowText(1), QString("(2) dev 10.3.0.2-1"));
        // Drawn to the end of its begin day.
        const QList<TimeItemSection> spans = panel->item(0)->times();
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans.at(0).timePair.first, at(23, 30));
        QCOMPARE(spans.at(0).timePair.second, at(23, 59, 59));
        // The two records differ in the last argument of record(), 2 and 1, and are drawn in
        // colors 17 and 18.
        QCOMPARE(spans.at(0).color, CStyleManager::color(17));
        QCOMPARE(panel->item(1)->times().at(0).color, CStyleManager::color(18));
        // The cursors stand at the earliest begin seen when each row was filled.
        QCOMPARE(panel->item(0)->currentTime(), at(23, 30));
        // The 8:00 record arrived second and set the cursor of its own row only; row 0 stays at
        // 23:30.
        QCOMPARE(panel->item(1)->currentTime(), at(8));
        QCOMPARE(panel->axle()->midTime().date(), m_day);

        // Clearing leaves the rows standing with their bare numbers. No row in use reads as -1,
        // and the shown date becomes invalid.
        m_view->onClearRecordList();
        QCOMPARE(m_view->lastRowInUse(), -1);
        QVERIFY(m_view->channelKeys().isEmpty());
        QVERIFY(!m_view->shownDate().isValid());
        QCOMPARE(panel->rowText(0), QString("(1)"));
        QVERIFY(panel->item(0)->times().isEmpty());
    }

    // Two records of one channel with the same begin second count as one, and the end at 10:40
    // wins over 10:20.
    void sameSecondKeepsTheLater()
    {
        feed(record(m_w.recorder, 0, at(10), at(10, 20)));
        feed(record(m_w.recorder, 0, at(10), at(10, 40)));
        QSignalSpy play(m_view.get(), &CPlaybackRecordTime::playRecords);
        m_view->onPlayRecord(0);
        QCOMPARE(play.size(), 1);
        const auto records = play.at(0).at(1).value<QList<Kestrin_RecordInfo>>();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.at(0).stEndTime, at(10, 40).toSecsSinceEpoch());
        // Playing a whole row carries no seek time, unlike a click, which passes its time along.
        QVERIFY(!play.at(0).at(2).toDateTime().isValid());
    }

    // A click plays the records that are not over yet. 8:30 lies in the first, so all three are
    // played; 10:00 is past its end, so 12 and 14 remain. A click before the first record plays
    // nothing, though all of them follow.
    void clickOnARow_data()
    {
        QTest::addColumn<QTime>("click");
        QTest::addColumn<QList<int>>("hours"); // begins of the records played
        QTest::newRow("before the first record") << QTime(7, 0) << QList<int>{};
        QTest::newRow("inside the first") << QTime(8, 30) << QList<int>{8, 12, 14};
        QTest::newRow("in the gap") << QTime(10, 0) << QList<int>{12, 14};
        QTest::newRow("after the last") << QTime(16, 0) << QList<int>{};
    }
    void clickOnARow()
    {
        QFETCH(QTime, click);
        QFETCH(QList<int>, hours);
        // Fed out of order; the emitted list must still be sorted by begin time.
        for (int h : {14, 8, 12})
            feed(record(m_w.recorder, 2, at(h), at(h + 1)));
        QSignalSpy play(m_view.get(), &CPlaybackRecordTime::playRecords);
        const QDateTime t(m_day, click);
        m_view->onSeekTime(0, t);
        if (hours.isEmpty()) {
            QCOMPARE(play.size(), 0);
            return;
        }
        QCOMPARE(play.size(), 1);
        QCOMPARE(play.at(0).at(0).toInt(), 0);
        QList<qint64> expected;
        for (int h : hours)
            expected << at(h).toSecsSinceEpoch();
        QCOMPARE(beginsOf(play.at(0).at(1).value<QList<Kestrin_RecordInfo>>()), expected);
        // The click time is passed on unchanged, even in a gap: for 10:00 the first record begins
        // at 12:00 and the seek time stays 10:00.
        QCOMPARE(play.at(0).at(2).toDateTime(), t);
    }

    // Times are 64-bit seconds: a record past January 2038 keeps its times
    // on the row, and a click on it plays it.
    void recordPast2038()
    {
        // A signed 32-bit count of seconds ends on 19 January 2038, so any narrowing on the way
        // would change these times.
        const QDate day(2040, 2, 29);
        const QDateTime begin(day, QTime(8, 0)), end(day, QTime(9, 30));
        feed(record(m_w.recorder, 1, begin, end));
        QCOMPARE(m_view->shownDate(), day);
        CTimePanel *panel = m_view->timePanel();
        // The axis is centred on noon of the shown day.
        QCOMPARE(panel->axle()->midTime(), QDateTime(day, QTime(12, 0)));
        const QList<TimeItemSection> spans = panel->item(0)->times();
        QCOMPARE(spans.size(), 1);
        QCOMPARE(spans.at(0).timePair.first, begin);
        QCOMPARE(spans.at(0).timePair.second, end);
        QCOMPARE(panel->item(0)->currentTime(), begin);
        QSignalSpy play(m_view.get(), &CPlaybackRecordTime::playRecords);
        m_view->onSeekTime(0, QDateTime(day, QTime(9, 0)));
        QCOMPARE(play.size(), 1);
        QCOMPARE(beginsOf(play.at(0).at(1).value<QList<Kestrin_RecordInfo>>()), QList<qint64>{begin.toSecsSinceEpoch()});
        QCOMPARE(play.at(0).at(2).toDateTime(), QDateTime(day, QTime(9, 0)));
    }

    // The click at 10:00 is made on row 1 but tried on every row. Row 0 ended at 9:00, and row 1
    // begins at 11:00, where a click before the first record plays nothing. Only row 2, from 6:00
    // to 12:00, covers the time, so the one signal names row 2.
    void synchronousClickSeeksEveryRowThatHasMore()
    {
        feed(record(m_w.recorder, 0, at(8), at(9)));
        feed(record(m_w.recorder, 1, at(11), at(12)));
        feed(record(m_w.recorder, 2, at(6), at(12)));
        // The 2 equals Qt::Checked. From here on the controls act on the rows together, not on the
        // one addressed.
        m_view->onSynPlayStateChanged(2);
        QSignalSpy play(m_view.get(), &CPlaybackRecordTime::playRecords);
        m_view->onSeekTime(1, at(10));
        QCOMPARE(play.size(), 1);
        QCOMPARE(play.at(0).at(0).toInt(), 2);
        play.clear();
        // Row 7 is not in use, yet in synchronous mode the call plays all three rows that are.
        m_view->onPlayRecord(7);
        QCOMPARE(play.size(), 3);
    }

    // Rows stand for the 16 panes: a 17th channel is dropped, and the
    // synchronous controls reach windows 256 to 271 only.
    void seventeenthChannelIsDropped()
    {
        // Channels 0 to 15 take rows 0 to 15 and channel 16 finds none. Its second record below
        // must not get in either.
        for (int c = 0; c < 17; ++c)
            feed(record(m_w.recorder, c, at(9), at(10)));
        feed(record(m_w.recorder, 16, at(11), at(12)));
        QCOMPARE(m_view->lastRowInUse(), 15);
        QCOMPARE(m_view->channelKeys().size(), 16);
        QVERIFY(!m_view->channelKeys().contains(QString("%1-16").arg(m_w.recorder)));
        QCOMPARE(m_view->timePanel()->itemCount(), 16);
        // A record played from the list in a row does not push a key past
        // the last row either.
        m_view->onPlayRecordsDirect(3, {record(m_w.camera, 0, at(9), at(10))});
        QCOMPARE(m_view->channelKeys().size(), 16);
        // Row 3 already held one searched record; the count of one shows that the direct record
        // was not appended to it.
        QCOMPARE(m_view->rowRecords(3).size(), 1);

        playWindows(kBaseWindow, 17);
        m_view->onSynPlayStateChanged(2);
        // Takes a window number, not a row. In synchronous mode one such call stops windows 256 to
        // 271, while 272 plays on.
        m_view->StopPlayback(kBaseWindow);
        KestrinSim_WaitIdle(kWaitMs);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(playStatus(kBaseWindow + i), 0);
        QCOMPARE(playStatus(kBaseWindow + 16), 1);
    }

    // "Stop" with "Sync Play" on leaves no pane of the page playing, rows in
    // use or not; the panes past the page keep theirs.
    void synchronousStopStopsEveryPane_data()
    {
        QTest::addColumn<int>("rowsInUse");
        QTest::newRow("one row in use") << 1;
        QTest::newRow("no row in use") << 0;
    }
    void synchronousStopStopsEveryPane()
    {
        QFETCH(int, rowsInUse);
        for (int c = 0; c < rowsInUse; ++c)
            feed(record(m_w.recorder, c, at(9), at(10)));
        playWindows(kBaseWindow, 17);
        m_view->onSynPlayStateChanged(2);
        // The fourth window has no row in use in either case, so the stop must not depend on the
        // rows.
        m_view->StopPlayback(kBaseWindow + 3);
        KestrinSim_WaitIdle(kWaitMs);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(playStatus(kBaseWindow + i), 0);
        QCOMPARE(playStatus(kBaseWindow + 16), 1);
    }

    // Without synchronous mode a control reaches one pane. onPlayOrPause() takes the row, so 3
    // means window 256 + 3 = 259, while StopPlayback() takes the window number itself. Pausing
    // works on row 3 although only row 0 is in use.
    void singleControlsAddressOnePane()
    {
        feed(record(m_w.recorder, 0, at(9), at(10)));
        playWindows(kBaseWindow, 4);
        m_view->onPlayOrPause(3);
        QCOMPARE(playStatus(259), 2);
        QCOMPARE(playStatus(258), 1);
        m_view->StopPlayback(259);
        KestrinSim_WaitIdle(kWaitMs);
        QCOMPARE(playStatus(259), 0);
        QCOMPARE(playStatus(256), 1);
        // Faster and slower only for rows in use.
        m_view->onPlaybackFasted(2);
        // Window 258 is playing, but its row holds no searched record, so its speed stays at 1024.
        // Row 0 is in use and window 256 doubles to 2048.
        QCOMPARE(CGlobalLogic::Instance()->getPlaySpeed(258), 1024);
        m_view->onPlaybackFasted(0);
        QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->getPlaySpeed(256), 2048, kWaitMs);
    }

    // A record played from the list shows in its row without putting the
    // row in use: the play controls still address only searched rows.
    void directPlayShowsWithoutTakingARow()
    {
        // The list mixes channels 5 and 6; the row keeps only the record of channel 5, the first
        // in the list.
        m_view->onPlayRecordsDirect(2, {record(m_w.recorder, 5, at(9), at(10)), record(m_w.recorder, 6, at(9), at(10))});
        QCOMPARE(m_view->lastRowInUse(), -1);
        QCOMPARE(m_view->rowRecords(2).size(), 1);
        QCOMPARE(m_view->rowRecords(2).at(0).nChannelNo, 5);
        QCOMPARE(m_view->timePanel()->rowText(2), QString("(3) dev 10.3.0.1-6"));
        QCOMPARE(m_view->timePanel()->item(2)->currentTime(), at(9));
        QSignalSpy play(m_view.get(), &CPlaybackRecordTime::playRecords);
        m_view->onPlayRecord(2);
        // Row 2 shows a record, but the last row in use is still -1, so there is nothing to play.
        QCOMPARE(play.size(), 0);
        // Row 16 is one past the last, so the call is ignored and the panel keeps its 4 rows.
        m_view->onPlayRecordsDirect(16, {record(m_w.recorder, 5, at(9), at(10))});
        QCOMPARE(m_view->timePanel()->itemCount(), 4);
    }

    // Failed searches, as the device reports them through the library.
    void searchFailures_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("text");
        QTest::newRow("disk asleep") << -3 << "Hard disk sleep and wake up, please try again later";
        QTest::newRow("not supported") << -25 << "Function does not support";
        // Channel 2 is searched and the notice says 3, since the text counts channels from 1.
        QTest::newRow("nothing found") << -1 << "dev 10.3.0.1channel:3no record file";
        QTest::newRow("another code") << -15 << "No power";
    }
    void searchFailures()
    {
        QFETCH(int, result);
        QFETCH(QString, text);
        // Carries the real signal to the slot that feed() calls by hand. The connection ends with
        // the view in cleanup().
        connect(CGlobalLogic::Instance(), &CGlobalLogic::recordSearched, m_view.get(),
                &CPlaybackRecordTime::onRecordSearched);
        // A different text is put in place first, so the wait below can end only when a new notice
        // has been written.
        FancyMessageBox::Instance()->setText("before");
        // A search of channel 2 waits for its answer (the library sends none).
        KestrinSim_ForceResult("QueryDeviceRecord", 1, 1);
        const QDateTime now = QDateTime::currentDateTime();
        CGlobalLogic::Instance()->queryDeviceRecordByChannel(m_w.recorder, 2, now.addDays(-1), now, 0, 0, 0);
        QueuedSpy reports(CGlobalLogic::Instance(), &CGlobalLogic::recordSearched);
        // The injected answer names the same recorder and channel 2 as the pending search, with
        // the failure code as its result.
        QCOMPARE(KestrinSim_InjectMessage(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord, int(m_w.recorder), 2,
                                          result, nullptr, 0, 0, 0),
                 1);
        QTRY_VERIFY_WITH_TIMEOUT(!reports.isEmpty(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(World::notice(), text, kWaitMs);
        // A failed search must not take a row.
        QCOMPARE(m_view->lastRowInUse(), -1);
    }
};

// The moc output is included after the class because a Q_OBJECT class declared in a .cpp file
// needs its meta code compiled in the same file.
ZORVIK_TEST(tst_CPlaybackRecordTime)
#include "tst_cplaybackrecordtime.moc"
