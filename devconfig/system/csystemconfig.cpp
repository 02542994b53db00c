/*
 * Shows a device's general settings, among them its clock, time zone, language and video standard,
 * and writes the edited values back. A reply fills the controls from the shared record _config
 * with their signals blocked; a save copies the controls into the same record before the base page
 * takes over. The clock is not counted tick by tick: it is a start time plus the steady
 * milliseconds since, and the timer merely displays it. Whatever sets the date and time fields
 * must therefore either restart the clock or block their signals.
 */
#include "csystemconfig.h"
#include "ui_csystemconfig.h"
#include "core/debuglog.h"

#include "cdstsettingdlg.h"
#include "core/localtext.h"
#include "kestrinclient.h"
#include "shell/strictvalidators.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

constexpr int kTypeSystem = DeviceConfig_System;
constexpr int kClockTickMs = 1000;
constexpr int kStandbyMaxMin = 60;
constexpr int kGridVerticalSpacingPx = 15;
constexpr int kGridHorizontalSpacingPx = 10;
constexpr int kGridMarginPx = 40;
constexpr int kTimeZoneWidthPx = 300;
constexpr int kFieldWidthPx = 150;
constexpr int kSettingWidthPx = 70;
constexpr int kButtonWidthPx = 75;
constexpr int kRowHeightPx = 25;
constexpr int kMinutesPerHour = 60;

// The menu languages a device may offer, by the name it reports, with the
// value its record stores.
enum LanguageTypes {
    // The values are positions counted from 0: ENGLISH is 0, KOREAN 16, DUTCH 31. They go into the
    // record, so a new language belongs just before LANG_NR; put in earlier, it would shift the
    // ones behind it.
    ENGLISH, SIMPCHINESE, TRADCHINESE, ITALIAN, SPANISH, JAPANESE, RUSSIAN, FRENCH,
    GERMAN, PORTUGAL, TURKEY, POLAND, ROMANIAN, HUNGARIAN, FINNISH, ESTONIAN,
    KOREAN, FARSI, DANSK, THAI, GREEK, VIETNAMESE, UKRAINIAN, BRAZILIAN,
    HEBREW, INDONESIAN, ARABIC, SWEDISH, CZECH, BULGARIAN, SLOVAKIA, DUTCH,
    LANG_NR
};

// The name is both the key compared with the device's text and the source text for translation.
struct ConfigPair {
    const char *name;
    int value;
};

// The names are compared byte for byte with what the device reports, so their spelling must stay
// as it is, also where it names a country. A row left out would leave a null name at the end of
// the table.
constexpr ConfigPair kLanguages[LANG_NR] = {
    {QT_TRANSLATE_NOOP("CSystemConfig", "English"), ENGLISH},
    {QT_TRANSLATE_NOOP("CSystemConfig", "SimpChinese"), SIMPCHINESE},
    {QT_TRANSLATE_NOOP("CSystemConfig", "TradChinese"), TRADCHINESE},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Italian"), ITALIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Spanish"), SPANISH},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Japanese"), JAPANESE},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Russian"), RUSSIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "French"), FRENCH},
    {QT_TRANSLATE_NOOP("CSystemConfig", "German"), GERMAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Portugal"), PORTUGAL},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Turkey"), TURKEY},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Poland"), POLAND},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Romanian"), ROMANIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Hungarian"), HUNGARIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Finnish"), FINNISH},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Estonian"), ESTONIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Korean"), KOREAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Farsi"), FARSI},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Dansk"), DANSK},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Thai"), THAI},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Greek"), GREEK},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Vietnamese"), VIETNAMESE},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Ukrainian"), UKRAINIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Brazilian"), BRAZILIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Hebrew"), HEBREW},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Indonesian"), INDONESIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Arabic"), ARABIC},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Swedish"), SWEDISH},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Czech"), CZECH},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Bulgarian"), BULGARIAN},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Slovakia"), SLOVAKIA},
    {QT_TRANSLATE_NOOP("CSystemConfig", "Dutch"), DUTCH},
};

// Item text and value: sign, then hours x 100 + minutes.
struct TimeZoneItem {
    const char *text;
    int value;
};

