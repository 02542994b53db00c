/*
 * Shows one decoder's channels as a grid of panes and turns what the user does there into previews
 * and configuration writes. setDecoder has to come first: it stores the id by which the other
 * methods read the device, fills the labels and picks the grid size. A split leaves through
 * sendSplit and ends in splitDone, whether refused at once, answered, expired or settled; until
 * then the controls are disabled and further split requests return early. A dropped camera takes a
 * separate, synchronous path from eventFilter through onDropEvent to onSetDigiChlCfg. Panes,
 * labels and play windows share one index throughout, so pane 5 plays in window 325.
 */
#include "cdecoderdisplaybox.h"

#include "dragrows.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/recordflag.h"
#include "core/splitanswers.h"
#include "devices/devicemodelroles.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/videownd/bars/cmonitortoolbar.h"
#include "liveview/videownd/cvideownd.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/cvideowindow.h"
#include "liveview/videownd/qsubwidget.h"
#include "shell/cstylemanager.h"
#include "shell/ctitlebar.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"
#include "shell/ownedwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QDropEvent>
#include <QGridLayout>
#include <QMenu>
#include <cstring>
#include <utility>

namespace {

// These are the counts paneCountFor can return and splitFits has cases for, with 1 left to its
// default. A count added only here would pass splitFits for every decoder, because that default
// returns true.
constexpr int kSplits[] = {1, 4, 6, 8, 9, 16, 25, 36, 64};
constexpr int kSplitButtonsOnly = 2;
constexpr int kGridVersion = 6;
constexpr int kPanesAtStart = 36;
constexpr int kTitleHeightPx = 20;
constexpr int kSplitBarHeightPx = 50;
constexpr int kPaneTypeNormal = 0;
constexpr int kStopByUser = 0;
constexpr int kPlaying = 1;
constexpr int kSingleLink = 0;
// Pane indices start at 0, so -1 cannot be mistaken for a single pane when it is passed as the
// channel of a split.
constexpr int kWholeSplit = -1;
constexpr int kSplitAnswerChannel = 0; // the gateway sends every split on channel 0
constexpr int kAfterReboot = -100;
constexpr int kDecoderCameraIpc = 0;
constexpr int kDecoderCameraRecorder = 1;
constexpr int kChannelRow = 2; // NodeTypeRole of a video channel row
const QColor kPaneGround(24, 28, 34);
constexpr int kBoxDialogBack = 32; // skin colour "#BoxDialogBack"

// The cast drops the fraction: 50 at a scale of 1.25 gives 62.
int scaled(int designPx)
{
    return int(designPx * CMainIni::GetGuiScale());
}

bool readDevice(long id, Kestrin_DeviceInfo *info)
{
    return CGlobalLogic::Instance()->getDeviceInfo(id, info) > 0;
}

int channelsOf(const Kestrin_DeviceInfo &info)
{
    return info.channelCount();
}

// The clamp keeps "pane index minus analog count" inside the digital table for panes 0 to 63: a
// negative count becomes 0, and 70 becomes 64, which leaves no digital pane.
int analogOf(const Kestrin_DeviceInfo &info)
{
    return qBound(0, int(info.analogChanNum), CDecoderDisplayBox::kMaxPanes);
}

} // namespace

