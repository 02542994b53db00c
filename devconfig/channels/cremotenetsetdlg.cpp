/*
 * Shows an address, mask and gateway each time the dialog opens and, on OK, turns the edited texts
 * and a login into one IP-set record. m_bSearch steers both ends: when set, the record in
 * m_NetComm is shown and goes out with its three addresses replaced; otherwise m_strIP, m_subMask
 * and m_gateWay are shown and the network part is built from zeros. The owner therefore sets the
 * flag and the matching fields before showing the dialog. OK writes its results only after the
 * last check has passed, so they are to be read after acceptance.
 */
#include "cremotenetsetdlg.h"
#include "ui_cremotenetsetdlg.h"

#include "core/localtext.h"
#include "devconfig/network/netpage.h"
#include "devconfig/system/cconfigpagebase.h"
#include "shell/fancymessagebox.h"

#include <QShowEvent>
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// The five sizes below are unscaled; limitUi passes each through CConfigPageBase::scaled() before
// use.
constexpr int kLabelWidthPx = 95;
constexpr int kEditWidthPx = 150;
constexpr int kRowHeightPx = 22;
constexpr int kButtonWidthPx = 75;
constexpr int kButtonHeightPx = 25;
constexpr int kMaxOctet = 255;

// The ports a device at a typed address gets.
constexpr int kHttpPort = 80;
constexpr int kTcpPort = 34567;
constexpr int kSslPort = 8443;
constexpr int kUdpPort = 34562;
constexpr int kMaxConn = 10;

// The password travels as Base64 text.
constexpr int kEncryptBase64 = 1;

// Devices whose login takes the password as Base64 text, by the name they
// report (whole name, same letter case).
const char *const kBase64Names[] = {"Dahua", "Jovision", "Hikvision"};

} // namespace

// The caller must provide the room, since no buffer size is passed. Five input bytes, for example,
// give 8 characters and put the zero in out[8], so `out` needs 9 bytes.
void Base64Encode(const unsigned char *in, int len, char *out)
{
    if (!out)
        return;
    // A null input counts as an empty one, and `out` still gets its terminator, so a strlen on it
    // stays valid.
    if (!in || len <= 0) {
        out[0] = '\0';
        return;
    }
    const QByteArray text = QByteArray(reinterpret_cast<const char *>(in), len).toBase64();
    std::memcpy(out, text.constData(), size_t(text.size()));
    out[text.size()] = '\0';
}

CRemoteNetSetDlg::CRemoteNetSetDlg(QWidget *parent) : CBoxDialog(parent), ui(std::make_unique<Ui::CRemoteNetSetDlg>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_CRemoteNetSetDlg"));
    limitUi();
    setWindowTitle(tr("Net Set"));
    BoxDialog::centreOnScreen(this);
    connect(ui->toolButtonAuto, &QToolButton::clicked, this, &CRemoteNetSetDlg::onBtnAuto);
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CRemoteNetSetDlg::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CRemoteNetSetDlg::onbtnCancel);
    // The three buttons end up with the same object name, so a lookup by name cannot tell them
    // apart; code has to go through the ui pointers.
    for (QToolButton *b : {ui->toolButtonAuto, ui->toolButtonOK, ui->toolButtonCancel})
        b->setObjectName(QStringLiteral("CommonToolButton"));
}

CRemoteNetSetDlg::~CRemoteNetSetDlg() = default;

void CRemoteNetSetDlg::limitUi()
{
    ui->gridLayout_2->setContentsMargins(CConfigPageBase::scaled(40), CConfigPageBase::scaled(60),
                                         CConfigPageBase::scaled(40), CConfigPageBase::scaled(40));
    ui->gridLayout_2->setHorizontalSpacing(CConfigPageBase::scaled(15));
    ui->gridLayout_2->setVerticalSpacing(CConfigPageBase::scaled(15));
    // Captions are at least as wide as the base size and as wide as their
    // text in whatever font the skin gives them.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelIPAddress, ui->labelNetMask, ui->labelDefaultGateWay,
                                                        ui->labelUserName, ui->labelPassword}) {
        w->setMinimumWidth(CConfigPageBase::scaled(kLabelWidthPx));
        w->setFixedHeight(CConfigPageBase::scaled(kRowHeightPx));
    }
    const QSize edit(CConfigPageBase::scaled(kEditWidthPx), CConfigPageBase::scaled(kRowHeightPx));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditIPAddress, ui->lineEditNetMask,
                                                        ui->lineEditDefaultGateWay, ui->lineEditUserName,
                                                        ui->lineEditPassword})
        w->setFixedSize(edit);
    const QSize button(CConfigPageBase::scaled(kButtonWidthPx), CConfigPageBase::scaled(kButtonHeightPx));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonAuto, ui->toolButtonOK, ui->toolButtonCancel})
        w->setFixedSize(button);
}

// Refills the address fields from the members before the base class handles the event, so a new
// run does not start with addresses typed in an earlier one.
void CRemoteNetSetDlg::showEvent(QShowEvent *event)
{
    if (event->type() == QEvent::Show)
        iniDlg();
    CBoxDialog::showEvent(event);
}

// The user name and password fields are not touched here. The m_Old copies are taken from the
// values just shown and onbtnOK leaves them alone, so after OK they still hold the state before
// the edit. In the typed form the new addresses end up in m_NetComm, while m_strIP, m_subMask and
// m_gateWay keep the old ones.
void CRemoteNetSetDlg::iniDlg()
{
    if (m_bSearch) {
        showData(&m_NetComm);
        m_OldNetComm = m_NetComm;
    } else {
        showData2(m_strIP, &m_subMask, &m_gateWay);
        m_strOldIP = m_strIP;
        m_OldSubMask = m_subMask;
        m_OldGateWay = m_gateWay;
    }
}

