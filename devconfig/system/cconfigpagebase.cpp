#include "cconfigpagebase.h"
#include "core/debuglog.h"

#include "configtypetable.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/ini/cmainini.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "shell/fancymessagebox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QDataStream>
#include <QDebug>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

constexpr int kMaxFlags = 128;
constexpr int kTypeCapabilities = 0;
constexpr int kTypeSafeQuestions = 75;
constexpr int kTypeTcpIp = 2;
constexpr int kTypeRecord = 37;
constexpr int kResultTimeout = -4;
constexpr int kResultBadValue = -40;
const char *const kReadValueProperty = "zorvikReadValue";

template <typename T>
T toNetworkOrder(T value)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::BigEndian);
    out << value;
    T result{};
    std::memcpy(&result, bytes.constData(), sizeof result);
    return result;
}

bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
        || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w)
        || qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QTextEdit *>(w)
        || qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// Selects the first item whose user-role data matches and returns its index;
// selects item 0 and returns -1 when none does.
template <typename Match>
int selectFirstMatching(QComboBox *box, Match &&matches)
{
    if (!box)
        return -1;
    for (int i = 0; i < box->count(); ++i) {
        if (matches(box->itemData(i, Qt::UserRole))) {
            box->setCurrentIndex(i);
            return i;
        }
    }
    box->setCurrentIndex(0);
    return -1;
}

} // namespace

int Local2Net(int value)
{
    return toNetworkOrder<qint32>(value);
}

quint32 Local2Net(quint32 value)
{
    return toNetworkOrder<quint32>(value);
}

DeviceConfigCommonInfo CConfigPageBase::_commonInfo;

void DeviceConfigCommonInfo::bind(long deviceId, int channel, const Kestrin_DeviceInfo &device)
{
    lDeviceID = deviceId;
    nChannelNo = channel;
    nDeviceType = device.devcType;
    nByChanNum = device.analogChanNum;
    nDigChanNum = device.digtalChanNum;
    nAlarmInNum = device.alarmInputNum;
    nAlarmOutNum = device.alarmChannelNum;
    static_assert(sizeof szCloudID == sizeof device.cloudSn && sizeof sHardWare == sizeof device.sHardWare);
    std::memcpy(szCloudID, device.cloudSn, sizeof szCloudID);
    std::memcpy(sHardWare, device.sHardWare, sizeof sHardWare);
}

QString DeviceConfigCommonInfo::cloudId() const
{
    return LocalText::readField(szCloudID);
}

QString DeviceConfigCommonInfo::hardware() const
{
    return LocalText::readField(sHardWare);
}

CConfigPageBase::CConfigPageBase(QWidget *parent) : CLoadingWidget(parent) {}

CConfigPageBase::~CConfigPageBase()
{
    delete[] _pConfig;
}

// ---------------------------------------------------------------------------
// Requests and answers
// ---------------------------------------------------------------------------
void CConfigPageBase::showEvent(QShowEvent *event)
{
    CLoadingWidget::showEvent(event);
    setEnabled(false);
    // The capability panel and the security questions wait without the
    // animation.
    if (_type == kTypeCapabilities || _type == kTypeSafeQuestions)
        emit hideLoading();
    CDeviceConfigWidget *window = nullptr;
    for (QWidget *w = parentWidget(); w && !window; w = w->parentWidget())
        window = qobject_cast<CDeviceConfigWidget *>(w);
    if (!window)
        window = qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
    if (window)
        connectToWindow(window);
    emit getConfig(_type, _pConfig, _nConfigSize);
}

void CConfigPageBase::connectToWindow(CDeviceConfigWidget *window)
{
    // Dropped first, so that showing the page again never doubles them.
    disconnect(this, &CConfigPageBase::getConfig, window, &CDeviceConfigWidget::onGetDeviceConfig);
    disconnect(this, &CConfigPageBase::saveConfig, window, &CDeviceConfigWidget::onSaveDeviceConfig);
    disconnect(window, &CDeviceConfigWidget::updateConfig, this, &CConfigPageBase::takeUpdateConfig);
    disconnect(window, &CDeviceConfigWidget::notifySaveConfigResult, this, &CConfigPageBase::onNotifySavedResult);
    disconnect(window, &CDeviceConfigWidget::notifyUpdateConfigResult, this, &CConfigPageBase::onNotifyUpdateResult);
    connect(this, &CConfigPageBase::getConfig, window, &CDeviceConfigWidget::onGetDeviceConfig);
    connect(this, &CConfigPageBase::saveConfig, window, &CDeviceConfigWidget::onSaveDeviceConfig);
    connect(window, &CDeviceConfigWidget::updateConfig, this, &CConfigPageBase::takeUpdateConfig);
    connect(window, &CDeviceConfigWidget::notifySaveConfigResult, this, &CConfigPageBase::onNotifySavedResult);
    connect(window, &CDeviceConfigWidget::notifyUpdateConfigResult, this, &CConfigPageBase::onNotifyUpdateResult);
}

void CConfigPageBase::takeUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (nType == _type && lDeviceID == _commonInfo.lDeviceID && _commonInfo.lDeviceID != 0) {
        if (nResult > 0)
            m_read = ReadState{true, lDeviceID, nChannel};
        else
            m_read = ReadState{};
    }
    onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CConfigPageBase::onUpdateConfig(int nType, long, int, char *, int)
{
    if (nType == _type)
        setEnabled(true);
}