// The values are decimal digits read as hhmm, not minutes: 545 is five hours and 45 minutes. An
// offset missing from this list shows as no selection.
constexpr TimeZoneItem kTimeZones[] = {
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-12:00]"), -1200}, {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-11:00]"), -1100},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-10:00]"), -1000}, {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-09:00]"), -900},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-08:00]"), -800},  {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-07:00]"), -700},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-06:00]"), -600},  {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-05:00]"), -500},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-04:00]"), -400},  {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-03:30]"), -330},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-03:00]"), -300},  {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-02:00]"), -200},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC-01:00]"), -100},  {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+00:00]"), 0},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+01:00]"), 100},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+02:00]"), 200},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+03:00]"), 300},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+03:30]"), 330},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+04:00]"), 400},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+04:30]"), 430},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+05:00]"), 500},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+05:30]"), 530},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+05:45]"), 545},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+06:00]"), 600},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+06:30]"), 630},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+07:00]"), 700},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+08:00]"), 800},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+09:00]"), 900},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+09:30]"), 930},   {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+10:00]"), 1000},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+11:00]"), 1100},  {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+12:00]"), 1200},
    {QT_TRANSLATE_NOOP("CSystemConfig", "[UTC+13:00]"), 1300},
};

// The order is the record's coding: YYMMDD is 0, MMDDYY 1, DDMMYY 2. Reordering the texts would
// change what is saved.
const char *const kDateFormats[] = {QT_TRANSLATE_NOOP("CSystemConfig", "YYMMDD"),
                                    QT_TRANSLATE_NOOP("CSystemConfig", "MMDDYY"),
                                    QT_TRANSLATE_NOOP("CSystemConfig", "DDMMYY")};
// Plain signs, filled in without translation; "." is 0, "-" 1 and "/" 2 in the record.
const char *const kDateSeparators[] = {".", "-", "/"};
const char *const kTimeFormats[] = {QT_TRANSLATE_NOOP("CSystemConfig", "24H"), QT_TRANSLATE_NOOP("CSystemConfig", "12H")};
// Stored as iOverWrite, so StopRecord has to stay at 0 and OverWrite at 1.
const char *const kDiskFull[] = {QT_TRANSLATE_NOOP("CSystemConfig", "StopRecord"),
                                 QT_TRANSLATE_NOOP("CSystemConfig", "OverWrite")};

// The context has to equal the one in the QT_TRANSLATE_NOOP marks, or no translation is found. A
// text without a translation comes back unchanged, which also lets names sent by the device pass
// through.
QString trPage(const char *text)
{
    return QCoreApplication::translate("CSystemConfig", text);
}

// Items whose position is their record value; the value is also their data,
// so the base's value helpers keep a value the list cannot show.
template <std::size_t N>
void fillByPosition(QComboBox *box, const char *const (&texts)[N], bool translate)
{
    for (std::size_t i = 0; i < N; ++i)
        box->addItem(translate ? trPage(texts[i]) : QString::fromLatin1(texts[i]), int(i));
}

// Minutes west of UTC to the list's value and back, with C's truncating
// division: -345 is +05:45 (545), 210 is -03:30 (-330).
// A zone is at most a day from UTC; a record's value beyond that is no zone
// the list could show, and converting it could overflow.
constexpr int kMaxZoneMinutes = 24 * kMinutesPerHour;
// The list value of such a record: no item carries it.
constexpr int kNoZone = INT_MIN;

int timeZoneValue(int minutesWest)
{
    // Both ends are accepted: 1440 still converts, to -2400, while 1441 gives kNoZone. Neither has
    // an item in the list.
    if (minutesWest < -kMaxZoneMinutes || minutesWest > kMaxZoneMinutes)
        return kNoZone;
    // Quotient and remainder carry the same sign, so one negation serves both: -570 gives -9 and
    // -30, together -930, and so 930 for +09:30.
    return -((minutesWest / kMinutesPerHour) * 100 + minutesWest % kMinutesPerHour);
}

