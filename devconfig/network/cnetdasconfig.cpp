/*
 * Moves a single DAS registration between the device's record and the form. An accepted answer
 * fills the widgets and sets which fields can be edited from the enable flag; ticking or clearing
 * the box afterwards changes only that. Nothing typed reaches the record until onSaveConfig, which
 * writes the port first and goes on to the other fields and the base class's save only if the port
 * is accepted.
 */
#include "cnetdasconfig.h"

#include "ui_cnetdasconfig.h"

#include "netpage.h"

#include "core/debuglog.h"
#include "records/platform.h"
#include "shell/strictvalidators.h"

namespace {

constexpr int kTypeDas = 3;
constexpr int kLabelWidth = 100;
constexpr int kFieldWidth = 150;

} // namespace

CNetDASConfig::CNetDASConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetDASConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeDas, &_config);
    // Zero is accepted here as the lowest port.
    ui->lineEditServerPort->setValidator(new CStrictIntValidator(0, NetPage::kMaxPort, ui->lineEditServerPort));
    // Each text and its terminator fit the 64-byte fields.
    const int room = int(sizeof _config->devID) - 1;
    // For a 64-byte field the limit is 63. The size is taken from devID alone and used for all
    // four texts, so it holds only while those fields are equally long.
    for (QLineEdit *edit : {ui->lineEditSerialNO, ui->lineEditServerAddr, ui->lineEditUserName, ui->lineEditPassword})
        edit->setMaxLength(room);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetDASConfig::onCheckEnabledChanged);
}

CNetDASConfig::~CNetDASConfig()
{
    delete ui;
}

void CNetDASConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixHeight(ui->checkBoxEnable);
    NetPage::fixSize(ui->label, kLabelWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditSerialNO, ui->lineEditServerAddr,
                                                       ui->lineEditServerPort, ui->lineEditUserName,
                                                       ui->lineEditPassword})
        NetPage::fixSize(w, kFieldWidth);
}

// Disabled fields keep their text and onSaveConfig still reads them, so switching the registration
// off does not erase the address or login.
void CNetDASConfig::enableFields(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditSerialNO, ui->lineEditServerAddr,
                                                       ui->lineEditServerPort, ui->lineEditUserName,
                                                       ui->lineEditPassword})
        w->setEnabled(enable);
}

void CNetDASConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // A reference and not a copy, so both callbacks read what the record holds at the moment they
    // run.
    const tagKestrin_DASSerConfig &r = *_config;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.enable));
            NetPage::showText(ui->lineEditSerialNO, r.devID);
            NetPage::showText(ui->lineEditUserName, r.userName);
            NetPage::showText(ui->lineEditServerAddr, r.serAddr);
            NetPage::showText(ui->lineEditPassword, r.passwd);
            NetPage::showNumber(ui->lineEditServerPort, r.port);
        },
        [&] { enableFields(flagOf(r.enable)); });
}

void CNetDASConfig::onCheckEnabledChanged(int state)
{
    // Anything but unchecked counts as on, a partly checked box included.
    enableFields(state != Qt::Unchecked);
}

void CNetDASConfig::onSaveConfig()
{
    tagKestrin_DASSerConfig &r = *_config;
    // The port is the one field that can be refused, so it goes first: a refusal leaves before the
    // flag or any text has been written to the record.
    if (!NetPage::storeNumber(ui->lineEditServerPort, r.port, ui->label_3->text()))
        return;
    NetPage::storeFlag(ui->checkBoxEnable, r.enable);
    NetPage::storeText(ui->lineEditSerialNO, r.devID);
    NetPage::storeText(ui->lineEditUserName, r.userName);
    NetPage::storeText(ui->lineEditServerAddr, r.serAddr);
    NetPage::storeText(ui->lineEditPassword, r.passwd);
    // Never the password.
    qCDebug(lcConfig) << "DAS serial" << ui->lineEditSerialNO->text() << "user" << ui->lineEditUserName->text()
                      << "address" << ui->lineEditServerAddr->text();
    CConfigPageBase::onSaveConfig();
}
