/*
 * Lets the operator fit the recognition area and gate line over a snapshot and turns the result
 * back into device values. InitData copies the record and converts it to widget pixels; hovering
 * picks the part under the mouse, a press starts dragging it, and each move goes through
 * selectedMouseMoveFunction, which refuses steps that break the limits. The plate rectangles
 * follow the line. getAreaConfig converts the moved values back, comparing the shapes with the
 * positions the record last gave them. A resize places area and line again from the copy.
 */
#include "clabelplatearea.h"

#include "records/platedetect.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// The same span covers width and height: in an editor 640 pixels wide, device value 4096 lies at
// pixel 320.
constexpr double kDeviceSpan = 8192.0;
// A handle is hit within 2.5 pixels of its point.
constexpr double kHandleReachSq = 6.25;
// Edge bands reach 1 pixel out and 2 in; the line's band the same.
constexpr int kBandBefore = 1;
// Both ends count, so an edge at 100 is hit from 99 to 102.
constexpr int kBandAfter = 2;
// Drags stay 2 pixels inside the editor.
constexpr int kInnerMargin = 2;
constexpr int kHandleBox = 5;

// Compares squared distances: an offset of (2, 1) gives 5 and hits, (2, 2) gives 8 and misses.
bool nearPoint(const QPoint &p, const QPoint &handle)
{
    const double dx = p.x() - handle.x();
    const double dy = p.y() - handle.y();
    return dx * dx + dy * dy <= kHandleReachSq;
}

bool inRange(int v, int from, int to) { return v >= from && v <= to; }

void drawHandle(QPainter &painter, const QPoint &at, const QColor &color)
{
    painter.setPen(QPen(color, 1));
    painter.setBrush(color);
    // The box starts 2 pixels before the point, so its 5 pixels are centred on it.
    painter.drawEllipse(QRect(at.x() - 2, at.y() - 2, kHandleBox, kHandleBox));
}

} // namespace

CLabelPlateArea::CLabelPlateArea(QWidget *parent)
    : QLabel(parent), _config(std::make_unique<tagKestrin_PlateDetectCfg>())
{
    // Without tracking, moves arrive only while a button is held, and m_nInRect would not be known
    // when the press comes.
    setMouseTracking(true);
}

// Defined here because unique_ptr needs the complete record type to delete it, and the header only
// declares that type.
CLabelPlateArea::~CLabelPlateArea() = default;

// All four conversions cut toward zero, so a round trip can lose a little: at 640 wide, 1000
// becomes pixel 78, which converts back to 998. getAreaConfig therefore converts only what moved.
int CLabelPlateArea::toWidgetX(int value) const { return int(width() * double(value) / kDeviceSpan); }
int CLabelPlateArea::toWidgetY(int value) const { return int(height() * double(value) / kDeviceSpan); }
int CLabelPlateArea::toDeviceX(int x) const { return width() > 0 ? int(x * kDeviceSpan / width()) : 0; }
int CLabelPlateArea::toDeviceY(int y) const { return height() > 0 ? int(y * kDeviceSpan / height()) : 0; }

QSize CLabelPlateArea::plateSize(int plateWidth) const
{
    // Plate widths are pixels of the 1280-wide reference picture; a plate is
    // three times as wide as high.
    const double w = width() * double(plateWidth) / m_DeafualtSize.width();
    // In an editor 640 wide, a plate width of 200 gives 100 x 33 pixels.
    return QSize(int(w), int(w / 3));
}

void CLabelPlateArea::InitData(const tagKestrin_PlateDetectCfg *config, const QString &picturePath)
{
    if (!config)
        return;
    // The whole record is copied, so the caller's need not outlive the call and a later resize can
    // place the shapes again.
    std::memcpy(_config.get(), config, sizeof(tagKestrin_PlateDetectCfg));
    m_strPicFile = picturePath;
    const QImage image(picturePath);
    if (image.width() > 0 && image.height() > 0 && width() > 0) {
        // Keeps the width and fits the height to the picture: 640 wide with a 1920 x 1080 picture
        // becomes 360 high. This must come before the conversions below, which use the editor's
        // size.
        setFixedSize(width(), int(double(image.height()) / image.width() * width()));
        pixmapPic = QPixmap::fromImage(image);
    }
    m_MaxPlateCodeSize = plateSize(_config->iMaxWidth);
    m_MinPlateCodeSize = plateSize(_config->iMinWidth);
    placeAreaAndLine();
    // Needs both the plate sizes and the line, so it comes after them.
    setMaxAndMinPlatePoint();
    update();
}