int minutesWest(int value)
{
    // The reverse of timeZoneValue() for the values in kTimeZones: 930 splits into 9 and 30, makes
    // 570 minutes and returns -570. It has no range check; onSaveConfig() calls it when an item is
    // selected.
    return -((value / 100) * kMinutesPerHour + value % 100);
}

} // namespace

CSystemConfig::CSystemConfig(QWidget *parent) : CConfigPageBase(parent), ui(std::make_unique<Ui::CSystemConfig>())
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CSystemConfig"));
    init(kTypeSystem, &_config);
    ui->setupUi(this);

    // These lists are the same for every device and are filled once; languages and video standards
    // depend on the reply and are rebuilt there.
    fillByPosition(ui->comboBoxDateFormat, kDateFormats, true);
    fillByPosition(ui->comboBoxDateSeparator, kDateSeparators, false);
    fillByPosition(ui->comboBoxTimeFormat, kTimeFormats, true);
    fillByPosition(ui->comboBoxOprWhenDiskFull, kDiskFull, true);
    for (const TimeZoneItem &zone : kTimeZones)
        ui->comboBoxTimeZone->addItem(trPage(zone.text), zone.value);

    // The validator limits typing. setText() passes it by, so a device's own value above 60 is
    // still shown.
    ui->lineEditStandbyTime->setValidator(new CStrictIntValidator(0, kStandbyMaxMin, ui->lineEditStandbyTime));

    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    connect(ui->toolButtonDSTSetting, &QToolButton::clicked, this, &CSystemConfig::onBtnDstSetting);
    connect(ui->checkBoxDST, &QCheckBox::stateChanged, this, &CSystemConfig::onEnableDst);

    limitUi();

    // The counter has to run before restartClock() reads it: the elapsed time of a QElapsedTimer
    // that was not started is undefined.
    m_steady.start();
    restartClock();
    // The user's entry: the time runs on from it.
    connect(ui->dateEditDate, &QDateTimeEdit::dateTimeChanged, this, &CSystemConfig::restartClock);
    // Both fields restart the clock, since shownTime() combines them. The connections are made
    // after setup, and later code that fills the fields blocks these signals.
    connect(ui->timeEditTime, &QDateTimeEdit::dateTimeChanged, this, &CSystemConfig::restartClock);
    // A child of the page, so the ticks end when the page is destroyed.
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &CSystemConfig::onUpdateDateTime);
    m_timer->start(kClockTickMs);

    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel, ui->toolButtonDSTSetting});
}

// Defined here because unique_ptr needs the complete Ui::CSystemConfig to delete it, and
// ui_csystemconfig.h provides that.
CSystemConfig::~CSystemConfig() = default;

void CSystemConfig::limitUi()
{
    ui->gridLayout->setVerticalSpacing(kGridVerticalSpacingPx);
    ui->gridLayout->setHorizontalSpacing(kGridHorizontalSpacingPx);
    const int margin = scaled(kGridMarginPx);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    const int height = scaled(kRowHeightPx);
    ui->comboBoxTimeZone->setFixedSize(scaled(kTimeZoneWidthPx), height);
    for (QWidget *field : std::initializer_list<QWidget *>{
             ui->dateEditDate, ui->timeEditTime, ui->comboBoxDateFormat, ui->comboBoxDateSeparator,
             ui->comboBoxTimeFormat, ui->comboBoxLanguage, ui->comboBoxOprWhenDiskFull, ui->comboBoxVideoStandard,
             ui->lineEditStandbyTime})
        field->setFixedSize(scaled(kFieldWidthPx), height);
    ui->checkBoxDST->setFixedHeight(height);
    ui->toolButtonDSTSetting->setFixedSize(scaled(kSettingWidthPx), height);
    for (QWidget *button : std::initializer_list<QWidget *>{ui->toolButtonApply, ui->toolButtonOK,
                                                            ui->toolButtonCancel})
        button->setFixedSize(scaled(kButtonWidthPx), height);
}

