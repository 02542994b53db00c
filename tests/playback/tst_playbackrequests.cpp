#include "playbackworld.h"
#include "testregistry.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "playback/cdownloadbytimedialog.h"
#include "playback/cplaybacklistbutton.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybackwidget.h"
#include "playback/playbackprompts.h"
#include "shell/cloadingtableview.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDir>
#include <QToolButton>

namespace tst_playbackrequests_cpp {

using namespace PlaybackWorld;

// Record searches and downloads from the playback page, as the operator
// presses them, through every end a request can have: answered, refused at
// once, refused in its answer, never answered, answered late after a newer
// search was sent, and downloads cut off.  Each end is told, the list and
// the buttons come back, and no cut download is left in the folder looking
// whole.
class tst_PlaybackRequests : public QObject
{
    Q_OBJECT
    World m_w;
    std::unique_ptr<CPlaybackWidget> m_page;

    static constexpr int kLimitMs = 600;
    static constexpr int kForcedDownloadId = 9000; // an id no real download gets here
    static QDate dayA() { return QDate(2024, 3, 5); }
    static QDate dayB() { return QDate(2024, 3, 6); }
    static QDateTime at(QDate day, int h, int m = 0, int s = 0) { return QDateTime(day, QTime(h, m, s)); }

    tagKestrin_RecordInfo recording(int channel, const QDateTime &begin, int seconds, const QByteArray &name) const
    {
        return RecordListFixture::record(m_w.recorder, channel, begin.toSecsSinceEpoch(), seconds, 3, 7200, name);
    }
    static CGlobalLogic *g() { return CGlobalLogic::Instance(); }
    CPlaybackRecordList *list() const { return m_page->listView(); }
    QStandardItem *row(int r) const { return list()->model()->item(r, CPlaybackRecordList::Column_Device); }
    int rowCount() const { return list()->model()->rowCount(); }
    QList<QDateTime> rowBegins() const
    {
        QList<QDateTime> out;
        for (int r = 0; r < rowCount(); ++r)
            out << QDateTime::fromSecsSinceEpoch(row(r)->data(MyDataRoleBeginTime).toLongLong());
        return out;
    }
    QAbstractButton *fileButton(int r) const
    {
        return list()->fileButtons()->button(row(r)->data(MyDataRolePort).toInt());
    }
    QAbstractButton *timeButton(int r) const
    {
        return list()->timeButtons()->button(row(r)->data(MyDataRolePort).toInt());
    }
    static QString iconOf(const QAbstractButton *b)
    {
        return b ? b->property(CPlaybackRecordList::kIconProperty).toString() : QString();
    }
    static QString folder() { return g()->getDownloadPath(); }
    static QStringList filesOnDisk() { return QDir(folder()).entryList(QDir::Files); }
    QString deviceName() const
    {
        Kestrin_DeviceInfo info;
        g()->getDeviceInfo(m_w.recorder, &info);
        return LocalText::readField(info.name);
    }
    static void setDownloadMs(int ms)
    {
        KestrinSimPace pace{0, ms, 0, 0, 0, 0};
        KestrinSim_SetPace(&pace);
    }

