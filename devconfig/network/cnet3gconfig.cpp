/*
 * Shows and edits a device's mobile dial-up settings in the record behind _config. Each accepted
 * answer rebuilds the type list, since 4G depends on the device, and refills the fields; the
 * switch then decides which editors are usable. Saving writes the fields back into the record
 * before the base class takes over. The table of network types ties together the list position,
 * the record's iNetType and the texts that picking a type fills in.
 */
#include "cnet3gconfig.h"

#include "ui_cnet3gconfig.h"

#include "netpage.h"

#include "records/netservices.h"

#include <iterator>

namespace {

constexpr int kType3G = 18;
constexpr int kCheckWidth = 80;
constexpr int kFieldWidth = 170;
constexpr int k4GByte = SystemFunctionByte::kNetServer + NetServerFunction_TYPES_4G;

// A row with null texts has no usual values, and onCurrentIndexChanged must stop before it.
struct NetType {
    const char *text;
    const char *apn; // the usual access point and dial number; none for 4G
    const char *dialNumber;
};
// In record order: iNetType is the position + 1.
constexpr NetType kNetTypes[] = {
    {QT_TRANSLATE_NOOP("CNet3GConfig", "TD-SCDMA"), "cmnet", "*99***1#"},
    {QT_TRANSLATE_NOOP("CNet3GConfig", "WCDMA"), "3gnet", "*99#"},
    {QT_TRANSLATE_NOOP("CNet3GConfig", "CDMA1X"), "ChinaNet", "#777"},
    {QT_TRANSLATE_NOOP("CNet3GConfig", "GPRS"), "ChinaNet", "#777"},
    {QT_TRANSLATE_NOOP("CNet3GConfig", "EVDO"), "ChinaNet", "#777"},
    {QT_TRANSLATE_NOOP("CNet3GConfig", "4G"), nullptr, nullptr},
};
// 4G has to stay the last row: fillNetTypes leaves it out by shortening the count, and
// onCurrentIndexChanged takes this index as the end of the rows with usual values. With six rows
// it is 5.
constexpr int k4GIndex = int(std::size(kNetTypes)) - 1;

} // namespace

CNet3GConfig::CNet3GConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNet3GConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    // Gets the address of the pointer, which is null until then and is assigned nowhere else in
    // this class; the methods below dereference it.
    init(kType3G, &_config);
    // Replaced by every answer, before the page can be used.
    ui->comboBoxWirelessType->addItems({tr("AUTO"), tr("TD-SCDMA"), tr("WCDMA"), tr("CDMA1X"), tr("GPRS"), tr("EVDO")});
    // The device's address is the network's: shown, never edited.
    setControlLocked(ui->lineEditIPAddress, true);
    connect(ui->checkBoxEnableWireless, &QCheckBox::stateChanged, this, &CNet3GConfig::onstateChanged);
    // Connected only after the items above were added: the first item of an empty box moves the
    // index from -1 to 0, which would fill in the texts of row 0.
    connect(ui->comboBoxWirelessType, &QComboBox::currentIndexChanged, this, &CNet3GConfig::onCurrentIndexChanged);
}

CNet3GConfig::~CNet3GConfig()
{
    delete ui;
}

void CNet3GConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnableWireless, kCheckWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxWirelessType, ui->lineEditWirelessAP,
                                                       ui->lineEditWirelessDialNum, ui->lineEditUserName,
                                                       ui->lineEditPassWord, ui->lineEditIPAddress})
        NetPage::fixSize(w, kFieldWidth);
}

// Each item carries its iNetType as data, so WCDMA at index 1 carries 2. Adding to an empty box
// selects the first item; going back to -1 keeps a type the list lacks from appearing as TD-SCDMA.
void CNet3GConfig::fillNetTypes()
{
    QComboBox *box = ui->comboBoxWirelessType;
    const int count = NetPage::deviceSupports(k4GByte) ? k4GIndex + 1 : k4GIndex;
    fillBlocked({box}, [&] {
        box->clear();
        for (int i = 0; i < count; ++i)
            box->addItem(tr(kNetTypes[i].text), i + 1);
        box->setCurrentIndex(-1);
    });
}

// The switch is left out so that it can be turned on again, and the address because it stays
// locked either way.
void CNet3GConfig::enableEditors(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxWirelessType, ui->lineEditWirelessAP,
                                                       ui->lineEditWirelessDialNum, ui->lineEditUserName,
                                                       ui->lineEditPassWord})
        w->setEnabled(enable);
}

void CNet3GConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    // A reference, not a copy: the lambdas see the record as it is at the moment takeAnswer runs
    // them.
    const tagKestrin_Net3GConfig &r = *_config;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnableWireless->setChecked(flagOf(r.bEnable));
            fillNetTypes();
            // A type the list lacks (none, or 4G on a device without it)
            // shows no item and goes back as read.
            setComboValue(ui->comboBoxWirelessType, r.iNetType);
            // The texts follow the type on purpose: should selecting it run onCurrentIndexChanged,
            // the usual values it fills in are replaced here by the record's own.
            NetPage::showText(ui->lineEditWirelessAP, r.sAPN);
            NetPage::showText(ui->lineEditWirelessDialNum, r.sDialNum);
            NetPage::showText(ui->lineEditUserName, r.sUserName);
            NetPage::showText(ui->lineEditPassWord, r.sPassword);
            NetPage::showAddress(ui->lineEditIPAddress, r.addr);
        },
        [&] { enableEditors(flagOf(r.bEnable)); });
}

void CNet3GConfig::onstateChanged(int state)
{
    NetPage::followSwitch(state, [this](bool on) { enableEditors(on); });
}

// Index -1 (no selection) and 4G leave the fields as they are. Without the check, 4G would pass
// null texts and empty both fields, and -1 would read before the table.
void CNet3GConfig::onCurrentIndexChanged(int index)
{
    if (index < 0 || index >= k4GIndex)
        return;
    ui->lineEditWirelessAP->setText(QString::fromLatin1(kNetTypes[index].apn));
    ui->lineEditWirelessDialNum->setText(QString::fromLatin1(kNetTypes[index].dialNumber));
}

void CNet3GConfig::onSaveConfig()
{
    tagKestrin_Net3GConfig &r = *_config;
    // The address is the one step whose refusal is checked, so it goes into a copy first; a
    // refused save then leaves the whole record unchanged.
    Kestrin_IPAddress address = r.addr;
    if (!NetPage::storeAddress(ui->lineEditIPAddress, address))
        return;
    NetPage::storeFlag(ui->checkBoxEnableWireless, r.bEnable);
    r.iNetType = comboValue(ui->comboBoxWirelessType);
    // At most 63 bytes each: every field keeps its terminator.
    NetPage::storeText(ui->lineEditWirelessAP, r.sAPN);
    NetPage::storeText(ui->lineEditWirelessDialNum, r.sDialNum);
    NetPage::storeText(ui->lineEditUserName, r.sUserName);
    NetPage::storeText(ui->lineEditPassWord, r.sPassword);
    r.addr = address;
    // Called last, when the record already holds every edited field.
    CConfigPageBase::onSaveConfig();
}
