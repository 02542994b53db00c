/*
 * Joins one page's grid of video panes to the client library. The library counts windows across
 * all pages, the grid counts panes from 0, and m_nBaseIndex is the difference: requests from the
 * panes are turned into window numbers, reports from the library back into pane indexes or
 * handles. For full screen the grid moves into a separate host window and back. Drawing over the
 * picture runs on the library's thread, so DrawCall shares just the region flags, which are
 * atomic, and the region rectangles, which a mutex guards, with the GUI side.
 */
#include "cdisplaywidget.h"

#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"
#include "liveview/videownd/cvideoframe.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"
#include "shell/ownedwindow.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <cstring>

namespace {
constexpr int kSysVersion = 6;
constexpr int kNeutralColour = 64;
// A pane's parameter packs the channel above a 24-bit device id: device 5 with channel 2 is stored
// as 0x02000005. registerPanes packs it, onOpenVideo takes it apart with the two masks.
constexpr int kChannelShift = 24;
constexpr long kDeviceMask = 0xFFFFFF;
constexpr long kChannelMask = 0xFF;
constexpr int kDrawCallbackType = 0;
constexpr int kPtzRight = 2; // UserRight_PTZ
constexpr int kBitRateLineHeightPx = 20;
constexpr int kBitRateCharWidthPx = 10;
constexpr int kKbitPerMbit = 1024;
constexpr int kDoubleClickSource = 1;
const QColor kBitRateColour(0, 255, 0);

// Which grid holds the draw callback of each page: a grid withdraws the
// callback only while it is still the one registered.  GUI thread only.
QHash<int, const CDisplayWidget *> &callbackOwners()
{
    static QHash<int, const CDisplayWidget *> owners;
    return owners;
}

QPen solidPen(const QColor &colour, int width)
{
    return QPen(QBrush(colour), width, Qt::SolidLine);
}
} // namespace

CDisplayWidget::CDisplayWidget(QWidget *parent, int displayType, int baseWndNo, int wndCount)
    : QWidget(parent)
    , m_penZoom(solidPen(Qt::red, 1))
    , m_nBaseIndex(baseWndNo)
    , m_displayType(displayType)
    , m_parentWidget(parent)
{
    // Relaxed order is enough here: the draw callback is registered further down, so no other
    // thread can know this object yet.
    for (auto &flag : m_bRegionShow)
        flag.store(false, std::memory_order_relaxed);
    // A count outside the grid's capacity is pulled into range, so the panes shown at the start
    // always exist in the grid.
    const int shown = qBound(0, wndCount, kPanesPerGrid);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_videoWindow = new CVideoWnd(this);
    layout->addWidget(m_videoWindow);
    m_videoWindow->Init(displayType, kPanesPerGrid, kSysVersion);
    // Lets eventFilter see the Escape key while the grid has the focus.
    m_videoWindow->installEventFilter(this);
    m_videoWindow->SetShowWndNum(shown);
    m_videoWindow->SetActiveWnd(0);
    m_videoWindow->setWndProportionEnable(true);
    m_videoWindow->setCurrentColor(kNeutralColour, kNeutralColour, kNeutralColour, kNeutralColour);

    // Asks the grid for pane handles, so it has to follow Init.
    registerPanes(shown, true);

    // Emitting changeWindowMode from outside therefore does the same as calling setWindowMode.
    connect(this, &CDisplayWidget::changeWindowMode, this, &CDisplayWidget::setWindowMode);
    // Qt calls slots in the order they were connected: those who listen to this widget's activeWnd
    // hear of the change before onActiveWnd loads the pane's colours and record state.
    connect(m_videoWindow, &CVideoWnd::activeWnd, this, &CDisplayWidget::activeWnd);
    connect(m_videoWindow, &CVideoWnd::activeWnd, this, &CDisplayWidget::onActiveWnd);
    connect(m_videoWindow, &CVideoWnd::wndBtnClicked, this, &CDisplayWidget::onVideoOpration);
    connect(m_videoWindow, &CVideoWnd::ptzContral, this, &CDisplayWidget::ptzControl);
    connect(m_videoWindow, &CVideoWnd::cruiseControl, this, &CDisplayWidget::cruiseControl);
    connect(this, &CDisplayWidget::changeRealResolution, m_videoWindow, &CVideoWnd::onRealResolutionChanged);
    connect(this, &CDisplayWidget::videoProportionChanged, m_videoWindow, &CVideoWnd::onChangeVideoProportion);
    connect(m_videoWindow, &CVideoWnd::colorChanged, this, &CDisplayWidget::onColorChanged);
    connect(m_videoWindow, &CVideoWnd::soundWndChanged, this, &CDisplayWidget::onSoundWndChanged);
    connect(m_videoWindow, &CVideoWnd::sig_OnRightMouseClick, this, &CDisplayWidget::onMouseRightClicked);
    connect(m_videoWindow, &CVideoWnd::sig_RectanglePoint, this, &CDisplayWidget::slot_RectanglePoint);
    connect(m_videoWindow, &CVideoWnd::sig_SelectRegion, this, &CDisplayWidget::slot_SelectRegion);
    connect(m_videoWindow, &CVideoWnd::sig_onPtzClicked, this, &CDisplayWidget::slot_PtzClicked);
    connect(m_videoWindow, &CVideoWnd::sig_onSetRender, this, &CDisplayWidget::onSetRender);
    connect(m_videoWindow, &CVideoWnd::sig_ChangeFishMode, this, &CDisplayWidget::OnChangeFishMode);
    connect(m_videoWindow, &CVideoWnd::sig_onOpenVideoByDrag, this, &CDisplayWidget::onOpenVideoByDrag);
    connect(m_videoWindow, &CVideoWnd::sig_on_ChangeWndByDrag, this, &CDisplayWidget::onChangeWndByDrag);
    connect(m_videoWindow, &CVideoWnd::sig_onDragFrameStart, this, &CDisplayWidget::onDragFrameStart);
    connect(this, &CDisplayWidget::showPtzWidget, m_videoWindow, &CVideoWnd::showPtzWidget);
    connect(m_videoWindow, &CVideoWnd::sig_DoubleClickChangedStreamType, this,
            &CDisplayWidget::onDoubleClickChangedStreamType);

    const bool anyOsd = m_bDrawOSD[DrawOSD_Type_AiFace] || m_bDrawOSD[DrawOSD_Type_FrameAndBitRate]
                        || m_bDrawOSD[DrawOSD_Type_Detect];
    if (isLiveGrid() && anyOsd) {
        // Pages are numbered by their base: a base of twice kPanesPerGrid is page 2. The
        // destructor works out the same number to find its entry again.
        const int page = m_nBaseIndex / kPanesPerGrid;
        CGlobalLogic::Instance()->RegisterAllCallback(kDrawCallbackType, &CDisplayWidget::CallbackDraw, this, page);
        // Replaces the entry of an older grid on the same page, whose destructor then sees that
        // the callback is no longer its own and leaves it registered.
        callbackOwners().insert(page, this);
        m_bCallbackRegistered = true;
        m_pen = solidPen(Qt::red, 2);
        m_penRect = solidPen(Qt::green, 2);
        m_penLine = solidPen(QColor(255, 240, 0), 2);
        m_penPlate = solidPen(Qt::blue, 2);
    }
}

