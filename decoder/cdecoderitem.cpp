/*
 * Shows one scheme window as a scene item and turns mouse drags into new geometry for it. A press
 * picks move or resize and creates a dotted outline, mouse moves change only that outline, and the
 * release turns it into the item's place and size and writes them to the bound window. initItem
 * works the other way, from the window's rectangle to the item. The outline covers the inner
 * rectangle, so the item is larger by one margin on each side, and the handles must be placed
 * again after each change of size.
 */
#include "cdecoderitem.h"

#include "core/ini/cmainini.h"
#include "cxmldecoderpreprogrammanager.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr const char *kItemModelData = "application/x-qabstractitemmodeldatalist";
constexpr double kMinSide = 20.0; // times the GUI scale

double guiScale()
{
    return double(CMainIni::GetGuiScale());
}

// A scheme file may hold any int in a window's corners: sizes are worked
// out wide, and a coordinate goes back to an int only within what an int
// (or a painted rectangle, whose far edge is x + w - 1) can hold.
constexpr double kPaintLimit = 1 << 28;
constexpr double kPaintAround = 1 << 16;

// Clamps before the cast, because converting a double outside int's range is undefined behaviour.
int paintCoordinate(double v)
{
    return int(std::clamp(v, -kPaintLimit, kPaintLimit));
}

