/*
 * Lets the user describe the remote device behind one recorder channel and hands the entry back to
 * the caller. setDigitalInfo resets the form, copies the entry and asks the recorder for its
 * abilities; only that answer fills the lists, shows the entry and enables OK, which writes the
 * form back into the copy that getNetDecorderConfig returns. A search fills the table in one of
 * two record forms, and a clicked row passes its address and port to the form. Late answers are
 * told apart by their buffer pointer, and late address changes by the counters m_run and
 * m_searchRun.
 */
#include "cremotechanneldlg.h"
#include "ui_cremotechanneldlg.h"

#include "cremotenetsetdlg.h"

#include "core/answerbuffers.h"
#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/recordflag.h"
#include "devconfig/network/netpage.h"
#include "kestrinclient.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "records/netsearch.h"
#include "records/remotechannel.h"
#include "shell/fancymessagebox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kTypeRemoteChannel = 64;
constexpr int kRemoteChannelSize = 216;
// The answer is copied whole into this struct, so a change of its layout that alters the size has
// to stop the build instead of shifting each field read from the recorder.
static_assert(sizeof(tagKestrin_Digital_RemoteChannelConfig) == kRemoteChannelSize);
constexpr int kTypeSearch = 65;
constexpr int kListSize = int(sizeof(tagKestrin_NetDevList));
// The size asked for also chooses the reader: onUpdateSearchDevice takes a buffer of this size as
// the older form, whatever size the answer reports.
constexpr int kOlderSize = kKestrinNetSearchBytes;
// An answer of the older form reports this size.
constexpr int kOlderAnswerSize = -1;
// Has to match the order of the header labels and of the cells in appendRow: number, name, MAC,
// then the address at index 3.
constexpr int kColumnIP = 3;

constexpr int kProtocolKorva = Kestrin_TRANSFER_PROTOCOL_KORVA;
constexpr int kProtocolOnvif = Kestrin_TRANSFER_PROTOCOL_ONVIF;
constexpr int kProtocolMac = Kestrin_TRANSFER_PROTOCOL_MAC;
constexpr int kProtocolNat = Kestrin_TRANSFER_PROTOCOL_NAT;
// A found device's protocol: ONVIF by default.
constexpr int kModeOnvifDefault = 128;
constexpr int kProtocolRtsp = Kestrin_TRANSFER_PROTOCOL_RTSP;
constexpr int kDevTypeLocked = 3; // a kind the dialog cannot choose; its entry keeps its address

// Firmware whose recorders take remote devices only over the old protocol.
const char *const kOldFirmware[] = {"R07", "R08", "R09", "R10"};

// Search codes of the search protocol list.
constexpr int kSearchKorva = 0;
// This code and the two after it go to the recorder as they stand; only kSearchKorva is exchanged
// for another code, in onbtnSearch.
constexpr int kSearchOnvif = 0xfffe;
constexpr int kSearchMac = 0xffff;
constexpr int kSearchAll = 0x10000;
// The code the recorder's own protocol is searched with.
constexpr int kSearchCodeKorva = 129;

constexpr int kFieldWidthPx = 120;
constexpr int kFieldHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kTableWidthPx = 500;
constexpr int kTableHeightPx = 280;
constexpr int kDialogWidthPx = 600;
constexpr int kDialogHeightPx = 700;
// The number of widths also sets the number of model columns, so a new column needs a width here,
// a header label and a cell in appendRow.
constexpr int kColumnWidthsPx[] = {50, 100, 130, 100, 100, 130};