// ---------------------------------------------------------------------------
// Record to controls and back
// ---------------------------------------------------------------------------
void CSystemConfig::fillLanguages()
{
    // The items are those names the device reports that kLanguages also knows, in the device's
    // order. The item data is the table's value, not the row: a device listing English and Dutch
    // gets two items with the data 0 and 31.
    QComboBox *box = ui->comboBoxLanguage;
    box->clear();
    // A count the record cannot hold reads no further than its names.
    const int count = std::clamp(_config->stLanguage.nLangNum, 0, kKestrinMaxLanguages);
    for (int j = 0; j < count; ++j) {
        const QByteArray name = LocalText::readFieldBytes(_config->stLanguage.vLanguageName[j], kKestrinNameBytes);
        const auto row = std::find_if(std::begin(kLanguages), std::end(kLanguages),
                                      [&name](const ConfigPair &p) { return name == p.name; });
        // A name the table lacks has no record value to save and is left out.
        if (row != std::end(kLanguages))
            box->addItem(trPage(row->name), row->value);
    }
    // A language the device does not list leaves its first one current; an
    // empty list saves the value that was read.
    setComboValue(box, _config->stConfigNormal.iLanguage);
    // Reached with no selection when the stored language is not among the items.
    if (box->currentIndex() < 0 && box->count() > 0)
        box->setCurrentIndex(0);
}

void CSystemConfig::fillVideoStandards()
{
    // Here the value is the position in the device's own list, so no table is needed. Unlike the
    // languages, a stored value without an item does not fall back to the first one.
    QComboBox *box = ui->comboBoxVideoStandard;
    box->clear();
    // A negative count becomes 0 and one beyond the array stops at its end.
    const int count = std::clamp(_config->stVstd.nVstdNum, 0, kKestrinMaxVideoStandards);
    // The bytes behind constData() belong to a temporary that lives until the end of this
    // statement, long enough for trPage() to make its own string.
    for (int m = 0; m < count; ++m)
        box->addItem(trPage(LocalText::readFieldBytes(_config->stVstd.vVstdName[m], kKestrinNameBytes).constData()), m);
    setComboValue(box, _config->stConfigNormal.iVideoFormat);
}