bool CConfigPageBase::acceptsReply(int nType, long lDeviceID, int nChannel, bool perChannel) const
{
    return nType == _type && lDeviceID == _commonInfo.lDeviceID
        && (!perChannel || nChannel == _commonInfo.nChannelNo);
}

bool CConfigPageBase::canSave() const
{
    return m_read.ok && m_read.device == _commonInfo.lDeviceID && m_read.channel == _commonInfo.nChannelNo;
}

void CConfigPageBase::onSaveConfig()
{
    if (!canSave()) {
        qCDebug(lcConfig) << "CConfigPageBase: no save of type" << _type << "before its record was read";
        return;
    }
    emit saveConfig(_type, _pConfig, _nConfigSize);
    m_saveSent = true;
    setEnabled(false);
}

bool CConfigPageBase::requestSave()
{
    if (!canSave())
        return false;
    m_saveSent = false;
    onSaveConfig();
    return m_saveSent;
}

// ---------------------------------------------------------------------------
// Notices
// ---------------------------------------------------------------------------
void CConfigPageBase::onNotifyUpdateResult(int nType, int nResult)
{
    if (nType != _type)
        return;
    m_read = ReadState{};
    const QString text = ConfigTypeTable::readNoticeName(_type, _commonInfo.nChannelNo) + QLatin1Char(' ')
        + tr("Get Config") + QLatin1Char(' ') + CGlobalLogic::parseError(nResult);
    setEnabled(true);
    FancyMessageBox::showMessage(text);
}

void CConfigPageBase::onNotifySavedResult(int nType, int nResult)
{
    if (nType != _type)
        return;
    setEnabled(true);
    // The device answers a changed address only after it has moved to it.
    if (_type == kTypeTcpIp && nResult == kResultTimeout)
        nResult = 1;
    QString text = ConfigTypeTable::saveNoticeName(_type) + QLatin1Char(' ') + tr("Save Config") + QLatin1Char(' ')
        + CGlobalLogic::parseError(nResult);
    if (nResult == kResultBadValue && _type == kTypeRecord)
        text = tr("this time  must be greater than 0 seconds");
    FancyMessageBox::showMessage(text);
}

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------
bool CConfigPageBase::getPower(char *flags, QComboBox *box)
{
    if (!flags)
        return false;
    std::memset(flags, 0, kMaxFlags);
    if (!box)
        return false;
    bool any = false;
    const int n = qMin(box->count(), kMaxFlags);
    for (int i = 0; i < n; ++i) {
        flags[i] = char(flags[i] | char(box->itemData(i, Qt::UserRole).toInt()));
        if (static_cast<signed char>(flags[i]) > 0)
            any = true;
    }
    return any;
}

int CConfigPageBase::setComboIndexByData(int value, QComboBox *box)
{
    return selectFirstMatching(box, [value](const QVariant &data) { return data.toInt() == value; });
}

int CConfigPageBase::comboCurrentData(QComboBox *box)
{
    if (!box || box->count() == 0)
        return 0;
    return box->currentData(Qt::UserRole).toInt();
}

int CConfigPageBase::setComboIndexByText(const QString &value, QComboBox *box)
{
    return selectFirstMatching(box, [&value](const QVariant &data) { return data.toString() == value; });
}

void CConfigPageBase::setComboValue(QComboBox *box, int value)
{
    if (!box)
        return;
    box->setProperty(kReadValueProperty, value);
    box->setCurrentIndex(box->findData(value, Qt::UserRole));
}

int CConfigPageBase::comboValue(QComboBox *box)
{
    if (!box)
        return 0;
    if (box->currentIndex() >= 0)
        return box->currentData(Qt::UserRole).toInt();
    return box->property(kReadValueProperty).toInt();
}

int CConfigPageBase::scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

void CConfigPageBase::applyStyleNames(const QList<QAbstractButton *> &buttons)
{
    setObjectName(QLatin1String("DeviceConfigWidget_") + QLatin1String(metaObject()->className()));
    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->setObjectName(QStringLiteral("ButtonPanelGroup"));
    for (QAbstractButton *button : buttons)
        if (button)
            button->setObjectName(QStringLiteral("CommonToolButton"));
}

void CConfigPageBase::connectButtons(QAbstractButton *ok, QAbstractButton *apply, QAbstractButton *cancel)
{
    if (ok)
        connect(ok, &QAbstractButton::clicked, this, &CConfigPageBase::onOK);
    if (apply)
        connect(apply, &QAbstractButton::clicked, this, &CConfigPageBase::onApply);
    if (cancel)
        connect(cancel, &QAbstractButton::clicked, this, &CConfigPageBase::returnToMainPanel);
    m_cancel = cancel;
}

void CConfigPageBase::onOK()
{
    if (requestSave())
        emit returnToMainPanel();
}

void CConfigPageBase::onApply()
{
    requestSave();
}

void CConfigPageBase::onEnableAllControl(bool enable)
{
    const QWidget *overlayWidget = overlay();
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == m_cancel || !isControl(w) || overlayWidget->isAncestorOf(w))
            continue;
        w->setEnabled(enable);
    }
    if (m_cancel)
        m_cancel->setEnabled(true);
}
