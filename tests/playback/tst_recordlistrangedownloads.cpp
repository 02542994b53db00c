/*
 * Checks downloads of a part of a record, from choosing the range to what the finished row offers.
 * Dialogs are answered by handlers installed beforehand, because a click on the time button runs
 * the dialog and the request in one go. Most tests then force the library to accept the request
 * without running it and play position and state reports into the list, while one lets the
 * simulator deliver a real range. The session and the count of range dialogs are shared and set up
 * anew before each test.
 */
#include "testregistry.h"
#include "recordlistfixture.h"
#include "simrecording.h"

#include "playback/cdownloadbytimedialog.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>

namespace tst_recordlistrangedownloads_cpp {

using namespace RecordListFixture;

// Downloads of a time range: the range dialog, the sixteen-step icon, the
// renaming of the finished file and the finished row's dialog.
class tst_RecordListRangeDownloads : public QObject
{
    Q_OBJECT
    Session m_s;
    // Start of the record in most tests; the ranges chosen in the dialog are times on this same
    // day.
    const QDateTime m_ten = QDateTime(QDate(2026, 3, 1), QTime(10, 0));
    // Counts the range dialogs that were opened, which tells a refusal before the dialog from one
    // after it.
    int m_rangeDialogs = 0;

    // The record 10:00-11:00 on channel 0.
    void feedHour(const QByteArray &name = "/disk1/rec.h264")
    {
        m_s.feed({record(m_s.nvr(), 0, m_ten.toSecsSinceEpoch(), 3600, 3, 7200, name)});
    }
    // The range dialog answers with this range, pressing Download.
    void chooseRange(QTime begin, QTime end)
    {
        // The times are captured by value because the handler runs at a later click. It works the
        // dialog's own controls, and the click finishes before result() is read, so a range the
        // dialog refuses comes back as Rejected.
        PlaybackPrompts::setRangeAnswer([this, begin, end](CDownloadByTimeDialog &dialog) {
            ++m_rangeDialogs;
            dialog.beginEdit()->setDateTime(QDateTime(m_ten.date(), begin));
            dialog.endEdit()->setDateTime(QDateTime(m_ten.date(), end));
            dialog.downloadButton()->click();
            return dialog.result();
        });
    }
    // A range download the library accepts without running it.
    void startHalfHour()
    {
        // The result and the range must both be in place before the click, which uses them at
        // once. The range is half of the record, which the icon steps in progressIcon_data()
        // depend on.
        KestrinSim_ForceResult("DownloadByTime", 4, 1);
        chooseRange(QTime(10, 0), QTime(10, 30));
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QCOMPARE(m_s.rangeState(0), int(Download_By_Time_State_Downloading));
        QVERIFY(m_s.list->isDownloading());
    }
    void report(const QString &downloaded, long pos)
    {
        // Plays a position report: the record is named by its path on the recorder, the downloaded
        // file by its bare name without a folder.
        m_s.list->onDownloadByTimePosChanged(m_s.nvr(), 0, 0, downloaded, QStringLiteral("/disk1/rec.h264"), pos);
    }
    QString finishedName() const { return m_s.item(0)->data(MyDataRoleDownloadByTimeFileName).toString(); }

private slots:
    void init()
    {
        QVERIFY(m_s.start());
        m_rangeDialogs = 0;
    }
    void cleanup() { m_s.stop(); }