// A decimal number as the entry stores it: anything else reads as 0, and a
// value past an int is cut to one.
qint64 numberOf(const QString &text)
{
    // toLongLong refuses an empty text, "12a" and a number beyond 64 bits, and all of these end as
    // 0.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

// Clamps before narrowing, so 3000000000 becomes 2147483647 instead of wrapping to a negative
// number.
int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// The item has no owner until it is put into the model, which then deletes it.
QStandardItem *centred(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The four-part field's text, or empty when no part holds anything.
QString dottedOrEmpty(const QString &text)
{
    // Works on a copy, so the text itself keeps its dots. A blank field reading "..." becomes
    // empty, while "10..." still holds digits and is returned as typed.
    return QString(text).remove(QLatin1Char('.')).trimmed().isEmpty() ? QString() : text;
}

} // namespace

// Brings an entry of the list form into the older record, so that the table and the address dialog
// handle a single type. The serial number is not carried over, which is why showListAnswer hands
// it to appendRow separately. Target fields not named here keep what they held before.
void ConvNetComm(tagKestrin_NetworkCommon *target, const tagKestrin_NetworkCommon_V2 *source)
{
    // The length is the target's, so the source array must be at least as long.
    std::memcpy(target->HostName, source->HostName, sizeof target->HostName);
    target->HostIP = source->HostIP;
    target->Submask = source->Submask;
    target->Gateway = source->Gateway;
    target->HttpPort = source->HttpPort;
    target->TCPPort = source->TCPPort;
    target->SSLPort = source->SSLPort;
    target->UDPPort = source->UDPPort;
    target->MaxConn = source->MaxConn;
    target->MonMode = source->MonMode;
    target->MaxBps = source->MaxBps;
    target->TransferPlan = source->TransferPlan;
    // Copied as a byte: a device may send any value there.
    std::memcpy(&target->bUseHSDownLoad, &source->bUseHSDownLoad, 1);
    std::memcpy(target->sMac, source->sMac, sizeof target->sMac);
}

// The order matters at the end: resetForm empties the device model and stops the search timer, so
// both must exist before it runs. The five records are allocated once and reused for each run of
// the dialog.
CRemoteChannelDlg::CRemoteChannelDlg(QWidget *parent, int nDlgType)
    : CBoxDialog(parent), _nDlgType(nDlgType), ui(std::make_unique<Ui::CRemoteChannelDlg>()),
      _config(std::make_unique<tagKestrin_Digital_RemoteChannelConfig>()),
      m_pNetConfig(std::make_unique<tagKestrin_NetDecorderConfigV3>()),
      _devicesList(std::make_unique<tagKestrin_NetDevList>()), _oldConfig(std::make_unique<tagKestrin_NetworkCommon>()),
      _IpSetCfg(std::make_unique<tagKestrin_IPSetConfig>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CRemoteChannelDlg"));
    setWindowTitle(tr("Remote Channel Config"));
    limitUi();
    BoxDialog::centreOnScreen(this);

    m_DeviceModel = new QStandardItemModel(0, int(std::size(kColumnWidthsPx)), this);
    m_DeviceModel->setHorizontalHeaderLabels(
        {tr("No."), tr("Device Name"), tr("MAC"), tr("IP Address"), tr("PortNum"), tr("SN")});
    QTableView *table = ui->tableViewDevice;
    table->setModel(m_DeviceModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < int(std::size(kColumnWidthsPx)); ++c)
        table->setColumnWidth(c, CConfigPageBase::scaled(kColumnWidthsPx[c]));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    // One address dialog serves all openings, so its public fields keep their values from the last
    // use until onbtnSetNetConfig overwrites them.
    m_remoteNetSetDlg = new CRemoteNetSetDlg(this);

    // What this dialog reads ends within the window's time limit: the
    // record of the remote channel and the search.  The address change
    // goes through the gateway's door, which tells its end.
    const auto timer = [this] {
        auto *t = new QTimer(this);
        t->setSingleShot(true);
        return t;
    };
    // Two timers, because the record and a search can be awaited at the same time and each has to
    // run out without ending the other.
    m_requestTimer = timer();
    m_searchTimer = timer();
    // A timeout takes the same way as a reported failure, so dropping the buffer and telling the
    // user happen in one place.
    connect(m_requestTimer, &QTimer::timeout, this,
            [this] { onReadFailed(kTypeRemoteChannel, CAnswerWait::kTimeoutResult); });
    connect(m_searchTimer, &QTimer::timeout, this, [this] { onReadFailed(kTypeSearch, CAnswerWait::kTimeoutResult); });

    connect(table, &QAbstractItemView::clicked, this, &CRemoteChannelDlg::onClickedRow);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CRemoteChannelDlg::onbtnCancel);
    connect(ui->toolButtonOk, &QToolButton::clicked, this, &CRemoteChannelDlg::onbtnOK);
    connect(ui->toolButtonNetCommonConfig, &QToolButton::clicked, this, &CRemoteChannelDlg::onbtnSetNetConfig);
    connect(ui->toolButtonSearch, &QToolButton::clicked, this, &CRemoteChannelDlg::onbtnSearch);
    // The signal's value goes straight to setDisabled: true locks the table while a search runs,
    // false frees it.
    connect(this, &CRemoteChannelDlg::searchStateChanged, table, &QWidget::setDisabled);
    connect(ui->comboBoxProtocol, &QComboBox::currentIndexChanged, this, &CRemoteChannelDlg::onProtocolChanged);

    for (QToolButton *b : {ui->toolButtonOk, ui->toolButtonCancel, ui->toolButtonNetCommonConfig, ui->toolButtonSearch})
        b->setObjectName(QStringLiteral("CommonToolButton"));
    resetForm();
}

// Buffers still awaited are handed to CAnswerBuffers and not deleted, since an answer may yet be
// written into them. The timers stopped by both calls are still alive here, because child objects
// go only with the QObject base.
CRemoteChannelDlg::~CRemoteChannelDlg()
{
    forgetRequest();
    forgetSearch();
}

void CRemoteChannelDlg::limitUi()
{
    ui->gridLayout_5->setContentsMargins(CConfigPageBase::scaled(40), CConfigPageBase::scaled(60),
                                         CConfigPageBase::scaled(40), CConfigPageBase::scaled(40));
    ui->gridLayout_4->setHorizontalSpacing(CConfigPageBase::scaled(15));
    ui->gridLayout_4->setVerticalSpacing(CConfigPageBase::scaled(15));
    const QSize field(CConfigPageBase::scaled(kFieldWidthPx), CConfigPageBase::scaled(kFieldHeightPx));
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->labelCfgName, ui->lineEditCfgName, ui->comboBoxDevType, ui->labelProtocol, ui->comboBoxProtocol,
             ui->lineEditRemoteChannel, ui->comboBoxStream, ui->lineEditOtherAddress, ui->toolButtonNetCommonConfig,
             ui->lineEditPortNum, ui->lineEditUserName, ui->lineEditPassword, ui->comboBoxProtocol1,
             ui->toolButtonSearch})
        w->setFixedSize(field);
    ui->tableViewDevice->setFixedSize(CConfigPageBase::scaled(kTableWidthPx), CConfigPageBase::scaled(kTableHeightPx));
    const QSize button(CConfigPageBase::scaled(kButtonWidthPx), CConfigPageBase::scaled(kButtonHeightPx));
    ui->toolButtonOk->setFixedSize(button);
    ui->toolButtonCancel->setFixedSize(button);
    setFixedSize(CConfigPageBase::scaled(kDialogWidthPx), CConfigPageBase::scaled(kDialogHeightPx));
}

