/*
 * Builds the form for one camera connection and carries its values between member variables and
 * input fields. Either fill method stores the values in the members and updateUi() copies them
 * into the fields; OnOK() copies the fields back before accepting, and the getters then hand out
 * the members. A fill has to come before the dialog is shown, because the constructor leaves the
 * text fields empty even though the members have defaults. The channel is held counted from 0 and
 * shown counted from 1.
 */
#include "caiboxconfigdlg.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "shell/strictvalidators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace {

const QString kKorva = QStringLiteral("KORVA");
const QString kOnvif = QStringLiteral("ONVIF");
constexpr int kMaxPort = 65535;

} // namespace

CAIBoxConfigDlg::CAIBoxConfigDlg(QWidget *parent) : CBoxDialog(parent)
{
    setObjectName(QStringLiteral("CAIBoxConfigDlg"));
    setWindowTitle(QStringLiteral("CAIBoxConfigDlg"));
    resize(kWidth, kHeight);

    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(40, 60, 40, 40); // the top leaves room for the title band

    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    const auto label = [this](const char *text) {
        auto *l = new QLabel(tr(text), this);
        return l;
    };
    const auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    lineEdit_ChannelNo = edit("lineEdit_ChannelNo");
    comboBox_Protocol = new QComboBox(this);
    comboBox_Protocol->setObjectName(QStringLiteral("comboBox_Protocol"));
    lineEdit_DeviceIP = edit("lineEdit_DeviceIP");
    lineEdit_Port = edit("lineEdit_Port");
    lineEdit_UserName = edit("lineEdit_UserName");
    lineEdit_Password = edit("lineEdit_Password");
    grid->addWidget(label("Remote Channel:"), 0, 0);
    grid->addWidget(lineEdit_ChannelNo, 0, 1);
    grid->addWidget(label("Protocol:"), 0, 2);
    grid->addWidget(comboBox_Protocol, 0, 3);
    grid->addWidget(label("DeviceIP:"), 1, 0);
    grid->addWidget(lineEdit_DeviceIP, 1, 1);
    grid->addWidget(label("Port:"), 2, 0);
    grid->addWidget(lineEdit_Port, 2, 1);
    grid->addWidget(label("UserName:"), 3, 0);
    grid->addWidget(lineEdit_UserName, 3, 1);
    grid->addWidget(label("PassWord:"), 3, 2);
    grid->addWidget(lineEdit_Password, 3, 3);
    outer->addLayout(grid);

    auto *analysis = new QHBoxLayout;
    analysis->addWidget(label("Intelligent Analysis:"));
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    analysis->addWidget(line, 1);
    outer->addLayout(analysis);

    auto *rule = new QHBoxLayout;
    rule->addWidget(label("Algorithm rule:"));
    comboBox_Algorithm = new QComboBox(this);
    comboBox_Algorithm->setObjectName(QStringLiteral("comboBox_Algorithm"));
    checkBox_Start = new QCheckBox(tr("Start"), this);
    checkBox_Start->setObjectName(QStringLiteral("checkBox_Start"));
    pushButton_Setting = new QPushButton(tr("Setting"), this);
    pushButton_Setting->setObjectName(QStringLiteral("pushButton_Setting"));
    // The casts give the braced list one element type; with three different pointer types the
    // loop's list could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(comboBox_Algorithm), static_cast<QWidget *>(checkBox_Start),
                       static_cast<QWidget *>(pushButton_Setting)}) {
        w->setEnabled(false);
        rule->addWidget(w);
    }
    outer->addLayout(rule);
    outer->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    pushButton_OK = new QPushButton(tr("OK"), this);
    pushButton_OK->setObjectName(QStringLiteral("pushButton_OK"));
    pushButton_Cancel = new QPushButton(tr("Cancel"), this);
    pushButton_Cancel->setObjectName(QStringLiteral("pushButton_Cancel"));
    buttons->addWidget(pushButton_OK);
    buttons->addWidget(pushButton_Cancel);
    outer->addLayout(buttons);

    BoxDialog::centreOnScreen(this);
    // The order matters: updateUi() and OnOK() use index 0 for KORVA and index 1 for ONVIF. Adding
    // the first item also makes it current, so a new dialog stands at KORVA.
    comboBox_Protocol->addItem(kKorva);
    comboBox_Protocol->addItem(kOnvif);
    // Masks only the display; text() still returns the real password to OnOK().
    lineEdit_Password->setEchoMode(QLineEdit::Password);
    // setValidator() does not take ownership, so the edit is passed as parent and deletes its
    // validator.
    lineEdit_Port->setValidator(new CStrictIntValidator(0, kMaxPort, lineEdit_Port));
    lineEdit_ChannelNo->setValidator(
        new CStrictIntValidator(0, std::numeric_limits<int>::max(), lineEdit_ChannelNo));
    connect(pushButton_OK, &QPushButton::clicked, this, &CAIBoxConfigDlg::OnOK);
    connect(pushButton_Cancel, &QPushButton::clicked, this, &CAIBoxConfigDlg::OnCancel);
}

