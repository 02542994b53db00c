// One day of a record-plan week, painted read-only: three type rows (Normal,
// Smart alert, Alarm) of 24 hour cells over a shaded background, the day's
// periods in their type's colour and a light grid on top.  The rows stand
// vertically centred with a margin left and right.  The geometry comes from
// pure functions so it can be checked without painting.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QLine>
#include <QList>
#include <QRect>
#include <QWidget>

#include <array>
#include <memory>

namespace Ui {
class CRecordPlanTimWeekDayWidget;
}

namespace RecordPlanTimeline {

constexpr int kRows = 3;
constexpr int kHours = 24;
constexpr int kDaySeconds = 86400;
// Record type bits and the row each fills: Normal, Smart alert, Alarm.
constexpr std::array<int, kRows> kRowTypeBits{4, 2, 1};

struct Geometry {
    int width = 0;
    int height = 0;
    int textHeight = 0;    // T: top offset of the rows
    int periodHeight = 0;  // P: second top offset
    int margin = 6;        // B: left and right margin
    int rowHeight = 14;    // R: height of one type row

    int usableWidth() const { return width - 2 * margin; }            // U
    int spareHeight() const { return height - textHeight - periodHeight - kRows * rowHeight; } // S
};

// The background cell of an hour in a row (the grid shows in its one-pixel
// gap at the left and top).
QRect backgroundCell(const Geometry &g, int row, int hour);
// The fill of a period from `startSec` to `endSec` in a row; empty when the
// period is.
QRect periodRect(const Geometry &g, int row, int startSec, int endSec);
// The four horizontal and the 25 vertical grid lines.
QList<QLine> gridLines(const Geometry &g);

} // namespace RecordPlanTimeline

class CRecordPlanTimWeekDayWidget : public QWidget
{
    Q_OBJECT

public:
    // weekDay: 0 = Sunday ... 6 = Saturday.
    explicit CRecordPlanTimWeekDayWidget(int weekDay, QWidget *parent = nullptr);
    ~CRecordPlanTimWeekDayWidget() override;

    // Copies the week plan; the next paint shows it.
    int iniDlg(const tagKestrin_RecordPlanTime &plan);
    int weekDay() const { return m_nWeekDay; }
    RecordPlanTimeline::Geometry geometryNow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int updateWidget();
    void paintPeriodTimeBackgroud(QPainter &painter);
    void paintPeriodTimeByType(QPainter &painter, int row, int startSec, int endSec);
    void paintTimeLine(QPainter &painter);

    std::unique_ptr<Ui::CRecordPlanTimWeekDayWidget> ui;
    std::array<int, RecordPlanTimeline::kHours + 1> m_nTimePeriod{};
    int m_nWeekDay = 0;
    bool m_bShowTimeText = false;
    int m_nTimeTextWidth = 0;
    int m_nTimeTextHeight = 0;
    int m_nTimeBeginSpaceX = 6;
    int m_nTimeEndSpaceX = 6;
    int m_nTimePeriodHeight = 0;
    int m_nTimeItemHeight = 14;
    tagKestrin_RecordPlanTime m_recordPlanTime{};
};
