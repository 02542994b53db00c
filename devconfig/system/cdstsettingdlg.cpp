/*
 * Edits the two points between which daylight saving time runs, each given as a rule (month, week,
 * weekday) or as a calendar date, plus a time. initWithDst copies both points into the dialog,
 * fills the controls from the copies and notes what the controls then show. Switching the mode
 * swaps the visible controls and refills dates and weekdays from the copies, so unsaved edits of
 * those are dropped. onSaveConfig writes back only what differs from the noted state, or rewrites
 * the points after a change of mode, and getDst hands the copies out. A load has to come before a
 * save for that comparison to mean anything.
 */
#include "cdstsettingdlg.h"
#include "ui_cdstsettingdlg.h"

#include "cconfigpagebase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <cstring>

namespace {

constexpr int kListWidthPx = 90;
constexpr int kFieldWidthPx = 120;
constexpr int kButtonWidthPx = 75;
constexpr int kRowHeightPx = 25;
constexpr int kMarginSidePx = 10;
constexpr int kMarginTopPx = 40;
constexpr int kMarginBottomPx = 20;
// Weekdays count from Sunday as 0. selectWeekDay needs this cap because in date mode the same
// field holds a day of the month.
constexpr int kLastWeekDay = 6; // Saturday
constexpr int kBeginFallbackMonth = 5;
constexpr int kEndFallbackMonth = 10;

// Loading and saving go by list position, so the order of these names is part of the record's
// meaning: position 0 is month 1. They stay untranslated keys until fill adds them to a list.
const char *const kMonths[] = {
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "January"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "February"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "March"),   QT_TRANSLATE_NOOP("CDSTSettingDlg", "April"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "May"),     QT_TRANSLATE_NOOP("CDSTSettingDlg", "June"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "July"),    QT_TRANSLATE_NOOP("CDSTSettingDlg", "August"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "September"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "October"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "November"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "December"),
};
const char *const kWeeks[] = {
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "First"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "Second"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Third"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "Fourth"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Last"),
};
const char *const kWeekDays[] = {
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Sunday"),   QT_TRANSLATE_NOOP("CDSTSettingDlg", "Monday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Tuesday"),  QT_TRANSLATE_NOOP("CDSTSettingDlg", "Wednesday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Thursday"), QT_TRANSLATE_NOOP("CDSTSettingDlg", "Friday"),
    QT_TRANSLATE_NOOP("CDSTSettingDlg", "Saturday"),
};

// Items carry their record value; `first` is the value of the first item.
template <std::size_t N>
void fill(QComboBox *box, const char *const (&names)[N], int first)
{
    for (std::size_t i = 0; i < N; ++i)
        box->addItem(CDSTSettingDlg::tr(names[i]), first + int(i));
}

// The item at `index`, or no item at all for a position the list lacks.
void selectIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Reads iWeekDay as the day of the month. A rule's Sunday is 0, which is no day, so it becomes 1
// and the point's year survives: 2024, 3, 0 gives 1 March 2024. An impossible date such as 30
// February gives the fallback.
QDate pointDate(const tagKestrin_DSTPoint &p, const QDate &fallback)
{
    const QDate date(p.iYear, p.iMonth, p.iWeekDay == 0 ? 1 : p.iWeekDay);
    return date.isValid() ? date : fallback;
}

} // namespace

CDSTSettingDlg::CDSTSettingDlg(QWidget *parent) : CBoxDialog(parent), ui(std::make_unique<Ui::CDSTSettingDlg>())
{
    // Set before setupUi, which names the dialog itself only when it has no name yet.
    setObjectName(QStringLiteral("BoxDialog_CDSTSettingDlg"));
    ui->setupUi(this);
    limitUi();

    connect(ui->toolButtonOK, &QToolButton::clicked, this, &QDialog::accept);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &QDialog::reject);
    connect(ui->radioButtonWeek, &QRadioButton::toggled, this, &CDSTSettingDlg::onSelectWeek);

    for (QComboBox *box : {ui->comboBoxWeekBegin, ui->comboBoxWeekEnd})
        fill(box, kWeekDays, 0);
    for (QComboBox *box : {ui->comboBoxMonthBegin, ui->comboBoxMonthEnd})
        fill(box, kMonths, 1);
    for (QComboBox *box : {ui->comboBoxIndexBegin, ui->comboBoxIndexEnd})
        fill(box, kWeeks, 1);

    ui->timeEditBegin->setDisplayFormat(QStringLiteral("hh:mm"));
    ui->timeEditEnd->setDisplayFormat(QStringLiteral("hh:mm"));
    // These names replace the ones setupUi gave the buttons, so they have to be set after it. Both
    // buttons then share one name and cannot be told apart by a lookup by name.
    ui->toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
}

