/*
 * Runs the read and save cycle of a configuration page and supplies helpers for its controls.
 * Showing the page connects it to the window and requests its record; the answer passes through
 * takeUpdateConfig, which fills the form and unlocks saving. The base then keeps two images, the
 * record as read and the record as the unedited form would write it. A save compares the new
 * record with the second image and restores unedited words from the first. Saving requires a
 * successful read for the device and channel still bound, and a successful save makes the sent
 * bytes the new starting point.
 */
#include "cconfigpagebase.h"
#include "core/debuglog.h"

#include "configtypetable.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/ini/cmainini.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/widgets/keptvalue.h"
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
#include <algorithm>
#include <vector>

namespace {

// getPower clears this many bytes whatever the item count, so its buffer must be at least this
// long.
constexpr int kMaxFlags = 128;
constexpr int kTypeCapabilities = 0;
constexpr int kTypeSafeQuestions = 75;
constexpr int kTypeRecord = 37;
constexpr int kResultBadValue = -40;
// Dynamic property names under which the helpers below keep state on the control itself, so it
// lives exactly as long as the control.
const char *const kReadValueProperty = "zorvikReadValue";
const char *const kLockedProperty = "zorvikLocked";

// Writes the value as big-endian bytes and copies them back in memory order. On a little-endian
// host 1 becomes 0x01000000; on a big-endian host the value is unchanged.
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

// Decides what onEnableAllControl may lock. Containers such as group boxes are not listed, because
// disabling one would also disable a Cancel button inside it.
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
    // Item 0 is then on display although nothing matched, so only the returned -1 tells the
    // caller. On an empty box the index stays -1.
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

// One binding shared by all pages. It can move on while a page still holds an older record, which
// is why m_read keeps its own device and channel.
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
    // The copies below take the size of the destination, so a field that changes length in either
    // structure must stop the build instead of reading past the source.
    static_assert(sizeof szCloudID == sizeof device.cloudSn && sizeof sHardWare == sizeof device.sHardWare);
    // Kept as raw bytes; cloudId() and hardware() decode them on each call.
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

// The library never holds the page's buffer: the window lends it one of its
// own for every request, so the buffer may go with the page at any time.
CConfigPageBase::~CConfigPageBase()
{
    delete[] _pConfig;
}

bool CConfigPageBase::allocateRecord(bool haveTarget, int type, int size, int recordBytes)
{
    // A refusal leaves an earlier record and its type as they were.
    if (!haveTarget || size <= 0)
        return false;
    // Replaces an earlier record, so pointers into the old buffer end here. The new one starts
    // zeroed.
    delete[] _pConfig;
    _pConfig = new char[size_t(size)];
    std::memset(_pConfig, 0, size_t(size));
    _nConfigSize = size;
    _type = type;
    m_recordSize = recordBytes;
    // A disagreement is only logged; the page still gets its buffer and the call returns true.
    if (!recordSizeAgrees()) {
        const ConfigTypeTable::Row *row = ConfigTypeTable::find(type);
        qWarning("configuration page %s: type %d has a buffer of %d bytes, a record of %d, a table row of %d",
                 metaObject()->className(), type, size, recordBytes, row ? row->size : -1);
    }
    return true;
}

bool CConfigPageBase::recordSizeAgrees() const
{
    if (!_pConfig || m_recordSize != _nConfigSize)
        return false;
    const ConfigTypeTable::Row *row = ConfigTypeTable::find(_type);
    // A row of size 0 carries a text of its own length: any buffer will do.
    return row && (row->size == 0 || row->size == _nConfigSize);
}

// ---------------------------------------------------------------------------
// Requests and answers
// ---------------------------------------------------------------------------
void CConfigPageBase::showEvent(QShowEvent *event)
{
    CLoadingWidget::showEvent(event);
    // Disabled until the answer arrives, so nothing can be edited that the answer would overwrite.
    setEnabled(false);
    // The capability panel and the security questions wait without the
    // animation.
    if (_type == kTypeCapabilities || _type == kTypeSafeQuestions)
        emit hideLoading();
    CDeviceConfigWidget *window = nullptr;
    // The nearest enclosing configuration window is preferred; the registered one serves only a
    // page that has none among its parents.
    for (QWidget *w = parentWidget(); w && !window; w = w->parentWidget())
        window = qobject_cast<CDeviceConfigWidget *>(w);
    if (!window)
        window = qobject_cast<CDeviceConfigWidget *>(CFuncWidgetManager::Instance()->getFuncWidget(Widget_DeviceConfig));
    // Must come before getConfig is emitted, or the request would have no receiver.
    if (window)
        connectToWindow(window);
    // Every showing reads afresh: what an earlier read brought may be stale,
    // and a save must wait for this answer.
    m_read = ReadState{};
    m_asRead.clear();
    m_untouched.clear();
    m_sent.clear();
    emit getConfig(_type, _pConfig, _nConfigSize);
}

void CConfigPageBase::connectToWindow(CDeviceConfigWidget *window)
{
    // Dropped first, so that showing the page again never doubles them.
    disconnect(this, &CConfigPageBase::getConfig, window, &CDeviceConfigWidget::onGetDeviceConfig);
    disconnect(this, &CConfigPageBase::saveConfig, window, &CDeviceConfigWidget::onSaveDeviceConfig);
    disconnect(window, &CDeviceConfigWidget::updateConfig, this, &CConfigPageBase::takeUpdateConfig);
    disconnect(window, &CDeviceConfigWidget::notifySaveConfigResult, this, &CConfigPageBase::takeSavedResult);
    disconnect(window, &CDeviceConfigWidget::notifyUpdateConfigResult, this, &CConfigPageBase::takeUpdateResult);
    connect(this, &CConfigPageBase::getConfig, window, &CDeviceConfigWidget::onGetDeviceConfig);
    connect(this, &CConfigPageBase::saveConfig, window, &CDeviceConfigWidget::onSaveDeviceConfig);
    connect(window, &CDeviceConfigWidget::updateConfig, this, &CConfigPageBase::takeUpdateConfig);
    connect(window, &CDeviceConfigWidget::notifySaveConfigResult, this, &CConfigPageBase::takeSavedResult);
    connect(window, &CDeviceConfigWidget::notifyUpdateConfigResult, this, &CConfigPageBase::takeUpdateResult);
    m_window = window;
}

// True when the window's current delivery belongs to another page or to an older request of this
// one. If the page has asked for a type twice, the answer to the first request carries a serial
// that no longer matches and is dropped. Untracked deliveries are let through; takeUpdateConfig
// sorts those out itself.
bool CConfigPageBase::answerIsForeign(int type, bool save) const
{
    if (!m_window)
        return false;
    const CDeviceConfigWidget::Delivery &d = m_window->delivery();
    if (!d.tracked)
        return false;
    // Reads and saves are numbered apart, so a read in between does not turn a save's answer into
    // a foreign one.
    const QHash<int, quint64> &serials = save ? m_saveSerials : m_readSerials;
    return d.requester != this || d.serial != serials.value(type);
}

void CConfigPageBase::lockAfterFailure()
{
    // A disabled parent keeps its children disabled, so the page is enabled first and its controls
    // are locked one by one. That leaves Cancel usable.
    setEnabled(true);
    // The capability panel's buttons follow the binding, not its answers.
    if (_type != kTypeCapabilities)
        onEnableAllControl(false);
}

// Filters and orders everything around onUpdateConfig, the page's own handler. Only a tracked
// answer to the page's own type with a positive result makes the record savable.
void CConfigPageBase::takeUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (answerIsForeign(nType, false))
        return;
    const bool tracked = m_window && m_window->delivery().tracked;
    if (!tracked || nType != _type) {
        // An answer handed to the window by hand, or to another record the
        // page asked for: the page may show it, it never makes it savable.
        onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    m_readPending = false;
    m_asRead.clear();
    m_untouched.clear();
    if (nResult > 0) {
        // Set before the form is filled because learnUntouchedForm asks canSave(). It holds the
        // device and channel of the answer, which canSave() compares with the binding of the
        // moment.
        m_read = ReadState{true, lDeviceID, nChannel};
        // Kept before the page sees it: a page may work on the answer in place.
        if (pConfig && _nConfigSize > 0)
            m_asRead = QByteArray(pConfig, _nConfigSize);
        // Comes before the page's handler, so controls the page disables while filling the form
        // stay disabled.
        onEnableAllControl(true);
        onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        // Must follow the handler: it records what the filled, still unedited form would save.
        learnUntouchedForm();
        return;
    }
    // The read state is dropped first and the lock comes last, since the default handler enables
    // the page again.
    m_read = ReadState{};
    onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
    lockAfterFailure();
}

void CConfigPageBase::takeUpdateResult(int nType, int nResult)
{
    if (answerIsForeign(nType, false))
        return;
    onNotifyUpdateResult(nType, nResult);
}

void CConfigPageBase::takeSavedResult(int nType, int nResult)
{
    if (answerIsForeign(nType, true))
        return;
    // A copy, so the tests after the notice still speak of this answer even if the window's
    // delivery has changed meanwhile.
    const CDeviceConfigWidget::Delivery d = m_window ? m_window->delivery() : CDeviceConfigWidget::Delivery{};
    const bool own = d.tracked && nType == _type;
    if (own)
        m_savePending = false;
    onNotifySavedResult(nType, nResult);
    // Refused or never answered: what the device holds now is unknown, so
    // the page must be read again before it saves.
    if (own && d.local) {
        m_read = ReadState{};
        lockAfterFailure();
    } else if (own && nResult > 0) {
        followSave();
    }
    // Cleared last because followSave needs it. A failure that is not local leaves the read state
    // and both images in place, so the operator can correct the form and save again.
    if (own)
        m_sent.clear();
}

// The default only ends the waiting state; a page that shows values overrides it.
void CConfigPageBase::onUpdateConfig(int nType, long, int, char *, int)
{
    if (nType == _type)
        setEnabled(true);
}

bool CConfigPageBase::acceptsReply(int nType, long lDeviceID, int nChannel, bool perChannel) const
{
    // The channel is compared only for records kept per channel; a device-wide record is accepted
    // whatever channel the answer names.
    return nType == _type && lDeviceID == _commonInfo.lDeviceID
        && (!perChannel || nChannel == _commonInfo.nChannelNo);
}

bool CConfigPageBase::canSave() const
{
    // Example: a record read for channel 2 must not be written after the binding moved to channel
    // 3, so the save is refused until a new read.
    if (!m_read.ok || m_read.device != _commonInfo.lDeviceID || m_read.channel != _commonInfo.nChannelNo)
        return false;
    // A device that went away unbinds the window before the pages hear of it.
    return !m_window || m_window->boundDevice() == m_read.device;
}

void CConfigPageBase::onSaveConfig()
{
    if (m_dryRun) {
        // In a dry run the record is only copied, and only the first call counts. Nothing is
        // merged, sent or disabled.
        if (m_dryRunRecord.isNull() && _pConfig)
            m_dryRunRecord = QByteArray(_pConfig, _nConfigSize);
        return;
    }
    if (!canSave()) {
        qCDebug(lcConfig) << "CConfigPageBase: no save of type" << _type << "before its record was read";
        // The whole-form request holds for one save, including one that is refused.
        m_wholeForm = false;
        return;
    }
    // Merging first makes m_sent the exact bytes that go out, which followSave later takes as the
    // device's content.
    keepWhatWasNotEdited();
    m_sent = QByteArray(_pConfig, _nConfigSize);
    emit saveConfig(_type, _pConfig, _nConfigSize);
    m_saveSent = true;
    // Remains so until onNotifySavedResult enables the page again.
    setEnabled(false);
}

// Registers a byte range that is sent complete as soon as one of its bytes differs from the
// untouched form. Ranges reaching past the record are cut when used, so the record need not exist
// yet.
void CConfigPageBase::keepWhole(int offset, int size)
{
    if (offset >= 0 && size > 0)
        m_wholeFields.append({offset, size});
}

// Registers a byte range that is sent as the form gives it, edited or not.
void CConfigPageBase::writeAlways(int offset, int size)
{
    if (offset >= 0 && size > 0)
        m_alwaysFields.append({offset, size});
}

void CConfigPageBase::learnUntouchedForm()
{
    m_untouched.clear();
    // The images are only comparable at equal size, and without a valid read there is no starting
    // point to learn.
    if (!m_learnUntouched || !_pConfig || m_asRead.size() != _nConfigSize || !canSave())
        return;
    // The page's save runs as it would on Apply, on a copy of everything it
    // may change of the base's: its record, its enabled state, its signals
    // and notices.  A page that refuses its untouched form leaves nothing
    // learnt, and its saves go out as its form gives them.
    const QByteArray record(_pConfig, _nConfigSize);
    const bool enabled = isEnabled();
    m_dryRunRecord = QByteArray();
    m_dryRun = true;
    {
        const QSignalBlocker quietSignals(this);
        const FancyMessageBox::Quiet quietNotices;
        onSaveConfig();
    }
    m_dryRun = false;
    // The page's save may have asked for a whole-form save during the trial; that must not leak
    // into the next real one.
    m_wholeForm = false;
    // The trial wrote the form's values into the live record; this puts back what the page had
    // there.
    std::memcpy(_pConfig, record.constData(), size_t(_nConfigSize));
    if (isEnabled() != enabled)
        setEnabled(enabled);
    if (m_dryRunRecord.size() == _nConfigSize)
        m_untouched = m_dryRunRecord;
    m_dryRunRecord = QByteArray();
}

// Makes the saved state the new starting point without another read. The order matters: the sent
// bytes replace the read image, then the controls and the page settle on them, and only then is
// the untouched form learnt again.
void CConfigPageBase::followSave()
{
    // A read asked for since, or a binding that moved on, brings its own.
    if (m_sent.size() != _nConfigSize || m_asRead.size() != _nConfigSize || m_readPending || !canSave())
        return;
    m_asRead = m_sent;
    KeptValue::settle(this);
    saveTaken();
    learnUntouchedForm();
}

// Puts the device's own bytes back wherever the form was not edited. Say a word was read as 7,
// which the form cannot show, so it writes 0. The untouched image also has 0, so 7 goes back. If
// the operator picks 3, the word differs from 0 and 3 is sent. Without both images of the right
// size the record goes out as the form gives it.
void CConfigPageBase::keepWhatWasNotEdited()
{
    const bool whole = m_wholeForm;
    m_wholeForm = false;
    if (whole || !_pConfig || m_asRead.size() != _nConfigSize || m_untouched.size() != _nConfigSize)
        return;
    const char *read = m_asRead.constData();
    const char *untouched = m_untouched.constData();
    // Fields the page derives whole go out whole once any byte moved.
    std::vector<bool> moved(size_t(_nConfigSize), false);
    // Done before the word loop, which overwrites the very bytes these comparisons need.
    for (const auto &[offset, size] : std::as_const(m_wholeFields)) {
        if (offset >= _nConfigSize)
            continue;
        // Cuts a range at the record's end: offset 96 with size 16 in a record of 100 bytes covers
        // 4.
        const int n = qMin(size, _nConfigSize - offset);
        if (std::memcmp(_pConfig + offset, untouched + offset, size_t(n)) != 0)
            std::fill_n(moved.begin() + offset, n, true);
    }
    for (const auto &[offset, size] : std::as_const(m_alwaysFields))
        if (offset < _nConfigSize)
            std::fill_n(moved.begin() + offset, qMin(size, _nConfigSize - offset), true);
    constexpr int kWord = 4;
    // Works in words of 4 bytes, so an edit to one byte also sends its three neighbours as the
    // form gives them. A record of 10 bytes ends with a piece of 2.
    for (int at = 0; at < _nConfigSize; at += kWord) {
        const int n = qMin(kWord, _nConfigSize - at);
        if (std::memcmp(_pConfig + at, untouched + at, size_t(n)) != 0)
            continue; // edited
        // Bytes marked above stay as the form wrote them, even in a word that did not change.
        for (int i = at; i < at + n; ++i)
            if (!moved[size_t(i)])
                _pConfig[i] = read[i];
    }
}

bool CConfigPageBase::requestSave()
{
    if (!canSave())
        return false;
    // The flag is set again only where the base emits saveConfig, so a page that stops its own
    // save makes this return false. True means sent, not accepted by the device.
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
    // Cleared whatever the result is, so no save passes canSave() until another read succeeds.
    m_read = ReadState{};
    const QString text = readFailedNotice(ConfigTypeTable::readNoticeName(_type, _commonInfo.nChannelNo), nResult);
    setEnabled(true);
    FancyMessageBox::showMessage(text, this);
}

QString CConfigPageBase::readFailedNotice(const QString &what, int result)
{
    return what + QLatin1Char(' ') + tr("Get Config") + QLatin1Char(' ') + CGlobalLogic::parseError(result);
}

void CConfigPageBase::onNotifySavedResult(int nType, int nResult)
{
    if (nType != _type)
        return;
    setEnabled(true);
    QString text = ConfigTypeTable::saveNoticeName(_type) + QLatin1Char(' ') + tr("Save Config") + QLatin1Char(' ')
        + CGlobalLogic::parseError(nResult);
    // For this one pair of result and type the whole notice is replaced, name and error text
    // included.
    if (nResult == kResultBadValue && _type == kTypeRecord)
        text = tr("this time  must be greater than 0 seconds");
    FancyMessageBox::showMessage(text, this);
}

// ---------------------------------------------------------------------------
// Shared helpers
// ---------------------------------------------------------------------------
bool CConfigPageBase::getPower(char *flags, QComboBox *box)
{
    if (!flags)
        return false;
    // Cleared before the box is checked, so a missing box yields all zero flags and not old ones.
    std::memset(flags, 0, kMaxFlags);
    if (!box)
        return false;
    bool any = false;
    const int n = qMin(box->count(), kMaxFlags);
    for (int i = 0; i < n; ++i) {
        flags[i] = char(flags[i] | char(box->itemData(i, Qt::UserRole).toInt()));
        // Item data is cut to one byte and tested as signed: 1 counts as a flag, 128 becomes -128
        // and does not, though it is still stored.
        if (static_cast<signed char>(flags[i]) > 0)
            any = true;
    }
    return any;
}

int CConfigPageBase::setComboIndexByData(int value, QComboBox *box)
{
    // Data that is not a number converts to 0, so a search for 0 also stops at an item without
    // data.
    return selectFirstMatching(box, [value](const QVariant &data) { return data.toInt() == value; });
}

int CConfigPageBase::comboCurrentData(QComboBox *box)
{
    // 0 stands for an empty box, for no selection and for an item that carries 0; comboValue tells
    // more where that matters.
    if (!box || box->count() == 0)
        return 0;
    return box->currentData(Qt::UserRole).toInt();
}

int CConfigPageBase::setComboIndexByText(const QString &value, QComboBox *box)
{
    return selectFirstMatching(box, [&value](const QVariant &data) { return data.toString() == value; });
}

void CConfigPageBase::setComboNumber(QComboBox *box, qint64 value)
{
    // Numbers count from 1: 3 selects index 2, while 0 or a number above the item count selects
    // nothing. The 64-bit parameter keeps large unsigned values from turning negative.
    if (box)
        box->setCurrentIndex(value >= 1 && value <= box->count() ? int(value - 1) : -1);
}

void CConfigPageBase::setComboValue(QComboBox *box, int value)
{
    if (!box)
        return;
    // Remembers a value the list may not offer. The box then shows nothing, and comboValue returns
    // the remembered value until an item is chosen, so an unknown setting survives a save.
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
    // Cuts the fraction: 25 at a scale of 1.5 gives 37.
    return int(float(px) * CMainIni::GetGuiScale());
}

void CConfigPageBase::applyStyleNames(const QList<QAbstractButton *> &buttons)
{
    // The class name is that of the actual page, since metaObject() is virtual, so each page class
    // gets its own object name.
    setObjectName(QLatin1String("DeviceConfigWidget_") + QLatin1String(metaObject()->className()));
    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->setObjectName(QStringLiteral("ButtonPanelGroup"));
    for (QAbstractButton *button : buttons)
        if (button)
            button->setObjectName(QStringLiteral("CommonToolButton"));
}

// Each button may be null. Call it once per page, since a second call would connect every click
// twice. The Cancel button is remembered so that locking can leave it out.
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
    // Leaves the page as soon as the save is sent, without waiting for its result; a refused save
    // keeps the page open.
    if (requestSave())
        emit returnToMainPanel();
}