CDisplayWidget::~CDisplayWidget()
{
    // The grid is this page's, also while it is at full screen.
    if (m_fullScreenHost && m_videoWindow->parentWidget() == m_fullScreenHost.get())
        m_videoWindow->setParent(this);
    // A widget deletes its children, so the grid must have left the host before this line, or it
    // would be destroyed with it.
    m_fullScreenHost.reset();
    if (m_bCallbackRegistered) {
        const int page = m_nBaseIndex / kPanesPerGrid;
        // A grid built for the same page since then holds the callback now.
        if (callbackOwners().value(page) == this) {
            CGlobalLogic::Instance()->RegisterAllCallback(kDrawCallbackType, nullptr, nullptr, page);
            callbackOwners().remove(page);
        }
    }
    QMutexLocker lock(&m_regionMutex);
    m_regionRect.clear();
}

// --- panes and window modes -------------------------------------------------------------

void CDisplayWidget::registerPanes(int count, bool withRecordState)
{
    // m_nCreatedWindowNum is both the start and the running count, so a pane is registered once,
    // however often the split changes. Going from 4 panes to 9 registers panes 4 to 8, and going
    // back to 4 registers nothing.
    CGlobalLogic *logic = CGlobalLogic::Instance();
    const int windowType = m_displayType == Playback_Wnd ? 1 : 0;
    for (int i = m_nCreatedWindowNum; i < count && i < kPanesPerGrid; ++i) {
        void *handle = m_videoWindow->GetHWND(i);
        // Stops instead of skipping: the registered panes stay an unbroken run from 0, which is
        // what closeAllVideo loops over.
        if (!handle)
            break;
        const int wnd = m_nBaseIndex + i;
        logic->createPlayWindow(wnd, handle, windowType);
        ++m_nCreatedWindowNum;
        // The library may already play something there (a page built again).
        long device = 0;
        int channel = 0;
        // Without this check a stream that is already running would play in a pane that still
        // looks idle and has no title.
        if (logic->getWindowChannelInfo(wnd, &device, &channel) > 0) {
            onOpenVideo(wnd, long(channel) << kChannelShift | device);
            if (withRecordState)
                m_videoWindow->SetWndRecord(handle, logic->isRecording(wnd));
        }
    }
}

// Changes how many panes are shown. Rendering is switched first, then the active pane, then the
// split itself, and panes that were not needed before are registered last.
void CDisplayWidget::setWindowMode(int mode)
{
    // An impossible split is ignored, so the window ranges below stay inside this grid.
    if (mode < 1 || mode > kPanesPerGrid)
        return;
    CGlobalLogic *logic = CGlobalLogic::Instance();
    // The library counts the last window in; the hidden range ends at this
    // grid's last window, so another page's panes keep rendering.
    logic->setPlaySDKRender(m_nBaseIndex, m_nBaseIndex + mode - 1, true);
    // With all panes shown nothing is left to switch off, and the range would begin after its own
    // end. With base 0 and mode 4, windows 0 to 3 render and the ones from 4 to the grid's last do
    // not.
    if (mode < kPanesPerGrid)
        logic->setPlaySDKRender(m_nBaseIndex + mode, m_nBaseIndex + kPanesPerGrid - 1, false);
    // When the split gets smaller the active pane may be among those hidden, so pane 0 takes over
    // and listeners are told.
    if (m_videoWindow->GetWndCount() > mode) {
        m_videoWindow->SetActiveWnd(0);
        emit activeWnd(0);
    }
    m_videoWindow->SetShowWndNum(mode);
    // Panes are registered when a split first needs them. Those that a smaller split hides stay
    // registered.
    if (mode > m_nCreatedWindowNum)
        registerPanes(mode, false);
}

int CDisplayWidget::getWindowMode() const
{
    // The split shown now; panes of a larger split shown before stay
    // created but hidden and do not count.
    return m_videoWindow->GetWndCount(0);
}

// --- open and close reports ---------------------------------------------------------------