// Brings the dialog back to the state before the recorder's answer. With m_bArrived false and OK
// disabled, nothing can be stored from a form whose lists are still empty. Runs in the constructor
// and at the start of each setDigitalInfo.
void CRemoteChannelDlg::resetForm()
{
    m_bArrived = false;
    ui->toolButtonOk->setEnabled(false);
    // Emptying the protocol list shows the address row of protocol 0 with
    // the port and search rows.
    for (QComboBox *box : {ui->comboBoxDevType, ui->comboBoxProtocol, ui->comboBoxStream, ui->comboBoxProtocol1})
        box->clear();
    // showEntry hides this list for a NAT entry and onProtocolChanged does not bring it back, so
    // the next run would lack it without this call.
    ui->comboBoxProtocol->show();
    // Called directly because clearing a list that is already empty emits no index change, and the
    // rows hidden by an earlier NAT entry would then stay hidden.
    onProtocolChanged(-1);
    // Lifts the locks that showEntry sets for an entry of kind kDevTypeLocked.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonSearch, ui->comboBoxDevType,
                                                        ui->lineEditRemoteChannel, ui->comboBoxProtocol})
        w->setEnabled(true);
    ui->lineEditIPAddress->setEnabled(true);
    ui->toolButtonNetCommonConfig->setEnabled(false);
    // Only showEntry brings the stream row back, so a new entry is edited without it.
    ui->labelStream->hide();
    ui->comboBoxStream->hide();
    for (QLineEdit *e : {ui->lineEditCfgName, ui->lineEditRemoteChannel, ui->lineEditOtherAddress,
                         ui->lineEditPortNum, ui->lineEditUserName, ui->lineEditPassword})
        e->clear();
    ui->lineEditIPAddress->setText(QString());
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
    // A search of an earlier run is not waited for.
    forgetSearch();
    m_DevicesMap.clear();
    _deviceNetCom.reset();
    // The forgotten search's answer no longer matches m_search and so cannot free the table; it is
    // freed here.
    emit searchStateChanged(false);
}

// Both the timers and a failed read end here. The test for a pending buffer makes each failure
// count once: the first one clears the pointer, and a second one, or one that comes after the
// answer, finds null and shows no message.
void CRemoteChannelDlg::onReadFailed(int nType, int nResult)
{
    if (nType == kTypeRemoteChannel && m_request) {
        forgetRequest();
        tellReadFailed(tr("Remote Channel Config"), nResult);
    } else if (nType == kTypeSearch && m_search) {
        forgetSearch();
        emit searchStateChanged(false);
        tellReadFailed(tr("Search"), nResult);
    }
}

void CRemoteChannelDlg::tellReadFailed(const QString &what, int result)
{
    FancyMessageBox::showMessage(CConfigPageBase::readFailedNotice(what, result));
}

// Nulling m_search also makes a late answer fail the pointer test in onUpdateSearchDevice. The
// size describes that buffer and is cleared with it. With no search pending the call does no harm.
void CRemoteChannelDlg::forgetSearch()
{
    m_searchTimer->stop();
    if (m_search)
        CAnswerBuffers::drop(m_search);
    m_search = nullptr;
    m_searchSize = 0;
}

void CRemoteChannelDlg::forgetRequest()
{
    // An answer still on its way frees its buffer itself.
    m_requestTimer->stop();
    if (m_request)
        CAnswerBuffers::drop(m_request);
    m_request = nullptr;
}

// Starts a run of the dialog. A null pConfig means a new entry: the copy is zeroed and nNum serves
// for the proposed name. Otherwise the caller's entry is copied and not written to. The form stays
// empty until onUpdateDeviceCofnig gets the answer to the request sent at the end.
void CRemoteChannelDlg::setDigitalInfo(const tagKestrin_NetDecorderConfigV3 *pConfig, int nNum, int, long lDeviceID,
                                       int nChannel)
{
    _lDeviceID = lDeviceID;
    _nChannel = nChannel;
    resetForm();
    if (pConfig) {
        std::memcpy(static_cast<void *>(m_pNetConfig.get()), pConfig, sizeof(tagKestrin_NetDecorderConfigV3));
        // A NAT entry is reached through the recorder's own port; only this
        // copy takes it.
        if (m_pNetConfig->Protocol == kProtocolNat)
            m_pNetConfig->Port = toInt(numberOf(CMainIni::DeviceDefaultPort()));
        // A negative number keeps onUpdateDeviceCofnig from proposing a name for an entry that
        // already exists.
        m_nNum = -1;
    } else {
        std::memset(static_cast<void *>(m_pNetConfig.get()), 0, sizeof(tagKestrin_NetDecorderConfigV3));
        m_nNum = nNum;
    }
    m_bSearchbyDev = false;
    m_nSelectIndex = -1;
    m_nLastIndex = -1;
    // An address change begun in an earlier run still reports its end; the changed number keeps it
    // from touching this run's table and fields.
    ++m_run;

    forgetRequest();
    m_request = CAnswerBuffers::make(kRemoteChannelSize);
    const int sent = CGlobalLogic::Instance()->getDeviceConfig(_lDeviceID, -1, kTypeRemoteChannel, m_request,
                                                               kRemoteChannelSize, -1);
    // A positive return means the request is under way: the buffer must then live on until the
    // answer, the timeout or forgetRequest.
    if (sent > 0) {
        m_requestTimer->start(CDeviceConfigWidget::answerTimeoutMs());
        return;
    }
    // On a refused request the buffer is deleted only if take gives it back, and the member is
    // nulled with it so that no later answer is compared with a freed address.
    if (CAnswerBuffers::take(m_request)) {
        delete[] m_request;
        m_request = nullptr;
    }
    tellReadFailed(tr("Remote Channel Config"), sent);
}

