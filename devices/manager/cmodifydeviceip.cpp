/*
 * Runs an address change for one device: setWnd fixes the device and fills the fields from its
 * search record, the automatic button can replace three of them with the device's answer, and
 * Modify checks the values and sends them. Both requests go out through m_wait and come back as
 * CGlobalLogic signals, matched by request kind and device id before anything is shown. The
 * automatic answer lands in a record that outlives the dialog, so it is copied into m_autoAnswer
 * before use. setWnd must come first, because both lookups use the key built from what it stores.
 */
#include "cmodifydeviceip.h"
#include "devicemanagerhelpers.h"
#include "core/debuglog.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "shell/cmyipaddredit.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QToolButton>
#include <cstring>

using DeviceManagerHelpers::scaled;

namespace {

constexpr int kInputWidthPx = 220;
constexpr int kInputHeightPx = 25;
constexpr int kAutoWidthPx = 120;
constexpr int kSmallWidthPx = 90;
constexpr int kButtonHeightPx = 30;
constexpr int kMaxPort = 65535;

// Records the library answers into are written on its own thread whenever
// the answer comes, also after the dialog that asked is gone: they live as
// long as the program.  Used on the GUI thread only.
Kestrin_LanDeviceInfo *autoAddressRecord()
{
    static auto *record = [] {
        auto *r = new Kestrin_LanDeviceInfo;
        std::memset(static_cast<void *>(r), 0, sizeof *r);
        return r;
    }();
    return record;
}

// Made like the record above and shared in the same way. Since it keeps the previous request's
// contents, onbtnModifyIPAddress zeroes it before filling it.
tagKestrin_AddrConfig *modifyRecord()
{
    static auto *record = [] {
        auto *r = new tagKestrin_AddrConfig;
        std::memset(static_cast<void *>(r), 0, sizeof *r);
        return r;
    }();
    return record;
}

// Puts the label in column 0 of its row, beside the field in column 1. The pointer is returned
// because the constructor hides some labels together with their fields.
QLabel *rowLabel(QGridLayout *grid, int row, const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    grid->addWidget(label, row, 0);
    return label;
}

QLineEdit *lineEdit(const char *name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

CMyIpAddrEdit *addressEdit(const char *name, QWidget *parent)
{
    auto *e = new CMyIpAddrEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QToolButton *toolButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    return b;
}

} // namespace

CModifyDeviceIP::CModifyDeviceIP(QWidget *parent)
    : CBoxDialog(parent), m_addrInfo(std::make_unique<Kestrin_LanDeviceInfo>()),
      m_autoAnswer(std::make_unique<Kestrin_LanDeviceInfo>()), m_wait(new CAnswerWait(this))
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("CModifyDeviceIP"));
    std::memset(static_cast<void *>(m_addrInfo.get()), 0, sizeof *m_addrInfo);
    // Zeroed because onbtnModifyIPAddress reads its mac even when no automatic answer has been
    // taken yet.
    std::memset(static_cast<void *>(m_autoAnswer.get()), 0, sizeof *m_autoAnswer);
    m_addrInfoForAuto = autoAddressRecord();
    m_addreInfoForModify = modifyRecord();

    auto *grid = new QGridLayout(this);
    rowLabel(grid, 0, "labelIPAddress", tr("IP Address"), this);
    rowLabel(grid, 1, "labelNetMask", tr("NetMask"), this);
    rowLabel(grid, 2, "labelDefaultGateWay", tr("DefaultGateWay"), this);
    QLabel *httpLabel = rowLabel(grid, 4, "labelHttpPort", tr("Http Port"), this);
    QLabel *tcpLabel = rowLabel(grid, 5, "labelTcpPort", tr("Tcp Port"), this);
    QLabel *macLabel = rowLabel(grid, 6, "labelMac", tr("Mac"), this);
    rowLabel(grid, 7, "labelName", tr("Name"), this);
    rowLabel(grid, 8, "labelPassword", tr("Password"), this);

    lineEditIPAddress = addressEdit("lineEditIPAddress", this);
    lineEditNetMask = addressEdit("lineEditNetMask", this);
    lineEditDefaultGateWay = addressEdit("lineEditDefaultGateWay", this);
    lineEditHttpPort = lineEdit("lineEditHttpPort", this);
    lineEditTcpPort = lineEdit("lineEditTcpPort", this);
    lineEditMac = lineEdit("lineEditMac", this);
    lineEditName = lineEdit("lineEditName", this);
    lineEditPassword = lineEdit("lineEditPassword", this);
    lineEditPassword->setEchoMode(QLineEdit::Password);
    const QSize input(scaled(kInputWidthPx), scaled(kInputHeightPx));
    for (QWidget *w : {static_cast<QWidget *>(lineEditIPAddress), static_cast<QWidget *>(lineEditNetMask),
                       static_cast<QWidget *>(lineEditDefaultGateWay), static_cast<QWidget *>(lineEditName),
                       static_cast<QWidget *>(lineEditPassword)})
        w->setFixedSize(input);
    grid->addWidget(lineEditIPAddress, 0, 1);
    grid->addWidget(lineEditNetMask, 1, 1);
    grid->addWidget(lineEditDefaultGateWay, 2, 1);
    grid->addWidget(lineEditHttpPort, 4, 1);
    grid->addWidget(lineEditTcpPort, 5, 1);
    grid->addWidget(lineEditMac, 6, 1);
    grid->addWidget(lineEditName, 7, 1);
    grid->addWidget(lineEditPassword, 8, 1);

    toolButtonAutoGetAddress = toolButton("toolButtonAutoGetAddress", tr("Auto GetAddress"), this);
    toolButtonAutoGetAddress->setFixedSize(scaled(kAutoWidthPx), scaled(kButtonHeightPx));
    auto *autoRow = new QHBoxLayout;
    autoRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    autoRow->addWidget(toolButtonAutoGetAddress);
    autoRow->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Row 3 was left free by the labels and fields for this button; it spans both columns, and the
    // two expanding spacers centre it.
    grid->addLayout(autoRow, 3, 0, 1, 2);

    toolButtonModify = toolButton("toolButtonModify", tr("Modify"), this);
    toolButtonCancel = toolButton("toolButtonCancel", tr("Cancel"), this);
    auto *buttonRow = new QHBoxLayout;
    for (QToolButton *b : {toolButtonModify, toolButtonCancel}) {
        b->setFixedSize(scaled(kSmallWidthPx), scaled(kButtonHeightPx));
        buttonRow->addWidget(b);
    }
    grid->addLayout(buttonRow, 9, 0, 1, 2);

    setFixedSize(scaled(kWidthPx), scaled(kHeightPx));
    setWindowTitle(tr("Modify device IP"));
    // Each validator is a child of its field and goes with it.
    lineEditHttpPort->setValidator(new CStrictIntValidator(1, kMaxPort, lineEditHttpPort));
    lineEditTcpPort->setValidator(new CStrictIntValidator(1, kMaxPort, lineEditTcpPort));
    grid->setContentsMargins(scaled(10), scaled(40), scaled(10), scaled(10));
    lineEditMac->setEnabled(false);
    // The port and MAC rows are still created and filled by iniDlg, but hidden; the layout gives
    // hidden widgets no room, so rows 4 to 6 collapse.
    for (QWidget *w : {static_cast<QWidget *>(httpLabel), static_cast<QWidget *>(lineEditHttpPort),
                       static_cast<QWidget *>(tcpLabel), static_cast<QWidget *>(lineEditTcpPort),
                       static_cast<QWidget *>(macLabel), static_cast<QWidget *>(lineEditMac)})
        w->hide();

    connect(toolButtonAutoGetAddress, &QToolButton::clicked, this, &CModifyDeviceIP::onbtnAutoGetAddress);
    connect(toolButtonModify, &QToolButton::clicked, this, &CModifyDeviceIP::onbtnModifyIPAddress);
    connect(toolButtonCancel, &QToolButton::clicked, this, &CModifyDeviceIP::onbtnClose);
    auto *gateway = CGlobalLogic::Instance();
    // These signals carry answers for whichever device and asker, which is why both slots first
    // look for a matching request in m_wait.
    connect(gateway, &CGlobalLogic::updateGetAutoGetAddressInfo, this,
            &CModifyDeviceIP::onUpdateGetAutoGetAddressInfo);
    connect(gateway, &CGlobalLogic::updateModifyDeviceIPResult, this,
            &CModifyDeviceIP::onUpdateModifyDeviceIPResult);
    // No answer within the limit: told as the failure it is, and the button
    // the automatic address disabled comes back.
    connect(m_wait, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &request) {
        if (request.type == Request_AutoAddress) {
            toolButtonAutoGetAddress->setEnabled(true);
            FancyMessageBox::showMessage(tr("Get ip failed!"));
        } else {
            FancyMessageBox::showMessage(CGlobalLogic::parseError(CAnswerWait::kTimeoutResult));
        }
    });
    // One that ended with the failure it kept is told that failure.
    connect(m_wait, &CAnswerWait::settled, this, [this](const CAnswerWait::Request &request, int result) {
        if (request.type == Request_AutoAddress)
            autoAddressAnswered(result);
        else
            modifyAnswered(request.device, result);
    });
}

