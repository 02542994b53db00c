/*
 * Shows a network record on a form and takes the edits back only after a chain of checks. Accepted
 * answers are compared with a snapshot of the record last shown, so a repeat does not overwrite
 * what is being typed; hiding the page resets that snapshot. On save, the form is gathered in a
 * copy of the record, and the address and port checks compare the copy with the record as read.
 * Only a copy that passes replaces the record and goes on to the base class. When the result of a
 * save arrives, the address sent and the address read decide how a time-out is understood.
 */
#include "cnettcpipconfig.h"

#include "ui_cnettcpipconfig.h"

#include "netpage.h"

#include "kestrinclient.h"
#include "shell/fancymessagebox.h"

#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr int kTypeTcpIp = 2;
constexpr int kRecordSize = 3024;
constexpr int kResultTimeout = -4;
// The record is compared as raw bytes and addressed by offset below, so a change in its size has
// to stop the build.
static_assert(sizeof(tagKestrin_NetworkConfig) == kRecordSize);
constexpr int kIpcType = 2; // DeviceType_IPC
// Ports the device keeps for its own services.
constexpr int kReservedPorts[] = {34568, 34569, 34570};
constexpr int kWideLabel = 240;
constexpr int kFieldWidth = 150;
constexpr int kPortWidth = 80;

// These values are the data of the list items and are saved as TransferPlan, so reordering them
// would change what the device is told.
enum TransferPolicy { kAdaptive, kQualityFirst, kFluencyFirst, kTransmission };

} // namespace

CNetTCPIPConfig::CNetTCPIPConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetTCPIPConfig), _OldConfig(std::make_unique<tagKestrin_NetworkConfig>())
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    // onUpdateConfig compares bytes, padding included, so the snapshot has to start with every
    // byte at zero.
    std::memset(static_cast<void *>(_OldConfig.get()), 0, sizeof(tagKestrin_NetworkConfig));
    init(kTypeTcpIp, &_config);

    NetPage::limitPorts({ui->lineEditHttpPort, ui->lineEditTCPPort, ui->lineEditOnvifPort}, 0);
    connect(ui->checkBoxEnableDHCP, &QCheckBox::stateChanged, this, &CNetTCPIPConfig::onEnableDHCP);
    connect(ui->checkBoxEnableADAP, &QCheckBox::stateChanged, this, &CNetTCPIPConfig::onEnableADAP);
    // textChanged also reports text set by code, so the port boxes are clamped while an answer
    // fills them as well as during typing.
    connect(ui->lineEditTCPPort, &QLineEdit::textChanged, this, &CNetTCPIPConfig::onTCPPortChanged);
    connect(ui->lineEditHttpPort, &QLineEdit::textChanged, this, &CNetTCPIPConfig::onHttpPortChanged);
    connect(ui->lineEditOnvifPort, &QLineEdit::textChanged, this, &CNetTCPIPConfig::onOnvifPortChanged);
    ui->checkBoxIPV6->hide();
    ui->checkBoxUDP->hide();
    // One interface, named only.
    ui->comboBoxInterfaces->addItem(tr("Wired Interface"));
    setControlLocked(ui->comboBoxInterfaces, true);
}

CNetTCPIPConfig::~CNetTCPIPConfig()
{
    delete ui;
}

void CNetTCPIPConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->label_10, kWideLabel);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxInterfaces, ui->lineEditIP, ui->lineEditSubmask,
                                                       ui->lineEditGateway, ui->lineEditPrimaryDNS,
                                                       ui->lineEditSecDNS, ui->lineEditMAC, ui->comboBoxTransPolicy})
        NetPage::fixSize(w, kFieldWidth);
    for (QWidget *w : {ui->lineEditTCPPort, ui->lineEditHttpPort, ui->lineEditOnvifPort})
        NetPage::fixSize(w, kPortWidth);
    NetPage::fixHeight(ui->checkBoxEnableHSD);
}

void CNetTCPIPConfig::hideEvent(QHideEvent *event)
{
    // The first answer after the next showing refills the form even when
    // nothing changed on the device.
    m_shown = false;
    // Against a zeroed snapshot, a record with any byte set counts as changed at the next answer.
    // The cleared m_shown covers the one case left, a record that is all zeros.
    std::memset(static_cast<void *>(_OldConfig.get()), 0, sizeof(tagKestrin_NetworkConfig));
    CConfigPageBase::hideEvent(event);
}

