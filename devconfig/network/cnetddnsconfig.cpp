#include "cnetddnsconfig.h"

#include "ui_cnetddnsconfig.h"

#include "netpage.h"

#include "core/cgloballogic.h"
#include "core/answerwait.h"
#include "core/localtext.h"
#include "records/netside.h"
#include "shell/fancymessagebox.h"

#include <QCoreApplication>
#include <cstring>

namespace {

constexpr int kTypeDdns = 8;
constexpr int kTypeStatus = 9;
constexpr int kTypeApply = 10;
constexpr int kLabelWidth = 100;
constexpr int kFieldWidth = 200;
constexpr int kEnableWidth = 150;
constexpr int kApplyWidth = 90;
constexpr int kDomainMin = 3;
constexpr int kDomainMax = 16;
constexpr int kNoAlarmType = -1;

// The provider's answers to a domain apply, and the notice of each.
struct ApplyAnswer {
    int code;
    const char *text;
    bool done = false; // the domain was dealt with as asked
};
const ApplyAnswer kApplyAnswers[] = {
    {-601, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Domain name successfully removed(601)"), true},
    {-701, QT_TRANSLATE_NOOP("CNetDDNSConfig", "No record found(701)")},
    {-803, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Flood Detected 30 second block(803)")},
    {-901, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Please enter a valid domain name (901)")},
    {-902, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "Domain name creation failed, please try again later or contact support (902)")},
    {-903, QT_TRANSLATE_NOOP("CNetDDNSConfig", "This device is not allowed to work with Druvex DDNS \u2013 Free (903)")},
    {-904, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "Domain name creation failed, please try again later or contact support (904)")},
    {-905, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "Domain name creation failed, please try again later or contact support (905)")},
    {-906, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "Domain name creation failed, please try again later or contact support (906)")},
    {-907, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "The Domain name is already in use, please choose a different Domain name (907)")},
    {-908, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Domain name successfully updated (908)"), true},
    {-909, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Domain name replaced successfully (909)"), true},
    {-910, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Domain name successfully created (910)"), true},
    {-911, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "Domain name creation failed, please try again later or contact support (911)")},
    {-912, QT_TRANSLATE_NOOP("CNetDDNSConfig",
                             "Server is temporarily down, please try again later or contact support (912)")},
    {-3, QT_TRANSLATE_NOOP("CNetDDNSConfig", "Connecting...")},
};
constexpr int kDomainInUse = -907;

// The provider's words of success are negative like its refusals: a wait
// that may hold two applies' answers is handed them as successes (above 0,
// clear of any result of the library's own), so that a refusal among them
// wins, and they are told as they came.
constexpr int kProviderDone = 1 << 20;
int asWaitResult(int code)
{
    for (const ApplyAnswer &a : kApplyAnswers)
        if (a.done && a.code == code)
            return kProviderDone - code;
    return code;
}
int fromWaitResult(int result)
{
    for (const ApplyAnswer &a : kApplyAnswers)
        if (a.done && result == kProviderDone - a.code)
            return a.code;
    return result;
}

} // namespace

CNetDDNSConfig::CNetDDNSConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNETDDNSConfig)
{
    ui->setupUi(this);
    applyStyleNames({ui->toolButtonApply});
    limitUi();
    init(kTypeDdns, &_config);
    connect(ui->comboBoxDDNSType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CNetDDNSConfig::onSelectDDNS);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetDDNSConfig::onCheckEnabledChanged);
    connect(ui->toolButtonApply, &QAbstractButton::clicked, this, &CNetDDNSConfig::onBtnApply);
    // The note keeps its own line breaks and wraps where a larger font
    // needs it.
    ui->labelDDNSNotes->setWordWrap(true);
    m_requests = new CAnswerWait(this);
    connect(m_requests, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &r) {
        if (r.write)
            endApply(CAnswerWait::kTimeoutResult, false);
    });
    // An apply that ended with the failure it kept is told that failure.
    connect(m_requests, &CAnswerWait::settled, this, [this](const CAnswerWait::Request &r, int result) {
        if (r.write)
            endApply(fromWaitResult(result), true);
    });
}

CNetDDNSConfig::~CNetDDNSConfig()
{
    delete ui;
}

void CNetDDNSConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->label_2, kLabelWidth);
    for (QWidget *field : {static_cast<QWidget *>(ui->comboBoxDDNSType), static_cast<QWidget *>(ui->lineEditDomain),
                           static_cast<QWidget *>(ui->lineEditUserName), static_cast<QWidget *>(ui->lineEditPassword),
                           static_cast<QWidget *>(ui->labelMacText), static_cast<QWidget *>(ui->labelDDNSStatusText)})
        NetPage::fixSize(field, kFieldWidth);
    NetPage::fixSize(ui->checkBoxEnable, kEnableWidth);
    NetPage::fixSize(ui->toolButtonApply, kApplyWidth);
}

bool CNetDDNSConfig::domainValid(const QString &domain)
{
    const QByteArray bytes = LocalText::toLocal8(domain);
    if (bytes.size() < kDomainMin || bytes.size() > kDomainMax)
        return false;
    for (const char c : bytes)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

void CNetDDNSConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    _lDeviceID = lDeviceID;
    _nChannelNo = nChannel;
    const tagKestrin_DDNSServerConfig &r = *_config;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        ui->comboBoxDDNSType->clear();
        // A device may count more types than the record holds.
        const int count = qBound(0, int(r.nTypeNum), kKestrinDDNSTypes);
        for (int i = 0; i < count; ++i) {
            const QString name = LocalText::readField(r.vDDNSType[i]);
            if (!name.isEmpty())
                ui->comboBoxDDNSType->addItem(QCoreApplication::translate("CNetDDNSConfig", name.toUtf8().constData()),
                                              i);
        }
        ui->comboBoxDDNSType->setCurrentIndex(0);
    });
}

int CNetDDNSConfig::currentEntry() const
{
    const int index = ui->comboBoxDDNSType->currentIndex();
    if (index < 0)
        return -1;
    const int entry = ui->comboBoxDDNSType->itemData(index).toInt();
    return entry >= 0 && entry < kKestrinDDNSTypes ? entry : -1;
}

void CNetDDNSConfig::onSelectDDNS(int index)
{
    if (index < 0)
        return;
    const int entry = currentEntry();
    if (entry < 0)
        return;
    const tagKestrin_NetDDNSConfig &e = _config->ddnsConfig[entry];
    const bool enable = flagOf(e.Enable);
    ui->checkBoxEnable->setChecked(enable);
    NetPage::showText(ui->lineEditDomain, e.HostName);
    NetPage::showText(ui->lineEditUserName, e.Server.UserName);
    NetPage::showText(ui->lineEditPassword, e.Server.Password);
    ui->lineEditDomain->setEnabled(enable);
    ui->lineEditUserName->setEnabled(enable);
    ui->lineEditPassword->setEnabled(enable);
    // The maker's own service is for devices that list no type.
    for (QWidget *w : {static_cast<QWidget *>(ui->labelDomainText), static_cast<QWidget *>(ui->toolButtonApply),
                       static_cast<QWidget *>(ui->labelMac), static_cast<QWidget *>(ui->labelMacText),
                       static_cast<QWidget *>(ui->labelDDNSStatus), static_cast<QWidget *>(ui->labelDDNSStatusText),
                       static_cast<QWidget *>(ui->labelDDNSNotes)})
        w->hide();
}

void CNetDDNSConfig::onCheckEnabledChanged(int state)
{
    // APPly stays: with the box cleared it asks the provider to remove the
    // domain, as the note on the page tells.
    NetPage::followSwitch(state, [this](bool on) {
        ui->lineEditDomain->setEnabled(on);
        ui->lineEditUserName->setEnabled(on);
        ui->lineEditPassword->setEnabled(on);
    });
}

void CNetDDNSConfig::onSaveConfig()
{
    // With no type listed there is no registration to write: the record
    // goes back as it came.
    const int entry = currentEntry();
    if (entry >= 0) {
        tagKestrin_NetDDNSConfig &e = _config->ddnsConfig[entry];
        NetPage::storeFlag(ui->checkBoxEnable, e.Enable);
        NetPage::storeText(ui->lineEditDomain, e.HostName);
        NetPage::storeText(ui->lineEditUserName, e.Server.UserName);
        NetPage::storeText(ui->lineEditPassword, e.Server.Password);
    }
    CConfigPageBase::onSaveConfig();
}

