/*
 * Keeps a reduced copy of the picture and one scale per axis, and holds the frame and the dots in
 * thumbnail pixels. The scales are worked out only when a picture is set, from the height held at
 * that moment, so sethwscale comes before setPixmap, and setPixmap before translate and setItems.
 * A zoom change needs scaled first and then translate, which centres the frame using the size
 * scaled left. Mouse positions go the other way, divided by the same scales, and leave as
 * translateto.
 */
#include "cthumbnail.h"

#include "shell/iconloader.h"

#include <QAbstractScrollArea>
#include <QGraphicsWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <cmath>

namespace {
constexpr double kButtonOpacity = 0.8;
constexpr int kItemDotRadius = 3;
constexpr int kItemPenWidth = 3;
} // namespace

CThumbnail::CThumbnail(QWidget *parent)
    : QWidget(parent)
{
    initWidget();
}

CThumbnail::CThumbnail(const QPixmap &picture, QWidget *parent)
    : QWidget(parent)
{
    initWidget();
    if (!picture.isNull())
        setPixmap(picture);
}

void CThumbnail::setField(int w, int h)
{
    // Corner 2 doubles as the frame's size: translate and fieldSize read it, so the corner order
    // must stay.
    m_field = {QPoint(0, 0), QPoint(w, 0), QPoint(w, h), QPoint(0, h)};
}

// Runs again when setPixmap gets a null picture: the height from sethwscale, the zoom and the dots
// are reset, while the toggle button is made only once.
void CThumbnail::initWidget()
{
    setFixedSize(kButtonPx, kButtonPx);
    m_fixWidth = kWidthPx;
    m_fixHeight = kHeightPx;
    m_factor = 1;
    m_scaleX = 1;
    m_scaleY = 1;
    setField(m_fixWidth, m_fixHeight);
    m_offset = QPoint(0, 0);
    m_items.clear();
    if (!m_showHide) {
        initCompiledPictures();
        m_showHide = new QToolButton(this);
        m_showHide->setCheckable(true);
        m_showHide->setFixedSize(kButtonPx, kButtonPx);
        m_showHide->setChecked(false);
        m_showHide->setStyleSheet(QStringLiteral(
            "QToolButton{border:0px;background-image:url(:/images/topleft.png)}"
            "QToolButton:checked{background-image:url(:/images/bottomright.png)}"));
        m_showHide->setWindowOpacity(kButtonOpacity);
        connect(m_showHide, &QToolButton::clicked, this, &CThumbnail::showHide);
    }
    // setChecked does not emit clicked, so showHide does not run; the collapsed size is already
    // set above.
    m_showHide->setChecked(false);
}

void CThumbnail::showHide(bool show)
{
    if (show) {
        // The extra pixel keeps the frame's right and bottom lines, at x = m_fixWidth and y =
        // m_fixHeight, inside the widget.
        setFixedSize(m_fixWidth + 1, m_fixHeight + 1);
    } else {
        setFixedSize(kButtonPx, kButtonPx);
        // Hiding and showing makes the parent place the thumbnail anew.
        hide();
        // Qualified because the parameter `show` hides the member function.
        QWidget::show();
    }
}

void CThumbnail::setPixmap(const QPixmap &picture)
{
    if (picture.isNull()) {
        m_pixmap = QPixmap();
        initWidget();
        return;
    }
    m_pixmap = picture.scaled(m_fixWidth, m_fixHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The aspect ratio is not kept, so the axes differ: a 2000 x 1000 picture at 200 x 150 gives
    // 0.1 and 0.15.
    m_scaleX = double(m_fixWidth) / picture.width();
    m_scaleY = double(m_fixHeight) / picture.height();
}

void CThumbnail::sethwscale(double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        return;
    const double height = m_fixWidth * ratio;
    // Checked as a double, before the conversion to int could overflow.
    if (height < 1 || height > QWIDGETSIZE_MAX)
        return;
    m_fixHeight = int(height);
}

void CThumbnail::scaled(double zoom)
{
    if (m_pixmap.isNull())
        return;
    m_factor = zoom;
    if (zoom < 1)
        setField(m_fixWidth, m_fixHeight);
    else
        setField(int(m_fixWidth / zoom), int(m_fixHeight / zoom));
}

void CThumbnail::translate(int x, int y)
{
    if (m_factor < 1 || m_pixmap.isNull()) {
        m_offset = QPoint(0, 0);
        return;
    }
    const int w = m_field[2].x();
    const int h = m_field[2].y();
    // With those scales and zoom 2 the frame is 100 x 75, so scene point (1000, 500) gives the
    // offset (50, 38).
    m_offset = QPoint(int(x * m_scaleX - w / 2), int(y * m_scaleY - h / 2));
}

void CThumbnail::translate(const QPoint &pos)
{
    translate(pos.x(), pos.y());
}

void CThumbnail::setItems(QMap<QString, QGraphicsWidget *> &items)
{
    m_items.clear();
    for (QGraphicsWidget *item : std::as_const(items))
        if (item)
            m_items << mapToThumbnail(item->pos().toPoint());
}

void CThumbnail::updateItems(QMap<QString, QGraphicsWidget *> &items)
{
    setItems(items);
    update();
}

QPoint CThumbnail::mapToThumbnail(const QPoint &pos) const
{
    return QPoint(int(pos.x() * m_scaleX), int(pos.y() * m_scaleY));
}

QPoint CThumbnail::mapToScene(const QPoint &pos) const
{
    return QPoint(int(pos.x() / m_scaleX), int(pos.y() / m_scaleY));
}

void CThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_pixmap.isNull())
        painter.drawPixmap(QRect(0, 0, m_fixWidth, m_fixHeight), m_pixmap);
    painter.save();
    painter.translate(m_offset);
    painter.setPen(Qt::green);
    painter.drawPolygon(m_field.data(), int(m_field.size()));
    // Undoes the offset: the dots are already in thumbnail coordinates.
    painter.restore();
    painter.setPen(QPen(Qt::red, kItemPenWidth));
    for (const QPoint &p : std::as_const(m_items))
        painter.drawEllipse(p, kItemDotRadius, kItemDotRadius);
}

void CThumbnail::emitSceneTarget(const QPoint &pos)
{
    emit translateto(mapToScene(pos));
}

void CThumbnail::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emitSceneTarget(event->position().toPoint());
}

void CThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    // A move event has no button() of its own; the held ones are in buttons().
    if (event->buttons() & Qt::LeftButton)
        emitSceneTarget(event->position().toPoint());
}

void CThumbnail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    auto *area = qobject_cast<QAbstractScrollArea *>(parent);
    const QRect room = area ? area->viewport()->geometry() : parent->rect();
    // QRect::right() is left + width - 1, hence the + 1: in a room 800 wide from 0, the 15-pixel
    // button lands at x = 785.
    move(room.right() - width() + 1, room.bottom() - height() + 1);
}
