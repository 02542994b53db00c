/*
 * Lets the operator edit a week's schedule as rows of half-hour cells and hands it back as time
 * sections. CAlarmPeriod keeps a working copy and a copy for Cancel, and gives each day to its own
 * row widget. The row turns the sections into cells when loaded and back into sections when OK
 * asks for them. Within a row, the press fixes the start column and the value to draw, moves only
 * update the drag shape, and the release commits the span or drops it.
 */
#include "calarmperiod.h"
#include "core/debuglog.h"

#include "ui_calarmperiod.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"
#include "shell/hourruler.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kTimeWidgetWidth = 550;
constexpr int kTimeWidgetHeight = 210;
// Left, top, right, bottom, in the order setContentsMargins takes them.
constexpr int kMargins[] = {20, 50, 20, 20};
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kLabelWidth = 80;
constexpr int kRulerHeight = 20;
constexpr int kDayLabelHeight = 25;
constexpr int kRowHeight = 14;
constexpr int kSetCellsColorId = 16;  // "#RecordRegular"
constexpr int kDaySeconds = 86400;
// Must divide the day into AlarmSchedule::kCells parts, 86400 / 1800 = 48: painting works in
// seconds while the mouse code works in cells.
constexpr int kCellSeconds = 1800;
const QRgb kBarColor = qRgb(155, 155, 155);
const QColor kDragColor(110, 110, 110, 100);
const QColor kGridColor(240, 240, 240);

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

// Indexed by the day's position in tsSchedule. QT_TRANSLATE_NOOP only marks the texts;
// buildWeekGrid translates them with tr(), whose context must stay CAlarmPeriod for the entries to
// be found.
const char *const kDayNames[NET_N_WEEKS] = {
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Sunday"),    QT_TRANSLATE_NOOP("CAlarmPeriod", "Monday"),
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Tuesday"),   QT_TRANSLATE_NOOP("CAlarmPeriod", "Wednesday"),
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Thursday"),  QT_TRANSLATE_NOOP("CAlarmPeriod", "Friday"),
    QT_TRANSLATE_NOOP("CAlarmPeriod", "Saturday"),
};

} // namespace

// ---------------------------------------------------------------------------
// CAlarmPeriod
// ---------------------------------------------------------------------------
CAlarmPeriod::CAlarmPeriod(QWidget *parent) : CBoxDialog(parent), ui(new Ui::CAlarmPeriod)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("BoxDialog_PeriodSettingDlg"));
    setFixedSize(scaled(kWidth), scaled(kHeight));
    ui->gridLayout_3->setContentsMargins(scaled(kMargins[0]), scaled(kMargins[1]), scaled(kMargins[2]),
                                         scaled(kMargins[3]));
    ui->timeWidget->setFixedSize(scaled(kTimeWidgetWidth), scaled(kTimeWidgetHeight));
    for (QToolButton *button : {ui->toolButtonOK, ui->toolButtonCancel}) {
        button->setFixedSize(scaled(kButtonWidth), scaled(kButtonHeight));
        // Both buttons end up with the same object name, so a lookup by name cannot tell them
        // apart; okButton() and cancelButton() can.
        button->setObjectName(QStringLiteral("CommonToolButton"));
    }
    // Placed once: showing it again keeps where the operator left it.
    BoxDialog::centreOnScreen(this);
    buildWeekGrid();
    connect(ui->toolButtonOK, &QToolButton::clicked, this, &CAlarmPeriod::onbtnOK);
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &CAlarmPeriod::onbtnCancel);
}

CAlarmPeriod::~CAlarmPeriod()
{
    delete ui;
}

QToolButton *CAlarmPeriod::okButton() const
{
    return ui->toolButtonOK;
}

QToolButton *CAlarmPeriod::cancelButton() const
{
    return ui->toolButtonCancel;
}