    // The operator checks one channel of the recorder, sets the day and
    // presses Search.
    void pressSearch(int channel, QDate day)
    {
        World::uncheckAll();
        CModelManager::Instance()
            ->findChannelItem(ModelType_DeviceTreeSelect, m_w.recorder, channel)
            ->setCheckState(Qt::Checked);
        CPlaybackSearchDevice *panel = m_page->deviceSearch();
        panel->beginEdit()->setDateTime(at(day, 0));
        panel->endEdit()->setDateTime(at(day, 23, 59, 59));
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    }
    // Waits until the page runs no search; the limit of two requests at most.
    bool searchEnded() const
    {
        return QTest::qWaitFor([this] { return m_page->searchKeys().isEmpty(); }, kWaitMs);
    }
    void cutRecorder()
    {
        QCOMPARE(KestrinSim_CutConnection(kRecorder, ZorvikTest::SimWorld::kPort), 1);
    }
    void restoreRecorder()
    {
        QueuedSpy connected(g(), &CGlobalLogic::deviceConnected);
        QCOMPARE(KestrinSim_RestoreConnection(kRecorder, ZorvikTest::SimWorld::kPort), 1);
        QVERIFY(!connected.isEmpty() || connected.wait(kWaitMs));
        KestrinSim_WaitIdle(kWaitMs);
    }
    // The day-A search of channel 0 fills the list with its two records.
    void searchDayA()
    {
        pressSearch(0, dayA());
        QVERIFY(searchEnded());
        QCOMPARE(rowCount(), 2);
    }
    void chooseRange(QTime begin, QTime end)
    {
        PlaybackPrompts::setRangeAnswer([begin, end](CDownloadByTimeDialog &dialog) {
            dialog.beginEdit()->setDateTime(QDateTime(dayA(), begin));
            dialog.endEdit()->setDateTime(QDateTime(dayA(), end));
            dialog.downloadButton()->click();
            return dialog.result();
        });
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<Kestrin_RecordInfo>>();
        QVERIFY(m_w.start());
    }
    void cleanupTestCase() { m_w.stop(); }
    void init()
    {
        const tagKestrin_RecordInfo channel0[] = {recording(0, at(dayA(), 10), 3599, "/disk1/a10.h264"),
                                                  recording(0, at(dayA(), 14), 3599, "/disk1/a14.h264"),
                                                  recording(0, at(dayB(), 9), 3599, "/disk1/b09.h264")};
        const tagKestrin_RecordInfo channel1[] = {recording(1, at(dayA(), 12), 3599, "/disk1/c12.h264")};
        QVERIFY(KestrinSim_SetDeviceRecords(m_w.recorder, 0, channel0, 3) > 0);
        QVERIFY(KestrinSim_SetDeviceRecords(m_w.recorder, 1, channel1, 1) > 0);
        for (const QString &f : filesOnDisk())
            QFile::remove(folder() + "/" + f);
        CAnswerWait::setTimeoutMs(kLimitMs);
        setDownloadMs(1000);
        m_page = std::make_unique<CPlaybackWidget>(nullptr, kBaseWindow);
        m_page->resize(1400, 900);
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->lowerToggle()->setChecked(true);
        World::clearNotice();
    }
    void cleanup()
    {
        m_page.reset();
        PlaybackPrompts::setRangeAnswer({});
        KestrinSim_SetAnswerDelay("QueryDeviceRecord", 0);
        KestrinSim_DropAnswers("StopDownloadRecordFile", 0);
        KestrinSim_FailDownloadsAt(-1);
        KestrinSim_RestoreConnection(kRecorder, ZorvikTest::SimWorld::kPort);
        KestrinSim_WaitIdle(kWaitMs);
        CAnswerWait::setTimeoutMs(0);
        World::uncheckAll();
    }

    // Every end of a search is told, and the list and Search come back: the
    // next search fills the list.
    void searchEndIsTold_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("notice");
        QTest::newRow("answered") << "" << 0 << "";
        QTest::newRow("refused at once -3") << "at once" << -3 << "Offline";
        QTest::newRow("refused at once 0") << "at once" << 0 << "Unknow Error";
        QTest::newRow("refused at once -25") << "at once" << -25 << "Function is not supported";
        QTest::newRow("recorder offline") << "offline" << 0 << "Offline";
        QTest::newRow("refused in answer -15") << "in answer" << -15 << "No power";
        QTest::newRow("answered 0") << "in answer" << 0 << "Unknow Error";
        QTest::newRow("never answered") << "kept" << 0 << "Timeout";
    }
    void searchEndIsTold()
    {
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(QString, notice);
        if (fault == "at once")
            KestrinSim_ForceResult("QueryDeviceRecord", code, 2); // the batch's marker, then the channel
        else if (fault == "offline")
            cutRecorder();
        else if (fault == "in answer" || fault == "kept")
            KestrinSim_DropAnswers("QueryDeviceRecord", 1);
        pressSearch(0, dayA());
        if (fault == "in answer") {
            QVERIFY(!list()->table()->isEnabled()); // searching
            QCOMPARE(KestrinSim_InjectMessage(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord,
                                              int(m_w.recorder), 0, code, nullptr, 0, 0, 0),
                     1);
        }
        QVERIFY(searchEnded());
        QCOMPARE(World::notice(), notice);
        QCOMPARE(rowCount(), fault.isEmpty() ? 2 : 0);
        QVERIFY(list()->table()->isEnabled());

        if (fault == "offline")
            restoreRecorder();
        World::clearNotice();
        pressSearch(0, dayA());
        QVERIFY(searchEnded());
        QCOMPARE(World::notice(), QString());
        QCOMPARE(rowBegins(), (QList<QDateTime>{at(dayA(), 10), at(dayA(), 14)}));
    }