    void rangeDialogKeepsToTheRecord()
    {
        // Declared before the dialog that is given its address, so it outlives the dialog.
        tagKestrin_RecordInfo r = record(1, 0, m_ten.toSecsSinceEpoch(), 3600, 3, 10, "/disk1/rec.h264");
        CDownloadByTimeDialog dialog(&r);
        dialog.show();
        QCOMPARE(dialog.objectName(), QString("CDownloadByTimeDialog"));
        QCOMPARE(dialog.GetBeginTime(), m_ten);
        QCOMPARE(dialog.GetEndTime(), m_ten.addSecs(3600));
        // The record's limits are set on the edits themselves, so a begin before 10:00 cannot be
        // entered.
        QCOMPARE(dialog.beginEdit()->minimumDateTime(), m_ten);
        QCOMPARE(dialog.endEdit()->maximumDateTime(), m_ten.addSecs(3600));
        QCOMPARE(dialog.beginEdit()->displayFormat(), QString("yyyy-MM-dd hh:mm:ss"));

        dialog.beginEdit()->setDateTime(m_ten.addSecs(1800));
        // Both times are 10:30. An empty range is refused, and the dialog stays open for a
        // correction.
        dialog.endEdit()->setDateTime(m_ten.addSecs(1800));
        QTest::mouseClick(dialog.downloadButton(), Qt::LeftButton);
        QCOMPARE(Session::notice(), QString("Begin time must be earlier end time."));
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // One second is enough: 10:30:00 to 10:30:01 is accepted.
        dialog.endEdit()->setDateTime(m_ten.addSecs(1801));
        QTest::mouseClick(dialog.downloadButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void progressIcon_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("icon");
        // Positions count against the whole record, so a half-hour range out of an hour spans 500
        // of 1000 and each of the sixteen steps is 31.25 wide. 31 is in step 1, 32 in step 2, and
        // 469 lies just past 15 x 31.25 = 468.75, in step 16. Beyond 500 the last step stays until
        // 1000 brings the flag.
        QTest::newRow("1") << 1 << "/icons/TimeDownload1.png";
        QTest::newRow("31") << 31 << "/icons/TimeDownload1.png";
        QTest::newRow("32") << 32 << "/icons/TimeDownload2.png";
        QTest::newRow("62: first step wins") << 62 << "/icons/TimeDownload2.png";
        QTest::newRow("469") << 469 << "/icons/TimeDownload16.png";
        QTest::newRow("700: past the range") << 700 << "/icons/TimeDownload16.png";
        QTest::newRow("1000") << 1000 << "/icons/flag.png";
    }
    void progressIcon()
    {
        QFETCH(int, pos);
        QFETCH(QString, icon);
        feedHour();
        startHalfHour();
        // No such file exists, so the report of 1000 finishes the row without a rename playing a
        // part.
        report(QStringLiteral("gone.h264"), pos);
        QCOMPARE(Session::iconOf(m_s.timeButton(0)), icon);
        // The button and the function that picks the icon have to agree on the same position.
        QCOMPARE(m_s.list->timeDownloadIconPath(pos), icon);
        QCOMPARE(m_s.rangeState(0), pos >= 1000 ? int(Download_By_Time_State_Finished)
                                                : int(Download_By_Time_State_Downloading));
        QCOMPARE(m_s.list->isDownloading(), pos < 1000);
        bool downloading = false;
        m_s.list->onIsDownloading(downloading);
        QCOMPARE(downloading, pos < 1000);
    }

    void recordWithoutLengthCountsWhole()
    {
        m_s.feed({record(m_s.nvr(), 0, m_ten.toSecsSinceEpoch(), 0, 3, 10, "/disk1/rec.h264")});
        // The dialog is counted and then rejected, so the row must stay idle although the click
        // was accepted.
        PlaybackPrompts::setRangeAnswer([this](CDownloadByTimeDialog &) {
            ++m_rangeDialogs;
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QCOMPARE(m_rangeDialogs, 1);
        QCOMPARE(m_s.rangeState(0), int(Download_By_Time_State_None));
        // With a length of 0 there is no share to work out, so the range counts as all 1000. Each
        // step is then 62.5 wide, and 500 is the upper end of step 8.
        QCOMPARE(m_s.list->timeDownloadIconPath(500), QString("/icons/TimeDownload8.png"));
    }

    void finishedFileIsRenamed_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("onDisk");
        // The name column is what the row remembers, the last column what lies in the folder right
        // after the report. They differ for AVI: the row already carries the AVI name while the
        // renamed source is on disk.
        QTest::newRow("h264 kept") << 0 << "rec.h264" << true << "rec.h265x" << "rec.h265x";
        QTest::newRow("h264 to avi") << 1 << "rec.h264" << true << "rec.avi" << "rec.h265x";
        QTest::newRow("h265x kept") << 0 << "rec.h265x" << true << "rec.h265x" << "rec.h265x";
        // Without a file to rename the row keeps the reported name, so it never points to one that
        // was not made.
        QTest::newRow("rename fails") << 0 << "gone.h264" << false << "gone.h264" << QString();
        // A suffix other than the two known ones is left alone, even when AVI is asked for.
        QTest::newRow("other suffix") << 1 << "rec.dav" << true << "rec.dav" << "rec.dav";
    }
    void finishedFileIsRenamed()
    {
        QFETCH(int, format);
        QFETCH(QString, downloaded);
        QFETCH(bool, exists);
        QFETCH(QString, name);
        QFETCH(QString, onDisk);
        // Only the name's suffix changes, never a folder that looks like one.
        const QString folder = m_s.folder() + QStringLiteral("/clips.h264.d");
        // The folder must exist before it is set as the download path, where 1 means accepted.
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(CGlobalLogic::Instance()->setDownloadPath(folder), 1);
        // A recording the library can convert.
        if (exists)
            QVERIFY(ZorvikTest::writeSimRecording(folder + "/" + downloaded));
        // Set before the report, since the format is used when position 1000 arrives.
        CMainIni::SetPlaybackDownloadFormat(format);
        feedHour();
        startHalfHour();
        // The rename happens inside this call, so the name and the file can be checked without
        // waiting.
        report(downloaded, 1000);
        QCOMPARE(finishedName(), name);
        if (!onDisk.isEmpty())
            QVERIFY(QFileInfo::exists(folder + "/" + onDisk));
        QCOMPARE(m_s.rangeState(0), int(Download_By_Time_State_Finished));
        QVERIFY(!m_s.list->isDownloading());
    }

    void wholeRangeDownloadFromTheRecorder()
    {
        feedHour();
        // No result is forced here: the simulator really delivers the minute from 10:10 to 10:11.
        chooseRange(QTime(10, 10), QTime(10, 11));
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_s.rangeState(0), int(Download_By_Time_State_Finished), kWaitMs);
        QVERIFY2(finishedName().endsWith(".h265x"), qPrintable(finishedName()));
        const QString path = CGlobalLogic::Instance()->getDownloadPath() + "/" + finishedName();
        QVERIFY(QFileInfo(path).size() > 0);
        // Cutting the six characters of ".h265x" gives the name before the rename; that file must
        // be gone, so it was moved and not copied.
        QVERIFY(!QFileInfo::exists(path.chopped(6) + ".h264"));
        QCOMPARE(Session::iconOf(m_s.timeButton(0)), QString("/icons/flag.png"));
        // Asked in slices of 100 ms, so that events are handled between the tries.
        QTRY_VERIFY_WITH_TIMEOUT(KestrinSim_WaitIdle(100) == 1, kWaitMs);
        QVERIFY(!m_s.list->isDownloading());
    }

    void anotherDownloadRefusesTheRange()
    {
        // The file download is accepted but never ends, so it still runs when the range is asked
        // for.
        KestrinSim_ForceResult("StartDownloadRecordFile", 5, 1);
        feedHour();
        QTest::mouseClick(m_s.fileButton(0), Qt::LeftButton);
        chooseRange(QTime(10, 0), QTime(10, 30));
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QCOMPARE(Session::notice(), QString("the record is downloading, please wait a moment"));
        // The refusal comes before the dialog, so nobody picks a range in vain.
        QCOMPARE(m_rangeDialogs, 0);
        QCOMPARE(m_s.rangeState(0), int(Download_By_Time_State_None));
    }

    void runningRowRefusesASecondRange()
    {
        feedHour();
        startHalfHour();
        // Makes sure that the notice below comes from the second click.
        Session::clearNotice();
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QCOMPARE(Session::notice(), QString("the record is downloading, please wait a moment"));
        // The one dialog is from startHalfHour(); the second click opened none.
        QCOMPARE(m_rangeDialogs, 1);
    }

    void refusedRequestLeavesTheRowIdle()
    {
        // A result of 0 is a refusal. The dialog was already answered by then, so it counts once,
        // but the row must not be left as running.
        KestrinSim_ForceResult("DownloadByTime", 0, 1);
        feedHour();
        chooseRange(QTime(10, 0), QTime(10, 30));
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QCOMPARE(m_rangeDialogs, 1);
        QCOMPARE(m_s.rangeState(0), int(Download_By_Time_State_None));
        QVERIFY(!m_s.list->isDownloading());
    }

    void endStates_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("icon");
        // Busy keeps its own message; the other codes share one. All of them bring back the plain
        // icon.
        QTest::newRow("busy") << -1 << "The current channel is being downloaded, please waiting!"
                              << "/icons/TimeDownload.png";
        QTest::newRow("ended early") << -2 << "Download Failed" << "/icons/TimeDownload.png";
        QTest::newRow("other code") << -9 << "Download Failed" << "/icons/TimeDownload.png";
    }
    void endStates()
    {
        QFETCH(int, state);
        QFETCH(QString, notice);
        QFETCH(QString, icon);
        feedHour();
        startHalfHour();
        // Position 70 lies in step 3 (62.5 to 93.75), so the button shows progress that the end
        // state has to take away.
        report(QStringLiteral("rec.h264"), 70);
        m_s.list->onDownloadByTimeState(m_s.nvr(), 0, QStringLiteral("/disk1/rec.h264"), state);
        QCOMPARE(m_s.rangeState(0), int(Download_By_Time_State_None));
        QVERIFY(!m_s.list->isDownloading());
        QCOMPARE(Session::notice(), notice);
        QCOMPARE(Session::iconOf(m_s.timeButton(0)), icon);
    }

