/*
 * Tests the table of found records through its slots, its widgets and the gateway. Each test
 * starts a new session, so rows, page size and notices begin fresh. Records are fed in as search
 * results and become rows when the search ends; the tests then read texts, buttons and data roles
 * back from the model, or click the paging controls. Playback tests open real panes, and compare
 * what the list does with its base class, which leaves playback alone. Most cases are table
 * driven, with the edge values as rows.
 */
#include "testregistry.h"
#include "recordlistfixture.h"

#include "playback/ctabwidget.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tst_cplaybackrecordlist_cpp {

using namespace RecordListFixture;

// The table of found records: rows, their texts and buttons, paging, search
// notices and the play commands.
class tst_CPlaybackRecordList : public QObject
{
    Q_OBJECT
    Session m_s;
    // A local time, as the table prints local time: the begin text stays "2026-03-01,10:00:00" in
    // any time zone.
    const qint64 m_t0 = QDateTime(QDate(2026, 3, 1), QTime(10, 0)).toSecsSinceEpoch();

    // One recording an hour, each 3599 s long, so they do not overlap and their begin times rise
    // with the number in the name. Sorting and paging tests rely on r0 being the oldest.
    QList<tagKestrin_RecordInfo> videos(int count)
    {
        QList<tagKestrin_RecordInfo> out;
        for (int i = 0; i < count; ++i)
            out << record(m_s.nvr(), 0, m_t0 + i * 3600, 3599, 3, 1000, "/disk1/r" + QByteArray::number(i) + ".h264");
        return out;
    }

private slots:
    void init() { QVERIFY(m_s.start()); }
    void cleanup() { m_s.stop(); }

    // A size has to exceed the limit to change its unit: 1024 stays in KB and 1025 becomes 1.0MB.
    // Seconds appear only below one minute: 3725 s is 1 h 2 min 5 s and reads "1Hours2Minutes". A
    // size of 0 leaves its text out but not the space before it. Types 9 and 15 show no length,
    // and types without a name of their own read "All".
    void rowTexts_data()
    {
        QTest::addColumn<int>("kb");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("length");
        QTest::addColumn<QString>("typeText");
        QTest::newRow("0 KB, 59 s") << 0 << 59 << 3 << "59Seconds " << "Regular";
        QTest::newRow("1024 KB, 61 s") << 1024 << 61 << 1 << "1Minutes 1024KB" << "IOAlarm";
        QTest::newRow("1025 KB, 3600 s") << 1025 << 3600 << 4 << "1Hours 1.0MB" << "Manual";
        QTest::newRow("1048577 KB, 3660 s") << 1048577 << 3660 << 0 << "1Hours1Minutes 1.0GB" << "All";
        QTest::newRow("3725 s drops seconds") << 10 << 3725 << 6 << "1Hours2Minutes 10KB" << "Video Analyse";
        QTest::newRow("type 15") << 10 << 5 << 15 << "10KB" << "All";
        QTest::newRow("type -1") << 10 << 5 << -1 << "5Seconds 10KB" << "All";
        QTest::newRow("picture: size only") << 48 << 0 << 9 << "48KB" << "MotionAlarmPic";
        QTest::newRow("device motion") << 10 << 5 << 2 << "5Seconds 10KB" << "MotionAlarm";
    }
    void rowTexts()
    {
        QFETCH(int, kb);
        QFETCH(int, seconds);
        QFETCH(int, type);
        QFETCH(QString, length);
        QFETCH(QString, typeText);
        m_s.feed({record(m_s.nvr(), 1, m_t0, seconds, type, kb, "/disk1/a.h264")});
        QCOMPARE(m_s.list->model()->rowCount(), 1);
        QCOMPARE(m_s.text(0, CPlaybackRecordList::Column_Device), QString("NVR"));
        QCOMPARE(m_s.text(0, CPlaybackRecordList::Column_Type), typeText);
        QCOMPARE(m_s.text(0, CPlaybackRecordList::Column_Length), length);
        QCOMPARE(m_s.text(0, CPlaybackRecordList::Column_Begin), QString("2026-03-01,10:00:00"));
        QVERIFY(m_s.item(0)->isCheckable());
        // A new row has no download behind it, whatever its type or size.
        QCOMPARE(m_s.fileState(0), int(DownloadByFile_State_None));
    }

