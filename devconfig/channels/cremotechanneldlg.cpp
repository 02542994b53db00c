#include "cremotechanneldlg.h"
#include "ui_cremotechanneldlg.h"

#include "core/answerbuffers.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/recordflag.h"
#include "kestrinclient.h"
#include "records/remotechannel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int kTypeRemoteChannel = 64;
constexpr int kRemoteChannelSize = 216;
static_assert(sizeof(tagKestrin_Digital_RemoteChannelConfig) == kRemoteChannelSize);

constexpr int kProtocolNat = Kestrin_TRANSFER_PROTOCOL_NAT;
constexpr int kProtocolRtsp = Kestrin_TRANSFER_PROTOCOL_RTSP;
constexpr int kDevTypeLocked = 3; // a kind the dialog cannot choose; its entry keeps its address

// Firmware whose recorders take remote devices only over the old protocol.
const char *const kOldFirmware[] = {"R07", "R08", "R09", "R10"};

// Search codes of the search protocol list.
constexpr int kSearchKorva = 0;
constexpr int kSearchOnvif = 0xfffe;
constexpr int kSearchMac = 0xffff;
constexpr int kSearchAll = 0x10000;

constexpr int kFieldWidthPx = 120;
constexpr int kFieldHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kTableWidthPx = 500;
constexpr int kTableHeightPx = 280;
constexpr int kDialogWidthPx = 600;
constexpr int kDialogHeightPx = 700;
constexpr int kColumnWidthsPx[] = {50, 100, 130, 100, 100, 130};

int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

// A decimal number as the entry stores it: anything else reads as 0, and a
// value past an int is cut to one.
qint64 numberOf(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

int toInt(qint64 value)
{
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

// The four-part field's text, or empty when no part holds anything.
QString dottedOrEmpty(const QString &text)
{
    return QString(text).remove(QLatin1Char('.')).trimmed().isEmpty() ? QString() : text;
}

} // namespace

CRemoteChannelDlg::CRemoteChannelDlg(QWidget *parent, int nDlgType)
    : CBoxDialog(parent), _nDlgType(nDlgType), ui(std::make_unique<Ui::CRemoteChannelDlg>()),
      _config(std::make_unique<tagKestrin_Digital_RemoteChannelConfig>()),
      m_pNetConfig(std::make_unique<tagKestrin_NetDecorderConfigV3>())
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
        table->setColumnWidth(c, scaled(kColumnWidthsPx[c]));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionsClickable(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CRemoteChannelDlg::onbtnCancel);
    connect(ui->toolButtonOk, &QToolButton::clicked, this, &CRemoteChannelDlg::onbtnOK);
    connect(this, &CRemoteChannelDlg::searchStateChanged, table, &QWidget::setDisabled);
    connect(ui->comboBoxProtocol, &QComboBox::currentIndexChanged, this, &CRemoteChannelDlg::onProtocolChanged);

    for (QToolButton *b : {ui->toolButtonOk, ui->toolButtonCancel, ui->toolButtonNetCommonConfig, ui->toolButtonSearch})
        b->setObjectName(QStringLiteral("CommonToolButton"));
    resetForm();
}

CRemoteChannelDlg::~CRemoteChannelDlg()
{
    forgetRequest();
}

void CRemoteChannelDlg::limitUi()
{
    ui->gridLayout_5->setContentsMargins(scaled(40), scaled(60), scaled(40), scaled(40));
    ui->gridLayout_4->setHorizontalSpacing(scaled(15));
    ui->gridLayout_4->setVerticalSpacing(scaled(15));
    const QSize field(scaled(kFieldWidthPx), scaled(kFieldHeightPx));
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->labelCfgName, ui->lineEditCfgName, ui->comboBoxDevType, ui->labelProtocol, ui->comboBoxProtocol,
             ui->lineEditRemoteChannel, ui->comboBoxStream, ui->lineEditOtherAddress, ui->toolButtonNetCommonConfig,
             ui->lineEditPortNum, ui->lineEditUserName, ui->lineEditPassword, ui->comboBoxProtocol1,
             ui->toolButtonSearch})
        w->setFixedSize(field);
    ui->tableViewDevice->setFixedSize(scaled(kTableWidthPx), scaled(kTableHeightPx));
    const QSize button(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    ui->toolButtonOk->setFixedSize(button);
    ui->toolButtonCancel->setFixedSize(button);
    setFixedSize(scaled(kDialogWidthPx), scaled(kDialogHeightPx));
}

void CRemoteChannelDlg::resetForm()
{
    m_bArrived = false;
    ui->toolButtonOk->setEnabled(false);
    // Emptying the protocol list shows the address row of protocol 0 with
    // the port and search rows.
    for (QComboBox *box : {ui->comboBoxDevType, ui->comboBoxProtocol, ui->comboBoxStream, ui->comboBoxProtocol1})
        box->clear();
    ui->comboBoxProtocol->show();
    onProtocolChanged(-1);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonSearch, ui->comboBoxDevType,
                                                        ui->lineEditRemoteChannel, ui->comboBoxProtocol})
        w->setEnabled(true);
    ui->lineEditIPAddress->setEnabled(true);
    ui->toolButtonNetCommonConfig->setEnabled(false);
    ui->labelStream->hide();
    ui->comboBoxStream->hide();
    for (QLineEdit *e : {ui->lineEditCfgName, ui->lineEditRemoteChannel, ui->lineEditOtherAddress,
                         ui->lineEditPortNum, ui->lineEditUserName, ui->lineEditPassword})
        e->clear();
    ui->lineEditIPAddress->setText(QString());
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
}