void CDisplayWidget::onOpenVideo(int index, long param)
{
    // index is a window number counted over all pages, so the base comes off before the grid is
    // asked.
    void *handle = m_videoWindow->GetHWND(index - m_nBaseIndex);
    if (!handle)
        return;
    m_videoWindow->SetWndStatus(handle, PaneState_Playing);
    m_videoWindow->resetWnd(handle);
    m_videoWindow->SetWndParam(handle, param);
    // Windows from the playback range on keep their status and parameter but get no camera title
    // here.
    if (m_nBaseIndex >= kPlaybackBase)
        return;
    Kestrin_DeviceInfo info;
    // Zeroed so that the record holds no random bytes before the library fills it.
    std::memset(&info, 0, sizeof info);
    // With an unknown device the pane still counts as playing and keeps its parameter, it just
    // gets no new title.
    if (CGlobalLogic::Instance()->getDeviceInfo(param & kDeviceMask, &info) <= 0)
        return;
    const int channel = int((param >> kChannelShift) & kChannelMask);
    // Channels are shown from 1 with two digits: channel 0 of a device named Gate is titled
    // Gate_CH01.
    m_videoWindow->SetWndTitle(handle, QStringLiteral("%1_CH%2")
                                           .arg(LocalText::readField(info.name))
                                           .arg(channel + 1, 2, 10, QLatin1Char('0')));
}

// Takes back what onOpenVideo set on the pane: status, title and parameter, and also the sound
// mark and the colour values.
void CDisplayWidget::onCloseVideo(int index)
{
    void *handle = m_videoWindow->GetHWND(index - m_nBaseIndex);
    if (!handle)
        return;
    // The PTZ and colour panels act on the active pane's camera: they close
    // with its stream, whoever closed it (the operator, or its device's drop).
    if (handle == m_videoWindow->GetCurrentWnd())
        for (QWidget *panel : shownPanels())
            panel->hide();
    m_videoWindow->SetWndStatus(handle, PaneState_Idle);
    m_videoWindow->updateWnd(handle);
    m_videoWindow->SetWndTitle(handle, QString());
    m_videoWindow->resetWnd(handle);
    // Clears the device and channel, so GetVideoParam no longer reports the closed camera.
    m_videoWindow->SetWndParam(handle, 0);
    m_videoWindow->setCurrentColor(kNeutralColour, kNeutralColour, kNeutralColour, kNeutralColour);
    m_videoWindow->SetSoundState(handle, false);
}

void CDisplayWidget::showPlaybackPicture(int index, char *strFliePath)
{
    // An unknown window or a null path leaves the pane as it was. The path arrives in the local
    // 8-bit encoding and is converted below.
    void *handle = m_videoWindow->GetHWND(index - m_nBaseIndex);
    if (!handle || !strFliePath)
        return;
    m_videoWindow->SetWndStatus(handle, PaneState_Picture);
    m_videoWindow->resetWnd(handle);
    m_videoWindow->ShowPlaybackPicture(handle, LocalText::fromLocal8(strFliePath));
}

// --- pane buttons -------------------------------------------------------------------------

int CDisplayWidget::windowOf(void *hWnd) const
{
    // The way back from a pane handle to the library's number: pane 3 of a grid with base 64 is
    // window 67. A handle the grid does not know gives -1, which callers must test before using
    // the number.
    const int index = m_videoWindow->IndexFromHandle(hWnd);
    return index < 0 ? -1 : m_nBaseIndex + index;
}

void CDisplayWidget::askForRecordDisk(void *hWnd)
{
    // Read afresh for each request, so a disk set in the meantime is noticed. With a disk present
    // nothing is asked and the record button is left alone.
    RecordSettings settings;
    CGlobalLogic::Instance()->getRecordSetting(&settings);
    if (!settings._disks.isEmpty())
        return;
    // At full screen the question stands over the grid, where the operator
    // sees it.
    QWidget *over = m_bMaxWindow ? static_cast<QWidget *>(m_videoWindow) : this;
    const int answer = CMessageBox::question(over, tr("Prompt"), tr("No disk has been set yet, go to set?"),
                                             tr("Yes"), tr("No"), QString(), 0, -1, false);
    // 0 is the first button, Yes.
    if (answer == 0) {
        // The full-screen host stays on top of other windows and would cover the settings page, so
        // it is left first.
        if (m_bMaxWindow)
            onShowFullScreen(false);
        emit gotoFunctionWidget(kRecordSettingsFunction);
    }
    // Reached after either answer: the button goes back to not recording, whatever the click had
    // made it show.
    m_videoWindow->SetWndRecord(hWnd, false);
}

void CDisplayWidget::onVideoOpration(void *hWnd, Btn_Type_EX operation)
{
    // The handle is checked once here, so the cases below can use both the pane index and the
    // window number.
    const int index = m_videoWindow->IndexFromHandle(hWnd);
    if (index < 0)
        return;
    const int wnd = m_nBaseIndex + index;
    CGlobalLogic *logic = CGlobalLogic::Instance();
    switch (operation) {
    case Btn_Stop_EX:
        // In playback the stop concerns the playback as a whole, so that signal names no window. A
        // live pane is stopped by its number.
        if (m_displayType == Playback_Wnd)
            emit stop();
        else
            emit stopVideo(wnd);
        // The region belonged to the stream being stopped. Left on, its frame would be drawn over
        // whatever plays in the pane next.
        if (validPaneIndex(index))
            m_bRegionShow[index].store(false, std::memory_order_release);
        break;
    case Btn_Record_EX:
        askForRecordDisk(hWnd);
        // Without a disk the library decides; the request goes out anyway.
        logic->toggleRecord(wnd);
        break;
    case Btn_Capture_EX:
        // Full screen is left before the picture is requested. The capture from the right-click
        // menu does not do this.
        if (m_bMaxWindow)
            onShowFullScreen(false);
        logic->captureByWnd(wnd, PictureFormat_BMP, QString());
        break;
    case Btn_Audio_EX: {
        // The library flips its own state and returns the new one, so the pane follows the library
        // and the two cannot drift apart.
        const bool on = logic->toggleSound(wnd) != 0;
        m_videoWindow->SetSoundState(hWnd, on);
        // The button toggled itself on the click; it shows what the library did.
        m_videoWindow->SetWndBtnState(hWnd, Btn_Audio_EX, on);
        break;
    }
    default:
        break;
    }
}

