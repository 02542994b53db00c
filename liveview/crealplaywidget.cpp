/*
 * Runs one live-view page: it lays out a video grid, a tool strip and a device tree, and turns
 * their signals into calls on CGlobalLogic, whose answers come back as signals to the grid or to
 * the page. Channels chosen in the tree open in the active window, a global number kept inside the
 * page's own range. Region and volume settings travel through two CAnswerWait objects under a type
 * number with the page index added, which lets a page pick out its own answers. The page that runs
 * a tour is held in CGlobalLogic::_widgetPlayTour.
 */
#include "crealplaywidget.h"

#include "core/answerbuffers.h"
#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/grouplists.h"
#include "core/globaldata.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/systemstate.h"
#include "core/userpath.h"
#include "core/recordflag.h"
#include "devices/cdevicetreewidget.h"
#include "liveview/caddviewprojectdlg.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QDrag>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A pane's video parameter holds the device id in its low 24 bits and the channel above them.
// Device 5, channel 3 is 3 x 16777216 + 5 = 50331653; the mask gives back 5 and the shift gives
// back 3.
constexpr int kLowIdBits = 24;
constexpr long kLowIdMask = (1L << kLowIdBits) - 1;
// Limits rows and columns alike; a row of the motion grid is one 32-bit mask, so a column number
// above 31 would have no bit.
constexpr int kRegionMasks = 32;
constexpr int kHumanEntries = kKestrinHumanDetectEntries;

// The function object is a local static, so it is made on first use and shared by all pages. The
// drag runner below is kept the same way.
std::function<int()> &memoryProbe()
{
    static std::function<int()> probe;
    return probe;
}

std::function<void(QDrag *)> &dragRunner()
{
    static std::function<void(QDrag *)> runner;
    return runner;
}

// Picks out the devices that are given the extra stream when a channel is dropped on a pane, and
// that are left out when a group is played in the main stream.
bool cloudSnExtraOnly(const Kestrin_DeviceInfo &info)
{
    return info.loginType == DeviceLoginType_CloudSN && info.cloudType == 0;
}

