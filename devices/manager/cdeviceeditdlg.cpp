/*
 * Lets the user add a device or edit a stored one in a single form; m_lDeviceID picks the mode, -1
 * meaning a new device. When the dialog is shown, iniDlg fills the form with defaults or, through
 * fillFromRecord, with the stored record. The handlers of login type, vendor and device type then
 * decide which rows are visible, which can be changed and which validator applies. On saving,
 * onSaveDeviceInfo checks the input and hands it to saveNew or saveEdit, which pass it to
 * CGlobalLogic. A successful save refills the form, ready for the next device.
 */
#include "cdeviceeditdlg.h"
#include "ui_cdeviceeditdlg.h"
#include "devicemanagerhelpers.h"

#include "devicegroups.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QAbstractItemView>
#include <cstring>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

using DeviceManagerHelpers::isQeltFamily;
using DeviceManagerHelpers::scaled;

namespace {

// Sizes before scaling: the code passes them through scaled() wherever it applies them to a widget
// or layout.
constexpr int kMarginPx = 10;
constexpr int kTitleRoomPx = 60;
constexpr int kInputHeightPx = 25;
constexpr int kButtonHeightPx = 33;
constexpr int kOkWidthPx = 80;
constexpr int kSaveContinueWidthPx = 130;
constexpr int kMaxChannels = 64;
constexpr int kMaxPort = 65535;

// The alternatives split the range 0 to 255: 2[0-4]\d takes 200 to 249, 25[0-5] takes 250 to 255
// and [01]?\d\d? takes the rest, so 256 cannot be typed as one part.
const char *const kIPv4Pattern = R"(((2[0-4]\d|25[0-5]|[01]?\d\d?)\.){3}(2[0-4]\d|25[0-5]|[01]?\d\d?))";
const char *const kDomainPattern = R"(([a-zA-Z0-9][-a-zA-Z0-9]{0,62}(.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+.?))";
const char *const kForbiddenNameChars = "?\\/*\"<>|'";

// Ties a bit of the capability mask to the vendor value kept as item data in the vendor list.
struct VendorEntry
{
    int bit;
    int vendor;
};
// The order in which the vendor list offers them.
constexpr VendorEntry kVendors[] = {{0x01, DeviceVendor_Qelt}, {0x04, DeviceVendor_HK},   {0x08, DeviceVendor_DH},
                                    {0x02, DeviceVendor_Onvif}, {0x20, DeviceVendor_JC}, {0x40, DeviceVendor_iCatch}};

// Turns the byte length of the longest group name into a popup width before scaling: 25 bytes give
// 250, 26 give 350, and anything above 55 gets 650.
int popupWidthFor(int bytes)
{
    if (bytes <= 25)
        return 250;
    if (bytes <= 35)
        return 350;
    if (bytes <= 45)
        return 450;
    if (bytes <= 55)
        return 550;
    return 650;
}

// Texts that the record holds as they are stored.
QString latin1Field(const char *field, qsizetype size)
{
    return QString::fromLatin1(LocalText::readFieldBytes(field, size));
}
// N is deduced from the array itself, so the size handed to writeField cannot differ from the real
// size of the field. Characters outside Latin-1 do not survive the conversion.
template <std::size_t N>
void putLatin1(char (&field)[N], const QString &text)
{
    LocalText::writeField(field, qsizetype(N), text.toLatin1());
}

// A value that no entry carries leaves the selection as it was. Passing the -1 of findData
// straight to setCurrentIndex would clear it instead.
void selectByData(QComboBox *box, const QVariant &data)
{
    const int i = box->findData(data);
    if (i >= 0)
        box->setCurrentIndex(i);
}

} // namespace