void CNetTCPIPConfig::onNotifySavedResult(int nType, int nResult)
{
    // A save that gave the device a new address is answered, if at all, from
    // the new one: the library's time-out is then the success it is.  Every
    // other save's time-out is the failure the library says.
    if (nType == kTypeTcpIp && nResult == kResultTimeout && movesTheAddress())
        nResult = 1;
    // The base class hears of each result, whether or not it was replaced above.
    CConfigPageBase::onNotifySavedResult(nType, nResult);
}

// Compares just the bytes of HostIP in the record sent with those in the record as read. Both are
// plain byte arrays, so the field is found by its offset.
bool CNetTCPIPConfig::movesTheAddress() const
{
    constexpr int kHostAt = int(offsetof(tagKestrin_NetworkConfig, stNetCommon.HostIP));
    constexpr int kHostBytes = int(sizeof(Kestrin_IPAddress));
    const QByteArray &sent = recordSent();
    const QByteArray read = recordAsRead();
    // The sizes are tested first. If either array is not a full record, for example while it is
    // empty, the answer is false and memcmp does not run past its end.
    return sent.size() == kRecordSize && read.size() == kRecordSize
        && std::memcmp(sent.constData() + kHostAt, read.constData() + kHostAt, kHostBytes) != 0;
}

void CNetTCPIPConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // The page fills from its own buffer: an answer that leaves it as shown
    // (a failed read, the same record again) keeps what is being typed.  The
    // first good answer of a showing is taken whatever it holds, zeros too.
    const bool unchanged = std::memcmp(_config, _OldConfig.get(), sizeof(tagKestrin_NetworkConfig)) == 0;
    // An unchanged record is skipped while the page is already filled, or when the result is 0.
    // After a hide, a record of zeros with result 1 is therefore still shown, while the same
    // record with result 0 is not.
    if (unchanged && (m_shown || nResult == 0))
        return;
    m_shown = true;
    // Only this line fills the snapshot; a save does not touch it. An answer that finds saved
    // changes in _config therefore differs from it and refills the form.
    std::memcpy(static_cast<void *>(_OldConfig.get()), _config, sizeof(tagKestrin_NetworkConfig));

    const tagKestrin_NetworkConfig &r = *_config;
    const tagKestrin_NetworkCommon &common = r.stNetCommon;
    // The second callback settles the address block once more, because no handler runs when both
    // boxes were off and stay off.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            // Both boxes start from off, so a flag that is set below causes a real change of state
            // and its handler runs even if the box was ticked before.
            ui->checkBoxEnableDHCP->setChecked(false);
            ui->checkBoxEnableADAP->setChecked(false);
            ui->comboBoxInterfaces->clear();
            ui->comboBoxInterfaces->addItem(tr("Wired Interface"));

            // The check boxes' handlers set the address block as they fill.
            ui->checkBoxEnableDHCP->setVisible(flagOf(r.bDHCP));
            // The page works with the first entry of the DHCP table; onSaveConfig writes to the
            // same one.
            ui->checkBoxEnableDHCP->setChecked(flagOf(r.stNetDHCPCpnfig.vNetDHCPConfig[0].bEnable));
            // A box whose feature flag is clear is hidden but still filled, so that a save finds
            // the value that was read in it.
            ui->checkBoxEnableADAP->setVisible(flagOf(r.bADAP));
            ui->checkBoxEnableADAP->setChecked(flagOf(r.stNetADAPConfig.bIPAdaptive));
            ui->checkBoxEnableOnvifProtect->setVisible(flagOf(r.bOnvifPwdCheckout));
            ui->checkBoxEnableOnvifProtect->setChecked(flagOf(r.stIpcOnvifPwdCheckout.cEnable));

            NetPage::showAddress(ui->lineEditIP, common.HostIP);
            NetPage::showAddress(ui->lineEditSubmask, common.Submask);
            NetPage::showAddress(ui->lineEditGateway, common.Gateway);
            NetPage::showAddress(ui->lineEditPrimaryDNS, r.stNetDNSConfig.PrimaryDNS);
            NetPage::showAddress(ui->lineEditSecDNS, r.stNetDNSConfig.SecondaryDNS);

            NetPage::showNumber(ui->lineEditTCPPort, common.TCPPort);
            NetPage::showNumber(ui->lineEditHttpPort, common.HttpPort);
            const bool onvif = flagOf(r.bOnvif);
            ui->labelOnvifPort->setVisible(onvif);
            ui->lineEditOnvifPort->setVisible(onvif);
            // Without ONVIF the box is not refilled. onSaveConfig tests the same flag and then
            // leaves the port in the record alone.
            if (onvif)
                NetPage::showNumber(ui->lineEditOnvifPort, r.stNetOnvif.port);

            // The MAC text may fill its field without a terminator.
            NetPage::showText(ui->lineEditMAC, common.sMac);
            ui->checkBoxEnableHSD->setChecked(flagOf(common.bUseHSDownLoad));
            fillTransferPolicies();
        },
        [this] { enableAddressBlock(); });
}