// Holds the form's values only after onbtnOK. Before that, or after Cancel, it is the entry as
// setDigitalInfo took it, with the default port already put into a NAT entry.
tagKestrin_NetDecorderConfigV3 CRemoteChannelDlg::getNetDecorderConfig() const
{
    tagKestrin_NetDecorderConfigV3 copy;
    std::memcpy(static_cast<void *>(&copy), m_pNetConfig.get(), sizeof copy);
    return copy;
}

void CRemoteChannelDlg::onUpdateDeviceCofnig(long lDeviceID, int, int nType, char *pConfig, int)
{
    // Only the answer to this run's request: an earlier run's comes in a
    // buffer of its own.
    if (!pConfig || pConfig != m_request || lDeviceID != _lDeviceID || nType != kTypeRemoteChannel)
        return;
    // The member is cleared before anything else, so the same buffer delivered twice fails the
    // pointer test the second time.
    char *answer = m_request;
    m_request = nullptr;
    m_requestTimer->stop();
    // Without the claim the buffer may be neither read nor deleted here; with it, this method
    // copies the record out and then frees it.
    if (!CAnswerBuffers::claim(answer))
        return;
    std::memcpy(static_cast<void *>(_config.get()), answer, kRemoteChannelSize);
    delete[] answer;

    const tagKestrin_Digital_RemoteChannelConfig &c = *_config;
    ui->comboBoxDevType->clear();
    ui->comboBoxDevType->addItems({tr("IPC"), tr("DVR"), tr("HVR")});

    ui->comboBoxProtocol->clear();
    const QString version = LocalText::readField(c.sVersion);
    // The mark may stand anywhere in the version text, so "4.R08.1" counts as old just as "R08"
    // does.
    const bool oldFirmware = std::any_of(std::begin(kOldFirmware), std::end(kOldFirmware),
                                         [&](const char *r) { return version.contains(QLatin1String(r)); });
    if (oldFirmware) {
        // The item's data is a text and not a number, so toInt reads it as 0: onProtocolChanged
        // shows the plain address field and onbtnOK stores protocol 0.
        ui->comboBoxProtocol->addItem(QStringLiteral("TCP"), QStringLiteral("TCP"));
        ui->comboBoxProtocol->setEnabled(false);
    } else {
        ui->comboBoxProtocol->addItem(tr("KORVA"), int(Kestrin_TRANSFER_PROTOCOL_KORVA));
        ui->comboBoxProtocol->addItem(tr("ONVIF"), int(Kestrin_TRANSFER_PROTOCOL_ONVIF));
        // The flags after this one can only enable the list again, never disable it. With none of
        // the three set it stays locked on its first item.
        ui->comboBoxProtocol->setEnabled(recordFlag(c.bOnvifClientSupport));
        if (recordFlag(c.bProtocol_Mac)) {
            ui->comboBoxProtocol->addItem(tr("MAC"), int(Kestrin_TRANSFER_PROTOCOL_MAC));
            ui->comboBoxProtocol->setEnabled(true);
        }
        if (recordFlag(c.bProtocol_Nat)) {
            ui->comboBoxProtocol->addItem(tr("NAT"), kProtocolNat);
            ui->comboBoxProtocol->setEnabled(true);
        }
    }
    ui->comboBoxProtocol->setCurrentIndex(0);

    ui->comboBoxStream->clear();
    // Adding to an empty list makes its first item current, so a new entry is stored with
    // StreamType 0 although the stream row is hidden.
    ui->comboBoxStream->addItems({tr("MainStream"), tr("ExtStream")});

    ui->lineEditRemoteChannel->setText(QStringLiteral("1"));
    // The number counts from 0 and the name from 1: 0 gives "chConfig1". Widening to 64 bits first
    // keeps the addition from overflowing at the largest int.
    if (m_nNum >= 0)
        ui->lineEditCfgName->setText(QStringLiteral("chConfig%1").arg(qint64(m_nNum) + 1));
    ui->lineEditUserName->setText(QStringLiteral("admin"));
    ui->lineEditPortNum->setText(CMainIni::DeviceDefaultPort());
    // From here on this flag decides which request onbtnSearch sends and whether a clicked row is
    // looked up in _devicesList or in m_DevicesMap.
    m_bSearchbyDev = recordFlag(c.bLocalSeachSupport);
    fillSearchProtocols();
    ui->toolButtonNetCommonConfig->setEnabled(false);
    ui->toolButtonNetCommonConfig->setVisible(recordFlag(c.bSetDlgIP));
    ui->lineEditIPAddress->setText(QString());
    ui->lineEditPassword->setText(CMainIni::DeviceDefaultPwd());

    // A new entry was zeroed and so has no address; it keeps the defaults set above, as does a
    // stored entry whose address is empty.
    if (!LocalText::readFieldBytes(m_pNetConfig->Address, sizeof m_pNetConfig->Address).isEmpty())
        showEntry();

    m_bArrived = true;
    ui->toolButtonOk->setEnabled(true);
}

// The item data is the search code that onbtnSearch reads. When the recorder supports neither of
// the two flags tested at the end, the list is locked on its first item, so a search still has a
// valid code.
void CRemoteChannelDlg::fillSearchProtocols()
{
    const tagKestrin_Digital_RemoteChannelConfig &c = *_config;
    QComboBox *box = ui->comboBoxProtocol1;
    box->clear();
    box->addItem(tr("KORVA"), kSearchKorva);
    box->addItem(tr("ONVIF"), kSearchOnvif);
    if (recordFlag(c.bProtocol_Mac))
        box->addItem(tr("MAC"), kSearchMac);
    box->addItem(tr("All"), kSearchAll);
    box->setCurrentIndex(0);
    box->setEnabled(recordFlag(c.bOnvifClientSupport) || recordFlag(c.bProtocol_Mac));
}

