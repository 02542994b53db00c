/*
 * Shows a device's maintenance record (automatic reboot, file deletion, firmware upgrade) and
 * moves configuration files and camera logs between the device and disk. A reply fills the widgets
 * from _config, and a save writes them back before the base class sends it. Configuration exports
 * wait in m_exportWait, which lends the library its buffer. Imports and camera logs use records
 * owned by a process-wide table, so a record can outlive the page that asked. Each log request
 * also has an entry in m_logRequests, and whoever removes that entry, be it answer, timer or
 * release, decides whether it counts.
 */
#include "cothertoolfunctionconfig.h"

#include "ui_cothertoolfunctionconfig.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "core/testseam.h"
#include "core/answerwait.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devices/cmodelmanager.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "kestrinclient.h"
#include "shell/strictvalidators.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTimer>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

constexpr int kTypeOtherTool = 68;
// Carries the file's bytes inside the record, for export and import alike. Types 353 and 354 carry
// a path in the same buffer instead, and exportMultiTrans() picks between the two ways.
constexpr int kTypeImportExport = 69;
constexpr int kTypeIpcLog = 350;
constexpr int kTypeExportByPath = 353;
constexpr int kTypeImportByPath = 354;
constexpr int kRecordSize = 3084;
constexpr int kTransferSize = 65604;
constexpr int kTransferDataBytes = KESTRIN_TRANSFER_DATA_BYTES;
constexpr int kCloudVersionSize = 144;
constexpr int kNoSubType = -1;
constexpr int kMaxChannels = 128;
// Counted in bytes of the local 8-bit encoding, not in characters; a path of exactly 256 bytes
// still passes.
constexpr int kMaxUpgradePathBytes = 256;
constexpr int kMaxDaysAgo = 255;
constexpr int kHours = 24;
constexpr int kRebootNever = 0;
// These two are positions in the automatic deletion list, so they must follow the order in which
// the constructor adds its items.
constexpr int kDeleteNever = 0;
constexpr int kDeleteCustom = 1;
constexpr int kLoginTypeCloud = 2;
// A negative result that still means success: the import was taken but needs a restart. It has to
// be told apart before the usual test for results of zero or less.
constexpr int kResultAfterReboot = -100;
constexpr int kLockedBoardYear = 2014;
constexpr int kLockedBoardMonth = 9;
constexpr int kLockedBoardDay = 26;
// The records cross the library boundary as raw bytes with these sizes, so a change of layout has
// to stop the build here rather than shift fields at run time.
static_assert(sizeof(tagKestrin_OtherToolFunctionConfig) == kRecordSize);
static_assert(sizeof(tagKestrin_DeviceImportAndExportConfig) == kTransferSize);
static_assert(sizeof(tagKestrin_CloudUpgradeVersion) == kCloudVersionSize);
static_assert(std::char_traits<char>::length(COtherToolFunctionConfig::kLockedBoard) == 18);

// The position is the value stored in the record: 0 is Never, 1 is Everyday, 2 is Sunday and 8 is
// Saturday. Reordering the names would change what gets saved. They are only marked for
// translation here; the constructor translates them with tr().
const char *const kDayNames[] = {
    QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Never"),   QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Everyday"),
    QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Sunday"),  QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Monday"),
    QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Tuesday"), QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Wednesday"),
    QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Thursday"), QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Friday"),
    QT_TRANSLATE_NOOP("COtherToolFunctionConfig", "Saturday"),
};

using TransferRecord = tagKestrin_DeviceImportAndExportConfig;

// Transfer records the library has been handed.  It writes an answer into
// one (or reads one) until that answer comes back, so a record is freed once
// its answer has been handed round, whichever way the answer went: to the
// page, to the window's failure path, or nowhere because another device or
// channel is bound by then.  A request the library refuses at once is freed
// at once.  Records whose answer never comes stay for the run.
// Process-wide and never destroyed, as library threads may still write at
// exit.  GUI thread only.
struct HeldRecord {
    // Owns the memory, while the map's key is the same address. A rehash moves this pointer but
    // not the record, so the address lent to the library stays good.
    std::unique_ptr<TransferRecord> record;
    quint64 serial = 0;                          // tells a record from a later one at the same address
    QPointer<COtherToolFunctionConfig> requester; // told when the record goes
};

// Keyed by address because that is what an answer brings back. The page, the refusal paths and the
// queued release all find a record by it.
std::unordered_map<const void *, HeldRecord> &transferRecords()
{
    static auto *records = new std::unordered_map<const void *, HeldRecord>;
    return *records;
}

bool isTransferRead(int type)
{
    // The path import is left out because sendImport() drops its record as soon as the call
    // returns. Export answers do pass this test, but their buffers belong to m_exportWait and are
    // then not found in the table.
    return type == kTypeImportExport || type == kTypeIpcLog || type == kTypeExportByPath;
}

void releaseTransferRecord(const void *record)
{
    // Erasing the entry frees the record, and an unknown address does nothing. The library must be
    // done with the record by now.
    transferRecords().erase(record);
}