CDeviceEditDlg::CDeviceEditDlg(QWidget *parent)
    : CBoxDialog(parent, Standard | ScaledGradient), ui(std::make_unique<Ui::CEditDeviceDlg>())
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("BoxDialog_CDeviceEditDlg"));
    ui->setupUi(this);
    // Keeps the window at the size hint of its layout, so the dialog grows and shrinks as the
    // handlers show and hide rows.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->setContentsMargins(scaled(kMarginPx), scaled(kTitleRoomPx), scaled(kMarginPx), scaled(kMarginPx));

    for (QWidget *w : {static_cast<QWidget *>(ui->UserName), static_cast<QWidget *>(ui->CloudID),
                       static_cast<QWidget *>(ui->Password)}) {
        QFont f = w->font();
        f.setFamily(CMainIni::currentGUIFont());
        f.setPointSize(CMainIni::currentGUIFontSize());
        w->setFont(f);
    }

    // Restricts the characters only. The accepted lengths are checked in onSaveDeviceInfo.
    ui->CloudID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-zA-Z]+$")), ui->CloudID));
    const QString cloudName = CMainIni::_CloudName.isEmpty() ? tr("CloudID") : CMainIni::_CloudName;
    // The login type travels as item data, and lookups go through findData, so the order of the
    // entries matters only for the fallback to index 0 in fillFromRecord. DeviceLoginType_UUID has
    // no entry here.
    ui->LoginType->addItem(tr("IP"), DeviceLoginType_Addr);
    ui->LoginType->addItem(tr("Domain"), DeviceLoginType_Domain);
    ui->LoginType->addItem(cloudName, DeviceLoginType_CloudSN);
    ui->LoginType->addItem(tr("IPV6"), DeviceLoginType_IPV6);
    ui->CloudID->hide();
    ui->labelCloudID->hide();
    ui->labelCloudID->setText(cloudName);
    ui->labelUUID->hide();
    ui->lineEditUUID->hide();
    ui->labelIPV6Address->hide();
    ui->lineEditIPV6Address->hide();
    ui->lineEditIPV6Address->setValidator(new CIPv6Validator(ui->lineEditIPV6Address));
    // Both validators belong to the dialog and live as long as it does, because useIPv4Validator
    // and useDomainValidator swap them in and out of the one IPorDomain field.
    m_ipv4Validator = new QRegularExpressionValidator(QRegularExpression(QLatin1String(kIPv4Pattern)), this);
    m_domainValidator = new QRegularExpressionValidator(QRegularExpression(QLatin1String(kDomainPattern)), this);

    for (QAbstractButton *b : {static_cast<QAbstractButton *>(ui->AcceptBtn),
                               static_cast<QAbstractButton *>(ui->SaveAndContinueBtn),
                               static_cast<QAbstractButton *>(ui->CancelBtn)})
        b->setObjectName(QStringLiteral("CommonToolButton"));
    ui->AcceptBtn->setMinimumSize(scaled(kOkWidthPx), scaled(kButtonHeightPx));
    ui->SaveAndContinueBtn->setMinimumSize(
        qMax(scaled(kSaveContinueWidthPx), ui->SaveAndContinueBtn->sizeHint().width()), scaled(kButtonHeightPx));
    ui->CancelBtn->setMinimumSize(scaled(kOkWidthPx), scaled(kButtonHeightPx));

    // The mask decides which vendors are offered: 0x05 has the bits 0x01 and 0x04, which gives the
    // entries for DeviceVendor_Qelt and DeviceVendor_HK, in table order.
    const unsigned cap = unsigned(CGlobalLogic::Instance()->getVendorCap());
    for (const VendorEntry &v : kVendors) {
        if (!(cap & unsigned(v.bit)))
            continue;
        // The last branch catches whatever is not named before it. A new row in kVendors needs its
        // own branch here, or it would be listed as iCatch.
        const QString text = v.vendor == DeviceVendor_Qelt    ? CMainIni::DeviceDefaultVendor()
                             : v.vendor == DeviceVendor_HK    ? QStringLiteral("HK")
                             : v.vendor == DeviceVendor_DH    ? QStringLiteral("DH")
                             : v.vendor == DeviceVendor_Onvif ? QStringLiteral("Onvif")
                             : v.vendor == DeviceVendor_JC    ? QStringLiteral("JC")
                                                              : QStringLiteral("iCatch");
        ui->comboBoxVendor->addItem(text, v.vendor);
    }
    // A single vendor leaves nothing to choose, so the row is hidden. Its entry still becomes the
    // current one below, and saveNew reads the vendor from it.
    const bool oneVendor = ui->comboBoxVendor->count() <= 1;
    ui->labelVendor->setHidden(oneVendor);
    ui->comboBoxVendor->setHidden(oneVendor);
    // Adding the first item has already selected it. Clearing the selection makes the later
    // setCurrentIndex(0) a real change, which emits the signal and runs onVendorChanged.
    ui->comboBoxVendor->setCurrentIndex(-1);
    ui->lineEditChannelNum->setText(QStringLiteral("1"));
    ui->comboBoxDeviceType->addItem(QStringLiteral("IPC"), DeviceType_IPC);
    ui->comboBoxDeviceType->addItem(QStringLiteral("DVR"), DeviceType_DVR);
    ui->comboBoxDeviceType->addItem(QStringLiteral("NVR"), DeviceType_NVS);
    ui->comboBoxDeviceType->setCurrentIndex(-1);
    // Has to exist before the device type list is connected and set to 0 below, because
    // onDeviceTypeChanged sets the range on it.
    m_channelValidator = new CStrictIntValidator(1, 1, ui->lineEditChannelNum);

    // Connected after the entries were added, so that filling the list does not run the handler on
    // a half-built form.
    connect(ui->LoginType, &QComboBox::currentIndexChanged, this, &CDeviceEditDlg::onSelectedLoginType);
    for (QLineEdit *e : {ui->IPorDomain, ui->CloudID, ui->lineEditUUID, ui->lineEditIPV6Address})
        connect(e, &QLineEdit::textEdited, this, &CDeviceEditDlg::onAddrChanged);
    // textChanged also reports text set by code, so a name copied over by onAddrChanged passes the
    // character check as well. The address fields use textEdited, which reacts to typing alone, so
    // loading a record does not rewrite the name.
    connect(ui->DeviceName, &QLineEdit::textChanged, this, &CDeviceEditDlg::onDeviceNameChanged);
    connect(ui->comboBoxVendor, &QComboBox::currentIndexChanged, this, &CDeviceEditDlg::onVendorChanged);
    connect(ui->comboBoxDeviceType, &QComboBox::currentIndexChanged, this, &CDeviceEditDlg::onDeviceTypeChanged);
    // Saves without closing. After a success iniDlg has reset the form, and the user can enter
    // another device.
    connect(ui->SaveAndContinueBtn, &QPushButton::clicked, this, &CDeviceEditDlg::onSaveDeviceInfo);
    connect(ui->AcceptBtn, &QToolButton::clicked, this, &CDeviceEditDlg::onAccept);
    connect(ui->CancelBtn, &QToolButton::clicked, this, &CDeviceEditDlg::onCancel);
    ui->comboBoxVendor->setCurrentIndex(0);
    ui->comboBoxDeviceType->setCurrentIndex(0);

    m_channelValidator->setRange(1, 1);
    ui->lineEditChannelNum->setValidator(m_channelValidator);
    ui->Port->setValidator(new CStrictIntValidator(1, kMaxPort, ui->Port));

    limitUi();
    iniDlg();
}

