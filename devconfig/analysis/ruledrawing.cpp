/*
 * Holds the geometry behind rules drawn over a picture: conversion between stored and pixel
 * positions, hit tests, direction arrows, and an editor that turns mouse input into moved corners.
 * A press arms a corner drag, a whole-shape drag or both; each move clamps the cursor, then
 * updates corners, grips and arrows together through setCorner; a release ends the drag. The
 * outline is computed from the corners on request. Mode and side count decide what can be selected
 * and drawn, so they belong before the corners.
 */
#include "ruledrawing.h"

#include "kestrinclient.h"

#include <QLineF>
#include <QPolygonF>
#include <QtMath>
#include <cmath>
#include <utility>

namespace RuleDrawing {

namespace {
constexpr qreal kArrowShaftPx = 15;
constexpr qreal kArrowHeadBackPx = 5;
constexpr qreal kArrowHeadSidePx = 10;
constexpr qreal kPolygonRadius = 150;
// The dialogs' angles use 3.14 for pi; the stored corners depend on it.
constexpr double kRoughPi = 3.14;
constexpr int kStoredFactorX = 10;
constexpr int kStoredFactorY = 15;
constexpr qreal kDesignWidth = 800;
constexpr qreal kDesignHeight = 450;
constexpr qreal kEdgeMarginPx = 4;
constexpr double kSamePointEpsilon = 1e-12;
} // namespace

int toNormalised(qreal pixel, int extent)
{
    if (extent <= 0)
        return 0;
    // Truncation goes toward zero, so converting a pixel to a stored value and back may land
    // slightly short of where it began.
    return int(std::trunc(double(pixel) * kExtent / extent));
}

qreal linePixel(int normalised, int extent)
{
    // The 64-bit product cannot overflow, and the fraction is kept, unlike in cornerPixel, which
    // cuts to whole pixels.
    return qreal(qint64(normalised) * extent) / kExtent;
}

int cornerPixel(int normalised, int extent)
{
    return int(std::trunc(double(qint64(normalised) * extent) / kExtent));
}

int clampedCount(int count)
{
    return qBound(0, count, kMaxCorners);
}

int pointToLine(QPointF p, QPointF a, QPointF b)
{
    // Differences in whole pixels, as the distances are measured.
    const auto whole = [](qreal v) { return std::trunc(double(v)); };
    const double pax = whole(p.x() - a.x()), pay = whole(p.y() - a.y());
    const double pbx = whole(p.x() - b.x()), pby = whole(p.y() - b.y());
    const double abx = whole(b.x() - a.x()), aby = whole(b.y() - a.y());
    const double da = std::hypot(pax, pay);
    const double db = std::hypot(pbx, pby);
    const double dab = std::hypot(abx, aby);
    // If the angle at the nearer end is obtuse, the foot of the perpendicular lies beyond the
    // segment, so the distance to that end counts instead.
    if (db < da) {
        if (dab * dab + db * db < da * da)
            return int(db);
    } else if (dab * dab + da * da < db * db) {
        return int(da);
    }
    // Level and upright lines are answered first because the slope formula below would divide by
    // zero for them.
    if (aby == 0)
        return int(std::fabs(p.y() - a.y()));
    if (abx == 0)
        return int(std::fabs(p.x() - a.x()));
    const double k = aby / abx;
    // The horizontal gap to the line times the sine of its slope angle gives the perpendicular
    // distance. For a line from (0,0) to (10,10) and the point (10,0), the gap is 10 and the
    // result 7.07, returned as 7.
    return int(std::fabs(a.x() + (p.y() - a.y()) / k - p.x()) * std::sin(std::fabs(std::atan(k))));
}

Arrow arrowOf(QPointF start, QPointF end)
{
    const QPointF d = end - start;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF mid = (start + end) / 2;
    // A line without length has no direction; the arrow collapses to its midpoint, which also
    // avoids dividing by zero.
    if (length <= 0)
        return {mid, mid, mid, mid};
    const QPointF t = d / length;
    const QPointF n(-d.y() / length, d.x() / length);
    // Flipping the direction for leftward lines keeps head1 on the side of larger x. From (0,0) to
    // (100,0), the tip is (50,15), the tail (50,-15) and the heads (60,5) and (40,5).
    const QPointF u = d.x() >= 0 ? t : -t;
    Arrow arrow;
    arrow.tip = mid + kArrowShaftPx * n;
    arrow.head1 = mid + kArrowHeadBackPx * n + kArrowHeadSidePx * u;
    arrow.head2 = mid + kArrowHeadBackPx * n - kArrowHeadSidePx * u;
    arrow.tail = mid - kArrowShaftPx * n;
    return arrow;
}

Side sideOf(const tagKestrin_URP_LINE_S &line)
{
    const int dx = line.stEndPt.X - line.stStartPt.X;
    const int dy = line.stEndPt.Y - line.stStartPt.Y;
    // A line running down the picture, or level and leftward, is L; everything else, including a
    // line without length, is R.
    return (dy > 0 || (dy == 0 && dx < 0)) ? Side::L : Side::R;
}

void orient(tagKestrin_URP_LINE_S &line, Side side)
{
    // Swapping the ends negates both differences and so flips the side. A line without length
    // stays R whatever is asked.
    if (sideOf(line) != side)
        std::swap(line.stStartPt, line.stEndPt);
}

QVector<QPoint> regularPolygon(int n, QSize label, qreal scale, int baseAngle)
{
    QVector<QPoint> out;
    if (n <= 0 || scale <= 0)
        return out;
    // Whole-degree division leaves the remainder in the closing side: 7 corners step by 51
    // degrees, and the last gap is 54.
    const int step = 360 / n;
    const int start = baseAngle - ((n - 2) * 180 / n) / 2;
    const int cx = label.width() / 2;
    const int cy = label.height() / 2;
    const double r = kPolygonRadius * scale;
    for (int i = 0; i < n; ++i) {
        const double a = (step * i + start) * kRoughPi / 180;
        const int x = int(std::trunc(std::cos(a) * r + cx));
        const int y = int(std::trunc(std::sin(a) * r + cy));
        // Dividing by the scale makes the stored corner independent of the GUI size: 550 at scale
        // 1 and 1100 at scale 2 both give x = 5500.
        out << QPoint(int(qint16(std::trunc(x * kStoredFactorX / scale))),
                      int(qint16(std::trunc(y * kStoredFactorY / scale))));
    }
    return out;
}

int gripAt(const QVector<QRectF> &grips, int count, QPointF p)
{
    int found = -1;
    for (int i = 0; i < clampedCount(count) && i < grips.size(); ++i) {
        const QRectF &g = grips.at(i);
        // Edges belong to the square.
        if (p.x() >= g.left() && p.x() <= g.right() && p.y() >= g.top() && p.y() <= g.bottom())
            found = i;
    }
    return found;
}

// --- ShapeEditor ------------------------------------------------------------------

ShapeEditor::ShapeEditor(const Traits &traits)
    : m_traits(traits), m_corners(kMaxCorners), m_grips(kMaxCorners)
{
}

void ShapeEditor::reset()
{
    m_corners.fill(QPointF());
    m_grips.fill(QRectF());
    m_arrows.clear();
}

void ShapeEditor::setMode(Mode mode, int sideCount)
{
    m_mode = mode;
    m_sideCount = clampedCount(sideCount);
}

void ShapeEditor::setCorner(int i, QPointF p)
{
    if (i < 0 || i >= kMaxCorners)
        return;
    m_corners[i] = p;
    // Only the grip is snapped to whole pixels; the corner itself keeps its fraction.
    const QPointF at = m_traits.truncatedGrip ? QPointF(std::trunc(p.x()), std::trunc(p.y())) : p;
    m_grips[i] = QRectF(at.x() - kGripHalfPx, at.y() - kGripHalfPx, 2 * kGripHalfPx, 2 * kGripHalfPx);
    refreshArrows();
}

void ShapeEditor::refreshArrows()
{
    m_arrows.clear();
    // Without a mode no arrows are built, so corners set before the mode leave the list empty
    // until the next refresh.
    if (m_mode == Mode::None)
        return;
    for (const auto &[from, to] : m_arrowPairs)
        m_arrows << arrowOf(m_corners.at(from), m_corners.at(to));
}

bool ShapeEditor::insidePicture(QPointF p) const
{
    // The shift moves the accepted range rather than widening it: with a shift of 4 and a width of
    // 800, x passes from -4 to 796.
    const qreal x = p.x() + m_traits.insideShift;
    const qreal y = p.y() + m_traits.insideShift;
    return x >= 0 && x <= m_area.width() && y >= 0 && y <= m_area.height();
}

bool ShapeEditor::selects(QPointF p) const
{
    switch (m_mode) {
    case Mode::Line:
        return m_lineSelectable && pointToLine(p, m_corners.at(0), m_corners.at(1)) <= kLineGrabPx;
    case Mode::Area: {
        QPolygonF polygon;
        for (int i = 0; i < m_selectionCount; ++i)
            polygon << m_corners.at(i);
        // With the odd-even rule, a doubly enclosed part of a self-crossing area does not count as
        // inside.
        return polygon.containsPoint(p, Qt::OddEvenFill);
    }
    case Mode::None:
        break;
    }
    return false;
}

QPointF ShapeEditor::clampCursor(QPointF c) const
{
    const qreal s = m_traits.scale;
    if (c.x() < 0)
        c.setX(m_traits.negativeClamp);
    if (c.y() < 0)
        c.setY(m_traits.negativeClamp);
    if (c.x() > kDesignWidth * s)
        c.setX((kDesignWidth - kEdgeMarginPx) * s);
    if (c.y() > kDesignHeight * s)
        c.setY((kDesignHeight - kEdgeMarginPx) * s);
    return c;
}

void ShapeEditor::press(QPointF p)
{
    const int grip = gripAt(m_grips, m_sideCount, p);
    if (grip >= 0) {
        m_cornerDrag = true;
        m_grabbed = grip;
    }
    // A press on a grip may also select the shape; both drags are then armed, and move() serves
    // the corner first.
    if (selects(p)) {
        m_wholeDrag = true;
        m_dragRef = p;
    }
}

bool ShapeEditor::move(QPointF c)
{
    c = clampCursor(c);
    m_cursor = c;
    if (m_grabbed >= 0 && m_cornerDrag) {
        if (!insidePicture(c)) {
            // The corner stays where the cursor left the picture until its
            // next update; the drag of the whole shape ends.
            m_corners[m_grabbed] = c;
            m_wholeDrag = false;
            return false;
        }
        setCorner(m_grabbed, c);
        return true;
    }
    if (m_wholeDrag) {
        const QPointF delta = c - m_dragRef;
        for (int j = 0; j < m_sideCount; ++j) {
            const QPointF moved = m_corners.at(j) + delta;
            // The test's margin lets a point reach 4 px past the top and
            // left edges; a shape moved as a whole stops at them, as at the
            // right and bottom ones, and never stores a negative position.
            if (!insidePicture(moved) || moved.x() < 0 || moved.y() < 0) {
                m_wholeDrag = false;
                return false;
            }
            setCorner(j, moved);
        }
        // The reference follows the cursor, so each move adds only the latest step; otherwise
        // earlier steps would be applied again.
        m_dragRef = c;
        return true;
    }
    return false;
}

void ShapeEditor::release(Qt::MouseButton button)
{
    if (button == Qt::LeftButton) {
        m_cornerDrag = false;
        m_wholeDrag = false;
    }
    // Any button's release lets go of the corner, whereas the drag flags are cleared by the left
    // button only.
    m_grabbed = -1;
}

QVector<QLineF> ShapeEditor::outline() const
{
    QVector<QLineF> lines;
    if (m_mode == Mode::Line) {
        lines << QLineF(m_corners.at(0), m_corners.at(1));
        return lines;
    }
    if (m_mode != Mode::Area)
        return lines;
    const auto same = [](QPointF a, QPointF b) {
        return std::fabs(a.x() - b.x()) <= kSamePointEpsilon && std::fabs(a.y() - b.y()) <= kSamePointEpsilon;
    };
    for (int i = 0; i < m_sideCount; ++i) {
        // The last of 8 corners has no next entry: it always closes.
        if (i + 1 < kMaxCorners && same(m_corners.at(i), m_corners.at(i + 1)))
            break;
        // The last corner joins back to the first: four distinct corners give 0-1, 1-2, 2-3 and
        // 3-0.
        lines << QLineF(m_corners.at(i), m_corners.at(i + 1 < m_sideCount ? i + 1 : 0));
    }
    return lines;
}

} // namespace RuleDrawing