// Frees a record once the answer that carries it has been handed round: the
// gateway's answer reaches the window (and through it the page) before this
// runs.
void releaseAfterAnswer(const void *record)
{
    const auto held = transferRecords().find(record);
    if (held == transferRecords().end())
        return;
    // The release runs later from the event queue. By then the record may have been dropped and a
    // new one allocated at the same address; the serial keeps the queued call from freeing that
    // one.
    const quint64 serial = held->second.serial;
    QMetaObject::invokeMethod(
        qApp,
        [record, serial] {
            const auto it = transferRecords().find(record);
            if (it == transferRecords().end() || it->second.serial != serial)
                return;
            // Copied out first because the erase destroys the entry that holds it. The pointer is
            // null when the page has been closed in the meantime, and then only the memory is
            // freed.
            const QPointer<COtherToolFunctionConfig> requester = it->second.requester;
            transferRecords().erase(it);
            if (requester)
                requester->forgetTransfer(record);
        },
        Qt::QueuedConnection);
}

// Every answer to a transfer read passes here, whether or not the window
// hands it on.
void watchTransferAnswers()
{
    // Keeps the connection to one per gateway; a second would queue every release twice. The
    // guarded pointer turns null when the gateway is destroyed, so the next one is connected
    // afresh.
    static QPointer<CGlobalLogic> watched;
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    if (watched == gateway)
        return;
    watched = gateway;
    // The application is the context object, not a page, so records are still released after the
    // page that asked for them has gone.
    QObject::connect(gateway, &CGlobalLogic::deviceConfigUpdated, qApp,
                     [](long, int, int type, const char *record, int, int) {
                         if (isTransferRead(type))
                             releaseAfterAnswer(record);
                     });
}

TransferRecord *takeTransferRecord(COtherToolFunctionConfig *requester)
{
    static quint64 serials = 0;
    // Connected before the record is handed out, so that even a very quick answer finds the
    // release in place.
    watchTransferAnswers();
    auto record = std::make_unique<TransferRecord>();
    std::memset(record.get(), 0, sizeof(TransferRecord));
    TransferRecord *raw = record.get();
    // The table takes ownership and the caller gets a bare pointer. The caller must either send
    // the record and leave it to the answer, or release it itself when the request is refused.
    transferRecords()[raw] = HeldRecord{std::move(record), ++serials, requester};
    return raw;
}

// The data of an answer, or nothing when it claims more than its record
// holds.
std::optional<QByteArray> answerData(const char *record)
{
    const auto *answer = reinterpret_cast<const TransferRecord *>(record);
    // The length comes from the answer, so it is checked against the buffer before anything is
    // copied. A length of 0 passes and gives an empty array, which is different from no data at
    // all.
    if (!answer || answer->dwLen > uint32_t(kTransferDataBytes))
        return std::nullopt;
    // A deep copy: the result stays valid after the record is freed.
    return QByteArray(answer->pConfigBuf, qsizetype(answer->dwLen));
}

QString joinPath(const QString &folder, const QString &name)
{
    // Avoids a double slash for a folder such as the root: "/" and "a.cfg" give "/a.cfg", while
    // "/tmp" and "a.cfg" give "/tmp/a.cfg".
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

COtherToolFunctionConfig::COtherToolFunctionConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::COtherToolFunctionConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_COtherToolFunctionConfig"));
    // Kept as a member so that the online upgrade can pass out a pointer that stays valid after
    // its slot has returned.
    m_cloudUpgradeVersion = new tagKestrin_CloudUpgradeVersion;
    std::memset(m_cloudUpgradeVersion, 0, sizeof *m_cloudUpgradeVersion);
    ui->setupUi(this);
    init(kTypeOtherTool, &_config);
    // An export without an answer within the window's time limit failed.
    m_exportWait = new CAnswerWait(this);
    connect(m_exportWait, &CAnswerWait::expired, this,
            [] { FancyMessageBox::showMessage(tr("Export Config Failed!")); });

    ui->lineEditFileName->setText(QStringLiteral("Log_IPC_%1.zip").arg(now().toString(QStringLiteral("yyyyMMddhhmmss"))));

    // Each item carries its record value, its position.
    ui->comboBoxAutoReboot->clear();
    // The lists are filled before their signals are connected below, so adding items does not run
    // the change slots.
    for (const char *day : kDayNames)
        ui->comboBoxAutoReboot->addItem(tr(day), ui->comboBoxAutoReboot->count());
    ui->comboBoxAtTime->clear();
    // The label is padded to two digits and the item data is the plain hour: 7 shows as "07:00"
    // and is stored as 7.
    for (int hour = 0; hour < kHours; ++hour)
        ui->comboBoxAtTime->addItem(QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0')), hour);
    ui->comboBoxAutoDelete->clear();
    ui->comboBoxAutoDelete->addItem(tr("DeleteNever"));
    ui->comboBoxAutoDelete->addItem(tr("DeleteCustom"));
    // Zero is allowed by the validator, but onDaysAgoChanged() turns it into 1; zero days in the
    // record means that nothing is deleted.
    ui->lineEditDaysAgo->setValidator(new CStrictIntValidator(0, kMaxDaysAgo, ui->lineEditDaysAgo));
    ui->toolButtonExportLog->hide();
    ui->toolButtonImportLog->hide();
    ui->toolButtonApply->hide();

    using P = COtherToolFunctionConfig;
    connect(ui->btnExportIpcLog, &QAbstractButton::clicked, this, &P::onBtnExportIpcLog);
    connect(ui->toolButtonBrowse, &QAbstractButton::clicked, this, &P::onBtnLocalUpgradeBrowse);
    connect(ui->toolButtonLocalUpgrade, &QAbstractButton::clicked, this, &P::onBtnLocalUpgradeUpgrade);
    connect(ui->toolButtonOnlineUpgrade, &QAbstractButton::clicked, this, &P::onBtnOnlineUpgradeUpgrade);
    connect(ui->comboBoxAutoReboot, &QComboBox::currentIndexChanged, this, &P::onAutoRebootDayChanged);
    connect(ui->comboBoxAutoDelete, &QComboBox::currentIndexChanged, this, &P::onAutoDeleteChanged);
    connect(ui->lineEditDaysAgo, &QLineEdit::textChanged, this, &P::onDaysAgoChanged);
    connect(ui->toolButtonImportConfig, &QAbstractButton::clicked, this, &P::onBtnImportConfig);
    connect(ui->toolButtonExportConfig, &QAbstractButton::clicked, this, &P::onBtnExportConfig);
    connect(ui->toolButtonOK, &QAbstractButton::clicked, this, &P::onOK);
    connect(ui->toolButtonApply, &QAbstractButton::clicked, this, &P::onApply);
    // OK and Apply are wired to the page's own slots above, so only Cancel is handed to the base
    // class.
    connectButtons(nullptr, nullptr, ui->toolButtonCancel);

    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel, ui->toolButtonBrowse,
                     ui->toolButtonExportConfig, ui->toolButtonExportLog, ui->toolButtonImportConfig,
                     ui->toolButtonImportLog, ui->toolButtonLocalUpgrade, ui->toolButtonOnlineUpgrade,
                     ui->btnExportIpcLog});
    // The camera log group keeps its own look.
    ui->groupBoxExportIpcLog->setObjectName(QStringLiteral("groupBoxExportIpcLog"));
    // Sized once the buttons carry their style names: their widths follow
    // the look those names give.
    limitUi();
}