CModifyDeviceIP::~CModifyDeviceIP() = default;

void CModifyDeviceIP::showEvent(QShowEvent *)
{
    // Left where the page centred it.
}

// The key under which both the search record and the device list entry are looked up: serial "C1"
// and MAC "M1" give "C1_M1".
QString CModifyDeviceIP::deviceKey() const
{
    return m_strCloudID + QLatin1Char('_') + m_strMac;
}

int CModifyDeviceIP::setWnd(const QString &cloudId, const QString &mac)
{
    // Both parts are stored before iniDlg runs, since it builds the key from them.
    m_strCloudID = cloudId;
    m_strMac = mac;
    return iniDlg();
}

// Reads into a local record first, so when the search knows nothing of the device (0) the fields
// and m_addrInfo stay as they were. Otherwise the whole record is kept in m_addrInfo, from which
// the later change request starts.
int CModifyDeviceIP::iniDlg()
{
    Kestrin_LanDeviceInfo record;
    const int result = CGlobalLogic::Instance()->getLanDeviceInfo(deviceKey(), &record);
    if (result == 0) {
        FancyMessageBox::showMessage(tr("No information is available on the LAN"));
        return 0;
    }
    *m_addrInfo = record;
    lineEditIPAddress->setText(LocalText::readField(record.IP));
    lineEditNetMask->setText(LocalText::readField(record.submask));
    lineEditDefaultGateWay->setText(LocalText::readField(record.gateway));
    lineEditHttpPort->setText(QString::number(record.HttpPort));
    lineEditTcpPort->setText(QString::number(record.TCPPort));
    lineEditMac->setText(LocalText::readField(record.mac));
    // Only a starting value: the field stays editable, and its text is sent as the user name of
    // the change.
    lineEditName->setText(QStringLiteral("admin"));
    return result;
}

