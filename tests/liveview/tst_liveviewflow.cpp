// The live-view page from the operator's side, in the real main window after
// the login as admin: the home page's "Monitor" opens it, a double-click on a
// recorder's first channel plays it in the first pane, a channel dropped on
// the third pane plays there, the splits keep the panes on their channels and
// darken the hidden ones, and closing the page's tab stops its panes.  The
// steps build on each other and run in the order written.
#include "hometiles.h"
#include "queuedspy.h"
#include "simworld.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cbuttonpanel.h"
#include "shell/chomewidget.h"
#include "shell/cstylemanager.h"
#include "shell/czorvikmainwidget.h"
#include "shell/maintabbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDrag>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_liveviewflow_cpp {

namespace {

constexpr int kWaitMs = 20000;
constexpr int kChannels = 8;
constexpr const char *kRecorder = "10.4.0.1";
constexpr const char *kRecorderName = "dev 10.4.0.1"; // as SimWorld names it

KestrinSimWindowInfo windowInfo(int wnd)
{
    KestrinSimWindowInfo info{};
    KestrinSim_GetWindowInfo(wnd, &info);
    return info;
}

qint64 framesPainted(int wnd)
{
    KestrinSimFrameStats stats{};
    return KestrinSim_GetFrameStats(wnd, &stats) > 0 ? stats.framesPainted : 0;
}

QByteArray windowCalls(int wnd)
{
    char log[16384] = {};
    KestrinSim_WindowCalls(wnd, log, sizeof log);
    return QByteArray(log);
}

// The channel a window plays by the program's own record, -1 for none.
int channelOf(int wnd)
{
    REAL_PLAY_INFO info;
    return CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(wnd, info) ? info.nChannel : -1;
}

} // namespace