void CLabelPlateArea::placeAreaAndLine()
{
    const tagKestrin_RECT_S &area = _config->astLpRect[0];
    m_StartArea = QPoint(toWidgetX(area.leftX), toWidgetY(area.topY));
    // The record holds a width and height, not a second corner; the end point is the start plus
    // the converted size.
    m_EndArea = m_StartArea + QPoint(toWidgetX(area.width), toWidgetY(area.height));
    // The gate line is shown level across the area, at the height of its
    // right end; the record keeps the device's ends until the line moves.
    const tagKestrin_LprGateSplitLine &line = _config->stGateSplitLine;
    const int lineY = toWidgetY(line.iRightY);
    // Summed wide: a device may send any number in either field.
    const auto right = int(std::clamp<qint64>(qint64(area.leftX) + area.width, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<int32_t>::max()));
    m_StartLine = QPoint(toWidgetX(area.leftX), lineY);
    m_EndLine = QPoint(toWidgetX(right), lineY);
    // These four are the baseline getAreaConfig uses to tell a moved shape from an untouched one.
    m_placedStartArea = m_StartArea;
    m_placedEndArea = m_EndArea;
    m_placedStartLine = m_StartLine;
    m_placedEndLine = m_EndLine;
}

void CLabelPlateArea::getAreaConfig(tagKestrin_PlateDetectCfg *out)
{
    // An unchanged pixel position keeps the exact device value; a changed one is converted. At 640
    // wide, a left edge dragged from pixel 78 to 80 becomes 1024.
    auto x = [this](int placed, int now, int value) { return placed == now ? value : toDeviceX(now); };
    auto y = [this](int placed, int now, int value) { return placed == now ? value : toDeviceY(now); };
    tagKestrin_RECT_S &area = _config->astLpRect[0];
    // Sizes are compared rather than end points, because the record stores sizes: dragging the
    // left edge changes leftX and width, dragging the right edge only width.
    const QPoint placedSize = m_placedEndArea - m_placedStartArea;
    const QPoint size = m_EndArea - m_StartArea;
    area.leftX = x(m_placedStartArea.x(), m_StartArea.x(), area.leftX);
    area.topY = y(m_placedStartArea.y(), m_StartArea.y(), area.topY);
    area.width = x(placedSize.x(), size.x(), area.width);
    area.height = y(placedSize.y(), size.y(), area.height);
    tagKestrin_LprGateSplitLine &line = _config->stGateSplitLine;
    line.iLeftX = x(m_placedStartLine.x(), m_StartLine.x(), line.iLeftX);
    // The two ends keep their own device heights until the line is moved; then both get the same
    // height, since the line is drawn level.
    line.iLeftY = y(m_placedStartLine.y(), m_StartLine.y(), line.iLeftY);
    line.iRightX = x(m_placedEndLine.x(), m_EndLine.x(), line.iRightX);
    line.iRightY = y(m_placedEndLine.y(), m_EndLine.y(), line.iRightY);
    // The copy holds these values now: asking again gives the same.
    m_placedStartArea = m_StartArea;
    m_placedEndArea = m_EndArea;
    m_placedStartLine = m_StartLine;
    m_placedEndLine = m_EndLine;
    // Even without a target the copy and the baseline have been brought up to date, so a later
    // resize keeps the drags.
    if (!out)
        return;
    out->astLpRect[0] = area;
    out->stGateSplitLine = line;
}

// Changes the drawn plates and the limits used by later drags. The widths in the record copy stay,
// and getAreaConfig does not hand any out.
void CLabelPlateArea::onSetMaxOrMinPlateSize(int maxWidth, int minWidth)
{
    m_MaxPlateCodeSize = plateSize(maxWidth);
    m_MinPlateCodeSize = plateSize(minWidth);
    setMaxAndMinPlatePoint();
    update();
}