// Rebuilds the list for each record shown, because its length depends on the device type: type 2
// gets four policies, the others three. Each item carries its value as data, so neither filling
// nor saving depends on the position in the list.
void CNetTCPIPConfig::fillTransferPolicies()
{
    QComboBox *box = ui->comboBoxTransPolicy;
    box->clear();
    box->addItem(tr("Adaptive"), kAdaptive);
    box->addItem(tr("QualityPre"), kQualityFirst);
    box->addItem(tr("FluencyPre"), kFluencyFirst);
    if (_commonInfo.nDeviceType == kIpcType)
        box->addItem(tr("TransMission"), kTransmission);
    // A policy the list lacks shows no item and goes back as it came.
    setComboValue(box, _config->stNetCommon.TransferPlan);
}

// The new state is not used, because the address block depends on both check boxes together.
void CNetTCPIPConfig::onEnableDHCP(int)
{
    enableAddressBlock();
}

void CNetTCPIPConfig::onEnableADAP(int)
{
    enableAddressBlock();
}

// One ticked box is enough to disable the three address boxes; they open again when both are off.
// The DNS boxes are not part of the block and stay as they are.
void CNetTCPIPConfig::enableAddressBlock()
{
    const bool byDevice = ui->checkBoxEnableDHCP->isChecked() || ui->checkBoxEnableADAP->isChecked();
    for (CMyIpAddrEdit *edit : {ui->lineEditIP, ui->lineEditSubmask, ui->lineEditGateway})
        edit->setEnabled(!byDevice);
}

void CNetTCPIPConfig::onTCPPortChanged(const QString &)
{
    NetPage::clampPortText(ui->lineEditTCPPort);
}

void CNetTCPIPConfig::onHttpPortChanged(const QString &)
{
    NetPage::clampPortText(ui->lineEditHttpPort);
}

void CNetTCPIPConfig::onOnvifPortChanged(const QString &)
{
    NetPage::clampPortText(ui->lineEditOnvifPort);
}