// Cuts toward zero, so 10.9 gives 10 and -10.9 gives -10.
int wholeCoordinate(double v)
{
    return int(std::clamp<double>(std::trunc(v), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The window rectangle of a position and size, each cut to an integer; the
// far corner stays within an int.
QRect windowRect(QPointF at, double w, double h)
{
    const int left = wholeCoordinate(at.x());
    const int top = wholeCoordinate(at.y());
    // QRect's far edge is inclusive, hence the - 1: start 100 and size 80 give 179. The sum is
    // made in 64 bits, and a size limit of 2^33 still spans the whole int range from any start
    // without overflowing.
    const auto farEdge = [](int start, double size) {
        const qint64 edge = qint64(start) + qint64(std::clamp<double>(std::trunc(size), -(1LL << 33), 1LL << 33)) - 1;
        return int(std::clamp<qint64>(edge, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    };
    return QRect(QPoint(left, top), QPoint(farEdge(left, w), farEdge(top, h)));
}
} // namespace

// --- handles ----------------------------------------------------------------------

EResizeFocus::EResizeFocus(double len, PosInHost pos, QGraphicsItem *parent)
    : QGraphicsRectItem(0, 0, len, len, parent), posInHost(pos), wsize(len)
{
    setBrush(QBrush(Qt::black, Qt::SolidPattern));
    setAcceptHoverEvents(true);
    // Hidden until the host's showResizeFocus reveals it.
    setVisible(false);
    locateInHost();
}

EResizeFocus::EResizeFocus(PosInHost pos, QGraphicsItem *parent) : EResizeFocus(6.0, pos, parent) {}

// Works in the host's coordinates from its current bounding rectangle, so it has to run again
// after the host changes size. For a 100 x 80 host and a side of 6, left and top are 7, right is
// 100 - 12 - 1 = 87, bottom is 67, and the middles are 46 and 36. Without a host the handle stays
// where it is.
void EResizeFocus::locateInHost()
{
    const QGraphicsItem *host = parentItem();
    if (!host)
        return;
    const QRectF r = host->boundingRect();
    const double w = wsize;
    const double left = w + 1;
    const double right = r.width() - 2 * w - 1;
    const double top = w + 1;
    const double bottom = r.height() - 2 * w - 1;
    const double midX = r.width() / 2 - w / 2 - 1;
    const double midY = r.height() / 2 - w / 2 - 1;
    QPointF p;
    switch (posInHost) {
    case NORTH_MIDDLE: p = {midX, top}; break;
    case NORTH_EAST: p = {right, top}; break;
    case EAST_MIDDLE: p = {right, midY}; break;
    case SOUTH_EAST: p = {right, bottom}; break;
    case SOUTH_MIDDLE: p = {midX, bottom}; break;
    case SOUTH_WEST: p = {left, bottom}; break;
    case WEST_MIDDLE: p = {left, midY}; break;
    case NORTH_WEST: p = {left, top}; break;
    }
    setPos(p);
}

Qt::CursorShape EResizeFocus::cursorShape() const
{
    switch (posInHost) {
    case NORTH_MIDDLE:
    case SOUTH_MIDDLE: return Qt::SizeVerCursor;
    case EAST_MIDDLE:
    case WEST_MIDDLE: return Qt::SizeHorCursor;
    case NORTH_EAST:
    case SOUTH_WEST: return Qt::SizeBDiagCursor;
    case SOUTH_EAST:
    case NORTH_WEST: return Qt::SizeFDiagCursor;
    }
    return Qt::ArrowCursor;
}

void EResizeFocus::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(cursorShape());
    QGraphicsRectItem::hoverEnterEvent(event);
}

void EResizeFocus::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsRectItem::hoverLeaveEvent(event);
}

// --- the decoder ------------------------------------------------------------------

CDecoderItem::CDecoderItem(QGraphicsItem *parent) : QGraphicsWidget(parent)
{
    setup();
}

CDecoderItem::CDecoderItem(const QString &itemName, QGraphicsItem *parent) : QGraphicsWidget(parent), name(itemName)
{
    setup();
}

CDecoderItem::~CDecoderItem() = default;

// The size and margin come before createResizeFocus, because each handle reads the item's bounding
// rectangle in its constructor. They hold until initItem or a drag replaces the size.
void CDecoderItem::setup()
{
    const double s = guiScale();
    width = 100 * s;
    height = 80 * s;
    margin = 6 * s;
    setAcceptDrops(true);
    setAcceptHoverEvents(true);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemIsFocusable);
    createResizeFocus();
}

// The item is each handle's parent and so deletes it; the list only gives quick access. The margin
// doubles as the handles' side.
void CDecoderItem::createResizeFocus()
{
    for (EResizeFocus::PosInHost pos :
         {EResizeFocus::NORTH_MIDDLE, EResizeFocus::NORTH_EAST, EResizeFocus::NORTH_WEST, EResizeFocus::SOUTH_MIDDLE,
          EResizeFocus::SOUTH_EAST, EResizeFocus::SOUTH_WEST, EResizeFocus::EAST_MIDDLE, EResizeFocus::WEST_MIDDLE})
        resizeFocus << new EResizeFocus(margin, pos, this);
}

QRectF CDecoderItem::boundingRect() const
{
    return {0, 0, width, height};
}

// The margin counts as part of the item for mouse hits, although the fill stops short of it.
QPainterPath CDecoderItem::shape() const
{
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

QRectF CDecoderItem::innerRect() const
{
    return {margin, margin, width - 2 * margin, height - 2 * margin};
}

void CDecoderItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(Qt::white);
    // Only the part on and around the wall is painted: a window of a
    // hand-edited scheme may reach far beyond what an int holds.
    const QRectF around = mapFromScene(QRectF(-kPaintAround, -kPaintAround, kWallWidth + 2 * kPaintAround,
                                              kWallHeight + 2 * kPaintAround))
                              .boundingRect();
    // The rectangle's corner (cut to whole units) moves the painter, so the
    // integer rectangle drawn stays small however far the item reaches.
    const QRectF shown = innerRect().intersected(around);
    painter->save();
    painter->translate(std::trunc(shown.x()), std::trunc(shown.y()));
    const QRect r{0, 0, paintCoordinate(shown.width()), paintCoordinate(shown.height())};
    // fromRgb ignores the alpha byte, so the fill is opaque whatever setFillColor was given.
    painter->fillRect(r, QColor::fromRgb(fillColor));
    painter->drawRect(r);
    painter->restore();
    painter->drawText(boundingRect(), Qt::AlignCenter, name);
    painter->restore();
    // Handle visibility is settled here: setEditable only stores its flag and itemChange only
    // forwards, so a change shows with the next paint.
    showResizeFocus(isSelected() && bEditable);
}

// Keeps the pointer, not a copy, so the window must outlive its use here. A null window leaves the
// item as it was.
void CDecoderItem::initItem(DECODER_WND *w)
{
    if (!w)
        return;
    m_xmlNode = w;
    name = w->strName;
    fillColor = qRgb(49, 135, 194);
    // The scene must hear of the change before boundingRect returns other values, or its index
    // keeps the old area.
    prepareGeometryChange();
    // The inverse of windowRect: right is inclusive, so left 100 and right 179 give a width of 80.
    // The difference is taken in 64 bits because two far corners can be further apart than an int
    // holds.
    width = double(qint64(w->rtWnd.right()) - w->rtWnd.left() + 1);
    height = double(qint64(w->rtWnd.bottom()) - w->rtWnd.top() + 1);
    setPos(w->rtWnd.topLeft());
    for (EResizeFocus *f : std::as_const(resizeFocus))
        f->locateInHost();
}

void CDecoderItem::setFillColor(unsigned int rgb)
{
    fillColor = rgb;
    update(); // shows at once rather than at some later repaint
}

void CDecoderItem::showResizeFocus(bool show)
{
    for (EResizeFocus *f : std::as_const(resizeFocus)) {
        f->locateInHost();
        f->setVisible(show);
    }
}

// Tests against the wall only, not against other items, and treats null as inside. Rounding gives
// some slack: a right edge at 2000.4 becomes 2000 and passes, while 2000.5 becomes 2001 and counts
// as outside.
bool CDecoderItem::handleCollisions(QGraphicsItem *r) const
{
    if (!r)
        return false;
    // Corners rounded to whole points, in doubles: an outline may lie far
    // beyond what an int holds.
    const QRectF b = r->sceneBoundingRect();
    const auto whole = [](double v) { return std::round(v); };
    const QPointF tl(whole(b.left()), whole(b.top()));
    const QPointF tr(whole(b.right()), whole(b.top()));
    const QPointF bl(whole(b.left()), whole(b.bottom()));
    const QPointF br(whole(b.right()), whole(b.bottom()));
    return tl.x() < 0 || tl.y() < 0 || tr.y() < 0 || tr.x() > kWallWidth || bl.x() < 0 || bl.y() > kWallHeight
        || br.x() > kWallWidth || br.y() > kWallHeight;
}

QStringList CDecoderItem::mimeTypes() const
{
    return {QString::fromLatin1(kItemModelData)};
}

// An item with no window bound reports -1, and both click signals then carry that value.
long CDecoderItem::decoderId() const
{
    return m_xmlNode ? m_xmlNode->lDeviceID : -1;
}

QVariant CDecoderItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    return QGraphicsWidget::itemChange(change, value);
}

void CDecoderItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    QGraphicsWidget::contextMenuEvent(event);
}

void CDecoderItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept(); // so that its release, which opens the menu, comes here
        return;
    }
    // An ignored press goes on to whatever lies beneath, and this item gets no moves or release
    // for it.
    if (event->button() != Qt::LeftButton || !bEditable) {
        event->ignore();
        return;
    }
    // A handle does not take the press itself, so it arrives here and the scene is asked what is
    // on top. Children are stacked above their parent, so a visible handle is found before the
    // item; anything else casts to null and means a move.
    QGraphicsItem *top = scene() ? scene()->itemAt(event->scenePos(), QTransform()) : nullptr;
    curResizeFocus = qgraphicsitem_cast<EResizeFocus *>(top);
    myMode = curResizeFocus ? RESIZE : MOVE;
    lastPoint = event->scenePos();
    // Removes an outline left from an earlier drag, so that there is at most one.
    delete dashRect;
    dashRect = new QGraphicsRectItem(innerRect(), this);
    QPen pen(Qt::white, 0, Qt::DotLine); // cosmetic: adds nothing to the outline's bounds
    dashRect->setPen(pen);
    // The base handler does the selecting. A resize can skip it, since paint shows the handles
    // only on a selected item.
    if (myMode == MOVE)
        QGraphicsWidget::mousePressEvent(event);
    // Accepted last, whatever the base handler decided, so that the moves and the release come to
    // this item.
    event->accept();
}