// Fills the page from _config; pConfig is just handed on to the base. A failed read still fills
// the controls, but with the page disabled.
void CSystemConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "updateSystemConfig";
    const bool good = nResult != 0;
    onEnableAllControl(good);
    const tagKestrin_GeneralConfig &c = *_config;
    const tagKestrin_NormalConfigOld &n = c.stConfigNormal;

    // With signals live, setting the date would restart the clock from a new date and the old
    // time, and setting the DST box would enable its button even after a failed read.
    fillBlocked({ui->comboBoxTimeZone, ui->checkBoxDST, ui->dateEditDate, ui->timeEditTime, ui->comboBoxDateFormat,
                 ui->comboBoxDateSeparator, ui->comboBoxTimeFormat, ui->comboBoxLanguage, ui->comboBoxOprWhenDiskFull,
                 ui->comboBoxVideoStandard, ui->lineEditStandbyTime},
                [&] {
                    ui->labelTimeZone->setVisible(flagOf(c.bSupportTimeZone));
                    // The value is set below even while the box is hidden. A save then converts it
                    // back to the same number: -480 becomes 800 and returns as -480.
                    ui->comboBoxTimeZone->setVisible(flagOf(c.bSupportTimeZone));
                    // An offset no item stands for shows no item and goes back
                    // as read.
                    setComboValue(ui->comboBoxTimeZone, timeZoneValue(c.stTimeZone.minuteswest));

                    // Any rule other than 0 shows as ticked; a save writes 1 for it.
                    ui->checkBoxDST->setChecked(n.iDSTRule != 0);
                    // onEnableDst() does not run while signals are blocked, so the button is set
                    // here, and it also depends on the read having succeeded.
                    ui->toolButtonDSTSetting->setEnabled(good && n.iDSTRule != 0);

                    // An invalid date or time leaves its field as it was.
                    ui->dateEditDate->setDate(QDate(n.sysTime.year, n.sysTime.month, n.sysTime.day));
                    // The fields now hold the device's own time, which restartClock() below takes
                    // as the new start.
                    ui->timeEditTime->setTime(QTime(n.sysTime.hour, n.sysTime.minute, n.sysTime.second));

                    setComboValue(ui->comboBoxDateFormat, n.iDateFormat);
                    setComboValue(ui->comboBoxDateSeparator, n.iDateSeparator);
                    setComboValue(ui->comboBoxTimeFormat, n.iTimeFormat);
                    fillLanguages();
                    setComboValue(ui->comboBoxOprWhenDiskFull, n.iOverWrite);
                    fillVideoStandards();
                    ui->lineEditStandbyTime->setText(QString::number(n.iAutoLogout));
                });
    // The blocked signals did not do this. Without it the next tick would overwrite the device's
    // time with the old running one.
    restartClock();
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Copies the controls into _config and then calls the base, which must come last so that it finds
// the record complete.
void CSystemConfig::onSaveConfig()
{
    tagKestrin_GeneralConfig &c = *_config;
    tagKestrin_NormalConfigOld &n = c.stConfigNormal;
    // With no zone shown the record keeps the value it was read with.
    if (ui->comboBoxTimeZone->currentIndex() >= 0)
        c.stTimeZone.minuteswest = minutesWest(comboValue(ui->comboBoxTimeZone));
    n.iDSTRule = ui->checkBoxDST->isChecked() ? 1 : 0;
    // The clock as it stands now, however long ago the last tick ran; the
    // fields show what goes out.
    QDateTime now;
    {
        // The lock keeps the start values and the fields consistent with onUpdateDateTime() and
        // setSteadyClock(), which take the same mutex. It is released before the base call, so it
        // is not held during the save itself.
        QMutexLocker lock(&m_timeMutex);
        now = runningTime();
        showTime(now);
    }
    // Date and time are split from one value; reading the clock twice could put midnight between
    // them.
    const QDate date = now.date();
    const QTime time = now.time();
    n.sysTime.year = date.year();
    n.sysTime.month = date.month();
    n.sysTime.day = date.day();
    n.sysTime.hour = time.hour();
    n.sysTime.minute = time.minute();
    n.sysTime.second = time.second();
    // The combo boxes are read through their item data. For the language this matters most, since
    // its rows follow the device's list and not the record's numbers.
    n.iDateFormat = comboValue(ui->comboBoxDateFormat);
    n.iDateSeparator = comboValue(ui->comboBoxDateSeparator);
    n.iTimeFormat = comboValue(ui->comboBoxTimeFormat);
    n.iLanguage = comboValue(ui->comboBoxLanguage);
    n.iOverWrite = comboValue(ui->comboBoxOprWhenDiskFull);
    n.iVideoFormat = comboValue(ui->comboBoxVideoStandard);
    // An empty field converts to 0.
    n.iAutoLogout = ui->lineEditStandbyTime->text().toInt();
    CConfigPageBase::onSaveConfig();
}

// ---------------------------------------------------------------------------
// Daylight saving time and the clock
// ---------------------------------------------------------------------------
void CSystemConfig::onEnableDst(int state)
{
    // The button follows the box, as the start and end points matter only with daylight saving
    // time on.
    ui->toolButtonDSTSetting->setEnabled(state == Qt::Checked);
}