CDeviceEditDlg::~CDeviceEditDlg() = default;

// ===========================================================================
// Filling
// ===========================================================================
void CDeviceEditDlg::limitUi()
{
    const QList<QWidget *> inputs{ui->DeviceName, ui->Group,           ui->LoginType,           ui->IPorDomain,
                                  ui->Port,       ui->CloudID,         ui->lineEditUUID,        ui->lineEditIPV6Address,
                                  ui->UserName,   ui->Password,        ui->comboBoxVendor,      ui->comboBoxDeviceType,
                                  ui->lineEditChannelNum};
    for (QWidget *w : inputs)
        w->setFixedHeight(scaled(kInputHeightPx));
}

// iniDlg calls this with true to lift the locks that an earlier showing left behind, before it
// sets the ones for the present mode. The three buttons are left out and keep their own state.
void CDeviceEditDlg::setWidgetEnabled(bool enabled)
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : children)
        if (w != ui->AcceptBtn && w != ui->SaveAndContinueBtn && w != ui->CancelBtn)
            w->setEnabled(enabled);
}

// Clearing the list also drops the selected group, so the caller has to choose one afterwards:
// iniDlg takes the first for a new device, and fillFromRecord looks up the stored group id.
void CDeviceEditDlg::fillGroups()
{
    ui->Group->clear();
    int longest = 0;
    for (const DeviceGroupEntry &g : readDeviceGroups(tr("Default Group"))) {
        ui->Group->addItem(g.name, QVariant::fromValue<qlonglong>(g.id));
        longest = qMax(longest, g.nameBytes);
    }
    if (ui->Group->count() > 0)
        ui->Group->view()->setFixedWidth(scaled(popupWidthFor(longest)));
}

void CDeviceEditDlg::useIPv4Validator()
{
    ui->labelAddr->setText(tr("IP:"));
    ui->IPorDomain->setValidator(m_ipv4Validator);
}

void CDeviceEditDlg::useDomainValidator()
{
    ui->labelAddr->setText(tr("Domain:"));
    ui->IPorDomain->setValidator(m_domainValidator);
}

