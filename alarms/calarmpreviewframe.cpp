/*
 * Turns alarm reports into short live views. An alarm enters at onDeviceAlarm, which reads the
 * channel's linkage, sends its PTZ order and, when video is asked for, picks a pane; openPane
 * starts the stream and a one-second timer, and timerEvent counts the pane down to closeFrame. The
 * map m_previewList links these steps: a record is made on a pane's first use, marked idle rather
 * than removed, and freed by the destructor. When the gateway reports a closed window,
 * onCloseVideo hides the dialog once no record is busy, and the next alarm with video shows it
 * again.
 */
#include "calarmpreviewframe.h"

#include "core/alarmphase.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "liveview/videownd/cvideownd.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"
#include "shell/framelesswidget.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimerEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int kTitleHeight = 40;
constexpr int kGridThirdValue = 6;
constexpr int kToggleHeight = 9;
constexpr int kToggleIconWidth = 192;
constexpr int kInfoFrameHeight = 130;
constexpr int kTableHeight = 120;
constexpr int kMinWidth = 800;
constexpr int kMinHeight = 650;
constexpr int kPaneTypeNormal = 0;
constexpr int kMainStream = 0;
constexpr int kStopByUser = 0;
constexpr int kBusy = 1;
constexpr int kIdle = 0;
constexpr int kNeutralColour = 64;
constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;

// Pane counts the grid offers, by layout index.
constexpr std::array<int, 5> kLayouts{1, 4, 6, 8, 9};

struct Column
{
    const char *header;
    int width;
};
// The order must match the ColNo..ColPtz enum below, because headings and widths are laid out by
// position here while showAlarmInfo fills the cells by enum value. With fewer than kColumns
// entries the rest would get a null heading and width 0.
constexpr Column kColumnDefs[CAlarmPreviewFrame::kColumns] = {
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "No."), 50},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "Device Name"), 100},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "Show Time"), 80},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "Channel"), 80},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "Alarm Type"), 150},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "Alarm Time"), 135},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "Record"), 80},
    {QT_TRANSLATE_NOOP("CAlarmPreviewFrame", "PTZ Activation"), 135},
};

enum { ColNo, ColName, ColShowTime, ColChannel, ColType, ColTime, ColRecord, ColPtz };

} // namespace

QString CAlarmPreviewFrame::alarmTypeName(int subType)
{
    // Built once, on the first call, so the names keep the language that was active then. The
    // position is the sub-type: 2 gives "Motion Detect", while 10 or -1 gives an empty string.
    // Each text is also its translation key, so a changed text no longer finds its translation.
    static const QStringList names{
        tr("Video Loss"),  tr("Exteranl"),   tr("Motion Detect"), tr("VideoAnalyse"), tr("Video Blind"),
        tr("Disk  Full"),  tr("Disk Error"), tr("Blur Check"),    tr("Human Detect"), tr("Face Detect"),
    };
    return subType >= 0 && subType < names.size() ? names.at(subType) : QString();
}