// m_exportWait is a child object and goes with the page. The table's guarded pointers to this page
// turn null, so a later release skips forgetTransfer().
COtherToolFunctionConfig::~COtherToolFunctionConfig()
{
    // Transfer records still waiting for an answer stay where they are.
    delete m_cloudUpgradeVersion;
    delete ui;
}

void COtherToolFunctionConfig::limitUi()
{
    ui->gridLayout->setContentsMargins(scaled(40), scaled(60), scaled(40), scaled(40));
    ui->gridLayout->setHorizontalSpacing(scaled(20));
    ui->gridLayout->setVerticalSpacing(scaled(20));
    ui->lineEditFilePath->setFixedSize(scaled(250), scaled(22));
    // The buttons' sizes, wider when the skin's padding and font need it.
    const auto fit = [](QWidget *w, const QSize &size) {
        // The style has to be applied before the size hint is read, or the hint would miss the
        // skin's padding and font. At a scale of 1, a hint of 90 widens a 75 wide button to 90, a
        // hint of 60 leaves it at 75, and the height stays as given.
        w->ensurePolished();
        w->setFixedSize(qMax(size.width(), w->sizeHint().width()), size.height());
    };
    const QSize button(scaled(75), scaled(25));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonBrowse, ui->toolButtonLocalUpgrade,
                                                       ui->toolButtonOnlineUpgrade, ui->btnExportIpcLog,
                                                       ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel})
        fit(w, button);
    const QSize wide(scaled(200), scaled(22));
    ui->comboBoxAutoReboot->setFixedSize(wide);
    ui->comboBoxAutoDelete->setFixedSize(wide);
    ui->checkBoxAutoUpgrade->setFixedSize(wide);
    ui->lineEditDaysAgo->setFixedSize(scaled(50), scaled(22));
    ui->comboBoxAtTime->setFixedSize(scaled(100), scaled(22));
    ui->labelAutoReboot->setFixedSize(scaled(120), scaled(22));
    const QSize transfer(scaled(100), scaled(25));
    for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButtonImportConfig, ui->toolButtonExportConfig,
                                                       ui->toolButtonImportLog, ui->toolButtonExportLog})
        fit(w, transfer);
    ui->labelAt->setFixedHeight(scaled(22));
    // One row of camera buttons at least; past 32 cameras the grid grows by rows.
    ui->channelFrame->setMinimumHeight(scaled(22));
    ui->lineEditFileName->setFixedHeight(scaled(22));
}

void COtherToolFunctionConfig::setClock(Clock clock)
{
    // Replaces the source of time for the file names made from now on. An empty clock goes back to
    // the system time.
    m_clock = std::move(clock);
}

QDateTime COtherToolFunctionConfig::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

bool COtherToolFunctionConfig::exportMultiTrans() const
{
    // The function table may be null, which counts as not supported, so transfers then carry their
    // data in the record.
    const auto *function = reinterpret_cast<const char *>(_commonInfo.deviceFunction);
    return function && function[SystemFunctionByte::ExportMultiTransData] != 0;
}