CDecoderDisplayBox::CDecoderDisplayBox(QWidget *parent)
    : QFrame(parent)
    , m_cfg(std::make_unique<tagKestrin_DigitalChannelConfig>())
{
    // The list must hold all 64 entries before registerPanes runs below, since that reads it with
    // at() and setLabel assigns by index.
    for (int i = 0; i < kMaxPanes; ++i)
        m_labels << QString();

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(1, 1, 1, 0);
    layout->setSpacing(0);

    m_titleBar = new CDialogTitle(this);
    m_titleBar->initUI(CStyleManager::styleDir());
    m_titleBar->setTextColor(CStyleManager::titleTextColor());
    m_titleBar->setTitle(QString());
    m_titleBar->setFixedHeight(scaled(kTitleHeightPx));
    layout->addWidget(m_titleBar, 0, 0, 1, 2);
    connect(m_titleBar, &CDialogTitle::closed, this, &CDecoderDisplayBox::onClosed);

    m_videoWnd = new CVideoWnd(this);
    m_videoWnd->setEventFilter(this);
    m_videoWnd->Init(Decoder_Wnd, kMaxPanes, kGridVersion);
    m_videoWnd->SetShowWndNum(kPanesAtStart);
    m_videoWnd->SetActiveWnd(0);
    m_videoWnd->setWndProportionEnable(true);
    layout->addWidget(m_videoWnd, 1, 0, 1, 2);
    registerPanes();

    m_toolBar = new CMonitorToolBar(this);
    m_toolBar->setStyleSheet(QStringLiteral(
        "CMonitorToolBar{background:qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(107, 107, 107, "
        "255), stop:1 rgba(60, 60, 60, 255))}"));
    m_toolBar->hide();

    m_splitBar = new CVToolBtnPanel(kSplits, int(std::size(kSplits)), this, kSplitButtonsOnly);
    m_splitBar->setObjectName(QStringLiteral("VToolBtnPanel"));
    m_splitBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // At most 50 high, unless its buttons need more: a lower bar cuts them.
    m_splitBar->setMaximumHeight(qMax(scaled(kSplitBarHeightPx), m_splitBar->minimumSizeHint().height()));
    layout->addWidget(m_splitBar, 2, 0);
    connect(m_splitBar, &CVToolBtnPanel::changeWindowMode, this, &CDecoderDisplayBox::changePageNo);

    m_ckbSyncWndMode = new QCheckBox(tr("SyncWndMode"), this);
    m_ckbSyncWndMode->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(m_ckbSyncWndMode, 2, 1);
    connect(m_ckbSyncWndMode, &QCheckBox::clicked, this, &CDecoderDisplayBox::onSyncWndMode);

    // A window of its own: it takes the boxed dialogs' ground of the skin.
    QPalette ground = palette();
    ground.setColor(QPalette::Window, CStyleManager::color(kBoxDialogBack));
    setPalette(ground);
    setAutoFillBackground(true);
    // A frameless window of the page's window: a dialog to the window
    // system, so that a window manager keeps it above the main window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // An accepted close deletes the box, which is why the page keeps it in a QPointer that then
    // reads null.
    setAttribute(Qt::WA_DeleteOnClose);
    OwnedWindow::keepAboveOwner(this);

    connect(m_videoWnd, &CVideoWnd::sig_OnRightMouseClick, this, &CDecoderDisplayBox::onRightMenu);
    connect(m_videoWnd, &CVideoWnd::sig_DoubleClickChangedWndType, this, &CDecoderDisplayBox::onShowModeChanged);
    connect(CGlobalLogic::Instance(), &CGlobalLogic::closeVideoRsp, this, &CDecoderDisplayBox::onVideoClosed);

    // changePageNo, onSyncWndMode and onShowModeChanged all ask splitWaiting, which dereferences
    // this pointer, so none of them may run before this point.
    m_wait = new CAnswerWait(this);
    connect(m_wait, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &r) {
        if (r.write)
            splitDone(false);
    });
    // A split that ended with the failure it kept is told that failure.
    connect(m_wait, &CAnswerWait::settled, this, [this](const CAnswerWait::Request &r, int result) {
        if (r.write)
            splitDone(accepted(result));
    });
    connect(CSplitAnswers::instance(), &CSplitAnswers::answered, this, &CDecoderDisplayBox::onSplitAnswer);
}

// The gateway is checked for first because stopAll uses Instance() without a test of its own.
CDecoderDisplayBox::~CDecoderDisplayBox()
{
    // The panes go with the box: nothing may play into them afterwards.
    if (CGlobalLogic::exists())
        stopAll();
}

// Gives the smallest split that holds t channels: 10 channels give 16 panes, 9 give exactly 9.
// Zero or less gives 1, and anything above 36 gives 64, even when there are more than 64 channels.
int CDecoderDisplayBox::paneCountFor(int t)
{
    if (t > 36)
        return 64;
    if (t > 25)
        return 36;
    if (t > 16)
        return 25;
    if (t > 9)
        return 16;
    if (t == 9)
        return 9;
    if (t > 6)
        return 8;
    if (t > 4)
        return 6;
    if (t > 1)
        return 4;
    return 1;
}