QPixmap dragPixmap(const char *name, int side)
{
    // The icon is forced into a square whatever its own shape. A file that cannot be loaded gives
    // a null pixmap, and the drag then has no picture.
    return QPixmap(CStyleManager::styleDir() + QLatin1String(name))
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

// ===========================================================================
// Life
// ===========================================================================
CRealPlayWidget::CRealPlayWidget(QWidget *parent, int baseWndNo)
    : CDropWidget(parent)
    , _nActiveWindowNo(baseWndNo)
    , _nBaseWindowNo(baseWndNo)
    , m_nIndex(baseWndNo / kWindowsPerPage)
{
    // By now m_nIndex is the page number derived from the base window: base 128 gives 128 / 64 =
    // page 2. It is added to the config types this page asks for.
    setObjectName(QStringLiteral("MainWidget_CRealPlayWidget"));
    // Registering the type by name lets it be carried in queued signal connections.
    qRegisterMetaType<Kestrin_AIFaceInfo_CV_Face>("Kestrin_AIFaceInfo_CV_Face");
    // Saves and reads wait in separate objects because they end differently: the end of a save is
    // told to the user, while a read without an answer is handled like a failed read.
    m_saveWait = new CAnswerWait(this);
    connect(m_saveWait, &CAnswerWait::expired, this,
            [this](const CAnswerWait::Request &r) { onSaveExpired(r.device, r.type); });
    // A save that ended with the failure it kept is told that failure.
    connect(m_saveWait, &CAnswerWait::settled, this,
            [this](const CAnswerWait::Request &r, int result) { saveAnswered(r.device, r.channel, r.type, result); });
    m_readWait = new CAnswerWait(this);
    // An expired read goes through readAnswered with no record, so the region is still cleared and
    // the active pane still moves on.
    connect(m_readWait, &CAnswerWait::expired, this,
            [this](const CAnswerWait::Request &r) { readAnswered(r, nullptr); });
    // The layout has to come first, since connectAll uses the grid, strip, tree and button that it
    // creates.
    buildLayout();
    connectAll();
}

CRealPlayWidget::~CRealPlayWidget()
{
    // The reads still out are the wait's: their buffers are freed once
    // answered, or when the library stops.
    CGlobalLogic *logic = CGlobalLogic::Instance();
    // Cleared only if this page holds the tour, because another page may have taken it over. Left
    // in place, the pointer would dangle and stopTouring would cast a destroyed widget.
    if (logic->_widgetPlayTour == this)
        logic->_widgetPlayTour = nullptr;
}

// Builds two columns: the grid with the state panel and tool strip under it, and at the right a
// narrow toggle button beside the device tree. The children get this page as parent, which deletes
// them with it.
void CRealPlayWidget::buildLayout()
{
    const float scale = CMainIni::GetGuiScale();
    auto *outer = new QHBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(3, 3, 3, 3);

    auto *video = new QVBoxLayout;
    video->setContentsMargins(0, 0, 0, 0);
    video->setSpacing(0);
    _displayWidget = new CDisplayWidget(this, Monitor_Wnd, _nBaseWindowNo, 4);
    _displayWidget->setStyleSheet(QStringLiteral("#CVideoWnd{background-color:rgb(92,101,118);}"));
    _displayWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The split is set through setWindowMode as well as in the constructor, so the page starts
    // with four panes.
    _displayWidget->setWindowMode(4);
    video->addWidget(_displayWidget);

    auto *under = new QGridLayout;
    pSystemStatePanel = new CSystemState(this);
    under->addWidget(pSystemStatePanel, 0, 0, 3, 3);
    _toolBtnPanel = new CVToolBtnPanel(kModes, kModeCount, this, 0);
    // The strip takes the width left beside the state panel and wraps its
    // groups into a second row where one row does not fit (the window at its
    // smallest): a fixed least width would run it under the device tree.
    _toolBtnPanel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    _toolBtnPanel->setObjectName(QStringLiteral("VToolBtnPanel"));
    under->addWidget(_toolBtnPanel, 1, 4, 1, 8);
    video->addLayout(under);
    outer->addLayout(video);

    auto *treeColumn = new QHBoxLayout;
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    m_toggleButton = new QToolButton(this);
    m_toggleButton->setObjectName(QStringLiteral("ToggleButton"));
    m_toggleButton->setCheckable(true);
    m_toggleButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_toggleButton->setFixedWidth(9);
    m_toggleButton->setToolTip(tr("Toggle"));
    QIcon toggleIcon;
    // The arrow follows the button's checked state and not the tree's visibility. The two stay in
    // step because each click both flips the check and runs onToggleDeviceTree once, so code that
    // hides the tree another way must also set the button.
    toggleIcon.addFile(CStyleManager::styleDir() + QLatin1String("/icons/PanelLeftArrow.png"), {}, QIcon::Normal,
                       QIcon::Off);
    toggleIcon.addFile(CStyleManager::styleDir() + QLatin1String("/icons/PanelRightArrow.png"), {}, QIcon::Normal,
                       QIcon::On);
    m_toggleButton->setIcon(toggleIcon);
    m_toggleButton->setIconSize(QSize(9, 192));
    treeColumn->addWidget(m_toggleButton);
    _deviceTreeWidget = new CDeviceTreeWidget(this, DeviceTreeType_RealPlay);
    // Least and greatest width are both 200 scaled pixels, so the tree column keeps its width and
    // the grid takes what is left. At a scale of 1.5 that is 300 pixels.
    _deviceTreeWidget->setMinimumSize(int(200 * scale), 200);
    _deviceTreeWidget->setMaximumWidth(int(200 * scale));
    _deviceTreeWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    treeColumn->addWidget(_deviceTreeWidget);
    outer->addLayout(treeColumn);
}

// Joins the parts without making them know each other: strip, grid and tree talk to the page, and
// the page passes requests on through its own signals or calls. It must run once per page, since a
// second run would double these connections and every request with them.
void CRealPlayWidget::connectAll()
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    CDisplayWidget *grid = _displayWidget;
    CVToolBtnPanel *tools = _toolBtnPanel;
    CDeviceTreeWidget *tree = _deviceTreeWidget;

    // The strip's request is re-emitted as the page's own signal, which the grid's setWindowMode
    // listens to. Tours, saved views and onPlayDevice use the same signal to change the split.
    connect(tools, &CVToolBtnPanel::changeWindowMode, this, &CRealPlayWidget::emitChangeWindowMode);
    connect(this, &CRealPlayWidget::emitUpdateTourStatus, tools, &CVToolBtnPanel::updateTourStatus);
    connect(this, &CRealPlayWidget::emitUpdateRecordStatus, tools, &CVToolBtnPanel::updateRecordStatus);
    connect(this, &CRealPlayWidget::emitUpdateTourTaskList, tools, &CVToolBtnPanel::updateTourTask);
    connect(tools, &CVToolBtnPanel::triggerFunction, this, &CRealPlayWidget::onTriggerFunction);
    connect(tools, &CVToolBtnPanel::saveValumeData, this, &CRealPlayWidget::onSaveValumeData);

    connect(grid, &CDisplayWidget::activeWnd, this, &CRealPlayWidget::onActiveWnd);
    connect(grid, &CDisplayWidget::capture, this, &CRealPlayWidget::onCapture);
    connect(grid, &CDisplayWidget::startRecord, this, &CRealPlayWidget::onStartRecord);
    connect(grid, &CDisplayWidget::stopRecord, this, &CRealPlayWidget::onStopRecord);
    connect(grid, &CDisplayWidget::openSound, this, &CRealPlayWidget::onOpenSound);
    connect(grid, &CDisplayWidget::closeSound, this, &CRealPlayWidget::onCloseSound);
    connect(grid, &CDisplayWidget::ptzControl, this, &CRealPlayWidget::onPTZControl);
    connect(grid, &CDisplayWidget::cruiseControl, this, &CRealPlayWidget::onCruiseControl);
    connect(grid, &CDisplayWidget::changeFishMode, this, &CRealPlayWidget::onChangeFishMode);
    connect(grid, &CDisplayWidget::stopVideo, this, &CRealPlayWidget::onStopVideo);
    connect(grid, &CDisplayWidget::openVideoByDrag, this, &CRealPlayWidget::onOpenVideoByDrag);
    connect(grid, &CDisplayWidget::dragFrameStart, this, &CRealPlayWidget::onFrameDragStart);
    connect(grid, &CDisplayWidget::changeWindow, this, &CRealPlayWidget::onChangeWindow);
    connect(grid, &CDisplayWidget::gotoFunctionWidget, this, &CRealPlayWidget::emitGotoFunctionWidget);
    // A stream change asked for in a pane takes the same path as a play from the tree, so the
    // channel is stopped and started again in the active window.
    connect(grid, &CDisplayWidget::changeStream, this, &CRealPlayWidget::onRealPlay);
    connect(this, &CRealPlayWidget::emitChangeWindowMode, grid, &CDisplayWidget::setWindowMode);
    connect(this, &CRealPlayWidget::emitMaximizeWindow, grid, &CDisplayWidget::onShowFullScreen);

    connect(tree, &CDeviceTreeWidget::realPlay, this, &CRealPlayWidget::onRealPlay);
    connect(tree, &CDeviceTreeWidget::stopRealPlay, this, &CRealPlayWidget::onStopRealPlay);
    connect(tree, &CDeviceTreeWidget::playDevice, this, [this](long id, int stream) { onPlayDevice(id, stream); });
    connect(tree, &CDeviceTreeWidget::stopDevice, this, &CRealPlayWidget::onStopDevice);
    connect(tree, &CDeviceTreeWidget::rebootDevice, this, &CRealPlayWidget::onRebootDevice);
    connect(tree, &CDeviceTreeWidget::resetConfig, this, &CRealPlayWidget::onResetConfig);
    connect(tree, &CDeviceTreeWidget::synDeviceTime, this, &CRealPlayWidget::onSynDeviceTime);
    connect(tree, &CDeviceTreeWidget::devAlarmOut, this, &CRealPlayWidget::onDevAlarmOut);
    connect(tree, &CDeviceTreeWidget::syncDeviceTimeByGroup, this, &CRealPlayWidget::onSyncDeviceTimeByGroup);
    connect(tree, &CDeviceTreeWidget::talk, this, &CRealPlayWidget::onTalk);
    connect(tree, &CDeviceTreeWidget::removeGroup, this, &CRealPlayWidget::onRemoveGroup);
    connect(tree, &CDeviceTreeWidget::loginDevice, this, &CRealPlayWidget::onLoginDevice);
    connect(tree, &CDeviceTreeWidget::logoutDevice, this, &CRealPlayWidget::onLogoutDevice);
    connect(tree, &CDeviceTreeWidget::dragStart, this, &CRealPlayWidget::onDragStart);
    connect(tree, &CDeviceTreeWidget::doubleClickedView, this, &CRealPlayWidget::onPlayView);
    connect(tree, &CDeviceTreeWidget::autoRealPlayByGroup, this, &CRealPlayWidget::onAutoRealPlayByGroup);
    connect(tree, &CDeviceTreeWidget::channelClicked, this, &CRealPlayWidget::onSelectChannel);
    connect(this, &CRealPlayWidget::emitSelectDeviceChannel, tree, &CDeviceTreeWidget::onSelectDeviceChannel);

    // These signals come from the one shared CGlobalLogic and so reach each page that exists. The
    // page's own slots sort out by window number or config type what concerns them.
    connect(logic, &CGlobalLogic::showVideoRsp, grid, &CDisplayWidget::onOpenVideo);
    connect(logic, &CGlobalLogic::closeVideoRsp, grid, &CDisplayWidget::onCloseVideo);
    connect(logic, &CGlobalLogic::showFullScreenSig, grid, &CDisplayWidget::onShowFullScreen);
    connect(logic, &CGlobalLogic::resolutionChanged, grid, &CDisplayWidget::changeRealResolution);
    connect(logic, &CGlobalLogic::changeVideoProportion, grid, &CDisplayWidget::videoProportionChanged);
    connect(logic, &CGlobalLogic::deviceConfigUpdated, this, &CRealPlayWidget::onGetDevConfig);
    connect(logic, &CGlobalLogic::deviceConfigSaved, this, &CRealPlayWidget::onDeviceConfigSaved);
    connect(logic, &CGlobalLogic::updateRecordStatus, this, &CRealPlayWidget::onUpdateRecordStatus);
    connect(logic, &CGlobalLogic::showFishEyeEnable, this, &CRealPlayWidget::onShowFishEyeEnable);
    connect(logic, &CGlobalLogic::closeAllVideoByClose, this, &CRealPlayWidget::closeAllVideo);
    // onAutoRealPlayDevice has two overloads; qOverload picks the one that plays a single device,
    // not the one that goes through all groups.
    connect(logic, &CGlobalLogic::autoRealPlay, this, qOverload<long>(&CRealPlayWidget::onAutoRealPlayDevice));
    connect(logic, &CGlobalLogic::changeWndMode, this, &CRealPlayWidget::onChangeWndMode);
    connect(logic, &CGlobalLogic::showPlatePicture, this, &CRealPlayWidget::onShowPlatePictrue);
    // Naming logic as the context object ends the connection when logic is destroyed, so the
    // captured pointer is not used after that.
    connect(this, &CRealPlayWidget::UpdateTalkStatus, logic,
            [logic](long device, int channel) { logic->onUpdateTalkStatus(device, channel, 0); });

    connect(m_toggleButton, &QToolButton::clicked, this, &CRealPlayWidget::onToggleDeviceTree);
}

