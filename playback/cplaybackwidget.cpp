/*
 * Connects the search tabs, the record views, the tool bar, the panes and the gateway, and holds
 * the state they share. A search stops the panes, clears the views and registers one key per
 * tracked channel in m_searchList; the search state signal is sent when that list fills and when
 * it empties. Playback is started through the gateway for a window number, which is _nBaseWindowNo
 * plus the pane's index, and most commands address _nActiveWindowNo. The gateway's reports then
 * drive the panes, the slider and the tool bar. _currentRecordView follows the tool bar's selector
 * and receives play, stop and speed commands.
 */
#include "cplaybackwidget.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "devices/cdevicetreewidget.h"
#include "liveview/cdisplaywidget.h"
#include "playback/cplaybackrecordface.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/cplaybackrecordtime.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybacksearchlocal.h"
#include "playback/cplaybacktoolbtnpanel.h"
#include "playback/ctabwidget.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QMouseEvent>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>

#include <cstring>

namespace {

constexpr int kSliderMax = 1000;
// The same value as CPlaybackSearchDevice::kFaceCode. Queries of this type are not counted as
// running searches.
constexpr int kFaceQueryType = 16;
// The channel number sits above the low 24 bits, which hold the device id, in the value onStoped
// hands to the display.
constexpr int kChannelShift = 24;

// Cuts off the fraction: at a scale of 1.5, 9 pixels become 13.
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// Names one channel of one device; device 3, channel 0 gives "3_0". Entries are added and removed
// by this text, so both sides must build it here.
QString searchKey(long device, int channel)
{
    return QStringLiteral("%1_%2").arg(device).arg(channel);
}

// A two-state icon of a toggle button: `off` while unchecked, `on` checked.
QIcon toggleIcon(const char *off, const char *on)
{
    QIcon icon;
    icon.addFile(CStyleManager::picturePath(QLatin1String(off)), QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(CStyleManager::picturePath(QLatin1String(on)), QSize(), QIcon::Normal, QIcon::On);
    return icon;
}

QToolButton *toggleButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("ToggleButton"));
    b->setCheckable(true);
    b->setToolTip(CPlaybackWidget::tr("Toggle"));
    return b;
}

} // namespace

// The first pane is the active one at the start. connectParts uses the widgets, so buildWidgets
// has to run before it.
CPlaybackWidget::CPlaybackWidget(QWidget *parent, int baseWndNo)
    : CDropWidget(parent), _nActiveWindowNo(baseWndNo), _nBaseWindowNo(baseWndNo)
{
    setObjectName(QStringLiteral("MainWidget_CPlaybackWidget"));
    setAcceptDrops(true);
    buildWidgets();
    connectParts();
}

CPlaybackWidget::~CPlaybackWidget() = default;

void CPlaybackWidget::buildWidgets()
{
    auto *grid = new QGridLayout(this);
    const int m = scaled(3);
    grid->setContentsMargins(m, m, m, m);
    grid->setSpacing(0);

    _displayWidget = new CDisplayWidget(this, 2, _nBaseWindowNo, kPanes);
    _displayWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Four panes, the same as the "Split 4" entry the tool bar starts on.
    _displayWidget->setWindowMode(4);
    _displayWidget->setStyleSheet(QStringLiteral("#CVideoWnd{background-color:rgb(92,101,118);}"));
    grid->addWidget(_displayWidget, 0, 0);

    _playProgress = new QSlider(Qt::Horizontal, this);
    _playProgress->setRange(0, kSliderMax);
    _playProgress->setFixedHeight(scaled(18));
    // Lets eventFilter see the mouse release and turn it into a seek.
    _playProgress->installEventFilter(this);
    grid->addWidget(_playProgress, 1, 0);

    // While it is being built, the bar connects its Open File button to this page's onOpenFile by
    // name, so that slot must keep its name and have no parameters.
    m_toolBar = new CPlaybackToolBtnPanel(this);
    m_toolBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolBar->setFixedHeight(scaled(56));
    grid->addWidget(m_toolBar, 2, 0);

    m_lowerToggle = toggleButton(this);
    m_lowerToggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lowerToggle->setFixedHeight(scaled(9));
    m_lowerToggle->setIconSize(QSize(scaled(192), scaled(9)));
    m_lowerToggle->setIcon(toggleIcon("/icons/PanelUpArrow.png", "/icons/PanelDownArrow.png"));
    grid->addWidget(m_lowerToggle, 3, 0);

    recListView = new CPlaybackRecordList(_nBaseWindowNo, this);
    recTimeView = new CPlaybackRecordTime(_nBaseWindowNo, this);
    recFaceView = new CPlaybackRecordFace(_nBaseWindowNo, this);
    int row = 4;
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from three different pointer types.
    for (CPlaybackRecordBase *view :
         {static_cast<CPlaybackRecordBase *>(recListView), static_cast<CPlaybackRecordBase *>(recTimeView),
          static_cast<CPlaybackRecordBase *>(recFaceView)}) {
        view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        view->setFixedHeight(scaled(150));
        view->hide();
        grid->addWidget(view, row++, 0);
    }
    // The list view matches the "File" entry the tool bar starts on, and the unchecked toggle
    // matches three hidden views.
    _currentRecordView = recListView;
    m_lowerToggle->setChecked(false);

    m_sideToggle = toggleButton(this);
    m_sideToggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_sideToggle->setFixedWidth(scaled(9));
    m_sideToggle->setIconSize(QSize(scaled(9), scaled(192)));
    m_sideToggle->setIcon(toggleIcon("/icons/PanelRightArrow.png", "/icons/PanelLeftArrow.png"));
    // Seven rows: the panes, the slider, the tool bar, the toggle and the three record views in
    // rows 4 to 6. The search tabs span the same rows.
    grid->addWidget(m_sideToggle, 0, 1, 7, 1);

    _tabSearch = new CTabWidget(this);
    _tabSearch->setObjectName(QStringLiteral("TabSearchRecord"));
    _tabSearch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    _tabSearch->setFixedWidth(scaled(220));
    m_searchDevice = new CPlaybackSearchDevice(this);
    m_searchDevice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_searchLocal = new CPlaybackSearchLocal(this);
    m_searchLocal->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    _tabSearch->addTab(m_searchDevice, tr("Device"));
    _tabSearch->addTab(m_searchLocal, tr("Local"));
    _tabSearch->setUsesScrollButtons(false);
    grid->addWidget(_tabSearch, 0, 2, 7, 1);
}

