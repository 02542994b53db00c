/*
 * Turns mouse drags over a picture label into a rectangle in picture units and paints it back.
 * Press, move and release follow the drag in dialog coordinates; the release maps both ends to the
 * label and stores them through fromDrag. Drawing goes the other way: drawStored converts the
 * stored rectangle to label pixels and onDarwRect hands them to the overlay. m_area is the
 * rectangle being edited, m_loaded the one reject restores, and m_oldStart and m_oldEnd are the
 * corners the timer repaints.
 */
#include "crectareadialog.h"
#include "core/debuglog.h"
#include "shell/picturefit.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimerEvent>

namespace RectArea {

namespace {

int normalised(int pixel, int extent)
{
    // The product is taken in 64 bits so that it cannot overflow an int. The extent must not be
    // zero, which fromDrag checks. Pixel 100 of 300 gives 819200 / 300 = 2730.67, stored as 2730.
    return int(double(qint64(pixel) * kExtent) / extent);
}

int pixelOf(int value, int extent)
{
    // Truncating here as well means a round trip can lose a pixel: 2730 on a 300 pixel label gives
    // 819000 / 8192 = 99.98, painted at 99 and not at 100.
    return int(double(qint64(extent) * value) / kExtent);
}

} // namespace

QLine toPixels(const Normalised &area, QSize size)
{
    const int x1 = pixelOf(area.x, size.width());
    const int y1 = pixelOf(area.y, size.height());
    // Origin and size are truncated separately, so the far corner can fall a pixel short: x and
    // width of 2730 on 300 pixels give 99 + 99 = 198, though their sum alone would give 199.
    return QLine(x1, y1, x1 + pixelOf(area.width, size.width()), y1 + pixelOf(area.height, size.height()));
}

Normalised fromDrag(QPoint a, QPoint b, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0)
        return {};
    // Clamping comes before the size is taken, so the part of a drag outside the label does not
    // count. On a 400 x 300 label, (300, 200) to (-20, 50) becomes left 0, right 300, top 50,
    // bottom 200, and so {0, 1365, 6144, 4096}.
    const int left = qBound(0, qMin(a.x(), b.x()), w);
    const int right = qBound(0, qMax(a.x(), b.x()), w);
    const int top = qBound(0, qMin(a.y(), b.y()), h);
    const int bottom = qBound(0, qMax(a.y(), b.y()), h);
    return {normalised(left, w), normalised(top, h), normalised(right - left, w), normalised(bottom - top, h)};
}

} // namespace RectArea

// ---------------------------------------------------------------------------
// The overlay
// ---------------------------------------------------------------------------
CRectAreaOverlay::CRectAreaOverlay(QLabel *label) : QWidget(label)
{
    setObjectName(QStringLiteral("RectAreaOverlay"));
    // Mouse events pass through the overlay, so the dialog underneath can follow the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setGeometry(label->rect());
    // A child widget does not follow its parent's size by itself; the filter watches the label's
    // resize events for that.
    label->installEventFilter(this);
    raise();
}

void CRectAreaOverlay::setCorners(QPoint start, QPoint end)
{
    // The timer calls in every 10 ms, so unchanged corners must not cause a repaint.
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    update();
}

bool CRectAreaOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget *>(watched)->rect());
    // The event is only watched, so the label still handles it.
    return false;
}

void CRectAreaOverlay::paintEvent(QPaintEvent *)
{
    if (m_start == m_end)
        return;
    constexpr int kPenPx = 2;
    QPainter painter(this);
    painter.setPen(QPen(QColor(255, 0, 0), kPenPx, Qt::SolidLine));
    const int x1 = m_start.x();
    const int y1 = m_start.y();
    const int x2 = m_end.x();
    const int y2 = m_end.y();
    painter.drawLine(x1, y1, x1, y2);
    painter.drawLine(x1, y2, x2, y2);
    painter.drawLine(x2, y2, x2, y1);
    painter.drawLine(x2, y1, x1, y1);
}

// ---------------------------------------------------------------------------
// The dialog
// ---------------------------------------------------------------------------
CRectAreaDialog::CRectAreaDialog(QWidget *parent) : CBoxDialog(parent, CBoxDialog::Standard) {}

CRectAreaDialog::~CRectAreaDialog()
{
    if (m_ntimerId != 0)
        killTimer(m_ntimerId);
}

void CRectAreaDialog::setUpArea(QLabel *label)
{
    m_label = label;
    // The overlay is a child of the label, which therefore owns and deletes it.
    m_overlay = new CRectAreaOverlay(label);
}

void CRectAreaDialog::loadArea(const RectArea::Normalised *area, const QString &picture)
{
    if (area) {
        m_area = *area;
        m_loaded = *area;
    }
    // A rectangle of another opening is no drag of this one.
    m_bRectangle = false;
    m_lBtnDownPoint = m_cursorPoint = QPoint();
    // The path is kept even while the dialog is hidden, when onUpdateCapturePic does nothing;
    // showEvent then loads the picture from it.
    m_strFileName = picture;
    drawStored();
    if (!picture.isEmpty())
        onUpdateCapturePic(picture);
}

void CRectAreaDialog::drawStored()
{
    if (!m_label)
        return;
    const QLine corners = RectArea::toPixels(m_area, m_label->size());
    // Remembered here as well, because onDarwRect returns early while the dialog is hidden and the
    // timer later repaints from these corners.
    m_oldStart = corners.p1();
    m_oldEnd = corners.p2();
    onDarwRect(m_oldStart, m_oldEnd, true);
}