// The base handler is not called, so ItemIsMovable does not shift the item itself during the drag.
void CDecoderItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !bEditable || !dashRect)
        return;
    const QRectF previous = dashRect->rect();
    if (myMode == RESIZE && curResizeFocus) {
        // Each resize step starts from the item's unchanged inner rectangle and the full distance
        // since the press, so refused steps leave no error behind. With a margin of 6 and a width
        // of 100, dragging the west handle by 10 gives x = 16 and w = 78: the right edge stays at
        // 94.
        double x = margin, y = margin, w = width - 2 * margin, h = height - 2 * margin;
        const QPointF d = event->scenePos() - lastPoint;
        const double dx = d.x(), dy = d.y();
        switch (curResizeFocus->getInHost()) {
        case EResizeFocus::NORTH_MIDDLE: y += dy; h -= dy; break;
        case EResizeFocus::NORTH_EAST: y += dy; w += dx; h -= dy; break;
        case EResizeFocus::EAST_MIDDLE: w += dx; break;
        case EResizeFocus::SOUTH_EAST: w += dx; h += dy; break;
        case EResizeFocus::SOUTH_MIDDLE: h += dy; break;
        case EResizeFocus::SOUTH_WEST: x += dx; w -= dx; h += dy; break;
        case EResizeFocus::WEST_MIDDLE: x += dx; w -= dx; break;
        case EResizeFocus::NORTH_WEST: x += dx; y += dy; w -= dx; h -= dy; break;
        }
        const double minSide = kMinSide * guiScale();
        // Too small a side leaves the outline at its last accepted size. The limit applies to the
        // inner rectangle, without the margins.
        if (w < minSide || h < minSide)
            return;
        dashRect->setRect(x, y, w, h);
    } else {
        dashRect->setRect(previous.translated(event->scenePos() - lastPoint));
        // A move adds up single steps, so the reference point advances; in a resize it stays at
        // the press.
        lastPoint = event->scenePos();
    }
    // The whole step is taken back, so a diagonal step across the right edge loses its vertical
    // part too.
    if (handleCollisions(dashRect))
        dashRect->setRect(previous);
}

void CDecoderItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        emit rightClicked(decoderId());
        return;
    }
    if (event->button() != Qt::LeftButton || !bEditable || !dashRect) {
        QGraphicsWidget::mouseReleaseEvent(event);
        return;
    }
    const QRectF outline = dashRect->rect();
    // Taken while the item still has its old position, which mapToScene needs. An item at (100,
    // 50) with margin 6 and an outline starting at (16, 6) gives (116, 56), less the margin (110,
    // 50). Using this scene point in setPos requires an item without a parent.
    const QPointF topLeft = mapToScene(outline.topLeft()) - QPointF(margin, margin);
    delete dashRect;
    dashRect = nullptr;
    if (outline == innerRect()) {
        // Neither moved nor resized: the window keeps its rectangle as read.
        curResizeFocus = nullptr;
        QGraphicsWidget::mouseReleaseEvent(event);
        return;
    }
    const QRectF before = sceneBoundingRect();
    prepareGeometryChange();
    width = outline.width() + 2 * margin;
    height = outline.height() + 2 * margin;
    setPos(topLeft);
    for (EResizeFocus *f : std::as_const(resizeFocus))
        f->locateInHost();
    if (myMode == RESIZE && scene())
        scene()->update(before);
    // Comes after setPos and the new size, as it reads both. Position 110.6 and width 80 are
    // stored as left 110 and right 189.
    if (m_xmlNode)
        m_xmlNode->rtWnd = windowRect(pos(), width, height);
    curResizeFocus = nullptr;
    QGraphicsWidget::mouseReleaseEvent(event);
}

// The base handler passes the event to mousePressEvent, so in edit mode a left double click
// already has an outline when the signal goes out; the release that follows removes it.
void CDecoderItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsWidget::mouseDoubleClickEvent(event);
    emit doubleClicked(decoderId());
}

void CDecoderItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(bEditable ? Qt::SizeAllCursor : Qt::ArrowCursor);
    QGraphicsWidget::hoverEnterEvent(event);
}

void CDecoderItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    setCursor(Qt::DragLinkCursor);
    QGraphicsWidget::hoverLeaveEvent(event);
}

// Only an item in edit mode lets a drag in; dropEvent then accepts the drop without reading its
// data.
void CDecoderItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    event->setAccepted(bEditable);
}

void CDecoderItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    event->accept();
}