// ---------------------------------------------------------------------------
// The record
// ---------------------------------------------------------------------------
void COtherToolFunctionConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    // Replies for another type, device or channel have to stop here, since everything below reads
    // _config as the bound device's record.
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    onEnableAllControl(nResult != 0);
    // A chosen upgrade file does not survive a new reply; the user has to pick it again.
    ui->lineEditFilePath->clear();
    fillUpgrade();

    const tagKestrin_AutoMaintainConfig &maintain = _config->stAutoMaintainConfigInfo.stAutoMaintainConfig;
    // Through -1 first, so the change slots run even for an unchanged value.
    for (QComboBox *box : {ui->comboBoxAutoReboot, ui->comboBoxAtTime, ui->comboBoxAutoDelete})
        box->setCurrentIndex(-1);
    // This and the next line look up the item by its stored value, whereas the deletion list is
    // set by position because it only tells zero from more than zero.
    setComboValue(ui->comboBoxAutoReboot, maintain.iAutoRebootDay);
    setComboValue(ui->comboBoxAtTime, maintain.iAutoRebootHour);
    // 30 days selects the custom entry and shows "30". Zero or less selects Never, and the hidden
    // box gets "1" so that a switch to the custom entry starts from a valid number.
    ui->comboBoxAutoDelete->setCurrentIndex(maintain.iAutoDeleteFilesDays > 0 ? kDeleteCustom : kDeleteNever);
    ui->lineEditDaysAgo->setText(maintain.iAutoDeleteFilesDays > 0 ? QString::number(maintain.iAutoDeleteFilesDays)
                                                                     : QStringLiteral("1"));

    const tagKestrin_AutoMaintainConfigInfo &info = _config->stAutoMaintainConfigInfo;
    // Both the device's support flag and the record's enable byte are needed. When the box is
    // hidden, onSaveConfig() leaves cAutoCheck as it was read.
    const bool autoUpgrade = flagOf(info.bSupportCloudUpgradeConfig) && info.stOnlineUpgradeConfig.cEnable != 0;
    ui->labelOnlineUpgrade->setVisible(autoUpgrade);
    ui->checkBoxAutoUpgrade->setVisible(autoUpgrade);
    if (autoUpgrade)
        ui->checkBoxAutoUpgrade->setChecked(info.stOnlineUpgradeConfig.cAutoCheck != 0);

    const auto *function = reinterpret_cast<const char *>(_commonInfo.deviceFunction);
    const bool ipcLogs = function && function[SystemFunctionByte::ExportIpcLog] != 0;
    ui->groupBoxExportIpcLog->setVisible(ipcLogs);
    if (ipcLogs) {
        // The clamp keeps the loop inside the fixed array below: 16 analog and 120 digital
        // channels make 136 and are cut to 128, and a negative sum becomes 0.
        const int count = std::clamp(_commonInfo.nByChanNum + _commonInfo.nDigChanNum, 0, kMaxChannels);
        char enabled[kMaxChannels] = {};
        CModelManager *models = CModelManager::Instance();
        for (int i = 0; i < count; ++i)
            enabled[i] = models->getDecoderStatusByIDAndChannelNo(lDeviceID, i) != 0 ? 1 : 0;
        ui->channelFrame->initDataEnabled(count, enabled);
    }
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Decides which upgrade ways are offered. A cloud login turns both off and hides the whole group;
// the locked board loses only the local way and may still upgrade online.
void COtherToolFunctionConfig::fillUpgrade()
{
    bool local = true;
    bool online = true;
    Kestrin_DeviceInfo device;
    // The device info is read only when the lookup succeeded; otherwise the login type would be
    // whatever the structure happened to hold.
    if (CGlobalLogic::Instance()->getDeviceInfo(_commonInfo.lDeviceID, &device) > 0 && device.loginType == kLoginTypeCloud)
        local = online = false;

    const tagKestrin_UpgradeConfig &upgrade = _config->stUpgradeConfig;
    const tagKestrin_Time &built = upgrade.tmBuildTime;
    // The board name and the exact build day must both match; the same board with another build
    // keeps its local upgrade.
    const bool lockedBoard = LocalText::readFieldBytes(upgrade.sHardWare, sizeof upgrade.sHardWare)
                                 .contains(QByteArray(kLockedBoard))
        && built.year == kLockedBoardYear && built.month == kLockedBoardMonth && built.day == kLockedBoardDay;
    if (lockedBoard)
        local = false;
    // Shown again for every other device: the exception is the board's, not
    // the page's.
    for (QWidget *w : {static_cast<QWidget *>(ui->labelLocalUpgrade), static_cast<QWidget *>(ui->labelFileName),
                       static_cast<QWidget *>(ui->lineEditFilePath), static_cast<QWidget *>(ui->toolButtonBrowse),
                       static_cast<QWidget *>(ui->toolButtonLocalUpgrade)})
        w->setVisible(!lockedBoard);

    if (flagOf(upgrade.bSupportCloudUpgradeConfig) && online) {
        ui->labelUpgradeOnlineUpgrade->show();
        ui->labelOnlineUpgradeVersion->show();
        bool newer = false;
        // Three outcomes: a failed query says so, a newer first entry shows its version, and all
        // the rest, an empty list included, is reported as up to date further down. Only the newer
        // entry brings up the upgrade button.
        if (upgrade.nGetConfigResult <= 0) {
            ui->labelOnlineUpgradeVersion->setText(tr("Online Failed"));
        } else if (upgrade.stCloudUpgradeList.num > 0) {
            const tagKestrin_CloudUpgradeVersion &first = upgrade.stCloudUpgradeList.versions[0];
            // Padding with zeros makes a byte comparison follow the calendar: "09" sorts before
            // "10", while a bare "9" would sort after it. This relies on the list's date having
            // the same form.
            const QByteArray builtDate = QString::asprintf("%04d-%02d-%02d", built.year, built.month, built.day).toLatin1();
            newer = LocalText::readFieldBytes(first.date, sizeof first.date) > builtDate;
            if (newer) {
                const QString name = LocalText::readField(first.name);
                // Keeps the part from the V on: "ABC_V1.2" has the mark at 3 and gives "V1.2". A
                // name without the mark is shown whole.
                const qsizetype at = name.indexOf(QLatin1String("_V"));
                ui->labelOnlineUpgradeVersion->setText(at >= 0 ? name.mid(at + 1) : name);
            }
        }
        if (upgrade.nGetConfigResult > 0 && !newer)
            ui->labelOnlineUpgradeVersion->setText(tr("Online Version New"));
        ui->toolButtonOnlineUpgrade->setVisible(newer);
    } else {
        ui->labelUpgradeOnlineUpgrade->hide();
        ui->labelOnlineUpgradeVersion->hide();
        ui->toolButtonOnlineUpgrade->hide();
        // Cleared so that the group box is hidden when the local way is off too, instead of
        // standing there empty.
        online = false;
    }
    ui->groupBoxUpgrade->setVisible(local || online);
}

