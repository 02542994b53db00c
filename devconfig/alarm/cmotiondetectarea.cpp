/*
 * Lets the user mark cells on a still picture and paints the result. SetGridRowCol must accept a
 * size first, since it derives the cell sizes that drawing and dragging rely on. A press goes
 * through pressAt and a move through dragStep, which turn points into cells by the hit test; the
 * derived class then changes m_ayRgn and repaints. paintEvent draws the picture and lets the
 * derived DrawGrid lay the cells or the outline over it. The two derived classes differ in what a
 * drag does to the cells and in how they treat the picture file.
 */
#include "cmotiondetectarea.h"

#include "shell/cstylemanager.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kGridPenPx = 3;
constexpr int kOutlinePenPx = 2;

// The index of the span that holds v when `extent` is cut into `count`
// equal spans (integer division, the last reaching to `extent`); a value on
// a boundary belongs to the span before it.
int spanAt(int v, int extent, int count)
{
    if (count <= 0)
        return -1;
    // An extent of 330 cut into 16 spans has a step of 20: 20 falls in span 0, 21 in span 1, and
    // 325 in span 15, which runs from 300 to 330. Values below 0 or above 330 give -1.
    const int step = extent / count;
    for (int i = 0; i < count; ++i) {
        const int low = step * i;
        const int high = i == count - 1 ? extent : (i + 1) * step;
        if (low <= v && v <= high)
            return i;
    }
    return -1;
}

bool inCells(int row, int col)
{
    return row >= 0 && row < CMotionAreaGrid::kMaxCells && col >= 0 && col < CMotionAreaGrid::kMaxCells;
}

} // namespace

// ---------------------------------------------------------------------------
// CMotionAreaGrid
// ---------------------------------------------------------------------------
CMotionAreaGrid::CMotionAreaGrid(QWidget *parent, int width, int height)
    : QWidget(parent), rectAreaWidget(0, 0, width, height)
{
    setFixedSize(width, height);
}

bool CMotionAreaGrid::SetGridRowCol(short rows, short cols)
{
    if (rows < 1 || rows > kMaxCells || cols < 1 || cols > kMaxCells)
        return false;
    // The cell values stay as they are; a caller that wants an empty grid after a change of size
    // uses clearCells.
    m_nRgnRowNum = rows;
    m_nRgnColNum = cols;
    nPicHeigth = height();
    nPicWidth = width();
    nOneHeigth = nPicHeigth / rows;
    nOneWidth = nPicWidth / cols;
    return true;
}

void CMotionAreaGrid::SetGridValue(int row, int col, int value)
{
    if (inCells(row, col))
        m_ayRgn[row][col] = value;
}

int CMotionAreaGrid::GetGridValue(int row, int col) const
{
    return inCells(row, col) ? m_ayRgn[row][col] : 0;
}

void CMotionAreaGrid::clearCells()
{
    std::memset(m_ayRgn, 0, sizeof m_ayRgn);
}

QRect CMotionAreaGrid::cellRect(int row, int col) const
{
    const int x = col * nOneWidth;
    const int y = row * nOneHeigth;
    // With 330 pixels and 16 columns, nOneWidth is 20 and column 15 starts at 300, so it gets 30
    // pixels and leaves no bare strip at the edge.
    const int w = col == m_nRgnColNum - 1 ? nPicWidth - x : nOneWidth;
    const int h = row == m_nRgnRowNum - 1 ? nPicHeigth - y : nOneHeigth;
    return QRect(x, y, w, h);
}

int CMotionAreaGrid::rowAt(int y) const
{
    return spanAt(y, rectAreaWidget.height(), m_nRgnRowNum);
}

int CMotionAreaGrid::colAt(int x) const
{
    return spanAt(x, rectAreaWidget.width(), m_nRgnColNum);
}

void CMotionAreaGrid::pressAt(const QPoint &pos)
{
    ptMoveOld = pos;
    nOldSelectRow = rowAt(pos.y());
    nOldSelectCol = colAt(pos.x());
    // Both go to -1 together, so dragStep needs to test only the row to know that the press hit a
    // cell.
    if (nOldSelectRow < 0 || nOldSelectCol < 0)
        nOldSelectRow = nOldSelectCol = -1;
}

bool CMotionAreaGrid::dragStep(const QPoint &pos)
{
    if (std::abs(pos.x() - ptMoveOld.x()) <= nOneWidth && std::abs(pos.y() - ptMoveOld.y()) <= nOneHeigth)
        return false;
    // The reference moves even if the point turns out to lie off the grid, so the next step is
    // measured from here.
    ptMoveOld = pos;
    nSelectRow = rowAt(pos.y());
    nSelectCol = colAt(pos.x());
    return nSelectRow >= 0 && nSelectCol >= 0 && nOldSelectRow >= 0;
}

void CMotionAreaGrid::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base class handler runs, as a widget may
        // have only one active painter at a time.
        QPainter painter(this);
        painter.drawPixmap(QRect(0, 0, rectAreaWidget.width(), rectAreaWidget.height()), pixmapPic);
        DrawGrid(painter);
    }
    QWidget::paintEvent(event);
}

// ---------------------------------------------------------------------------
// CMotionDetectArea
// ---------------------------------------------------------------------------
CMotionDetectArea::CMotionDetectArea(QWidget *parent, int width, int height) : CMotionAreaGrid(parent, width, height)
{
}