// --- active pane, colour and sound --------------------------------------------------------

void CDisplayWidget::onColorChanged(int nBrightness, int nContrast, int nSaturation, int nHue)
{
    // The colour panel names no pane, so its values go to the active one. Without an active pane
    // they are dropped.
    const int index = m_videoWindow->currentIndex();
    if (index < 0)
        return;
    tagKestrin_ColorInfo colour{nBrightness, nContrast, nSaturation, nHue};
    CGlobalLogic::Instance()->setVideoColorByWnd(m_nBaseIndex + index, &colour);
}

void CDisplayWidget::onActiveWnd(int index)
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    const int wnd = m_nBaseIndex + index;
    // Preset to neutral, so that a window for which the library fills in nothing shows neutral
    // values, not those of the pane that was active before.
    tagKestrin_ColorInfo colour{kNeutralColour, kNeutralColour, kNeutralColour, kNeutralColour};
    logic->getVideoColorByWnd(wnd, &colour);
    m_videoWindow->setCurrentColor(colour.nBrightness, colour.nContrast, colour.nSatuation, colour.nHue);
    m_videoWindow->SetWndRecord(m_videoWindow->GetHWND(index), logic->isRecording(wnd));
    m_videoWindow->SetActiveWnd(index);
}

void CDisplayWidget::onSoundWndChanged(void *oldWnd, void *newWnd)
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    // The old pane is silenced before the new one is opened. A handle outside this grid gives -1
    // and is passed over, so a change from or to no pane needs no case of its own.
    const int oldWindow = windowOf(oldWnd);
    if (oldWindow >= 0 && m_videoWindow->SoundState(oldWnd))
        logic->closeSoundByWnd(oldWindow);
    const int newWindow = windowOf(newWnd);
    if (newWindow >= 0 && m_videoWindow->SoundState(newWnd))
        logic->openSoundByWnd(newWindow);
}

// --- right-click menu ------------------------------------------------------------------------

void CDisplayWidget::onMouseRightClicked(void *hWnd)
{
    CVideoWidget *pane = m_videoWindow->GetVideoWidget(hWnd);
    const int wnd = windowOf(hWnd);
    if (!pane || wnd < 0)
        return;
    QMenu menu(this);
    // The menu code travels in the action's data and is all that onMenuTriggered gets to know. An
    // empty checked makes a plain entry, while false makes a checkable entry without its mark.
    const auto add = [&menu](QMenu *into, const QString &text, MenuCode code, std::optional<bool> checked) {
        QAction *action = into->addAction(text);
        action->setData(int(code));
        if (checked) {
            action->setCheckable(true);
            action->setChecked(*checked);
        }
        return action;
    };
    // Offered for the grid as a whole: one playing pane among those shown is enough, even if the
    // click was on an idle one.
    if (isLiveGrid()) {
        bool anyPlaying = false;
        for (int i = 0; i < m_videoWindow->GetWndCount() && !anyPlaying; ++i) {
            const CVideoWidget *shown = m_videoWindow->GetVideoWidget(m_videoWindow->GetHWND(i));
            anyPlaying = shown && shown->IsPlaying();
        }
        if (anyPlaying)
            add(&menu, tr("Close All Video"), Menu_CloseAllVideo, std::nullopt);
    }
    if (pane->IsPlaying()) {
        add(&menu, tr("Close Video"), Menu_CloseVideo, std::nullopt);
        add(&menu, tr("Audio"), Menu_Audio, m_videoWindow->SoundState(hWnd));
        add(&menu, tr("Digital Zoom"), Menu_DigitalZoom, pane->IsLocalRange());
        add(&menu, tr("Snapshot"), Menu_Snapshot, std::nullopt);
        if (isLiveGrid()) {
            add(&menu, tr("Local Recrod"), Menu_LocalRecord, CGlobalLogic::Instance()->isRecording(wnd));
            QMenu *streams = menu.addMenu(tr("Stream Type"));
            REAL_PLAY_INFO info;
            // Tested before info.nStream is used, so with no known stream neither entry is marked.
            const bool known = CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(wnd, info);
            add(streams, tr("Main Stream"), Menu_MainStream, known && info.nStream == StreamType_Main);
            add(streams, tr("Extra Stream"), Menu_ExtraStream, known && info.nStream == StreamType_Extra);
        }
    }
    // An idle pane in a grid where nothing plays has no entries, and then no menu opens at all.
    if (menu.isEmpty())
        return;
    // The menu is a local object, so this connection ends with it and repeated clicks do not pile
    // up handlers.
    connect(&menu, &QMenu::triggered, this, &CDisplayWidget::onMenuTriggered);
    MainTabBar::runMenu(&menu, QCursor::pos());
}