// An existing entry over the defaults.
void CRemoteChannelDlg::showEntry()
{
    const tagKestrin_NetDecorderConfigV3 &e = *m_pNetConfig;
    const QString address = LocalText::readField(e.Address);
    ui->lineEditCfgName->setText(LocalText::readField(e.ConfName));
    ui->lineEditUserName->setText(LocalText::readField(e.UserName));
    ui->lineEditPassword->setText(LocalText::readField(e.PassWord));
    ui->lineEditPortNum->setText(QString::number(e.Port));
    // Channels are stored from 0 and shown from 1, so a stored 0 reads "1"; onbtnOK takes the 1
    // off again. The sum is made in 64 bits so that the largest int does not overflow.
    ui->lineEditRemoteChannel->setText(QString::number(qint64(e.Channel) + 1));
    ui->lineEditIPAddress->setText(address);
    // NAT and RTSP entries carry their address as free text.
    ui->lineEditOtherAddress->setText(address);
    // A value outside the list selects nothing. onbtnOK then leaves the field alone, so a DevType
    // of 3, with only 0 to 2 in the list, survives a save. The stream below follows the same rule.
    ui->comboBoxDevType->setCurrentIndex(e.DevType >= 0 && e.DevType < ui->comboBoxDevType->count() ? e.DevType : -1);
    ui->comboBoxStream->setCurrentIndex(e.StreamType >= 0 && e.StreamType < ui->comboBoxStream->count() ? e.StreamType
                                                                                                         : -1);
    const int protocolItem = ui->comboBoxProtocol->findData(e.Protocol);
    // Selecting the NAT item already swaps the address field through onProtocolChanged. The rows
    // are hidden here as well because the recorder may not offer NAT, and then no item changes.
    // Hiding the protocol list keeps the user from switching such an entry to another protocol.
    if (e.Protocol == kProtocolNat) {
        if (protocolItem >= 0)
            ui->comboBoxProtocol->setCurrentIndex(protocolItem);
        for (QWidget *w : std::initializer_list<QWidget *>{ui->labelPortNum, ui->lineEditPortNum, ui->labelProtocol1,
                                                            ui->toolButtonSearch, ui->tableViewDevice,
                                                            ui->comboBoxProtocol})
            w->hide();
    } else if (protocolItem >= 0) {
        ui->comboBoxProtocol->setCurrentIndex(protocolItem);
    }
    ui->toolButtonNetCommonConfig->setEnabled(false);
    // The address, channel, kind and protocol are frozen for this kind, while the name, user name,
    // password and port can still be edited.
    if (e.DevType == kDevTypeLocked) {
        for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonSearch, ui->comboBoxDevType,
                                                            ui->lineEditRemoteChannel, ui->toolButtonNetCommonConfig,
                                                            ui->comboBoxProtocol})
            w->setEnabled(false);
        ui->lineEditIPAddress->setEnabled(false);
    }
    // A hidden list keeps its index, so onbtnOK still writes back the StreamType that was read.
    const bool recorderChooses = recordFlag(_config->bNVRSupport);
    ui->labelStream->setVisible(!recorderChooses);
    ui->comboBoxStream->setVisible(!recorderChooses);
}

// Runs when the user picks a protocol, whenever the list is filled or cleared, and directly from
// resetForm. An index of -1 counts as protocol 0. Two address fields take turns: free text for NAT
// and RTSP, the four-part field for the rest. onbtnOK reads by the same rule, so both must be
// changed together.
void CRemoteChannelDlg::onProtocolChanged(int index)
{
    const int protocol = index >= 0 ? ui->comboBoxProtocol->itemData(index).toInt() : 0;
    if (protocol == kProtocolNat || protocol == kProtocolRtsp) {
        ui->lineEditOtherAddress->show();
        ui->lineEditIPAddress->hide();
        if (protocol == kProtocolRtsp)
            return;
        ui->labelIPAddress->setText(tr("SeriesID"));
        for (QWidget *w : std::initializer_list<QWidget *>{ui->labelPortNum, ui->lineEditPortNum, ui->labelProtocol1,
                                                            ui->comboBoxProtocol1, ui->toolButtonSearch,
                                                            ui->tableViewDevice})
            w->hide();
        return;
    }
    ui->lineEditOtherAddress->hide();
    ui->lineEditIPAddress->show();
    ui->labelIPAddress->setText(tr("IPAddress"));
    // Brings back what a NAT choice hid before.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelPortNum, ui->lineEditPortNum, ui->labelProtocol1,
                                                        ui->comboBoxProtocol1, ui->toolButtonSearch,
                                                        ui->tableViewDevice})
        w->show();
    if (m_nSelectIndex == -1)
        return;
    // A device of the older form reached by its MAC address shows the
    // address the protocol reaches it by.
    const tagKestrin_NetworkCommon *found = olderAt(m_nSelectIndex);
    // After a search in the list form m_DevicesMap is empty, so olderAt finds nothing and the
    // address stays as onClickedRow set it.
    if (!found)
        return;
    if (found->MonMode != kProtocolMac)
        return;
    if (protocol == kProtocolKorva) {
        ui->lineEditIPAddress->setText(NetPage::addressText(found->HostIP));
        ui->labelIPAddress->setText(tr("IPAddress"));
    } else if (protocol == kProtocolMac) {
        ui->lineEditIPAddress->setText(LocalText::readField(found->sMac));
        ui->labelIPAddress->setText(tr("MACAddress"));
    }
}

