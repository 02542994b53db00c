/*
 * Ties the serial forwarding record to a form with a switch, two lists, a server name and a port.
 * The constructor fills the lists with the values the record uses, so showing an answer and saving
 * it are the same mapping in both directions. The switch opens or greys out the rest of the form,
 * labels included.
 */
#include "cnetserialtransconfig.h"

#include "ui_cnetserialtransconfig.h"

#include "netpage.h"

#include "records/netextra.h"

namespace {

constexpr int kTypeSerialTrans = 188;
constexpr int kBoxWidth = 120;
constexpr int kListWidth = 80;
constexpr int kNameWidth = 140;
constexpr int kPortWidth = 80;

} // namespace

CNetSerialTransConfig::CNetSerialTransConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetSerialTransConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeSerialTrans, &_config);
    // An item's position is the value the record holds.
    ui->comboBoxFunc->addItem(tr("RS485"), 0);
    // The second argument is the item's data. A record with SerialType 1 therefore shows RS232,
    // and picking RS485 puts 0 into the record on save. New items need the value the record uses
    // for them.
    ui->comboBoxFunc->addItem(tr("RS232"), 1);
    ui->comboBoxType->addItem(tr("TCP"), 0);
    ui->comboBoxType->addItem(tr("UDP"), 1);
    NetPage::limitPorts({ui->lineEditPort}, NetPage::kMinPort);
    ui->lineEditName->setMaxLength(int(sizeof _config->ServerAddr) - 1);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetSerialTransConfig::onCheckEnabledChanged);
}

CNetSerialTransConfig::~CNetSerialTransConfig()
{
    delete ui;
}

void CNetSerialTransConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    NetPage::fixSize(ui->comboBoxFunc, kListWidth);
    NetPage::fixSize(ui->comboBoxType, kListWidth);
    NetPage::fixSize(ui->lineEditName, kNameWidth);
    NetPage::fixSize(ui->lineEditPort, kPortWidth);
}

void CNetSerialTransConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetTransCommData &r = *_config;
    // After the values are shown, the enabled state still has to follow the flag even if the box
    // did not change and sent no signal; the second callback sees to that.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.bEnable));
            // A value no item carries shows no item and goes back as read.
            setComboValue(ui->comboBoxFunc, r.SerialType);
            setComboValue(ui->comboBoxType, r.ServerType);
            NetPage::showText(ui->lineEditName, r.ServerAddr);
            NetPage::showNumber(ui->lineEditPort, r.ServerPort);
        },
        [&] { onCheckEnabledChanged(flagOf(r.bEnable) ? Qt::Checked : Qt::Unchecked); });
}

void CNetSerialTransConfig::onCheckEnabledChanged(int state)
{
    // The element type is spelled out because labels, lists and edit fields are different pointer
    // types and could not be deduced as one. checkBoxEnable is not in the list, so the operator
    // can always switch the form on again.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelFunc, ui->comboBoxFunc, ui->labelType,
                                                       ui->comboBoxType, ui->labelName, ui->lineEditName,
                                                       ui->labelPort, ui->lineEditPort})
        w->setEnabled(state == Qt::Checked);
}

void CNetSerialTransConfig::onSaveConfig()
{
    tagKestrin_NetTransCommData &r = *_config;
    // A refused port returns before the switch, the lists or the name reach the record, so the
    // earlier values stay together.
    if (!NetPage::storeNumber(ui->lineEditPort, r.ServerPort, ui->labelPort->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.bEnable);
    r.SerialType = comboValue(ui->comboBoxFunc);
    r.ServerType = comboValue(ui->comboBoxType);
    NetPage::storeText(ui->lineEditName, r.ServerAddr);
    CConfigPageBase::onSaveConfig();
}
