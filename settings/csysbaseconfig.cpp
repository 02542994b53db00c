/*
 * Carries the settings form between its widgets and the stores behind it: the main ini, the
 * logged-in user's own ini, the autostart entry and the gateway that hands folders and fluency to
 * the library. The constructor fills the lists and connects the slots once; after that a showing
 * copies the stored values into the widgets, which hold the edits until Apply writes them back.
 * Some lists are stored by value and some by position, so the order of entries is part of the
 * stored format. The check boxes keep their mutual rules through their own stateChanged slots,
 * whether a click or the code changes them. Settings of a user are written only while someone is
 * logged in.
 */
#include "settings/csysbaseconfig.h"
#include "ui_csysbaseconfig.h"

#include "core/autocapture.h"
#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/platform/autostart.h"
#include "core/privatefile.h"
#include "core/security.h"
#include "core/testseam.h"
#include "settings/settingsscale.h"
#include "settings/settingsuser.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"
#include "shell/maintabbar.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QShowEvent>

namespace {

// An int, because stateChanged passes its state as one. The slots compare against it, so a partly
// checked box counts as not checked.
constexpr int kChecked = Qt::Checked;

// The position in this array is also the position in the combo box, since fillLists adds the
// entries in this order. The default has to stay first: unknown values fall back to index 0, and
// Default selects index 0 while storing kDefaultLogDays.
constexpr int kLogDays[] = {30, 60, 90};
// Tied to its combo box by position in the same way as kLogDays, with the default first.
constexpr int kAlarmInfoNums[] = {30000, 60000, 90000};
constexpr int kDefaultLogDays = 30;
constexpr int kDefaultAlarmInfoNum = 30000;
constexpr int kFluencyLevels = 7;
// A level, not a list position: levels run from 1 to 7, so level 4 sits at index 3, "Middle".
constexpr int kDefaultFluencyLevel = 4;
// Both limits are inclusive, in seconds; the constructor gives them to the input field as its
// range.
constexpr int kMinCaptureSeconds = 30;
constexpr int kMaxCaptureSeconds = 6000;
constexpr int kDefaultCaptureSeconds = 60;
constexpr int kDefaultStartIp = 101;
constexpr int kDefaultEndIp = 255;

// Design sizes, multiplied by the GUI scale.
constexpr QSize kValueComboSize(140, 25);
constexpr QSize kSpinSize(80, 25);
constexpr QSize kFolderEditSize(400, 25);
constexpr int kCheckBoxHeight = 25;
constexpr QSize kBrowseSize(80, 25);
constexpr QSize kWizardButtonSize(120, 25);
constexpr QSize kApplySize(80, 30);

// Keys in the "section/name" form, all of them read from and written to the ini of the logged-in
// user, not the main one.
const char kKeyLogSavingDays[] = "System/LogSavingdays";
const char kKeyMaxAlarmInfoNum[] = "System/MaxAlarmInfoNum";
const char kKeyAutoStream[] = "Monitor/AutoStream";
const char kKeyResumePreview[] = "Monitor/ResumePreview";
const char kKeyLogExportPath[] = "Local/LogExportPath";

// Shown names of languages whose file name is not the name to show.
[[maybe_unused]] const char *const kLanguageNames[] = {
    QT_TRANSLATE_NOOP("CSysBaseConfig", "SimpChinese"),
    QT_TRANSLATE_NOOP("CSysBaseConfig", "Russian"),
    QT_TRANSLATE_NOOP("CSysBaseConfig", "TradChinese"),
    QT_TRANSLATE_NOOP("CSysBaseConfig", "Portugues(Br)"),
};

// Looks the name up in the same translation context as the class's own tr(), which is why the
// names are marked for that context above. A name without a translation comes back as it is, so a
// new translation file still gets a readable entry.
QString trLanguage(const QString &name)
{
    return QCoreApplication::translate("CSysBaseConfig", name.toUtf8().constData());
}

// Scales width and height separately, so both follow the GUI scale in force at the time of the
// call.
QSize scaled(QSize designPx)
{
    return {SettingsScale::gui(designPx.width()), SettingsScale::gui(designPx.height())};
}

// Turns a stored value into a list position; valueAtIndex is the way back. A value that is not
// offered gives 0: with kLogDays, 60 gives 1 and 45 gives 0, so the list shows 30 days.
template <size_t N>
int indexOfValue(const int (&values)[N], int value)
{
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value)
            return int(i);
    return 0;
}

// With kLogDays, index 2 gives 90. An index of -1, which a combo box without a current item
// reports, gives the first value instead of reading outside the array.
template <size_t N>
int valueAtIndex(const int (&values)[N], int index)
{
    return index >= 0 && index < int(N) ? values[index] : values[0];
}

// A stored index another tool wrote out of range would leave the list
// without a current item, and Apply would then store -1.
void setIndexOrFirst(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
}