// Stands both plates on the line, centred on its middle, so it must run again whenever the line or
// a plate size changes. The end is taken from the start plus the full width, so an odd width loses
// nothing: 101 wide around 320 runs from 270 to 371.
void CLabelPlateArea::setMaxAndMinPlatePoint()
{
    const int middle = m_StartLine.x() + (m_EndLine.x() - m_StartLine.x()) / 2;
    auto place = [&](const QSize &size, QPoint *start, QPoint *end) {
        *start = QPoint(middle - size.width() / 2, m_StartLine.y() - size.height());
        *end = QPoint(middle - size.width() / 2 + size.width(), m_StartLine.y());
    };
    place(m_MaxPlateCodeSize, &m_StartMaxPlateCode, &m_EndMaxPlateCode);
    place(m_MinPlateCodeSize, &m_StartMinPlateCode, &m_EndMinPlateCode);
}

int CLabelPlateArea::IsInGateLineRect(const QPoint &p) const
{
    // The end handles reach up to 2 pixels beyond the line's ends, which the band below does not
    // cover.
    if (nearPoint(p, m_StartLine) || nearPoint(p, m_EndLine))
        return PlateMoveDirection_InLine;
    if (inRange(p.x(), m_StartLine.x(), m_EndLine.x())
        && inRange(p.y(), m_StartLine.y() - kBandBefore, m_StartLine.y() + kBandAfter))
        return PlateMoveDirection_InLine;
    return PlateMoveDirection_Null;
}

// Corners are tested before edges, because a corner also lies in two edge bands and would
// otherwise be taken for one of them. With the top left corner at (100, 100), the point (101, 101)
// gives LeftTop, while (102, 102) misses the handle and gives Left.
int CLabelPlateArea::IsInArearect(const QPoint &p) const
{
    if (nearPoint(p, m_StartArea))
        return PlateMoveDirection_LeftTop;
    if (nearPoint(p, m_EndArea))
        return PlateMoveDirection_RightBottom;
    if (nearPoint(p, QPoint(m_StartArea.x(), m_EndArea.y())))
        return PlateMoveDirection_LeftBottom;
    if (nearPoint(p, QPoint(m_EndArea.x(), m_StartArea.y())))
        return PlateMoveDirection_RightTop;
    const bool withinHeight = inRange(p.y(), m_StartArea.y(), m_EndArea.y());
    const bool withinWidth = inRange(p.x(), m_StartArea.x(), m_EndArea.x());
    if (withinHeight && inRange(p.x(), m_StartArea.x() - kBandBefore, m_StartArea.x() + kBandAfter))
        return PlateMoveDirection_Left;
    if (withinHeight && inRange(p.x(), m_EndArea.x() - kBandBefore, m_EndArea.x() + kBandAfter))
        return PlateMoveDirection_Right;
    if (withinWidth && inRange(p.y(), m_StartArea.y() - kBandBefore, m_StartArea.y() + kBandAfter))
        return PlateMoveDirection_Top;
    if (withinWidth && inRange(p.y(), m_EndArea.y() - kBandBefore, m_EndArea.y() + kBandAfter))
        return PlateMoveDirection_Bottom;
    return PlateMoveDirection_Null;
}

bool CLabelPlateArea::IsInMaxLabelRect(const QPoint &p) const
{
    // Both limits count: in an editor 640 wide, x may run from 2 to 638.
    return inRange(p.x(), kInnerMargin, width() - kInnerMargin) && inRange(p.y(), kInnerMargin, height() - kInnerMargin);
}

void CLabelPlateArea::setCursorType(int direction)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (direction) {
    case PlateMoveDirection_Center: shape = Qt::SizeAllCursor; break;
    case PlateMoveDirection_Left:
    case PlateMoveDirection_Right: shape = Qt::SizeHorCursor; break;
    case PlateMoveDirection_Top:
    case PlateMoveDirection_Bottom: shape = Qt::SizeVerCursor; break;
    case PlateMoveDirection_LeftTop:
    case PlateMoveDirection_RightBottom: shape = Qt::SizeFDiagCursor; break;
    case PlateMoveDirection_LeftBottom:
    case PlateMoveDirection_RightTop: shape = Qt::SizeBDiagCursor; break;
    case PlateMoveDirection_InLine: shape = Qt::OpenHandCursor; break;
    default: break;
    }
    // Called on every hover move, so the cursor is set only when its shape changes.
    if (cursor().shape() != shape)
        setCursor(shape);
}