void COtherToolFunctionConfig::onSaveConfig()
{
    // The widgets are copied into _config first, because the base class call at the end is what
    // carries the save on.
    tagKestrin_AutoMaintainConfig &maintain = _config->stAutoMaintainConfigInfo.stAutoMaintainConfig;
    // A value the list has no item for goes back as it was read.
    maintain.iAutoRebootDay = comboValue(ui->comboBoxAutoReboot);
    maintain.iAutoRebootHour = comboValue(ui->comboBoxAtTime);
    maintain.iAutoDeleteFilesDays =
        ui->comboBoxAutoDelete->currentIndex() != kDeleteNever ? ui->lineEditDaysAgo->text().toInt() : 0;
    // isHidden() asks whether the box itself was hidden. isVisible() would also be false while a
    // parent is not shown, and the user's choice would then be lost.
    if (!ui->checkBoxAutoUpgrade->isHidden())
        _config->stAutoMaintainConfigInfo.stOnlineUpgradeConfig.cAutoCheck = ui->checkBoxAutoUpgrade->isChecked() ? 1 : 0;
    CConfigPageBase::onSaveConfig();
}

void COtherToolFunctionConfig::onOK()
{
    // The page is left only when the save request was accepted; otherwise it stays open with the
    // user's input. Apply makes the same request and stays in either case.
    if (requestSave())
        emit returnToMainPanel();
}

void COtherToolFunctionConfig::onApply()
{
    requestSave();
}

void COtherToolFunctionConfig::onAutoRebootDayChanged(int index)
{
    // The reset to -1 in onUpdateConfig() arrives here too and is ignored; the real value that
    // follows sets the visibility.
    if (index < 0)
        return;
    ui->labelAt->setVisible(index != kRebootNever);
    ui->comboBoxAtTime->setVisible(index != kRebootNever);
}

void COtherToolFunctionConfig::onAutoDeleteChanged(int index)
{
    if (index < 0)
        return;
    ui->lineEditDaysAgo->setVisible(index != kDeleteNever);
    ui->labelDaysAgo->setVisible(index != kDeleteNever);
}

void COtherToolFunctionConfig::onDaysAgoChanged(const QString &text)
{
    // Text that is empty or no number converts to 0 and becomes "1", and 300 becomes "255".
    // Setting the text runs this slot again, but the new value is in range, so it ends there.
    const int days = text.toInt();
    if (days > kMaxDaysAgo)
        ui->lineEditDaysAgo->setText(QString::number(kMaxDaysAgo));
    else if (days <= 0)
        ui->lineEditDaysAgo->setText(QStringLiteral("1"));
}

// ---------------------------------------------------------------------------
// Upgrades
// ---------------------------------------------------------------------------
void COtherToolFunctionConfig::onBtnLocalUpgradeBrowse()
{
    // A choice prepared through the test seam replaces the dialog. An empty path, as after a
    // cancelled dialog, leaves the earlier selection alone.
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else
        path = QFileDialog::getOpenFileName(this, tr("Upgrade File"), QStringLiteral("/"),
                                            QStringLiteral("*zip *.bin"));
    if (path.isEmpty())
        return;
    // Measured after conversion, as this is the form that is sent. Where the local encoding is
    // UTF-8, 100 characters of three bytes each make 300 bytes and are refused.
    if (LocalText::toLocal8(path).size() > kMaxUpgradePathBytes) {
        FancyMessageBox::showMessage(tr("The upgrade filepath is too long!"));
        return;
    }
    ui->lineEditFilePath->setText(path);
}

void COtherToolFunctionConfig::onBtnLocalUpgradeUpgrade()
{
    // The signal below passes a pointer into a local byte array, so it is valid only during the
    // emit. A receiver that needs the path later must copy it.
    const QString path = ui->lineEditFilePath->text();
    if (path.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select a upgrade file!"));
        return;
    }
    // The box is editable: a typed path is held to the same limit.
    QByteArray file = LocalText::toLocal8(path);
    if (file.size() > kMaxUpgradePathBytes) {
        FancyMessageBox::showMessage(tr("The upgrade filepath is too long!"));
        return;
    }
    // The window goes back to its panel once the upgrade has started.
    emit startUpgrade(file.data(), int(file.size()), UpgradeType_LocalUpgrade);
}