// A split fits when the next smaller one could not show all channels. With 10 channels, 16 fits
// because 10 > 9, but 25 does not because it needs more than 16. Every result of paneCountFor
// passes this test for the same channel count, so the call in setDecoder is not turned away here.
bool CDecoderDisplayBox::splitFits(int split, int t)
{
    switch (split) {
    case 4: return t > 1;
    case 6: return t > 4;
    case 8: return t > 6;
    case 9: return t > 8;
    case 16: return t > 9;
    case 25: return t > 16;
    case 36: return t > 25;
    case 64: return t > 36;
    default: return true;
    }
}

bool CDecoderDisplayBox::accepted(int result)
{
    return result > 0 || result == kAfterReboot;
}

QString CDecoderDisplayBox::digitalLabel(const tagKestrin_NetDigitChnConfig &channel)
{
    const bool enabled = recordFlag(channel.Enable);
    if (enabled && channel.ConnType == kSingleLink) {
        // The source number counts from 1 and 0 means none, so id 1 reads NetDecorderConf[0]. As
        // an unsigned value, a negative number would also fail the upper bound.
        const uint32_t id = channel.SingleConnId;
        // A source number past the entries the record holds names nothing.
        if (id == 0 || id > uint32_t(kKestrinRemoteEntries))
            return tr("Not Configured");
        const tagKestrin_NetDecorderConfigV3 &entry = channel.NetDecorderConf[id - 1];
        const QString address = LocalText::readField(entry.Address);
        if (address.isEmpty())
            return tr("Not Configured");
        // The stored channel counts from 0 and the label from 1, so channel 2 reads ":3". Widening
        // to 64 bits first keeps the addition from overflowing.
        return QStringLiteral("%1:%2").arg(address).arg(qint64(entry.Channel) + 1);
    }
    // Reached by disabled channels and by enabled ones whose connection is not a single link; the
    // latter need a nonzero source number to count as a tour.
    return enabled && channel.SingleConnId != 0 ? tr("Tour Configured") : tr("UnEnable");
}

// An index outside the list gives an empty string.
QString CDecoderDisplayBox::paneLabel(int index) const
{
    return m_labels.value(index);
}

bool CDecoderDisplayBox::splitWaiting() const
{
    return m_wait->writePending();
}

// The text is kept in m_labels as well as shown, so that registerPanes can put it on a pane whose
// handle appears only later.
void CDecoderDisplayBox::setLabel(int index, const QString &text)
{
    if (index < 0 || index >= kMaxPanes)
        return;
    m_labels[index] = text;
    m_videoWnd->SetMessage(m_videoWnd->GetHWND(index), text);
}

void CDecoderDisplayBox::registerPanes()
{
    for (int i = 0; i < kMaxPanes; ++i) {
        void *handle = m_videoWnd->GetHWND(i);
        // A pane without a handle is skipped and tried again at the next showPanes. Comparing
        // handles keeps a pane from being registered twice, yet registers it again if its handle
        // has changed.
        if (!handle || handle == m_registered[size_t(i)])
            continue;
        m_registered[size_t(i)] = handle;
        // The panes of a decoder draw no idle picture: their white labels
        // need a dark ground.
        if (CVideoWidget *pane = m_videoWnd->GetVideoWidget(handle)) {
            QWidget *ground = pane->GetSubWidget();
            QPalette palette = ground->palette();
            palette.setColor(QPalette::Window, kPaneGround);
            ground->setPalette(palette);
            ground->setAutoFillBackground(true);
        }
        CGlobalLogic::Instance()->createPlayWindow(kFirstWindow + i, handle, kPaneTypeNormal);
        m_videoWnd->SetMessage(handle, m_labels.at(i));
    }
}

// A larger grid may bring panes that had no handle before, so registration follows every change of
// the count.
void CDecoderDisplayBox::showPanes(int count)
{
    m_videoWnd->SetShowWndNum(count);
    registerPanes();
}