// Applies one drag step to the part named by `direction`. The step is measured from
// m_lBtnDownPoint, which is the last accepted position and not only the place of the press. The
// result is 1 whether or not the step was refused.
int CLabelPlateArea::selectedMouseMoveFunction(const QPoint &p, int direction)
{
    const int dx = p.x() - m_lBtnDownPoint.x();
    const int dy = p.y() - m_lBtnDownPoint.y();
    const int mw = m_MaxPlateCodeSize.width();
    const int mh = m_MaxPlateCodeSize.height();
    // The area never gets as narrow or as low as the largest plate, and its
    // top stays above the largest plate.
    const bool leftRefused = m_EndArea.x() - (m_StartArea.x() + dx) <= mw;
    // The size must stay strictly greater than the plate: with an area from 100 to 300 and a plate
    // 150 wide, moving the right edge by -49 leaves 151 and passes, by -50 leaves 150 and is
    // refused.
    const bool rightRefused = (m_EndArea.x() + dx) - m_StartArea.x() <= mw;
    const bool topRefused = m_EndArea.y() - (m_StartArea.y() + dy) <= mh || m_StartArea.y() + dy >= m_StartMaxPlateCode.y();
    const bool bottomRefused = (m_EndArea.y() + dy) - m_StartArea.y() <= mh;

    // Set inside the conditions of the cases, so that the check after the switch knows whether the
    // step was taken.
    bool refused = false;
    switch (direction) {
    case PlateMoveDirection_Left:
        if (!(refused = leftRefused)) {
            m_StartArea.rx() += dx;
            // The line's end stays on the area's side; this shifts the line's middle, so the
            // plates are placed again. Moving only the top or bottom needs neither.
            m_StartLine.setX(m_StartArea.x());
            setMaxAndMinPlatePoint();
        }
        break;
    case PlateMoveDirection_Right:
        if (!(refused = rightRefused)) {
            m_EndArea.rx() += dx;
            m_EndLine.setX(m_EndArea.x());
            setMaxAndMinPlatePoint();
        }
        break;
    case PlateMoveDirection_Top:
        if (!(refused = topRefused))
            m_StartArea.ry() += dy;
        break;
    case PlateMoveDirection_Bottom:
        if (!(refused = bottomRefused))
            m_EndArea.ry() += dy;
        break;
    case PlateMoveDirection_LeftTop:
        // A corner step is taken whole or not at all: if one direction is refused, the other does
        // not move either.
        if (!(refused = leftRefused || topRefused)) {
            m_StartArea += QPoint(dx, dy);
            m_StartLine.setX(m_StartArea.x());
            setMaxAndMinPlatePoint();
        }
        break;
    case PlateMoveDirection_LeftBottom:
        if (!(refused = leftRefused || bottomRefused)) {
            m_StartArea.rx() += dx;
            m_EndArea.ry() += dy;
            m_StartLine.setX(m_StartArea.x());
            setMaxAndMinPlatePoint();
        }
        break;
    case PlateMoveDirection_RightTop:
        if (!(refused = rightRefused || topRefused)) {
            m_EndArea.rx() += dx;
            m_StartArea.ry() += dy;
            m_EndLine.setX(m_EndArea.x());
            setMaxAndMinPlatePoint();
        }
        break;
    case PlateMoveDirection_RightBottom:
        if (!(refused = rightRefused || bottomRefused)) {
            m_EndArea += QPoint(dx, dy);
            m_EndLine.setX(m_EndArea.x());
            setMaxAndMinPlatePoint();
        }
        break;
    case PlateMoveDirection_InLine:
        // The line keeps room for the largest plate under the area's top and
        // stays above the area's bottom.
        refused = m_StartArea.y() >= m_StartLine.y() + dy - mh || m_EndArea.y() <= m_StartLine.y() + dy;
        // With the area from 100 to 300, the line at 200 and a plate 50 high, the line can go up
        // to 151 and down to 299. Only dy counts, so sideways movement is ignored.
        if (!refused) {
            m_StartLine.ry() += dy;
            m_EndLine.setY(m_StartLine.y());
            setMaxAndMinPlatePoint();
        }
        break;
    default:
        break;
    }
    // A refused distance counts again in the next step.
    if (!refused)
        m_lBtnDownPoint = p;
    return 1;
}

void CLabelPlateArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_lBtnDownPoint = event->position().toPoint();
        // There is no hit test here; the part found by the last hover move is the one dragged.
        if (m_nInRect > PlateMoveDirection_Null) {
            m_bRectangle = true;
            m_cursorPoint = QPoint();
        }
    }
    QLabel::mousePressEvent(event);
}

void CLabelPlateArea::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // While dragging, the part stays the one picked at the press, even if the mouse runs ahead of
    // it.
    if (m_bRectangle && m_nInRect > PlateMoveDirection_Null) {
        // A step outside the inner margin is dropped but the drag goes on; on return the distance
        // counts from the last accepted point.
        if (!IsInMaxLabelRect(p))
            return;
        m_cursorPoint = QPoint(std::clamp(p.x(), 0, width()), std::clamp(p.y(), 0, height()));
        selectedMouseMoveFunction(m_cursorPoint, m_nInRect);
        update();
        QLabel::mouseMoveEvent(event);
        return;
    }
    if (!m_bRectangle) {
        // The line is tested first because its ends lie on the area's sides, where both would
        // match.
        m_nInRect = IsInGateLineRect(p);
        if (m_nInRect == PlateMoveDirection_Null)
            m_nInRect = IsInArearect(p);
        setCursorType(m_nInRect);
    }
    QLabel::mouseMoveEvent(event);
}

void CLabelPlateArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Only ends the drag: the shapes stay where they are until getAreaConfig takes them or a
    // resize puts them back.
    if (event->button() == Qt::LeftButton && m_bRectangle) {
        m_lBtnDownPoint = QPoint();
        m_cursorPoint = QPoint();
        m_bRectangle = false;
    }
    QLabel::mouseReleaseEvent(event);
}

void CLabelPlateArea::resizeEvent(QResizeEvent *event)
{
    // Drags not yet taken by getAreaConfig give way to the record.
    placeAreaAndLine();
    update();
    QLabel::resizeEvent(event);
}

void CLabelPlateArea::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before QLabel::paintEvent paints the same widget; two
        // painters may not be active on it at once.
        QPainter painter(this);
        if (!pixmapPic.isNull())
            painter.drawPixmap(rect(), pixmapPic.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        painter.setBrush(Qt::NoBrush);
        const QColor red(255, 0, 0);
        const QColor yellow(255, 240, 0);
        const QColor blue(0, 0, 255);
        painter.setPen(QPen(red, 1, Qt::SolidLine));
        // With a pen 1 pixel wide the outline's right and bottom lines fall exactly on the end
        // point, where the handles are drawn.
        painter.drawRect(QRect(m_StartArea, QSize(m_EndArea.x() - m_StartArea.x(), m_EndArea.y() - m_StartArea.y())));
        painter.setPen(QPen(yellow, 1, Qt::DashLine));
        painter.drawLine(m_StartLine, m_EndLine);
        painter.setPen(QPen(blue, 1, Qt::SolidLine));
        painter.drawRect(QRect(m_StartMaxPlateCode, QSize(m_EndMaxPlateCode.x() - m_StartMaxPlateCode.x(),
                                                          m_EndMaxPlateCode.y() - m_StartMaxPlateCode.y())));
        painter.drawRect(QRect(m_StartMinPlateCode, QSize(m_EndMinPlateCode.x() - m_StartMinPlateCode.x(),
                                                          m_EndMinPlateCode.y() - m_StartMinPlateCode.y())));
        // Handles come last, so they lie on top of the outlines, and because drawHandle leaves a
        // filling brush that would cover the picture inside a rectangle.
        for (const QPoint &corner : {m_StartArea, QPoint(m_StartArea.x(), m_EndArea.y()),
                                     QPoint(m_EndArea.x(), m_StartArea.y()), m_EndArea})
            drawHandle(painter, corner, red);
        drawHandle(painter, m_StartLine, yellow);
        drawHandle(painter, m_EndLine, yellow);
    }
    QLabel::paintEvent(event);
}