// ===========================================================================
// Pure rules
// ===========================================================================
void CRealPlayWidget::setMemoryProbe(std::function<int()> probe)
{
    memoryProbe() = std::move(probe);
}

int CRealPlayWidget::memoryStatus()
{
    // A probe that has been set replaces the measured value for all pages; setting an empty
    // function brings the measurement back. The figure is compared with limits in MB, so a probe
    // must answer in MB too.
    return memoryProbe() ? memoryProbe()() : CSystemState::GetMemoryStatus();
}

void CRealPlayWidget::setDragRunner(std::function<void(QDrag *)> runner)
{
    dragRunner() = std::move(runner);
}

int CRealPlayWidget::modeFor(int n)
{
    // Takes the first mode that holds n panes, which is the smallest one as long as kModes runs in
    // ascending order. A count larger than every mode falls through to the full 64 panes.
    for (const int mode : kModes)
        if (mode >= n)
            return mode;
    return kWindowsPerPage;
}

// Turns the grid of motion cells into one rectangle in the 0..8192 picture space. An empty region
// is returned when there is nothing to draw, and its zero width and height make setDevRegion hide
// the rectangle.
MotionRegion CRealPlayWidget::motionRegion(const tagKestrin_MotionDetectConfig &config, int channel)
{
    // Out of the record's range there is nothing to read: no region.
    if (channel < 0 || channel >= kHumanEntries)
        return {};
    const tagKestrin_HumanDectionCfg &human = config.pHumanDetectCfgs.vHumanDectionCfg[channel];
    // The region is drawn only with human detection enabled for this channel and bPeaInHumanPed
    // off; otherwise the cell masks are not looked at.
    if (recordFlag(config.bPeaInHumanPed) || !recordFlag(human.bEnable))
        return {};
    const int rows = config.stMotionDetectFun.iGridRow;
    const int columns = config.stMotionDetectFun.iGridColumn;
    // Zero would divide by zero below, and more than 32 would read past the masks or shift beyond
    // a mask's width.
    if (rows <= 0 || columns <= 0 || rows > kRegionMasks || columns > kRegionMasks)
        return {};
    // Whole-number division leaves a remainder, which the last row and column take so that the
    // cells cover the picture exactly. Three columns give 2730, 2730 and 8192 - 2 x 2730 = 2732.
    const int h = kPictureSpace / rows;
    const int w = kPictureSpace / columns;
    const auto cellHeight = [&](int r) { return r == rows - 1 ? kPictureSpace - (rows - 1) * h : h; };
    const auto cellWidth = [&](int k) { return k == columns - 1 ? kPictureSpace - (columns - 1) * w : w; };
    const uint32_t *masks = config.pMotionConfigs.stMonionConfig.mRegion;
    // Bit k of mask r is the cell in column k, so the lowest bit is the leftmost cell.
    const auto set = [&](int r, int k) { return (masks[r] >> k) & 1U; };
    // The first marked cell, scanning row by row, gives the corner; the marked cells of its row
    // and of its column give the width and height. In a 4 by 4 grid of 2048-unit cells with
    // columns 1 and 2 marked in rows 1 and 2, the corner is 2048, 2048 and the size 4096 by 4096.
    // The result matches the marks exactly when they form one solid rectangle.
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < columns; ++k) {
            if (!set(r, k))
                continue;
            MotionRegion region{k * w, r * h, 0, 0};
            for (int kk = 0; kk < columns; ++kk)
                if (set(r, kk))
                    region.width += cellWidth(kk);
            for (int rr = 0; rr < rows; ++rr)
                if (set(rr, k))
                    region.height += cellHeight(rr);
            return region;
        }
    return {};
}