void CDisplayWidget::onMenuTriggered(QAction *pAction)
{
    if (!pAction)
        return;
    // The action carries no pane, so the choice applies to the pane that is active when it is
    // triggered.
    const int index = m_videoWindow->currentIndex();
    void *handle = m_videoWindow->GetHWND(index);
    if (!handle)
        return;
    const int wnd = m_nBaseIndex + index;
    CGlobalLogic *logic = CGlobalLogic::Instance();
    switch (pAction->data().toInt()) {
    case Menu_CloseVideo:
        if (m_displayType == Playback_Wnd)
            emit stop();
        else
            logic->stopRealPlayByWnd(wnd, 0);
        break;
    case Menu_CloseAllVideo:
        // Stops the registered panes one by one. The loop after it clears the region flags of the
        // whole grid, hidden panes included.
        closeAllVideo();
        for (auto &flag : m_bRegionShow)
            flag.store(false, std::memory_order_release);
        break;
    case Menu_Snapshot:
        logic->captureByWnd(wnd, PictureFormat_BMP, QString());
        break;
    case Menu_LocalRecord:
        askForRecordDisk(handle);
        logic->toggleRecord(wnd);
        break;
    case Menu_DigitalZoom:
        // Qt flips a checkable action before it emits triggered, so isChecked() is already the
        // state the operator wants.
        if (pAction->isChecked()) {
            m_videoWindow->SetFunctionParam(handle, 2);
        } else {
            m_videoWindow->SetFunctionParam(handle, 0);
            // Switching zoom off shows the whole picture again. The pane's rectangle is emptied
            // below as well, because slot_SelectRegion would otherwise take the next selection as
            // a part of the old zoom.
            logic->displayRegion(wnd, QPoint(0, 0), QPoint(kPictureSpace, kPictureSpace), 0, 0, false);
            if (CVideoWidget *pane = m_videoWindow->GetVideoWidget(handle))
                pane->SetRegionRect(QRect());
        }
        break;
    case Menu_Audio: {
        // As with zoom, this is the new state. It is set outright here, where the pane's own audio
        // button toggles.
        const bool on = pAction->isChecked();
        m_videoWindow->SetSoundState(handle, on);
        m_videoWindow->SetWndBtnState(handle, Btn_Audio_EX, on);
        if (on)
            logic->openSoundByWnd(wnd);
        else
            logic->closeSoundByWnd(wnd);
        break;
    }
    case Menu_MainStream:
    case Menu_ExtraStream: {
        const int stream = pAction->data().toInt() == Menu_MainStream ? StreamType_Main : StreamType_Extra;
        REAL_PLAY_INFO info;
        // Choosing the stream that already plays does nothing, so the picture is not interrupted
        // by a needless restart.
        if (CGlobalData::Instance()->GetRealPlayingDeviceInfoByWndNo(wnd, info) && info.nStream != stream)
            logic->startRealPlay(info.lDeviceID, info.nChannel, info.nWndNo, stream);
        break;
    }
    default:
        break;
    }
}

// Goes over all registered panes, so streams in panes hidden by a smaller split stop as well.
void CDisplayWidget::closeAllVideo()
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    // Only registered windows can play.
    for (int i = 0; i < m_nCreatedWindowNum; ++i)
        logic->stopRealPlayByWnd(m_nBaseIndex + i, 0);
}

// --- digital zoom ---------------------------------------------------------------------------

void CDisplayWidget::slot_RectanglePoint(void *hWnd, QPoint p1, QPoint p2)
{
    // Draws the band while the operator is still dragging. The library hears nothing until
    // slot_SelectRegion gets the finished selection.
    CVideoWidget *pane = m_videoWindow->GetVideoWidget(hWnd);
    if (pane && pane->GetWndFrame())
        pane->GetWndFrame()->setSelectionBand(p1, p2, m_penZoom);
}

void CDisplayWidget::slot_SelectRegion(void *hWnd, QPoint p1, QPoint p2, int nWidth, int nHeight)
{
    CVideoWidget *pane = m_videoWindow->GetVideoWidget(hWnd);
    const int wnd = windowOf(hWnd);
    // The corners are surface points; the surface's size turns them into
    // the picture's 0..8192 space.
    if (!pane || wnd < 0 || nWidth <= 0 || nHeight <= 0)
        return;
    // Widened to 64 bits because the products below multiply pixel positions by the picture space.
    const qint64 w = nWidth;
    const qint64 h = nHeight;
    // Both corners lie on the selection whichever way it was dragged (Qt's
    // normalized() would move a reversed rectangle in by one pixel).
    const QRect s(QPoint(qMin(p1.x(), p2.x()), qMin(p1.y(), p2.y())),
                  QPoint(qMax(p1.x(), p2.x()), qMax(p1.y(), p2.y())));
    // The part of the picture this pane shows now, empty when it is not zoomed.
    const QRect z = pane->GetRegionRect();
    qint64 left, top, right, bottom;
    if (z.width() != 0 && z.height() != 0) {
        // Zooming into a zoomed picture: the selection is a part of z.
        left = z.left() + s.left() * qint64(z.width()) / w;
        // With z from 2048 to 6144 (width 4097) on an 800 pixel surface, a selection from 200 to
        // 600 (width 401) gives left 2048 + 1024 = 3072 and right 3072 + 2053 = 5125. QRect counts
        // both end pixels in its width.
        right = left + qint64(z.width()) * s.width() / w;
        top = z.top() + s.top() * qint64(z.height()) / h;
        bottom = top + qint64(z.height()) * s.height() / h;
    } else {
        // On an 800 by 600 surface the corners (200,150) and (600,450) become 2048 and 6144 in
        // both directions.
        left = s.left() * qint64(kPictureSpace) / w;
        right = s.right() * qint64(kPictureSpace) / w;
        top = s.top() * qint64(kPictureSpace) / h;
        bottom = s.bottom() * qint64(kPictureSpace) / h;
    }
    // An area without width or height, as left by a click on one point of the unzoomed picture,
    // stands for the whole picture.
    if (left >= right || top >= bottom) {
        left = top = 0;
        right = bottom = kPictureSpace;
    }
    const QPoint start{int(left), int(top)};
    const QPoint end{int(right), int(bottom)};
    // The rectangle is kept when the library accepts it, so the next selection is worked out from
    // what is really on the screen.
    if (CGlobalLogic::Instance()->displayRegion(wnd, start, end, nWidth, nHeight, true) >= 0)
        pane->SetRegionRect(QRect(start, end));
}

// --- stream switch, drags, PTZ and render ------------------------------------------------------