CAlarmPreviewFrame::CAlarmPreviewFrame(QWidget *parent, int baseIndex)
    : QDialog(parent)
    , m_baseIndex(baseIndex)
{
    setWindowFlags((Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("BoxDialog_CTourProjectConfig"));
    setWindowTitle(tr("Alarm Preview"));
    setWindowIcon(QIcon(CStyleManager::styleDir() + QStringLiteral("/icons/zorvik.png")));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 5);
    layout->setSpacing(0);

    m_titleBar = new CDialogTitle(this);
    m_titleBar->setFixedHeight(kTitleHeight);
    m_titleBar->initUI(CStyleManager::styleDir());
    m_titleBar->setTextColor(CStyleManager::titleTextColor());
    m_titleBar->setTitle(tr("Alarm Preview"));
    layout->addWidget(m_titleBar);

    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    layout->addLayout(grid);

    m_videoWnd = new CVideoWnd(this);
    m_videoWnd->Init(Map_Wnd, kPanes, kGridThirdValue);
    m_videoWnd->SetShowWndNum(kPanes); // makes the nine panes
    m_videoWnd->SetShowWndNum(1);
    m_videoWnd->SetActiveWnd(0);
    m_videoWnd->setWndProportionEnable(true);
    m_videoWnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    grid->addWidget(m_videoWnd, 0, 0, 1, 2);

    m_toggleButton = new QToolButton(this);
    m_toggleButton->setObjectName(QStringLiteral("ToggleButton"));
    m_toggleButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toggleButton->setFixedHeight(kToggleHeight);
    m_toggleButton->setCheckable(true);
    m_toggleButton->setToolTip(tr("Toggle"));
    QIcon toggleIcon;
    toggleIcon.addFile(CStyleManager::styleDir() + QStringLiteral("/icons/PanelUpArrow.png"), QSize(), QIcon::Normal,
                       QIcon::Off);
    toggleIcon.addFile(CStyleManager::styleDir() + QStringLiteral("/icons/PanelDownArrow.png"), QSize(), QIcon::Normal,
                       QIcon::On);
    m_toggleButton->setIcon(toggleIcon);
    m_toggleButton->setIconSize(QSize(kToggleIconWidth, kToggleHeight));
    grid->addWidget(m_toggleButton, 1, 0, 1, 2);
    connect(m_toggleButton, &QToolButton::clicked, this, &CAlarmPreviewFrame::onToggleDeviceTree);

    _infoFrame = new QFrame(this);
    _infoFrame->setFixedHeight(kInfoFrameHeight);
    _infoFrame->hide();

    m_model = new QStandardItemModel(0, kColumns, this);
    QStringList headers;
    for (const Column &c : kColumnDefs)
        headers << tr(c.header);
    m_model->setHorizontalHeaderLabels(headers);
    m_tableView = new QTableView(this);
    m_tableView->setFixedHeight(kTableHeight);
    m_tableView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tableView->setModel(m_model);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < kColumns; ++c)
        m_tableView->setColumnWidth(c, kColumnDefs[c].width);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->verticalHeader()->hide();
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setAlternatingRowColors(true);
    layout->addWidget(m_tableView);

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // Each pane gets its own library window before an alarm can use it. With m_baseIndex 0 the
    // loop runs w from 384 to 392, and the subtraction turns w back into pane 0 to 8 for the
    // handle.
    for (int w = windowOf(0); w <= windowOf(kPanes - 1); ++w) {
        gateway->createPlayWindow(w, m_videoWnd->GetHWND(w - m_baseIndex - kWindowOffset), kPaneTypeNormal);
        ++m_nCreatedWindowNum;
    }

    connect(m_titleBar, &CDialogTitle::closed, this, &CAlarmPreviewFrame::on_closed_slots);
    connect(gateway, &CGlobalLogic::alarmInfo, this, &CAlarmPreviewFrame::onDeviceAlarm);
    connect(gateway, &CGlobalLogic::closeVideoRsp, this, &CAlarmPreviewFrame::onCloseVideo);
    connect(m_videoWnd, &CVideoWnd::wndBtnClicked, this, &CAlarmPreviewFrame::onVideoOpration);

    // Any spot no child covers drags the dialog, as a caption would.
    BoxDialog::enableCaptionDrag(this);
    setMinimumSize(kMinWidth, kMinHeight);
}

CAlarmPreviewFrame::~CAlarmPreviewFrame()
{
    qDeleteAll(m_previewList);
    m_previewList.clear();
}