// Says how many more channels may be opened, by two estimates of which the lower counts: what the
// working set leaves of the budget, and what the playing windows leave if each cost as much as the
// new stream. With a budget of 1000 and a cost of 20, a working set of 600 and 10 windows would
// give min(20, 40) = 20. The result can be zero or negative, so callers must test for less than 1.
int CRealPlayWidget::channelBudget(int stream, int workingSetMB, int playingWindows)
{
    const int cost = stream != 0 ? kExtraStreamMB : kMainStreamMB;
    return std::min((kBudgetMB - workingSetMB) / cost, (kBudgetMB - cost * playingWindows) / cost);
}

int CRealPlayWidget::GetStreamType(int stream, int nSource) const
{
    // Source 1 keeps the stream that was asked for, whatever the user's setting says.
    if (nSource == 1)
        return stream;
    Kestrin_UserInfo user{};
    // Without a current user there is no settings folder to look in, so the asked stream stands.
    if (CGlobalLogic::Instance()->getCurrentUser(&user) <= 0)
        return stream;
    const QString ini =
        UserPath::userFolder(CMainIni::programDir(), LocalText::readField(user.name)) + QLatin1String("/config.ini");
    // The setting is read from the user's own config.ini at each call, so a change takes effect
    // with the next play. A missing entry counts as off.
    if (!CIniFile(ini).boolValue(QStringLiteral("Monitor/AutoStream"), false))
        return stream;
    // With the setting on, the split decides: up to 4 panes play the main stream, 9 or more the
    // extra stream. In between, only the page's first window gets the main stream, so with 6 panes
    // on a page with base 64, window 64 plays main and window 65 extra.
    const int mode = _displayWidget->getWindowMode();
    if (mode <= 4)
        return StreamType_Main;
    if (mode >= 9)
        return StreamType_Extra;
    return _nActiveWindowNo == _nBaseWindowNo ? StreamType_Main : StreamType_Extra;
}

QMimeData *CRealPlayWidget::channelDragData(long lDeviceID, int nChannel)
{
    auto *data = new QMimeData;
    // Device 12, channel 3 travels as the text "12_3". The caller owns the returned object until
    // QDrag::setMimeData takes it over.
    data->setData(QLatin1String(kChannelMime), QStringLiteral("%1_%2").arg(lDeviceID).arg(nChannel).toLocal8Bit());
    return data;
}

QMimeData *CRealPlayWidget::paneDragData(int nWndNo)
{
    auto *data = new QMimeData;
    // The global window number travels as decimal text, so a drop can name a source pane on its
    // own.
    data->setData(QLatin1String(kPaneMime), QByteArray::number(nWndNo));
    return data;
}

// ===========================================================================
// Accessors
// ===========================================================================
int CRealPlayWidget::GetRealPreviewWndCount() const
{
    return _displayWidget->getWindowMode();
}

void CRealPlayWidget::SetRealPreviewWndCount(int n)
{
    _displayWidget->setWindowMode(n);
}

// Keeps the active window inside the page: with base 64, numbers 64 to 127 are taken as they are,
// and anything else, such as 128, makes the page fall back to window 64. Callers may therefore
// pass a number one past the end.
void CRealPlayWidget::SetActiveWndNo(int wnd)
{
    if (wnd >= _nBaseWindowNo && wnd < _nBaseWindowNo + kWindowsPerPage) {
        _nActiveWindowNo = wnd;
        // The grid takes the window number and finds its pane itself.
        _displayWidget->setActionWnd(wnd);
    } else {
        _nActiveWindowNo = _nBaseWindowNo;
    }
}

int CRealPlayWidget::getPlayWndNo() const
{
    CGlobalData *data = CGlobalData::Instance();
    int playing = 0;
    REAL_PLAY_INFO info;
    for (int wnd = 0; wnd < kWindowsPerPage; ++wnd)
        if (data->GetRealPlayingDeviceInfoByWndNo(wnd, info))
            ++playing;
    return playing;
}

// ===========================================================================
// Requests and their answers
// ===========================================================================
int CRealPlayWidget::pendingRequests() const
{
    // Counts reads only; saves still waiting for an answer are not included.
    return int(m_readWait->readsWaiting().size());
}