// A type without an entry, such as DeviceLoginType_UUID, changes neither the selection nor the
// visible rows. When the entry is already current the combo box emits nothing, hence the direct
// call of the handler.
void CDeviceEditDlg::setCurLoginType(int type)
{
    const int index = ui->LoginType->findData(type);
    if (index < 0)
        return;
    if (index == ui->LoginType->currentIndex())
        onSelectedLoginType(index); // an earlier showing may have left other rows visible
    else
        ui->LoginType->setCurrentIndex(index);
}

// Runs from the constructor, from showEvent and after a successful save. The order matters: the
// groups come first because both branches select one of them, and the general unlocking comes
// before the branches because they lock fields again.
void CDeviceEditDlg::iniDlg()
{
    fillGroups();
    // Zeroed first, so if the call fills in nothing, accountType is 0 and the form behaves as for
    // an account that is not a cloud account.
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    const bool cloudAccount = user.accountType == 1;
    setWidgetEnabled(true);
    // -2 stands for no record loaded. Without the reset, the UUID type of a device edited before
    // could still steer onSaveDeviceInfo if reading the next record fails.
    m_nStoredLoginType = -2;

    if (m_lDeviceID == -1) {
        setWindowTitle(tr("Add Device"));
        ui->SaveAndContinueBtn->show();
        // A cloud account adds by cloud serial only.
        setCurLoginType(cloudAccount ? int(DeviceLoginType_CloudSN) : m_nLoginType);
        useIPv4Validator();
        ui->Port->setText(CMainIni::DeviceDefaultPort());
        ui->UserName->setText(CMainIni::DeviceDefaultUser());
        ui->Password->setText(CMainIni::DeviceDefaultPwd());
        for (QLineEdit *e : {ui->DeviceName, ui->IPorDomain, ui->CloudID, ui->lineEditUUID, ui->lineEditIPV6Address})
            e->clear();
        ui->Group->setCurrentIndex(ui->Group->count() > 0 ? 0 : -1);
        if (ui->comboBoxVendor->count() > 0)
            ui->comboBoxVendor->setCurrentIndex(0);
        ui->comboBoxVendor->setEnabled(true);
        m_strDeviceName.clear();
        if (ui->comboBoxVendor->currentData().toInt() == DeviceVendor_Onvif
            && ui->comboBoxVendor->currentIndex() >= 0) {
            ui->lineEditChannelNum->setText(QStringLiteral("1"));
            ui->comboBoxDeviceType->setCurrentIndex(0);
        }
        // Called directly because setCurrentIndex(0) is silent when entry 0 is already current.
        // The call sets the port for the vendor and shows or hides the channel and device type
        // rows.
        onVendorChanged(ui->comboBoxVendor->currentIndex());
    } else {
        // Has to come before fillFromRecord: onVendorChanged reads this enabled state to decide
        // whether the channel count and device type are locked too. saveEdit does not write those
        // two back.
        ui->comboBoxVendor->setEnabled(false);
        setWindowTitle(tr("Edit Device"));
        ui->SaveAndContinueBtn->hide();
        fillFromRecord();
    }

    // Comes after both branches because fillFromRecord sets the enabled state of LoginType from
    // the vendor, which would undo this lock. The serial stays open only while a device is being
    // added.
    if (cloudAccount) {
        ui->Group->setEnabled(false);
        ui->LoginType->setEnabled(false);
        ui->CloudID->setEnabled(m_lDeviceID == -1);
    }
}