// The checks run in the order address, mask, gateway, DNS, ports. The first one that fails returns
// before the record is replaced and before the base class is called.
void CNetTCPIPConfig::onSaveConfig()
{
    // Written into a copy, kept only when every check passed: a refused
    // save leaves the record as read.
    const tagKestrin_NetworkConfig &read = *_config;
    // Starting from the record as read keeps the fields that the form does not show.
    auto copy = std::make_unique<tagKestrin_NetworkConfig>(read);
    tagKestrin_NetworkConfig &r = *copy;
    tagKestrin_NetworkCommon &common = r.stNetCommon;
    // The lambda returns nothing, which lets a check show its notice and leave the method in one
    // return statement.
    const auto refuse = [](const QString &notice) {
        FancyMessageBox::showMessage(notice);
        return;
    };
    // The address block is checked once the operator changed any of it;
    // what the device sent is never refused.
    const auto changed = [](const Kestrin_IPAddress &a, const Kestrin_IPAddress &b) { return a.l != b.l; };

    const auto host = NetPage::addressOf(ui->lineEditIP);
    if (!host)
        return refuse(tr("IP address error"));
    common.HostIP = *host;

    const auto mask = NetPage::addressOf(ui->lineEditSubmask);
    if (!mask)
        return refuse(tr("Submask address error"));
    common.Submask = *mask;
    // One or more 1-bits from the top, then only 0-bits.
    const quint32 maskBits = NetPage::addressValue(*mask);
    if (changed(*mask, read.stNetCommon.Submask) && (maskBits == 0 || ((~maskBits + 1) & ~maskBits) != 0))
        return refuse(tr("SetSubMarkFailed"));

    const auto gateway = NetPage::addressOf(ui->lineEditGateway);
    if (!gateway)
        return refuse(tr("Gateway address error"));
    common.Gateway = *gateway;
    // A change to one of the three is enough to test them together, since a new mask can part a
    // host and gateway that were left alone.
    const bool blockChanged = changed(*host, read.stNetCommon.HostIP) || changed(*mask, read.stNetCommon.Submask)
        || changed(*gateway, read.stNetCommon.Gateway);
    if (blockChanged
        && (NetPage::addressValue(*host) & maskBits) != (NetPage::addressValue(*gateway) & maskBits))
        return refuse(tr("SetGatewayFailed"));

    // The DNS servers need not lie in the device's subnet, so they are only required to be
    // readable as addresses.
    const auto primary = NetPage::addressOf(ui->lineEditPrimaryDNS);
    if (!primary)
        return refuse(tr("DNS address error"));
    r.stNetDNSConfig.PrimaryDNS = *primary;
    const auto secondary = NetPage::addressOf(ui->lineEditSecDNS);
    if (!secondary)
        return refuse(tr("DNS address error"));
    r.stNetDNSConfig.SecondaryDNS = *secondary;

    NetPage::storeFlag(ui->checkBoxEnableDHCP, r.stNetDHCPCpnfig.vNetDHCPConfig[0].bEnable);
    NetPage::storeFlag(ui->checkBoxEnableADAP, r.stNetADAPConfig.bIPAdaptive);

    // The chain stops at the first port that storeNumber turns down. Values stored before that are
    // in the copy alone and vanish with it.
    if (!NetPage::storeNumber(ui->lineEditTCPPort, common.TCPPort, ui->label_7->text())
        || !NetPage::storeNumber(ui->lineEditHttpPort, common.HttpPort, ui->label_8->text())
        || (flagOf(r.bOnvif)
            && !NetPage::storeNumber(ui->lineEditOnvifPort, r.stNetOnvif.port, ui->labelOnvifPort->text())))
        return;
    // This has to wait until the ports are in r, and must run while *_config still holds the
    // record as read. After the assignment below no port would differ, and no conflict would be
    // found.
    if (!CheckPortConflict(r))
        return;

    NetPage::storeFlag(ui->checkBoxEnableHSD, common.bUseHSDownLoad);
    common.TransferPlan = comboValue(ui->comboBoxTransPolicy);
    NetPage::storeFlag(ui->checkBoxEnableOnvifProtect, r.stIpcOnvifPwdCheckout.cEnable);
    *_config = r;
    CConfigPageBase::onSaveConfig();
}

bool CNetTCPIPConfig::CheckPortConflict(const tagKestrin_NetworkConfig &record)
{
    const QString notice = portConflict(record, *_config);
    if (notice.isEmpty())
        return true;
    FancyMessageBox::showMessage(notice);
    return false;
}

QString CNetTCPIPConfig::portConflict(const tagKestrin_NetworkConfig &record, const tagKestrin_NetworkConfig &read)
{
    const bool onvif = flagOf(record.bOnvif);
    // counts leaves a service out of the pair test, and changed marks an edit. onSaveConfig does
    // not set the RTSP port, so for this page it matters just as the partner of another port that
    // was changed.
    const struct {
        int port;
        QString name;
        bool counts;
        bool changed;
    } ports[] = {
        {record.stNetCommon.TCPPort, tr("TCP Port"), true, record.stNetCommon.TCPPort != read.stNetCommon.TCPPort},
        {record.stNetCommon.HttpPort, tr("Http Port"), true,
         record.stNetCommon.HttpPort != read.stNetCommon.HttpPort},
        {record.stNetRTSPConfig.Server.Port, tr("RTSP Port"), true,
         record.stNetRTSPConfig.Server.Port != read.stNetRTSPConfig.Server.Port},
        {onvif ? record.stNetOnvif.port : 0, tr("Onvif Port"), onvif,
         onvif && record.stNetOnvif.port != read.stNetOnvif.port},
    };
    // counts need not be tested here, because changed is already false for the ONVIF port of a
    // device without ONVIF.
    for (const auto &p : ports)
        for (int reserved : kReservedPorts)
            if (p.changed && p.port == reserved)
                return tr("Port Conflict");
    const int n = int(std::size(ports));
    // j starts after i, so each of the 6 pairs is compared once. Changing the TCP port to 80 while
    // HTTP has 80 gives a notice naming both; if the two were equal when read and neither was
    // edited, the pair passes.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (ports[i].counts && ports[j].counts && (ports[i].changed || ports[j].changed)
                && ports[i].port == ports[j].port)
                return ports[i].name + tr(" and ") + ports[j].name + tr(" Conflict");
    return {};
}