// Starts a read into a buffer that m_readWait provides and keeps, since the answer arrives after
// this method has returned. A refused read is answered before it returns, so callers must have
// finished their own setup, such as clearing the old region, before calling.
void CRealPlayWidget::readConfig(long device, int channel, int type, int size)
{
    const CAnswerWait::Request request{device, channel, type, size, false};
    // 0 or below: refused at once (0 is a failure too), nothing will answer.
    if (m_readWait->read(request, nullptr, [&](char *buffer) {
            return CGlobalLogic::Instance()->getDeviceConfig(device, channel, type, buffer, size, -1);
        })
        <= 0)
        readAnswered(request, nullptr);
}

// The common end of each read, whether it was refused, expired or answered. The record is null
// unless the read succeeded with the full size, and the request tells which of the two types was
// asked.
void CRealPlayWidget::readAnswered(const CAnswerWait::Request &request, const char *record)
{
    if (request.type == kRegionType + m_nIndex) {
        // No region read (refused, failed or unanswered) leaves the pane
        // with none, and the next channel still goes into the next pane.
        MotionRegion region;
        if (record) {
            tagKestrin_MotionDetectConfig config;
            // Copied into a local because the bytes come from a plain char buffer, which need not
            // be aligned for the struct.
            std::memcpy(&config, record, sizeof config);
            region = motionRegion(config, request.channel);
        }
        // The region is set before ActiveNext, which can make another pane active and so change
        // _nActiveWindowNo.
        _displayWidget->setDevRegion(_nActiveWindowNo, region.x, region.y, region.width, region.height);
        _displayWidget->ActiveNext(false);
    } else if (request.type == kVolumeType + m_nIndex) {
        // After a failed read the strip is handed a null pointer instead of a volume record.
        _toolBtnPanel->UpdateDevVolume(reinterpret_cast<const tagKestrin_ALL_Volume *>(record));
    }
}

bool CRealPlayWidget::memoryGuard()
{
    // A reading exactly at the limit still passes; only one above it refuses the play and tells
    // the user.
    if (memoryStatus() > kMemoryLimitMB) {
        FancyMessageBox::showMessage(tr("Memory Not Enough !"));
        return false;
    }
    return true;
}

// Plays one channel in the active window. The region read started at the end also moves the active
// pane on once it is answered, so channels opened one after another fill successive panes.
void CRealPlayWidget::onRealPlay(long lDeviceID, int nChannel, int stream, int nSource)
{
    if (!memoryGuard())
        return;
    const int chosen = GetStreamType(stream, nSource);
    CGlobalLogic *logic = CGlobalLogic::Instance();
    // The channel is stopped first so that it does not run twice when it already plays, possibly
    // in another window.
    logic->stopRealPlay(lDeviceID, nChannel);
    logic->startRealPlay(lDeviceID, nChannel, _nActiveWindowNo, chosen);
    // The rectangle of the previous channel is hidden at once, so it does not lie over the new
    // picture until the answer comes.
    _displayWidget->setDevRegion(_nActiveWindowNo, 0, 0, 0, 0);
    readConfig(lDeviceID, nChannel, kRegionType + m_nIndex, int(sizeof(tagKestrin_MotionDetectConfig)));
}

void CRealPlayWidget::onGetDevConfig(long, int, int nConfigType, const char *pBuf, int, int nResult)
{
    // The signal reaches each page, and the type number sorts the answers: page 2 takes only its
    // region type + 2 and volume type + 2. The call is cheap for the others because they leave
    // before touching the wait.
    if (nConfigType != kRegionType + m_nIndex && nConfigType != kVolumeType + m_nIndex)
        return;
    CAnswerWait::Request asked;
    QByteArray record;
    // The buffer pointer identifies the read. takeRead also hands over the request as it was made,
    // so device, channel and size come from there and not from the signal.
    if (!m_readWait->takeRead(pBuf, &asked, &record) || asked.type != nConfigType)
        return; // not a read of this page, or one that ended
    // The size must match the one asked for, because readAnswered copies or reads a whole struct
    // from the record.
    readAnswered(asked, nResult > 0 && record.size() == asked.size ? record.constData() : nullptr);
}

void CRealPlayWidget::onActiveWnd(int index)
{
    // The grid reports a pane index from 0, while the page works with global numbers: pane 3 of a
    // page with base 64 is window 67.
    SetActiveWndNo(index + _nBaseWindowNo);
    const long param = _displayWidget->GetVideoParam(index);
    // A pane without a positive parameter has no channel to select in the tree and no volume to
    // read.
    if (param <= 0)
        return;
    const long device = param & kLowIdMask;
    const int channel = int(param >> kLowIdBits);
    emit emitSelectDeviceChannel(device, channel);
    readConfig(device, channel, kVolumeType + m_nIndex, int(sizeof(tagKestrin_ALL_Volume)));
}

// Saves the strip's volume settings to the channel in the active pane; without one it does
// nothing.
void CRealPlayWidget::onSaveValumeData()
{
    const long param = _displayWidget->GetVideoParam(_nActiveWindowNo - _nBaseWindowNo);
    if (param <= 0)
        return;
    // The library copies the record before it returns.
    tagKestrin_ALL_Volume volume;
    std::memcpy(&volume, _toolBtnPanel->getVolumeConfig(), sizeof volume);
    const long device = param & kLowIdMask;
    const int channel = int(param >> kLowIdBits);
    const int type = kVolumeType + m_nIndex;
    // The lambda carries its own copy of the record, so it does not depend on the strip or on this
    // call's locals. It is mutable because the save takes a non-const buffer.
    const int result = m_saveWait->write({device, channel, type, 0, true}, [device, channel, type, volume]() mutable {
        return CGlobalLogic::Instance()->saveDeviceConfig(device, channel, type, reinterpret_cast<char *>(&volume),
                                                          int(sizeof volume));
    });
    // A refused save is told here; one that was accepted is told later by saveAnswered or
    // onSaveExpired.
    if (result <= 0)
        FancyMessageBox::showMessage(QStringLiteral("%1 nRet=%2").arg(tr("Save Fail")).arg(result));
}