CDSTSettingDlg::~CDSTSettingDlg() = default;

void CDSTSettingDlg::limitUi()
{
    const auto s = &CConfigPageBase::scaled;
    ui->verticalLayout->setContentsMargins(s(kMarginSidePx), s(kMarginTopPx), s(kMarginSidePx), s(kMarginBottomPx));
    ui->radioButtonWeek->setFixedHeight(s(kRowHeightPx));
    ui->radioButtonDate->setFixedHeight(s(kRowHeightPx));
    for (QComboBox *box : {ui->comboBoxMonthBegin, ui->comboBoxIndexBegin, ui->comboBoxWeekBegin, ui->comboBoxMonthEnd,
                           ui->comboBoxIndexEnd, ui->comboBoxWeekEnd})
        box->setFixedSize(s(kListWidthPx), s(kRowHeightPx));
    // The list type is spelled out because date and time fields are different classes, from which
    // no common element type could be deduced.
    for (QWidget *field : std::initializer_list<QWidget *>{ui->dateEditBegin, ui->timeEditBegin, ui->dateEditEnd,
                                                           ui->timeEditEnd})
        field->setFixedSize(s(kFieldWidthPx), s(kRowHeightPx));
    ui->toolButtonOK->setFixedSize(s(kButtonWidthPx), s(kRowHeightPx));
    ui->toolButtonCancel->setFixedSize(s(kButtonWidthPx), s(kRowHeightPx));
}

// Gathers one point's controls with a pointer to the dialog's own copy of that point, so whatever
// is written through the row changes the stored point directly.
CDSTSettingDlg::Row CDSTSettingDlg::row(bool begin)
{
    const int year = QDate::currentDate().year();
    if (begin)
        return {ui->comboBoxMonthBegin, ui->comboBoxIndexBegin, ui->comboBoxWeekBegin, ui->dateEditBegin,
                ui->timeEditBegin, &_dstPointBegin, QDate(year, kBeginFallbackMonth, 1)};
    return {ui->comboBoxMonthEnd, ui->comboBoxIndexEnd, ui->comboBoxWeekEnd, ui->dateEditEnd,
            ui->timeEditEnd, &_dstPointEnd, QDate(year, kEndFallbackMonth, 1)};
}

void CDSTSettingDlg::showMode(bool week)
{
    for (QWidget *date : std::initializer_list<QWidget *>{ui->dateEditBegin, ui->dateEditEnd})
        date->setVisible(!week);
    for (QWidget *list : std::initializer_list<QWidget *>{ui->comboBoxMonthBegin, ui->comboBoxIndexBegin,
                                                          ui->comboBoxWeekBegin, ui->comboBoxMonthEnd,
                                                          ui->comboBoxIndexEnd, ui->comboBoxWeekEnd})
        list->setVisible(week);
}

// Accepts a point of either mode. In date mode the field is a day of the month, so 3 selects
// Wednesday and 25 is capped to 6, Saturday; a negative value selects nothing.
void CDSTSettingDlg::selectWeekDay(const Row &r)
{
    selectIndex(r.weekDay, qMin(r.point->iWeekDay, kLastWeekDay));
}

void CDSTSettingDlg::setDates()
{
    // In week mode the date field is hidden, but it still holds the year
    // that saving stores.
    for (bool begin : {true, false}) {
        const Row r = row(begin);
        r.date->setDate(pointDate(*r.point, r.fallback));
    }
}

