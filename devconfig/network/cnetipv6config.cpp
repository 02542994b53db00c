#include "cnetipv6config.h"

#include "ui_cnetipv6config.h"

#include "netpage.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "records/netservices.h"
#include "shell/fancymessagebox.h"

namespace {

constexpr int kTypeIpv6 = 34;
constexpr int kLabelWidth = 100;
constexpr int kAddressWidth = 310;
constexpr int kDelimiterWidth = 10;
constexpr int kPrefixWidth = 30;
constexpr int kSpacing = 10;
constexpr int kMaxPrefix = 128;
constexpr int kExpandedSize = 33; // 32 hexadecimal digits and the terminator

// The 32 hexadecimal digits of an IPv6 text, or an empty array when the text
// is no address.
QByteArray expanded(const QString &text)
{
    const QByteArray local8 = LocalText::toLocal8(text);
    QByteArray out(kExpandedSize, '\0');
    if (CGlobalLogic::GetIPv6String(out.data(), local8.constData()) != 1)
        return {};
    return out;
}

} // namespace

CNetIpv6Config::CNetIpv6Config(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetIpv6Config)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeIpv6, &_config);
    // The record carries no DNS servers.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_4, ui->labelPrimaryDNS, ui->lineEditPrimaryDNS,
                                                       ui->labelSecondaryDNS, ui->lineEditSecondaryDNS})
        w->hide();
}

CNetIpv6Config::~CNetIpv6Config()
{
    delete ui;
}

void CNetIpv6Config::limitUi()
{
    NetPage::limitUi(ui->gridLayout_2);
    ui->gridLayout->setHorizontalSpacing(scaled(kSpacing));
    ui->gridLayout->setVerticalSpacing(scaled(kSpacing));
    NetPage::fixSize(ui->labelDefaultGateWay, kLabelWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditIpv6Address, ui->lineEditDefaultGateWay,
                                                       ui->lineEditPrimaryDNS, ui->lineEditSecondaryDNS})
        NetPage::fixSize(w, kAddressWidth);
    NetPage::fixSize(ui->labelDelimiter, kDelimiterWidth);
    NetPage::fixSize(ui->lineEditEffctive, kPrefixWidth);
}

void CNetIpv6Config::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_IPAddressV6 &r = *_config;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        ui->labelLinkAddress_2->setText(LocalText::readField(r.pLocalLinkAddr));
        NetPage::showText(ui->lineEditIpv6Address, r.pAddr);
        NetPage::showNumber(ui->lineEditEffctive, r.iPrefix);
        NetPage::showText(ui->lineEditDefaultGateWay, r.pGateway);
    });
}

void CNetIpv6Config::onSaveConfig()
{
    // An address, gateway and prefix the operator left alone go back as the
    // device sent them, unchecked: a device without IPv6 sends them empty.
    if (!NetPage::isEdited(ui->lineEditIpv6Address) && !NetPage::isEdited(ui->lineEditDefaultGateWay)
        && !NetPage::isEdited(ui->lineEditEffctive)) {
        CConfigPageBase::onSaveConfig();
        return;
    }
    tagKestrin_IPAddressV6 &r = *_config;
    r.iPrefix = ui->lineEditEffctive->text().toInt();
    NetPage::storeText(ui->lineEditIpv6Address, r.pAddr);
    NetPage::storeText(ui->lineEditDefaultGateWay, r.pGateway);

    // Checked from the texts as typed: a field the device filled without a
    // terminator is never read past its end.
    const QByteArray address = expanded(ui->lineEditIpv6Address->text());
    if (address.isEmpty()) {
        FancyMessageBox::showMessage(tr("IPv6 invalid"));
        return;
    }
    const QByteArray gateway = expanded(ui->lineEditDefaultGateWay->text());
    if (gateway.isEmpty()) {
        FancyMessageBox::showMessage(tr("Gateway invalid"));
        return;
    }
    // The gateway lies in the address's network: they share at least the
    // prefix's leading bits, and a prefix is 0 to 128 bits.
    const int shared = CGlobalLogic::GetMaxSubnetPrefix(address.constData(), gateway.constData());
    if (r.iPrefix < 0 || r.iPrefix > kMaxPrefix || shared < r.iPrefix) {
        FancyMessageBox::showMessage(tr("Set prefix error"));
        return;
    }
    CConfigPageBase::onSaveConfig();
}