void CRealPlayWidget::onDeviceConfigSaved(long lDeviceID, int nChannel, int nConfigType, int nResult)
{
    // A restore of the device's settings is known by its type and channel together and has no page
    // index in its type, so the wait below decides which page it belongs to.
    const bool reset = nConfigType == kResetConfigType && nChannel == kResetConfigChannel;
    if (!reset && nConfigType != kVolumeType + m_nIndex)
        return;
    // Only the answer of a save of this page still waiting.
    if (!m_saveWait->takeWrite(&nResult, nullptr, [=](const CAnswerWait::Request &r) {
            return r.device == lDeviceID && r.channel == nChannel && r.type == nConfigType;
        }))
        return;
    saveAnswered(lDeviceID, nChannel, nConfigType, nResult);
}

void CRealPlayWidget::saveAnswered(long lDeviceID, int nChannel, int nConfigType, int nResult)
{
    // Restores are sorted out first because they have their own message, and the texts below speak
    // of a save. This method is reached both from the answer and from the wait's settled signal.
    if (nConfigType == kResetConfigType && nChannel == kResetConfigChannel) {
        onResetConfigAnswer(lDeviceID, nResult);
        return;
    }
    if (nResult > 0)
        FancyMessageBox::showMessage(tr("Save Success !"));
    else
        FancyMessageBox::showMessage(QStringLiteral("%1 nRet=%2").arg(tr("Save Fail")).arg(nResult));
}

void CRealPlayWidget::onSaveExpired(long, int nConfigType)
{
    // No answer is no success: a restore not answered is not told as the
    // device restarting (the library's own time-out answer is).
    const int result = CAnswerWait::kTimeoutResult;
    if (nConfigType == kResetConfigType)
        FancyMessageBox::showMessage(QStringLiteral("%1 %2").arg(tr("Reset Fail"), CGlobalLogic::parseError(result)));
    else
        FancyMessageBox::showMessage(QStringLiteral("%1 nRet=%2").arg(tr("Save Fail")).arg(result));
}

// ===========================================================================
// Opening and closing
// ===========================================================================
void CRealPlayWidget::onPlayDevice(long lDeviceID, int stream, int)
{
    // Here n is the number of online channels, m the number of panes shown, and a the active
    // window's global number, which is where the first channel goes.
    CGlobalLogic *logic = CGlobalLogic::Instance();
    int n = logic->getDevChannelOnLineNum(lDeviceID);
    int m = _displayWidget->getWindowMode();
    const int a = _nActiveWindowNo;
    const int base = _nBaseWindowNo;
    // The split grows when the channels would reach the last shown pane or go past it. With base
    // 64, four panes, active window 66 and three channels, 69 >= 68, so the first mode with at
    // least 5 panes is taken; if none is large enough, 64 is used.
    if (n + a >= m + base) {
        int mode = kWindowsPerPage;
        for (const int e : kModes)
            if (e + base >= n + a) {
                mode = e;
                break;
            }
        emit emitChangeWindowMode(mode);
        // The grid sets its mode while the signal is being emitted, so the count is read again for
        // the calls below.
        m = _displayWidget->getWindowMode();
    }
    // The budget is worked out before anything is stopped, so a refusal leaves the device's
    // present pictures running.
    const int allowed = channelBudget(stream, memoryStatus(), getPlayWndNo());
    if (allowed < 1) {
        FancyMessageBox::showMessage(tr("The remaining memory is not enough to open all channels of the device!"));
        return;
    }
    if (allowed < n) {
        // With room for some channels only, that many are opened and the user is told.
        n = allowed;
        FancyMessageBox::showMessage(tr("The remaining memory is not enough to open all channels of the device!"));
    }
    // Channels of this device that already play are ended first, so that none runs twice.
    logic->stopDevice(lDeviceID);
    const int opened = logic->playDevice(lDeviceID, a, m, n, stream, base);
    // The next free window becomes active, so a device played afterwards continues from there:
    // three channels from window 64 make 67 active. When a split of 64 panes has been filled, 128
    // lies outside the page and SetActiveWndNo goes back to 64.
    if (opened > 0 && a + opened <= m + base)
        SetActiveWndNo(a + opened);
}

void CRealPlayWidget::onStopRealPlay(long lDeviceID, int nChannel)
{
    CGlobalLogic::Instance()->stopRealPlay(lDeviceID, nChannel);
}

void CRealPlayWidget::onStopDevice(long lDeviceID)
{
    CGlobalLogic::Instance()->stopDevice(lDeviceID);
}

void CRealPlayWidget::onStopVideo(int wnd)
{
    // The window is made active first, because the stop below is sent to the active window.
    SetActiveWndNo(wnd);
    CGlobalLogic::Instance()->stopRealPlayByWnd(_nActiveWindowNo, 0);
}

void CRealPlayWidget::closeAllVideo(int wnd)
{
    // The request reaches each page; only the one whose first window is named closes its panes.
    if (wnd == _nBaseWindowNo)
        _displayWidget->closeAllVideo();
}

void CRealPlayWidget::onUpdateRecordStatus(long, int, int wnd, bool recording)
{
    // Global number to pane index: on a page with base 64, window 70 is pane 6, while window 10
    // gives -54 and is ignored as another page's.
    const int index = wnd - _nBaseWindowNo;
    if (index >= 0 && index < kWindowsPerPage)
        _displayWidget->setRecordStatus(index, recording);
}

void CRealPlayWidget::onSelectChannel(long lDeviceID, int nChannel)
{
    if (lDeviceID <= 0)
        return;
    REAL_PLAY_INFO info;
    // Selecting a channel that is not playing leaves the active window as it was.
    if (CGlobalData::Instance()->GetRealPlayingDeviceInfo(lDeviceID, nChannel, info))
        SetActiveWndNo(info.nWndNo);
}