bool CDecoderDisplayBox::setDecoder(long decId)
{
    // A split still waiting was the previous decoder's: its answer is let go.
    m_wait->endWrites();
    m_sent = {};
    setWaiting(false);
    m_heldCount = 0;
    // Set before the checks because readLabels and changePageNo take the id from this member, not
    // from a parameter.
    m_decId = decId;
    Kestrin_DeviceInfo info;
    if (!readDevice(decId, &info)) {
        FancyMessageBox::showMessage(
            tr("The device's id is not existing!Please delete this PreProgram and add the device again!"));
        return false;
    }
    if (!readLabels()) {
        FancyMessageBox::showMessage(tr("Get digital channel config failed."));
        return false;
    }
    // With the check box ticked this does more than resize the grid: changePageNo then also sends
    // the split to the newly chosen decoder.
    changePageNo(paneCountFor(channelsOf(info)));
    return true;
}

// The reply goes into a fresh record that replaces m_cfg only after a good read, so on failure the
// old record and labels both stay.
bool CDecoderDisplayBox::readLabels()
{
    Kestrin_DeviceInfo info;
    if (!readDevice(m_decId, &info))
        return false;
    auto record = std::make_unique<tagKestrin_DigitalChannelConfig>();
    if (CGlobalLogic::Instance()->getDeviceConfig_By_Sync(m_decId, -1, DeviceConfig_DigitalChannel,
                                                          reinterpret_cast<char *>(record.get()),
                                                          int(sizeof(tagKestrin_DigitalChannelConfig)), -1)
        <= 0)
        return false;
    m_cfg = std::move(record);
    const int n = paneCountFor(channelsOf(info));
    const int analog = analogOf(info);
    // Labels cover the panes of the grid, not just the channels: 10 channels label 16 panes. With
    // 4 analog channels, pane 4 reads digital entry 0 and pane 15 reads entry 11.
    for (int i = 0; i < n; ++i) {
        if (i < analog)
            setLabel(i, tr("Analog Channel"));
        else
            setLabel(i, digitalLabel(m_cfg->stDecordCfgs.DigitChnConf[i - analog]));
    }
    return true;
}

void CDecoderDisplayBox::sendSplit(int count, int channel, int back, void *alonePane, int mode)
{
    // Stored before the write because splitDone takes its way back from here, and an immediate
    // refusal calls it before this method returns.
    m_sent = {count, back, alonePane, mode};
    const long decoder = m_decId;
    // The request is filed under the channel the answer will carry, not the one being sent. Filed
    // under a pane's index or -1, it would never match in onSplitAnswer.
    const CAnswerWait::Request request{decoder, kSplitAnswerChannel, DeviceConfigByFunction_ScreenDiv, 0, true};
    // The library copies the record during the call.
    const int result = m_wait->write(request, [decoder, count, channel, record = m_cfgSplit]() mutable {
        return CGlobalLogic::Instance()->setDevScreenDiv(decoder, count, reinterpret_cast<char *>(&record), channel);
    });
    if (result > 0)
        setWaiting(true);
    else
        splitDone(false);
}

void CDecoderDisplayBox::onSplitAnswer(long deviceId, int channel, int type, int result)
{
    // Only the answer of this box's split still waiting: a late one (its
    // split already went back) is let go.
    if (type != DeviceConfigByFunction_ScreenDiv
        || !m_wait->takeWrite(&result, nullptr, [deviceId, channel](const CAnswerWait::Request &r) {
               return r.device == deviceId && r.channel == channel;
           }))
        return;
    splitDone(accepted(result));
}

