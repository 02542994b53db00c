/*
 * Keeps one day as rows of half-hour cells, converts it to and from two period formats, and lets
 * the user paint it with the mouse. Reading goes through setRun(), which turns minutes into cells;
 * writing goes through collectSections(), which turns runs of cells back into minutes and enforces
 * the section limit. A drag only records positions until the release, which edits a copy of the
 * cells and adopts it if collectSections() accepts it. Painting and mouse handling share the same
 * geometry helpers, so a click lands on the cell that is drawn there.
 */
#include "ctimeperiodweekdaywidget.h"

#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace TimePeriodCells {

int collectSections(const Cells &cells, const std::array<int, kRows> &typeBits, int maxSections,
                    std::array<Section, kMaxPeriods> *out)
{
    // The result array has kMaxPeriods entries, so a larger limit is cut to that.
    const int limit = qBound(0, maxSections, kMaxPeriods);
    std::array<Section, kMaxPeriods> found{};
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
        const int bit = 1 << typeBits[row];
        int start = -1;
        // Runs one step past the last cell, where set is false, so a run reaching midnight is
        // closed with end 1440. Cells 16 and 17 alone give start 480 and end 540, which is 8:00 to
        // 9:00.
        for (int k = 0; k <= kCells; ++k) {
            const bool set = k < kCells && cells[row][k];
            if (set && start < 0) {
                start = k * kCellMinutes;
                continue;
            }
            if (set || start < 0)
                continue;
            const int end = k * kCellMinutes;
            bool merged = false;
            // Only an identical run is merged: 8:00 to 9:00 in two rows is one section with two
            // bits, but 8:00 to 9:00 and 8:00 to 10:00 are two. The search comes before the limit
            // test, so a merged run never uses up a place.
            for (int i = 0; i < count; ++i)
                if (found[i].startMinute == start && found[i].endMinute == end) {
                    found[i].typeMask |= bit;
                    merged = true;
                    break;
                }
            if (!merged) {
                if (count >= limit)
                    return -1;
                found[count++] = {bit, start, end};
            }
            start = -1;
        }
    }
    // Reached only on success; after -1 the caller's array is unchanged.
    if (out)
        *out = found;
    return count;
}

namespace {

// Sets the cells of a section in every row whose bit the mask carries;
// start and end in minutes, cut down to half hours.
// A time of day in minutes from a record's hours and minutes, which a
// device may fill with anything: bounded to just outside the day, where the
// cells end anyway.
int minuteOfDay(qint64 hours, qint64 minutes)
{
    // 99 hours make 5940 minutes and come out as 1441, which setRun() then cuts to 1440. The
    // 64-bit sum keeps large hour values from overflowing.
    return int(qBound(qint64(-1), hours * 60 + minutes, qint64(kDayMinutes + 1)));
}

// Sets cells and clears none, so overlapping periods add up.
void setRun(Cells *cells, const std::array<int, kRows> &typeBits, unsigned int mask, int start, int end)
{
    // Only the day has cells.
    start = qBound(0, start, kDayMinutes);
    end = qBound(0, end, kDayMinutes);
    if (start >= end)
        return;
    for (int row = 0; row < kRows; ++row) {
        if (!(mask & (1u << typeBits[row])))
            continue;
        // Both ends round down: 8:15 to 9:45 is 495 to 585 and sets cells 16 to 18, that is 8:00
        // to 9:30. A period lying within one half hour sets nothing.
        for (int k = start / kCellMinutes; k < end / kCellMinutes; ++k)
            if (k >= 0 && k < kCells)
                (*cells)[row][k] = 1;
    }
}

} // namespace

Cells fromRecordPlanDay(const tagKestrin_RecordPlanTimeInfo &day, const std::array<int, kRows> &typeBits)
{
    Cells cells{};
    for (const tagKestrin_RecordPlanTimeInfo_Day &period : day.stRecordPlanInfoDay) {
        int end = period.nEndTime / 60;
        // The end of the day is stored as second 86399, which is minute 1439. Unchanged, it would
        // divide down to cell 47 as the exclusive end and lose the last half hour.
        if (end == kDayMinutes - 1)
            end = kDayMinutes;
        setRun(&cells, typeBits, unsigned(period.nRecordType), period.nStartTime / 60, end);
    }
    return cells;
}