// Runs once, after all widgets exist. Signals sent while they were being built, such as those from
// adding tabs and selector entries, are not heard here, so the parts must start out in states that
// agree with each other.
void CPlaybackWidget::connectParts()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    CPlaybackRecordList *list = recListView;
    CPlaybackRecordTime *time = recTimeView;
    CPlaybackRecordFace *face = recFaceView;
    CPlaybackSearchDevice *device = m_searchDevice;
    CPlaybackSearchLocal *local = m_searchLocal;
    CPlaybackToolBtnPanel *bar = m_toolBar;
    CDisplayWidget *display = _displayWidget;

    // The side toggle works the other way round from the lower one: checked hides the search tabs,
    // while checked below shows the record view.
    connect(m_sideToggle, &QToolButton::toggled, _tabSearch, &QWidget::setHidden);
    connect(m_lowerToggle, &QToolButton::toggled, this, &CPlaybackWidget::onToggleRecordPannel);

    connect(display, &CDisplayWidget::activeWnd, this, &CPlaybackWidget::onActiveWnd);
    connect(display, &CDisplayWidget::activeWnd, time, &CPlaybackRecordTime::onChangeCurrentItem);
    connect(display, &CDisplayWidget::stop, this, &CPlaybackWidget::onStopBtnClicked);
    connect(display, &CDisplayWidget::fullScreenChanged, bar, &CPlaybackToolBtnPanel::onFullScreenChanged);
    connect(display, &CDisplayWidget::setWndModeNum, bar, &CPlaybackToolBtnPanel::onSetWndModeNum);

    connect(this, &CPlaybackWidget::preSearchRecord, list, &CPlaybackRecordList::onClearRecordList);
    connect(this, &CPlaybackWidget::preSearchRecord, time, &CPlaybackRecordTime::onClearRecordList);
    connect(this, &CPlaybackWidget::preSearchRecord, face, &CPlaybackRecordFace::onClearRecordList);
    connect(this, &CPlaybackWidget::searchStateChanged, list, &CPlaybackRecordList::onSearchStateChanged);

    // Checking channels in either tree opens the record panel, and a tree without checked channels
    // closes it. This goes through the toggle, so its arrow stays right.
    connect(local, &CPlaybackSearchLocal::noticeHasSelectedChannels, m_lowerToggle, &QToolButton::setChecked);
    connect(device, &CPlaybackSearchDevice::noticeHasSelectedChannels, m_lowerToggle, &QToolButton::setChecked);
    connect(local, &CPlaybackSearchLocal::preSearchRecord, this, &CPlaybackWidget::onSearchRecord_CloseAllPlayBack);
    connect(device, &CPlaybackSearchDevice::preSearchRecord, this,
            &CPlaybackWidget::onSearchRecord_CloseAllPlayBack);
    // These two questions, and isSearching below, are answered through a bool reference, so the
    // connections have to stay direct; a queued one would answer too late.
    connect(device, &CPlaybackSearchDevice::isDownloading, list, &CPlaybackRecordList::onIsDownloading);
    connect(local, &CPlaybackSearchLocal::isDownloading, list, &CPlaybackRecordList::onIsDownloading);
    connect(device, &CPlaybackSearchDevice::isSearching, this, &CPlaybackWidget::onIsSearching);
    connect(device, &CPlaybackSearchDevice::recordTypeSearch, list, &CPlaybackRecordList::onRecordTypeSearch);
    connect(device, &CPlaybackSearchDevice::recordTypeSearch, time, &CPlaybackRecordTime::onRecordTypeSearch);
    connect(device, &CPlaybackSearchDevice::recordTypeSearch, this, &CPlaybackWidget::onRecordTypeSearch);
    connect(local, &CPlaybackSearchLocal::queryRecord, this, &CPlaybackWidget::onQueryLocalRecord);
    connect(device, &CPlaybackSearchDevice::queryRecord, this, &CPlaybackWidget::onQueryDeviceRecord);
    connect(device, &CPlaybackSearchDevice::queryRecord, face, &CPlaybackRecordFace::onQueryDeviceRecord);

    // The list view gets the results at first; onToggleRecordPanelType moves this connection to
    // the view on show. The page's own connection on the next line stays for good, as the running
    // searches are tracked through it.
    connect(gateway, &CGlobalLogic::recordSearched, list, &CPlaybackRecordList::onRecordSearched);
    connect(gateway, &CGlobalLogic::recordSearched, this, &CPlaybackWidget::onRecordSearched);

    connect(list, &CPlaybackRecordList::playPicture, this, &CPlaybackWidget::onPlayPicture);
    connect(list, &CPlaybackRecordList::playAlarmRecord, this, &CPlaybackWidget::onPlaybackAlarmRecord);
    connect(list, &CPlaybackRecordList::playRecords, this, &CPlaybackWidget::onPlaybackRecordsByFile);
    // onPlaybackRecordsByTime has two overloads, so qOverload has to pick the one that matches the
    // signal.
    connect(time, &CPlaybackRecordTime::playRecords, this,
            qOverload<int, QList<Kestrin_RecordInfo>, QDateTime>(&CPlaybackWidget::onPlaybackRecordsByTime));
    connect(time, &CPlaybackRecordTime::currentItemChanged, this, &CPlaybackWidget::onActiveWnd);
    // A further page from the face view takes the same way as a first query from the search tab.
    connect(face, &CPlaybackRecordFace::searchNextPageRecord, this, &CPlaybackWidget::onQueryDeviceRecord);
    connect(face, &CPlaybackRecordFace::playRecords, this,
            qOverload<QList<tagKestrin_TimeRecordInfo>>(&CPlaybackWidget::onPlaybackRecordsByTime));

    // The Device tab became current before this connection was made, so no signal tells the tool
    // bar about it; the bar's starting source 1 already stands for that tab.
    connect(_tabSearch, &QTabWidget::currentChanged, this, &CPlaybackWidget::onToggleSearchPannelSource);
    connect(_tabSearch, &QTabWidget::currentChanged, list, &CPlaybackRecordList::onGetRecordSource);
    connect(this, &CPlaybackWidget::emitChangeWindowMode, display, &CDisplayWidget::changeWindowMode);

    connect(gateway, &CGlobalLogic::playbackStoped, this, &CPlaybackWidget::onStoped);
    connect(gateway, &CGlobalLogic::playbackFailed, this, &CPlaybackWidget::onPlaybackFailed);
    connect(gateway, &CGlobalLogic::emitChangedStopedStyle, bar, &CPlaybackToolBtnPanel::emitChangedStopedStyle);
    connect(gateway, &CGlobalLogic::emitChangedPausedStyle, bar, &CPlaybackToolBtnPanel::emitChangedPausedStyle);
    connect(gateway, &CGlobalLogic::playbackSlowedSpeed, bar, &CPlaybackToolBtnPanel::onSlowedSpeed);
    connect(gateway, &CGlobalLogic::playbackFastedSpeed, bar, &CPlaybackToolBtnPanel::onFastedSpeed);
    // The page has look signals of its own beside the gateway's. Both end in the same slots, so
    // the last one sent decides the look.
    connect(this, &CPlaybackWidget::playbackSlowedSpeed, bar, &CPlaybackToolBtnPanel::onSlowedSpeed);
    connect(this, &CPlaybackWidget::playbackFastedSpeed, bar, &CPlaybackToolBtnPanel::onFastedSpeed);
    connect(this, &CPlaybackWidget::emitChangedStopedStyle, bar, &CPlaybackToolBtnPanel::emitChangedStopedStyle);
    connect(this, &CPlaybackWidget::emitChangedPausedStyle, bar, &CPlaybackToolBtnPanel::emitChangedPausedStyle);
    connect(this, &CPlaybackWidget::emitChangedPausedStyleFrame, bar,
            &CPlaybackToolBtnPanel::emitChangedPausedStyleFrame);
    connect(gateway, &CGlobalLogic::playbackTimePos, this, &CPlaybackWidget::onPlayTimeChanged);

    connect(bar, &CPlaybackToolBtnPanel::playOrPause, this, &CPlaybackWidget::onPlayOrPause);
    connect(bar, &CPlaybackToolBtnPanel::stop, this, &CPlaybackWidget::onStopBtnClicked);
    connect(bar, &CPlaybackToolBtnPanel::nextFrame, this, &CPlaybackWidget::onNextFrame);
    connect(bar, &CPlaybackToolBtnPanel::preFrame, this, &CPlaybackWidget::onPreFrame);
    connect(bar, &CPlaybackToolBtnPanel::slow, this, &CPlaybackWidget::onSlowBtnClicked);
    connect(bar, &CPlaybackToolBtnPanel::fast, this, &CPlaybackWidget::onFastBtnClicked);

    connect(gateway, &CGlobalLogic::openPlaybackRsp, display, &CDisplayWidget::onOpenVideo);
    connect(gateway, &CGlobalLogic::closePlayBackRsp, display, &CDisplayWidget::onCloseVideo);
    connect(bar, &CPlaybackToolBtnPanel::emitPlayLocalFile, this, &CPlaybackWidget::onPlayLocalFile);
    connect(this, &CPlaybackWidget::emitclosePlayWnd, display, &CDisplayWidget::onCloseVideo);
    // One signal reaches both device trees and the tool bar, so they agree on the source;
    // onToggleSearchPannelSource chooses the value.
    connect(this, &CPlaybackWidget::emitChangeDevicesTree, local->tree(), &CDeviceTreeWidget::onChangeDeviceTreeStatue);
    connect(this, &CPlaybackWidget::emitChangeDevicesTree, device->tree(),
            &CDeviceTreeWidget::onChangeDeviceTreeStatue);
    connect(this, &CPlaybackWidget::emitChangeDevicesTree, bar, &CPlaybackToolBtnPanel::onPlaySourceChanged);
    connect(list, &CPlaybackRecordList::playbackStoped, bar, &CPlaybackToolBtnPanel::emitChangedStopedStyle);
    connect(list, &CPlaybackRecordList::playbackPaused, bar, &CPlaybackToolBtnPanel::emitChangedPausedStyle);
    connect(this, &CPlaybackWidget::emitChangeLocalStyle, bar, &CPlaybackToolBtnPanel::onLocalStyle);
    connect(this, &CPlaybackWidget::emitChangeRemoteStyle, bar, &CPlaybackToolBtnPanel::onRemoteStyle);
    connect(bar, &CPlaybackToolBtnPanel::emitChangeRecordPanelType, this, &CPlaybackWidget::onToggleRecordPanelType);
    connect(bar, &CPlaybackToolBtnPanel::emitChangeRecordPanelType, local,
            &CPlaybackSearchLocal::onChangeRecordPannelType);
    connect(bar, &CPlaybackToolBtnPanel::emitChangeRecordPanelType, device,
            &CPlaybackSearchDevice::onChangeRecordPannelType);
    connect(bar, &CPlaybackToolBtnPanel::changeWindowMode, display, &CDisplayWidget::changeWindowMode);
    // Only the starting receiver: onToggleRecordPanelType replaces it with the chosen view.
    connect(this, &CPlaybackWidget::emitPlayRecord, list, &CPlaybackRecordList::onPlayRecord);
    connect(bar, &CPlaybackToolBtnPanel::changeSelectAllState, list, &CPlaybackRecordList::onSelectAllChanged);
    connect(bar, &CPlaybackToolBtnPanel::download, list, &CPlaybackRecordList::onDownloadBySelect);
    connect(bar, &CPlaybackToolBtnPanel::changeSynPlayState, time, &CPlaybackRecordTime::onSynPlayStateChanged);
    connect(bar, &CPlaybackToolBtnPanel::emitMaximizeWindow, display, &CDisplayWidget::onShowFullScreen);
}