void CRemoteChannelDlg::forgetRequest()
{
    // An answer still on its way frees its buffer itself.
    if (m_request)
        CAnswerBuffers::drop(m_request);
    m_request = nullptr;
}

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
        m_nNum = -1;
    } else {
        std::memset(static_cast<void *>(m_pNetConfig.get()), 0, sizeof(tagKestrin_NetDecorderConfigV3));
        m_nNum = nNum;
    }
    m_bSearchbyDev = false;
    m_nSelectIndex = -1;
    m_nLastIndex = -1;

    forgetRequest();
    m_request = CAnswerBuffers::make(kRemoteChannelSize);
    if (CGlobalLogic::Instance()->getDeviceConfig(_lDeviceID, -1, kTypeRemoteChannel, m_request, kRemoteChannelSize,
                                                  -1)
            <= 0
        && CAnswerBuffers::take(m_request)) {
        delete[] m_request;
        m_request = nullptr;
    }
}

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
    char *answer = m_request;
    m_request = nullptr;
    if (!CAnswerBuffers::claim(answer))
        return;
    std::memcpy(static_cast<void *>(_config.get()), answer, kRemoteChannelSize);
    delete[] answer;

    const tagKestrin_Digital_RemoteChannelConfig &c = *_config;
    ui->comboBoxDevType->clear();
    ui->comboBoxDevType->addItems({tr("IPC"), tr("DVR"), tr("HVR")});

    ui->comboBoxProtocol->clear();
    const QString version = LocalText::readField(c.sVersion);
    const bool oldFirmware = std::any_of(std::begin(kOldFirmware), std::end(kOldFirmware),
                                         [&](const char *r) { return version.contains(QLatin1String(r)); });
    if (oldFirmware) {
        ui->comboBoxProtocol->addItem(QStringLiteral("TCP"), QStringLiteral("TCP"));
        ui->comboBoxProtocol->setEnabled(false);
    } else {
        ui->comboBoxProtocol->addItem(tr("KORVA"), int(Kestrin_TRANSFER_PROTOCOL_KORVA));
        ui->comboBoxProtocol->addItem(tr("ONVIF"), int(Kestrin_TRANSFER_PROTOCOL_ONVIF));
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
    ui->comboBoxStream->addItems({tr("MainStream"), tr("ExtStream")});

    ui->lineEditRemoteChannel->setText(QStringLiteral("1"));
    if (m_nNum >= 0)
        ui->lineEditCfgName->setText(QStringLiteral("chConfig%1").arg(qint64(m_nNum) + 1));
    ui->lineEditUserName->setText(QStringLiteral("admin"));
    ui->lineEditPortNum->setText(CMainIni::DeviceDefaultPort());
    m_bSearchbyDev = recordFlag(c.bLocalSeachSupport);
    fillSearchProtocols();
    ui->toolButtonNetCommonConfig->setEnabled(false);
    ui->toolButtonNetCommonConfig->setVisible(recordFlag(c.bSetDlgIP));
    ui->lineEditIPAddress->setText(QString());
    ui->lineEditPassword->setText(CMainIni::DeviceDefaultPwd());

    if (!LocalText::readFieldBytes(m_pNetConfig->Address, sizeof m_pNetConfig->Address).isEmpty())
        showEntry();

    m_bArrived = true;
    ui->toolButtonOk->setEnabled(true);
}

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
    ui->lineEditRemoteChannel->setText(QString::number(qint64(e.Channel) + 1));
    ui->lineEditIPAddress->setText(address);
    // NAT and RTSP entries carry their address as free text.
    ui->lineEditOtherAddress->setText(address);
    ui->comboBoxDevType->setCurrentIndex(e.DevType >= 0 && e.DevType < ui->comboBoxDevType->count() ? e.DevType : -1);
    ui->comboBoxStream->setCurrentIndex(e.StreamType >= 0 && e.StreamType < ui->comboBoxStream->count() ? e.StreamType
                                                                                                         : -1);
    const int protocolItem = ui->comboBoxProtocol->findData(e.Protocol);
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
    if (e.DevType == kDevTypeLocked) {
        for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonSearch, ui->comboBoxDevType,
                                                            ui->lineEditRemoteChannel, ui->toolButtonNetCommonConfig,
                                                            ui->comboBoxProtocol})
            w->setEnabled(false);
        ui->lineEditIPAddress->setEnabled(false);
    }
    const bool recorderChooses = recordFlag(_config->bNVRSupport);
    ui->labelStream->setVisible(!recorderChooses);
    ui->comboBoxStream->setVisible(!recorderChooses);
}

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
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelPortNum, ui->lineEditPortNum, ui->labelProtocol1,
                                                        ui->comboBoxProtocol1, ui->toolButtonSearch,
                                                        ui->tableViewDevice})
        w->show();
}

void CRemoteChannelDlg::onbtnOK()
{
    // The form holds the recorder's choices only once its answer came.
    if (!m_bArrived)
        return;
    tagKestrin_NetDecorderConfigV3 &e = *m_pNetConfig;
    LocalText::writeField(e.ConfName, ui->lineEditCfgName->text());
    e.Channel = toInt(numberOf(ui->lineEditRemoteChannel->text()) - 1);
    if (ui->comboBoxStream->currentIndex() >= 0)
        e.StreamType = ui->comboBoxStream->currentIndex();
    const int protocolItem = ui->comboBoxProtocol->currentIndex();
    e.Protocol = protocolItem >= 0 ? ui->comboBoxProtocol->itemData(protocolItem).toInt() : 0;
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
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
    accept();
}

void CRemoteChannelDlg::onbtnCancel()
{
    m_DeviceModel->removeRows(0, m_DeviceModel->rowCount());
    reject();
}