class tst_LiveViewFlow : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    long m_recorder = 0;
    std::unique_ptr<CZorvikMainWidget> m_window;
    CRealPlayWidget *m_page = nullptr;

    CVideoWidget *pane(int index) const
    {
        CVideoWnd *grid = m_page->displayWidget()->videoWindow();
        return grid->GetVideoWidget(grid->GetHWND(index));
    }

    // A widget double-click as the platform delivers it.
    static void doubleClick(QAbstractItemView *view, const QModelIndex &index)
    {
        const QRect rect = view->visualRect(index);
        const QPoint pos(rect.left() + qMin(40, rect.width() / 2), rect.center().y());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, pos);
    }

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue));
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_world.path() + "/skin"));
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        KestrinSim_ClearDevices();
        // The recorder names its channels as the tree does before it asks.
        QCOMPARE(KestrinSim_AddDevices("[device]\nname = Rec\naddress = 10.4.0.1\ntype = DVR\nanalog = 8\n"
                                       "channelNames = Channel1, Channel2, Channel3, Channel4, Channel5, Channel6, "
                                       "Channel7, Channel8\n"), 1);
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        m_recorder = ZorvikTest::SimWorld::addDevice(0, kRecorder);
        QVERIFY(m_recorder > 0);
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_recorder,
                                                                            kChannels - 1),
                                 kWaitMs);
    }

    void cleanupTestCase()
    {
        CRealPlayWidget::setDragRunner({});
        m_window.reset();
        for (int w = 0; w < 64; ++w)
            CGlobalLogic::Instance()->stopRealPlayByWnd(w, 0);
        KestrinSim_WaitIdle(kWaitMs);
        CFuncWidgetManager::Uninstance();
        CModelManager::Uninstance();
        m_world.tearDown();
        CStyleManager::resetForTest();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    void monitorOpensTheFirstLivePage()
    {
        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr), 1);
        m_window = std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        m_window->resize(1400, 900);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QAbstractButton *monitor = ZorvikTest::homeButton(m_window->homeWidget(), "Monitor");
        QVERIFY(monitor);
        QTest::mouseClick(monitor, Qt::LeftButton);
        m_page = qobject_cast<CRealPlayWidget *>(m_window->currentPage());
        QVERIFY(m_page);
        QCOMPARE(m_page, CFuncWidgetManager::Instance()->existingFuncWidget(Widget_Monitor1));
        QVERIFY(m_window->tabBar()->hasTab(Widget_Monitor1));
        QCOMPARE(m_page->GetBaseWndID(), 0);
        QCOMPARE(m_page->GetRealPreviewWndCount(), 4);
        QVERIFY(m_page->isVisible());
    }

    void doubleClickPlaysTheChannelAndMovesOn()
    {
        QVERIFY(m_page);
        CDeviceTreeView *view = m_page->deviceTreeWidget()->deviceTree()->treeView();
        QStandardItem *channel = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_recorder, 0);
        QVERIFY(channel);
        QCOMPARE(channel->text(), QStringLiteral("Channel1"));
        QCOMPARE(view->model(), channel->model());
        view->expand(channel->parent()->index());
        view->scrollTo(channel->index());
        QTRY_VERIFY_WITH_TIMEOUT(view->visualRect(channel->index()).isValid(), kWaitMs);

        KestrinSim_ClearWindowCalls(-1);
        QueuedSpy answers(CGlobalLogic::Instance(), &CGlobalLogic::deviceConfigUpdated);
        // The region answer is held back a moment, so the pane that is
        // active before it can be seen.
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 500);
        doubleClick(view, channel->index());
        KestrinSim_SetAnswerDelay("GetDeviceConfig", 0);
        // The preview of channel 0, main stream, in window 0, and the region
        // request of the first page, sent before anything else reaches the
        // recorder.
        QVERIFY2(windowCalls(0).startsWith("start device=" + QByteArray::number(m_recorder) + ";channel=0;stream=0"),
                 windowCalls(0).constData());
        char function[64] = {};
        char data[256] = {};
        KestrinSim_LastSent(m_recorder, function, sizeof function, data, sizeof data - 1);
        QCOMPARE(QByteArray(function), QByteArray("GetDeviceConfig"));
        QCOMPARE(QByteArray(data), QByteArray("channel=0;type=500;subtype=-1;size=88224"));
        QCOMPARE(m_page->GetActiveWndNo(), 0);

        QTRY_COMPARE_WITH_TIMEOUT(pane(0)->titleLabel()->text(), QStringLiteral("%1_CH01").arg(kRecorderName), kWaitMs);
        // The region answer moves the active pane on.
        QTRY_COMPARE_WITH_TIMEOUT(m_page->GetActiveWndNo(), 1, kWaitMs);
        // The page and the spy each get the answer as a queued event of its
        // own, posted one after the other by the library's thread: the page's
        // may be handled before the spy's is posted.
        QTRY_VERIFY_WITH_TIMEOUT(!answers.isEmpty(), kWaitMs);
        QCOMPARE(answers.at(0).at(2).toInt(), 500);
        QCOMPARE(m_page->displayWidget()->videoWindow()->currentIndex(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(0).playing, kWaitMs);
    }

    // The title strip of the pane that plays, as the screen shows it: the
    // channel's name in white and the six buttons' pictures, from the first
    // show on.
    void titleStripOnScreen()
    {
        // CTest runs this once more under a virtual X server (the ".x11" entry).
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real display: the .x11 test entry runs it under xvfb-run");
        QVERIFY(m_page);
        QWidget *strip = pane(0)->titleWidget();
        QTRY_VERIFY_WITH_TIMEOUT(strip->isVisible(), 2000);
        const auto shot = [strip] {
            const QPoint origin = strip->mapToGlobal(QPoint(0, 0));
            return strip->screen()
                ->grabWindow(0, origin.x(), origin.y(), strip->width(), strip->height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto whitePixels = [strip](const QImage &image) {
            QLabel *label = qobject_cast<CVideoWidget *>(strip->parentWidget()->parentWidget())->titleLabel();
            const QRect area = QRect(label->mapTo(strip, QPoint(0, 0)), label->size()).intersected(image.rect());
            int white = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    white += (qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200) ? 1 : 0;
                }
            return white;
        };
        QTRY_VERIFY_WITH_TIMEOUT(whitePixels(shot()) > 40, 2000);
        const QImage image = shot();
        const QList<QToolButton *> buttons = strip->findChildren<QToolButton *>();
        int drawn = 0;
        for (QToolButton *button : buttons) {
            if (!button->isVisible())
                continue;
            const QRect area = QRect(button->mapTo(strip, QPoint(0, 0)), button->size()).intersected(image.rect());
            QSet<QRgb> colours;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    colours.insert(image.pixel(x, y));
            QVERIFY2(colours.size() > 3, qPrintable(button->objectName() + QStringLiteral(" is flat on the screen")));
            ++drawn;
        }
        QCOMPARE(drawn, 6);
    }

    void droppedChannelPlaysInThatPane()
    {
        QVERIFY(m_page);
        // The page's own drag data of channel 3, taken from the drag it starts.
        QByteArray payload;
        CRealPlayWidget::setDragRunner([&payload](QDrag *drag) {
            payload = drag->mimeData()->data(QStringLiteral("realplayChannel_id"));
            delete drag;
        });
        emit m_page->deviceTreeWidget()->dragStart(m_recorder, 3, DeviceTreeType_RealPlay);
        CRealPlayWidget::setDragRunner({});
        QCOMPARE(payload, QByteArray::number(m_recorder) + "_3");

        QMimeData data;
        data.setData(QStringLiteral("realplayChannel_id"), payload);
        CVideoFrame *frame = pane(2)->GetWndFrame();
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(frame, &drop);
        QVERIFY(drop.isAccepted());

        QCOMPARE(channelOf(2), 3);
        QTRY_VERIFY_WITH_TIMEOUT(windowInfo(2).playing, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(pane(2)->titleLabel()->text(), QStringLiteral("%1_CH04").arg(kRecorderName), kWaitMs);
        QCOMPARE(channelOf(0), 0);
    }

    void firstPaneShowsMovingPictures()
    {
        QVERIFY(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(framesPainted(0) > 0, kWaitMs);
        // Two grabs 200 ms apart; a loaded machine may paint late, so a few
        // tries are allowed.
        bool differ = false;
        for (int attempt = 0; attempt < 10 && !differ; ++attempt) {
            const QImage first = pane(0)->grab().toImage();
            QTest::qWait(200);
            const QImage second = pane(0)->grab().toImage();
            differ = !first.isNull() && first.size() == second.size() && first != second;
        }
        QVERIFY2(differ, "pane 0 shows the same picture 200 ms later");
    }

    void screenShowsThePane()
    {
        // CTest runs this once more under a virtual X server (the ".x11" entry).
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs a real display: the .x11 test entry runs it under xvfb-run");
        QVERIFY(m_page);
        QWidget *surface = pane(0);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        const auto shot = [surface] {
            const QPoint origin = surface->mapToGlobal(QPoint(0, 0));
            return surface->screen()->grabWindow(0, origin.x(), origin.y(), surface->width(), surface->height()).toImage();
        };
        QTRY_VERIFY_WITH_TIMEOUT(!shot().isNull(), kWaitMs);
        const QImage first = shot();
        QSet<QRgb> colours;
        for (int y = 0; y < first.height(); y += 4)
            for (int x = 0; x < first.width(); x += 4)
                colours.insert(first.pixel(x, y));
        QVERIFY2(colours.size() > 3, "the screen shows a flat pane");
        QTRY_VERIFY_WITH_TIMEOUT(shot() != first, kWaitMs);
    }

    void splitsKeepThePanesAndDarkenHiddenOnes()
    {
        QVERIFY(m_page);
        QButtonGroup *splits = m_page->toolPanel()->splitButtons();
        for (const int mode : {1, 4, 9, 16, 64, 4}) {
            QAbstractButton *button = splits->button(mode);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(m_page->GetRealPreviewWndCount(), mode);
            QCOMPARE(channelOf(0), 0);
            QCOMPARE(channelOf(2), 3);
            QVERIFY(windowInfo(0).playing);
            QVERIFY(windowInfo(2).playing);
            // The library renders the panes the split shows, and no other.
            QVERIFY(windowInfo(0).rendering);
            QCOMPARE(bool(windowInfo(2).rendering), mode > 2);
            if (mode == 1) {
                // Hidden, pane 2 gets no more pictures while pane 0 goes on.
                QVERIFY(!pane(2)->isVisible());
                const qint64 hidden = framesPainted(2);
                const qint64 shown = framesPainted(0);
                QTRY_VERIFY_WITH_TIMEOUT(framesPainted(0) > shown + 2, kWaitMs);
                QCOMPARE(framesPainted(2), hidden);
            }
        }
        // Shown again, it is painted again.
        const qint64 resumed = framesPainted(2);
        QTRY_VERIFY_WITH_TIMEOUT(framesPainted(2) > resumed, kWaitMs);
        QCOMPARE(pane(2)->titleLabel()->text(), QStringLiteral("%1_CH04").arg(kRecorderName));
    }

    void hiddenPageStopsRenderingAndResumes()
    {
        QVERIFY(m_page);
        // Another live page in front: the first goes out of sight.
        m_window->onSelectedFuction(Widget_Monitor2);
        QVERIFY(!m_page->isVisible());
        QVERIFY(!windowInfo(0).rendering);
        QVERIFY(!windowInfo(2).rendering);
        QVERIFY(windowInfo(0).playing);
        m_window->onSelectedFuction(Widget_Monitor1);
        QVERIFY(m_page->isVisible());
        QVERIFY(windowInfo(0).rendering);
        QVERIFY(windowInfo(2).rendering);
    }

    void closingTheTabStopsThePage()
    {
        QVERIFY(m_page);
        CMainTab *tab = m_window->tabBar()->tab(Widget_Monitor1);
        QVERIFY(tab);
        QVERIFY(tab->closeButton());
        QTest::mouseClick(tab->closeButton(), Qt::LeftButton);
        QVERIFY(!m_window->tabBar()->hasTab(Widget_Monitor1));
        QTRY_VERIFY_WITH_TIMEOUT(!windowInfo(0).playing && !windowInfo(2).playing, kWaitMs);
        QCOMPARE(channelOf(0), -1);
        QCOMPARE(channelOf(2), -1);
        QTRY_COMPARE_WITH_TIMEOUT(pane(0)->titleLabel()->text(), QString(), kWaitMs);
    }
};

ZORVIK_TEST(tst_LiveViewFlow)

} // namespace tst_liveviewflow_cpp
#include "tst_liveviewflow.moc"