// Writes into the loaded record in place, so fields that the form does not show go back as they
// were read.
void CRemoteChannelDlg::onbtnOK()
{
    // The form holds the recorder's choices only once its answer came.
    if (!m_bArrived)
        return;
    tagKestrin_NetDecorderConfigV3 &e = *m_pNetConfig;
    LocalText::writeField(e.ConfName, ui->lineEditCfgName->text());
    // The "1" proposed for a new entry is stored as 0. An empty field reads as 0 and is stored as
    // -1.
    e.Channel = toInt(numberOf(ui->lineEditRemoteChannel->text()) - 1);
    if (ui->comboBoxStream->currentIndex() >= 0)
        e.StreamType = ui->comboBoxStream->currentIndex();
    const int protocolItem = ui->comboBoxProtocol->currentIndex();
    e.Protocol = protocolItem >= 0 ? ui->comboBoxProtocol->itemData(protocolItem).toInt() : 0;
    // Protocol has to be set before this line, because it tells which of the two address fields
    // the user was typing in.
    const QString address = e.Protocol == kProtocolNat || e.Protocol == kProtocolRtsp
        ? ui->lineEditOtherAddress->text().trimmed()
        : dottedOrEmpty(ui->lineEditIPAddress->text());
    LocalText::writeField(e.Address, address);
    e.Port = toInt(numberOf(ui->lineEditPortNum->text()));
    LocalText::writeField(e.UserName, ui->lineEditUserName->text());
    LocalText::writeField(e.PassWord, ui->lineEditPassword->text());
    // A kind the list cannot show goes back as it was.
    if (ui->comboBoxDevType->currentIndex() >= 0)
        e.DevType = ui->comboBoxDevType->currentIndex();
    m_DevicesMap.clear();
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
    accept();
}

// The loaded record is not touched, so getNetDecorderConfig still returns the entry as it was
// handed in.
void CRemoteChannelDlg::onbtnCancel()
{
    m_DevicesMap.clear();
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
    reject();
}

// ---------------------------------------------------------------------------
// The recorder's network search

void CRemoteChannelDlg::onbtnSearch()
{
    // The rows are about to go, so an address change still under way must no longer match its row
    // number against the new list.
    ++m_searchRun;
    emit searchStateChanged(true);
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
    m_DevicesMap.clear();
    _deviceNetCom.reset();
    m_nSelectIndex = -1;
    m_nLastIndex = -1;
    // These values are those of the older search: the dialog's own channel, no protocol code and
    // the older buffer size. A recorder that searches by protocol gets channel -1, the chosen code
    // and the list size instead.
    int code = -1;
    int channel = _nChannel;
    int size = kOlderSize;
    if (m_bSearchbyDev) {
        const int item = ui->comboBoxProtocol1->currentIndex();
        const int data = item >= 0 ? ui->comboBoxProtocol1->itemData(item).toInt() : -1;
        switch (data) {
        case kSearchKorva:
            code = kSearchCodeKorva;
            break;
        case kSearchOnvif:
        case kSearchMac:
        case kSearchAll:
            code = data;
            break;
        default:
            return; // nothing to search for; the table waits for a search
        }
        channel = -1;
        size = kListSize;
    }
    // Only the newest search is waited for; an older one's buffer goes once
    // its answer has come.
    forgetSearch();
    m_search = CAnswerBuffers::make(size);
    // Kept beside the buffer because the reader bounds its copies by this size and not by the size
    // the answer reports.
    m_searchSize = size;
    const int sent = CGlobalLogic::Instance()->getDeviceConfig(_lDeviceID, channel, kTypeSearch, m_search, size, code);
    if (sent > 0) {
        m_searchTimer->start(CDeviceConfigWidget::answerTimeoutMs());
        return;
    }
    if (CAnswerBuffers::take(m_search)) {
        delete[] m_search;
        m_search = nullptr;
        m_searchSize = 0;
    }
    // Refused at once: no answer will come, and the list is not left waiting.
    emit searchStateChanged(false);
    tellReadFailed(tr("Search"), sent);
}

// An answer with a result of 0 or less is left alone here, and the search stays pending until
// onReadFailed or the timer ends it. A good answer is taken over, shown if the dialog is still
// open, and freed in either case.
void CRemoteChannelDlg::onUpdateSearchDevice(long lDeviceID, int, int nType, char *pConfig, int nResult, int nSize)
{
    // Only the answer to this dialog's own search: the window passes the
    // answers of every channel of the device.
    if (!pConfig || pConfig != m_search || lDeviceID != _lDeviceID || nType != kTypeSearch || nResult <= 0)
        return;
    char *answer = m_search;
    const int asked = m_searchSize;
    m_search = nullptr;
    m_searchSize = 0;
    m_searchTimer->stop();
    if (!CAnswerBuffers::claim(answer))
        return;
    // Read within the buffer the request supplied, whatever size the answer
    // names.
    if (isVisible()) {
        emit searchStateChanged(false);
        // Either sign is enough: a recorder asked for the list may still answer in the older form
        // and says so by its size, while a buffer of the older size can hold no list.
        if (nSize == kOlderAnswerSize || asked == kOlderSize)
            showOlderAnswer(answer, asked);
        else
            showListAnswer(answer, asked);
    }
    delete[] answer;
}

// The store is zeroed first, so a shorter copy leaves no devices of the previous search behind.
// Slot j becomes row j, which listed relies on; this holds because onbtnSearch has already emptied
// the table.
void CRemoteChannelDlg::showListAnswer(const char *answer, int size)
{
    std::memset(static_cast<void *>(_devicesList.get()), 0, sizeof(tagKestrin_NetDevList));
    std::memcpy(static_cast<void *>(_devicesList.get()), answer, size_t(std::clamp(size, 0, kListSize)));
    const int n = listedCount();
    for (int j = 0; j < n; ++j) {
        const tagKestrin_NetworkCommon_V2 &d = _devicesList->vNetDevList[j];
        tagKestrin_NetworkCommon shown{};
        ConvNetComm(&shown, &d);
        appendRow(shown, LocalText::readField(d.sSn));
    }
}