// Takes the path by value, so the replacement works on a copy and the text in the field keeps its
// backslashes: a\b is handed on as a/b.
QString forwardSlashes(QString path)
{
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

CSysBaseConfig::CSysBaseConfig(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::CSysBaseConfig)
{
    // Creates the widgets behind the ui pointers; nothing below may run before it.
    ui->setupUi(this);
    // Must come before the search for English below and before the first loadSettings, which both
    // look for entries in the filled lists.
    fillLists();

    ui->labelIpAddress->hide();
    ui->lineEditIpAdress->hide();
    ui->labelPort->hide();
    ui->lineEditPort->hide();
    ui->checkAutoUpload->hide();
    // Set before any value is loaded, so that the field limits what it is given: a stored 10 shows
    // as 30 and a stored 9000 as 6000.
    ui->lineEditAutoCapture->setRange(kMinCaptureSeconds, kMaxCaptureSeconds);
    // Searched by the stored name and not by the shown text, which may be translated. Without an
    // English translation file the entry is added here, so the language list is never empty.
    if (ui->comboBoxLanguage->findData(QStringLiteral("English")) < 0)
        ui->comboBoxLanguage->addItem(tr("English"), QStringLiteral("English"));

    // The shared object name is what a style sheet's #CommonToolButton rule would match. It is set
    // after setupUi, and these buttons can no longer be told apart by name, so use the ui
    // pointers.
    for (QWidget *button : {static_cast<QWidget *>(ui->toolButtonApply), static_cast<QWidget *>(ui->toolButtonDefault),
                            static_cast<QWidget *>(ui->toolButtonBrowse),
                            static_cast<QWidget *>(ui->toolButtonDownloadBrowse),
                            static_cast<QWidget *>(ui->toolButtonLogPath),
                            static_cast<QWidget *>(ui->toolButtonAlarmRecordBrowse)})
        button->setObjectName(QStringLiteral("CommonToolButton"));
    applySizes();

    connect(ui->toolButtonApply, &QToolButton::clicked, this, &CSysBaseConfig::onApply);
    connect(ui->toolButtonDefault, &QToolButton::clicked, this, &CSysBaseConfig::onSettingDefault);
    connect(ui->toolButtonBrowse, &QToolButton::clicked, this, &CSysBaseConfig::onOpenFilePath);
    connect(ui->toolButtonLogPath, &QToolButton::clicked, this, &CSysBaseConfig::onOpenLogFilePath);
    connect(ui->toolButtonDownloadBrowse, &QToolButton::clicked, this, &CSysBaseConfig::onOpenDownloadFilePath);
    connect(ui->toolButtonAlarmRecordBrowse, &QToolButton::clicked, this, &CSysBaseConfig::onAlarmRecordFilePath);
    connect(ui->toolButtonShowWizard, &QToolButton::clicked, this, &CSysBaseConfig::onShowWizard);
    // stateChanged also fires when code changes a box, but only on a real change. That lets
    // loadSettings trigger these slots and keeps slots that set each other's boxes from running in
    // circles.
    connect(ui->checkBoxRememberPassword, &QCheckBox::stateChanged, this,
            &CSysBaseConfig::onCheckRememberPswStateChanged);
    connect(ui->checkBoxAutoLogin, &QCheckBox::stateChanged, this, &CSysBaseConfig::onCheckAutoLoginStateChanged);
    connect(ui->checkBoxAutoConnect, &QCheckBox::stateChanged, this, &CSysBaseConfig::onCheckAutoConnectStateChanged);
    connect(ui->checkBoxResumeLastPreviewStatus, &QCheckBox::stateChanged, this,
            &CSysBaseConfig::onCheckResumeLastPreviewStatusStateChanged);
    connect(ui->checkBoxAutoStartApp, &QCheckBox::stateChanged, this, &CSysBaseConfig::onCheckAutoStartAppStateChanged);
    connect(ui->checkBoxAutoCapture, &QCheckBox::stateChanged, this, &CSysBaseConfig::onAutoCaptureStateChanged);
    connect(ui->checkBoxCustomZoom, &QCheckBox::stateChanged, this, &CSysBaseConfig::onCustomZoomStateChanged);
    // The page does no capturing itself; onApply emits this signal and the shared capture object
    // receives the switch and the interval.
    connect(this, &CSysBaseConfig::sig_autoCapture, CAutoCapture::Instance(), &CAutoCapture::onAutoCapture);

    ui->toolButtonShowWizard->hide();
    sUserinfo saved;
    // Read once, at construction; a later showing does not decide again whether the wizard box is
    // visible.
    CMainIni::currentUser(saved);
    // The first-run wizard is offered to local accounts only.
    if (saved.accountType != 0)
        ui->checkBoxShowWizard->hide();
    // Hidden, but not out of use: loadSettings still fills, and onApply still stores, the start
    // and end numbers, the forbid-change and realplay boxes and the alarm record folder. Removing
    // one of these widgets means removing its load and store lines as well.
    for (QWidget *hidden : {static_cast<QWidget *>(ui->labelAutoModfiyIpStart),
                            static_cast<QWidget *>(ui->lineEditStartIp),
                            static_cast<QWidget *>(ui->labelAutoModfiyIpEnd),
                            static_cast<QWidget *>(ui->lineEditEndIp),
                            static_cast<QWidget *>(ui->checkBoxForbidChange),
                            static_cast<QWidget *>(ui->labelPlatePicturePath),
                            static_cast<QWidget *>(ui->lineEditPlatePicturePath),
                            static_cast<QWidget *>(ui->toolButtonPlateBrowse),
                            static_cast<QWidget *>(ui->label_4),
                            static_cast<QWidget *>(ui->lineEditAlarmRecordPath),
                            static_cast<QWidget *>(ui->toolButtonAlarmRecordBrowse),
                            static_cast<QWidget *>(ui->checkBoxStartRealplay)})
        hidden->hide();
}

CSysBaseConfig::~CSysBaseConfig()
{
    // Frees only the struct of pointers; the widgets in it are children of this page and go with
    // it.
    delete ui;
}

void CSysBaseConfig::applySizes()
{
    // These are fixed sizes, so layouts cannot stretch the widgets. Calling this again is
    // harmless, which showEvent relies on.
    for (QComboBox *combo : {ui->comboBoxLogRetentionTime, ui->comboBoxAlarmInfoNum, ui->comboBoxLanguage,
                             ui->comboBoxFluencyLevel, ui->comboBoxRecordFormat, ui->comboBoxPlaybackDownFormat,
                             ui->comboBoxCustomZoom})
        combo->setFixedSize(scaled(kValueComboSize));
    ui->lineEditAutoCapture->setFixedSize(scaled(kSpinSize));
    for (QLineEdit *edit : {ui->lineEditPicturePath, ui->lineEditDownloadPath, ui->lineEditLogPath,
                            ui->lineEditAlarmRecordPath, ui->lineEditPlatePicturePath})
        edit->setFixedSize(scaled(kFolderEditSize));
    for (QCheckBox *box : {ui->checkBoxCustomZoom, ui->checkBoxAutoCapture, ui->checkBoxBitRate,
                           ui->checkBoxAutoConnect, ui->checkBoxStartRealplay, ui->checkBoxAutoLogin,
                           ui->checkBoxRememberPassword, ui->checkBoxAutoStartApp, ui->checkBoxAutoSelectStream,
                           ui->checkBoxShowAlarmTips, ui->checkBoxForbidChange, ui->checkBoxResumeLastPreviewStatus,
                           ui->checkBoxAutoSyncSystemTime, ui->checkBoxShowWizard})
        box->setFixedHeight(SettingsScale::gui(kCheckBoxHeight));
    for (QToolButton *button : {ui->toolButtonBrowse, ui->toolButtonDownloadBrowse, ui->toolButtonLogPath,
                                ui->toolButtonAlarmRecordBrowse, ui->toolButtonPlateBrowse})
        button->setFixedSize(scaled(kBrowseSize));
    ui->toolButtonShowWizard->setFixedSize(scaled(kWizardButtonSize));
    ui->toolButtonApply->setFixedSize(scaled(kApplySize));
    ui->toolButtonDefault->setFixedSize(scaled(kApplySize));
}

// Appends without clearing, so it may run only once per page; a second call would double every
// list.
void CSysBaseConfig::fillLists()
{
    for (int days : kLogDays)
        ui->comboBoxLogRetentionTime->addItem(tr("%1days").arg(days));
    for (int count : kAlarmInfoNums)
        ui->comboBoxAlarmInfoNum->addItem(QString::number(count));
    // The texts are only marked here and translated by tr() when added, in ascending order of
    // level.
    const char *const fluency[kFluencyLevels] = {
        QT_TR_NOOP("Most Fluency"), QT_TR_NOOP("More Fluency"),   QT_TR_NOOP("Fluency"),
        QT_TR_NOOP("Middle"),       QT_TR_NOOP("Real Time"),      QT_TR_NOOP("More Real Time"),
        QT_TR_NOOP("Most Real Time")};
    // The level is kept as item data, so that loading and storing can go by level although
    // positions start at 0: "Most Fluency" is level 1 at index 0.
    for (int level = 1; level <= kFluencyLevels; ++level)
        ui->comboBoxFluencyLevel->addItem(tr(fluency[level - 1]), level);
    // Both format lists are stored by position, so new formats belong at the end; inserting one
    // earlier would change the meaning of values already stored.
    ui->comboBoxPlaybackDownFormat->addItem(QStringLiteral("H265X"), 0);
    ui->comboBoxPlaybackDownFormat->addItem(QStringLiteral("AVI"), 1);
    ui->comboBoxRecordFormat->addItem(QStringLiteral("AVI"), 0);
    ui->comboBoxRecordFormat->addItem(QStringLiteral("H264"), 1);

    // The shown text is translated, while the item data keeps the plain file name. The data is
    // what gets stored and compared with the current language.
    for (const QString &language : languagesIn(CMainIni::programDir() + QLatin1String("/translations/")))
        ui->comboBoxLanguage->addItem(trLanguage(language), language);

    // The position in this list is the stored zoom value, 0 for 100% up to 4 for 200%, so the
    // order must not change.
    for (const char *zoom : {"100%(1440*900)", "125%(1920*1080)", "150%(2160*1440)", "175%(2560*1600)",
                             "200%(3840*2160)"})
        ui->comboBoxCustomZoom->addItem(QLatin1String(zoom));
}

QStringList CSysBaseConfig::languagesIn(const QString &translationsDir)
{
    QStringList languages;
    // Sorted so that the list reads the same on every start.
    const QStringList files = QDir(translationsDir).entryList(QDir::Files, QDir::Name);
    // A copy, because the suffix is cut from it below. A folder that is missing or empty gives no
    // files and thus an empty list.
    for (QString name : files) {
        // Leaves out names such as "qt_ru.qm" in any case, and names with "_Qt" in exactly that
        // case. "Russian.qm" passes and becomes "Russian".
        if (name.contains(QLatin1String("_Qt")) || name.contains(QLatin1String("qt_"), Qt::CaseInsensitive))
            continue;
        if (!name.contains(QLatin1String(".qm")))
            continue;
        name.remove(QLatin1String(".qm"));
        // An empty name could not be shown or stored usefully, and a repeated one would give two
        // entries with the same data.
        if (!name.isEmpty() && !languages.contains(name))
            languages << name;
    }
    return languages;
}

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------
void CSysBaseConfig::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Again once the style sheet has dressed the widgets (every polish sets
    // the minimum heights of its rules): the form's sizes win.
    applySizes();
    // A window coming back from the task bar is no new visit: keep the edits.
    if (!event->spontaneous())
        loadSettings();
}

// The check boxes are set without blocking their signals: the dependent
// boxes are to follow the loaded states exactly as they follow a click.
void CSysBaseConfig::loadSettings()
{
    // A stored language without an entry leaves the selection alone; passing on the -1 would clear
    // it, and Apply would then store an empty language.
    const int language = ui->comboBoxLanguage->findData(CMainIni::currentLanguage());
    if (language >= 0)
        ui->comboBoxLanguage->setCurrentIndex(language);

    const std::optional<SettingsUser::Info> user = SettingsUser::current();
    // Without a logged-in user the per-user values show what a new user has.
    const std::unique_ptr<CIniFile> userIni = user ? std::make_unique<CIniFile>(user->iniPath()) : nullptr;
    // Reads through the user's ini when there is one, else gives the default, so the callers below
    // need no case for a missing user.
    const auto userInt = [&](const char *key, int def) {
        return userIni ? userIni->intValue(QLatin1String(key), def) : def;
    };
    const auto userBool = [&](const char *key, bool def) {
        return userIni ? userIni->boolValue(QLatin1String(key), def) : def;
    };

    // The number of days is stored, not the position, so it has to be turned into an index first.
    ui->comboBoxLogRetentionTime->setCurrentIndex(indexOfValue(kLogDays, userInt(kKeyLogSavingDays, kDefaultLogDays)));
    const int alarmInfoNum = CMainIni::normalizeAlarmInfoNum(userInt(kKeyMaxAlarmInfoNum, kDefaultAlarmInfoNum));
    ui->comboBoxAlarmInfoNum->setCurrentIndex(indexOfValue(kAlarmInfoNums, alarmInfoNum));
    // Found by level through the item data; an unknown level leaves the list as it is.
    const int fluency = ui->comboBoxFluencyLevel->findData(CMainIni::GetFluencyLevel());
    if (fluency >= 0)
        ui->comboBoxFluencyLevel->setCurrentIndex(fluency);
    setIndexOrFirst(ui->comboBoxPlaybackDownFormat, CMainIni::GetPlaybackDownloadFormat());
    setIndexOrFirst(ui->comboBoxRecordFormat, CMainIni::GetRecordFormat());

    // The box shows the real autostart entry, not a stored flag; an entry that starts another
    // command counts as off. It is set before the login boxes on purpose: checking it also checks
    // both of them, and their stored values, set further down, then win. If auto login is stored
    // as off, clearing that box clears this one again.
    ui->checkBoxAutoStartApp->setChecked(AutoStart::command(QCoreApplication::applicationName())
                                         == AutoStart::programCommand());

    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // The folders come from the gateway, which is also where onApply sends them, not from either
    // ini file.
    ui->lineEditPicturePath->setText(gateway->getCapturePath());
    ui->lineEditDownloadPath->setText(gateway->getDownloadPath());
    ui->lineEditAlarmRecordPath->setText(gateway->getDevAlarmRecordPath());

    ui->checkBoxAutoSelectStream->setChecked(userBool(kKeyAutoStream, false));
    // Set before the auto connect box: checking this one checks that one too, and a stored "off"
    // for auto connect then clears both.
    ui->checkBoxResumeLastPreviewStatus->setChecked(userBool(kKeyResumePreview, false));

    ui->checkBoxShowWizard->setChecked(CMainIni::isShowWizard());
    ui->checkBoxAutoLogin->setChecked(CMainIni::isAutoLogin());
    ui->checkBoxShowAlarmTips->setChecked(CMainIni::isShowAlarmTips());
    ui->checkBoxStartRealplay->setChecked(CMainIni::isAutoRealPlay());
    ui->checkBoxAutoConnect->setChecked(CMainIni::isAutoConnectDevice());
    ui->checkBoxRememberPassword->setChecked(CMainIni::isSavePassword());
    ui->checkBoxCustomZoom->setChecked(CMainIni::isCustomZoom());

    setIndexOrFirst(ui->comboBoxCustomZoom, CMainIni::GetZoomMultiple());
    // Set directly as well, because the slot does not run when the loaded state equals the one the
    // box already had.
    ui->comboBoxCustomZoom->setEnabled(ui->checkBoxCustomZoom->isChecked());

    ui->checkBoxAutoCapture->setChecked(CMainIni::isAutoCapture());
    ui->lineEditAutoCapture->setEnabled(ui->checkBoxAutoCapture->isChecked());
    ui->lineEditAutoCapture->setValue(CMainIni::GetAutoCaptureTime());

    ui->checkBoxForbidChange->setChecked(CMainIni::isForbidChange());
    ui->checkBoxBitRate->setChecked(CMainIni::isShowBitRate());
    ui->checkBoxAutoSyncSystemTime->setChecked(CMainIni::GetAutoSyncSystemTime());

    ui->lineEditStartIp->setText(QString::number(CMainIni::GetModifyStartIp()));
    ui->lineEditEndIp->setText(QString::number(CMainIni::GetModifyEndIp()));

    // Stays empty without a user. A user with no stored path is shown the "log" folder under their
    // own folder, which is created right away, while the path itself is stored only by Apply.
    QString logPath;
    if (userIni) {
        logPath = userIni->stringValue(QLatin1String(kKeyLogExportPath));
        if (logPath.isEmpty()) {
            logPath = user->folder() + QLatin1String("/log");
            PrivateFile::makeFolder(logPath);
        }
    }
    ui->lineEditLogPath->setText(logPath);
}

// ---------------------------------------------------------------------------
// Dependent check boxes
// ---------------------------------------------------------------------------
void CSysBaseConfig::onCheckRememberPswStateChanged(int state)
{
    // Auto login needs the remembered password, and auto start needs auto login, so both go off
    // with it. Checking the box changes nothing else.
    if (state != kChecked) {
        ui->checkBoxAutoStartApp->setChecked(false);
        ui->checkBoxAutoLogin->setChecked(false);
    }
}

void CSysBaseConfig::onCheckAutoLoginStateChanged(int state)
{
    // Keeps the rule that auto start is never left on after auto login is switched off.
    if (state != kChecked)
        ui->checkBoxAutoStartApp->setChecked(false);
}

void CSysBaseConfig::onCheckAutoConnectStateChanged(int state)
{
    // The last preview can only resume on devices that get connected, so it goes off too; the slot
    // below holds the same rule from the other side.
    if (state != kChecked)
        ui->checkBoxResumeLastPreviewStatus->setChecked(false);
}

void CSysBaseConfig::onCheckResumeLastPreviewStatusStateChanged(int state)
{
    // Only checking has an effect: switching resume off leaves auto connect as it was.
    if (state == kChecked)
        ui->checkBoxAutoConnect->setChecked(true);
}

void CSysBaseConfig::onCheckAutoStartAppStateChanged(int state)
{
    // Starting with the session only helps when the login needs no one.
    if (state == kChecked) {
        // Brings in what auto start depends on. Unchecking auto start leaves both boxes alone,
        // since they are useful without it.
        ui->checkBoxRememberPassword->setChecked(true);
        ui->checkBoxAutoLogin->setChecked(true);
    }
}

void CSysBaseConfig::onAutoCaptureStateChanged(int state)
{
    // Only the field's access changes; its value stays, and onApply stores it even while capturing
    // is off.
    ui->lineEditAutoCapture->setEnabled(state == kChecked);
}

void CSysBaseConfig::onCustomZoomStateChanged(int state)
{
    ui->comboBoxCustomZoom->setEnabled(state == kChecked);
}

// ---------------------------------------------------------------------------
// Folders
// ---------------------------------------------------------------------------
QString CSysBaseConfig::chooseFolder(const QString &current)
{
    const QString start = current.isEmpty() ? QStringLiteral("/home") : current;
    // A prepared choice replaces the dialog and is returned as if it had been picked, so the
    // callers' length checks still apply to it.
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        return *choice;
    // With modals answered automatically no dialog may open and wait; the request is reported and
    // the empty result counts as a cancel.
    if (TestSeam::autoAnswerModals()) {
        TestSeam::reportModal("folder", tr("Open Directory"), start);
        return {};
    }
    // A cancelled dialog gives an empty string, which the callers take as "keep the field".
    // Symbolic links are kept as chosen, not replaced by their targets.
    return QFileDialog::getExistingDirectory(this, tr("Open Directory"), start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

void CSysBaseConfig::chooseLimitedFolder(QLineEdit *field, const QString &tooLong)
{
    const QString folder = chooseFolder(field->text());
    if (folder.isEmpty())
        return;
    // Counts UTF-16 units, not bytes: 170 pass and 171 are refused with the old text left in the
    // field. The limit in bytes is checked separately, in onApply.
    if (folder.size() > kMaxFolderChars) {
        FancyMessageBox::showMessage(tooLong);
        return;
    }
    field->setText(folder);
}

void CSysBaseConfig::onOpenFilePath()
{
    // No length check here; a picture folder that is too long is refused when Apply is pressed.
    const QString folder = chooseFolder(ui->lineEditPicturePath->text());
    if (!folder.isEmpty())
        ui->lineEditPicturePath->setText(folder);
}

void CSysBaseConfig::onOpenLogFilePath()
{
    const QString folder = chooseFolder(ui->lineEditLogPath->text());
    if (!folder.isEmpty())
        ui->lineEditLogPath->setText(folder);
}

void CSysBaseConfig::onOpenDownloadFilePath()
{
    chooseLimitedFolder(ui->lineEditDownloadPath, tr("Download path is too long, please reset the download path"));
}

void CSysBaseConfig::onAlarmRecordFilePath()
{
    const QString folder = chooseFolder(ui->lineEditAlarmRecordPath->text());
    if (!folder.isEmpty())
        ui->lineEditAlarmRecordPath->setText(folder);
}

void CSysBaseConfig::onOpenPlateFilePath()
{
    chooseLimitedFolder(ui->lineEditPlatePicturePath, tr("Plate path is too long, please reset the plate path"));
}

void CSysBaseConfig::onShowWizard()
{
}

// ---------------------------------------------------------------------------
// Apply and Default
// ---------------------------------------------------------------------------
void CSysBaseConfig::passAlarmInfoNum(int count)
{
    // Kept in the shared value first, so it is set even when no alarm list is open to be told.
    CMainIni::_nAlarmInfoNum = count;
    // The alarm list, when it is open, takes the new maximum at once.
    if (CFuncWidgetManager *manager = CFuncWidgetManager::existing()) {
        if (QWidget *alarms = manager->existingFuncWidget(Widget_AlarmInfo)) {
            // The list is reached by method name, so this page needs no knowledge of its class.
            // The test avoids a failing call on a widget without such a method; the signature must
            // be written in this exact form to be found.
            if (alarms->metaObject()->indexOfMethod("setMaxAlarmInfoNum(int)") >= 0)
                QMetaObject::invokeMethod(alarms, "setMaxAlarmInfoNum", Q_ARG(int, count));
        }
    }
}

void CSysBaseConfig::onApply()
{
    const std::optional<SettingsUser::Info> user = SettingsUser::current();

    // The library keeps its folders in fields of a fixed size: a folder it
    // could not keep whole is refused before anything is stored, as a
    // chosen download folder that is too long is.
    const struct {
        // Pairs each field with its own message, marked here and translated only when shown. The
        // log folder is not among them because it goes to the user's ini and not to the library.
        QLineEdit *field;
        const char *tooLong;
    } libraryFolders[] = {
        {ui->lineEditPicturePath, QT_TR_NOOP("Picture path is too long, please reset the picture path")},
        {ui->lineEditDownloadPath, QT_TR_NOOP("Download path is too long, please reset the download path")},
        {ui->lineEditAlarmRecordPath, QT_TR_NOOP("Alarm record path is too long, please reset the alarm record path")},
    };
    for (const auto &folder : libraryFolders) {
        // Measures the text in the form in which it is handed over later, in bytes. In a UTF-8
        // locale 170 characters of three bytes make 510 and pass, while 171 make 513 and are
        // refused.
        if (LocalText::toLocal8(forwardSlashes(folder.field->text())).size() > kMaxLibraryFolderBytes) {
            FancyMessageBox::showMessage(tr(folder.tooLong));
            return;
        }
    }

    const bool customZoom = ui->checkBoxCustomZoom->isChecked();
    const int zoomIndex = ui->comboBoxCustomZoom->currentIndex();
    const bool autoCapture = ui->checkBoxAutoCapture->isChecked();
    const int captureSeconds = ui->lineEditAutoCapture->value();

    CMainIni::SetShowBitRate(ui->checkBoxBitRate->isChecked());
    CMainIni::SetForbidChange(ui->checkBoxForbidChange->isChecked());
    CMainIni::SetModifyStartIp(ui->lineEditStartIp->text().toInt());
    CMainIni::SetModifyEndIp(ui->lineEditEndIp->text().toInt());

    if (captureSeconds < kMinCaptureSeconds) {
        FancyMessageBox::showMessage(tr("Auto capture time interval must be more than 30 seconds"));
        return;
    }
    // The switch and the interval are stored separately, so the interval survives while capturing
    // is off.
    CMainIni::EnableAutoCapture(autoCapture);
    CMainIni::SetAutoCaptureTime(captureSeconds);
    // Sent for "off" as well as "on", since the receiver has no other word from this page that
    // capturing was switched off.
    emit sig_autoCapture(autoCapture, captureSeconds);

    const int logDays = valueAtIndex(kLogDays, ui->comboBoxLogRetentionTime->currentIndex());
    const int alarmInfoNum = valueAtIndex(kAlarmInfoNums, ui->comboBoxAlarmInfoNum->currentIndex());
    // Without a user nothing is written here, yet the log manager and the alarm list below still
    // take the chosen values.
    if (user) {
        CIniFile userIni(user->iniPath());
        userIni.setValue(QLatin1String(kKeyAutoStream), ui->checkBoxAutoSelectStream->isChecked());
        userIni.setValue(QLatin1String(kKeyLogSavingDays), logDays);
        userIni.setValue(QLatin1String(kKeyMaxAlarmInfoNum), alarmInfoNum);
        userIni.setValue(QLatin1String(kKeyResumePreview), ui->checkBoxResumeLastPreviewStatus->isChecked());
    }
    CSqlLogManager::Instance()->SetLogMaxSaveDays(logDays);
    passAlarmInfoNum(alarmInfoNum);

    const int fluency = ui->comboBoxFluencyLevel->currentData().toInt();
    // Has to be compared before the new level is stored below; afterwards both would be equal and
    // the library would never hear of the change.
    if (fluency != CMainIni::GetFluencyLevel())
        CGlobalLogic::Instance()->setFluencyLevel(fluency);
    CMainIni::SetFluencyLevel(fluency);

    // Stores positions, matching the way loadSettings reads both formats back.
    CMainIni::SetPlaybackDownloadFormat(ui->comboBoxPlaybackDownFormat->currentIndex());
    CMainIni::SetRecordFormat(ui->comboBoxRecordFormat->currentIndex());
    CMainIni::SetAutoSyncSystemTime(ui->checkBoxAutoSyncSystemTime->isChecked());

    const QString app = QCoreApplication::applicationName();
    QStringList failures; // what could not be stored, told in place of "Success!"
    // A failure from here on is only collected, so one entry or folder that cannot be stored does
    // not keep the rest from being stored.
    if (ui->checkBoxAutoStartApp->isChecked()) {
        if (!AutoStart::set(app, AutoStart::programCommand()))
            failures << tr("Could not write the autostart entry %1").arg(AutoStart::entryPath(app));
    } else if (!AutoStart::remove(app)) {
        failures << tr("Could not remove the autostart entry %1").arg(AutoStart::entryPath(app));
    }

    // The folder setters below report success with a positive result; zero or less adds the
    // field's own label to the failures.
    CGlobalLogic *gateway = CGlobalLogic::Instance();
    // A folder the library did not take is told, never "Success!".
    if (gateway->setCapturePath(forwardSlashes(ui->lineEditPicturePath->text())) <= 0)
        failures << tr("Could not store the %1").arg(ui->label_3->text());
    if (gateway->setDownloadPath(forwardSlashes(ui->lineEditDownloadPath->text())) <= 0)
        failures << tr("Could not store the %1").arg(ui->labelDownloadPath->text());
    if (gateway->setAlarmRecordPath(forwardSlashes(ui->lineEditAlarmRecordPath->text())) <= 0)
        failures << tr("Could not store the %1").arg(ui->label_4->text());
    // Stored exactly as the field shows it, without changing the slashes as for the library's
    // folders.
    if (user)
        CIniFile(user->iniPath()).setValue(QLatin1String(kKeyLogExportPath), ui->lineEditLogPath->text());

    CMainIni::setShowWizard(ui->checkBoxShowWizard->isChecked());
    CMainIni::setAutoLogin(ui->checkBoxAutoLogin->isChecked());
    CMainIni::setSavePassword(ui->checkBoxRememberPassword->isChecked());
    // Stores the logged-in user's password again in its encrypted text form. If the encryption
    // reports failure, the stored user stays as it was.
    if (ui->checkBoxRememberPassword->isChecked() && user) {
        char hex[kPasswordTextBufferSize] = {};
        if (EncryptStringEX(user->password.constData(), hex))
            CMainIni::setUser(user->name, QString::fromLatin1(hex), user->accountType);
    }
    CMainIni::setAutoRealPlay(ui->checkBoxStartRealplay->isChecked());
    CMainIni::setAutoConnectDevice(ui->checkBoxAutoConnect->isChecked());

    const QString language = ui->comboBoxLanguage->currentData().toString();
    const bool alarmTips = ui->checkBoxShowAlarmTips->isChecked();
    // Compared before the four setters below run, since these values must still be the old ones.
    // Any single difference is enough to ask for a restart.
    const bool restartNeeded = language != CMainIni::currentLanguage() || alarmTips != CMainIni::isShowAlarmTips()
                               || zoomIndex != CMainIni::GetZoomMultiple() || customZoom != CMainIni::isCustomZoom();
    // Told before the restart question, so that failures are not lost behind it.
    if (!failures.isEmpty())
        FancyMessageBox::showMessage(failures.join(QLatin1Char('\n')));
    if (!restartNeeded) {
        if (failures.isEmpty())
            FancyMessageBox::showMessage(tr("Success!"));
        // Nothing is skipped by leaving here: the four values below equal the stored ones.
        return;
    }

    CMainIni::setLanguage(language);
    CMainIni::setShowAlarmTips(alarmTips);
    // Takes the list position; the switch for using it is stored by the next call.
    CMainIni::SetCustomZoom(zoomIndex);
    CMainIni::EnableCustomZoom(customZoom);
    const int answer = CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                             tr("Do you want to restart this application immediately?"), tr("Yes"),
                                             tr("No"), QString(), 0, CMessageBox::kDismissed);
    // 0 is the first button, "Yes". Any other answer leaves the new values stored without a
    // restart.
    if (answer == 0)
        MainTabBar::restartApplication();
}

// Stores the log days, the alarm maximum, the fluency level and the time sync at once, the first
// two in the user's ini only when someone is logged in. The other defaults stand in the form until
// Apply and are lost if the page is shown anew before that.
void CSysBaseConfig::onSettingDefault()
{
    const std::optional<SettingsUser::Info> user = SettingsUser::current();

    ui->comboBoxLogRetentionTime->setCurrentIndex(0);
    ui->comboBoxAlarmInfoNum->setCurrentIndex(0);
    // The entries are plain numbers made by fillLists, so the text turns back into the value:
    // "30000" gives 30000.
    const int alarmInfoNum = ui->comboBoxAlarmInfoNum->currentText().toInt();
    if (user) {
        CIniFile userIni(user->iniPath());
        userIni.setValue(QLatin1String(kKeyLogSavingDays), kDefaultLogDays);
        userIni.setValue(QLatin1String(kKeyMaxAlarmInfoNum), alarmInfoNum);
    }
    CSqlLogManager::Instance()->SetLogMaxSaveDays(kDefaultLogDays);
    passAlarmInfoNum(alarmInfoNum);

    const QString folder = user ? user->folder() : QString();
    // The default folders lie under the user's own folder, so without a user the fields keep their
    // texts.
    if (user) {
        ui->lineEditPicturePath->setText(folder + QLatin1String("/pictures"));
        ui->lineEditDownloadPath->setText(folder + QLatin1String("/downloads"));
        ui->lineEditAlarmRecordPath->setText(folder + QLatin1String("/AlarmRecord"));
    }

    // Searched by the translated text, which matches because trLanguage uses the same translation
    // context. If there is no such entry, the first language is taken.
    const int chinese = ui->comboBoxLanguage->findText(tr("SimpChinese"), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBoxLanguage->setCurrentIndex(chinese >= 0 ? chinese : 0);

    ui->checkBoxCustomZoom->setChecked(false);
    // Goes back to the stored zoom position, not to the first entry; what Default resets is the
    // switch above.
    ui->comboBoxCustomZoom->setCurrentIndex(CMainIni::GetZoomMultiple());
    ui->comboBoxCustomZoom->setEnabled(false);

    ui->checkBoxAutoCapture->setChecked(false);
    ui->checkBoxBitRate->setChecked(false);
    ui->checkBoxForbidChange->setChecked(false);
    // The order holds against the slots: unchecking only clears further boxes, and auto connect,
    // the one box here that others depend on and that ends up checked, sets nothing in turn.
    ui->checkBoxAutoStartApp->setChecked(false);
    ui->checkBoxResumeLastPreviewStatus->setChecked(false);
    ui->checkBoxAutoSelectStream->setChecked(false);
    ui->checkBoxAutoConnect->setChecked(true);
    ui->checkBoxStartRealplay->setChecked(false);
    ui->checkBoxShowAlarmTips->setChecked(true);
    ui->checkBoxShowWizard->setChecked(false);
    ui->checkBoxAutoLogin->setChecked(false);
    ui->checkBoxRememberPassword->setChecked(false);

    ui->lineEditAutoCapture->setValue(kDefaultCaptureSeconds);
    ui->lineEditStartIp->setText(QString::number(kDefaultStartIp));
    ui->lineEditEndIp->setText(QString::number(kDefaultEndIp));

    // Searches by level and so selects index 3.
    ui->comboBoxFluencyLevel->setCurrentIndex(ui->comboBoxFluencyLevel->findData(kDefaultFluencyLevel));
    ui->comboBoxPlaybackDownFormat->setCurrentIndex(0);
    ui->comboBoxRecordFormat->setCurrentIndex(0);
    // Compared before storing, as in onApply, so the library is told only of a real change.
    if (CMainIni::GetFluencyLevel() != kDefaultFluencyLevel)
        CGlobalLogic::Instance()->setFluencyLevel(kDefaultFluencyLevel);
    CMainIni::SetFluencyLevel(kDefaultFluencyLevel);

    ui->checkBoxAutoSyncSystemTime->setChecked(true);
    CMainIni::SetAutoSyncSystemTime(true);

    // Only fills the field; the path reaches the user's ini with the next Apply.
    if (user)
        ui->lineEditLogPath->setText(folder + QLatin1String("/log"));
}