void CDecoderDisplayBox::splitDone(bool taken)
{
    setWaiting(false);
    // Taken out and cleared before the message and the grid changes below, so that anything they
    // set off finds no leftover of this split.
    const SentSplit sent = std::exchange(m_sent, SentSplit{});
    if (taken) {
        // Only a whole split changes the count the decoder is known to hold; showing one pane
        // alone leaves it as it was.
        if (!sent.alonePane)
            m_heldCount = sent.count;
        return;
    }
    FancyMessageBox::showMessage(tr("The configuration failed! May the device not support this split."));
    if (sent.alonePane) {
        // The pane the double-click showed alone, or the split it gave
        // back, goes back as it was.
        CVideoWindow *page = m_videoWnd->GetVideoWindow(0);
        const bool toggled = sent.mode == MUTLI_WND_EX || sent.mode == MULTI_WND_ONE_EX;
        // changeShowMode works as a toggle, so it is called only while the page is still in the
        // mode that was sent and the pane still exists. Otherwise it would switch away from a
        // state this split did not cause.
        if (page && toggled && page->showMode() == sent.mode && m_videoWnd->IndexFromHandle(sent.alonePane) >= 0)
            page->changeShowMode(sent.alonePane);
    } else {
        // The last accepted split wins over the count before the send, because the grid may have
        // changed while the box was unticked. Say the decoder took 16, the user went to 9
        // unsynchronised and then ticked the box: a refusal returns the grid to 16, not 9.
        const int back = m_heldCount > 0 ? m_heldCount : sent.back;
        if (back > 0 && back != m_nCurrentWndCount) {
            m_nCurrentWndCount = back;
            showPanes(back);
        }
    }
    readLabels();
}

// Disabling the video window disables its child panes too, so a double-click cannot start a second
// split during the wait.
void CDecoderDisplayBox::setWaiting(bool waiting)
{
    m_splitBar->setEnabled(!waiting);
    m_ckbSyncWndMode->setEnabled(!waiting);
    m_videoWnd->setEnabled(!waiting);
}

void CDecoderDisplayBox::changePageNo(int nCount)
{
    if (splitWaiting())
        return;
    Kestrin_DeviceInfo info;
    if (!readDevice(m_decId, &info))
        return;
    // A split that does not fit is ignored without a message, and the grid stays as it is.
    if (!splitFits(nCount, channelsOf(info)))
        return;
    // Remembered before the member is overwritten: the grid changes at once, ahead of the decoder,
    // and this is its way back if no accepted split is known.
    const int before = m_nCurrentWndCount;
    m_nCurrentWndCount = nCount;
    showPanes(nCount);
    if (m_ckbSyncWndMode->isChecked())
        sendSplit(nCount, kWholeSplit, before);
}

// Ticking sends the grid as it stands; unticking sends nothing, so the decoder keeps its split.
// The slot hangs on clicked, which setChecked does not emit, so ticking the box from code sends
// nothing either.
void CDecoderDisplayBox::onSyncWndMode(bool checked)
{
    if (!checked || splitWaiting())
        return;
    showPanes(m_nCurrentWndCount);
    sendSplit(m_nCurrentWndCount, kWholeSplit, m_nCurrentWndCount);
}

void CDecoderDisplayBox::onShowModeChanged(void *hWnd, int nMode)
{
    const int index = m_videoWnd->IndexFromHandle(hWnd);
    if (index < 0 || !m_ckbSyncWndMode->isChecked() || splitWaiting())
        return;
    // Modes 0 and 4 send the whole split, any other mode just this pane. The count sent is the
    // grid's in both cases, and the pane handle passed along makes splitDone undo the mode instead
    // of the count.
    const int channel = (nMode == 0 || nMode == 4) ? kWholeSplit : index;
    sendSplit(m_nCurrentWndCount, channel, m_nCurrentWndCount, hWnd, nMode);
}

