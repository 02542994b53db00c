/*
 * Drives the record list through whole-file and picture downloads against the simulated library
 * and checks row state, button, queue, notices and files on disk. A test feeds records into a
 * freshly started session, clicks a row's button or calls a slot, then follows one of two paths.
 * Either it waits for the reports the simulator sends, or it forces the result of the start call
 * and plays the reports itself through the list's slots, naming the device, channel and file they
 * concern. The session and the question counter are shared by the tests, so both are set up anew
 * before each test, and armed conversion faults are lifted afterwards.
 */
#include "testregistry.h"
#include "recordlistfixture.h"

#include "core/answerwait.h"
#include "core/testseam.h"

#include <QFileInfo>
#include <QImageReader>

namespace tst_recordlistfiledownloads_cpp {

using namespace RecordListFixture;

// Downloads of whole files and pictures from the record list: the queue, the
// confirmed cancel, progress, end reports and the AVI conversion.
class tst_RecordListFileDownloads : public QObject
{
    Q_OBJECT
    Session m_s;
    // A fixed day in local time, so record times and their sort order are the same in every run.
    const qint64 m_t0 = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).toSecsSinceEpoch();
    // Raised by the handler of answerQuestions() before it looks at the wording, so an unexpected
    // question counts too.
    int m_questions = 0;

    // Record i begins i hours after 10:00 and is named after i: videos(3) gives r0 at 10:00, r1 at
    // 11:00 and r2 at 12:00. Two calls with different channels give the same file names, which
    // endReportsNameDeviceAndChannel() relies on.
    QList<tagKestrin_RecordInfo> videos(int count, int channel = 0)
    {
        QList<tagKestrin_RecordInfo> out;
        for (int i = 0; i < count; ++i)
            out << record(m_s.nvr(), channel, m_t0 + i * 3600, 59, 3, 120, "/disk1/r" + QByteArray::number(i) + ".h264");
        return out;
    }
    void answerQuestions(int button)
    {
        // The button is captured by value because the handler runs long after this call has
        // returned. A question with other wording gets -1, which is neither Yes (0) nor No (1), so
        // a changed text shows up as a failed test.
        PlaybackPrompts::setQuestionAnswer([this, button](const QString &title, const QString &text) {
            ++m_questions;
            return title == "Prompt" && text == "Sure to cancel download?" ? button : -1;
        });
    }
    // The same button starts, queues, cancels or shows the file, depending on the state of the row
    // at that moment.
    void click(int row) { QTest::mouseClick(m_s.fileButton(row), Qt::LeftButton); }
    // Progress counts in thousandths: 1000 is a complete file, 0 an idle row.
    int progress(int row) const { return m_s.item(row)->data(Qt::UserRole).toInt(); }
    QString localFile(int row) const { return m_s.item(row)->data(MyDataRoleDownloadName).toString(); }

private slots:
    void init()
    {
        // When this check fails, Qt Test skips the test function instead of running it on a
        // session that is not there.
        QVERIFY(m_s.start());
        m_questions = 0;
    }
    void cleanup()
    {
        // Cleanup runs after a failed test too, so a fault armed for one conversion that never
        // came cannot hit the next test.
        KestrinSim_ForceResult("ChangedRecordFormatFromH264ToAVI", 0, 0);
        KestrinSim_RefuseAnswers("ChangedRecordFormatFromH264ToAVI", 0, 0);
        KestrinSim_DropAnswers("ChangedRecordFormatFromH264ToAVI", 0);
        CAnswerWait::setTimeoutMs(0);
        TestSeam::recordNotices(false);
        m_s.stop();
    }