// ---------------------------------------------------------------------------
// Alarms
// ---------------------------------------------------------------------------
void CAlarmPreviewFrame::onDeviceAlarm(Kestrin_LogInfo a)
{
    // The linkage has a unit for each sub-type it knows; anything else is
    // not an alarm this frame can act on.
    if (a.subType < 0 || a.subType >= AlarmTypeNum)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // A failed read leaves the record's defaults: no video, no PTZ action.
    AlarmSettings settings;
    gateway->getDeviceAlarmSettingConfig(a.lDevID, a.nChannel, &settings);
    const AlarmUnit &u = settings._alarm[a.subType];

    // The end of an alarm does nothing here: a pane already open runs on until its show time is
    // over.
    if (AlarmPhase::ends(a))
        return;

    // Nobody watches a link's PTZ order: its failure is logged, not shown.
    const auto logged = [device = long(a.lDevID), channel = int(a.nChannel)](const CRequestEnd &end) {
        if (!end.taken())
            qWarning("alarm link PTZ order to device %ld channel %d failed: %d", device, channel, end.result);
    };
    // Type 1 goes to the preset and type 2 starts the cruise that _nPTZParam names; another value
    // sends nothing. The order goes out before the video test, so a channel whose linkage has no
    // pop-up still moves, and a repeated alarm sends it again.
    if (u._nPTZType == 1)
        gateway->ptzAlarmControl(a.lDevID, a.nChannel, kPtzGotoPreset, u._nPTZParam, kPtzStep, nullptr, logged);
    else if (u._nPTZType == 2)
        gateway->ptzAlarmControl(a.lDevID, a.nChannel, kPtzCruiseStart, u._nPTZParam, kPtzStep, nullptr, logged);

    if (!u._bShowVideo)
        return;

    // First look for a pane that already holds this channel, so that a repeated alarm extends that
    // view instead of opening a second one.
    int pane = -1;
    for (AlarmPreviewInfo *info : std::as_const(m_previewList)) {
        if (info->lDeviceID == a.lDevID && info->nChannelNo == a.nChannel) {
            pane = info->nWndNo;
            break;
        }
    }

    if (pane >= 0) {
        AlarmPreviewInfo *info = m_previewList.value(pane);
        info->nTotalTimes = u._nShowTime;
        if (info->nStatus == kBusy)
            info->nCurrentTimes = 0; // the countdown starts over
        else
            openPane(pane, a.lDevID, a.nChannel, u._nShowTime);
    } else {
        // Records are made for panes 0, 1, 2 and so on without gaps and stay in the map, so its
        // size is the first unused pane. An idle pane goes first: with panes 0 to 2 recorded and
        // pane 1 idle the size gives 3, but the loop settles on 1. With panes 0 to 3 all busy it
        // stays 4, and changeWndNum(4) below widens the grid to six.
        pane = int(m_previewList.size());
        for (AlarmPreviewInfo *info : std::as_const(m_previewList)) {
            if (info->nStatus != kBusy) {
                pane = info->nWndNo;
                break;
            }
        }
        if (pane >= m_nCreatedWindowNum)
            pane = 0; // every pane is busy: pane 0's alarm gives way
        else if (pane >= m_nCurrentWndNum)
            changeWndNum(pane);
        openPane(pane, a.lDevID, a.nChannel, u._nShowTime);
    }

    showAlarmInfo(pane, a);
    m_videoWnd->SetActiveWnd(pane);
    m_videoWnd->SetShowWndNum(m_nCurrentWndNum);
    if (!isVisible())
        show();
}

AlarmPreviewInfo *CAlarmPreviewFrame::recordOf(int pane)
{
    // The reference is the map's own slot, so the assignment below stores the new record there.
    // operator[] first adds a null for a missing pane, and the loops over the map read records
    // without a null check; other methods must therefore look panes up with value(), which adds
    // nothing.
    AlarmPreviewInfo *&info = m_previewList[pane];
    if (!info)
        info = new AlarmPreviewInfo;
    return info;
}

void CAlarmPreviewFrame::openPane(int pane, long deviceId, int channel, int showTime)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    AlarmPreviewInfo *info = recordOf(pane);
    // The pane is being taken over from another alarm. Its stream is stopped first, and its timer
    // must be killed before nTimerID is overwritten below, or it would keep firing with no record
    // left to match it.
    if (info->nStatus == kBusy) {
        gateway->stopRealPlayByWnd(windowOf(pane), kStopByUser);
        stopTimer(info);
    }
    info->lDeviceID = deviceId;
    info->nChannelNo = channel;
    info->nCurrentTimes = 0;
    info->nTotalTimes = showTime;
    info->nStatus = kBusy;
    info->nWndNo = pane;
    gateway->startRealPlay(deviceId, channel, windowOf(pane), kMainStream);
    m_videoWnd->SetWndStatus(m_videoWnd->HandleFromeIndex(pane), kBusy);
    info->nTimerID = startTimer(kTickMs);
}

