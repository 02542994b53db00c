#include "playbackworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/localtext.h"
#include "liveview/ccapturedialog.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/cvideownd.h"
#include "playback/cplaybacklistbutton.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/cplaybackrecordtime.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybacksearchlocal.h"
#include "playback/cplaybacktoolbtnpanel.h"
#include "playback/cplaybackwidget.h"
#include "playback/ctabwidget.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace tst_playbackpageflow_cpp {

using namespace PlaybackWorld;

// The playback page from the operator's side: a device search through the
// panel fills the list, a double-click plays the first row in the first pane
// with the slider moving, the row's download writes its file, and both land in
// the operation log.
class tst_PlaybackPageFlow : public QObject
{
    Q_OBJECT
    World m_w;

    static QDateTime at(int h, int m = 0, int s = 0) { return QDateTime(QDate(2024, 3, 5), QTime(h, m, s)); }

    // Operation rows of one sub-type written so far (waits for the writer).
    static QList<Kestrin_LogInfo> logRows(int subType, int expected)
    {
        CSqlLogManager *log = CSqlLogManager::Instance();
        QList<Kestrin_LogInfo> rows;
        QObject ctx;
        connect(log, &CSqlLogManager::queryLogInfoResult, &ctx, [&](Kestrin_LogInfo r) { rows << r; });
        (void)QTest::qWaitFor(
            [&] {
                rows.clear();
                log->queryLogInfo(128, QDateTime::currentDateTime().addYears(-30),
                                  QDateTime::currentDateTime().addYears(1), 0, subType, -1,
                                  CSqlLogManager::kSearchFirst);
                return rows.size() >= expected;
            },
            kWaitMs);
        return rows;
    }

    // The recorder's first channel holds two records of the day; the page,
    // shown, searches the day through its device panel.
    void searchTheDay(CPlaybackWidget &page)
    {
        const tagKestrin_RecordInfo records[] = {record(m_w.recorder, 0, at(10), at(10, 59, 59)),
                                                 record(m_w.recorder, 0, at(14), at(14, 59, 59))};
        QVERIFY(KestrinSim_SetDeviceRecords(m_w.recorder, 0, records, 2) > 0);
        page.resize(1400, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        World::clearNotice();
        CPlaybackSearchDevice *panel = page.deviceSearch();
        m_w.checkRecorderChannels(1);
        panel->beginEdit()->setDateTime(at(0));
        panel->endEdit()->setDateTime(at(23, 59, 59));
        QSignalSpy searching(&page, &CPlaybackWidget::searchStateChanged);
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!searching.isEmpty() && !searching.last()[0].toBool(), kWaitMs);
    }

    // The day searched and its first record playing in the first pane.
    void playTheFirstRecord(CPlaybackWidget &page)
    {
        searchTheDay(page);
        if (QTest::currentTestFailed())
            return;
        CPlaybackRecordList *list = page.listView();
        list->onDoubleClickedRow(list->model()->index(0, 3));
        QTRY_VERIFY_WITH_TIMEOUT(page.displayWidget()->IsChannelPlaying(m_w.recorder, 0), kWaitMs);
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<QList<Kestrin_RecordInfo>>();
        QVERIFY(m_w.start());
        KestrinSimPace pace{0, 600, 0, 0, 0}; // a whole download in 0.6 s
        KestrinSim_SetPace(&pace);
    }
    void cleanupTestCase() { m_w.stop(); }