void CDSTSettingDlg::initWithDst(const tagKestrin_DSTPoint *begin, const tagKestrin_DSTPoint *end)
{
    if (begin && end) {
        std::memcpy(&_dstPointBegin, begin, sizeof _dstPointBegin);
        std::memcpy(&_dstPointEnd, end, sizeof _dstPointEnd);
        // The begin point decides the mode of both.
        const bool week = _dstPointBegin.iWeek != 0;
        if (week)
            ui->radioButtonWeek->setChecked(true);
        else
            ui->radioButtonDate->setChecked(true);
        // setChecked emits toggled only when the button's state changes. When the dialog already
        // is in this mode, onSelectWeek does not run, so the visible controls are set here as
        // well.
        showMode(week);
        for (bool b : {true, false}) {
            const Row r = row(b);
            // Months count from 1 and positions from 0: month 3 selects position 2, while 0 or 13
            // leaves the list without a current item.
            selectIndex(r.month, r.point->iMonth - 1);
            if (week) {
                // Loaded for rules only: in date mode iWeek is 0 and has no entry in the list.
                selectIndex(r.index, r.point->iWeek - 1);
                selectWeekDay(r);
            }
            r.time->setTime(QTime(r.point->Hour, r.point->Minute, 0));
        }
        setDates();
        m_shownWeek = week;
        // Taken last and read from the controls, not from the points, because a control may show
        // something other than the value it was given. Taken before setDates, it would hold stale
        // dates and an untouched date would count as edited.
        m_shown[0] = shownIn(row(true));
        m_shown[1] = shownIn(row(false));
    }
    adjustSize();
}

CDSTSettingDlg::Shown CDSTSettingDlg::shownIn(const Row &r)
{
    return {r.month->currentIndex(), r.index->currentIndex(), r.weekDay->currentIndex(), r.date->date(),
            r.time->time()};
}

// Hands out the stored points; edits still in the controls are missing until onSaveConfig has run.
void CDSTSettingDlg::getDst(tagKestrin_DSTPoint *begin, tagKestrin_DSTPoint *end) const
{
    if (!begin || !end)
        return;
    std::memcpy(begin, &_dstPointBegin, sizeof _dstPointBegin);
    std::memcpy(end, &_dstPointEnd, sizeof _dstPointEnd);
}

void CDSTSettingDlg::onSelectWeek(bool checked)
{
    showMode(checked);
    if (checked)
        for (bool b : {true, false})
            selectWeekDay(row(b));
    // Resets both date fields from the stored points, so a date typed before the switch is lost.
    setDates();
}

// Writes one row's controls into its point. After a change from date to week mode, an untouched
// point of 20 May shows May, First and Saturday, and is stored as month 5, week 1, weekday 6.
void CDSTSettingDlg::saveRow(const Row &r, bool week, bool modeChanged, const Shown &shown)
{
    tagKestrin_DSTPoint &p = *r.point;
    const QDate date = r.date->date();
    // A field whose control the user left as it showed keeps what the point
    // held, also a value the control could not show (an hour of 25, a month
    // of 13); a change of mode writes the whole point.
    const auto changed = [modeChanged](bool differs) { return modeChanged || differs; };
    if (week) {
        // A list without a current item keeps what the point held: a rule
        // the lists cannot show is sent back as it came, and a week of 0
        // would turn both points into dates.
        if (r.month->currentIndex() >= 0 && changed(r.month->currentIndex() != shown.month))
            p.iMonth = r.month->currentIndex() + 1;
        if (r.index->currentIndex() >= 0 && changed(r.index->currentIndex() != shown.index))
            p.iWeek = r.index->currentIndex() + 1;
        if (r.weekDay->currentIndex() >= 0 && changed(r.weekDay->currentIndex() != shown.weekDay))
            p.iWeekDay = r.weekDay->currentIndex();
    } else if (changed(date != shown.date)) {
        // A week of 0 marks the point as a date, which is how initWithDst recognises the mode. A
        // rule for March 2024 on a Sunday, switched to a date and left untouched, is stored as
        // month 3, week 0, day 1.
        p.iMonth = date.month();
        p.iWeek = 0;
        p.iWeekDay = date.day();
    }
    // Runs in both modes, since a rule also carries a year and takes it from the hidden date
    // field.
    if (changed(date != shown.date))
        p.iYear = date.year();
    const QTime time = r.time->time();
    if (changed(time.hour() != shown.time.hour()))
        p.Hour = time.hour();
    if (changed(time.minute() != shown.time.minute()))
        p.Minute = time.minute();
}

// Reads the mode once and applies it to both rows. Accepting comes last, so the stored points are
// already up to date when the dialog closes.
void CDSTSettingDlg::onSaveConfig()
{
    const bool week = ui->radioButtonWeek->isChecked();
    const bool modeChanged = week != m_shownWeek;
    saveRow(row(true), week, modeChanged, m_shown[0]);
    saveRow(row(false), week, modeChanged, m_shown[1]);
    accept();
}
