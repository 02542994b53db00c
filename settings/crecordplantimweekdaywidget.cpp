/*
 * Paints one day of a week plan from a stored copy. Each paint takes the current size through
 * geometryNow() and feeds it to pure functions that turn rows, hours and seconds into rectangles
 * and lines. The order is background, periods, grid, so the lines stay visible over the fills.
 * iniDlg() only stores the plan and requests no repaint itself.
 */
#include "crecordplantimweekdaywidget.h"
#include "ui_crecordplantimweekdaywidget.h"

#include "settings/settingsscale.h"
#include "shell/cstylemanager.h"

#include <QPainter>

namespace RecordPlanTimeline {

namespace {
constexpr int kGridHalfHours = 48;
constexpr int kBackgroundColour = 14;
}

// The right and bottom edges stop short of the next grid line. With a width of 252 and a margin of
// 6, hour 1 gives left 240 * 1 / 24 + 7 = 17 and right 26, so pixels 17 to 25 are filled between
// the lines at 16 and 26.
QRect backgroundCell(const Geometry &g, int row, int hour)
{
    const int u = g.usableWidth();
    const int top = g.textHeight + g.periodHeight + row * g.rowHeight + g.spareHeight() / 2 + 1;
    const int bottom = g.textHeight + g.periodHeight + (row + 1) * g.rowHeight + g.spareHeight() / 2;
    const int left = u * hour / kHours + g.margin + 1;
    const int right = (hour + 1) * u / kHours + g.margin;
    return QRect(left, top, right - left, bottom - top);
}

QRect periodRect(const Geometry &g, int row, int startSec, int endSec)
{
    if (startSec == endSec)
        return {};
    // 64 bits, because seconds times pixels can outgrow an int: 86400 times 24856 already does.
    // With 240 usable pixels, 28800 to 43200 (08:00 to 12:00) becomes 80 to 120 before the margin
    // is added.
    const qint64 u = g.usableWidth();
    const int top = g.textHeight + g.periodHeight + row * g.rowHeight + g.spareHeight() / 2 + 1;
    const int bottom = g.textHeight + g.periodHeight + (row + 1) * g.rowHeight + g.spareHeight() / 2;
    const int left = int(startSec * u / kDaySeconds) + g.margin;
    const int right = int(endSec * u / kDaySeconds) + g.margin;
    return QRect(left, top, right - left, bottom - top);
}

QList<QLine> gridLines(const Geometry &g)
{
    const int spare = qMax(0, g.spareHeight());
    const int top = g.textHeight + g.periodHeight + spare / 2;
    const int u = g.usableWidth();
    QList<QLine> lines;
    for (int k = 0; k <= kRows; ++k) {
        const int y = top + k * g.rowHeight;
        lines << QLine(g.margin, y, g.width - g.margin, y);
    }
    for (int m = 0; m <= kHours; ++m) {
        // Equals u * m / 24, the same rounding as the cells use, so lines and cell edges agree at
        // any width.
        const int x = g.margin + u * 2 * m / kGridHalfHours;
        lines << QLine(x, top, x, top + kRows * g.rowHeight);
    }
    return lines;
}

} // namespace RecordPlanTimeline

using namespace RecordPlanTimeline;

namespace {
constexpr int kRowColours[kRows] = {16, 17, 18};
constexpr int kHourSeconds = 3600;
const QColor kGridColour(240, 240, 240);
} // namespace

CRecordPlanTimWeekDayWidget::CRecordPlanTimWeekDayWidget(int weekDay, QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::CRecordPlanTimWeekDayWidget>()), m_nWeekDay(weekDay)
{
    ui->setupUi(this);
    for (int i = 0; i <= kHours; ++i)
        m_nTimePeriod[size_t(i)] = i * kHourSeconds;
    m_nTimeItemHeight = SettingsScale::gui(14);
}

CRecordPlanTimWeekDayWidget::~CRecordPlanTimWeekDayWidget() = default;

int CRecordPlanTimWeekDayWidget::iniDlg(const tagKestrin_RecordPlanTime &plan)
{
    m_recordPlanTime = plan;
    return 1;
}

Geometry CRecordPlanTimWeekDayWidget::geometryNow() const
{
    Geometry g;
    g.width = width();
    g.height = height();
    g.textHeight = m_nTimeTextHeight;
    g.periodHeight = m_nTimePeriodHeight;
    g.margin = m_nTimeBeginSpaceX;
    g.rowHeight = m_nTimeItemHeight;
    return g;
}

void CRecordPlanTimWeekDayWidget::paintEvent(QPaintEvent *event)
{
    updateWidget();
    QWidget::paintEvent(event);
}

int CRecordPlanTimWeekDayWidget::updateWidget()
{
    // Qt allows a painter on a widget only inside its paint event, so paintEvent() is the place to
    // call this from.
    QPainter painter(this);
    paintPeriodTimeBackgroud(painter);
    // A day outside 0 to 6 shows the empty grid. The type is a bit set: 5 holds 4 and 1 and fills
    // rows 0 and 2.
    if (m_nWeekDay >= 0 && m_nWeekDay < 7) {
        // All six periods, whatever the count says.
        for (const auto &period : m_recordPlanTime.stRecordPanInfo[m_nWeekDay].stRecordPlanInfoDay)
            for (int row = 0; row < kRows; ++row)
                if (period.nRecordType & kRowTypeBits[size_t(row)])
                    paintPeriodTimeByType(painter, row, period.nStartTime, period.nEndTime);
    }
    paintTimeLine(painter);
    return 1;
}

void CRecordPlanTimWeekDayWidget::paintPeriodTimeBackgroud(QPainter &painter)
{
    const Geometry g = geometryNow();
    const QColor colour = CStyleManager::color(kBackgroundColour);
    for (int row = 0; row < kRows; ++row)
        for (int hour = 0; hour < kHours; ++hour)
            painter.fillRect(backgroundCell(g, row, hour), colour);
}

void CRecordPlanTimWeekDayWidget::paintPeriodTimeByType(QPainter &painter, int row, int startSec, int endSec)
{
    const QRect rect = periodRect(geometryNow(), row, startSec, endSec);
    // isEmpty() also drops periods that end before they start or round to no width.
    if (!rect.isEmpty())
        painter.fillRect(rect, CStyleManager::color(kRowColours[row]));
}

void CRecordPlanTimWeekDayWidget::paintTimeLine(QPainter &painter)
{
    painter.setPen(kGridColour);
    painter.drawLines(gridLines(geometryNow()));
}