    void finishedRowOffersItsFile_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("rangeDialogs");
        // The last column includes the dialog opened by startHalfHour(), so only continuing, which
        // asks for a new range, reaches 2.
        QTest::newRow("open file path") << 1 << true << 1;
        QTest::newRow("continue download") << 2 << false << 2;
        QTest::newRow("cancel") << 3 << false << 1;
        QTest::newRow("closed") << 0 << false << 1;
    }
    void finishedRowOffersItsFile()
    {
        QFETCH(int, choice);
        QFETCH(bool, shown);
        QFETCH(int, rangeDialogs);
        feedHour();
        startHalfHour();
        // The file does not exist, so its name stays as reported and the path expected below can
        // be built from it.
        report(QStringLiteral("gone.h264"), 1000);
        int asked = 0;
        PlaybackPrompts::setFinishedAnswer([&asked, choice](CDownloadByTimeFinishedDialog &dialog) {
            ++asked;
            dialog.show();
            // Choice 0 closes the window without pressing a button, which must act like cancel.
            if (choice == 0)
                dialog.close();
            else
                QTest::mouseClick(dialog.button(choice), Qt::LeftButton);
            return dialog.result();
        });
        // Armed before the click because continuing sends its new request within that click; the
        // other choices send none.
        KestrinSim_ForceResult("DownloadByTime", 4, 1);
        QTest::mouseClick(m_s.timeButton(0), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QCOMPARE(m_rangeDialogs, rangeDialogs);
        const QStringList expected = shown ? QStringList{CGlobalLogic::Instance()->getDownloadPath() + "/gone.h264"}
                                           : QStringList{};
        QCOMPARE(m_s.shownFiles(), expected);
        // Only continuing puts the row back to downloading; otherwise it stays finished and can be
        // asked again.
        QCOMPARE(m_s.rangeState(0), choice == 2 ? int(Download_By_Time_State_Downloading)
                                                : int(Download_By_Time_State_Finished));
    }
};

ZORVIK_TEST(tst_RecordListRangeDownloads)

} // namespace tst_recordlistrangedownloads_cpp
#include "tst_recordlistrangedownloads.moc"