CMotionDetectArea::~CMotionDetectArea()
{
    if (!strPicPath.isEmpty())
        QFile::remove(strPicPath);
}

void CMotionDetectArea::SetBackImgFile(QString path)
{
    pixmapPic.load(path);
    // The captured picture before this one is of no further use.
    if (!strPicPath.isEmpty())
        QFile::remove(strPicPath);
    strPicPath = path;
    update();
}

void CMotionDetectArea::mousePressEvent(QMouseEvent *event)
{
    pressAt(event->position().toPoint());
    m_bMove = false;
    // Arms every cell for this press; the move handler disarms each one it toggles.
    std::memset(m_byRgn, 1, sizeof m_byRgn);
}

void CMotionDetectArea::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    m_bMove = true;
    if (!dragStep(event->position().toPoint()))
        return;
    // qMin and qMax let the drag go in any direction: from press cell (2,3) to (4,1) the loops
    // cover rows 2 to 4 and columns 1 to 3, nine cells. On a later step to (3,2) these cells are
    // already disarmed and keep their state.
    for (int r = qMin(nOldSelectRow, nSelectRow); r <= qMax(nOldSelectRow, nSelectRow); ++r) {
        for (int c = qMin(nOldSelectCol, nSelectCol); c <= qMax(nOldSelectCol, nSelectCol); ++c) {
            if (!inCells(r, c) || !m_byRgn[r][c])
                continue;
            m_ayRgn[r][c] = m_ayRgn[r][c] ? 0 : 1;
            m_byRgn[r][c] = false;
        }
    }
    repaint();
}

void CMotionDetectArea::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_bMove && inCells(nOldSelectRow, nOldSelectCol))
        m_ayRgn[nOldSelectRow][nOldSelectCol] = m_ayRgn[nOldSelectRow][nOldSelectCol] ? 0 : 1;
    repaint();
}

void CMotionDetectArea::DrawGrid(QPainter &painter)
{
    QPen pen(Qt::white);
    pen.setWidth(kGridPenPx);
    painter.setPen(pen);
    const QColor back = CStyleManager::color(kAreaBackColorId);
    for (int r = 0; r < m_nRgnRowNum; ++r) {
        for (int c = 0; c < m_nRgnColNum; ++c) {
            const QRect cell = cellRect(r, c);
            painter.setBrush(m_ayRgn[r][c] ? QBrush(Qt::NoBrush) : QBrush(back, Qt::SolidPattern));
            painter.drawRect(cell);
        }
    }
}

// ---------------------------------------------------------------------------
// CVellMotionDetectArea
// ---------------------------------------------------------------------------
CVellMotionDetectArea::CVellMotionDetectArea(QWidget *parent, int width, int height)
    : CMotionAreaGrid(parent, width, height)
{
}

void CVellMotionDetectArea::SetBackImgFile(QString path)
{
    strPicPath = path;
    pixmapPic.load(path);
    update();
}

void CVellMotionDetectArea::mousePressEvent(QMouseEvent *event)
{
    pressAt(event->position().toPoint());
    if (inCells(nOldSelectRow, nOldSelectCol))
        m_ayRgn[nOldSelectRow][nOldSelectCol] = m_ayRgn[nOldSelectRow][nOldSelectCol] ? 0 : 1;
}

void CVellMotionDetectArea::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        return;
    if (!dragStep(event->position().toPoint()))
        return;
    // The rectangle is rebuilt from the press cell on each step, so dragging back makes it
    // smaller, and the toggle done by the press is overwritten.
    clearCells();
    for (int r = qMin(nOldSelectRow, nSelectRow); r <= qMax(nOldSelectRow, nSelectRow); ++r)
        for (int c = qMin(nOldSelectCol, nSelectCol); c <= qMax(nOldSelectCol, nSelectCol); ++c)
            SetGridValue(r, c, 1);
    repaint();
}

void CVellMotionDetectArea::mouseReleaseEvent(QMouseEvent *)
{
    repaint();
}

QRect CVellMotionDetectArea::selectionOutline() const
{
    for (int r = 0; r < m_nRgnRowNum; ++r) {
        for (int c = 0; c < m_nRgnColNum; ++c) {
            if (!m_ayRgn[r][c])
                continue;
            const QRect first = cellRect(r, c);
            // Sums the real cell widths instead of multiplying, because the last column can be
            // wider: with 330 pixels and 16 columns, columns 14 and 15 give 20 + 30 = 50.
            int width = 0;
            for (int j = 0; j < m_nRgnColNum; ++j)
                if (m_ayRgn[r][j])
                    width += cellRect(r, j).width();
            int height = 0;
            for (int i = 0; i < m_nRgnRowNum; ++i)
                if (m_ayRgn[i][c])
                    height += cellRect(i, c).height();
            return QRect(first.x(), first.y(), width, height);
        }
    }
    return QRect(0, 0, 0, 0);
}

void CVellMotionDetectArea::DrawGrid(QPainter &painter)
{
    const QRect rect = selectionOutline();
    nRectX = rect.x();
    nRectY = rect.y();
    nRectXLen = rect.width();
    nRectYLen = rect.height();
    QPen pen(Qt::red);
    pen.setWidth(kOutlinePenPx);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // With no cell selected the outline is 0 x 0 and nothing is drawn.
    if (!rect.isEmpty())
        painter.drawRect(rect);
}