// ---------------------------------------------------------------------------
// Active pane and buttons
// ---------------------------------------------------------------------------
void CPlaybackWidget::SetActiveWndNo(int n)
{
    _nActiveWindowNo = n < _nBaseWindowNo ? _nBaseWindowNo : n;
}

// Only `stop` enables a button. `pause` picks the look of the play button: true shows Pause, false
// shows Play.
void CPlaybackWidget::setPlayBtnEnabled(bool stop, bool pause)
{
    emit emitChangedStopedStyle(stop);
    emit emitChangedPausedStyle(pause);
}

void CPlaybackWidget::resetSpeeds()
{
    emit playbackFastedSpeed(kNormalSpeed);
    emit playbackSlowedSpeed(kNormalSpeed);
}

// Takes a pane index and makes the slider and the tool bar fit that pane. Only playback types 2
// and 3 have a state worth showing; any other type gives the idle look with the slider at 0 and
// normal speed. A state without a branch, such as 3, leaves the bar as it is.
void CPlaybackWidget::onActiveWnd(int index)
{
    SetActiveWndNo(_nBaseWindowNo + index);
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    const int window = _nActiveWindowNo;
    int type = 0;
    const int state = gateway->getPlaybackStaus(window, &type);
    if (type == 2 || type == 3) {
        if (state == 0 || state == -23) {
            setPlayBtnEnabled(true, true);
            _playProgress->setValue(0);
            resetSpeeds();
        } else if (state == 1) {
            setPlayBtnEnabled(true, true);
            const int speed = gateway->getPlaySpeed(window);
            // The same speed goes to both buttons, and each looks it up in its own table: 2048
            // gives Fast its X2 look, while Slow only gets its plain tool tip. 1024 is in both
            // tables and resets both. A speed of 0 or less is not shown.
            if (speed > 0) {
                emit playbackFastedSpeed(speed);
                emit playbackSlowedSpeed(speed);
            }
        } else if (state == 2 || state == 4) {
            setPlayBtnEnabled(true, false);
        }
    } else {
        _playProgress->setValue(0);
        setPlayBtnEnabled(true, false);
        resetSpeeds();
    }
    // The call may come from the time view as well as from the display, so the display is told the
    // pane in either case.
    _displayWidget->onActiveWnd(index);
}