void CConfigPageBase::onApply()
{
    requestSave();
}

void CConfigPageBase::onEnableAllControl(bool enable)
{
    if (enable) {
        // Gives back only what the base itself disabled. Controls deleted since then read as null,
        // and locked ones stay disabled until they are unlocked.
        for (const QPointer<QWidget> &w : std::as_const(m_disabledByBase))
            if (w && !controlLocked(w))
                w->setEnabled(true);
        m_disabledByBase.clear();
    } else {
        const QWidget *overlayWidget = overlay();
        const QWidget *ownWindow = window();
        for (QWidget *w : findChildren<QWidget *>()) {
            if (w == m_cancel || !isControl(w) || overlayWidget->isAncestorOf(w))
                continue;
            // Dialogs the page owns keep their own state.
            if (w->window() != ownWindow)
                continue;
            // Disabled already (by the page, or by an earlier call): its
            // state is not the base's to give back.
            if (w->testAttribute(Qt::WA_ForceDisabled))
                continue;
            w->setEnabled(false);
            m_disabledByBase.append(w);
        }
    }
    // Applies in both directions, so the page can be left in any state.
    if (m_cancel)
        m_cancel->setEnabled(true);
}

void CConfigPageBase::setControlLocked(QWidget *control, bool locked)
{
    if (!control)
        return;
    // The mark outlasts the call: onEnableAllControl(true) passes over a marked control, which a
    // plain setEnabled(false) could not ensure.
    control->setProperty(kLockedProperty, locked);
    control->setEnabled(!locked);
}