void CRealPlayWidget::onChangeWndMode(int n)
{
    // The split is only ever kept or enlarged here: a smaller count than the one shown is ignored,
    // and a larger one is rounded up to a mode by modeFor.
    if (n >= _displayWidget->getWindowMode())
        emit emitChangeWindowMode(modeFor(n));
}

// ===========================================================================
// Drags
// ===========================================================================
void CRealPlayWidget::runDrag(QDrag *drag)
{
    if (dragRunner()) {
        // A runner that has been set takes the drag over completely; it is neither started nor
        // deleted here.
        dragRunner()(drag);
        return;
    }
    // exec returns only when the drag has been dropped or cancelled, so the object can be released
    // right after it.
    drag->exec(Qt::MoveAction);
    drag->deleteLater();
}

void CRealPlayWidget::onDragStart(long lDeviceID, int nChannel, int nTreeType)
{
    // The tree tells its own type with the signal, and drags from other kinds of tree are not
    // started here.
    if (nTreeType != DeviceTreeType_RealPlay)
        return;
    auto *drag = new QDrag(this);
    // QDrag takes ownership of the mime data, so it must not be deleted here.
    drag->setMimeData(channelDragData(lDeviceID, nChannel));
    drag->setPixmap(dragPixmap("/icons/Camera.png", 20));
    runDrag(drag);
}

void CRealPlayWidget::onFrameDragStart(int nWndNo)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(paneDragData(nWndNo));
    drag->setPixmap(dragPixmap("/icons/recordchannel.png", 30));
    runDrag(drag);
}

void CRealPlayWidget::onOpenVideoByDrag(long lDeviceID, int nChannel, int nWndNo)
{
    // Memory is checked before the device is even looked up, as in onRealPlay.
    if (!memoryGuard())
        return;
    CGlobalLogic *logic = CGlobalLogic::Instance();
    Kestrin_DeviceInfo info{};
    if (logic->getDeviceInfo(lDeviceID, &info) <= 0)
        return;
    // A drop carries no stream choice, so the device decides and the automatic stream setting is
    // not asked.
    const int stream = cloudSnExtraOnly(info) ? StreamType_Extra : StreamType_Main;
    logic->stopRealPlay(lDeviceID, nChannel);
    // The channel goes into the pane it was dropped on, not into the active window.
    logic->startRealPlay(lDeviceID, nChannel, nWndNo, stream);
}

// Swaps the channels of two windows by stopping both and starting them crosswise. If only one was
// playing, it simply moves and its old window stays empty.
void CRealPlayWidget::onChangeWindow(int nSrcWndNo, int nDstWndNo)
{
    // A pane dropped on itself would otherwise be stopped and started again for nothing.
    if (nSrcWndNo == nDstWndNo)
        return;
    CGlobalData *data = CGlobalData::Instance();
    REAL_PLAY_INFO src, dst;
    // Both entries are copied before the stops, because they hold the device, channel and stream
    // needed to start again.
    const bool hasSrc = data->GetRealPlayingDeviceInfoByWndNo(nSrcWndNo, src);
    const bool hasDst = data->GetRealPlayingDeviceInfoByWndNo(nDstWndNo, dst);
    CGlobalLogic *logic = CGlobalLogic::Instance();
    logic->stopRealPlayByWnd(nSrcWndNo, 0);
    logic->stopRealPlayByWnd(nDstWndNo, 0);
    if (hasSrc)
        logic->startRealPlay(src.lDeviceID, src.nChannel, nDstWndNo, src.nStream);
    if (hasDst)
        logic->startRealPlay(dst.lDeviceID, dst.nChannel, nSrcWndNo, dst.nStream);
}

// ===========================================================================
// Functions, views and tours
// ===========================================================================
void CRealPlayWidget::stopTouring()
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    if (QWidget *previous = logic->_widgetPlayTour) {
        if (auto *page = qobject_cast<CRealPlayWidget *>(previous)) {
            disconnect(logic, &CGlobalLogic::tourChangeWindowMode, page, &CRealPlayWidget::emitChangeWindowMode);
            page->_mWidgetStatusType = RealPlayWidgetStatus_Normal;
        }
        logic->_widgetPlayTour = nullptr;
    }
}

void CRealPlayWidget::onTriggerFunction(int n)
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    switch (n) {
    case CVToolBtnPanel::kFunctionMaximize:
        emit emitMaximizeWindow(true);
        break;
    case CVToolBtnPanel::kFunctionSaveView: {
        // The dialog lives on the stack and exec blocks until it closes, so onViewSaved runs while
        // the dialog still exists.
        CAddViewProjectDlg dialog(this);
        connect(&dialog, &CAddViewProjectDlg::viewSaved, this, &CRealPlayWidget::onViewSaved);
        dialog.exec();
        break;
    }
    case CVToolBtnPanel::kFunctionTour: {
        // The tour button works as a switch: with a tour running on any page it stops it,
        // otherwise it starts one here.
        if (logic->isTouring()) {
            const int result = logic->stopTour();
            stopTouring();
            // The signal says whether a tour is running, so a failed stop reports true.
            emit emitUpdateTourStatus(result <= 0);
            break;
        }
        const int group = _toolBtnPanel->getTourGroupID();
        // Projects are counted over all groups or in the chosen one, and with none the button is
        // set back without a start.
        const int count = group == CVToolBtnPanel::kAllTourGroups ? logic->getTourGroupCount()
                                                                  : logic->getTourProjectCountByGroupID(group);
        if (count == 0) {
            FancyMessageBox::showMessage(tr("No tour projects"));
            emit emitUpdateTourStatus(false);
            break;
        }
        // The page takes the tour's split changes before the tour starts:
        // the library sends the first one as soon as it has started it.
        stopTouring();
        logic->_widgetPlayTour = this;
        _mWidgetStatusType = RealPlayWidgetStatus_Tour;
        // UniqueConnection keeps the split from being changed twice per step if the connection
        // already exists.
        connect(logic, &CGlobalLogic::tourChangeWindowMode, this, &CRealPlayWidget::emitChangeWindowMode,
                Qt::UniqueConnection);
        const int result = logic->startTour(_nBaseWindowNo, group);
        emit emitUpdateTourStatus(result > 0);
        break;
    }
    default:
        break;
    }
}