// ---------------------------------------------------------------------------
// Tool bar commands
// ---------------------------------------------------------------------------
void CPlaybackWidget::onPlayOrPause()
{
    int type = 0;
    const int state = CGlobalLogic::Instance()->getPlaybackStaus(_nActiveWindowNo, &type);
    if (state == 3 || state == 0) {
        _currentRecordView->onPlayRecord(activeIndex());
        return;
    }
    emit playbackSlowedSpeed(kNormalSpeed);
    emit playbackFastedSpeed(kNormalSpeed);
    _currentRecordView->onPlayOrPause(activeIndex());
}

// A picture is put up by the display and not played through the gateway, so its pane is closed
// directly. The view's StopPlayback runs in both cases.
void CPlaybackWidget::onStopBtnClicked()
{
    if (m_bPlayPic)
        _displayWidget->onCloseVideo(_nActiveWindowNo);
    _currentRecordView->StopPlayback(_nActiveWindowNo);
}

// The argument is a window number despite its name, as SetActiveWndNo expects one. The stopped
// pane also becomes the active one.
void CPlaybackWidget::onStopPlayBackVideo(int nIndex)
{
    SetActiveWndNo(nIndex);
    onStopBtnClicked();
}

// The play button changes to its Play look before the step, and the view on show decides how to
// step.
void CPlaybackWidget::onNextFrame()
{
    emit emitChangedPausedStyleFrame(false);
    _currentRecordView->onNextFrame(_nActiveWindowNo);
}