// Asks for the id again at each request instead of keeping it, so a device that has left the list
// since the dialog opened is noticed before anything is sent.
long CModifyDeviceIP::lookUpDevice()
{
    Kestrin_DeviceInfo info;
    const int result = CGlobalLogic::Instance()->getDeviceInfoByID(deviceKey(), &info);
    if (result <= 0) {
        // Nothing is sent for a device the library does not know.
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        return 0;
    }
    return info.ID;
}

void CModifyDeviceIP::onbtnAutoGetAddress()
{
    const long id = lookUpDevice();
    if (id <= 0)
        return;
    CAnswerWait::Request request;
    request.device = id;
    request.type = Request_AutoAddress;
    // The library gets the program-long record as its answer buffer, not m_autoAnswer, which is
    // destroyed with the dialog.
    const int sent = m_wait->write(request, [this, id] {
        return CGlobalLogic::Instance()->getAutoGetAdress(id, reinterpret_cast<char *>(m_addrInfoForAuto));
    });
    if (sent <= 0) {
        // No answer will come: say why and leave the button usable.
        FancyMessageBox::showMessage(CGlobalLogic::parseError(sent));
        return;
    }
    // Disabled only once the request is out, so the early returns above need not restore it.
    // autoAddressAnswered or the expiry handler enables it again; a new way of ending the request
    // must do so too.
    toolButtonAutoGetAddress->setEnabled(false);
}