void CRemoteChannelDlg::showOlderAnswer(const char *answer, int size)
{
    m_DevicesMap.clear();
    // The integer division counts whole records only, so bytes left over at the end are not read
    // as a device.
    const int records = std::clamp(size, 0, kOlderSize) / int(sizeof(tagKestrin_NetworkCommon));
    for (int i = 0; i < records; ++i) {
        tagKestrin_NetworkCommon r;
        std::memcpy(static_cast<void *>(&r), answer + size_t(i) * sizeof r, sizeof r);
        // By the address as one signed number: later records of an address
        // replace earlier ones, and records without a device share 0.
        int32_t key = 0;
        std::memcpy(&key, &r.HostIP, sizeof key);
        m_DevicesMap.insert(key, r);
    }
    for (const tagKestrin_NetworkCommon &r : std::as_const(m_DevicesMap))
        appendRow(r, QString());
}

// The table is never read back for a device: rows are found again by number, so the order of
// appending must equal the order of the store behind them. The number shown is the row plus 1.
void CRemoteChannelDlg::appendRow(const tagKestrin_NetworkCommon &device, const QString &sn)
{
    const int row = m_DeviceModel->rowCount();
    m_DeviceModel->appendRow({centred(QString::number(row + 1)), centred(LocalText::readField(device.HostName)),
                              centred(LocalText::readField(device.sMac)), centred(NetPage::addressText(device.HostIP)),
                              centred(QString::number(device.TCPPort)), centred(sn)});
}

// The count comes from the device. A negative one gives 0 and one too large is cut to the slots of
// the array, so loops and lookups stay inside vNetDevList.
int CRemoteChannelDlg::listedCount() const
{
    return std::clamp(int(_devicesList->vNetDevNum), 0, kKestrinNetDevListSlots);
}

// The store outlives the table: a new search removes the rows, but _devicesList keeps the last
// answer until the next one comes. The test against the row count keeps an old entry from being
// found in an empty table. The pointer leads into the store, so addressChanged can write through
// it.
tagKestrin_NetworkCommon_V2 *CRemoteChannelDlg::listed(int row) const
{
    if (!m_bSearchbyDev || row < 0 || row >= listedCount() || row >= m_DeviceModel->rowCount())
        return nullptr;
    return &_devicesList->vNetDevList[row];
}

// Steps through the map in the order in which showOlderAnswer appended the rows, so row 2 is the
// third entry. The pointer holds only until the map changes.
const tagKestrin_NetworkCommon *CRemoteChannelDlg::olderAt(int row) const
{
    if (row < 0 || row >= m_DevicesMap.size())
        return nullptr;
    return &*std::next(m_DevicesMap.cbegin(), row);
}

// A protocol the recorder does not offer leaves the present choice as it is.
void CRemoteChannelDlg::selectProtocol(int protocol)
{
    const int item = ui->comboBoxProtocol->findData(protocol);
    if (item >= 0)
        ui->comboBoxProtocol->setCurrentIndex(item);
}

void CRemoteChannelDlg::onClickedRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // The two are equal only when the same row is clicked twice running: rows 2, 2 give 2 and 2,
    // but rows 2, 3 give 2 and 3. onbtnSetNetConfig uses this to go on from the last change.
    m_nLastIndex = m_nSelectIndex;
    m_nSelectIndex = index.row();

    if (!m_bSearchbyDev) {
        const tagKestrin_NetworkCommon *found = olderAt(m_nSelectIndex);
        if (!found)
            return;
        // A copy, so that the address dialog and a later change of address work on this record and
        // not on the map's entry.
        _deviceNetCom = *found;
        ui->lineEditIPAddress->setText(NetPage::addressText(found->HostIP));
        ui->lineEditPortNum->setText(QString::number(found->TCPPort));
        // The address of an ONVIF device cannot be changed from here; a mode not tested below
        // leaves the button as it was.
        if (found->MonMode == kProtocolOnvif)
            ui->toolButtonNetCommonConfig->setEnabled(false);
        else if (found->MonMode == kProtocolKorva || found->MonMode == kProtocolMac)
            ui->toolButtonNetCommonConfig->setEnabled(true);
        return;
    }

    const tagKestrin_NetworkCommon_V2 *found = listed(m_nSelectIndex);
    if (!found)
        return;
    ui->lineEditIPAddress->setText(NetPage::addressText(found->HostIP));
    ui->lineEditPortNum->setText(QString::number(found->TCPPort));
    // Where the recorder supports NAT, each mode handled below selects it, and onProtocolChanged
    // then switches to the free-text field and hides the table.
    const bool nat = recordFlag(_config->bProtocol_Nat);
    switch (found->MonMode) {
    case kProtocolKorva:
        selectProtocol(nat ? kProtocolNat : kProtocolKorva);
        ui->toolButtonNetCommonConfig->setEnabled(true);
        break;
    case kProtocolOnvif:
    case kModeOnvifDefault:
        selectProtocol(nat ? kProtocolNat : kProtocolOnvif);
        ui->toolButtonNetCommonConfig->setEnabled(false);
        break;
    case kProtocolMac:
        selectProtocol(nat ? kProtocolNat : kProtocolMac);
        ui->toolButtonNetCommonConfig->setEnabled(true);
        break;
    default:
        break;
    }
    // Has to follow the selection above: selectProtocol may run onProtocolChanged, which puts the
    // label back to the IP wording.
    const int item = ui->comboBoxProtocol->currentIndex();
    if (item >= 0 && ui->comboBoxProtocol->itemData(item).toInt() == kProtocolMac) {
        // The four-part field takes only a dotted address: a MAC text
        // leaves it empty.
        ui->lineEditIPAddress->setText(LocalText::readField(found->sMac));
        ui->labelIPAddress->setText(tr("MACAddress"));
    }
}