// Unlike the forward step this goes straight to the gateway, whichever record view is on show.
void CPlaybackWidget::onPreFrame()
{
    emit emitChangedPausedStyleFrame(false);
    CGlobalLogic::Instance()->playbackPreFrame(_nActiveWindowNo);
}

void CPlaybackWidget::onSlowBtnClicked()
{
    _currentRecordView->onPlaybackSlowed(activeIndex());
}

void CPlaybackWidget::onFastBtnClicked()
{
    _currentRecordView->onPlaybackFasted(activeIndex());
}

// ---------------------------------------------------------------------------
// Starting playback
// ---------------------------------------------------------------------------
void CPlaybackWidget::onOpenFile()
{
    if (_displayWidget->IsCurrentWndPlaying()) {
        FancyMessageBox::showMessage(tr("this window is playing, please close video first"));
        return;
    }
    const QString filter = tr("Record File") + QStringLiteral("(*.h264 *.h265 *.h265x *.avi)");
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else if (TestSeam::autoAnswerModals())
        TestSeam::reportModal("file", tr("Open File"), filter);
    else
        path = QFileDialog::getOpenFileName(this, tr("Open File"), QString(), filter);
    if (path.isEmpty())
        return;
    // The record's file-name field keeps its terminating zero.
    if (LocalText::toLocal8(path).size() >= qsizetype(sizeof(tagKestrin_RecordInfo::sFileName))) {
        FancyMessageBox::showMessage(tr("Open file failed, the record file path was too long"));
        return;
    }
    onPlayLocalFile(path);
}