// Fills the form through setEditDeviceInfo() with the first channel, user "admin" and no password.
// The flag is cleared after that call because the call itself sets it; the other way round an add
// would keep a protocol missing from the list.
void CAIBoxConfigDlg::setAddDeviceInfo(const QString &ip, const QString &protocol, int port)
{
    setEditDeviceInfo(ip, protocol, port, 0, QStringLiteral("admin"), QString());
    m_keepProtocol = false;
}

void CAIBoxConfigDlg::setEditDeviceInfo(const QString &ip, const QString &protocol, int port, int channel,
                                        const QString &user, const QString &password)
{
    m_strDeviceIP = ip;
    m_strProtocol = protocol;
    m_nPort = port;
    m_nChannel = channel;
    m_strUserName = user;
    m_strPassword = password;
    m_keepProtocol = true;
    updateUi();
}

void CAIBoxConfigDlg::updateUi()
{
    lineEdit_DeviceIP->setText(m_strDeviceIP);
    lineEdit_Password->setText(m_strPassword);
    KeptValue::setNumber(lineEdit_Port, m_nPort);
    // Counted from 1, in a width no channel number overflows.
    KeptValue::setText(lineEdit_ChannelNo, QString::number(qint64(m_nChannel) + 1), m_nChannel);
    lineEdit_UserName->setText(m_strUserName);
    // A protocol that matches neither name leaves the selection where it was, so the index is read
    // back from the list afterwards for OnOK() to compare with.
    if (m_strProtocol == kKorva)
        comboBox_Protocol->setCurrentIndex(0);
    else if (m_strProtocol == kOnvif)
        comboBox_Protocol->setCurrentIndex(1);
    m_shownProtocol = comboBox_Protocol->currentIndex();
}

void CAIBoxConfigDlg::OnOK()
{
    // Limits a wide value to the int range instead of letting the conversion change it: 3000000000
    // becomes 2147483647.
    const auto toInt = [](qint64 value) {
        return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    m_strDeviceIP = lineEdit_DeviceIP->text();
    m_strPassword = lineEdit_Password->text();
    m_nPort = toInt(KeptValue::number(lineEdit_Port)); // 0 when not a number
    // Only an edited text is converted back to counting from 0, so a typed 3 is stored as 2;
    // otherwise m_nChannel keeps its filled value.
    if (KeptValue::edited(lineEdit_ChannelNo))
        m_nChannel = toInt(lineEdit_ChannelNo->text().trimmed().toLongLong() - 1);
    m_strUserName = lineEdit_UserName->text();
    // Must be worked out while m_strProtocol still holds the filled value. For an edit filled with
    // "OTHER" on a new dialog, the list shows index 0: left there, "OTHER" is kept; moved to index
    // 1, the result is ONVIF.
    const bool keepProtocol = m_keepProtocol && m_strProtocol != kKorva && m_strProtocol != kOnvif
                              && comboBox_Protocol->currentIndex() == m_shownProtocol;
    if (!keepProtocol)
        m_strProtocol = comboBox_Protocol->currentIndex() == 1 ? kOnvif : kKorva;
    // Comes last, since accepting closes the dialog and the caller may then read the getters.
    accept();
}

void CAIBoxConfigDlg::OnCancel()
{
    // The members are not touched, so the getters still give the values from the last fill or OK.
    reject();
}