void COtherToolFunctionConfig::onBtnOnlineUpgradeUpgrade()
{
    std::memset(m_cloudUpgradeVersion, 0, sizeof *m_cloudUpgradeVersion);
    // Takes the first list entry, the same one fillUpgrade() compared with the installed build.
    // The upgrade button is shown only when that entry exists and is newer.
    std::memcpy(m_cloudUpgradeVersion, &_config->stUpgradeConfig.stCloudUpgradeList.versions[0],
                sizeof *m_cloudUpgradeVersion);
    emit startUpgrade(reinterpret_cast<char *>(m_cloudUpgradeVersion), kCloudVersionSize, UpgradeType_OnlineUpgrade);
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------
bool COtherToolFunctionConfig::FileRead(const QString &path, char *buffer, int *count)
{
    QFile file(path);
    if (!buffer || !count || !file.open(QIODevice::ReadOnly))
        return false;
    // The buffer must have room for kTransferDataBytes. A longer file is cut here without an
    // error, so callers check the size beforehand. The content is not terminated; only count tells
    // where it ends.
    const qint64 n = file.read(buffer, kTransferDataBytes);
    *count = int(qMax<qint64>(n, 0));
    return n >= 0;
}

bool COtherToolFunctionConfig::FileWrite(const QString &path, const char *data, int length)
{
    // A length of 0 is accepted and passed on as empty content; only a null pointer or a negative
    // length is refused.
    if (!data || length < 0)
        return false;
    return PrivateFile::write(path, QByteArray(data, length));
}

QString COtherToolFunctionConfig::fileNamePart(const QString &text)
{
    // Makes a version text reported by the device usable as part of a file name, so that it cannot
    // name another folder. "a/../b" first becomes "a_.._b" and then "a___b".
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            ? QLatin1Char('_')
            : c;
    return out.replace(QLatin1String(".."), QLatin1String("_"));
}

QString COtherToolFunctionConfig::chooseFolder()
{
    // An empty result means that the user cancelled, and both export slots then return without a
    // notice.
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        return *choice;
    return QFileDialog::getExistingDirectory(this, tr("Export Config File"), QStringLiteral("/"),
                                             QFileDialog::ShowDirsOnly);
}

tagKestrin_DeviceImportAndExportConfig *COtherToolFunctionConfig::newTransferRecord()
{
    // The table keeps ownership; the member only remembers the latest import's record and is
    // cleared by forgetTransfer().
    m_ImportAndExportConfig = takeTransferRecord(this);
    return m_ImportAndExportConfig;
}

// ---------------------------------------------------------------------------
// Configuration export and import
// ---------------------------------------------------------------------------
void COtherToolFunctionConfig::onBtnExportConfig()
{
    // Exports in one of two ways. With path support the full file name goes out in the request and
    // the answer only reports the outcome. Otherwise the answer brings the data, and
    // onUpdateExportDeviceConfig() names and writes the file.
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    // Holds just the folder when the data comes back in the answer. The path export below replaces
    // it with the complete file name.
    m_strExportFileName = folder;
    const long device = _commonInfo.lDeviceID;
    const int channel = _commonInfo.nChannelNo;
    // The request as it goes out; the library answers into a buffer of the
    // wait's, a copy of it.
    TransferRecord request;
    std::memset(&request, 0, sizeof request);
    if (exportMultiTrans()) {
        const QString time = now().toString(QStringLiteral("yyyyMMddhhmm"));
        QString version;
        Kestrin_DeviceInfo info;
        // The version is optional here: if the device info or its status is not available, the
        // name is built from the time alone.
        if (CGlobalLogic::Instance()->getDeviceInfo(device, &info) > 0)
            if (const std::optional<tagKestrin_OemGetInfo> status = info.devStatusInfo())
                version = fileNamePart(LocalText::readField(status->cVersion));
        const QString name = version.isEmpty() ? QStringLiteral("Cfg_%1.cfg").arg(time)
                                               : QStringLiteral("Cfg_%1_%2.cfg").arg(version, time);
        m_strExportFileName = joinPath(folder, name);
        LocalText::writeField(request.pConfigBuf, sizeof request.pConfigBuf, m_strExportFileName);
    }
    const int type = exportMultiTrans() ? kTypeExportByPath : kTypeImportExport;
    // One export at a time: the answer of an earlier one no longer counts.
    m_exportWait->forgetReads();
    // The wait supplies the buffer that the library fills, so the local request may go out of
    // scope when this slot returns.
    const int sent = m_exportWait->read({device, channel, type, kTransferSize, false}, &request, [&](char *buffer) {
        return CGlobalLogic::Instance()->getDeviceConfig(device, channel, type, buffer, kTransferSize, kNoSubType);
    });
    // Refused at once: no answer will come.
    if (sent <= 0)
        FancyMessageBox::showMessage(tr("Export Config Failed!"));
}

char *COtherToolFunctionConfig::waitingExport() const
{
    // Null when no export is waiting. The buffer remains the property of m_exportWait, so the
    // caller must not free it.
    char *buffer = nullptr;
    return m_exportWait->latestRead(&buffer) ? buffer : nullptr;
}

void COtherToolFunctionConfig::onUpdateExportDeviceConfig(long, int, int nType, char *pConfig, int nResult)
{
    if (nType != kTypeImportExport && nType != kTypeExportByPath)
        return;
    // Only the answer to the export waiting now counts: it names the buffer
    // the library was lent, which goes with it.
    CAnswerWait::Request asked;
    QByteArray answer;
    // Takes the request off the wait and copies its answer out, so one answer leads to at most one
    // notice. An answer whose buffer is no longer waited for, such as one from a replaced export,
    // is dropped silently.
    if (!m_exportWait->takeRead(pConfig, &asked, &answer))
        return;
    if (nResult <= 0 || asked.type != nType) {
        FancyMessageBox::showMessage(tr("Export Config Failed!"));
        return;
    }
    // With the path export there is no data to write on this side, so a good result is all that is
    // needed.
    if (nType == kTypeExportByPath) {
        FancyMessageBox::showMessage(tr("Export Config Success!"));
        return;
    }
    // Empty when the claimed length does not fit the record; the test below then reports a failure
    // and writes nothing.
    const std::optional<QByteArray> data = answerData(answer.constData());
    const auto *record = reinterpret_cast<const TransferRecord *>(answer.constData());
    const QString version = fileNamePart(LocalText::readField(record->sVersion));
    const QString name = QStringLiteral("Cfg_%1_%2.cfg").arg(version, now().toString(QStringLiteral("yyyyMMddhhmm")));
    if (data && FileWrite(joinPath(m_strExportFileName, name), data->constData(), int(data->size())))
        FancyMessageBox::showMessage(tr("Export Config Success!"));
    else
        FancyMessageBox::showMessage(tr("Export Config Failed!"));
}

void COtherToolFunctionConfig::onBtnImportConfig()
{
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else
        path = QFileDialog::getOpenFileName(this, tr("Import Config File"), QStringLiteral("/"), tr("Cfg (*.cfg)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Only read: a read-only file imports as well as any.
    if (!file.open(QIODevice::ReadOnly)) {
        FancyMessageBox::showMessage(tr("Open File Failed"));
        return;
    }
    const qint64 size = file.size();
    // This way only the path and the file's size travel in the record, so the limit on the
    // record's data, checked further down, does not apply.
    if (exportMultiTrans()) {
        file.close();
        TransferRecord *record = newTransferRecord();
        m_strImportFileName = path;
        record->dwLen = uint32_t(size);
        LocalText::writeField(record->pConfigBuf, sizeof record->pConfigBuf, path);
        sendImport(kTypeImportByPath, record);
        return;
    }
    // One record holds at most 64 KiB: a larger file would reach the device
    // cut.
    if (size > kTransferDataBytes) {
        FancyMessageBox::showMessage(tr("The config file is too large to import!"));
        return;
    }
    file.close();
    // Taken only after the checks above, so their early returns have no record to give back.
    TransferRecord *record = newTransferRecord();
    int count = 0;
    if (!FileRead(path, record->pConfigBuf, &count)) {
        // Nothing has been sent, so no answer will come to release the record; it has to be
        // dropped here.
        dropTransfer(record);
        FancyMessageBox::showMessage(tr("Open File Failed"));
        return;
    }
    // Uses the number of bytes really read, which may differ from the size seen earlier if the
    // file changed in between.
    record->dwLen = uint32_t(count);
    sendImport(kTypeImportExport, record);
}

void COtherToolFunctionConfig::sendImport(int type, TransferRecord *record)
{
    // A save of the configuration window, which tells its end here as
    // updateDeviceImportConfigResult: the device's result, a refusal at
    // once, or "Timeout" at the window's limit; the late result of one that
    // ended is let go there.  The library copies the record during the call.
    emit saveConfig(type, reinterpret_cast<char *>(record), kTransferSize);
    dropTransfer(record);
}

void COtherToolFunctionConfig::dropTransfer(const void *record)
{
    // The record is gone after this line. forgetTransfer() only compares the address and does not
    // read through it.
    releaseTransferRecord(record);
    forgetTransfer(record);
}

void COtherToolFunctionConfig::forgetTransfer(const void *record)
{
    // Called by dropTransfer() and by the queued release. If the page has already handled the log
    // answer, its entry is gone from m_logRequests and nothing is counted twice.
    if (m_ImportAndExportConfig == record)
        m_ImportAndExportConfig = nullptr;
    // A camera log whose answer never reached the page: it failed.
    const auto request = m_logRequests.find(record);
    if (request == m_logRequests.end())
        return;
    // Read before the erase, which invalidates the iterator. An entry of an earlier run is removed
    // too but must not touch the counters of the current one.
    const bool currentRun = request.value() == m_logRun;
    m_logRequests.erase(request);
    if (currentRun)
        countLogAnswer(false);
}

int COtherToolFunctionConfig::heldTransferRecords()
{
    // Counts the records of every page in the process, not just this one; the buffers of waiting
    // exports are not among them.
    return int(transferRecords().size());
}

void COtherToolFunctionConfig::onUpdateDeviceImportConfigResult(long lDeviceID, int, int nType, int nResult)
{
    if (nType != kTypeImportExport && nType != kTypeImportByPath)
        return;
    // A result of 1 reports success and ends there, -100 reports success and goes on to offer a
    // restart, and -1 reports failure.
    if (nResult <= 0 && nResult != kResultAfterReboot) {
        FancyMessageBox::showMessage(tr("Import Config Failed!"));
        return;
    }
    FancyMessageBox::showMessage(tr("Import Config Success!"));
    if (nResult != kResultAfterReboot)
        return;
    const QString text =
        tr("Save Config") + CGlobalLogic::parseError(kResultAfterReboot) + QLatin1Char(',') + tr("Whether to restart immediately?");
    // 0 is the position of the Yes button; with another return value the device is not restarted
    // and the page stays.
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), text, tr("Yes"), tr("No"), QString(), 0, -1)
        != 0)
        return;
    // The gateway tells the reboot's end; the page gives way to the panel
    // only once the device has taken it.
    CGlobalLogic::Instance()->rebootDevice(lDeviceID, this, [this](const CRequestEnd &end) {
        if (end.taken())
            emit returnToMainPanel();
    });
}