bool CDecoderDisplayBox::eventFilter(QObject *watched, QEvent *event)
{
    auto *pane = qobject_cast<QWidget *>(watched);
    if (pane) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
            // Called for its effect: winId() makes Qt create the native handle, by which the drop
            // is later matched to a pane.
            pane->winId();
            // Every drag is accepted while it hovers; whether it carries usable rows is checked
            // only on the drop.
            static_cast<QDropEvent *>(event)->acceptProposedAction();
            return true;
        case QEvent::Drop:
            onDropEvent(reinterpret_cast<void *>(pane->winId()), static_cast<QDropEvent *>(event));
            break;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void CDecoderDisplayBox::onDropEvent(void *hWnd, QDropEvent *event)
{
    if (!event || !event->mimeData() || !event->mimeData()->hasFormat(QString::fromLatin1(DragRows::mimeType())))
        return;
    // Several dragged rows all go to the same pane, one after the other, each successful one
    // replacing the source set before it.
    for (const QMap<int, QVariant> &roles : DragRows::read(event->mimeData())) {
        if (roles.value(DeviceTypeRole).toInt() == DeviceType_IPC) {
            event->acceptProposedAction();
            // The roles differ by kind of row. A camera row has its device id in NIDRole and uses
            // channel 0; a channel row has the device id in CommandRole and its channel number in
            // NIDRole.
            onSetDigiChlCfg(hWnd, long(roles.value(NIDRole).toLongLong()), 0);
        } else if (roles.value(NodeTypeRole).toInt() == kChannelRow) {
            event->acceptProposedAction();
            onSetDigiChlCfg(hWnd, long(roles.value(CommandRole).toLongLong()), roles.value(NIDRole).toInt());
        }
    }
}

void CDecoderDisplayBox::onSetDigiChlCfg(void *hWnd, long devId, int channel)
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo decoder;
    readDevice(m_decId, &decoder);
    const int index = m_videoWnd->IndexFromHandle(hWnd);
    // The grid can have more panes than the decoder has channels: with 10 channels in 16 panes, a
    // drop on pane 12 ends here.
    if (index < 0 || index >= channelsOf(decoder)) {
        FancyMessageBox::showMessage(tr("Set channel failed, check channel is exist."));
        return;
    }
    const int analog = analogOf(decoder);
    if (index < analog) {
        FancyMessageBox::showMessage(tr("This channel is an analog channel."));
        return;
    }
    // Digital channels are numbered from 0 after the analog ones: with 4 analog channels, pane 6
    // is digital channel 2.
    const int k = index - analog;
    constexpr int kSize = int(sizeof(tagKestrin_DigitalChannelConfig));
    // Read into a copy: a failed read must not leave the box's record half
    // written, and only a good read may be written back.
    auto record = std::make_unique<tagKestrin_DigitalChannelConfig>(*m_cfg);
    if (gateway->getDeviceConfig_By_Sync(m_decId, k, DeviceConfig_DigitalChannel, reinterpret_cast<char *>(record.get()),
                                         kSize, -1)
        <= 0) {
        FancyMessageBox::showMessage(tr("set channel failed"));
        return;
    }
    Kestrin_DeviceInfo camera;
    if (!readDevice(devId, &camera) || camera.loginHandle <= 0) {
        FancyMessageBox::showMessage(tr("The device is not Online."));
        return;
    }
    // The bound is the camera's analog count, so with 4 of them channels 0 to 3 pass and its
    // digital channels are refused.
    if (channel < 0 || channel >= camera.analogChanNum) {
        FancyMessageBox::showMessage(tr("Digital channel can not set."));
        return;
    }

    tagKestrin_NetDecorderConfigV3 entry;
    // Fields not set below, and the unused ends of the text fields, are thus written as zeros
    // rather than as stack contents.
    std::memset(&entry, 0, sizeof entry);
    entry.Enable = true;
    const QString address = LocalText::readField(camera.IP);
    LocalText::writeField(entry.UserName, LocalText::readField(camera.username));
    LocalText::writeField(entry.PassWord, LocalText::readField(camera.password));
    LocalText::writeField(entry.Address, address);
    entry.Port = camera.port;
    entry.Protocol = 0;
    entry.Channel = channel;
    LocalText::writeField(entry.ConfName, QStringLiteral("Auto"));
    entry.StreamType = 0;
    entry.DevType = camera.devcType == DeviceType_IPC ? kDecoderCameraIpc : kDecoderCameraRecorder;

    tagKestrin_NetDigitChnConfig &target = record->stDecordCfgs.DigitChnConf[k];
    // The number counts from 1, so this selects entry 0, filled below. The whole table is cleared
    // before that, which leaves no earlier source behind.
    target.SingleConnId = 1;
    target.Enable = true;
    target.EnCheckTime = true;
    std::memset(target.NetDecorderConf, 0, sizeof target.NetDecorderConf);
    target.NetDecorderConf[0] = entry;

    if (!accepted(gateway->saveDeviceConfig_By_Sync(m_decId, k, DeviceConfig_DigitalChannel,
                                                    reinterpret_cast<char *>(record.get()), kSize))) {
        FancyMessageBox::showMessage(tr("set channel failed"));
        return;
    }
    *m_cfg = *record;
    // Built in the same form as digitalLabel, so the pane reads alike after the next readLabels:
    // channel 0 shows as ":1".
    setLabel(index, QStringLiteral("%1:%2").arg(address).arg(channel + 1));
}