// Maps the stored login type to a list entry, a set of visible rows and the field that holds the
// device's address or serial. A failed read ends it after the message, with m_nStoredLoginType
// still at -2.
void CDeviceEditDlg::fillFromRecord()
{
    Kestrin_DeviceInfo info;
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    if (CGlobalLogic::Instance()->getDeviceInfo(m_lDeviceID, &info) <= 0) {
        FancyMessageBox::showMessage(tr("Read Device Info Error!"));
        return;
    }
    m_nStoredLoginType = info.loginType;
    selectByData(ui->comboBoxVendor, info.vendorType);

    // User name and device name are read through LocalText, while password, address and serial are
    // taken as Latin-1. An IPv6 record passes false because its info.IP belongs in the separate
    // IPv6 field.
    const auto fillCommon = [&](bool withAddress) {
        ui->UserName->setText(LocalText::readField(info.username));
        ui->Password->setText(latin1Field(info.password, sizeof info.password));
        ui->DeviceName->setText(LocalText::readField(info.name));
        if (withAddress)
            ui->IPorDomain->setText(latin1Field(info.IP, sizeof info.IP));
        ui->CloudID->setText(latin1Field(info.cloudSn, sizeof info.cloudSn));
        m_strDeviceName = LocalText::readField(info.name);
    };
    // Sets the rows explicitly, since the handler of LoginType does not run when the selected
    // entry stays the same, and a UUID record selects no entry at all.
    const auto showRows = [&](bool addr, bool port, bool cloud, bool uuid, bool ipv6) {
        ui->labelAddr->setVisible(addr);
        ui->IPorDomain->setVisible(addr);
        ui->labelPort->setVisible(port);
        ui->Port->setVisible(port);
        ui->labelCloudID->setVisible(cloud);
        ui->CloudID->setVisible(cloud);
        ui->labelUUID->setVisible(uuid);
        ui->lineEditUUID->setVisible(uuid);
        ui->labelIPV6Address->setVisible(ipv6);
        ui->lineEditIPV6Address->setVisible(ipv6);
    };

    // The entry is chosen before the fields are filled, so that its own
    // handler does not hide what this stored record needs.
    switch (info.loginType) {
    case DeviceLoginType_Auto:
    case DeviceLoginType_Addr:
    case DeviceLoginType_Domain: {
        // The stored type cannot tell an IP from a domain, because onSaveDeviceInfo files both
        // under DeviceLoginType_Addr, so the text decides. Four dotted numbers up to 255 at its
        // start mean IP; a first number of 300 makes it a domain.
        const bool domain = !leadingIPv4(latin1Field(info.IP, sizeof info.IP));
        selectByData(ui->LoginType, domain ? DeviceLoginType_Domain : DeviceLoginType_Addr);
        ui->Port->setText(QString::number(info.port));
        fillCommon(true);
        showRows(true, true, false, false, false);
        domain ? useDomainValidator() : useIPv4Validator();
        break;
    }
    case DeviceLoginType_CloudSN:
        selectByData(ui->LoginType, DeviceLoginType_CloudSN);
        // The port row is hidden for this type but is filled all the same: saveEdit writes the
        // number in the field back to the record, and a leftover from another device would replace
        // the stored port.
        ui->Port->setText(QString::number(info.port));
        fillCommon(true);
        showRows(false, false, true, false, false);
        break;
    case DeviceLoginType_UUID:
        ui->Port->setText(QString::number(info.port));
        fillCommon(true);
        showRows(false, false, false, true, false);
        // A UUID is kept in the cloudSn field of the record, and saveEdit writes it back to the
        // same place.
        ui->lineEditUUID->setText(latin1Field(info.cloudSn, sizeof info.cloudSn));
        break;
    case DeviceLoginType_IPV6:
        selectByData(ui->LoginType, DeviceLoginType_IPV6);
        ui->Port->setText(QString::number(info.port));
        fillCommon(false);
        showRows(false, true, false, false, true);
        ui->lineEditIPV6Address->setText(latin1Field(info.IP, sizeof info.IP));
        break;
    default:
        ui->LoginType->setCurrentIndex(0);
        break;
    }

    if (ui->comboBoxVendor->currentIndex() >= 0 && ui->comboBoxVendor->currentData().toInt() == DeviceVendor_Onvif) {
        // The form has one channel count for both kinds: 4 analog and 12 digital channels show as
        // 16.
        ui->lineEditChannelNum->setText(QString::number(info.analogChanNum + info.digtalChanNum));
        // A type above DeviceType_IPC is shown under the DVR entry.
        selectByData(ui->comboBoxDeviceType, info.devcType > DeviceType_IPC ? int(DeviceType_DVR) : info.devcType);
        onVendorChanged(ui->comboBoxVendor->currentIndex());
    }
    // Other vendors keep the login type they were stored with.
    ui->LoginType->setEnabled(isQeltFamily(info.vendorType));
    selectByData(ui->Group, QVariant::fromValue<qlonglong>(info.lGroupID));
}