// Lets the user edit the two points in a modal dialog and merges the changes into _config. Nothing
// is sent from here; the edited points go out with the next save.
void CSystemConfig::onBtnDstSetting()
{
    const tagKestrin_NormalConfigOld &n = _config->stConfigNormal;
    CDSTSettingDlg dialog;
    // Points kept by rule hold no year of their own: the dialog shows them
    // in the year of the device clock last read or saved.
    tagKestrin_DSTPoint given[2] = {n.dDSTStart, n.dDSTEnd};
    // given keeps exactly what the dialog was shown, as the basis for finding out later what was
    // changed.
    for (tagKestrin_DSTPoint &p : given)
        p.iYear = n.sysTime.year;
    dialog.initWithDst(&given[0], &given[1]);
    // exec() runs its own event loop, in which the page may be destroyed. The check of self
    // therefore comes before any member is used again.
    const QPointer<CSystemConfig> self(this);
    const int answer = dialog.exec();
    if (!self || answer != QDialog::Accepted)
        return;
    // Has the dialog take over its entries before getDst() reads the points out.
    dialog.onSaveConfig();
    tagKestrin_DSTPoint edited[2];
    dialog.getDst(&edited[0], &edited[1]);
    // Only what the dialog changed goes into the record: a point the user
    // left alone keeps its bytes, its year included.
    tagKestrin_DSTPoint *points[2] = {&_config->stConfigNormal.dDSTStart, &_config->stConfigNormal.dDSTEnd};
    for (int i = 0; i < 2; ++i) {
        // Compares with what the dialog was given, not with the record. If the record holds year 0
        // and the clock 2024, the dialog starts with 2024: left alone, the record keeps 0; changed
        // to 2025, it gets 2025.
        const auto keep = [](int32_t &field, int32_t was, int32_t now) {
            if (now != was)
                field = now;
        };
        keep(points[i]->iYear, given[i].iYear, edited[i].iYear);
        keep(points[i]->iMonth, given[i].iMonth, edited[i].iMonth);
        keep(points[i]->iWeek, given[i].iWeek, edited[i].iWeek);
        keep(points[i]->iWeekDay, given[i].iWeekDay, edited[i].iWeekDay);
        keep(points[i]->Hour, given[i].Hour, edited[i].Hour);
        keep(points[i]->Minute, given[i].Minute, edited[i].Minute);
    }
}

// Replaces the time source; an empty function goes back to the page's own timer. The two sources
// may count from different origins, so the start time and its milliseconds are taken anew, and the
// shown time carries on without a jump.
void CSystemConfig::setSteadyClock(SteadyClock clock)
{
    QMutexLocker lock(&m_timeMutex);
    m_steadyClock = std::move(clock);
    m_clockStart = shownTime();
    m_clockStartMs = steadyMs();
}

// Measures intervals and has no meaning as a time of day. QElapsedTimer uses a monotonic clock
// where the platform has one, so setting the PC's clock does not move the device's.
qint64 CSystemConfig::steadyMs() const
{
    return m_steadyClock ? m_steadyClock() : m_steady.elapsed();
}

QDateTime CSystemConfig::shownTime() const
{
    // In UTC, so that no local daylight-saving change moves the device's
    // clock.
    return QDateTime(ui->dateEditDate->date(), ui->timeEditTime->time(), Qt::UTC);
}

// The start time and its milliseconds belong together; changing one alone would shift the running
// time by the difference.
void CSystemConfig::restartClock()
{
    m_clockStart = shownTime();
    m_clockStartMs = steadyMs();
}

// Derived from the start each time, so late or lost ticks add no error. A start of 23:59:58 taken
// at 1000 ms and read at 4500 ms gives 1.5 seconds past midnight on the next day.
QDateTime CSystemConfig::runningTime() const
{
    return m_clockStart.addMSecs(steadyMs() - m_clockStartMs);
}

void CSystemConfig::showTime(const QDateTime &time)
{
    // Not an entry of the user's: the start stays.  Past midnight the date
    // moves on too, or a save would set the device a day back.
    const QSignalBlocker dateBlocker(ui->dateEditDate);
    // Both fields need a blocker: either one's change signal would restart the clock from a
    // half-updated display.
    const QSignalBlocker timeBlocker(ui->timeEditTime);
    ui->dateEditDate->setDate(time.date());
    const QTime t = time.time();
    // The display drops the milliseconds. As the start is not touched, this fraction is not lost
    // from the running time.
    ui->timeEditTime->setTime(QTime(t.hour(), t.minute(), t.second()));
}

void CSystemConfig::onUpdateDateTime()
{
    // The clock runs on behind the field. If the user leaves it unchanged, the next tick shows the
    // right time again; an entry restarts the clock from the new value.
    if (ui->timeEditTime->hasFocus())
        return; // the user is setting the time
    // Taken after the focus check, so a tick that has nothing to show does not wait for the mutex.
    QMutexLocker lock(&m_timeMutex);
    showTime(runningTime());
}