void CDecoderDisplayBox::onRightMenu(void *hWnd)
{
    const int index = m_videoWnd->IndexFromHandle(hWnd);
    if (index < 0)
        return;
    // The menu and its connection are made once; clear() then drops the old actions so that the
    // entries match the pane's state at each click.
    if (!m_menuRight) {
        m_menuRight = new QMenu(this);
        connect(m_menuRight, &QMenu::triggered, this, &CDecoderDisplayBox::onRightAction);
    }
    m_menuRight->clear();
    int state = 0;
    // Both the call's result and the state it reports must say so; otherwise the menu offers
    // "Preview".
    const bool playing = CGlobalLogic::Instance()->getPlayStatus(kFirstWindow + index, &state) == 1 && state == kPlaying;
    if (playing)
        m_menuRight->addAction(tr("Close Window"))->setData(int(DecodeDisplayBox_WndRightFunction_Close));
    else
        m_menuRight->addAction(tr("Preview"))->setData(int(DecodeDisplayBox_WndRightFunction_Preview));
    m_menuRight->addSeparator();
    m_menuRight->addAction(tr("Close All Windows"))->setData(int(DecodeDisplayBox_WndRightFunction_CloseAll));
    MainTabBar::runMenu(m_menuRight, QCursor::pos());
}

void CDecoderDisplayBox::onRightAction(QAction *action)
{
    if (!action)
        return;
    // Acts on the grid's current pane, not on the handle given to onRightMenu, so the right click
    // must already have made its pane current. Without a current pane, "Close All Windows" still
    // works.
    const int p = m_videoWnd->IndexFromHandle(m_videoWnd->GetCurrentWnd());
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    switch (action->data().toInt()) {
    case DecodeDisplayBox_WndRightFunction_Preview:
        if (p >= 0)
            gateway->startRealPlay(m_decId, p, kFirstWindow + p, StreamType_Main);
        break;
    case DecodeDisplayBox_WndRightFunction_Close:
        if (p >= 0)
            gateway->stopRealPlayByWnd(kFirstWindow + p, kStopByUser);
        break;
    case DecodeDisplayBox_WndRightFunction_CloseAll:
        stopAll();
        break;
    default:
        break;
    }
}

void CDecoderDisplayBox::onVideoClosed(int nWnd)
{
    // The signal also reports windows that belong to other views; this box owns 320 to 383.
    if (nWnd >= kFirstWindow && nWnd < kFirstWindow + kMaxPanes)
        m_videoWnd->updateWnd(m_videoWnd->GetHWND(nWnd - kFirstWindow));
}

// Goes through all 64 windows, not just the visible ones, because a pane hidden by a smaller split
// may still be playing.
void CDecoderDisplayBox::stopAll()
{
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    for (int w = kFirstWindow; w < kFirstWindow + kMaxPanes; ++w)
        gateway->stopRealPlayByWnd(w, kStopByUser);
}

void CDecoderDisplayBox::onClosed()
{
    stopAll();
}

// Hiding by itself stops no preview; that happens in onClosed, closeEvent and the destructor.
void CDecoderDisplayBox::hideEvent(QHideEvent *) {}

void CDecoderDisplayBox::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
}

void CDecoderDisplayBox::closeEvent(QCloseEvent *event)
{
    // The box is deleted after an accepted close, so the destructor runs stopAll a second time
    // over the same windows.
    stopAll();
    QFrame::closeEvent(event);
}