// Wraps the file in a one-record list, because the gateway starts playback from records. The
// record is zeroed first, so the fields not set here hold 0 and no stray values. The path's length
// is not checked here; both callers do that.
void CPlaybackWidget::onPlayLocalFile(QString path)
{
    tagKestrin_RecordInfo record;
    std::memset(&record, 0, sizeof record);
    LocalText::writeField(record.sFileName, path);
    record.nFileSize = int(path.size());
    CGlobalLogic::Instance()->startPlayback(_nActiveWindowNo, QList<tagKestrin_RecordInfo>{record}, QDateTime());
}

// Checks that none of the channels is already playing, then starts the records in the active pane.
// The first channel found playing ends the attempt with a message, and nothing is started.
void CPlaybackWidget::onPlaybackRecordsByFile(QList<Kestrin_RecordInfo> records)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    for (const Kestrin_RecordInfo &r : std::as_const(records)) {
        // A record with source 0 ends the check for the whole list, and the playback goes on
        // without it.
        if (r.nSource == 0)
            break;
        if (!_displayWidget->IsChannelPlaying(r.lDevID, r.nChannelNo))
            continue;
        Kestrin_DeviceInfo device;
        // Zeroed so that the name reads as empty if the gateway does not fill the structure.
        std::memset(&device, 0, sizeof device);
        gateway->getDeviceInfo(r.lDevID, &device);
        FancyMessageBox::showMessage(tr("Device %1 channel %2 is playing, close this channel first please")
                                         .arg(LocalText::readField(device.name))
                                         .arg(r.nChannelNo + 1));
        return;
    }
    // Taken before ActiveNext, which may move the active pane; the time view must get the pane
    // where this playback started.
    const int index = activeIndex();
    // A result of 0 means that nothing was started, so the tool bar, the active pane and the time
    // view stay as they are.
    if (gateway->startPlayback(_nActiveWindowNo, records, QDateTime()) == 0)
        return;
    setPlayBtnEnabled(true, true);
    _displayWidget->ActiveNext(true);
    recTimeView->onPlayRecordsDirect(index, records);
}

// Starts one record from its own begin time, given in seconds since the epoch. Unlike playback by
// file it neither looks for a playing channel nor moves on to the next pane.
void CPlaybackWidget::onPlaybackAlarmRecord(Kestrin_RecordInfo record)
{
    const QList<Kestrin_RecordInfo> one{record};
    if (CGlobalLogic::Instance()->startPlayback(_nActiveWindowNo, one,
                                                QDateTime::fromSecsSinceEpoch(record.stBeginTime))
        == 0)
        return;
    setPlayBtnEnabled(true, true);
    recTimeView->onPlayRecordsDirect(activeIndex(), one);
}

// The time view names the pane by index, so the playback may start in a pane that is not the
// active one.
void CPlaybackWidget::onPlaybackRecordsByTime(int index, QList<Kestrin_RecordInfo> records, QDateTime time)
{
    if (CGlobalLogic::Instance()->startPlayback(_nBaseWindowNo + index, records, time) > 0)
        setPlayBtnEnabled(true, true);
}

// The face view gives no pane, so its ranges play in the active one, without a start time.
void CPlaybackWidget::onPlaybackRecordsByTime(QList<tagKestrin_TimeRecordInfo> ranges)
{
    if (CGlobalLogic::Instance()->startPlayback(_nActiveWindowNo, ranges, QDateTime()) > 0)
        setPlayBtnEnabled(true, true);
}

void CPlaybackWidget::onPlayPicture(char *filePath)
{
    // Tells Stop and the next search that the display has to close the pane.
    m_bPlayPic = true;
    _displayWidget->showPlaybackPicture(_nActiveWindowNo, filePath);
}

// ---------------------------------------------------------------------------
// Searches
// ---------------------------------------------------------------------------
void CPlaybackWidget::addSearchKey(long device, int channel)
{
    m_searchList.append(searchKey(device, channel));
    if (m_searchList.size() == 1)
        emit searchStateChanged(true);
}