void CModifyDeviceIP::onUpdateGetAutoGetAddressInfo(long deviceId, int result)
{
    // Only the answer of a request still waiting here is told.
    if (!m_wait->takeWrite(&result, nullptr, [deviceId](const CAnswerWait::Request &r) {
            return r.type == Request_AutoAddress && r.device == deviceId;
        }))
        return;
    autoAddressAnswered(result);
}

// Reached from the gateway signal and from a settled wait. The record is copied and the button
// enabled before the result is looked at, so both happen for failures too.
void CModifyDeviceIP::autoAddressAnswered(int result)
{
    *m_autoAnswer = *m_addrInfoForAuto;
    toolButtonAutoGetAddress->setEnabled(true);
    switch (result) {
    // Success fills the three address fields only. Nothing is changed on the device until the user
    // presses Modify.
    case 1:
        FancyMessageBox::showMessage(tr("Get ip success!"));
        lineEditIPAddress->setText(LocalText::readField(m_autoAnswer->IP));
        lineEditNetMask->setText(LocalText::readField(m_autoAnswer->submask));
        lineEditDefaultGateWay->setText(LocalText::readField(m_autoAnswer->gateway));
        break;
    case 0: FancyMessageBox::showMessage(tr("Please modify ip by hand!")); break;
    case -1: FancyMessageBox::showMessage(tr("Get ip failed!")); break;
    // A result above 1 also ends without a notice.
    default:
        // Another refusal of the device is told as the library names it
        // (the library's own time-out result stays silent).
        if (result < 0 && result != CAnswerWait::kTimeoutResult && result != -100)
            FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        break;
    }
}

uint32_t CModifyDeviceIP::dottedValue(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = i < parts.size() ? parts.at(i).trimmed().toInt(&ok) : 0;
        value = (value << 8) | uint32_t(ok ? (v & 0xFF) : 0);
    }
    return value;
}

// mask ^ (mask - 1) marks the lowest one-bit and the zeros below it; shifted right by one, it
// marks just those zeros. Only a mask without gaps then fills all 32 bits. 0xFFFFFF00 gives 0x1FF,
// then 0xFF, and the last XOR gives 0xFFFFFFFF. 0xFF00FF00 ends as 0xFF00FFFF and is refused; so
// is 0, which ends as 0x7FFFFFFF.
bool CModifyDeviceIP::isContiguousMask(uint32_t mask)
{
    return ((((mask - 1u) ^ mask) >> 1) ^ mask) == 0xFFFFFFFFu;
}

