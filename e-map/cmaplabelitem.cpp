/*
 * Draws the markers over a map picture and turns mouse input on them into signals for the scene. A
 * marker built from an element reads its kind and text in initItem(); once it is in a scene,
 * initSignals() connects it there. Layout follows from the width of m_mark and the GUI scale.
 * Press, move and release share m_bmove and two start points to carry out a drag, and the release
 * stores the position in the element. Blinking uses m_timer for the colour change and m_Timer to
 * end it.
 */
#include "cmaplabelitem.h"

#include "cmapdocument.h"
#include "cmapscene.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/cstylemanager.h"

#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTimerEvent>
#include <cstdio>
#include <tinyxml.h>

namespace {

const char *const kNewItemText = "new item";

qreal guiScale()
{
    return qreal(CMainIni::GetGuiScale());
}

int scaled(qreal designPx)
{
    return int(designPx * guiScale());
}

} // namespace

// --- construction ------------------------------------------------------------------

CMapLabelItem::CMapLabelItem(const QString &text, bool editable, QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_mark(text)
{
    construct(editable);
}

CMapLabelItem::CMapLabelItem(TiXmlElement *element, bool editable, QGraphicsItem *parent)
    : QGraphicsWidget(parent)
    , m_pinfo(element)
    , m_mark(QLatin1String(kNewItemText))
{
    construct(editable);
    // Inside a constructor the virtual call reaches this class's initItem(), so a derived class
    // has to set its own text after this constructor has run.
    initItem();
}

void CMapLabelItem::construct(bool editable)
{
    setAcceptHoverEvents(true);
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    setFlags(QGraphicsItem::ItemIgnoresTransformations);
    m_timer = 0;
    m_editEnable = editable;
    m_textColor = Qt::white;
    // The metrics belong to the item and are taken from the font it has now; the text widths below
    // keep to that font.
    m_metrics = new QFontMetrics(font());
    connect(&m_Timer, &QTimer::timeout, this, &CMapLabelItem::onTimeOut);
}

CMapLabelItem::~CMapLabelItem()
{
    delete m_metrics;
}

// Reads the kind from the element's tag; m_type 0 selects the alarm picture, other values the
// camera picture. A tag matched by no branch, such as "Map", leaves kind and text alone, so a link
// keeps its text when the scene calls this again.
void CMapLabelItem::initItem()
{
    if (!m_pinfo)
        return;
    const std::string &tag = m_pinfo->ValueStr();
    if (tag == "AlarmDev") {
        m_type = 0;
    } else if (tag == "Camera") {
        m_type = 1;
        int device = 0;
        int channel = 0;
        // The id holds a device and a zero-based channel: "12_3" gives device 12 and channel 3,
        // and a device named Gate is then shown, untranslated, as "Gate:Channel4". Without an id
        // both numbers stay 0.
        if (const char *id = m_pinfo->Attribute("id"))
            std::sscanf(id, "%d_%d", &device, &channel);
        // The record keeps its constructed values (an empty name) when the
        // library does not know the device.
        Kestrin_DeviceInfo info;
        CGlobalLogic::Instance()->getDeviceInfo(device, &info);
        m_mark = QStringLiteral("%1:%2%3").arg(LocalText::readField(info.name), tr("Channel")).arg(channel + 1);
        prepareGeometryChange();
    } else if (tag == "Device") {
        m_type = 1;
    }
    update();
}

void CMapLabelItem::clearXml()
{
    CMapDocument::removeElement(m_pinfo);
    m_pinfo = nullptr;
}

// Has to run after addItem(), since scene() is null before that and nothing would be connected. A
// second call on the same item would connect the pairs again, and the scene's slots would run
// twice per signal.
void CMapLabelItem::initSignals()
{
    auto *mapScene = qobject_cast<CMapScene *>(scene());
    if (!mapScene)
        return;
    connect(this, qOverload<>(&CMapLabelItem::Clicked), mapScene, qOverload<>(&CMapScene::itemClicked));
    connect(this, qOverload<QString>(&CMapLabelItem::Clicked), mapScene, qOverload<QString>(&CMapScene::itemClicked));
    connect(this, qOverload<void *>(&CMapLabelItem::Clicked), mapScene, qOverload<void *>(&CMapScene::itemClicked));
    connect(this, qOverload<>(&CMapLabelItem::DoubleClicked), mapScene,
            qOverload<>(&CMapScene::itemDoubleClicked));
    connect(this, qOverload<QString>(&CMapLabelItem::DoubleClicked), mapScene,
            qOverload<QString>(&CMapScene::itemDoubleClicked));
    connect(this, qOverload<void *>(&CMapLabelItem::DoubleClicked), mapScene,
            qOverload<void *>(&CMapScene::itemDoubleClicked));
    connect(this, qOverload<>(&CMapLabelItem::RClicked), mapScene, qOverload<>(&CMapScene::itemRClicked));
    connect(this, qOverload<QString>(&CMapLabelItem::RClicked), mapScene,
            qOverload<QString>(&CMapScene::itemRClicked));
    connect(this, qOverload<void *>(&CMapLabelItem::RClicked), mapScene, qOverload<void *>(&CMapScene::itemClicked));
    // Queued: the press that asks for the removal is still being handled by
    // this item, which the removal deletes.  The scene's removal reports
    // itemRemove itself.
    connect(this, &CMapLabelItem::itemRmoved, mapScene, qOverload<const QString &>(&CMapScene::removeItem),
            Qt::QueuedConnection);
    connect(this, &CMapLabelItem::itemMoved, mapScene, &CMapScene::itemChanged);
    connect(this, &CMapLabelItem::itemMoveDeviceInfo, mapScene, &CMapScene::itemDeviceInfo);
    connect(this, &CMapLabelItem::emitMouseDoubleEvent, mapScene, &CMapScene::emitMouseDoubleEvent);
}

// --- geometry ------------------------------------------------------------------------

int CMapLabelItem::markWidth() const
{
    return m_metrics->horizontalAdvance(m_mark);
}

// The origin is the item's anchor on the map; the label reaches 10 to its left and 21 above it.
// With a text 100 wide at scale 1 it spans x from -10 to 130 and y from -21 to 5, and
// textPosition() puts the text at x 12 to 112.
QRectF CMapLabelItem::boundingRect() const
{
    const qreal s = guiScale();
    return QRectF(-10, -21, markWidth() + 40 * s, 26 * s);
}

QPainterPath CMapLabelItem::shape() const
{
    QPainterPath path;
    path.addEllipse(boundingRect());
    return path;
}

QPoint CMapLabelItem::iconPosition() const
{
    return QPoint(-8, -18);
}

QRect CMapLabelItem::textPosition() const
{
    return QRect(scaled(12), -20, markWidth(), scaled(21));
}

QRect CMapLabelItem::closeBtnPosition() const
{
    // An empty rectangle contains no point, so a press on an item that can't be edited is not
    // taken for a removal.
    if (!m_editEnable)
        return QRect(0, 0, 0, 0);
    return QRect(int(markWidth() + 16 * guiScale()), -20, scaled(16), scaled(16));
}

// --- painting --------------------------------------------------------------------------

void CMapLabelItem::drawPicture(QPainter *painter, const char *relative)
{
    // Read at every paint: the cache keeps the result until the item changes.
    const QPixmap picture(CStyleManager::picturePath(QLatin1String(relative)));
    if (!picture.isNull())
        painter->drawPixmap(iconPosition(), picture);
}

void CMapLabelItem::drawIcon(QPainter *painter)
{
    drawPicture(painter, m_type != 0 ? "/map/map_camera.png" : "/map/map_Alarm.png");
}

void CMapLabelItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const bool pressed = option->state & QStyle::State_Sunken;
    const bool hovered = option->state & QStyle::State_MouseOver;
    const QRectF r = boundingRect().adjusted(1, 1, -4, -4);

    painter->setPen(Qt::black);
    painter->setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter->setOpacity(0.6);
    // Pressed wins over hovered. The shift acts on the painter and so carries background, icon,
    // text and close button together.
    if (pressed)
        painter->translate(2, 2);
    else if (hovered)
        painter->translate(-2, -2);
    painter->drawRoundedRect(r, 3, 3, Qt::AbsoluteSize);
    painter->setOpacity(1);

    drawIcon(painter);

    painter->setPen(m_textColor);
    painter->drawText(textPosition(), Qt::AlignLeft | Qt::AlignVCenter, m_mark);

    if (m_editEnable && hovered) {
        const QPixmap close(CStyleManager::picturePath(QStringLiteral("/buttons/tab_close.png")));
        if (!close.isNull())
            painter->drawPixmap(closeBtnPosition().topLeft(), close);
    }
}

void CMapLabelItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    update();
    QGraphicsWidget::hoverLeaveEvent(event);
}

// --- mouse ------------------------------------------------------------------------------

QString CMapLabelItem::elementId() const
{
    return CMapDocument::attribute(m_pinfo, "id");
}

// QGraphicsItem's own handler ignores the press of an item that is neither movable nor selectable,
// and the item would then get no move or release. Not calling it keeps the event accepted.
void CMapLabelItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (closeBtnPosition().contains(event->pos().toPoint())) {
            emit itemRmoved(m_index);
            return;
        }
        m_bmove = m_editEnable;
        m_startPos = pos();
        m_startMousePos = event->scenePos();
        emit Clicked();
        emit Clicked(m_index);
        emit Clicked(static_cast<void *>(this));
    } else if (event->button() == Qt::RightButton) {
        emit RClicked();
        emit RClicked(m_index);
        emit RClicked(static_cast<void *>(this));
    }
}

void CMapLabelItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Counted from where the drag began, so the marker keeps its distance to the pointer: an item
    // at 100,50 pressed at scene point 104,52 moves to 130,60 when the pointer reaches 134,62.
    if (m_editEnable && m_bmove)
        setPos(m_startPos + event->scenePos() - m_startMousePos);
}

// In edit mode the left button's release stores the position, even if the item was not moved.
// Outside edit mode the release of whichever button reports the id and position, so a plain click
// arrives as itemMoveDeviceInfo.
void CMapLabelItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_bmove = false;
    if (m_editEnable) {
        // A text-built item has no element to keep its position in.
        if (event->button() == Qt::LeftButton && m_pinfo) {
            CMapDocument::writePos(m_pinfo, pos());
            emit itemMoved();
        }
    } else {
        emit itemMoveDeviceInfo(elementId(), pos().toPoint());
    }
    update();
}

void CMapLabelItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit DoubleClicked();
        emit DoubleClicked(m_index);
        emit DoubleClicked(static_cast<void *>(this));
        emit emitMouseDoubleEvent(elementId(), pos().toPoint());
    }
    update();
}

// --- blinking ------------------------------------------------------------------------------

void CMapLabelItem::start(int)
{
    // A marker already blinking keeps its timer; a second one would overwrite the first id, which
    // could then no longer be killed.
    if (m_timer == 0)
        m_timer = startTimer(kBlinkMs);
}

// Ends nothing by itself: the blinking goes on for kBlinkTailMs, 3 seconds, until onTimeOut(). A
// further call in that time starts the 3 seconds again.
void CMapLabelItem::stop(int)
{
    m_Timer.start(kBlinkTailMs);
}

void CMapLabelItem::onTimeOut()
{
    m_Timer.stop();
    if (m_timer > 0) {
        killTimer(m_timer);
        m_timer = 0;
    }
    m_textColor = Qt::white;
    update();
}

void CMapLabelItem::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer || m_timer == 0) {
        QGraphicsWidget::timerEvent(event);
        return;
    }
    m_textColor = m_textColor == Qt::green ? Qt::red : Qt::green;
    update();
}

// --- link item -------------------------------------------------------------------------------

CMapImageItem::CMapImageItem(const QString &text, bool editable, QGraphicsItem *parent)
    : CMapLabelItem(text, editable, parent)
{
    // Replaces the bare text set by the base class. This class has no Q_OBJECT, so "Map" is looked
    // up in the translations of CMapLabelItem.
    m_mark = QStringLiteral("%1:%2").arg(CMapLabelItem::tr("Map"), text);
}

CMapImageItem::CMapImageItem(TiXmlElement *element, bool editable, QGraphicsItem *parent)
    : CMapLabelItem(element, editable, parent)
{
    m_mark = QStringLiteral("%1:%2").arg(CMapLabelItem::tr("Map"), CMapDocument::attribute(element, "name"));
}

void CMapImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    CMapLabelItem::paint(painter, option, widget);
}

void CMapImageItem::drawIcon(QPainter *painter)
{
    drawPicture(painter, "/map/map.png");
}