void CDisplayWidget::onDoubleClickChangedStreamType(void *hWnd, int nMode)
{
    const int wnd = windowOf(hWnd);
    if (wnd < 0)
        return;
    CGlobalLogic *logic = CGlobalLogic::Instance();
    long device = 0;
    int channel = 0;
    // A pane without a running stream has nothing to switch.
    if (logic->getWindowChannelInfo(wnd, &device, &channel) <= 0)
        return;
    // One pane on its own (or the first split) gets the main stream.
    int stream = (nMode == 1 || nMode == 2) ? StreamType_Main : StreamType_Extra;
    Kestrin_DeviceInfo info;
    std::memset(&info, 0, sizeof info);
    // A device of this login and cloud type stays on the extra stream, even when its pane is shown
    // alone.
    if (logic->getDeviceInfo(device, &info) > 0 && info.loginType == DeviceLoginType_CloudSN && info.cloudType == 0)
        stream = StreamType_Extra;
    // This is a request: the grid does not restart the stream itself.
    emit changeStream(device, channel, stream, kDoubleClickSource);
}

void CDisplayWidget::OnChangeFishMode(void *hWnd, int nMode)
{
    const int wnd = windowOf(hWnd);
    if (wnd >= 0)
        emit changeFishMode(wnd, nMode);
}

void CDisplayWidget::onSetRender(int wnd, bool show)
{
    // -1: the window alone.
    CGlobalLogic::Instance()->setPlaySDKRender(wnd, -1, show);
}

void CDisplayWidget::onOpenVideoByDrag(void *hWnd, long lDevID, int nChannel)
{
    const int wnd = windowOf(hWnd);
    if (wnd >= 0)
        emit openVideoByDrag(lDevID, nChannel, wnd);
}

void CDisplayWidget::onChangeWndByDrag(void *hWnd, int nDragWndNo)
{
    // The dragged pane arrives as a number already, just the target is a handle. The signal names
    // the source first, then the target.
    const int wnd = windowOf(hWnd);
    if (wnd >= 0)
        emit changeWindow(nDragWndNo, wnd);
}

void CDisplayWidget::onDragFrameStart(void *hWnd)
{
    const int wnd = windowOf(hWnd);
    if (wnd >= 0)
        emit dragFrameStart(wnd);
}

void CDisplayWidget::slot_PtzClicked()
{
    // The right is asked for on each click and not kept, so the answer fits the user of that
    // moment.
    if (CGlobalLogic::Instance()->getUserPower(kPtzRight))
        emit showPtzWidget(true);
    else
        FancyMessageBox::showMessage(tr("No Power!"));
}

void CDisplayWidget::hideFunctionTool(bool hide)
{
    m_videoWindow->hideFunctionTool(hide);
    const QMap<void *, CVideoWidget *> panes = m_videoWindow->GetAllWnd();
    for (auto it = panes.cbegin(); it != panes.cend(); ++it)
        m_videoWindow->SetWndStatus(it.key(), hide ? PaneState_PlayingNoTitle : PaneState_Idle);
}

// --- small pass-throughs -------------------------------------------------------------------------

long CDisplayWidget::GetVideoParam(int index) const
{
    // index counts within this grid, while setActionWnd and ShowFishEyeEnable take the library's
    // window number and subtract the base. The result is the packed channel and device that
    // onOpenVideo stored.
    return m_videoWindow->GetWndParam(m_videoWindow->GetHWND(index));
}

void CDisplayWidget::setRecordStatus(int index, bool recording)
{
    m_videoWindow->SetWndRecord(m_videoWindow->GetHWND(index), recording);
}

void CDisplayWidget::ActiveNext(bool b)
{
    m_videoWindow->ActiveNext(b);
}

void CDisplayWidget::setActionWnd(int wnd)
{
    m_videoWindow->SetActiveWnd(wnd - m_nBaseIndex);
}

bool CDisplayWidget::IsCurrentWndPlaying() const
{
    return m_videoWindow->IsCurrentWndPlaying();
}

bool CDisplayWidget::IsChannelPlaying(long lDevID, int nChannel) const
{
    return m_videoWindow->IsChannelPlaying(lDevID, nChannel);
}

void CDisplayWidget::ShowFishEyeEnable(int wnd, int enable, int mode)
{
    m_videoWindow->SetFishEyeEnable(m_videoWindow->GetHWND(wnd - m_nBaseIndex), enable != 0, mode);
}

// --- full screen ------------------------------------------------------------------------------------

void CDisplayWidget::onShowFullScreen(bool bMaximumed)
{
    // Set before anything moves: takeKeyboard does nothing without it, and eventFilter uses it to
    // decide whether Escape means anything here.
    m_bMaxWindow = bMaximumed ? 1 : 0;
    if (bMaximumed) {
        const QWidget *owner = m_parentWidget ? m_parentWidget : this;
        const QScreen *screen = owner->screen();
        QWidget *host = fullScreenHost();
        // Measured while the widget still has its place in the page: carryPanels needs the old
        // area to carry the panels' positions over.
        const QRect inPage(mapToGlobal(QPoint(0, 0)), size());
        // The grid looks as it does in the page: the window takes the style
        // the page and its parents give the grid.
        host->setStyleSheet(inheritedStyleSheet());
        host->setPalette(palette());
        host->setFont(font());
        // The grid moves whole into a window of its own.  It is never made a
        // window itself: that would destroy the native windows of its panes,
        // which the library draws into, and leave their handles dead.
        m_videoWindow->setAttribute(Qt::WA_NativeWindow);
        // A second call while already at full screen finds the grid in the host and does not add
        // it to the layout again.
        if (m_videoWindow->parentWidget() != host)
            host->layout()->addWidget(m_videoWindow);
        if (screen) {
            // The whole screen the owner is on, also where no window manager
            // maximizes windows.
            const QRect area = screen->geometry();
            host->setMaximumSize(area.size());
            host->setGeometry(area);
        }
        host->showMaximized();
        m_videoWindow->show();
        host->raise();
        // Lets dialogs that belong to no window, such as the snapshot dialog, stand over this one.
        OwnedWindow::setFullScreenWindow(host);
        // Panels the operator had open come along, above the window.
        carryPanels(inPage, host->geometry());
        takeKeyboard();
        showFullScreenNotice();
    } else if (m_videoWindow->parentWidget() != this) {
        // Taken before the grid moves back, as its position in the host is lost afterwards.
        const QRect atFullScreen(m_videoWindow->mapToGlobal(QPoint(0, 0)), m_videoWindow->size());
        // Adding the grid to the page's layout also makes this widget its parent again.
        layout()->addWidget(m_videoWindow);
        m_videoWindow->show();
        if (m_fullScreenHost) {
            // Withdrawn just when the entry is still this host, as another window may have been
            // entered since.
            if (OwnedWindow::fullScreenWindow() == m_fullScreenHost.get())
                OwnedWindow::setFullScreenWindow(nullptr);
            // Hidden, not destroyed: the next change to full screen uses the same host.
            m_fullScreenHost->hide();
        }
        // A panel opened at full screen goes back with its pane.
        carryPanels(atFullScreen, QRect(mapToGlobal(QPoint(0, 0)), size()));
    }
    emit fullScreenChanged(bMaximumed, getWindowMode());
}