void CNetDDNSConfig::onBtnApply()
{
    // The registration whose domain reads as the listed type's name, else
    // the first.
    const QString typeName = ui->comboBoxDDNSType->currentText();
    int entry = 0;
    for (int i = 0; i < kKestrinDDNSTypes; ++i) {
        const QByteArray host = LocalText::readFieldBytes(_config->ddnsConfig[i].HostName,
                                                          sizeof _config->ddnsConfig[i].HostName);
        if (QString::fromLatin1(host) == typeName) {
            entry = i;
            break;
        }
    }
    const QString domain = ui->lineEditDomain->text();
    if (!domainValid(domain)) {
        FancyMessageBox::showMessage(QStringLiteral("Domain Name is Invalid (Domain Name should be between 3 to 16 "
                                                    "characters. No special characters are allowed)"));
        return;
    }
    tagKestrin_NetDDNSConfig &e = _config->ddnsConfig[entry];
    NetPage::storeFlag(ui->checkBoxEnable, e.Enable);
    LocalText::writeField(e.HostName, domain);
    FancyMessageBox::showMessage(tr("Connecting..."));
    emit showLoading();
    const CAnswerWait::Request request{_lDeviceID, _nChannelNo, kTypeApply, 0, true};
    // The library copies the record during the call, which may come once an
    // older apply's turn is over: the record goes as it stands now.
    const int sent = m_requests->write(
        request, [device = _lDeviceID, channel = _nChannelNo, record = QByteArray(_pConfig, _nConfigSize)]() mutable {
            return CGlobalLogic::Instance()->saveDeviceConfig(device, channel, kTypeApply, record.data(),
                                                              int(record.size()));
        });
    if (sent <= 0)
        endApply(sent, false);
}

void CNetDDNSConfig::endApply(int result, bool answered)
{
    emit hideLoading();
    QString notice = tr("Failed!");
    for (const ApplyAnswer &a : kApplyAnswers)
        if (answered && a.code == result)
            notice = tr(a.text);
    if (answered && result == kDomainInUse)
        ui->lineEditDomain->setText(_strLocalName);
    FancyMessageBox::showMessage(notice);
    _strLocalName = ui->lineEditDomain->text();
    readStatus();
}

void CNetDDNSConfig::readStatus()
{
    const CAnswerWait::Request request{_lDeviceID, _nChannelNo, kTypeStatus, kStatusSize, false};
    m_requests->read(request, nullptr, [this](char *buffer) {
        return CGlobalLogic::Instance()->getDeviceConfig(_lDeviceID, _nChannelNo, kTypeStatus, buffer, kStatusSize,
                                                         kNoAlarmType);
    });
}

void CNetDDNSConfig::onUpdateConfigByType(long lDeviceID, int, int nConfigType, char *pConfig, int nResult)
{
    // The window passes on the answers of every device: another device's
    // apply is not this page's.
    if (lDeviceID != _lDeviceID)
        return;
    if (nConfigType == kTypeApply) {
        int result = asWaitResult(nResult);
        if (m_requests->takeWrite(&result, nullptr, [lDeviceID](const CAnswerWait::Request &r) {
                return r.type == kTypeApply && r.device == lDeviceID;
            })) {
            endApply(fromWaitResult(result), true);
            return;
        }
        // The provider's word on an apply that ended at the time limit: the
        // operator learns what became of the domain.  While a newer apply
        // waits it is that apply's to weigh, never told as its result.
        if (!m_requests->writePending())
            endApply(nResult, true);
    } else if (nConfigType == kTypeStatus) {
        QByteArray status;
        if (m_requests->takeRead(pConfig, nullptr, &status) && nResult > 0)
            std::memcpy(&_config->ddnsInConfig, status.constData(),
                        size_t(qMin<qsizetype>(status.size(), qsizetype(kStatusSize))));
        showStatus();
    }
}

void CNetDDNSConfig::showStatus()
{
    const tagKestrin_NetDDNSInConfig &status = _config->ddnsInConfig;
    if (status.state != 0) {
        const QByteArray ip = LocalText::readFieldBytes(status.IP, sizeof status.IP);
        ui->labelDDNSStatusText->setText(QStringLiteral("%1(%2)").arg(tr("Connected"), QString::fromLatin1(ip)));
    } else {
        ui->labelDDNSStatusText->setText(tr("DisConnected"));
    }
}