    // Source 1 is the device and 0 the local disk. A download by time needs a device video with a
    // size above 0, while the download by file is offered for pictures and empty files too. Local
    // files get a button that leads to the file, except type 2, which gets none.
    void rowButtons_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("kb");
        QTest::addColumn<QString>("fileIcon");
        QTest::addColumn<QString>("fileTip");
        QTest::addColumn<bool>("timeButton");
        QTest::newRow("device video") << 1 << 3 << 100 << "/icons/download.png" << "Download" << true;
        QTest::newRow("device video of size 0") << 1 << 3 << 0 << "/icons/download.png" << "Download" << false;
        QTest::newRow("device picture") << 1 << 10 << 48 << "/icons/download.png" << "Download" << false;
        QTest::newRow("local video") << 0 << 3 << 100 << "/icons/flag.png" << "Go to File" << false;
        QTest::newRow("local type 2") << 0 << 2 << 100 << QString() << QString() << false;
    }
    void rowButtons()
    {
        QFETCH(int, source);
        QFETCH(int, type);
        QFETCH(int, kb);
        QFETCH(QString, fileIcon);
        QFETCH(QString, fileTip);
        QFETCH(bool, timeButton);
        // The two numberings run in opposite directions: a local search is announced as 1 although
        // its records carry source 0, and a device search as 0 although its records carry 1. The
        // announcement comes before the rows are built.
        m_s.list->onGetRecordSource(source == 0 ? 1 : 0);
        m_s.feed({record(m_s.nvr(), 0, m_t0, 60, type, kb, "/disk1/a.h264", source)});
        CPlaybackListButton *file = m_s.fileButton(0);
        // An empty icon in the table means that no button is expected, so the checks on the button
        // are skipped.
        QCOMPARE(file != nullptr, !fileIcon.isEmpty());
        if (file) {
            QCOMPARE(Session::iconOf(file), fileIcon);
            QCOMPARE(file->toolTip(), fileTip);
            QCOMPARE(file->getFileName(), QString("/disk1/a.h264"));
            // The side is 18 pixels times the scale, cut to a whole number: a scale of 1.25 gives
            // 22.5 and so 22.
            QCOMPARE(file->size(), QSize(int(18 * CMainIni::GetGuiScale()), int(18 * CMainIni::GetGuiScale())));
        }
        CPlaybackListButton *time = m_s.timeButton(0);
        QCOMPARE(time != nullptr, timeButton);
        if (time) {
            QCOMPARE(Session::iconOf(time), QString("/icons/TimeDownload.png"));
            QCOMPARE(time->toolTip(), QString("Time Download"));
        }
    }

    // The same type 2 has two names, chosen by where the record comes from. The source is switched
    // before each feed.
    void smartAlertOnlyOnLocalRows()
    {
        m_s.list->onGetRecordSource(1);
        m_s.feed({record(m_s.nvr(), 0, m_t0, 60, 2, 10, "/rec/a.h264", FileSource_Local)});
        QCOMPARE(m_s.text(0, CPlaybackRecordList::Column_Type), QString("Smart alert"));
        // Without this the second record would not be in row 0, and the check would read the first
        // one again.
        m_s.list->onClearRecordList();
        m_s.list->onGetRecordSource(0);
        m_s.feed({record(m_s.nvr(), 0, m_t0, 60, 2, 10, "/disk1/a.h264")});
        QCOMPARE(m_s.text(0, CPlaybackRecordList::Column_Type), QString("MotionAlarm"));
    }

    // Records are only collected while a search runs. The table is locked from its start to its
    // end and filled at the end, so a user cannot act on half a result.
    void resultsWaitForTheEndOfTheSearch()
    {
        for (const tagKestrin_RecordInfo &r : videos(3))
            m_s.list->onRecordSearched(r.lDevID, r.nChannelNo, r, 1);
        QCOMPARE(m_s.list->model()->rowCount(), 0);
        QSignalSpy disabled(m_s.list.get(), &CPlaybackRecordList::searchStateChanged);
        m_s.list->onSearchStateChanged(true);
        QVERIFY(!m_s.list->table()->isEnabled());
        m_s.list->onSearchStateChanged(false);
        QVERIFY(m_s.list->table()->isEnabled());
        // One signal for the start and one for the end of the search.
        QCOMPARE(disabled.size(), 2);
        QCOMPARE(m_s.list->model()->rowCount(), 3);
    }

    // State 0 and the end mark -2 come without a record. They must not make a row, nor count in
    // the total.
    void reportsWithoutRecordMakeNoRow_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("0") << 0;
        QTest::newRow("end mark -2") << -2;
    }
    void reportsWithoutRecordMakeNoRow()
    {
        QFETCH(int, state);
        tagKestrin_RecordInfo empty;
        std::memset(static_cast<void *>(&empty), 0, sizeof empty);
        m_s.list->onRecordSearched(m_s.nvr(), 0, empty, state);
        m_s.list->onSearchStateChanged(false);
        QCOMPARE(m_s.list->model()->rowCount(), 0);
        QCOMPARE(m_s.list->totalLabel()->text(), QString("Total 0Records"));
        // With nothing found both numbers are 0 and paging is off in both directions, instead of
        // "1/1" or "1/0".
        QCOMPARE(m_s.list->pageLabel()->text(), QString("0/0"));
        QVERIFY(!m_s.list->nextButton()->isEnabled());
        QVERIFY(!m_s.list->previousButton()->isEnabled());
    }

    // For -1 the kind of record searched for picks the wording, and the channel is shown counted
    // from 1, so channel 0 reads "channel:1". The states -3 and -25 have texts of their own, and
    // others such as -15 take the library's text.
    void searchNotices_data()
    {
        QTest::addColumn<int>("recordType");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("notice");
        QTest::newRow("picture, nothing") << 8 << -1 << "NVRchannel:1no record picture";
        QTest::newRow("video, nothing") << 3 << -1 << "NVRchannel:1no record file";
        QTest::newRow("disk asleep") << 3 << -3 << "Hard disk sleep and wake up, please try again later";
        QTest::newRow("not supported") << 3 << -25 << "Function does not support";
        QTest::newRow("other: as the library names it") << 3 << -15 << "No power";
    }
    void searchNotices()
    {
        QFETCH(int, recordType);
        QFETCH(int, state);
        QFETCH(QString, notice);
        Session::clearNotice();
        // A text no case expects: if the report sets no notice, the comparison fails instead of
        // matching something left over.
        FancyMessageBox::Instance()->setText(QStringLiteral("before"));
        // Has to come before the report, as the notice for -1 depends on it.
        m_s.list->onRecordTypeSearch(recordType);
        tagKestrin_RecordInfo empty;
        std::memset(static_cast<void *>(&empty), 0, sizeof empty);
        m_s.list->onRecordSearched(m_s.nvr(), 0, empty, state);
        QCOMPARE(Session::notice(), notice);
    }

    // A page holds 20 rows at first, so 20 records are one page and the 21st opens a second with a
    // single row.
    void paging()
    {
        m_s.feed(videos(20));
        QCOMPARE(m_s.list->pageLabel()->text(), QString("1/1"));
        QVERIFY(!m_s.list->nextButton()->isEnabled());
        QCOMPARE(m_s.list->model()->rowCount(), 20);

        m_s.list->onClearRecordList();
        m_s.feed(videos(21));
        QCOMPARE(m_s.list->pageLabel()->text(), QString("1/2"));
        QCOMPARE(m_s.list->totalLabel()->text(), QString("Total 21Records"));
        QVERIFY(m_s.list->nextButton()->isEnabled());
        QVERIFY(!m_s.list->previousButton()->isEnabled());
        QTest::mouseClick(m_s.list->nextButton(), Qt::LeftButton);
        QCOMPARE(m_s.list->model()->rowCount(), 1);
        QCOMPARE(m_s.list->pageLabel()->text(), QString("2/2"));
        QVERIFY(!m_s.list->nextButton()->isEnabled());

        // A new page size goes back to the first page, here from page 2 of 2 to page 1 of 3. The
        // rows are built again at once, starting with r0.
        m_s.list->pageSizeBox()->setCurrentIndex(0); // 10 a page
        QCOMPARE(m_s.list->pageLabel()->text(), QString("1/3"));
        QCOMPARE(m_s.list->model()->rowCount(), 10);
        QCOMPARE(m_s.item(0)->data(MyDataRoleFileName).toString(), QString("/disk1/r0.h264"));
    }

    // 21 records at 10 a page make 3 pages, the last with 1 row. Typed pages count from 1. A
    // number past the end leads to the last page; 0 and text that is no number lead to the first.
    void goToPage_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("previous");
        QTest::newRow("1") << "1" << "1/3" << 10 << true << false;
        QTest::newRow("2") << "2" << "2/3" << 10 << true << true;
        QTest::newRow("9: the last") << "9" << "3/3" << 1 << false << true;
        QTest::newRow("0: the first") << "0" << "1/3" << 10 << true << false;
        QTest::newRow("x: the first") << "x" << "1/3" << 10 << true << false;
    }
    void goToPage()
    {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QFETCH(int, rows);
        QFETCH(bool, next);
        QFETCH(bool, previous);
        m_s.list->pageSizeBox()->setCurrentIndex(0);
        m_s.feed(videos(21));
        // From page 1 the cases that lead to the first page would pass even if the Go button did
        // nothing.
        m_s.list->onBtnNextClicked(); // start from page 2
        m_s.list->pageEdit()->setText(typed);
        QTest::mouseClick(m_s.list->goButton(), Qt::LeftButton);
        QCOMPARE(m_s.list->pageLabel()->text(), label);
        QCOMPARE(m_s.list->model()->rowCount(), rows);
        QCOMPARE(m_s.list->nextButton()->isEnabled(), next);
        QCOMPARE(m_s.list->previousButton()->isEnabled(), previous);
        // The field is emptied after each jump, also when the input was not a valid page.
        QVERIFY(m_s.list->pageEdit()->text().isEmpty());
    }

    // A jump to page 3 of an empty list must not be remembered. The next search has just one page,
    // and a kept page number would show it empty.
    void goWithoutRecordsKeepsTheFirstPage()
    {
        m_s.list->pageEdit()->setText(QStringLiteral("3"));
        m_s.list->onBtnGotoClicked();
        QCOMPARE(m_s.list->pageLabel()->text(), QString("0/0"));
        // The next search still shows its first page.
        m_s.feed(videos(2));
        QCOMPARE(m_s.list->model()->rowCount(), 2);
        QCOMPARE(m_s.list->pageLabel()->text(), QString("1/1"));
    }

    // The record is split over the row's data roles and put together again from them; a field lost
    // on the way would break later downloads and playback.
    void recordComesBackWhole()
    {
        // A name that fills the whole field without terminator, and times
        // past 2038.
        QByteArray name(108, 'n');
        // 4294967296 s. Kept in 32 bits it would come back as 0, so the check below catches a time
        // that was cut short.
        const qint64 late = qint64(1) << 32;
        tagKestrin_RecordInfo r = record(m_s.nvr(), 2, late, 100, 3, 77, name);
        r.nIndex = 5;
        r.nProvider = 9;
        std::memcpy(r.sFileName, name.constData(), 108);
        m_s.feed({r});
        tagKestrin_RecordInfo back;
        // Filled with a pattern rather than zeros, so a field the call does not write differs from
        // the expected value, even where 0 is expected.
        std::memset(static_cast<void *>(&back), 0x55, sizeof back);
        m_s.list->GetRecordInfoFromRecordModel(m_s.item(0), &back);
        QCOMPARE(back.lDevID, r.lDevID);
        QCOMPARE(back.nChannelNo, 2);
        QCOMPARE(back.nType, 3);
        QCOMPARE(back.nFileSize, 77);
        QCOMPARE(back.nIndex, 5);
        QCOMPARE(back.nProvider, 9);
        QCOMPARE(back.nSource, 1);
        QCOMPARE(back.nDownloadType, 0);
        QCOMPARE(qint64(back.stBeginTime), late);
        QCOMPARE(qint64(back.stEndTime), late + 100);
        // The copy is terminated even though the source was not: the last of the 108 bytes gives
        // way to the zero, which leaves 107 characters.
        QCOMPARE(back.sFileName[107], '\0');
        QCOMPARE(int(qstrlen(back.sFileName)), 107);
    }

    void sortingKeepsButtonsWithTheirRecords()
    {
        m_s.feed(videos(3));
        // Sort by begin time, newest first: the rows move, the buttons keep
        // the id their row had when it was built.
        m_s.list->table()->horizontalHeader()->setSortIndicator(CPlaybackRecordList::Column_Begin, Qt::DescendingOrder);
        QCOMPARE(m_s.item(0)->data(MyDataRoleFileName).toString(), QString("/disk1/r2.h264"));
        QStandardItem *found = nullptr;
        // Returns 0 and sets the item when device, channel and name match. The later call with
        // channel 1 and the same name returns -1, so the name alone does not identify a record.
        QCOMPARE(m_s.list->FindRecordStandardItem(m_s.nvr(), 0, "/disk1/r2.h264", &found), 0);
        QCOMPARE(found, m_s.item(0));
        // The button is looked up through the id in the moved row, not through the row number. It
        // still has to name the same file, or a click would download another record.
        QCOMPARE(m_s.fileButton(0)->getFileName(), QString("/disk1/r2.h264"));
        QCOMPARE(m_s.list->FindRecordStandardItem(m_s.nvr(), 1, "/disk1/r2.h264", &found), -1);
    }

    void playCommands()
    {
        // Window numbers: the pane index counts from the view's first window.
        m_s.addPanes(kBaseWindow, 16);
        m_s.feed(videos(1));
        tagKestrin_RecordInfo r;
        m_s.list->GetRecordInfoFromRecordModel(m_s.item(0), &r);
        CGlobalLogic *g = CGlobalLogic::Instance();
        QVERIFY(g->startPlayback(kBaseWindow + 3, {r}, {}) > 0);
        int type = 0;
        // Playback starts in the background, so the state is polled until it reads as playing. The
        // commands after it are checked at once.
        QTRY_COMPARE(g->getPlaybackStaus(kBaseWindow + 3, &type), int(PlayState_Playing));
        m_s.list->onPlayOrPause(3);
        QCOMPARE(g->getPlaybackStaus(kBaseWindow + 3, &type), int(PlayState_Paused));
        // Sent while the pane is paused. The speed rises to 2048, and one step back halves it to
        // 1024.
        m_s.list->onPlaybackFasted(3);
        QCOMPARE(g->getPlaySpeed(kBaseWindow + 3), 2048);
        m_s.list->onPlaybackSlowed(3);
        QCOMPARE(g->getPlaySpeed(kBaseWindow + 3), 1024);
        // This call takes the full window number, while the on... slots above take the pane index
        // and add the base themselves.
        m_s.list->StopPlayback(kBaseWindow + 3);
        QCOMPARE(g->getPlaybackStaus(kBaseWindow + 3, &type), int(PlayState_None));

        // The base class itself does nothing with the commands.
        CPlaybackRecordBase base(kBaseWindow);
        QCOMPARE(base.GetWindowBaseIndex(), kBaseWindow);
        QVERIFY(g->startPlayback(kBaseWindow + 1, {r}, {}) > 0);
        QTRY_COMPARE(g->getPlaybackStaus(kBaseWindow + 1, &type), int(PlayState_Playing));
        base.onPlayOrPause(1);
        base.StopPlayback(kBaseWindow + 1);
        QCOMPARE(g->getPlaybackStaus(kBaseWindow + 1, &type), int(PlayState_Playing));
    }

    // The row's type decides the signal: type 3 goes out through playRecords, and type 2 through
    // playAlarmRecord.
    void playingRows()
    {
        // The signal spies store the record list in a QVariant, so its type has to be known at run
        // time.
        qRegisterMetaType<QList<Kestrin_RecordInfo>>();
        m_s.feed({record(m_s.nvr(), 0, m_t0, 60, 3, 10, "/disk1/a.h264"),
                  record(m_s.nvr(), 0, m_t0 + 100, 60, 2, 10, "/disk1/m.h264")});
        QSignalSpy files(m_s.list.get(), &CPlaybackRecordList::playRecords);
        QSignalSpy alarm(m_s.list.get(), &CPlaybackRecordList::playAlarmRecord);
        QSignalSpy stopped(m_s.list.get(), &CPlaybackRecordList::playbackStoped);
        // No row is selected yet. The list reports that playback stopped as well as showing the
        // notice, and sends no record.
        m_s.list->onPlayRecord(0);
        QCOMPARE(Session::notice(), QString("Please select a record file!"));
        QCOMPARE(stopped.size(), 1);
        QVERIFY(files.isEmpty());

        // The column clicked does not matter: column 3 here and column 0 below both act on the
        // whole row.
        m_s.list->onDoubleClickedRow(m_s.list->model()->index(0, 3));
        QCOMPARE(files.size(), 1);
        QCOMPARE(qint64(files.at(0).at(0).value<QList<Kestrin_RecordInfo>>().first().stBeginTime), m_t0);
        m_s.list->onDoubleClickedRow(m_s.list->model()->index(1, 0));
        QCOMPARE(alarm.size(), 1);

        // With a selection the play command sends the record by the same signal as a double click,
        // which brings the count to 2.
        m_s.list->table()->selectRow(0);
        m_s.list->onPlayRecord(5);
        QCOMPARE(files.size(), 2);
    }

    void tabWidgetOpensItsTabBar()
    {
        CTabWidget tabs;
        // The tab widget takes ownership of the new page and deletes it.
        tabs.addTab(new QWidget, QStringLiteral("Device"));
        QCOMPARE(tabs.tabBar()->count(), 1);
        tabs.tabBar()->setUsesScrollButtons(false);
        QVERIFY(!tabs.tabBar()->usesScrollButtons());
    }
};

ZORVIK_TEST(tst_CPlaybackRecordList)

} // namespace tst_cplaybackrecordlist_cpp
#include "tst_cplaybackrecordlist.moc"