int CPlaybackWidget::onQueryLocalRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end,
                                        int type)
{
    // The key must be in the list before the call: local results arrive during it, and the closing
    // one is handled by onRecordSearched, which would find nothing to remove if the key were added
    // afterwards.
    if (lDevID >= 0)
        addSearchKey(lDevID, nChannel);
    return CGlobalLogic::Instance()->queryLocalRecordByChannel(lDevID, nChannel, begin, end, type);
}

// Sends one channel's query to the gateway. Keys go into both lists before the call, so that an
// answer arriving early still finds them. m_deviceSearches marks a key whose end comes through the
// callback rather than through recordSearched. Face queries enter neither list, so they do not
// count for isSearching.
void CPlaybackWidget::onQueryDeviceRecord(long lDevID, int nChannel, const QDateTime &begin, const QDateTime &end,
                                          int type, int nSearchNum, int nStreamType)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (lDevID < 0) {
        // The batch marker: no channel, nothing to wait for.
        gateway->queryDeviceRecordByChannel(lDevID, nChannel, begin, end, type, nSearchNum, nStreamType);
        return;
    }
    const bool face = type == kFaceQueryType;
    const QString key = searchKey(lDevID, nChannel);
    if (!face) {
        addSearchKey(lDevID, nChannel);
        m_deviceSearches.append(key);
    }
    gateway->queryDeviceRecordByChannel(
        lDevID, nChannel, begin, end, type, nSearchNum, nStreamType, this,
        [this, key, face](const CRequestEnd &ended) { deviceQueryEnded(key, !face, face, ended); });
}

void CPlaybackWidget::deviceQueryEnded(const QString &key, bool tracked, bool face, const CRequestEnd &end)
{
    // The record views tell what the device answered with a code; a search
    // the device did not answer, refused at once or answered with 0 is
    // told here (the face view tells none).
    const bool viewTells =
        end.taken() || (end.fate == CRequestEnd::RefusedInAnswer && end.result < 0 && !face);
    if (!viewTells)
        FancyMessageBox::showMessage(CGlobalLogic::parseError(end.result));
    if (!tracked)
        return;
    // Both lists lose the key together; the last key to go reports that the whole search is over.
    m_deviceSearches.removeOne(key);
    m_searchList.removeOne(key);
    if (m_searchList.isEmpty())
        emit searchStateChanged(false);
}

// A positive result announces a record and more may follow; 0 or less ends the channel's search.
// Only local searches are ended here.
void CPlaybackWidget::onRecordSearched(long lDevID, long lChannel, Kestrin_RecordInfo, int nRes)
{
    if (nRes > 0)
        return;
    const QString key = searchKey(lDevID, int(lChannel));
    // A device search ends with what the gateway tells of it.
    if (m_deviceSearches.contains(key))
        return;
    m_searchList.removeOne(key);
    if (m_searchList.isEmpty())
        emit searchStateChanged(false);
}

void CPlaybackWidget::onIsSearching(bool &bSearching)
{
    bSearching = !m_searchList.isEmpty();
}

void CPlaybackWidget::onRecordTypeSearch(int nRecordType)
{
    m_nRecordType = nRecordType;
}

// Run by the preSearchRecord of both search tabs, before their first query. The panes are stopped
// first and the three views cleared after that, so no playback is left running from a record that
// has gone from its view.
void CPlaybackWidget::onSearchRecord_CloseAllPlayBack()
{
    // Every pane stops, whatever the view on show would address.
    for (int k = 0; k < kPanes; ++k) {
        const int window = _nBaseWindowNo + k;
        if (m_bPlayPic)
            _displayWidget->onCloseVideo(window);
        else
            CGlobalLogic::Instance()->stopPlaybackByWnd(window);
    }
    m_bPlayPic = false;
    emit preSearchRecord();
}

// ---------------------------------------------------------------------------
// Position and seek
// ---------------------------------------------------------------------------
void CPlaybackWidget::onPlayTimeChanged(long window, long position, long time)
{
    if (position == -1) {
        emit emitclosePlayWnd(int(window));
        emit emitChangedStopedStyle(true);
        // The slider is hidden in every view but the list, so after the end the button shows Play
        // in the list view and keeps the Pause look in the others.
        emit emitChangedPausedStyle(_playProgress->isHidden());
        _playProgress->setValue(0);
        return;
    }
    recTimeView->setItemCurrentTime(int(window - _nBaseWindowNo), QDateTime::fromSecsSinceEpoch(time));
    if (!_playProgress->isHidden() && window == _nActiveWindowNo)
        _playProgress->setValue(int(position));
}

// The argument is a slider position from 0 to 1000 as eventFilter passes it, not a time, whatever
// its name says.
void CPlaybackWidget::onSeek(int timet)
{
    CGlobalLogic::Instance()->seekPlaybackByWnd(_nActiveWindowNo, static_cast<unsigned long>(timet));
}