QString CDisplayWidget::inheritedStyleSheet() const
{
    // Outermost first, so a nearer sheet wins as it does in the page.
    QStringList sheets;
    // Ends with the nearest window, whose own sheet is still taken in.
    for (const QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (!w->styleSheet().isEmpty())
            sheets.prepend(w->styleSheet());
    return sheets.join(QLatin1Char('\n'));
}

QList<QWidget *> CDisplayWidget::shownPanels() const
{
    QList<QWidget *> out;
    for (QWidget *panel : {static_cast<QWidget *>(m_videoWindow->colorPanel()),
                           static_cast<QWidget *>(m_videoWindow->ptzPanel())})
        if (panel && panel->isVisible())
            out << panel;
    return out;
}

void CDisplayWidget::carryPanels(const QRect &from, const QRect &to)
{
    // Besides having nothing to show, an empty old area would mean a division by zero below.
    if (from.isEmpty() || to.isEmpty())
        return;
    for (QWidget *panel : shownPanels()) {
        // The same place over the grid, in the grid's new size, and whole
        // on the screen.
        const QPoint centre = panel->frameGeometry().center() - from.topLeft();
        // The panel's centre is scaled, its size is not. From an 800 by 600 area to one of 1600 by
        // 1200, a centre at (200,150) goes to (400,300), and a panel of 100 by 80 gets its corner
        // at (350,260) from the new area's corner.
        QPoint at = to.topLeft()
                    + QPoint(int(qint64(centre.x()) * to.width() / from.width()),
                             int(qint64(centre.y()) * to.height() / from.height()))
                    - QPoint(panel->width() / 2, panel->height() / 2);
        if (const QScreen *screen = m_videoWindow->screen()) {
            const QRect area = screen->geometry();
            // The inner qMax keeps the upper limit from falling below the lower one: a panel wider
            // than the screen is placed at the left edge.
            at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - panel->width())));
            at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - panel->height())));
        }
        panel->move(at);
        // Tied to the window the grid lies in now.
        OwnedWindow::keepAboveOwner(panel);
    }
}

void CDisplayWidget::takeKeyboard()
{
    // Outside full screen the focus is the page's business, so nothing happens.
    if (!m_bMaxWindow || !m_fullScreenHost)
        return;
    // Active, so that Escape reaches it.
    m_fullScreenHost->activateWindow();
    m_videoWindow->setFocus(Qt::OtherFocusReason);
}

QWidget *CDisplayWidget::fullScreenHost()
{
    if (!m_fullScreenHost) {
        // Created without a parent, so the unique_ptr is its sole owner. The page's style does not
        // reach it by itself, which is why onShowFullScreen copies it over each time.
        m_fullScreenHost = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::CustomizeWindowHint
                                                                  | Qt::WindowStaysOnTopHint
                                                                  | Qt::FramelessWindowHint);
        m_fullScreenHost->setObjectName(QStringLiteral("FullScreenVideo"));
        m_fullScreenHost->setWindowTitle(windowTitle());
        auto *hostLayout = new QHBoxLayout(m_fullScreenHost.get());
        hostLayout->setContentsMargins(0, 0, 0, 0);
        hostLayout->setSpacing(0);
        // Brings the host's key and close events into the same eventFilter that serves the grid.
        m_fullScreenHost->installEventFilter(this);
    }
    return m_fullScreenHost.get();
}

void CDisplayWidget::showFullScreenNotice()
{
    // Named after the grid: it stands over the full-screen window, and goes
    // with it.
    FancyMessageBox::showMessage(tr("Press the key 'ESC' to exit the full screen"), m_videoWindow);
}

