#include "cnetpmsconfig.h"

#include "ui_cnetpmsconfig.h"

#include "netpage.h"

#include "records/netextra.h"

#include <QDebug>

namespace {

constexpr int kTypePms = 24;
constexpr int kTypeClearPhones = 25;
constexpr int kBoxWidth = 110;
constexpr int kFieldWidth = 150;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

} // namespace

CNetPMSConfig::CNetPMSConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetPMSConfig)
{
    ui->setupUi(this);
    applyStyleNames({ui->toolButtonClear});
    limitUi();
    init(kTypePms, &_config);
    NetPage::limitPorts({ui->lineEditHostPort}, NetPage::kMinPort);
    // Only the switch is the operator's; the server, the box and the phone
    // count stay as the device keeps them.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelServerName, ui->lineEditServerName,
                                                       ui->labelHostPort, ui->lineEditHostPort, ui->labelBoxID,
                                                       ui->labelMaxSub, ui->toolButtonClear})
        w->hide();
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetPMSConfig::onstateChanged);
}

CNetPMSConfig::~CNetPMSConfig()
{
    delete ui;
}

void CNetPMSConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    NetPage::fixSize(ui->lineEditServerName, kFieldWidth);
    NetPage::fixSize(ui->lineEditHostPort, kFieldWidth);
    NetPage::fixSize(ui->toolButtonClear, kButtonWidth, kButtonHeight);
}

void CNetPMSConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qDebug() << "update NetPMSConfig";
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult,
                        [&] { ui->checkBoxEnable->setChecked(flagOf(_config->stPMSCfg.Enable)); });
}

void CNetPMSConfig::onstateChanged(int)
{
    // The switch rules no other control.
}

void CNetPMSConfig::onSaveConfig()
{
    // The server, its port and the box identifier go back as received: the
    // page shows none of them, so nothing here may replace them.
    NetPage::storeFlag(ui->checkBoxEnable, _config->stPMSCfg.Enable);
    CConfigPageBase::onSaveConfig();
}

void CNetPMSConfig::onbtnClear()
{
    tagKestrin_PhoneInfoNum count{};
    count.nNum = 0;
    emit emitclearPhoneInfoNum(kTypeClearPhones, reinterpret_cast<char *>(&count), int(sizeof count));
}

void CNetPMSConfig::onUpdateNetPMSClearPhoneInfoNum(int nResult)
{
    if (nResult < 1)
        return;
    _config->stPhoneInfoNum.nNum = 0;
    ui->labelMaxSub->setText(QStringLiteral("%1 %2").arg(tr("MaxSub")).arg(_config->stPhoneInfoNum.nNum));
}
