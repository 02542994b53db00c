/*
 * Carries the type 31 record to the form and back. The constructor gives init the address of
 * _config, and both directions work through that pointer: onUpdateConfig fills the widgets from
 * the record once a reply is accepted, and onSaveConfig writes them back before the base class
 * takes over. The enable box governs the other visible editors through onStateChanged, which runs
 * on a toggle and is also handed to takeAnswer with each accepted reply.
 */
#include "cnetlocalsdkplatformconfig.h"

#include "ui_cnetlocalsdkplatformconfig.h"

#include "netpage.h"

#include "records/platform.h"

#include <iterator>

namespace {

constexpr int kTypeLocalSdk = 31;
constexpr int kBoxWidth = 100;
constexpr int kFieldWidth = 150;
// Characters an operator may type into a text; what does not fit the
// 32-byte field with its terminator is cut on a character boundary.
constexpr int kMaxChars = 16;

// The network operators; the list position is the record's value.
constexpr const char *kIsps[] = {
    QT_TRANSLATE_NOOP("CNetLocalSDKPlatformConfig", "ISP_AUTO"),
    QT_TRANSLATE_NOOP("CNetLocalSDKPlatformConfig", "ISP_TELCOM"),
    QT_TRANSLATE_NOOP("CNetLocalSDKPlatformConfig", "ISP_UNIONCOM"),
    QT_TRANSLATE_NOOP("CNetLocalSDKPlatformConfig", "ISP_CNC"),
    QT_TRANSLATE_NOOP("CNetLocalSDKPlatformConfig", "ISP_MOBILE"),
    QT_TRANSLATE_NOOP("CNetLocalSDKPlatformConfig", "ISP_USER"),
};

} // namespace

// limitUi and everything after it reach into the form's widgets, so they must follow setupUi.
CNetLocalSDKPlatformConfig::CNetLocalSDKPlatformConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetLocalSDKPlatformConfig)
{
    // Named before the form is set up: its group boxes keep their names.
    applyStyleNames({});
    ui->setupUi(this);
    limitUi();
    init(kTypeLocalSdk, &_config);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelDeviceName, ui->lineEditDeviceName,
                                                       ui->labelDomionID, ui->lineEditDomionID,
                                                       ui->groupBoxMediaMode, ui->groupBoxPlaybackMode})
        w->hide();
    // This is only the starting limit: showLimited sets it anew for these four edits whenever a
    // record is shown. The address and port edits get no limit here.
    for (QLineEdit *edit : {ui->lineEditNetService, ui->lineEditID, ui->lineEditUserName, ui->lineEditPassWord})
        edit->setMaxLength(kMaxChars);
    // Each item carries its position as its value, so reordering kIsps would change what a saved
    // choice means: ISP_CNC is 3 and ISP_MOBILE is 4.
    for (int isp = 0; isp < int(std::size(kIsps)); ++isp)
        ui->comboBoxNetISP->addItem(tr(kIsps[isp]), isp);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetLocalSDKPlatformConfig::onStateChanged);
}

// The form object is a plain struct of pointers and has no Qt parent, so it is deleted here; the
// widgets are children of the page and go with it.
CNetLocalSDKPlatformConfig::~CNetLocalSDKPlatformConfig()
{
    delete ui;
}

void CNetLocalSDKPlatformConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnable, kBoxWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxNetISP, ui->lineEditHostPort, ui->lineEditID,
                                                       ui->lineEditUserName, ui->lineEditPassWord,
                                                       ui->lineEditIPAddress, ui->lineEditNetService,
                                                       ui->lineEditDeviceName, ui->lineEditDomionID})
        NetPage::fixSize(w, kFieldWidth);
}

// The limit is worked out from the text the edit holds after showText. A text of 20 characters
// gives a limit of 20, and a later one of 5 brings it back to 16.
void CNetLocalSDKPlatformConfig::showLimited(QLineEdit *edit, const char *field, int fieldSize)
{
    NetPage::showText(edit, field, fieldSize);
    // A device's longer text still shows whole.
    edit->setMaxLength(qMax(kMaxChars, int(edit->text().size())));
}

// A reply that acceptsReply turns down leaves the form as it is. Otherwise takeAnswer gets two
// callbacks, one that fills the widgets and one that sets which of them are enabled.
void CNetLocalSDKPlatformConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig,
                                                int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_NetLocalSdkNetPlatformConfig &r = *_config;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            // setChecked emits stateChanged only when the box really changes, so the second
            // callback sets the enabled state explicitly. Otherwise an answer that matches the box
            // would leave the editors as they were.
            ui->checkBoxEnable->setChecked(r.Enable != 0);
            // A value outside the list shows no item and goes back as read.
            setComboValue(ui->comboBoxNetISP, r.nISP);
            // The sizes are passed along because the arrays become plain pointers inside
            // showLimited.
            showLimited(ui->lineEditNetService, r.sServerName, sizeof r.sServerName);
            showLimited(ui->lineEditID, r.ID, sizeof r.ID);
            showLimited(ui->lineEditUserName, r.sUserName, sizeof r.sUserName);
            showLimited(ui->lineEditPassWord, r.sPassword, sizeof r.sPassword);
            ui->lineEditIPAddress->setText(NetPage::addressText(r.HostIP));
            ui->lineEditHostPort->setText(QString::number(r.port));
        },
        [&] { onStateChanged(r.Enable != 0 ? Qt::Checked : Qt::Unchecked); });
}

// Only a full check counts as on. The device name and domain edits are left out because the
// constructor hides them.
void CNetLocalSDKPlatformConfig::onStateChanged(int state)
{
    const bool on = state == Qt::Checked;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxNetISP, ui->lineEditHostPort, ui->lineEditID,
                                                       ui->lineEditUserName, ui->lineEditPassWord,
                                                       ui->lineEditIPAddress, ui->lineEditNetService})
        w->setEnabled(on);
}

void CNetLocalSDKPlatformConfig::onSaveConfig()
{
    tagKestrin_NetLocalSdkNetPlatformConfig &r = *_config;
    // The flag is written as 0 or 1, so another nonzero value that the device sent and the box
    // showed as on goes back as 1.
    r.Enable = ui->checkBoxEnable->isChecked() ? 1 : 0;
    r.nISP = comboValue(ui->comboBoxNetISP);
    NetPage::storeText(ui->lineEditNetService, r.sServerName);
    NetPage::storeText(ui->lineEditID, r.ID);
    NetPage::storeText(ui->lineEditUserName, r.sUserName);
    NetPage::storeText(ui->lineEditPassWord, r.sPassword);
    // Not an address: 0.0.0.0.
    r.HostIP = NetPage::parseAddress(ui->lineEditIPAddress->text()).value_or(Kestrin_IPAddress{});
    r.port = ui->lineEditHostPort->text().toInt();
    // Comes last, so that the base class finds all the edits in the record.
    CConfigPageBase::onSaveConfig();
}