// ---------------------------------------------------------------------------
// Camera logs
// ---------------------------------------------------------------------------
void COtherToolFunctionConfig::onBtnExportIpcLog()
{
    const QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    // Despite its name this counts the requests still waiting for an answer: it goes up with each
    // one sent and down in countLogAnswer().
    nTotalExportIpcLog = 0;
    nErrorExportCount = 0;
    m_strExportFileName = folder;
    // Starting a new run makes the entries of earlier runs stale: their answers are still taken
    // off the list, but they no longer write files or change the counters.
    ++m_logRun;
    char flags[kMaxChannels] = {};
    ui->channelFrame->getPower(flags);
    const int count = std::min(_commonInfo.nByChanNum + _commonInfo.nDigChanNum, kMaxChannels);
    int refused = 0;
    for (int i = 0; i < count; ++i) {
        if (!flags[i])
            continue;
        // Each ticked channel gets its own record, since several requests are out at once and the
        // library fills them independently.
        TransferRecord *record = takeTransferRecord(this);
        if (CGlobalLogic::Instance()->getDeviceConfig(_commonInfo.lDeviceID, i, kTypeIpcLog,
                                                      reinterpret_cast<char *>(record), kTransferSize, kNoSubType)
            > 0) {
            ++nTotalExportIpcLog;
            m_logRequests.insert(record, m_logRun);
            // No answer within the window's time limit: a failed channel.
            // Its record goes with the late answer, as any other run's.
            QTimer::singleShot(CDeviceConfigWidget::answerTimeoutMs(), this, [this, record, run = m_logRun] {
                // Does nothing if the answer came first. Comparing the run also covers a record
                // freed and allocated again at the same address for a later run.
                const auto waiting = m_logRequests.find(record);
                if (waiting == m_logRequests.end() || waiting.value() != run)
                    return;
                m_logRequests.erase(waiting);
                // An overdue entry of an earlier run is removed without counting, as the counters
                // were reset when the new run began.
                if (run == m_logRun)
                    countLogAnswer(false);
            });
        } else {
            releaseTransferRecord(record); // refused at once: a failed channel
            ++refused;
        }
    }
    // Counted once every request is out, so that the notice comes after the
    // last answer.
    nErrorExportCount += refused;
    // With three channels ticked and one refused, two answers are awaited and one error stands, so
    // the last answer brings the failure notice. If all are refused no answer will come, so the
    // notice is given here. With none ticked there is no notice.
    if (refused > 0 && nTotalExportIpcLog == 0)
        FancyMessageBox::showMessage(tr("Export IPC Log Failed!"));
}