void CAlarmPeriod::buildWeekGrid()
{
    auto *grid = new QGridLayout(ui->timeWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(0);
    auto *weekPlan = new QLabel(tr("Week Plan"), ui->timeWidget);
    weekPlan->setFixedSize(scaled(kLabelWidth), scaled(kRulerHeight));
    grid->addWidget(weekPlan, 0, 0);
    auto *ruler = new CTimePeriodTextWidget(ui->timeWidget);
    ruler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ruler->setFixedHeight(scaled(kRulerHeight));
    grid->addWidget(ruler, 0, 1);
    // Grid row 0 holds the ruler, so day 0 sits on grid row 1. Rows are appended in day order
    // because m_days and tsSchedule are read with the same index.
    for (int day = 0; day < NET_N_WEEKS; ++day) {
        auto *name = new QLabel(tr(kDayNames[day]), ui->timeWidget);
        name->setFixedSize(scaled(kLabelWidth), scaled(kDayLabelHeight));
        grid->addWidget(name, day + 1, 0);
        auto *row = new CAlarmPeriodWeekDayWidget(day, ui->timeWidget);
        row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->setFixedHeight(scaled(kRowHeight));
        grid->addWidget(row, day + 1, 1);
        m_days << row;
    }
}

void CAlarmPeriod::setTimePeriod(const tagKestrin_WorkSheet *sheet, int)
{
    // The whole sheet is copied, so the caller's own may change or go away while the dialog is
    // open.
    if (sheet)
        std::memcpy(&m_period, sheet, sizeof m_period);
    else
        std::memset(&m_period, 0, sizeof m_period);
    m_oldPeriod = m_period;
    for (int day = 0; day < m_days.size(); ++day)
        m_days[day]->setTimeSection(m_period.tsSchedule[day]);
}

void CAlarmPeriod::onbtnOK()
{
    // A day the operator left alone keeps what the device sent, sections
    // the rows cannot show included.
    for (int day = 0; day < m_days.size(); ++day)
        if (m_days[day]->edited())
            m_days[day]->getTimeSection(m_period.tsSchedule[day]);
    // The days are written before accept(), and the signal comes last, so a slot reading m_period
    // gets the finished sheet. OK leaves m_oldPeriod as it was: call setTimePeriod before the next
    // showing, or Cancel would then return to the older sheet.
    accept();
    emit getAlarmPeriod();
}

void CAlarmPeriod::onbtnCancel()
{
    m_period = m_oldPeriod;
    // Reloading also renews each row's loaded cells, so an abandoned edit does not count as edited
    // at a later OK.
    for (int day = 0; day < m_days.size(); ++day)
        m_days[day]->setTimeSection(m_period.tsSchedule[day]);
    close();
}

// ---------------------------------------------------------------------------
// CAlarmPeriodWeekDayWidget
// ---------------------------------------------------------------------------
CAlarmPeriodWeekDayWidget::CAlarmPeriodWeekDayWidget(int day, QWidget *parent)
    : QWidget(parent), m_day(day), m_barHeight(int(float(kRowHeight) * CMainIni::GetGuiWidthScale()))
{
}

void CAlarmPeriodWeekDayWidget::setTimeSection(const tagKestrin_TimeSection *sections)
{
    m_cells = AlarmSchedule::cellsOfDay(sections);
    // Taken from the cells, not from the sections: edited() then compares half hours, and a
    // section with odd times does not look changed by itself.
    m_loaded = m_cells;
    // Drops a drag in progress, whose release would otherwise write into the newly loaded day.
    m_pressed = false;
    update();
}

int CAlarmPeriodWeekDayWidget::getTimeSection(tagKestrin_TimeSection *sections) const
{
    return AlarmSchedule::writeDay(m_cells, sections);
}

// Centres the bar: a height of 20 with a bar of 14 gives 3. A row lower than its bar gives a
// negative top, which is why the mouse and grid code raise it to 0.
int CAlarmPeriodWeekDayWidget::barTop() const
{
    return (height() - m_barHeight) / 2;
}

// Maps a pixel to its cell. At a width of 492 the usable 480 pixels make 10 per cell: x = 25 gives
// 19 * 48 / 480 = 1, and x = 486 gives 48, clamped to 47.
int CAlarmPeriodWeekDayWidget::columnAt(int x) const
{
    const int usable = width() - 2 * kMarginPx;
    if (usable <= 0)
        return 0;
    return std::clamp((x - kMarginPx) * AlarmSchedule::kCells / usable, 0, AlarmSchedule::kCells - 1);
}

int CAlarmPeriodWeekDayWidget::clampX(int x) const
{
    // The inner max keeps the upper bound from falling below the lower one in a very narrow row;
    // std::clamp is undefined for reversed bounds.
    return std::clamp(x, kMarginPx, std::max(kMarginPx, width() - kMarginPx));
}

QPoint CAlarmPeriodWeekDayWidget::cellCenter(int cell) const
{
    const int usable = width() - 2 * kMarginPx;
    // Both edges come from the cell number rather than from a rounded cell width, so rounding does
    // not add up along the row. With 480 usable pixels cell 1 spans 16 to 26 and its centre is 21.
    const int x0 = kMarginPx + cell * usable / AlarmSchedule::kCells;
    const int x1 = kMarginPx + (cell + 1) * usable / AlarmSchedule::kCells;
    return QPoint((x0 + x1) / 2, height() / 2);
}

void CAlarmPeriodWeekDayWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    const int top = std::max(barTop(), 0);
    if (!(p.x() > kMarginPx && p.x() < width() - kMarginPx && p.y() > top && p.y() < top + m_barHeight))
        return;
    m_pressPos = p;
    m_pressColumn = columnAt(p.x());
    m_drawValue = !m_cells[size_t(m_pressColumn)];
    // An x of -1 means no move yet, so a plain click paints no drag shape. clampX never returns
    // less than kMarginPx, so a real move cannot produce it.
    m_currentPos = QPoint(-1, 0);
    m_pressed = true;
    update();
}

void CAlarmPeriodWeekDayWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    m_currentPos = QPoint(clampX(p.x()), p.y());
    update();
}

void CAlarmPeriodWeekDayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    const QPoint p = event->position().toPoint();
    const int releaseColumn = columnAt(clampX(p.x()));
    // The span is drawn into a copy, so a result over the limit can be refused with m_cells
    // untouched.
    AlarmSchedule::DayCells scratch = m_cells;
    // Released a bar height or more above the row: the drag is given up.
    if (p.y() > -m_barHeight) {
        // Orders the ends, so dragging leftwards works too: pressed at cell 10 and released at 4,
        // cells 4 to 10 change, 02:00 to 05:30.
        const int from = std::min(m_pressColumn, releaseColumn);
        const int to = std::max(m_pressColumn, releaseColumn);
        for (int c = from; c <= to; ++c)
            scratch[size_t(c)] = m_drawValue;
    }
    // Clearing can break the limit as well: cutting the middle out of one of four runs makes five.
    // A day loaded with six runs takes an edit only if at most four remain.
    if (AlarmSchedule::runCount(scratch) > AlarmSchedule::kMaxEditedRuns)
        FancyMessageBox::showMessage(tr("Section Limit"));
    else
        m_cells = scratch;
    m_pressed = false;
    update();
}

void CAlarmPeriodWeekDayWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int usable = width() - 2 * kMarginPx;
    const int top = barTop();
    painter.fillRect(QRect(kMarginPx, top, usable, m_barHeight), QColor(kBarColor));

    const QColor set = CStyleManager::color(kSetCellsColorId);
    for (int c = 0; c < AlarmSchedule::kCells; ++c) {
        if (!m_cells[size_t(c)])
            continue;
        // In seconds of the day, as the device counts.
        const int x0 = kMarginPx + int(qint64(kCellSeconds) * c * usable / kDaySeconds);
        // The right edge is the next cell's left edge by the same formula, so neighbouring cells
        // meet without gap or overlap. The qint64 product keeps wide rows from overflowing an int.
        const int x1 = kMarginPx + int(qint64(kCellSeconds) * (c + 1) * usable / kDaySeconds);
        painter.fillRect(QRect(x0, top + 1, x1 - x0, m_barHeight - 1), set);
    }

    if (m_pressed && m_currentPos.x() != -1) {
        painter.setPen(kDragColor);
        painter.setBrush(kDragColor);
        // A drag without width or height has no area to fill, so it is drawn as a line.
        if (m_pressPos.x() == m_currentPos.x() || m_pressPos.y() == m_currentPos.y())
            painter.drawLine(m_pressPos, m_currentPos);
        else
            painter.drawRect(QRect(m_pressPos, QSize(m_currentPos.x() - m_pressPos.x(),
                                                     m_currentPos.y() - m_pressPos.y())));
    }

    // The grid is painted last so that its lines stay visible over the set cells and the drag
    // shape.
    painter.setPen(kGridColor);
    painter.setBrush(Qt::NoBrush);
    const int gridTop = std::max(top, 0);
    painter.drawLine(kMarginPx, gridTop, width() - kMarginPx, gridTop);
    painter.drawLine(kMarginPx, gridTop + m_barHeight, width() - kMarginPx, gridTop + m_barHeight);
    // Runs up to and including kCells, since 48 cells need 49 lines.
    for (int j = 0; j <= AlarmSchedule::kCells; ++j) {
        const int x = kMarginPx + j * usable / AlarmSchedule::kCells;
        painter.drawLine(x, gridTop, x, gridTop + m_barHeight);
    }
}
