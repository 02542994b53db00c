// One day of a typed recording schedule: 48 half-hour cells in each of up to
// three type rows (Normal, Smart alert, Alarm, or whatever bits the owner
// gives the rows), painted in the skin's record colours and edited by
// dragging a rectangle with the left button.
//
// The day converts to and from the record plan's periods (seconds of the
// day, one type mask each).  A "section" is a distinct (start, end) pair
// among the runs of set cells of all rows; runs that are equal in several
// rows make one section with several bits.  A drag that would leave more
// sections than the owner allows is refused with "Section Limit".
//
// The pure conversions live in TimePeriodCells so they can be used and
// tested without a widget.
#pragma once

#include "kestrinclient.h"

#include <QPoint>
#include <QWidget>
#include <array>

namespace TimePeriodCells {

constexpr int kRows = 3;
constexpr int kCells = 48;        // half hours
constexpr int kCellMinutes = 30;
constexpr int kDayMinutes = 1440;
constexpr int kLastSecond = 86399; // stands for 24:00
constexpr int kMaxPeriods = 6;     // entries of a record-plan day

using Cells = std::array<std::array<quint8, kCells>, kRows>;

struct Section
{
    int typeMask = 0;
    int startMinute = 0;
    int endMinute = 0; // exclusive; 1440 is the end of the day
};

// The day's sections in the order found (row 0 first, each row from cell 0);
// -1 when more than maxSections distinct runs exist, else their number.
int collectSections(const Cells &cells, const std::array<int, kRows> &typeBits, int maxSections,
                    std::array<Section, kMaxPeriods> *out);

// Cells of a record-plan day: every entry whose start lies before its end
// sets, in each row whose bit it carries, the cells from start / 30 up to
// (not including) end / 30 minutes; an end in minute 1439 counts as 1440.
// nPeriodNum is not consulted.
Cells fromRecordPlanDay(const tagKestrin_RecordPlanTimeInfo &day, const std::array<int, kRows> &typeBits);

// Cells of a device day: sections from hours and minutes (enable flags and
// seconds are not read), the same way as record-plan periods.
Cells fromTimeSections(const Kestrin_TimeSection sections[kMaxPeriods], const unsigned int typeMask[kMaxPeriods],
                       const std::array<int, kRows> &typeBits);

// The device day of the cells: enabled sections with their masks, an end of
// the day as 24:00:00, the rest zero.  Returns as toRecordPlanDay; on -1 the
// caller's arrays are left as they were.
int toTimeSections(const Cells &cells, const std::array<int, kRows> &typeBits, int maxSections,
                   Kestrin_TimeSection sections[kMaxPeriods], unsigned int typeMask[kMaxPeriods]);

// The record-plan day of the cells.  Returns the number of periods, 0 for
// an empty day; -1 when the day needs more than maxSections periods, and
// then *day is left as it was, so a day that cannot be written is never
// replaced by an empty one.
int toRecordPlanDay(const Cells &cells, const std::array<int, kRows> &typeBits, int maxSections,
                    tagKestrin_RecordPlanTimeInfo *day);

} // namespace TimePeriodCells

class CTimePeriodWeekDayWidget : public QWidget
{
    Q_OBJECT
public:
    // nWeekDay: 0 = Sunday ... 6 = Saturday, reported by the release signal.
    explicit CTimePeriodWeekDayWidget(int nWeekDay, QWidget *parent = nullptr);

    void setTopMargin(int margin);
    // Rows shown (1 to 3), most sections a day (1 to 6) and the type bit of
    // each row (0 to 31).  Leaves the cells as they are.
    void initTimeConfig(int nShowCount, int nMaxSection, const int nBit[3]);

    // Fills the cells from one device day; returns 1.
    int setTimeSection(const Kestrin_TimeSection sections[TimePeriodCells::kMaxPeriods],
                       const unsigned int typeMask[TimePeriodCells::kMaxPeriods]);
    // Writes the day as device sections; see toTimeSections.
    int getTimeSection(Kestrin_TimeSection sections[TimePeriodCells::kMaxPeriods],
                       unsigned int typeMask[TimePeriodCells::kMaxPeriods]) const;

    // Fills the cells from one record-plan day; returns 1.  Does not repaint
    // by itself.
    int setRecordPlanTimeInfo(const tagKestrin_RecordPlanTimeInfo *info);
    // Writes the day as record-plan periods; see toRecordPlanDay.
    int getRecordPlanTimeInfo(tagKestrin_RecordPlanTimeInfo *info) const;

    int weekDay() const { return m_nWeekDay; }
    int showCount() const { return m_nShowCount; }
    int maxSection() const { return m_nMaxSection; }
    const TimePeriodCells::Cells &cells() const { return m_cells; }

    // Where cell (row, cell) lies on the widget: its centre.  For owners and
    // tests that drive the mouse.
    QPoint cellCenter(int row, int cell) const;

signals:
    void mouseReleaseWeekDayWidget(int nWeekDay);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int cellAreaWidth() const;
    int freeHeight() const;
    int rowsTop() const;
    int rowAt(int y) const;
    int cellAt(int x) const;
    int xOfSecond(int second) const;
    int clampX(int x) const;
    std::array<int, TimePeriodCells::kRows> typeBits() const;

    int m_nLeftMargin = 6;
    int m_nRightMargin = 6;
    int m_nTopMargin = 0;
    int m_nRowHeight = 14;
    QPoint m_pressPos;
    QPoint m_movePos;
    bool m_bPressed = false;
    std::array<int, TimePeriodCells::kRows> m_nColorId{16, 17, 18};
    TimePeriodCells::Cells m_cells{};
    std::array<int, TimePeriodCells::kRows> m_nTypeBit{0, 2, 1};
    int m_nPressRow = 0;
    int m_nPressCell = 0;
    int m_nDrawValue = 1;
    int m_nWeekDay = 0;
    int m_nShowCount = 3;
    int m_nMaxSection = 4;
};