void COtherToolFunctionConfig::onUpdateExportIpcLog(long, int nChannel, int nType, char *pConfig, int nResult)
{
    if (nType != kTypeIpcLog)
        return;
    // Only answers to this page's requests count, and only those of the
    // current run.
    const auto request = m_logRequests.find(pConfig);
    if (request == m_logRequests.end())
        return;
    const bool currentRun = request.value() == m_logRun;
    // Removed before the answer is counted, so that neither the timer nor forgetTransfer() can
    // count this channel again.
    m_logRequests.erase(request);
    // Its record goes once the answer has been handed round.
    if (!currentRun)
        return;
    // Copied now, because the queued release frees the record soon after this slot returns.
    const std::optional<QByteArray> data = answerData(pConfig);
    bool written = false;
    if (nResult > 0 && data) {
        // Channel numbers start at 0 in the answer and at 1 in the name, so channel 0 gives a name
        // beginning with "Log_01_".
        const QString name = QStringLiteral("Log_%1_%2_.zip")
                                 .arg(nChannel + 1, 2, 10, QLatin1Char('0'))
                                 .arg(now().toString(QStringLiteral("yyyyMMddhhmmss")));
        written = FileWrite(joinPath(m_strExportFileName, name), data->constData(), int(data->size()));
    }
    countLogAnswer(written);
}

void COtherToolFunctionConfig::countLogAnswer(bool written)
{
    // Must run exactly once for each request of the current run; removing the entry from
    // m_logRequests beforehand ensures that. A second call would bring the count to zero too early
    // or take it past zero.
    --nTotalExportIpcLog;
    if (!written)
        ++nErrorExportCount;
    // One notice for the whole run, given with the last answer: a single failed channel makes it a
    // failure, though the files of the others have been written.
    if (nTotalExportIpcLog == 0)
        FancyMessageBox::showMessage(nErrorExportCount != 0 ? tr("Export IPC Log Failed!")
                                                            : tr("Export IPC Log Success!"));
}