// ===========================================================================
// Field reactions
// ===========================================================================
void CDeviceEditDlg::onSelectedLoginType(int index)
{
    // The signal carries -1 when the selection is cleared, and there is no entry to read then.
    if (index < 0 || index >= ui->LoginType->count())
        return;
    const int type = ui->LoginType->itemData(index).toInt();
    const bool byAddress = type == DeviceLoginType_Addr || type == DeviceLoginType_Domain;
    // One field serves both IP and domain. The branches further down swap its label and validator
    // to suit the chosen type.
    ui->IPorDomain->setVisible(byAddress);
    ui->labelAddr->setVisible(byAddress);
    ui->Port->setVisible(byAddress);
    ui->labelPort->setVisible(byAddress);
    ui->CloudID->setVisible(type == DeviceLoginType_CloudSN);
    ui->labelCloudID->setVisible(type == DeviceLoginType_CloudSN);
    ui->labelUUID->setVisible(type == DeviceLoginType_UUID);
    ui->lineEditUUID->setVisible(type == DeviceLoginType_UUID);
    ui->labelIPV6Address->setVisible(type == DeviceLoginType_IPV6);
    ui->lineEditIPV6Address->setVisible(type == DeviceLoginType_IPV6);
    if (type == DeviceLoginType_Addr)
        useIPv4Validator();
    else if (type == DeviceLoginType_Domain)
        useDomainValidator();
    else if (type == DeviceLoginType_CloudSN)
        ui->labelCloudID->setText(ui->LoginType->itemText(index));
}

// The channel count and device type rows belong to Onvif devices. For other vendors saveNew
// ignores both fields and sends one channel and DeviceType_IPC.
void CDeviceEditDlg::onVendorChanged(int index)
{
    if (index < 0)
        return;
    const int vendor = ui->comboBoxVendor->itemData(index).toInt();
    const bool onvif = vendor == DeviceVendor_Onvif;
    for (QWidget *w : {static_cast<QWidget *>(ui->labelChannelNum), static_cast<QWidget *>(ui->lineEditChannelNum),
                       static_cast<QWidget *>(ui->labelDeviceType), static_cast<QWidget *>(ui->comboBoxDeviceType)})
        w->setVisible(onvif);
    // Restricted to new devices: an edited one has to keep the port that came from its record.
    if (m_lDeviceID < 0)
        ui->Port->setText(defaultPort(vendor));
    // The vendor list doubles as the switch for the two fields below, so whoever changes its
    // enabled state has to do so before this handler runs.
    const bool unlocked = ui->comboBoxVendor->isEnabled();
    ui->lineEditChannelNum->setEnabled(unlocked);
    ui->comboBoxDeviceType->setEnabled(unlocked);
}

// An IPC allows exactly 1 channel; the other device types allow 1 to 64.
void CDeviceEditDlg::onDeviceTypeChanged(int index)
{
    if (index < 0)
        return;
    const bool camera = ui->comboBoxDeviceType->itemData(index).toInt() == DeviceType_IPC;
    m_channelValidator->setRange(1, camera ? 1 : kMaxChannels);
}

// Lets the name of a new device follow the address while it is typed. An empty name turns into
// "h", then "ho", because each time the old name is a shorter beginning of the new text. A name of
// the user's own, such as "Gate", is no such beginning and stays.
void CDeviceEditDlg::onAddrChanged(const QString &text)
{
    if (m_lDeviceID >= 0)
        return;
    const QString name = ui->DeviceName->text().trimmed();
    if (name.size() < text.size() && LocalText::toLocal8(text).startsWith(LocalText::toLocal8(name)))
        ui->DeviceName->setText(text);
}

void CDeviceEditDlg::onCloudIDChanged(const QString &text)
{
    onAddrChanged(text);
}

// m_strDeviceName holds the last accepted name. Pasting "?" after "Gate" shows the message and
// puts "Gate" back; that setText raises textChanged again, and the second pass accepts the
// restored name.
void CDeviceEditDlg::onDeviceNameChanged(const QString &text)
{
    for (const char *c = kForbiddenNameChars; *c; ++c) {
        if (text.contains(QLatin1Char(*c))) {
            FancyMessageBox::showMessage(tr("Device name can't contains ?\\/*\"<>|'"));
            ui->DeviceName->setText(m_strDeviceName);
            return;
        }
    }
    m_strDeviceName = text;
}

// ===========================================================================
// Saving
// ===========================================================================
QString CDeviceEditDlg::defaultPort(int vendor)
{
    // A vendor without a case of its own gets 34567, so one that listens elsewhere needs a new
    // case here.
    switch (vendor) {
    case DeviceVendor_Onvif:
    case DeviceVendor_YuShi:
        return QStringLiteral("80");
    case DeviceVendor_HK: return QStringLiteral("8000");
    case DeviceVendor_DH: return QStringLiteral("37777");
    case DeviceVendor_Havrin_Druvex: return QStringLiteral("25001");
    default: return QStringLiteral("34567");
    }
}