// Makes the slider jump to the point where the mouse is released. With a width of 500, a release
// at x = 125 gives 125 / 500 * 1000 = 250. One at x = 520 gives 1040, which is held to 1000, and
// one at x = -10 gives -20, which becomes 0.
bool CPlaybackWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _playProgress && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const int width = _playProgress->width();
        if (width > 0) {
            const double x = mouse->position().x();
            const int span = _playProgress->maximum() - _playProgress->minimum();
            // A release beside the groove still lands on one of its ends.
            const int v = qBound(_playProgress->minimum(),
                                 int(x / width * span + _playProgress->minimum()), _playProgress->maximum());
            // A release on the present value asks for no seek.
            if (v != _playProgress->value()) {
                _playProgress->setValue(v);
                onSeek(v);
            }
        }
    }
    // The release is not swallowed here; it goes on to the base class like every other event.
    return CDropWidget::eventFilter(watched, event);
}

// Serves both ways: true closes the pane and resets the speed looks, false reports a pane that has
// opened.
void CPlaybackWidget::onStoped(bool stopped, long deviceId, int channel, int window)
{
    if (stopped) {
        _displayWidget->onCloseVideo(window);
        emit playbackSlowedSpeed(kNormalSpeed);
        emit playbackFastedSpeed(kNormalSpeed);
        return;
    }
    // The report names the pane that opened; by now the active pane may have
    // moved on.
    _displayWidget->onOpenVideo(window, long(channel) << kChannelShift | deviceId);
}

// A playback of one of the page's panes that ended without being asked to
// (its device's connection went) or was refused: the stop report has closed
// the pane like any stop; the operator hears why.
void CPlaybackWidget::onPlaybackFailed(int window, int result)
{
    // The gateway's reports are not limited to this page, so windows outside its range are
    // ignored; with base 100 and four panes, only 100 to 103 would count.
    if (window < _nBaseWindowNo || window >= _nBaseWindowNo + kPanes)
        return;
    // The slider belongs to the active pane, so a failure in another pane leaves it alone.
    if (window == _nActiveWindowNo)
        _playProgress->setValue(0);
    FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
}

// ---------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------
void CPlaybackWidget::onToggleSearchPannelSource(int index)
{
    if (index >= 0)
        emit emitChangeDevicesTree(index == 0 ? 1 : 0);
}

void CPlaybackWidget::onToggleRecordPannel(bool visible)
{
    _currentRecordView->setVisible(visible);
}

// Makes another record view current: 0 is the list, 1 the time view, 2 the face view. Other
// numbers, such as the -1 of an empty selector, change nothing.
void CPlaybackWidget::onToggleRecordPanelType(int type)
{
    CPlaybackRecordBase *views[] = {recListView, recTimeView, recFaceView};
    if (type < 0 || type > 2)
        return;
    CPlaybackRecordBase *old = _currentRecordView;
    CPlaybackRecordBase *next = views[type];
    // Views are swapped on screen only if the panel is open. When it is folded they all stay
    // hidden, and the lower toggle later shows the new one.
    if (!old->isHidden()) {
        for (CPlaybackRecordBase *v : views)
            if (v != next)
                v->hide();
        next->show();
    }
    _playProgress->setVisible(type == 0);
    _currentRecordView = next;

    // Drops every receiver of the signal, so that only the chosen view is asked to play.
    disconnect(this, &CPlaybackWidget::emitPlayRecord, nullptr, nullptr);
    connect(this, &CPlaybackWidget::emitPlayRecord, next, &CPlaybackRecordBase::onPlayRecord);

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // Each call names its receiver, so the page's own connection to recordSearched survives. All
    // three views are cut off first, the next one included: if the same type is chosen again, a
    // second connection would deliver every record twice.
    disconnect(gateway, &CGlobalLogic::recordSearched, recListView, &CPlaybackRecordList::onRecordSearched);
    disconnect(gateway, &CGlobalLogic::recordSearched, recTimeView, &CPlaybackRecordTime::onRecordSearched);
    disconnect(gateway, &CGlobalLogic::recordSearched, recFaceView, &CPlaybackRecordFace::onRecordSearched);
    switch (type) {
    case 0:
        connect(gateway, &CGlobalLogic::recordSearched, recListView, &CPlaybackRecordList::onRecordSearched);
        break;
    case 1:
        connect(gateway, &CGlobalLogic::recordSearched, recTimeView, &CPlaybackRecordTime::onRecordSearched);
        break;
    default:
        connect(gateway, &CGlobalLogic::recordSearched, recFaceView, &CPlaybackRecordFace::onRecordSearched);
        break;
    }
}