void CRemoteChannelDlg::onbtnSetNetConfig()
{
    CRemoteNetSetDlg *dlg = m_remoteNetSetDlg;
    const tagKestrin_NetworkCommon &recorder = _config->stNetCommon;
    // The clicked device into the address dialog's network record: the
    // clicked record of the older form as it came, or the list's entry
    // converted.  False when no device is clicked.
    const auto takeFound = [&] {
        if (!m_bSearchbyDev) {
            if (!_deviceNetCom)
                return false;
            dlg->m_NetComm = *_deviceNetCom;
            return true;
        }
        const tagKestrin_NetworkCommon_V2 *found = listed(m_nSelectIndex);
        if (!found)
            return false;
        ConvNetComm(&dlg->m_NetComm, found);
        return true;
    };
    const QString address = LocalText::readField(m_pNetConfig->Address);
    if (!address.isEmpty() && ui->lineEditIPAddress->text() == address) {
        // The entry's own device at its typed address.
        dlg->m_strIP = address;
        // The entry stores no mask or gateway, so the recorder's own are offered.
        dlg->m_subMask = recorder.Submask;
        dlg->m_gateWay = recorder.Gateway;
        dlg->m_bSearch = false;
        dlg->m_nDeviceType = kDevTypeLocked;
    } else {
        // The same row clicked again goes on from the last change made.
        if (!address.isEmpty() && m_nLastIndex == m_nSelectIndex)
            dlg->m_NetComm = *_oldConfig;
        else if (!takeFound())
            return;
        dlg->m_bSearch = true;
        dlg->m_nDeviceType = ui->comboBoxDevType->currentIndex();
    }
    dlg->m_strName = ui->lineEditUserName->text();
    dlg->m_strPassword = ui->lineEditPassword->text();
    dlg->m_LocalIP = recorder.HostIP;
    dlg->m_LocalMask = recorder.Submask;
    dlg->m_LocalGateWay = recorder.Gateway;
    dlg->m_nChannel = _nChannel;
    if (dlg->exec() != QDialog::Accepted)
        return;
    std::memcpy(static_cast<void *>(_IpSetCfg.get()), &dlg->ipSetConfig(), sizeof(tagKestrin_IPSetConfig));
    // Each change is told its own end: what it sent, the row it is for and
    // the record the address dialog made of it go with it.
    AddressChange change;
    change.run = m_run;
    change.search = m_searchRun;
    change.row = m_nSelectIndex;
    change.moved = _IpSetCfg->netcfg.HostIP;
    // A copy of its own, shared by the copies of the change inside the callback: the address
    // dialog may be opened again and refilled before this change has ended.
    change.network = std::make_shared<tagKestrin_NetworkCommon>(dlg->m_NetComm);
    // Busy until its end: the door sends one change of the channel at a time.
    ui->toolButtonNetCommonConfig->setEnabled(false);
    // Clicking another row can enable the button while a change is still pending, so more than one
    // may be under way and a plain flag would not do.
    ++m_addressChanges;
    CGlobalLogic::Instance()->changeFoundDeviceAddress(
        _lDeviceID, _nChannel, *_IpSetCfg, this, [this, change](const CRequestEnd &end) { addressChanged(change, end); });
}

void CRemoteChannelDlg::addressChanged(const AddressChange &change, const CRequestEnd &end)
{
    // The count goes down for each end, whatever the other tests say, because it stands first. Of
    // two pending changes the first end leaves 1 and the button stays off; the second gives 0 and
    // enables it if the same row of the same search is still selected. A change made with no row
    // selected has row -1 and does not enable it.
    if (--m_addressChanges == 0 && change.run == m_run && change.search == m_searchRun
        && change.row == m_nSelectIndex && change.row >= 0)
        ui->toolButtonNetCommonConfig->setEnabled(true);
    if (!end.taken()) {
        // The device keeps its address: so do the records kept here.
        if (end.fate == CRequestEnd::NotAnswered)
            FancyMessageBox::showMessage(tr("Modify Device IP failed!") + QLatin1Char(' ')
                                         + CGlobalLogic::parseError(end.result));
        else
            FancyMessageBox::showMessage(tr("Modify Device IP failed!"));
        return;
    }
    FancyMessageBox::showMessage(tr("Modify Device IP Success!"));
    const QString text = NetPage::addressText(change.moved);
    m_remoteNetSetDlg->m_strIP = text;
    m_strUpdateIP = text;
    // The row shows the new address while it still lists the device the
    // change was for (the same run, no search since).
    if (change.run == m_run && change.search == m_searchRun) {
        // setItem replaces the old cell and deletes it. The row is tested first because setItem
        // with a larger row would extend the table.
        if (change.row >= 0 && change.row < m_DeviceModel->rowCount())
            m_DeviceModel->setItem(change.row, kColumnIP, centred(text));
        if (change.row == m_nSelectIndex)
            ui->lineEditIPAddress->setText(text);
        // The stored record follows the cell, so a later click on the row puts the new address
        // into the form. For the older form listed gives null, and the copy of the clicked device
        // is updated instead.
        if (tagKestrin_NetworkCommon_V2 *found = listed(change.row))
            found->HostIP = change.moved;
        else if (!m_bSearchbyDev && _deviceNetCom && change.row == m_nSelectIndex)
            _deviceNetCom->HostIP = change.moved;
    }
    // Reached only after a change that was taken, so _oldConfig never holds an address the device
    // refused.
    _IpSetCfg->netcfg = *change.network;
    *_oldConfig = *change.network;
}
