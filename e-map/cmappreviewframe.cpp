/*
 * Shows one camera channel's live video in a dialog with a title bar and one pane.
 * gainDeviceInfo() starts the stream and notes device and channel; onMaximumed() restarts that
 * channel with the stream that suits the size, and closeFrame() stops it. Start and stop address
 * the stream by libraryWindow(), the number registered in the constructor. Separately,
 * startRecord() runs a countdown in seconds that closes the frame, and currentTimerTime()
 * lengthens it.
 */
#include "cmappreviewframe.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QTimerEvent>

namespace {

// The frame's one pane: a grid of a single pane, window type Map_Wnd.
constexpr int kPanes = 1;
constexpr int kGridThirdValue = 6;
constexpr int kPaneIndex = 0;
constexpr int kPanePlaying = 1;
constexpr int kPaneTypeNormal = 0;
constexpr int kStopByUser = 0;

int scaled(int designPx)
{
    return int(designPx * CMainIni::GetGuiScale());
}

} // namespace

CMapPreviewFrame::CMapPreviewFrame(QWidget *parent, int wndId, int totalSeconds, const QString &id)
    : QDialog(parent)
    , m_nWndID(wndId)
    , m_nTotalTimes(totalSeconds)
    , m_strID(id)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(scaled(kWidthPx), scaled(kHeightPx));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setMaximumSize(screen->size());

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_titleBar = new CDialogTitle(this);
    m_titleBar->setFixedHeight(scaled(kTitleHeightPx));
    m_titleBar->initUI(CStyleManager::styleDir());
    m_titleBar->setTextColor(CStyleManager::titleTextColor());
    m_titleBar->setTitle(QString());
    layout->addWidget(m_titleBar, 0, 0, 1, 2);

    m_videoWnd = new CVideoWnd(this);
    m_videoWnd->setEventFilter(this);
    m_videoWnd->Init(Map_Wnd, kPanes, kGridThirdValue);
    m_videoWnd->SetShowWndNum(kPanes);
    m_videoWnd->SetActiveWnd(kPaneIndex);
    m_videoWnd->setWndProportionEnable(true);
    layout->addWidget(m_videoWnd, 1, 0, 1, 2);

    // Ties the pane's window handle to this frame's library window, 1027 for slot 3; the play
    // calls below name that number and not the pane.
    CGlobalLogic::Instance()->createPlayWindow(libraryWindow(), m_videoWnd->GetHWND(kPaneIndex), kPaneTypeNormal);

    connect(m_titleBar, &CDialogTitle::closed, this, &CMapPreviewFrame::onClosed);
    connect(m_titleBar, &CDialogTitle::maximumSignal, this, &CMapPreviewFrame::onMaximumed);
}

// Closing stops the video; a frame that is merely destroyed leaves its
// window to whoever registers that number next.
CMapPreviewFrame::~CMapPreviewFrame() = default;

void CMapPreviewFrame::markPlaying()
{
    m_videoWnd->SetWndStatus(m_videoWnd->HandleFromeIndex(kPaneIndex), kPanePlaying);
    m_bStatus = true;
}

void CMapPreviewFrame::gainDeviceInfo(long deviceId, QPoint pos, int, int channel)
{
    if (deviceId < 0)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // Another channel of the same device replaces the stream in place; a
    // different device closes the old stream first.
    if (m_lDeviceID > 0 && m_lDeviceID != deviceId && m_nChannelNo != channel)
        gateway->stopRealPlayByWnd(libraryWindow(), kStopByUser);

    // Opened again at its normal size (one maximised and dismissed with
    // Escape too): its title bar says so.
    m_titleBar->setNormalState();
    setGeometry(pos.x(), pos.y(), kWidthPx, kHeightPx);

    Kestrin_DeviceInfo info;
    if (gateway->getDeviceInfo(deviceId, &info) > 0)
        m_titleBar->setTitle(QStringLiteral("%1 %2%3").arg(LocalText::readField(info.name), tr("Channel")).arg(channel + 1));

    gateway->startRealPlay(deviceId, channel, libraryWindow(), StreamType_Extra);
    markPlaying();
    // Noted after the start, since the test above still needs the device and channel that were
    // playing before.
    m_lDeviceID = deviceId;
    m_nChannelNo = channel;
}

void CMapPreviewFrame::closeFrame()
{
    // A device id of 0 stands for no stream. Resetting it keeps a second close from stopping the
    // library window again; the frame is hidden either way.
    if (m_lDeviceID > 0 && m_nChannelNo >= 0) {
        CGlobalLogic::Instance()->stopRealPlayByWnd(libraryWindow(), kStopByUser);
        m_lDeviceID = 0;
        m_nChannelNo = 0;
    }
    m_bStatus = false;
    close();
}

void CMapPreviewFrame::onClosed()
{
    closeFrame();
    emit closePreviewID(m_nWndID);
}

// The stream type is given when play starts, so a change means a stop and a new start. Maximised,
// the device gets the main stream unless it is known to be reached through the cloud; a failed
// lookup counts as not cloud.
void CMapPreviewFrame::onMaximumed(bool maximum)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    gateway->stopRealPlayByWnd(libraryWindow(), kStopByUser);
    if (m_lDeviceID <= 0 || m_nChannelNo < 0)
        return;
    int stream = StreamType_Extra;
    if (maximum) {
        // A device reached through the cloud cannot carry the main stream.
        Kestrin_DeviceInfo info;
        const bool cloud = gateway->getDeviceInfo(m_lDeviceID, &info) > 0 && info.loginType == DeviceLoginType_CloudSN;
        stream = cloud ? StreamType_Extra : StreamType_Main;
    }
    gateway->startRealPlay(m_lDeviceID, m_nChannelNo, libraryWindow(), stream);
    markPlaying();
}

// Starts the countdown; it records no video. A countdown already running keeps its count, and -1
// in m_nTimerID means none is running.
void CMapPreviewFrame::startRecord()
{
    if (m_nTimerID >= 0)
        return;
    m_nTimerID = startTimer(kTimerMs);
    m_nCurrentTime = 0;
}

// Not a plain getter: a call adds 15 seconds to the total, so 30 becomes 45, and returns the new
// total.
int CMapPreviewFrame::currentTimerTime()
{
    m_nTotalTimes += kExtendSeconds;
    return m_nTotalTimes;
}

void CMapPreviewFrame::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerID || m_nTimerID < 0) {
        QDialog::timerEvent(event);
        return;
    }
    // The count is tested before it is raised: with a total of 15, fifteen ticks raise it to 15
    // and the sixteenth closes the frame. No closePreviewID is sent on this way.
    if (m_nCurrentTime >= m_nTotalTimes) {
        killTimer(m_nTimerID);
        m_nTimerID = -1;
        closeFrame();
    }
    ++m_nCurrentTime;
}

void CMapPreviewFrame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

void CMapPreviewFrame::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
