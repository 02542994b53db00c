// The geometry of analysis rules drawn over a captured picture, apart from
// any widget: normalised picture coordinates, distances, direction arrows,
// generated polygons, the orientation of single-direction lines, and the
// editing model that the three drawing labels share.
//
// Normalised coordinates run 0..8192 over the picture's width or height,
// whatever size it is shown at.  Pixels have their origin at the drawing
// area's top-left corner, y growing downward.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVector>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>

struct tagKestrin_URP_LINE_S;

namespace RuleDrawing {

constexpr int kExtent = 8192;
constexpr int kMaxCorners = 8;
constexpr qreal kGripHalfPx = 15;
constexpr int kLineGrabPx = 4;

// Pixel to normalised: trunc(p × 8192 / E), unclamped.
int toNormalised(qreal pixel, int extent);
// Normalised to pixel for line ends: exact, so ends read back unchanged.
qreal linePixel(int normalised, int extent);
// Normalised to pixel for polygon corners: whole pixels, truncated.
int cornerPixel(int normalised, int extent);
// A record owned by a label or dialog, all bytes zero.
template <typename T>
std::unique_ptr<T> zeroedRecord()
{
    auto record = std::make_unique<T>();
    std::memset(static_cast<void *>(record.get()), 0, sizeof(T));
    return record;
}

// A corner count as a record holds it, made safe to index 8 corners with.
int clampedCount(int count);

// Whole-pixel distance of p to the segment a-b.
int pointToLine(QPointF p, QPointF a, QPointF b);

// A direction arrow across the middle of start-end, on the side 90 degrees
// clockwise on screen from the direction of travel.
struct Arrow {
    QPointF tip;
    QPointF head1;
    QPointF head2;
    QPointF tail;
};
Arrow arrowOf(QPointF start, QPointF end);

// The sides a single-direction line forbids, told by its orientation: L for
// a line running downward (or, when level, leftward), R otherwise.
enum class Side { L, R };
Side sideOf(const tagKestrin_URP_LINE_S &line);
// Swaps the ends only when the line is not of that side already.
void orient(tagKestrin_URP_LINE_S &line, Side side);

// The regular polygon the rule dialogs offer for n corners, as stored
// points: corner angles start at baseAngle − ((n − 2) × 180 / n) / 2
// degrees around the middle of `label`, radius 150 × scale, and are stored
// with the fixed factors 10 and 15 (not 8192 / width, 8192 / height).
QVector<QPoint> regularPolygon(int n, QSize label, qreal scale, int baseAngle);
constexpr int kAreaBaseAngle = 270;    // perimeter areas
constexpr int kObjectBaseAngle = 180;  // object polygons

// The corners of an area rule of n corners: the polygon as drawn when n is
// the drawn count, else the regular polygon of n corners on `label`;
// corners past it are zero.
template <typename Point, std::size_t N>
void placeAreaCorners(Point (&corners)[N], const std::array<Point, N> &drawn, int n, int drawnCount, QSize label,
                      qreal scale)
{
    if (n == drawnCount) {
        for (std::size_t i = 0; i < N; ++i)
            corners[i] = drawn[i];
        return;
    }
    const QVector<QPoint> polygon = regularPolygon(n, label, scale, kAreaBaseAngle);
    for (std::size_t i = 0; i < N; ++i) {
        const QPoint p = qsizetype(i) < polygon.size() ? polygon.at(qsizetype(i)) : QPoint();
        corners[i] = {qint16(p.x()), qint16(p.y())};
    }
}

// The index of the highest grip square containing p, or −1.
int gripAt(const QVector<QRectF> &grips, int count, QPointF p);

// How the labels differ; everything else is one model.
struct Traits {
    qreal scale = 1;
    // Where a negative cursor coordinate goes.
    qreal negativeClamp = 4;
    // Shift of a point in the inside-the-picture test.
    qreal insideShift = 4;
    // Grip squares around the corner truncated to whole pixels.
    bool truncatedGrip = false;
};

enum class Mode { None = -1, Line = 0, Area = 1 };

// The shape being edited in pixels, with the mouse handling of the labels:
// a press on a grip square grabs that corner, a press on the shape grabs
// all of it; moves follow the clamped cursor and stop at the picture's edge.
class ShapeEditor
{
public:
    explicit ShapeEditor(const Traits &traits = {});

    const Traits &traits() const { return m_traits; }
    void setTraits(const Traits &traits) { m_traits = traits; }
    // The drawing area the pixels belong to.
    void setArea(QSize area) { m_area = area; }
    QSize area() const { return m_area; }

    // Zero corners, grips and arrows (mode and count stay).
    void reset();
    void setMode(Mode mode, int sideCount);
    Mode mode() const { return m_mode; }
    int sideCount() const { return m_sideCount; }
    // Arrow k is drawn from corner pairs[k].first to pairs[k].second.
    void setArrowPairs(const QVector<QPair<int, int>> &pairs) { m_arrowPairs = pairs; }
    // Whether a press near the line drags it (line mode).
    void setLineSelectable(bool selectable) { m_lineSelectable = selectable; }
    // How many corners make the polygon a press must fall in (area mode).
    void setSelectionCount(int count) { m_selectionCount = clampedCount(count); }

    // Places corner i and its grip square and refreshes the arrows.
    void setCorner(int i, QPointF p);
    QPointF corner(int i) const { return m_corners[i]; }
    const QVector<QRectF> &grips() const { return m_grips; }
    const QVector<Arrow> &arrows() const { return m_arrows; }
    int grabbedCorner() const { return m_grabbed; }
    bool shapeGrabbed() const { return m_wholeDrag; }
    QPointF cursor() const { return m_cursor; }

    bool insidePicture(QPointF p) const;
    bool selects(QPointF p) const;
    QPointF clampCursor(QPointF c) const;

    void press(QPointF p);
    // True when the shape moved and wants a repaint.
    bool move(QPointF c);
    void release(Qt::MouseButton button);

    // The edges to draw: the line, or the polygon closed back to corner 0
    // (stopping early where a corner repeats the next one).
    QVector<QLineF> outline() const;

private:
    void refreshArrows();

    Traits m_traits;
    QSize m_area;
    Mode m_mode = Mode::None;
    int m_sideCount = 0;
    int m_selectionCount = 0;
    bool m_lineSelectable = true;
    QVector<QPointF> m_corners;
    QVector<QRectF> m_grips;
    QVector<QPair<int, int>> m_arrowPairs;
    QVector<Arrow> m_arrows;
    int m_grabbed = -1;
    bool m_cornerDrag = false;
    bool m_wholeDrag = false;
    QPointF m_dragRef;
    QPointF m_cursor;
};

} // namespace RuleDrawing