    // A search given up after the limit whose answer then comes: a newer
    // search, of another channel or of the same, shows only its own rows.
    void lateAnswerJoinsNoNewerSearch_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QList<QDateTime>>("rows");
        QTest::newRow("another channel") << 1 << dayA() << QList<QDateTime>{at(dayA(), 12)};
        QTest::newRow("the same channel") << 0 << dayB() << QList<QDateTime>{at(dayB(), 9)};
    }
    void lateAnswerJoinsNoNewerSearch()
    {
        QFETCH(int, channel);
        QFETCH(QDate, day);
        QFETCH(QList<QDateTime>, rows);
        KestrinSim_SetAnswerDelay("QueryDeviceRecord", kLimitMs * 3 / 2);
        pressSearch(0, dayA());
        QVERIFY(searchEnded());
        QCOMPARE(World::notice(), QString("Timeout"));
        KestrinSim_SetAnswerDelay("QueryDeviceRecord", 0);
        World::clearNotice();
        pressSearch(channel, day);
        QVERIFY(searchEnded());
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        QCOMPARE(rowBegins(), rows);
        QCOMPARE(row(0)->data(MyDataRoleChannelNo).toInt(), channel);
        QCOMPARE(World::notice(), QString());
    }

    // A download that fails is told, its button goes back to idle, and the
    // folder keeps nothing of it; the next download of the record gets the
    // record's own name.
    void failedDownloadLeavesNoWholeLookingFile_data()
    {
        QTest::addColumn<bool>("byTime");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("notice");
        for (const bool byTime : {false, true}) {
            const char *kind = byTime ? "range" : "file";
            QTest::addRow("%s cut off by a drop", kind) << byTime << "cut" << 0 << "Download Failed";
            QTest::addRow("%s failing half way", kind) << byTime << "fail at" << 500 << "Download Failed";
            QTest::addRow("%s refused at once -3", kind) << byTime << "at once" << -3 << "Offline";
            QTest::addRow("%s refused at once 0", kind) << byTime << "at once" << 0 << "Unknow Error";
            QTest::addRow("%s never answered", kind) << byTime << "kept" << 0 << "Download Failed";
            QTest::addRow("%s reports stop coming", kind) << byTime << "stalled" << 0 << "Download Failed";
        }
    }
    void failedDownloadLeavesNoWholeLookingFile()
    {
        QFETCH(bool, byTime);
        QFETCH(QString, fault);
        QFETCH(int, code);
        QFETCH(QString, notice);
        searchDayA();
        if (QTest::currentTestFailed())
            return;
        const char *function = byTime ? "DownloadByTime" : "StartDownloadRecordFile";
        if (fault == "fail at")
            KestrinSim_FailDownloadsAt(code);
        else if (fault == "at once")
            KestrinSim_ForceResult(function, code, 1);
        else if (fault == "kept")
            KestrinSim_ForceResult(function, kForcedDownloadId, 1);
        else if (fault == "stalled") {
            setDownloadMs(100 * kLimitMs);
            // The report of the stop the list sends comes while the next
            // download of the record runs: it is not that one's end.
            KestrinSim_SetAnswerDelay("StopDownloadRecordFile", 150);
        }
        chooseRange(QTime(10, 0), QTime(10, 30));
        const auto press = [&] {
            QTest::mouseClick(byTime ? timeButton(0) : fileButton(0), Qt::LeftButton);
        };
        const QString idleIcon = byTime ? "/icons/TimeDownload.png" : "/icons/download.png";
        World::clearNotice();
        press();
        if (fault == "cut") {
            // Cut once the download has said how far it is.
            QVERIFY(QTest::qWaitFor([&] { return iconOf(byTime ? timeButton(0) : fileButton(0)) != idleIcon
                                                 && (byTime || row(0)->data(Qt::UserRole).toInt() > 0); },
                                    kWaitMs));
            if (byTime)
                QVERIFY(iconOf(timeButton(0)).startsWith("/icons/TimeDownload"));
            cutRecorder();
        }
        QTRY_COMPARE_WITH_TIMEOUT(World::notice(), notice, kWaitMs);
        QVERIFY(!list()->isDownloading());
        QCOMPARE(iconOf(byTime ? timeButton(0) : fileButton(0)), idleIcon);
        QCOMPARE((byTime ? timeButton(0) : fileButton(0))->toolTip(),
                 byTime ? QString("Time Download") : QString("Download"));
        // A stalled download is pressed again before its stop's report has
        // come; the folder is looked at once the second is done.
        if (fault != "stalled") {
            KestrinSim_WaitIdle(kWaitMs);
            QCOMPARE(filesOnDisk(), QStringList());
        }

        // Downloaded again, whole, under the record's own name.
        if (fault == "cut")
            restoreRecorder();
        KestrinSim_FailDownloadsAt(-1);
        setDownloadMs(300);
        World::clearNotice();
        press();
        KestrinSim_SetAnswerDelay("StopDownloadRecordFile", 0);
        const QString name = deviceName() + "_1_20240305100000-"
                             + (byTime ? QString("103000.h265x") : QString("105959.h264"));
        QTRY_COMPARE_WITH_TIMEOUT(filesOnDisk(), QStringList{name}, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!list()->isDownloading(), kWaitMs);
        if (!byTime)
            QCOMPARE(World::notice(), QString("Download Finished"));
        QCOMPARE(iconOf(byTime ? timeButton(0) : fileButton(0)), QString("/icons/flag.png"));
    }

    // A download stopped after its limit whose end report comes while the
    // record is downloaded again: that report is the stopped one's, and the
    // new download goes on to end with its own result.
    void stoppedDownloadsReportEndsNoNewerDownload_data()
    {
        QTest::addColumn<bool>("byTime");
        QTest::newRow("file") << false;
        QTest::newRow("range") << true;
    }
    void stoppedDownloadsReportEndsNoNewerDownload()
    {
        QFETCH(bool, byTime);
        searchDayA();
        if (QTest::currentTestFailed())
            return;
        const auto button = [&] { return byTime ? timeButton(0) : fileButton(0); };
        const QString idleIcon = byTime ? "/icons/TimeDownload.png" : "/icons/download.png";
        // Its reports stop coming; the report of the stop the list sends is
        // held back, to come when the next download runs.
        setDownloadMs(100 * kLimitMs);
        KestrinSim_DropAnswers("StopDownloadRecordFile", 1);
        chooseRange(QTime(10, 0), QTime(10, 30));
        QTest::mouseClick(button(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(World::notice(), QString("Download Failed"), kWaitMs);
        QVERIFY(!list()->isDownloading());

        setDownloadMs(1500);
        World::clearNotice();
        QTest::mouseClick(button(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([&] { return list()->isDownloading() && iconOf(button()) != idleIcon; }, kWaitMs));
        const QByteArray record("/disk1/a10.h264");
        QCOMPARE(KestrinSim_InjectMessage(Msg_VideoWindowControl,
                                          byTime ? VideoWindowControlEvent_DownloadByTimeState
                                                 : VideoWindowControlEvent_UpdateDownloadState,
                                          int(m_w.recorder), 0, Kestrin_DownloadEnded, record.constData(),
                                          int(record.size()) + 1, 0, 0),
                 1);
        QTRY_VERIFY_WITH_TIMEOUT(!list()->isDownloading(), kWaitMs);
        QCOMPARE(World::notice(), byTime ? QString() : QString("Download Finished"));
        QCOMPARE(iconOf(button()), QString("/icons/flag.png"));
        const QString name = deviceName() + "_1_20240305100000-"
                             + (byTime ? QString("103000.h265x") : QString("105959.h264"));
        QCOMPARE(filesOnDisk(), QStringList{name});
    }
};

ZORVIK_TEST(tst_PlaybackRequests)

} // namespace tst_playbackrequests_cpp
#include "tst_playbackrequests.moc"