    void openedFromTheHomePage()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        QAbstractButton *open = nullptr;
        for (QAbstractButton *b : mainWindow.homeWidget()->findChildren<QAbstractButton *>())
            if (b->whatsThis() == "Playback")
                open = b;
        QVERIFY(open);
        QTest::mouseClick(open, Qt::LeftButton);
        auto *page = qobject_cast<CPlaybackWidget *>(mainWindow.currentPage());
        QVERIFY(page);
        QCOMPARE(page, CFuncWidgetManager::Instance()->getFuncWidget(Widget_Playback));
        QCOMPARE(page->GetBaseWndID(), kBaseWindow);
        QVERIFY(page->isVisible());
    }

    void searchPlayAndDownload()
    {
        CPlaybackWidget page(nullptr, kBaseWindow);
        searchTheDay(page);
        if (QTest::currentTestFailed())
            return;
        CPlaybackRecordList *list = page.listView();
        QVERIFY(list->isVisible()); // the record panel opened by itself
        QCOMPARE(list->model()->rowCount(), 2);

        list->onDoubleClickedRow(list->model()->index(0, 3));
        int type = 0;
        QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->getPlaybackStaus(kBaseWindow, &type),
                                  int(PlayState_Playing), kWaitMs);
        QCOMPARE(page.GetActiveWndNo(), kBaseWindow + 1);
        // The pane is marked playing by the library's open answer, and the
        // slider follows the first pane once it is active again.
        QTRY_VERIFY_WITH_TIMEOUT(page.displayWidget()->IsChannelPlaying(m_w.recorder, 0), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            [] {
                KestrinSimFrameStats stats{};
                return KestrinSim_GetFrameStats(kBaseWindow, &stats) >= 0 && stats.framesPainted > 0;
            }(),
            kWaitMs);
        page.onActiveWnd(0);
        QTRY_VERIFY_WITH_TIMEOUT(page.slider()->value() > 0, kWaitMs);

        const QList<Kestrin_LogInfo> started = logRows(9, 1);
        QVERIFY(!started.isEmpty());
        QCOMPARE(LocalText::readField(started.first().DescrInfo), QString("Device Playback"));

        // The first row's download.
        auto *download = qobject_cast<CPlaybackListButton *>(list->fileButtons()->button(
            list->model()->item(0, CPlaybackRecordList::Column_Device)->data(MyDataRolePort).toInt()));
        QVERIFY(download);
        QTest::mouseClick(download, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(World::notice(), QString("Download Finished"), kWaitMs);
        const QString file =
            list->model()->item(0, CPlaybackRecordList::Column_Device)->data(MyDataRoleDownloadName).toString();
        QVERIFY2(QFileInfo(file).size() > 0, qPrintable(file));
        const QList<Kestrin_LogInfo> downloaded = logRows(11, 1);
        QVERIFY(!downloaded.isEmpty());
        QCOMPARE(LocalText::readField(downloaded.first().DescrInfo), QString("2024-03-05 10:00:00-10:59:59"));

        CGlobalLogic::Instance()->stopPlaybackByWnd(kBaseWindow);
        World::uncheckAll();
    }

    // The snapshot button of a pane playing a record back: the library
    // writes the picture as it does a live pane's, and the snapshot dialog
    // shows it (Cancel then throws it away).
    void aPlaybackPaneSnapshotOpensTheDialog()
    {
        CFuncWidgetManager::Instance();
        CPlaybackWidget page(nullptr, kBaseWindow);
        playTheFirstRecord(page);
        if (QTest::currentTestFailed())
            return;
        const auto stop = qScopeGuard([] {
            CGlobalLogic::Instance()->stopPlaybackByWnd(kBaseWindow);
            World::uncheckAll();
        });
        CVideoWnd *panes = page.displayWidget()->videoWindow();
        CVideoWidget *pane = panes->GetVideoWidget(panes->GetHWND(0));
        QVERIFY(pane);
        auto *snapshot = pane->titleWidget()->findChild<QToolButton *>(QStringLiteral("Snapshot_Btn"));
        QVERIFY(snapshot);
        QTRY_VERIFY_WITH_TIMEOUT(snapshot->isVisible(), kWaitMs);
        World::clearNotice();

        // The dialog runs its own loop: what it shows is read from a timer.
        CCaptureDialog *dialog = CFuncWidgetManager::Instance()->captureDialog();
        const QDir folder(CGlobalLogic::Instance()->getCapturePath());
        QStringList picturesShown;
        QTimer look;
        connect(&look, &QTimer::timeout, dialog, [&] {
            if (!dialog->isVisible())
                return;
            picturesShown = folder.entryList({QStringLiteral("*.bmp")}, QDir::Files);
            dialog->reject();
        });
        look.start(20);
        QTest::mouseClick(snapshot, Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(!picturesShown.isEmpty() || !World::notice().isEmpty(),
                                  qPrintable(World::notice()), kWaitMs);
        QCOMPARE(World::notice(), QString());
        QCOMPARE(picturesShown.size(), 1);
        // Named as a live pane's picture: the device, the channel, the time.
        Kestrin_DeviceInfo device{};
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_w.recorder, &device) > 0);
        QVERIFY2(picturesShown.first().startsWith(LocalText::readField(device.name) + QStringLiteral("_1_")),
                 qPrintable(picturesShown.first()));
    }

    // The recorder drops while a pane plays it back: the pane stops as after
    // a stop (no pane waits for a stream that cannot come, the play button
    // back to its "Play" look) and the operator is told why.
    void aDropEndsThePlaybackAndIsTold()
    {
        CPlaybackWidget page(nullptr, kBaseWindow);
        playTheFirstRecord(page);
        if (QTest::currentTestFailed())
            return;
        QAbstractButton *play = page.toolBar()->controlButton(CPlaybackToolBtnPanel::Btn_Play);
        QVERIFY(play->isChecked()); // the "Pause" look while it plays
        World::clearNotice();

        QCOMPARE(KestrinSim_CutConnection(kRecorder, ZorvikTest::SimWorld::kPort), 1);
        const auto restore = qScopeGuard([this] {
            KestrinSim_RestoreConnection(kRecorder, ZorvikTest::SimWorld::kPort);
            (void)QTest::qWaitFor(
                [this] {
                    Kestrin_DeviceInfo info{};
                    return CGlobalLogic::Instance()->getDeviceInfo(m_w.recorder, &info) > 0 && info.loginHandle > 0;
                },
                kWaitMs);
            KestrinSim_WaitIdle(kWaitMs);
            QCoreApplication::processEvents();
            World::uncheckAll();
        });
        QTRY_COMPARE_WITH_TIMEOUT(World::notice(), QString("Offline"), kWaitMs);
        QVERIFY(!page.displayWidget()->IsChannelPlaying(m_w.recorder, 0));
        QVERIFY(!play->isChecked());
        int type = 0;
        QCOMPARE(CGlobalLogic::Instance()->getPlaybackStaus(kBaseWindow, &type), int(PlayState_None));
    }

    // A local search while downloads run is refused: the list keeps the
    // running download and its queue, and both end as finished.
    void localSearchWaitsForTheDownloads()
    {
        CPlaybackWidget page(nullptr, kBaseWindow);
        searchTheDay(page);
        if (QTest::currentTestFailed())
            return;
        CPlaybackRecordList *list = page.listView();
        QCOMPARE(list->model()->rowCount(), 2);

        // Both rows ticked and downloaded: one runs, one waits.
        for (int row = 0; row < 2; ++row)
            list->model()->item(row, CPlaybackRecordList::Column_Device)->setCheckState(Qt::Checked);
        list->onDownloadBySelect();
        QVERIFY(list->isDownloading());
        page.searchTabs()->setCurrentIndex(1);
        QTest::mouseClick(page.localSearch()->searchButton(), Qt::LeftButton);
        QCOMPARE(World::notice(), QString("Some record is downloading, please wait"));
        QCOMPARE(list->model()->rowCount(), 2);

        QTRY_VERIFY_WITH_TIMEOUT(!list->isDownloading(), kWaitMs);
        QCOMPARE(World::notice(), QString("Download Finished"));
        QCOMPARE(list->model()->rowCount(), 2);
        World::uncheckAll();
    }
};

ZORVIK_TEST(tst_PlaybackPageFlow)

} // namespace tst_playbackpageflow_cpp
#include "tst_playbackpageflow.moc"