// Looks at the start of the text alone, as the pattern has no end anchor. fillFromRecord uses it
// to tell an IP from a domain, and onSaveDeviceInfo to check the typed address.
bool CDeviceEditDlg::leadingIPv4(const QString &text)
{
    static const QRegularExpression quad(QStringLiteral(R"(^(\d+)\.(\d+)\.(\d+)\.(\d+))"));
    const QRegularExpressionMatch m = quad.match(text);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i) {
        const QString part = m.captured(i);
        // The length is tested first because toInt returns 0 for a number too large for int, and 0
        // would pass the test against 255.
        if (part.size() > 3 || part.toInt() > 255)
            return false;
    }
    return true;
}

// Runs the checks one after another; the first that fails shows its message and returns false with
// the input untouched. The switch also settles which type and address are really sent.
bool CDeviceEditDlg::onSaveDeviceInfo()
{
    const bool editing = m_lDeviceID > 0;
    int type = ui->LoginType->currentData().toInt();
    // A device reached by UUID has no entry of its own: it keeps its type.
    if (editing && m_nStoredLoginType == DeviceLoginType_UUID)
        type = DeviceLoginType_UUID;
    // With no group selected currentData is invalid, and the id becomes 0.
    const long group = long(ui->Group->currentData().toLongLong());
    QString address = ui->IPorDomain->text();
    const int port = ui->Port->text().toInt();
    const QString name = ui->DeviceName->text();
    const QString cloud = ui->CloudID->text();
    const QString uuid = ui->lineEditUUID->text();
    const QString ipv6 = ui->lineEditIPV6Address->text();
    QString identity;

    if (name.isEmpty()) {
        FancyMessageBox::showMessage(tr("Device name is Empty!"));
        return false;
    }
    // Counts bytes in the local encoding, not characters, so a name in a multi-byte script reaches
    // the limit sooner. A name of exactly kMaxNameBytes is refused too.
    if (LocalText::toLocal8(name).size() >= kMaxNameBytes) {
        FancyMessageBox::showMessage(QStringLiteral("%1 %2 %3")
                                         .arg(tr("Device name"), tr("Maximum character limit is"))
                                         .arg(kMaxNameBytes));
        return false;
    }
    switch (type) {
    case DeviceLoginType_CloudSN: {
        const int n = int(cloud.size());
        if (n != 12 && n != 16 && n != 10 && n != 20) {
            FancyMessageBox::showMessage(tr("Wrong serial format!"));
            return false;
        }
        // Used by saveNew alone. saveEdit stores the bare serial from the CloudID field.
        identity = QStringLiteral("%1_000000000000").arg(cloud);
        break;
    }
    case DeviceLoginType_Addr:
        if (address.isEmpty()) {
            FancyMessageBox::showMessage(tr("Input IP!"));
            return false;
        }
        // The validator lets unfinished input such as "10.0" stand in the field, because more
        // could follow. The complete form therefore has to be checked again here.
        if (!leadingIPv4(address)) {
            FancyMessageBox::showMessage(tr("IP format is incorrect !"));
            return false;
        }
        break;
    case DeviceLoginType_Domain:
        if (address.size() < 3) {
            FancyMessageBox::showMessage(tr("The length of the domain name can not be less than 3!"));
            return false;
        }
        // A domain is sent and stored as an address type; fillFromRecord recognizes it later by
        // its text.
        type = DeviceLoginType_Addr;
        break;
    case DeviceLoginType_UUID:
        if (uuid.isEmpty()) {
            FancyMessageBox::showMessage(tr("Input UUID!"));
            return false;
        }
        identity = uuid;
        break;
    case DeviceLoginType_IPV6:
        if (ipv6.isEmpty()) {
            FancyMessageBox::showMessage(tr("Input ipv6 address!"));
            return false;
        }
        // An IPv6 address takes the place of the IP from here on, so both save methods need just
        // one address parameter.
        address = ipv6;
        break;
    default:
        break;
    }
    if (ui->UserName->text().isEmpty()) {
        FancyMessageBox::showMessage(tr("User name is Empty!"));
        return false;
    }
    // A new device gets the identity built above, while an edited one gets the plain UUID, since
    // saveEdit reads the serial from the form itself.
    const bool saved = editing ? saveEdit(type, group, address, port, uuid)
                               : saveNew(type, group, address, port, identity);
    if (saved)
        iniDlg();
    return saved;
}