    void secondDownloadWaitsForTheFirst()
    {
        m_s.feed(videos(2));
        click(0);
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_Downloading));
        QCOMPARE(m_s.fileButton(0)->toolTip(), QString("Cancel Download"));
        QCOMPARE(Session::iconOf(m_s.fileButton(0)), QString("/icons/delete.png"));
        QVERIFY(m_s.list->isDownloading());
        click(1);
        // A waiting row has the same state and button as the running one; only the queue tells
        // them apart, and it lists just the rows that wait.
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_Downloading));
        QCOMPARE(m_s.fileButton(1)->toolTip(), QString("Cancel Download"));
        QCOMPARE(m_s.list->downloadQueue(), QList<int>{1});

        // Row 2 starts by itself when row 1 ends, and only its end is announced.
        QTRY_VERIFY_WITH_TIMEOUT(m_s.list->downloadQueue().isEmpty(), kWaitMs);
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_Finished));
        // Looked at as soon as the queue is empty: row 0 is finished but the second download still
        // runs, so a notice here would mean that each file is announced by itself.
        QCOMPARE(Session::notice(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(Session::notice(), QString("Download Finished"), kWaitMs);
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_Finished));
        QVERIFY(!m_s.list->isDownloading());
        for (int row : {0, 1}) {
            QCOMPARE(progress(row), 1000);
            // The length column keeps its own copy of the progress under the same role, so both
            // cells have to reach 1000.
            QCOMPARE(m_s.list->model()->item(row, CPlaybackRecordList::Column_Length)->data(Qt::UserRole).toInt(), 1000);
            QVERIFY2(QFileInfo(localFile(row)).size() > 0, qPrintable(localFile(row)));
            QCOMPARE(m_s.fileButton(row)->toolTip(), QString("Go to File"));
        }
        QVERIFY(localFile(0) != localFile(1));

        // A finished row's button shows its file.
        click(1);
        QCOMPARE(m_s.shownFiles(), QStringList{localFile(1)});
        QCOMPARE(m_questions, 0);
    }

    void cancellingAQueuedRowAsksFirst()
    {
        m_s.feed(videos(2));
        click(0);
        click(1);
        answerQuestions(1); // No
        // Clicking a queued row is the request to cancel it. Answering No must leave both its
        // state and its place in the queue.
        click(1);
        QCOMPARE(m_questions, 1);
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_Downloading));
        QCOMPARE(m_s.list->downloadQueue(), QList<int>{1});
        answerQuestions(0); // Yes
        click(1);
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_None));
        QCOMPARE(m_s.fileButton(1)->toolTip(), QString("Download"));
        QVERIFY(m_s.list->downloadQueue().isEmpty());
        // Cancelling the waiting row leaves the running one alone, which finishes and, with
        // nothing queued behind it, is announced.
        QTRY_COMPARE_WITH_TIMEOUT(Session::notice(), QString("Download Finished"), kWaitMs);
        // The end of the first download must not start the row that was taken out of the queue.
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_None));
    }

    void cancelBeforeTheFirstReportStopsItWhenNamed()
    {
        // Slowed down so that the cancel can take effect before the file is complete; otherwise
        // the last position could reach 1000 and the check below would fail.
        KestrinSimPace slow{0, 3000, 0, 0, 0};
        KestrinSim_SetPace(&slow);
        QList<long> positions;
        // Declared after the list it guards, so it is destroyed first and the connection ends
        // before the lambda's reference dangles, even when a check leaves the function early.
        QObject context;
        connect(CGlobalLogic::Instance(), &CGlobalLogic::updateDownloadFilesPos, &context,
                [&positions](long, int, int, char *, char *, long pos) { positions << pos; });
        m_s.feed(videos(1));
        answerQuestions(0);
        // This role holds the id that the row's button passes to onOpenFile(), so the slot can be
        // called without a click.
        const int id = m_s.item(0)->data(MyDataRolePort).toInt();
        m_s.list->onOpenFile(id); // starts; no report can have arrived yet
        m_s.list->onOpenFile(id); // cancelled
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
        // It still runs in the library: nothing else may start before its end.
        QVERIFY(m_s.list->isDownloading());
        QTRY_VERIFY_WITH_TIMEOUT(!m_s.list->isDownloading(), kWaitMs);
        // The stop can only be carried out once a report has named the download, so at least one
        // position is expected. A last position below 1000 shows that the transfer was cut short,
        // not merely hidden.
        QVERIFY(!positions.isEmpty());
        QVERIFY(positions.last() < 1000);
        // Reports that arrive after the cancel must not draw a bar on a row that is idle again.
        QCOMPARE(progress(0), 0);
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
    }

    void toolBarDownloadsCheckedRows()
    {
        // The list is still empty here, so nothing can be checked and the slot answers with a
        // notice.
        m_s.list->onDownloadBySelect();
        QCOMPARE(Session::notice(), QString("Please select a record file!"));
        m_s.feed(videos(4));
        for (int row : {0, 2, 3})
            m_s.item(row)->setCheckState(Qt::Checked);
        m_s.list->onDownloadBySelect();
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_Downloading));
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_None));
        // Row 0 starts at once, rows 2 and 3 queue in row order and the unchecked row 1 is left
        // out.
        QCOMPARE(m_s.list->downloadQueue(), (QList<int>{2, 3}));
        // The rows are still checked, but running and waiting rows are passed over, so a second
        // press adds no duplicates.
        m_s.list->onDownloadBySelect();
        QCOMPARE(m_s.list->downloadQueue(), (QList<int>{2, 3}));
        // The notice comes once, after the last of the three, so all their files must exist by
        // then.
        QTRY_COMPARE_WITH_TIMEOUT(Session::notice(), QString("Download Finished"), kWaitMs);
        for (int row : {0, 2, 3})
            QVERIFY(QFileInfo::exists(localFile(row)));
        m_s.list->onSelectAllChanged(Qt::Unchecked);
        QCOMPARE(m_s.item(2)->checkState(), Qt::Unchecked);
    }

    void cutOffDownloadFailsAndFreesTheList()
    {
        // Breaks the transfer off at 500 of 1000, so there is half a bar that the failure has to
        // take back in both cells.
        KestrinSim_FailDownloadsAt(500);
        m_s.feed(videos(1));
        click(0);
        QTRY_COMPARE_WITH_TIMEOUT(Session::notice(), QString("Download Failed"), kWaitMs);
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
        QCOMPARE(progress(0), 0);
        QCOMPARE(m_s.list->model()->item(0, CPlaybackRecordList::Column_Length)->data(Qt::UserRole).toInt(), 0);
        QCOMPARE(m_s.fileButton(0)->toolTip(), QString("Download"));
        QVERIFY(!m_s.list->isDownloading());
    }

    // A finished download converted to AVI: the row opens the AVI file; a
    // conversion that fails, whatever its end, is told, and the row opens
    // the download as it came.
    void finishedH265xBecomesAvi_data()
    {
        // The fault column chooses how the conversion goes wrong. The code is used only by the two
        // kinds of refusal; the other rows carry 0 as a filler.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("notice");
        QTest::newRow("converted") << "" << 0 << "";
        QTest::newRow("refused at once -3") << "at once" << -3 << "Offline";
        // A result of 0 from the call itself is a failure too, told with the general message.
        QTest::newRow("refused at once 0") << "at once" << 0 << "Unknow Error";
        QTest::newRow("refused in its answer") << "in answer" << -25 << "Function is not supported";
        QTest::newRow("never answered") << "kept" << 0 << "Timeout";
    }
    void finishedH265xBecomesAvi()
    {
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(QString, notice);
        const char *convert = "ChangedRecordFormatFromH264ToAVI";
        // Short, so that the row whose answer is kept back runs into its timeout quickly.
        CAnswerWait::setTimeoutMs(300);
        // Faults are armed for one call and before the click, because the conversion follows the
        // download without any further action by the test.
        if (fault == "at once")
            KestrinSim_ForceResult(convert, code, 1);
        else if (fault == "in answer")
            KestrinSim_RefuseAnswers(convert, code, 1);
        else if (fault == "kept")
            KestrinSim_DropAnswers(convert, 1);
        // Format 1 asks for AVI; with 0 the downloaded file is kept as it is.
        CMainIni::SetPlaybackDownloadFormat(1);
        m_s.feed({record(m_s.nvr(), 0, m_t0, 59, 3, 120, "/disk1/rec.h265x")});
        // Starts before the click because a failed conversion brings two notices, and both have to
        // be collected.
        TestSeam::recordNotices(true);
        click(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_s.fileState(0), int(DownloadByFile_State_Finished), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_s.list->isDownloading(), kWaitMs);
        // The library must be idle before names and files are compared, or a conversion could
        // still be at work on them.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        if (fault.isEmpty()) {
            QVERIFY2(localFile(0).endsWith(".avi"), qPrintable(localFile(0)));
            // The AVI name is checked at once, but the file itself is given time to appear.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(localFile(0)), kWaitMs);
            QCOMPARE(TestSeam::recordedNotices(), QStringList{"Download Finished"});
        } else {
            // The order of the two notices is left open: the wanted one only has to be among them,
            // and the count below rules out a third.
            QTRY_VERIFY_WITH_TIMEOUT(TestSeam::recordedNotices().contains(notice), kWaitMs);
            QVERIFY2(localFile(0).endsWith(".h265x"), qPrintable(localFile(0)));
            QVERIFY(QFileInfo::exists(localFile(0)));
            QCOMPARE(TestSeam::recordedNotices().size(), 2); // and "Download Finished"
        }
        // The finished row must show whichever file its name now points to, the AVI or the
        // untouched download.
        click(0);
        QCOMPARE(m_s.shownFiles(), QStringList{localFile(0)});
    }

    void pictureIsShownWhenItArrives()
    {
        m_s.list->onRecordTypeSearch(7);
        m_s.feed({record(m_s.nvr(), 0, m_t0, 0, 9, 48, "/disk1/p.jpg"), videos(1).first()});
        QByteArray shown;
        QObject context;
        // Assigning to the byte array copies the path, so it stays valid after the signal's
        // pointer is gone.
        connect(m_s.list.get(), &CPlaybackRecordList::playPicture, &context, [&shown](char *path) { shown = path; });
        m_s.list->onDoubleClickedRow(m_s.list->model()->index(0, 2));
        QVERIFY(m_s.list->isDownloading());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), kWaitMs);
        // The format is empty when the content cannot be read as a picture, so this checks the
        // file's data and not just that a path arrived.
        QCOMPARE(QImageReader(QString::fromLocal8Bit(shown)).format(), QByteArray("jpeg"));
        QVERIFY(!m_s.list->isDownloading());
        QCOMPARE(progress(0), 0); // no bar for a picture
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));

        // While a file downloads, a picture waits for nothing.
        click(1);
        // Cleared so that the path from the first double click cannot pass for a second picture.
        shown.clear();
        m_s.list->onDoubleClickedRow(m_s.list->model()->index(0, 2));
        QTRY_COMPARE_WITH_TIMEOUT(m_s.fileState(1), int(DownloadByFile_State_Finished), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_s.list->isDownloading(), kWaitMs);
        // Checked only after the list is free again: the double click was dropped, not put off
        // until the file had finished.
        QVERIFY(shown.isEmpty());
    }

    void endStatesOtherThanBusyEndTheDownload_data()
    {
        QTest::addColumn<int>("state");
        // Two codes that are not the busy one; both must end in the same failed state.
        QTest::newRow("-2") << -2;
        QTest::newRow("-9") << -9;
    }
    void endStatesOtherThanBusyEndTheDownload()
    {
        QFETCH(int, state);
        // The start is accepted with handle 5 but nothing is transferred, so the reports below are
        // the only ones. The position report has to carry the same 5.
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 1);
        m_s.feed(videos(1));
        click(0);
        // The slot takes plain char pointers, hence the casts; the literals must not be written
        // through them. 300 of 1000 gives the row a bar, so the later 0 is a real reset.
        m_s.list->onUpdateDownloadFilesPos(m_s.nvr(), 0, 5, const_cast<char *>("/disk1/r0.h264"),
                                           const_cast<char *>("/tmp/x.h264"), 300);
        QCOMPARE(progress(0), 300);
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 0, "/disk1/r0.h264", state);
        QCOMPARE(Session::notice(), QString("Download Failed"));
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
        QCOMPARE(progress(0), 0);
        QVERIFY(!m_s.list->isDownloading());
    }

    void busyChannelRefusesTheStart()
    {
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 1);
        m_s.feed(videos(1));
        click(0);
        // Busy has its own message, and the row goes idle instead of being queued for another try.
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 0, "/disk1/r0.h264", Kestrin_DownloadBusy);
        QCOMPARE(Session::notice(), QString("The current channel is being downloaded, please waiting!"));
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
        QVERIFY(!m_s.list->isDownloading());
    }

    void endReportsNameDeviceAndChannel()
    {
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 1);
        // The same file name on two channels.
        m_s.feed({videos(1, 0).first(), videos(1, 1).first()});
        // Row 1, the record on channel 1, is the one that runs.
        click(1);
        // Right file but wrong channel, then right channel but wrong device: neither may end the
        // download.
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 0, "/disk1/r0.h264", Kestrin_DownloadEnded);
        m_s.list->onUpdateDownloadFileState(m_s.nvr() + 1, 1, "/disk1/r0.h264", Kestrin_DownloadEnded);
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_Downloading));
        QVERIFY(m_s.list->isDownloading());
        QCOMPARE(Session::notice(), QString());
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 1, "/disk1/r0.h264", Kestrin_DownloadEnded);
        // The row becomes idle, not finished, because no position of 1000 came before the end.
        QCOMPARE(m_s.fileState(1), int(DownloadByFile_State_None));
        QVERIFY(!m_s.list->isDownloading());
    }

    void queuedRowsThatCannotStartGoBackToIdle()
    {
        // One forced result is enough: only the first click starts anything, the other two just
        // queue.
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 1);
        m_s.feed(videos(3));
        click(0);
        click(1);
        click(2);
        QCOMPARE(m_s.list->downloadQueue(), (QList<int>{1, 2}));
        // The next two starts are refused with 0. The end of row 0 tries row 1, then row 2, and
        // both fail inside that single call, so the queue can be checked without waiting.
        KestrinSim_ForceResult("StartDownloadRecordFile", 0, 2);
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 0, "/disk1/r0.h264", Kestrin_DownloadEnded);
        QVERIFY(m_s.list->downloadQueue().isEmpty());
        QVERIFY(!m_s.list->isDownloading());
        for (int row : {1, 2}) {
            QCOMPARE(m_s.fileState(row), int(DownloadByFile_State_None));
            QCOMPARE(m_s.fileButton(row)->toolTip(), QString("Download"));
        }
        // Set to true first, so the test fails if the slot leaves its argument untouched.
        bool downloading = true;
        m_s.list->onIsDownloading(downloading);
        QVERIFY(!downloading);
    }

    void queuedDownloadFollowsItsRecord()
    {
        // Two results are needed: one for r0 now and one for r2 when it leaves the queue.
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 2);
        m_s.feed(videos(3));
        click(0);
        click(2);
        // Newest first: r2 moves to row 0, r0 to row 2; r2's button keeps id 2.
        m_s.list->table()->sortByColumn(CPlaybackRecordList::Column_Begin, Qt::DescendingOrder);
        QCOMPARE(m_s.item(0)->data(MyDataRoleFileName).toString(), QString("/disk1/r2.h264"));
        // The queue holds id 2. Read as a row number it would now mean r0, which has moved to row
        // 2; followed as a record it starts r2 in row 0.
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 0, "/disk1/r0.h264", Kestrin_DownloadEnded);
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_Downloading)); // r2 runs
        QCOMPARE(m_s.fileState(2), int(DownloadByFile_State_None));        // r0 failed
        QVERIFY(m_s.list->isDownloading());
        QVERIFY(m_s.list->downloadQueue().isEmpty());
        // The download that runs is r2's: its end frees the list.
        m_s.list->onUpdateDownloadFileState(m_s.nvr(), 0, "/disk1/r2.h264", Kestrin_DownloadEnded);
        QVERIFY(!m_s.list->isDownloading());
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
    }

    void isDownloadingWhileARowRuns_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("downloading");
        // States are written straight into the model, without any download. Under both roles 1
        // counts as running, while 0 and 2 do not.
        QTest::newRow("file running") << int(MyDataRoleDownloadStatus) << 1 << true;
        QTest::newRow("file finished") << int(MyDataRoleDownloadStatus) << 0 << false;
        QTest::newRow("range running") << int(MyDataRoleDownloadByTimeStatus) << 1 << true;
        QTest::newRow("range finished") << int(MyDataRoleDownloadByTimeStatus) << 2 << false;
    }
    void isDownloadingWhileARowRuns()
    {
        QFETCH(int, role);
        QFETCH(int, value);
        QFETCH(bool, downloading);
        m_s.feed(videos(3));
        // Starts as the opposite of the expected answer; with no row running, the first call must
        // give false either way.
        bool answer = !downloading;
        m_s.list->onIsDownloading(answer);
        QVERIFY(!answer);
        // The last row is marked, so looking at the first one alone would not be enough.
        m_s.item(2)->setData(value, role);
        m_s.list->onIsDownloading(answer);
        QCOMPARE(answer, downloading);
    }

    void pagingWaitsForTheDownload()
    {
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 1);
        // One record more than a page of 20 holds, so there is a second page to be refused.
        m_s.feed(videos(21));
        click(0);
        m_s.list->onBtnNextClicked();
        QCOMPARE(Session::notice(), QString("the record is downloading, please wait a moment"));
        QCOMPARE(m_s.list->currentPage(), 0);
        // The page size is held as well: the box still reads 20 and the rows stay, since a reload
        // would take the running row away.
        m_s.list->pageSizeBox()->setCurrentIndex(0);
        QCOMPARE(m_s.list->pageSizeBox()->currentText(), QString("20"));
        QCOMPARE(m_s.list->model()->rowCount(), 20);
    }
};

ZORVIK_TEST(tst_RecordListFileDownloads)

} // namespace tst_recordlistfiledownloads_cpp
#include "tst_recordlistfiledownloads.moc"