void CAlarmPreviewFrame::stopTimer(AlarmPreviewInfo *info)
{
    // Timer ids are positive, so both the 0 of a new record and the -1 set here mean that no timer
    // runs. A second call does nothing, which matters because timerEvent stops the timer and
    // closeFrame then does so again.
    if (info->nTimerID > 0)
        killTimer(info->nTimerID);
    info->nTimerID = -1;
}

bool CAlarmPreviewFrame::anyBusy() const
{
    for (const AlarmPreviewInfo *info : m_previewList)
        if (info->nStatus == kBusy)
            return true;
    return false;
}

// ---------------------------------------------------------------------------
// Table
// ---------------------------------------------------------------------------
void CAlarmPreviewFrame::setCell(int row, int column, const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(kCentred);
    m_model->setItem(row, column, item);
}

void CAlarmPreviewFrame::showAlarmInfo(int nIndex, Kestrin_LogInfo a)
{
    if (nIndex < 0 || nIndex >= kPanes)
        return;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo device;
    if (gateway->getDeviceInfo(a.lDevID, &device) <= 0)
        return;
    // Row n belongs to pane n, and one call adds at most one row. With one row present, pane 1
    // gets the second row, while pane 3 still has none after the insertion and is skipped.
    if (m_model->rowCount() < nIndex + 1)
        m_model->insertRow(m_model->rowCount());
    // The row may still be missing when panes were filled out of order;
    // nothing is written past the table's end.
    if (nIndex >= m_model->rowCount())
        return;

    setCell(nIndex, ColNo, QStringLiteral("%1").arg(nIndex + 1));
    setCell(nIndex, ColName, LocalText::readField(device.name));
    setCell(nIndex, ColChannel, QStringLiteral("%1").arg(a.nChannel));
    setCell(nIndex, ColType, alarmTypeName(a.subType));
    const QDateTime when(QDate(a.time.year, a.time.month, a.time.day),
                         QTime(a.time.hour, a.time.minute, a.time.second));
    setCell(nIndex, ColTime, when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));

    AlarmSettings settings;
    gateway->getDeviceAlarmSettingConfig(a.lDevID, a.nChannel, &settings);
    const AlarmUnit &u = settings._alarm[a.subType >= 0 && a.subType < AlarmTypeNum ? a.subType : 0];
    setCell(nIndex, ColShowTime, QStringLiteral("%1 S").arg(u._nShowTime));
    setCell(nIndex, ColRecord, u._bRecord ? QStringLiteral("%1 S").arg(u._nRecordTime) : QStringLiteral("NONE"));
    QString ptz = QStringLiteral("NONE");
    if (u._nPTZType == 1)
        ptz = QStringLiteral("%1 - %2").arg(tr("Preset")).arg(u._nPTZParam);
    else if (u._nPTZType == 2)
        ptz = QStringLiteral("%1 - %2").arg(tr("Cruise")).arg(u._nPTZParam);
    setCell(nIndex, ColPtz, ptz);
}

// ---------------------------------------------------------------------------
// Panes
// ---------------------------------------------------------------------------
void CAlarmPreviewFrame::changeWndNum(int nWndNum)
{
    // The argument is a pane number, not a count: the result is the smallest offered layout that
    // contains that pane. Pane 0 needs 1, panes 1 to 3 need 4, panes 4 and 5 need 6, panes 6 and 7
    // need 8, and pane 8 needs 9. From 9 on there is no such pane and the layout stays as it is.
    int count = 0;
    if (nWndNum < 1)
        count = 1;
    else if (nWndNum < 4)
        count = 4;
    else if (nWndNum < 6)
        count = 6;
    else if (nWndNum < 8)
        count = 8;
    else if (nWndNum < 9)
        count = 9;
    else
        return;
    m_videoWnd->SetShowWndNum(count);
    m_nCurrentWndNum = count;
}

void CAlarmPreviewFrame::setWindowMode(int nIndex)
{
    if (nIndex < 0 || nIndex >= int(kLayouts.size()))
        return;
    m_videoWnd->SetShowWndNum(kLayouts[size_t(nIndex)]);
    m_nCurrentWndNum = kLayouts[size_t(nIndex)];
}