void CRectAreaDialog::onUpdateCapturePic(const QString &pic)
{
    if (!isVisible() || !m_label)
        return;
    const QImage image(pic);
    // Measured once, since setFixedSize below changes the label. With a box of 400, a 300 x 600
    // picture makes the label 200 wide; measuring again would squeeze the next picture into 200.
    if (m_fitWidth <= 0)
        m_fitWidth = m_label->width();
    // A picture of any shape fits a square as wide as the label was at the
    // first picture.
    const QSize size = PictureFit::fitted(image.size(), QSize(m_fitWidth, m_fitWidth));
    // An unreadable picture, or a label without a width, keeps what the
    // label shows and its size.
    if (image.isNull() || size.isEmpty()) {
        qCDebug(lcConfig) << metaObject()->className() << "cannot show the picture" << pic;
        return;
    }
    m_label->setFixedSize(size);
    m_label->setPixmap(QPixmap::fromImage(image).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // The label's new size moves the pixel corners, so they are worked out again from the stored
    // rectangle.
    drawStored();
    if (m_ntimerId == 0)
        m_ntimerId = startTimer(RectArea::kRedrawMs);
}

void CRectAreaDialog::onDarwRect(QPoint start, QPoint end, bool bCheck)
{
    if (!isVisible() || !m_overlay)
        return;
    if (bCheck) {
        m_oldStart = start;
        m_oldEnd = end;
    }
    m_overlay->setCorners(start, end);
}

bool CRectAreaDialog::IsInLabelPicture(QPoint point) const
{
    if (!m_label)
        return false;
    // The far edges use left + width, one past QRect::right(): a label at 10 with width 400
    // accepts x from 10 to 410.
    const QRect g = m_label->geometry();
    return point.x() >= g.left() && point.x() <= g.left() + g.width() && point.y() >= g.top()
        && point.y() <= g.top() + g.height();
}

bool CRectAreaDialog::SaveCheckRect(QPoint start, QPoint end)
{
    // Without this check fromDrag would return an empty rectangle for a label without a size and
    // replace the stored one.
    if (!m_label || m_label->width() <= 0 || m_label->height() <= 0)
        return false;
    m_area = RectArea::fromDrag(start, end, m_label->size());
    return true;
}

void CRectAreaDialog::reject()
{
    m_area = m_loaded;
    m_bRectangle = false;
    m_lBtnDownPoint = m_cursorPoint = QPoint();
    // Drawn before the base closes the dialog, because onDarwRect ignores a hidden one.
    drawStored();
    CBoxDialog::reject();
}

void CRectAreaDialog::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_ntimerId && m_label) {
        // A press resets the cursor to (0, 0), so the rubber band appears only after a move.
        // Otherwise the remembered corners are painted again.
        if (m_bRectangle && m_cursorPoint.x() > 0 && m_cursorPoint.y() > 0)
            onDarwRect(m_label->mapFromParent(m_lBtnDownPoint), m_label->mapFromParent(m_cursorPoint), true);
        else
            onDarwRect(m_oldStart, m_oldEnd, false);
    }
    CBoxDialog::timerEvent(event);
}

// ---------------------------------------------------------------------------
// Dragging
// ---------------------------------------------------------------------------
void CRectAreaDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        CBoxDialog::mousePressEvent(event);
        return;
    }
    m_lBtnDownPoint = event->position().toPoint();
    // An open drag only takes the new start.
    if (!m_bRectangle && IsInLabelPicture(m_lBtnDownPoint)) {
        m_bRectangle = true;
        m_cursorPoint = QPoint();
    }
}

void CRectAreaDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bRectangle) {
        const QPoint p = event->position().toPoint();
        // The cursor may leave the label but not the dialog; fromDrag clamps it to the label
        // later. Halving rounds down, so a width of 401 gives a centre of 200 and a limit of 400.
        m_cursorPoint = QPoint(qBound(0, p.x(), 2 * m_nCenterx), qBound(0, p.y(), 2 * m_nCentery));
    }
    CBoxDialog::mouseMoveEvent(event);
}

void CRectAreaDialog::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_bRectangle || !m_label) {
        CBoxDialog::mouseReleaseEvent(event);
        return;
    }
    // mapFromParent suffices as long as the label is a direct child of the dialog, whose
    // coordinates the mouse events carry.
    const QPoint a = m_label->mapFromParent(m_lBtnDownPoint);
    const QPoint b = m_label->mapFromParent(m_cursorPoint);
    // A click, or a drag shorter than 5 pixels both ways: the drag stays
    // open and the next press moves its start.
    if (m_cursorPoint.isNull()
        || (qAbs(a.x() - b.x()) < RectArea::kMinDragPx && qAbs(a.y() - b.y()) < RectArea::kMinDragPx))
        return;
    // Saved before the points are cleared. The drawStored below then replaces the remembered
    // rubber band with the ordered, clamped corners.
    SaveCheckRect(a, b);
    m_lBtnDownPoint = m_cursorPoint = QPoint();
    m_bRectangle = false;
    // The stored rectangle stays drawn.
    drawStored();
    CBoxDialog::mouseReleaseEvent(event);
}

void CRectAreaDialog::resizeEvent(QResizeEvent *event)
{
    // mouseMoveEvent derives its limits from these centres, so they must follow every resize.
    m_nCenterx = width() / 2;
    m_nCentery = height() / 2;
    drawStored();
    CBoxDialog::resizeEvent(event);
}

void CRectAreaDialog::showEvent(QShowEvent *event)
{
    CBoxDialog::showEvent(event);
    if (!m_strFileName.isEmpty())
        onUpdateCapturePic(m_strFileName);
}