// Passes the form to addDevice and treats a result above 0 as success. kRefusedLimit is tested
// before the general failure, so that the user reads about the device limit and not about a device
// that already exists.
bool CDeviceEditDlg::saveNew(int loginType, long group, const QString &address, int port, const QString &identity)
{
    const int vendor = ui->comboBoxVendor->currentData().toInt();
    int channels = 1;
    int deviceType = DeviceType_IPC;
    if (vendor == DeviceVendor_Onvif && ui->comboBoxVendor->currentIndex() >= 0) {
        channels = ui->lineEditChannelNum->text().toInt();
        deviceType = ui->comboBoxDeviceType->currentData().toInt();
    }
    const int result = CGlobalLogic::Instance()->addDevice(group, loginType, address, port, identity,
                                                           ui->UserName->text(), ui->Password->text(),
                                                           ui->DeviceName->text(), vendor, channels, deviceType, 1);
    if (result == kRefusedLimit) {
        FancyMessageBox::showMessage(
            QStringLiteral("%1 %2").arg(tr("The number of devices cannot exceed")).arg(kDeviceLimit));
        return false;
    }
    if (result <= 0) {
        FancyMessageBox::showMessage(tr("Device is exist!"));
        return false;
    }
    return true;
}

// Reads the record afresh, overwrites what the form can change and sends the whole structure back,
// so the remaining members keep their stored values.
bool CDeviceEditDlg::saveEdit(int loginType, long group, const QString &address, int port, const QString &uuid)
{
    Kestrin_DeviceInfo info;
    // Sending defaults over a record we could not read would wipe the
    // device's stored data.
    if (CGlobalLogic::Instance()->getDeviceInfo(m_lDeviceID, &info) <= 0) {
        FancyMessageBox::showMessage(tr("Read Device Info Error!"));
        return false;
    }
    LocalText::writeField(info.username, ui->UserName->text());
    putLatin1(info.password, ui->Password->text());
    LocalText::writeField(info.name, ui->DeviceName->text());
    // Done for cloud and UUID records as well. Their address row is hidden, but fillFromRecord
    // filled it, so the stored address goes back in.
    putLatin1(info.IP, address);
    // vendorType stays as stored: the vendor list is locked while editing,
    // and vendors it does not offer (8, 9, 10) would become its first entry.
    if (info.loginType != DeviceLoginType_Auto)
        info.loginType = loginType;
    // A record of type DeviceLoginType_Auto falls to the default and keeps its cloudSn; its
    // address was already written above.
    switch (info.loginType) {
    case DeviceLoginType_Addr:
    case DeviceLoginType_IPV6:
    case DeviceLoginType_Domain:
        putLatin1(info.IP, address);
        putLatin1(info.cloudSn, ui->CloudID->text());
        break;
    case DeviceLoginType_CloudSN: putLatin1(info.cloudSn, ui->CloudID->text()); break;
    case DeviceLoginType_UUID: putLatin1(info.cloudSn, uuid); break;
    default: break;
    }
    info.port = port;
    info.lGroupID = int32_t(group);
    const int result = CGlobalLogic::Instance()->editDevice(m_lDeviceID, &info);
    if (result == kRefusedLimit)
        return false;
    if (result < 0) {
        FancyMessageBox::showMessage(tr("Device is exist!"));
        return false;
    }
    // 0 is the library's "failed": nothing was stored, the dialog stays.
    if (result == 0) {
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        return false;
    }
    return true;
}

// ===========================================================================
// Buttons and keys
// ===========================================================================
void CDeviceEditDlg::onAccept()
{
    // A refused save leaves the dialog open with the input still in it.
    if (onSaveDeviceInfo())
        accept();
}

void CDeviceEditDlg::onCancel()
{
    close();
}

void CDeviceEditDlg::keyPressEvent(QKeyEvent *event)
{
    // Enter acts like the accept button. The event is accepted for other keys too and the base
    // class is not called, so Escape does not close the dialog the way it does in a plain QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        onAccept();
    event->accept();
}

void CDeviceEditDlg::showEvent(QShowEvent *)
{
    // m_lDeviceID has to be set before the dialog is shown, since the choice between adding and
    // editing is made here.
    iniDlg();
}