Cells fromTimeSections(const Kestrin_TimeSection sections[kMaxPeriods], const unsigned int typeMask[kMaxPeriods],
                       const std::array<int, kRows> &typeBits)
{
    Cells cells{};
    for (int i = 0; i < kMaxPeriods; ++i)
        setRun(&cells, typeBits, typeMask[i], minuteOfDay(sections[i].startHour, sections[i].startMinute),
               minuteOfDay(sections[i].endHour, sections[i].endMinute));
    return cells;
}

int toTimeSections(const Cells &cells, const std::array<int, kRows> &typeBits, int maxSections,
                   Kestrin_TimeSection sections[kMaxPeriods], unsigned int typeMask[kMaxPeriods])
{
    std::array<Section, kMaxPeriods> found{};
    const int count = collectSections(cells, typeBits, maxSections, &found);
    if (count < 0)
        return count;
    // Walks all the entries, not just the used ones, so nothing from an earlier day remains behind
    // the last section.
    for (int i = 0; i < kMaxPeriods; ++i) {
        sections[i] = {};
        typeMask[i] = 0;
        if (i >= count)
            continue;
        // Minute 570 becomes 9:30:00, and 1440 becomes 24:00:00.
        sections[i] = {1, found[i].startMinute / 60, found[i].startMinute % 60, 0,
                       found[i].endMinute / 60, found[i].endMinute % 60, 0};
        typeMask[i] = unsigned(found[i].typeMask);
    }
    return count;
}

int toRecordPlanDay(const Cells &cells, const std::array<int, kRows> &typeBits, int maxSections,
                    tagKestrin_RecordPlanTimeInfo *day)
{
    std::array<Section, kMaxPeriods> sections{};
    const int count = collectSections(cells, typeBits, maxSections, &sections);
    // Without a target the count is still returned, so a caller can ask how many periods are
    // needed.
    if (count < 0 || !day)
        return count;
    *day = {};
    day->nPeriodNum = count;
    for (int i = 0; i < count; ++i) {
        tagKestrin_RecordPlanTimeInfo_Day &period = day->stRecordPlanInfoDay[i];
        period.nRecordType = sections[i].typeMask;
        period.nStartTime = sections[i].startMinute * 60;
        // The counterpart of the 1439 rule in fromRecordPlanDay(): a day ending at 24:00 survives
        // being written and read again.
        period.nEndTime = sections[i].endMinute == kDayMinutes ? kLastSecond : sections[i].endMinute * 60;
    }
    return count;
}

} // namespace TimePeriodCells

using namespace TimePeriodCells;

CTimePeriodWeekDayWidget::CTimePeriodWeekDayWidget(int nWeekDay, QWidget *parent)
    : QWidget(parent)
    , m_nWeekDay(nWeekDay)
{
}

void CTimePeriodWeekDayWidget::setTopMargin(int margin)
{
    m_nTopMargin = margin;
}

void CTimePeriodWeekDayWidget::initTimeConfig(int nShowCount, int nMaxSection, const int nBit[3])
{
    m_nShowCount = qBound(1, nShowCount, kRows);
    m_nMaxSection = qBound(1, nMaxSection, kMaxPeriods);
    // Reads three entries from nBit even when fewer rows are shown. The bound keeps the later
    // shifts within 32 bits.
    for (int row = 0; row < kRows; ++row)
        m_nTypeBit[row] = qBound(0, nBit[row], 31);
}

std::array<int, kRows> CTimePeriodWeekDayWidget::typeBits() const
{
    return m_nTypeBit;
}