void CAlarmPreviewFrame::onSelectWndLayout(int nIndex)
{
    setWindowMode(nIndex);
}

void CAlarmPreviewFrame::closeFrame(int nIndex)
{
    CGlobalLogic::Instance()->stopRealPlayByWnd(windowOf(nIndex), kStopByUser);
    // value() gives null for a pane never used and adds no entry. The library window has been told
    // to stop by then in either case.
    AlarmPreviewInfo *info = m_previewList.value(nIndex);
    if (!info)
        return;
    stopTimer(info);
    // Forgetting the device makes a later alarm of that channel search for a free pane again.
    // nWndNo is kept, because onDeviceAlarm reads it to learn which pane it can reuse.
    info->lDeviceID = 0;
    info->nChannelNo = 0;
    info->nStatus = kIdle;
    if (nIndex < m_model->rowCount())
        for (int c = ColName; c < kColumns; ++c)
            setCell(nIndex, c, QStringLiteral("NONE"));
}

void CAlarmPreviewFrame::onVideoOpration(void *hWnd, Btn_Type_EX operation)
{
    if (operation != Btn_Stop_EX)
        return;
    const int pane = m_videoWnd->IndexFromHandle(hWnd);
    if (pane >= 0 && pane < kPanes)
        closeFrame(pane);
}

void CAlarmPreviewFrame::onCloseVideo(int nIndex)
{
    // The gateway reports the library's window number. With m_baseIndex 0, window 386 is pane 2,
    // while window 5 gives -379, which is not one of this frame's panes and must not reach
    // GetHWND.
    const int pane = nIndex - m_baseIndex - kWindowOffset;
    const bool ours = pane >= 0 && pane < kPanes;
    if (ours) {
        void *hWnd = m_videoWnd->GetHWND(pane);
        m_videoWnd->SetWndStatus(hWnd, kIdle);
        m_videoWnd->updateWnd(hWnd);
        m_videoWnd->SetWndTitle(hWnd, QString());
        m_videoWnd->resetWnd(hWnd);
        m_videoWnd->SetWndParam(hWnd, 0);
    }
    m_videoWnd->setCurrentColor(kNeutralColour, kNeutralColour, kNeutralColour, kNeutralColour);
    if (ours)
        m_videoWnd->SetSoundState(m_videoWnd->GetHWND(pane), false);

    if (!anyBusy()) {
        changeWndNum(1);
        accept();
    }
}

void CAlarmPreviewFrame::on_closed_slots()
{
    const QList<int> panes = m_previewList.keys();
    for (int pane : panes)
        if (m_previewList.value(pane)->nStatus == kBusy)
            closeFrame(pane);
    accept();
}

void CAlarmPreviewFrame::onToggleDeviceTree()
{
    // isHidden() tells only whether the table itself was hidden; isVisible() would also be false
    // whenever the dialog is not on screen.
    m_tableView->setVisible(m_tableView->isHidden());
}

void CAlarmPreviewFrame::onShowFullScreen(bool fullScreen)
{
    m_bFullScreen = fullScreen;
    if (fullScreen)
        showMaximized();
    else
        showNormal();
}

void CAlarmPreviewFrame::timerEvent(QTimerEvent *event)
{
    for (AlarmPreviewInfo *info : std::as_const(m_previewList)) {
        if (info->nTimerID != event->timerId())
            continue;
        // The count before this tick is compared. With a show time of 2 the ticks see 0, 1 and 2,
        // so the pane closes on the third, about three seconds after it opened if no alarm
        // restarts the count; with 0 it closes on the first.
        const int counted = info->nCurrentTimes++;
        if (counted >= info->nTotalTimes) {
            stopTimer(info);
            closeFrame(info->nWndNo);
        }
        return;
    }
    QDialog::timerEvent(event);
}

// ---------------------------------------------------------------------------
// Frameless look
// ---------------------------------------------------------------------------
bool CAlarmPreviewFrame::eventFilter(QObject *watched, QEvent *event)
{
    return QDialog::eventFilter(watched, event);
}

void CAlarmPreviewFrame::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}

void CAlarmPreviewFrame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    BoxDialog::applyRoundedMask(this, CMainIni::currentBoxDialogTitleArcR());
}