void CRemoteNetSetDlg::showData(const tagKestrin_NetworkCommon *netComm)
{
    ui->lineEditIPAddress->setText(NetPage::addressText(netComm->HostIP));
    ui->lineEditNetMask->setText(NetPage::addressText(netComm->Submask));
    ui->lineEditDefaultGateWay->setText(NetPage::addressText(netComm->Gateway));
}

// The address is shown as the text it came as; it is parsed only when OK is pressed.
void CRemoteNetSetDlg::showData2(const QString &ip, const Kestrin_IPAddress *subMask, const Kestrin_IPAddress *gateWay)
{
    ui->lineEditIPAddress->setText(ip);
    ui->lineEditNetMask->setText(NetPage::addressText(*subMask));
    ui->lineEditDefaultGateWay->setText(NetPage::addressText(*gateWay));
}

void CRemoteNetSetDlg::onBtnAuto()
{
    // The next address after the recorder's own; after .255 its subnet has
    // none to offer.
    if (m_LocalIP.c[3] == kMaxOctet)
        return;
    // Only the last number moves: a recorder ending in 20 proposes 21. The check above keeps the
    // increment within an octet. Just the edit fields change, so Cancel still discards the
    // proposal.
    Kestrin_IPAddress next = m_LocalIP;
    ++next.c[3];
    ui->lineEditIPAddress->setText(NetPage::addressText(next));
    ui->lineEditNetMask->setText(NetPage::addressText(m_LocalMask));
    ui->lineEditDefaultGateWay->setText(NetPage::addressText(m_LocalGateWay));
}

void CRemoteNetSetDlg::onbtnOK()
{
    // Everything is checked before anything is kept: a refused OK leaves the
    // dialog open and its records as they were.
    const std::optional<Kestrin_IPAddress> ip = NetPage::parseAddress(ui->lineEditIPAddress->text().trimmed());
    const std::optional<Kestrin_IPAddress> mask = NetPage::parseAddress(ui->lineEditNetMask->text().trimmed());
    const std::optional<Kestrin_IPAddress> gateway =
        NetPage::parseAddress(ui->lineEditDefaultGateWay->text().trimmed());
    // One bad field refuses all three. Blanks around an address were trimmed before parsing and do
    // not count against it.
    if (!ip || !mask || !gateway) {
        FancyMessageBox::showMessage(tr("The address must be four numbers from 0 to 255 joined by dots"));
        return;
    }

    // The search form starts from the found device's record, so whatever is not edited here
    // travels back as it came. The typed form has to clear the copy, because m_NetComm may still
    // hold the result of an earlier OK.
    tagKestrin_NetworkCommon net = m_NetComm;
    if (!m_bSearch)
        std::memset(static_cast<void *>(&net), 0, sizeof net);
    net.HostIP = *ip;
    net.Submask = *mask;
    net.Gateway = *gateway;

    const QString name = ui->lineEditUserName->text();
    const QString password = ui->lineEditPassword->text();
    tagKestrin_LoginConfig login;
    // The zeros matter for the password: the memcpy below copies no terminator, so the bytes after
    // a shorter text must already be zero.
    std::memset(static_cast<void *>(&login), 0, sizeof login);
    LocalText::writeField(login.sUserName, name, false);
    // Only a found device brings a host name along. In the typed form `net` was cleared above, so
    // the password takes the second branch.
    const QByteArray hostName = LocalText::readFieldBytes(net.HostName, sizeof net.HostName);
    const bool base64 = std::any_of(std::begin(kBase64Names), std::end(kBase64Names),
                                    [&](const char *n) { return hostName == n; });
    if (base64) {
        const QByteArray bytes = LocalText::toLocal8(password);
        // Four characters for each started group of three bytes, plus the zero: 8 bytes give 4 *
        // (10 / 3) + 1 = 13.
        std::vector<char> text(size_t(4 * ((bytes.size() + 2) / 3) + 1));
        Base64Encode(reinterpret_cast<const unsigned char *>(bytes.constData()), int(bytes.size()), text.data());
        const size_t length = std::strlen(text.data());
        // Base64 text cut short would decode to another password, so a longer one is refused, not
        // truncated. A text that exactly fills the field is accepted and then stands there without
        // a terminating zero.
        if (length > sizeof login.sPassword) {
            FancyMessageBox::showMessage(tr("The password is too long"));
            return;
        }
        std::memcpy(login.sPassword, text.data(), length);
    } else {
        LocalText::writeField(login.sPassword, password, false);
    }
    login.iEncryptType = kEncryptBase64;

    // A typed address has no record to take ports from, hence the defaults; a found device keeps
    // its own values.
    if (!m_bSearch) {
        net.HttpPort = kHttpPort;
        net.TCPPort = kTcpPort;
        net.SSLPort = kSslPort;
        net.UDPPort = kUdpPort;
        net.MaxConn = kMaxConn;
        net.MonMode = 0;
        net.MaxBps = 0;
        net.TransferPlan = 0;
    }

    // Nothing can refuse from here on, so the members may now change.
    m_strName = name;
    m_strPassword = password;
    m_NetComm = net;
    // Clears what an earlier run left, so fields not assigned below are zero.
    std::memset(static_cast<void *>(&m_IPSetConfig), 0, sizeof m_IPSetConfig);
    m_IPSetConfig.ch = m_nChannel;
    m_IPSetConfig.devtype = m_nDeviceType;
    m_IPSetConfig.netcfg = net;
    m_IPSetConfig.loginPram = login;
    // Comes last because the record must be complete by the time the owner learns of the
    // acceptance.
    accept();
}

void CRemoteNetSetDlg::onbtnCancel()
{
    reject();
}