void CModifyDeviceIP::onbtnModifyIPAddress()
{
    const QString ip = lineEditIPAddress->text().left(15);
    const QString mask = lineEditNetMask->text().left(15);
    const QString gatewayText = lineEditDefaultGateWay->text().left(15);
    const uint32_t ipValue = dottedValue(ip);
    const uint32_t maskValue = dottedValue(mask);
    const uint32_t gatewayValue = dottedValue(gatewayText);
    auto dotted = [](uint32_t v) {
        return QStringLiteral("%1 %2 %3 %4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
    };
    qCDebug(lcDevices).noquote() << "Modify IP:" << dotted(ipValue);
    qCDebug(lcDevices).noquote() << "Modify submask:" << dotted(maskValue);
    qCDebug(lcDevices).noquote() << "Modify gateway:" << dotted(gatewayValue);
    // Checked before the gateway because the next test relies on the mask: with a mask of 0 any
    // two addresses would seem to share a network.
    if (!isContiguousMask(maskValue)) {
        FancyMessageBox::showMessage(tr("SetSubMarkFailed"));
        return;
    }
    if ((ipValue & maskValue) != (gatewayValue & maskValue)) {
        FancyMessageBox::showMessage(tr("SetGatewayFailed"));
        return;
    }
    const long id = lookUpDevice();
    if (id <= 0)
        return;

    tagKestrin_AddrConfig &request = *m_addreInfoForModify;
    std::memset(static_cast<void *>(&request), 0, sizeof request);
    // The search record goes in whole before the typed values overwrite parts of it; the other way
    // round they would be lost. The ports therefore come from the record, not from the hidden port
    // fields.
    request.lanDevInfo = *m_addrInfo;
    LocalText::writeField(request.lanDevInfo.IP, ip);
    LocalText::writeField(request.lanDevInfo.submask, mask);
    LocalText::writeField(request.lanDevInfo.gateway, gatewayText);
    // Copies as many bytes as LocalMac holds, so the source mac must be at least that large. The
    // raw copy may bring no terminator, hence the zero set in the last byte.
    std::memcpy(request.LocalMac, m_autoAnswer->mac, sizeof request.LocalMac);
    request.LocalMac[sizeof request.LocalMac - 1] = '\0';
    // The typed name fills two places, the name in the device record and the user name that goes
    // with the password.
    LocalText::writeField(request.lanDevInfo.name, lineEditName->text());
    LocalText::writeField(request.UserName, lineEditName->text());
    LocalText::writeField(request.Password, lineEditPassword->text());
    request.nPasswordType = 0;
    CAnswerWait::Request asked;
    asked.device = id;
    asked.type = Request_Modify;
    const int sent =
        m_wait->write(asked, [id, request]() mutable { return CGlobalLogic::Instance()->modifyDeviceIP(id, &request); });
    // Refused at once: no answer will come, the refusal is told now.
    if (sent <= 0)
        tellModifyResult(sent);
}

// Serves both the immediate refusal and the later answer. It only tells the result; closing the
// dialog is left to modifyAnswered, so a refused request keeps the typed values on screen.
bool CModifyDeviceIP::tellModifyResult(int result)
{
    if (result > 0) {
        FancyMessageBox::showMessage(tr("Modify device's IP success!"));
        return true;
    }
    if (result == 0)
        FancyMessageBox::showMessage(tr("Modify device's IP failed!The device isn't existing!"));
    else
        FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
    return false;
}

void CModifyDeviceIP::onUpdateModifyDeviceIPResult(long deviceId, int result)
{
    // Only the answer of a change still waiting here is told; one that
    // comes after its change was told unanswered is let go.
    if (!m_wait->takeWrite(&result, nullptr, [deviceId](const CAnswerWait::Request &r) {
            return r.type == Request_Modify && r.device == deviceId;
        }))
        return;
    modifyAnswered(deviceId, result);
}

// Ends a change that was answered or settled. modifDeviceIPInfo is called whatever the result,
// while accept() follows success alone; after a failure the dialog stays open for another try.
void CModifyDeviceIP::modifyAnswered(long deviceId, int result)
{
    CGlobalLogic::Instance()->modifDeviceIPInfo(deviceId);
    if (tellModifyResult(result))
        accept();
}

void CModifyDeviceIP::onbtnClose()
{
    close();
}