bool CDisplayWidget::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_videoWindow || watched == m_fullScreenHost.get()) && event->type() == QEvent::KeyPress
        && m_bMaxWindow && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape leads out one step at a time: first the pane's panels,
        // then full screen.
        const QList<QWidget *> panels = shownPanels();
        // Hiding a panel can leave the keyboard nowhere useful, so it is taken back and the next
        // Escape arrives here again.
        if (!panels.isEmpty()) {
            for (QWidget *panel : panels)
                panel->hide();
            takeKeyboard();
            return true;
        }
        // The grid is back in its page before setWndModeNum is emitted, so listeners find the
        // normal layout.
        onShowFullScreen(false);
        emit setWndModeNum();
        return true;
    }
    // Closing the full-screen window (the window manager's close) leaves
    // full screen: the grid goes back to its page.
    if (watched == m_fullScreenHost.get() && event->type() == QEvent::Close && m_bMaxWindow) {
        onShowFullScreen(false);
        emit setWndModeNum();
        // The host is hidden by now. Ignoring the event and returning true keeps Qt from carrying
        // out the close itself, so the window can be used again.
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- region overlay -------------------------------------------------------------------------------------

bool CDisplayWidget::regionShown(int index) const
{
    // The index is checked before the array is touched. Acquire pairs with the release in
    // setDevRegion: whoever sees the flag set also sees the rectangle stored before it.
    return validPaneIndex(index) && m_bRegionShow[index].load(std::memory_order_acquire);
}

std::optional<CRegionRect> CDisplayWidget::regionRect(int index) const
{
    // Hands out a copy made under the lock, since setDevRegion may replace the stored object right
    // after. A rectangle can be returned although its flag is off, because hiding a region keeps
    // it.
    QMutexLocker lock(&m_regionMutex);
    const auto it = m_regionRect.find(index);
    if (it == m_regionRect.end())
        return std::nullopt;
    return *it->second;
}

void CDisplayWidget::setDevRegion(int wnd, int x, int y, int w, int h)
{
    // Accepts both ways of counting: in a grid with base 64 the numbers 3 and 67 both mean pane 3.
    const int index = wnd < m_nBaseIndex ? wnd : wnd - m_nBaseIndex;
    // A window of another page (or a stray number) has no pane here.
    if (!validPaneIndex(index))
        return;
    // A region without area means hide. The flag alone goes down, the old rectangle stays in the
    // map until a new one replaces it.
    if (w == 0 || h == 0) {
        m_bRegionShow[index].store(false, std::memory_order_release);
        return;
    }
    // Allocated before the lock is taken, so the drawing thread waits no longer than the swap
    // takes.
    auto region = std::make_unique<CRegionRect>(CRegionRect{x, y, w, h});
    {
        QMutexLocker lock(&m_regionMutex);
        m_regionRect[index] = std::move(region);
    }
    // Raised last: a drawing thread that sees it will find the new rectangle in the map.
    m_bRegionShow[index].store(true, std::memory_order_release);
}

QString CDisplayWidget::bitRateText(int nFrameRate, int nBitRateKbps)
{
    // Three significant digits: 5000 kbit/s divided by 1024 is 4.8828 and shows as 4.88, while
    // 2048 shows as a plain 2.
    return QStringLiteral("%1:%2FPS,%3:%4Mb/s")
        .arg(tr("Frame Rate"), QString::number(uint(nFrameRate)), tr("Bit Rate"),
             QString::number(double(nBitRateKbps) / kKbitPerMbit, 'g', 3));
}

int KESTRIN_CALL CDisplayWidget::CallbackDraw(int nWndNo, QPainter *painter, void *hWnd, int nWidth, int nHeight,
                                              int nFrameRate, int nBitRateKbps, void *pUser)
{
    // pUser is the grid passed at registration. This static function exists because the library
    // calls a plain function, and it passes everything on to DrawCall.
    if (!pUser)
        return 0;
    return static_cast<CDisplayWidget *>(pUser)->DrawCall(nWndNo, painter, hWnd, nWidth, nHeight, nFrameRate,
                                                          nBitRateKbps);
}

int CDisplayWidget::DrawCall(int nWndNo, QPainter *painter, void *, int nWidth, int nHeight, int nFrameRate,
                             int nBitRateKbps)
{
    // Library thread: nothing of the widgets may be touched here.  The pane
    // is the device the library's painter is open on.
    if (nWndNo < 0 || nWidth <= 0 || nHeight <= 0 || !painter || !painter->device())
        return 0;
    const QPaintDevice *pane = painter->device();
    // Everything is scaled to the painter's own device. The width and height in the arguments are
    // tested for being positive and not used further.
    const int frameWidth = pane->width();
    const int frameHeight = pane->height();
    if (frameWidth <= 0 || frameHeight <= 0)
        return 0;

    const int index = nWndNo - m_nBaseIndex;
    // The flag is read first, so panes without a region cost no lock on each frame.
    if (validPaneIndex(index) && m_penRect && m_bRegionShow[index].load(std::memory_order_acquire)) {
        // Held until the frame is drawn, because r below refers into the map and setDevRegion may
        // replace that entry from the GUI thread.
        QMutexLocker lock(&m_regionMutex);
        const auto it = m_regionRect.find(index);
        if (it != m_regionRect.end()) {
            const CRegionRect &r = *it->second;
            // A pane 1024 pixels wide gives 0.125, so a region starting at 2048 is drawn from
            // pixel 256.
            const double sx = double(frameWidth) / kPictureSpace;
            const double sy = double(frameHeight) / kPictureSpace;
            const int left = int(sx * r.nRectX);
            const int top = int(sy * r.nRectY);
            // The far edge is scaled as one sum, so its rounding does not add to that of the left
            // edge.
            const int right = int(sx * (r.nRectX + r.nRectXLen));
            const int bottom = int(sy * (r.nRectY + r.nRectYLen));
            painter->setPen(*m_penRect);
            painter->setBrush(Qt::NoBrush);
            painter->drawLine(left, top, left, bottom);
            painter->drawLine(left, bottom, right, bottom);
            painter->drawLine(right, bottom, right, top);
            painter->drawLine(right, top, left, top);
        }
    }

    if (m_displayType == Monitor_Wnd && CMainIni::isShowBitRate()) {
        const QString text = bitRateText(nFrameRate, nBitRateKbps);
        if (!text.isEmpty()) {
            painter->setBackgroundMode(Qt::TransparentMode);
            painter->setPen(kBitRateColour);
            // The box grows with the text, at 10 pixels for each character: 34 characters get 340
            // pixels from the pane's top left corner.
            painter->drawText(QRect(0, 0, kBitRateCharWidthPx * int(text.size()), kBitRateLineHeightPx),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
    }
    // Also returned when there was nothing to draw. 0 marks a call without a usable window number,
    // size or painter.
    return 1;
}