void CRealPlayWidget::onViewSaved(QString name)
{
    // The temporary holding the converted name lives until the call has returned, so the pointer
    // into it is valid for that long.
    const int result = CGlobalLogic::Instance()->createViewProject(LocalText::toLocal8(name).constData(),
                                                                   _nBaseWindowNo, _displayWidget->getWindowMode());
    if (result > 0)
        FancyMessageBox::showMessage(tr("View is added success"));
    else if (result == -23)
        FancyMessageBox::showMessage(tr("Edd view error,no video"));
    else if (result == -33)
        FancyMessageBox::showMessage(tr("Edd view error,name is exist"));
}

void CRealPlayWidget::onPlayView(int id)
{
    tagKestrin_ViewProjectInfo view;
    std::memset(&view, 0, sizeof view);
    CGlobalLogic *logic = CGlobalLogic::Instance();
    // The view is read before anything is stopped, so a failed read leaves the page's pictures
    // running.
    if (logic->getViewProjectInfo(id, &view) <= 0) {
        FancyMessageBox::showMessage(tr("Read view info error"));
        return;
    }
    // All 64 windows are stopped, not only the shown ones, since a larger split before may have
    // left videos in the others.
    for (int i = 0; i < kWindowsPerPage; ++i)
        logic->stopRealPlayByWnd(_nBaseWindowNo + i, 0);
    // A stored count that is no mode of the page would leave panes past the
    // page's last window: take the nearest mode that holds it.
    emit emitChangeWindowMode(modeFor(view.nCount));
    for (int i = 0; i < kWindowsPerPage; ++i) {
        const tagKestrin_ProjectVideoInfo &video = view.videoList[i];
        // Entries keep their place: entry 5 on a page with base 64 goes to window 69, and an
        // invalid entry leaves its pane empty.
        if (!video.bValid)
            continue;
        // The same channel may still play on another page, so it is stopped there before it opens
        // here. The stream saved with the view is used unchanged.
        logic->stopRealPlay(video.lDevID, video.nChannel);
        logic->startRealPlay(video.lDevID, video.nChannel, _nBaseWindowNo + i, video.nStream);
    }
}

// ===========================================================================
// Automatic play
// ===========================================================================
void CRealPlayWidget::onAutoRealPlayDevice(long lDevID)
{
    onPlayDevice(lDevID, StreamType_Extra);
}

// Plays the logged-in devices of a group one at a time, each through onPlayDevice, so each gets
// its own memory check and split change.
void CRealPlayWidget::onAutoRealPlayByGroup(long lGroupID, int stream)
{
    auto queue = std::make_shared<std::deque<long>>();
    for (const Kestrin_DeviceInfo &info : GroupLists::devices(lGroupID)) {
        // Devices that are not logged in are skipped, and so are those cloudSnExtraOnly picks out
        // when the main stream is asked for.
        if (info.loginHandle > 0 && !(stream == StreamType_Main && cloudSnExtraOnly(info)))
            queue->push_back(info.ID);
    }
    // Each device's streams get a moment before the next one starts; the
    // pause is a timer, so the GUI thread (and every playing pane) never
    // waits for a whole group.
    auto next = std::make_shared<std::function<void()>>();
    *next = [this, queue, stream, self = std::weak_ptr<std::function<void()>>(next)] {
        if (queue->empty())
            return;
        const long id = queue->front();
        queue->pop_front();
        onPlayDevice(id, stream);
        // No timer is started after the last device, so the function and the queue are then
        // released. With the page as context, destroying it cancels the waiting step.
        if (auto again = self.lock(); again && !queue->empty())
            QTimer::singleShot(kGroupPlayPauseMs, this, [again] { (*again)(); });
    };
    (*next)();
}

// Plays the logged-in devices of all groups in the main stream, without pauses between them. Each
// device begins at the window that the one before left active.
void CRealPlayWidget::onAutoRealPlayDevice()
{
    CGlobalLogic *logic = CGlobalLogic::Instance();
    for (const Kestrin_DeviceGroupInfo &group : GroupLists::groups())
        for (const Kestrin_DeviceInfo &device : GroupLists::devices(group.ID))
            if (device.loginHandle > 0)
                onPlayDevice(device.ID, StreamType_Main);
}

// ===========================================================================
// Showing
// ===========================================================================
void CRealPlayWidget::showEvent(QShowEvent *event)
{
    CDropWidget::showEvent(event);
    m_bFirstShow = true;
    emit emitUpdateTourTaskList();
    // The panes the split shows; the grid keeps the others dark.
    CGlobalLogic::Instance()->setPlaySDKRender(_nBaseWindowNo, _nBaseWindowNo + GetRealPreviewWndCount() - 1, true);
}

void CRealPlayWidget::hideEvent(QHideEvent *event)
{
    CDropWidget::hideEvent(event);
    // Rendering is turned off for the whole range of 64, whatever the split. The streams
    // themselves are not stopped, so the pictures go on when the page is shown again.
    CGlobalLogic::Instance()->setPlaySDKRender(_nBaseWindowNo, _nBaseWindowNo + kWindowsPerPage - 1, false);
}

void CRealPlayWidget::onToggleDeviceTree()
{
    // isHidden tells the tree's own hidden flag, so the switch works even while the page itself is
    // not visible.
    _deviceTreeWidget->setHidden(!_deviceTreeWidget->isHidden());
}

void CRealPlayWidget::onMaximizeWindow()
{
    // The grid's onShowFullScreen is connected to this signal and does the actual change;
    // onNormalWindow sends false the same way.
    emit emitMaximizeWindow(true);
}

void CRealPlayWidget::onNormalWindow()
{
    emit emitMaximizeWindow(false);
}