bool CConfigPageBase::controlLocked(const QWidget *control)
{
    return control && control->property(kLockedProperty).toBool();
}

// ---------------------------------------------------------------------------
// Lists of the device's names
// ---------------------------------------------------------------------------
namespace {
const char *const kReadNameProperty = "zorvikReadName";
} // namespace

void CConfigPageBase::setComboName(QComboBox *box, const char *names, int count, int nameBytes, const char *field)
{
    if (!box || nameBytes <= 0)
        return;
    box->clear();
    // Keeps the full field, including bytes after the name's end, so comboName can return it
    // unchanged.
    box->setProperty(kReadNameProperty, field ? QByteArray(field, nameBytes) : QByteArray());
    const QByteArray readName = field ? LocalText::readFieldBytes(field, nameBytes) : QByteArray();
    int shown = -1;
    for (int i = 0; names && i < count; ++i) {
        // Names lie packed at a fixed width: with 32 bytes each, item 2 starts at byte 64.
        const QByteArray name = LocalText::readFieldBytes(names + qsizetype(i) * nameBytes, nameBytes);
        // The item keeps the device's bytes: they go back as they came.
        box->addItem(QString::fromLatin1(name), name);
        // The loop goes on after a match, so of several equal names the last one is shown. No
        // match leaves the box without a selection.
        if (field && name == readName)
            shown = i;
    }
    box->setCurrentIndex(shown);
}

void CConfigPageBase::comboName(QComboBox *box, char *field, int nameBytes)
{
    if (!box || !field || nameBytes <= 0)
        return;
    const QVariant chosen = box->currentIndex() >= 0 ? box->currentData(Qt::UserRole) : QVariant();
    if (chosen.typeId() == QMetaType::QByteArray) {
        const QByteArray name = chosen.toByteArray();
        // Zeroed first so nothing of a longer old name remains. A name that fills the field
        // completely has no terminating zero.
        std::memset(field, 0, size_t(nameBytes));
        std::memcpy(field, name.constData(), size_t(qMin<qsizetype>(name.size(), nameBytes)));
        return;
    }
    const QByteArray read = box->property(kReadNameProperty).toByteArray();
    // Without a choice the field gets back the bytes it was read with. If none were kept, or the
    // width differs, it is left alone.
    if (read.size() == nameBytes)
        std::memcpy(field, read.constData(), size_t(nameBytes));
}