int CTimePeriodWeekDayWidget::setTimeSection(const Kestrin_TimeSection sections[kMaxPeriods],
                                             const unsigned int typeMask[kMaxPeriods])
{
    // A missing array empties the day instead of keeping the old one.
    m_cells = (sections && typeMask) ? fromTimeSections(sections, typeMask, m_nTypeBit) : Cells{};
    return 1;
}

int CTimePeriodWeekDayWidget::getTimeSection(Kestrin_TimeSection sections[kMaxPeriods],
                                             unsigned int typeMask[kMaxPeriods]) const
{
    if (!sections || !typeMask)
        return collectSections(m_cells, m_nTypeBit, m_nMaxSection, nullptr);
    return toTimeSections(m_cells, m_nTypeBit, m_nMaxSection, sections, typeMask);
}

int CTimePeriodWeekDayWidget::setRecordPlanTimeInfo(const tagKestrin_RecordPlanTimeInfo *info)
{
    m_cells = info ? fromRecordPlanDay(*info, m_nTypeBit) : Cells{};
    return 1;
}

int CTimePeriodWeekDayWidget::getRecordPlanTimeInfo(tagKestrin_RecordPlanTimeInfo *info) const
{
    return toRecordPlanDay(m_cells, m_nTypeBit, m_nMaxSection, info);
}

// ---- geometry -----------------------------------------------------------------

int CTimePeriodWeekDayWidget::cellAreaWidth() const
{
    // At least 1, because cellAt() divides by it.
    return qMax(1, width() - m_nLeftMargin - m_nRightMargin);
}

int CTimePeriodWeekDayWidget::freeHeight() const
{
    return qMax(0, height() - m_nTopMargin - m_nShowCount * m_nRowHeight);
}

int CTimePeriodWeekDayWidget::rowsTop() const
{
    // Centres the rows in the space below the margin: at height 100 with no margin, three rows of
    // 14 leave 58 free, so they start at 29.
    return m_nTopMargin + freeHeight() / 2;
}

int CTimePeriodWeekDayWidget::rowAt(int y) const
{
    // Truncating division, so a point just above the rows counts as row 0.
    return (y - freeHeight() / 2 - m_nTopMargin) / m_nRowHeight;
}

int CTimePeriodWeekDayWidget::cellAt(int x) const
{
    // At a width of 492 the area is 480, or 10 pixels a cell, so x = 27 gives cell 2. Only the
    // upper end is bounded here; the mouse handlers bound the lower one.
    const int cell = ((x - m_nLeftMargin) * kCells) / cellAreaWidth();
    return qMin(cell, kCells - 1);
}

int CTimePeriodWeekDayWidget::xOfSecond(int second) const
{
    // Multiplied in 64 bits, as the product would pass the 32-bit range at widths above 24855.
    return int((qint64(cellAreaWidth()) * second) / 86400) + m_nLeftMargin;
}

int CTimePeriodWeekDayWidget::clampX(int x) const
{
    return qBound(m_nLeftMargin, x, width() - m_nLeftMargin);
}

QPoint CTimePeriodWeekDayWidget::cellCenter(int row, int cell) const
{
    const int left = xOfSecond(cell * kCellMinutes * 60);
    const int right = xOfSecond((cell + 1) * kCellMinutes * 60);
    return QPoint((left + right) / 2, rowsTop() + row * m_nRowHeight + m_nRowHeight / 2);
}

// ---- mouse --------------------------------------------------------------------

void CTimePeriodWeekDayWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const int top = rowsTop();
    if (pos.x() <= m_nLeftMargin || pos.x() >= width() - m_nLeftMargin || pos.y() <= top
        || pos.y() >= top + m_nShowCount * m_nRowHeight)
        return;
    m_pressPos = pos;
    // An x of -1 means no move yet, and paintEvent() then draws no band. clampX() never returns
    // less than the left margin, so a real move cannot look like this.
    m_movePos = QPoint(-1, 0);
    m_nPressRow = qBound(0, rowAt(pos.y()), m_nShowCount - 1);
    m_nPressCell = qBound(0, cellAt(pos.x()), kCells - 1);
    // The pressed cell decides for the whole rectangle: starting on a set cell erases, starting on
    // an empty one fills.
    m_nDrawValue = m_cells[m_nPressRow][m_nPressCell] ? 0 : 1;
    m_bPressed = true;
    update();
}

void CTimePeriodWeekDayWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bPressed || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    const QPoint pos = event->position().toPoint();
    m_movePos = QPoint(clampX(pos.x()), pos.y());
    update();
}

void CTimePeriodWeekDayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // A press outside the rows never set m_bPressed, so its release edits nothing.
    if (event->button() != Qt::LeftButton || !m_bPressed)
        return QWidget::mouseReleaseEvent(event);
    const QPoint pos = event->position().toPoint();
    const int releaseRow = rowAt(pos.y());
    const int releaseCell = qBound(0, cellAt(clampX(pos.x())), kCells - 1);

    Cells working = m_cells;
    const int firstRow = qMin(m_nPressRow, releaseRow);
    const int lastRow = qMax(m_nPressRow, releaseRow);
    const int firstCell = qMin(m_nPressCell, releaseCell);
    const int lastCell = qMax(m_nPressCell, releaseCell);
    // The release row may lie outside the rows, and the loop cuts it: from row 1 to a release at
    // row 5, with three shown, rows 1 and 2 change.
    for (int row = qMax(firstRow, 0); row <= qMin(lastRow, m_nShowCount - 1); ++row)
        for (int cell = firstCell; cell <= lastCell && cell < kCells; ++cell)
            working[row][cell] = quint8(m_nDrawValue);

    // The limit holds for the whole day after the drag, over every row.
    if (collectSections(working, m_nTypeBit, m_nMaxSection, nullptr) >= 0)
        m_cells = working;
    else
        FancyMessageBox::showMessage(tr("Section Limit"));
    m_bPressed = false;
    // Sent after a refused drag as well, so it does not prove that the cells changed.
    emit mouseReleaseWeekDayWidget(m_nWeekDay);
    update();
}

// ---- painting -----------------------------------------------------------------

void CTimePeriodWeekDayWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = cellAreaWidth();
    const int top = rowsTop();
    for (int row = 0; row < m_nShowCount; ++row) {
        const int y = top + row * m_nRowHeight;
        p.fillRect(QRect(m_nLeftMargin, y, w, m_nRowHeight), QColor(155, 155, 155));
        const QColor colour = CStyleManager::color(m_nColorId[row]);
        for (int k = 0; k < kCells; ++k) {
            if (!m_cells[row][k])
                continue;
            const int left = xOfSecond(k * kCellMinutes * 60);
            // The right edge is the next cell's left edge, so rounding leaves no gaps between
            // neighbouring cells.
            const int right = xOfSecond((k + 1) * kCellMinutes * 60);
            p.fillRect(QRect(left, y + 1, right - left, m_nRowHeight - 1), colour);
        }
    }
    if (m_bPressed && m_movePos.x() != -1) {
        const QColor band(110, 110, 110, 100);
        if (m_pressPos.x() == m_movePos.x() || m_pressPos.y() == m_movePos.y()) {
            p.setPen(band);
            p.drawLine(m_pressPos, m_movePos);
        } else {
            // Normalised because a drag may run up or to the left.
            p.fillRect(QRect(m_pressPos, m_movePos).normalized(), band);
        }
    }
    // The grid comes last, so its lines stay visible over the cells and the band.
    p.setPen(QColor(240, 240, 240));
    for (int i = 0; i <= m_nShowCount; ++i) {
        const int y = top + i * m_nRowHeight;
        p.drawLine(m_nLeftMargin, y, m_nLeftMargin + w, y);
    }
    for (int i = 0; i <= kCells; ++i) {
        // The same position as xOfSecond() for cell i, since a half hour is 1/48 of the day; the
        // lines therefore meet the cell edges.
        const int x = i * w / kCells + m_nLeftMargin;
        p.drawLine(x, top, x, top + m_nShowCount * m_nRowHeight);
    }
}
