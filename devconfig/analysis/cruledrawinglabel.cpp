/*
 * Draws a captured picture with a rule's shape over it and lets the mouse edit that shape, for
 * three kinds of rule record. An init method takes the picture first, which sets the drawing area,
 * then copies the record and places its corners in the shared shape editor; the mouse handlers
 * feed that editor and the paint handler draws from it. The Return methods convert the corners
 * back to normalised points in the label's own copy of the record. The base class remembers the
 * record's point beside each placed corner, so a corner nobody moved reads out unchanged.
 */
#include "cruledrawinglabel.h"

#include "core/ini/cmainini.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <cstring>

using RuleDrawing::Mode;

namespace {

constexpr int kPenWidthPx = 2;
constexpr int kEndMarkRadiusPx = 2;
const QColor kShapeColour(0, 0, 255);
const QColor kArrowColour(255, 255, 0);
const QColor kStartMarkColour(0, 255, 0);
const QColor kEndMarkColour(255, 0, 0);
// The humanoid label keeps its negative clamp and picture shift unscaled.
constexpr qreal kHumanoidMarginPx = 4;
constexpr qreal kMarginPx = 4;

// The margin of 4 pixels is multiplied by the GUI scale when scaledMargins is set: at a scale of
// 1.5 it becomes 6. The scale is read while a label is being constructed.
RuleDrawing::Traits traitsOf(bool scaledMargins, bool truncatedGrip)
{
    RuleDrawing::Traits t;
    t.scale = CMainIni::GetGuiScale();
    t.negativeClamp = scaledMargins ? kMarginPx * t.scale : kHumanoidMarginPx;
    t.insideShift = t.negativeClamp;
    t.truncatedGrip = truncatedGrip;
    return t;
}

// A normalised point as the records hold it (16-bit fields).
template <typename Point>
Point stored(QPoint p)
{
    // The fields are filled in declaration order, so Point must declare x before y. The casts are
    // needed because braces refuse to narrow an int to 16 bits.
    return {qint16(p.x()), qint16(p.y())};
}

// Turns a direction code into arrows between corners 0 and 1; the caller supplies its record's
// codes for both, forward and reverse. With the codes 0, 1 and 2, direction 2 gives {1, 0} alone,
// and an unknown code such as 7 gives no arrow.
QVector<QPair<int, int>> pairsOf(int direction, int both, int forward, int reverse)
{
    if (direction == both)
        return {{0, 1}, {1, 0}};
    if (direction == forward)
        return {{0, 1}};
    if (direction == reverse)
        return {{1, 0}};
    return {};
}

} // namespace

CRuleDrawingLabel::CRuleDrawingLabel(const RuleDrawing::Traits &traits, QWidget *parent)
    : QLabel(parent), m_editor(traits)
{
}

CRuleDrawingLabel::~CRuleDrawingLabel()
{
    if (m_deleteFileOnExit && !m_strFile.isEmpty())
        QFile::remove(m_strFile);
}

void CRuleDrawingLabel::takePicture(const QString &path, const QRect &area, bool deleteHeld)
{
    if (!m_picture)
        m_picture = std::make_unique<QPixmap>();
    // The new file is read before the old one is removed, so a path equal to the name held still
    // gets loaded.
    QPixmap loaded;
    if (loaded.load(path))
        *m_picture = loaded;
    if (deleteHeld && !m_strFile.isEmpty())
        QFile::remove(m_strFile);
    m_strFile = path;
    // The place methods and normalised() convert with the size of this rectangle, so a picture has
    // to be taken before corners are placed.
    m_strRect = area;
    m_editor.setArea(area.size());
}

void CRuleDrawingLabel::placeLineEnd(int i, int x, int y)
{
    placeAt(i, x, y, {RuleDrawing::linePixel(x, m_strRect.width()), RuleDrawing::linePixel(y, m_strRect.height())});
}

void CRuleDrawingLabel::placeCorner(int i, int x, int y)
{
    placeAt(i, x, y,
            QPointF(RuleDrawing::cornerPixel(x, m_strRect.width()), RuleDrawing::cornerPixel(y, m_strRect.height())));
}

void CRuleDrawingLabel::placeAt(int i, int x, int y, QPointF at)
{
    if (i < 0 || i >= RuleDrawing::kMaxCorners)
        return;
    m_editor.setCorner(i, at);
    // The position is read back from the editor instead of reusing `at`: normalised() later
    // compares against the editor's corner, and both sides must start from the same value.
    m_placed[size_t(i)].place(QPoint(x, y), m_editor.corner(i));
}

