/*
 * Edits the RTSP switch and port inside the larger network record. An accepted answer fills the
 * form from _config. A save works on a copy of the record, has its ports compared with those last
 * read, and replaces the record only when no conflict is reported. The rest of the record travels
 * along unchanged.
 */
#include "cnetrtspconfig.h"

#include "ui_cnetrtspconfig.h"

#include "cnettcpipconfig.h"
#include "netpage.h"

#include "kestrinclient.h"
#include "shell/fancymessagebox.h"

#include <memory>

namespace {

constexpr int kTypeRtsp = 12;
constexpr int kPortWidth = 100;

} // namespace

CNetRTSPConfig::CNetRTSPConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetRTSPConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    NetPage::limitPorts({ui->lineEditPort}, NetPage::kMinPort);
    init(kTypeRtsp, &_config);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetRTSPConfig::onCheckEnabledChanged);
    // The signal comes with cursor movement, which typing causes too. If the clamp rewrites the
    // text, the cursor may move and enter the slot again, so the clamp has to settle on text it
    // then leaves alone.
    connect(ui->lineEditPort, &QLineEdit::cursorPositionChanged, this, &CNetRTSPConfig::onPortChanged);
    ui->checkBoxEnableRTP->hide();
}

CNetRTSPConfig::~CNetRTSPConfig()
{
    delete ui;
}

void CNetRTSPConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixHeight(ui->checkBoxEnable);
    NetPage::fixSize(ui->lineEditPort, kPortWidth);
}

void CNetRTSPConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetRTSPConfig &rtsp = _config->stNetRTSPConfig;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(rtsp.bServer));
            NetPage::showNumber(ui->lineEditPort, rtsp.Server.Port);
        },
        [&] { ui->lineEditPort->setEnabled(flagOf(rtsp.bServer)); });
}

void CNetRTSPConfig::onCheckEnabledChanged(int state)
{
    ui->lineEditPort->setEnabled(state != Qt::Unchecked);
}

void CNetRTSPConfig::onPortChanged(int, int)
{
    NetPage::clampPortText(ui->lineEditPort);
}

void CNetRTSPConfig::onSaveConfig()
{
    // Written into a copy: a refused save leaves the record as read.
    auto edited = std::make_unique<tagKestrin_NetworkConfig>(*_config);
    tagKestrin_NetRTSPConfig &rtsp = edited->stNetRTSPConfig;
    if (!NetPage::storeNumber(ui->lineEditPort, rtsp.Server.Port, ui->label->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, rtsp.bServer);
    // The check has to come before the copy replaces the record: it compares the two, and
    // afterwards they would be equal.
    if (!CheckPortConflict(*edited))
        return;
    *_config = *edited;
    CConfigPageBase::onSaveConfig();
}

bool CNetRTSPConfig::CheckPortConflict(const tagKestrin_NetworkConfig &record)
{
    // An empty notice means no conflict. Otherwise the operator sees the text here, and the caller
    // just returns on false.
    const QString notice = CNetTCPIPConfig::portConflict(record, *_config);
    if (notice.isEmpty())
        return true;
    FancyMessageBox::showMessage(notice);
    return false;
}