// Going from pixels back to normalised units can round, so the conversion runs only for a corner
// that has moved. The index is not checked here; callers stay below the editor's side count or use
// 0 and 1 for a line.
QPoint CRuleDrawingLabel::normalised(int i) const
{
    return m_placed[size_t(i)].valueAt(m_editor.corner(i), [this](QPointF p) {
        return QPoint(RuleDrawing::toNormalised(p.x(), m_strRect.width()),
                      RuleDrawing::toNormalised(p.y(), m_strRect.height()));
    });
}

void CRuleDrawingLabel::forgetPlaced()
{
    for (auto &corner : m_placed)
        corner.forget();
}

void CRuleDrawingLabel::mousePressEvent(QMouseEvent *event)
{
    m_editor.press(event->position());
    QLabel::mousePressEvent(event);
}

void CRuleDrawingLabel::mouseReleaseEvent(QMouseEvent *event)
{
    m_editor.release(event->button());
    QLabel::mouseReleaseEvent(event);
}

void CRuleDrawingLabel::mouseMoveEvent(QMouseEvent *event)
{
    // The editor reports whether the move changed anything, which spares a repaint for the others.
    if (m_editor.move(event->position()))
        update();
    QLabel::mouseMoveEvent(event);
}

void CRuleDrawingLabel::paintEvent(QPaintEvent *event)
{
    // With no file name held nothing of the picture or shape is painted, even if a pixmap is still
    // in memory; forgetPicture() relies on this.
    if (!m_strFile.isEmpty()) {
        // The painter lives inside this block so that it has ended before QLabel::paintEvent
        // paints on the same widget, since Qt allows one active painter per device.
        QPainter painter(this);
        if (m_picture && !m_picture->isNull())
            painter.drawPixmap(rect(), m_picture->scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QPen pen(kShapeColour, kPenWidthPx, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        for (const QLineF &line : m_editor.outline())
            painter.drawLine(line);
        pen.setColor(kArrowColour);
        painter.setPen(pen);
        for (const RuleDrawing::Arrow &a : m_editor.arrows()) {
            painter.drawLine(a.tail, a.tip);
            painter.drawLine(a.tip, a.head1);
            painter.drawLine(a.tip, a.head2);
        }
        paintExtras(painter);
    }
    QLabel::paintEvent(event);
}

// --- perimeter ----------------------------------------------------------------------

CRegulationPaintMyLabel::CRegulationPaintMyLabel(QWidget *parent)
    : CRuleDrawingLabel(traitsOf(true, false), parent),
      m_stTripwireRulePara(RuleDrawing::zeroedRecord<tagKestrin_URP_TRIPWIRE_RULE_PARA_S>()),
      m_stPerimeterRulePara(RuleDrawing::zeroedRecord<tagKestrin_URP_PERIMETER_RULE_PARA_S>())
{
    // Move events now arrive with no button held too.
    setMouseTracking(true);
}

// The old shape is dropped even when the call then fails. An empty path keeps the earlier picture,
// and a null rule still takes the new one but places no shape.
bool CRegulationPaintMyLabel::initData(const QString &path, const QRect &area, tagKestrin_PEA_RULE_S *rule)
{
    m_editor.reset();
    forgetPlaced();
    if (path.isEmpty())
        return false;
    takePicture(path, area, true);
    if (!rule)
        return false;
    // This writes to the caller's rule: a negative mode becomes 0, which is drawn as both
    // directions.
    if (rule->stPerimeterRulePara.iMode < 0)
        rule->stPerimeterRulePara.iMode = 0;
    // The tripwire flag alone decides; when it is set the perimeter block is not looked at.
    if (rule->iTripWireEnable != 0) {
        *m_stTripwireRulePara = rule->stTripwireRulePara;
        const tagKestrin_URP_TRIPWIRE_S &wire = m_stTripwireRulePara->astLines[0];
        // One line entry with iValid equal to 0 is enough to make the line selectable, although
        // only entry 0 is drawn and read back.
        bool selectable = false;
        for (const tagKestrin_URP_TRIPWIRE_S &l : m_stTripwireRulePara->astLines)
            selectable = selectable || l.iValid == 0;
        m_editor.setMode(Mode::Line, 2);
        m_editor.setLineSelectable(selectable);
        m_editor.setArrowPairs(wire.iIsDoubleDirection == 1 ? QVector<QPair<int, int>>{{0, 1}, {1, 0}}
                                                            : QVector<QPair<int, int>>{{0, 1}});
        placeLineEnd(0, wire.stLine.stStartPt.X, wire.stLine.stStartPt.Y);
        placeLineEnd(1, wire.stLine.stEndPt.X, wire.stLine.stEndPt.Y);
    } else {
        *m_stPerimeterRulePara = rule->stPerimeterRulePara;
        const tagKestrin_URP_PERIMETER_LIMIT_BOUNDARY_S &b = m_stPerimeterRulePara->stLimitPara.stBoundary;
        // The clamped count limits the loop over the boundary points; the count in the copied
        // record stays as it came.
        const int count = RuleDrawing::clampedCount(b.iBoundaryPtNum);
        m_editor.setMode(Mode::Area, count);
        m_editor.setSelectionCount(count);
        m_editor.setArrowPairs(pairsOf(m_stPerimeterRulePara->iMode, 0, 1, 2));
        for (int j = 0; j < count; ++j)
            placeCorner(j, b.astBoundaryPts[j].X, b.astBoundaryPts[j].Y);
    }
    update();
    return true;
}

// Refreshes the two end points only while a line is being edited; otherwise the record from an
// earlier load, or the zeroed one, is returned as it is. The label owns the record.
tagKestrin_URP_TRIPWIRE_RULE_PARA_S *CRegulationPaintMyLabel::ReturnLineDataValue()
{
    if (m_editor.mode() == Mode::Line) {
        tagKestrin_URP_LINE_S &line = m_stTripwireRulePara->astLines[0].stLine;
        line.stStartPt = stored<URP_Kestrin_POINT_S>(normalised(0));
        line.stEndPt = stored<URP_Kestrin_POINT_S>(normalised(1));
    }
    return m_stTripwireRulePara.get();
}

// Only corner coordinates are written, so the mode, the point count and the other fields are those
// copied by initData.
tagKestrin_URP_PERIMETER_RULE_PARA_S *CRegulationPaintMyLabel::ReturnRectDataValue()
{
    if (m_editor.mode() == Mode::Area) {
        URP_Kestrin_POINT_S *points = m_stPerimeterRulePara->stLimitPara.stBoundary.astBoundaryPts;
        for (int j = 0; j < m_editor.sideCount(); ++j)
            points[j] = stored<URP_Kestrin_POINT_S>(normalised(j));
    }
    return m_stPerimeterRulePara.get();
}

// --- humanoid -----------------------------------------------------------------------

CPeaInHumanPedLabel::CPeaInHumanPedLabel(QWidget *parent)
    : CRuleDrawingLabel(traitsOf(false, false), parent),
      m_stTripwireRulePara(RuleDrawing::zeroedRecord<Kestrin_Qelt_IA_RULE_LINE_S>()),
      m_stPerimeterRulePara(RuleDrawing::zeroedRecord<Kestrin_Qelt_IA_RULE_REGION_S>())
{
    // The humanoid dialog's owner keeps the picture file.
    m_deleteFileOnExit = false;
    setMouseTracking(true);
}

bool CPeaInHumanPedLabel::initData(const QString &path, const QRect &area, Kestrin_Qelt_IA_PD_RULES_S *rule)
{
    m_editor.reset();
    forgetPlaced();
    if (path.isEmpty()) {
        // Unlike the perimeter label, an empty path here also blanks the drawing.
        forgetPicture();
        return false;
    }
    takePicture(path, area, false);
    if (!rule)
        return false;
    Kestrin_Qelt_IA_RULE_LINE_S &line = rule->unPdRule.stRuleLine;
    // The correction goes into the caller's rule before the copy below, so both hold the same
    // direction.
    if (line.eAlarmDirect < 0)
        line.eAlarmDirect = Kestrin_Qelt_IA_BIDIRECTION;
    const auto arrows = [](int direct) {
        return pairsOf(direct, Kestrin_Qelt_IA_BIDIRECTION, Kestrin_Qelt_IA_DIRECT_FORWARD,
                       Kestrin_Qelt_IA_DIRECT_BACKWARD);
    };
    if (rule->eRuleType == Kestrin_IA_TRIPWIRE) {
        *m_stTripwireRulePara = line;
        m_editor.setMode(Mode::Line, 2);
        m_editor.setLineSelectable(true);
        m_editor.setArrowPairs(arrows(line.eAlarmDirect));
        placeLineEnd(0, line.stLine.s16StartX, line.stLine.s16StartY);
        placeLineEnd(1, line.stLine.s16StopX, line.stLine.s16StopY);
    } else if (rule->eRuleType == Kestrin_IA_PERIMETER) {
        *m_stPerimeterRulePara = rule->unPdRule.stRuleRegion;
        const Kestrin_Qelt_IA_RULE_REGION_S &region = *m_stPerimeterRulePara;
        const int count = RuleDrawing::clampedCount(region.iBoundaryPtsNum);
        m_editor.setMode(Mode::Area, count);
        m_editor.setSelectionCount(count);
        m_editor.setArrowPairs(arrows(region.eAlarmDirect));
        for (int j = 0; j < count; ++j)
            placeCorner(j, region.astBoundaryPts[j].s16X, region.astBoundaryPts[j].s16Y);
    }
    update();
    // Any other rule type gets the picture without a shape and reports false.
    return rule->eRuleType == Kestrin_IA_TRIPWIRE || rule->eRuleType == Kestrin_IA_PERIMETER;
}

Kestrin_Qelt_IA_RULE_LINE_S *CPeaInHumanPedLabel::ReturnLineDataValue()
{
    if (m_editor.mode() == Mode::Line) {
        Kestrin_Qelt_IA_LINE_S &line = m_stTripwireRulePara->stLine;
        // The line record has four separate fields instead of two points, so each end is narrowed
        // first and then split.
        const auto start = stored<Kestrin_Qelt_IA_POINT_S>(normalised(0));
        const auto stop = stored<Kestrin_Qelt_IA_POINT_S>(normalised(1));
        line.s16StartX = start.s16X;
        line.s16StartY = start.s16Y;
        line.s16StopX = stop.s16X;
        line.s16StopY = stop.s16Y;
    }
    return m_stTripwireRulePara.get();
}

Kestrin_Qelt_IA_RULE_REGION_S *CPeaInHumanPedLabel::ReturnRectDataValue()
{
    if (m_editor.mode() == Mode::Area) {
        for (int j = 0; j < m_editor.sideCount(); ++j)
            m_stPerimeterRulePara->astBoundaryPts[j] = stored<Kestrin_Qelt_IA_POINT_S>(normalised(j));
    }
    return m_stPerimeterRulePara.get();
}

void CPeaInHumanPedLabel::paintExtras(QPainter &painter)
{
    if (m_editor.mode() != Mode::Line)
        return;
    // The brush is cleared so that the marks stay hollow: green at corner 0, the start, and red at
    // corner 1, the stop.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kStartMarkColour, kPenWidthPx));
    painter.drawEllipse(m_editor.corner(0), kEndMarkRadiusPx, kEndMarkRadiusPx);
    painter.setPen(QPen(kEndMarkColour, kPenWidthPx));
    painter.drawEllipse(m_editor.corner(1), kEndMarkRadiusPx, kEndMarkRadiusPx);
}

// --- object -------------------------------------------------------------------------

CRuleGoodsMyLabel::CRuleGoodsMyLabel(QWidget *parent)
    : CRuleDrawingLabel(traitsOf(true, true), parent),
      m_RulegoodOSCParam(RuleDrawing::zeroedRecord<tagKestrin_URP_POLYGON_REGION_S>())
{
}

// Only special region 0 is edited. A null block still takes the new picture but leaves the polygon
// as it was.
bool CRuleGoodsMyLabel::initGoodsData(const QString &path, const QRect &area, tagKestrin_URP_OSC_RULE_PARA_S *block)
{
    if (path.isEmpty())
        return false;
    takePicture(path, area, true);
    if (!block)
        return false;
    *m_RulegoodOSCParam = block->astSpclRgs[0].stOscRg;
    const int count = RuleDrawing::clampedCount(m_RulegoodOSCParam->iPointNum);
    // Corners past the new count keep what they held.
    m_editor.setMode(Mode::Area, count);
    m_editor.setSelectionCount(count);
    for (int j = 0; j < count; ++j)
        placeCorner(j, m_RulegoodOSCParam->astPoint[j].X, m_RulegoodOSCParam->astPoint[j].Y);
    update();
    return true;
}

tagKestrin_URP_POLYGON_REGION_S *CRuleGoodsMyLabel::ReturnRentDataValue()
{
    // This label sets no mode but Area, so it needs no mode test like the other two.
    for (int j = 0; j < m_editor.sideCount(); ++j)
        m_RulegoodOSCParam->astPoint[j] = stored<URP_Kestrin_POINT_S>(normalised(j));
    return m_RulegoodOSCParam.get();
}
