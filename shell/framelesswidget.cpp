/*
 * Lets frameless widgets be moved and resized with the mouse, and gives boxed dialogs their title
 * band, rounded outline and caption drag. CFramelessWidget picks a zone while the pointer hovers,
 * keeps it for as long as the left button is down, and works out each step from the position and
 * geometry saved at the press, passing RectDrag the container area. The BoxDialog helpers work on
 * whatever widget they are given; CBoxDialog calls them as its feature flags ask, at construction,
 * on resize and when painting.
 */
#include "framelesswidget.h"
#include "rectdrag.h"
#include "windowplacement.h"

#include "core/ini/cmainini.h"
#include "shell/cstylemanager.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

// --- CFramelessWidget ---------------------------------------------------------

CFramelessWidget::CFramelessWidget(QRect containerArea, QWidget *parent, bool hasClose)
    : CFramelessWidget(containerArea, parent, hasClose, kGripPx, kInitialSidePx)
{
}

CFramelessWidget::CFramelessWidget(QRect containerArea, QWidget *parent, bool hasClose, double gripPx,
                                   int initialSidePx)
    : QWidget(parent), m_containerArea(containerArea), m_gripPx(gripPx)
{
    // Without tracking, move events come only while a button is held, and no zone would be known
    // before the press.
    setMouseTracking(true);
    if (hasClose) {
        m_btnClose = new QToolButton(this);
        m_btnClose->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_btnClose->setFixedSize(kCloseButtonPx, kCloseButtonPx);
        m_btnClose->setStyleSheet(QStringLiteral("QToolButton{border:0px;border-image:url(%1/buttons/sys_cls.png)}")
                                      .arg(CStyleManager::styleDir()));
        connect(m_btnClose, &QToolButton::clicked, this, &CFramelessWidget::onClose);
    }
    setGeometry(containerArea.x(), containerArea.y(), initialSidePx, initialSidePx);
}

CFramelessWidget::~CFramelessWidget()
{
    // Deleting a child takes it off its parent's list, so QWidget's destructor does not delete it
    // again; without a close button this deletes null.
    delete m_btnClose;
}

void CFramelessWidget::onClose()
{
    close();
}

// Besides returning the cursor, this stores the zone in m_position, which wndResize reads later.
// The casts here and there need Click_Position and RectDrag::Zone to number their zones alike.
Qt::CursorShape CFramelessWidget::getCursorShape(QPoint pos)
{
    // The top-left corner is no grip: the rest of the program expects a
    // press there to move the widget.
    const RectDrag::Zone zone = RectDrag::zoneAt(pos, size(), m_gripPx);
    m_position = Click_Position(zone);
    return RectDrag::cursorOf(zone);
}

void CFramelessWidget::mousePressEvent(QMouseEvent *event)
{
    // Tests the buttons held, not the one just pressed, so a second button pressed during a drag
    // starts it afresh from the current geometry.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_bLeftBtnState = true;
    m_sourcePos = pos();
    m_clickPos = event->globalPosition().toPoint();
    m_sourceArea = geometry();
    QWidget::mousePressEvent(event);
}

void CFramelessWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bLeftBtnState) {
        // The cursor chosen while hovering doubles as the drag mode: the size-all shape moves the
        // widget, and other shapes go to wndResize, which ignores zones that are no grip.
        if (m_CursorShape == Qt::SizeAllCursor)
            wndMove(event);
        else
            wndResize(event);
    } else {
        m_CursorShape = getCursorShape(event->position().toPoint());
        setCursor(m_CursorShape);
    }
    QWidget::mouseMoveEvent(event);
}

void CFramelessWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_bLeftBtnState = false;
    setCursor(Qt::ArrowCursor);
    m_CursorShape = Qt::ArrowCursor;
    m_sourceArea = geometry();
    QWidget::mouseReleaseEvent(event);
}

void CFramelessWidget::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QWidget::leaveEvent(event);
}

void CFramelessWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_btnClose)
        m_btnClose->move(0, 0);
}

void CFramelessWidget::wndMove(QMouseEvent *event)
{
    // Measured from the press in global coordinates, since local ones shift as the widget itself
    // moves. Starting from the saved position each time also keeps rounding or limiting in one
    // step from adding up over the drag.
    const QPoint d = event->globalPosition().toPoint() - m_clickPos;
    move(RectDrag::moved(QRect(m_sourcePos, size()), d, m_containerArea).topLeft());
}

void CFramelessWidget::wndResize(QMouseEvent *event)
{
    if (m_position == Click_Position_Unknown || m_position == Click_Position_LeftTop)
        return;
    const QPoint d = event->globalPosition().toPoint() - m_clickPos;
    setGeometry(RectDrag::resized(RectDrag::Zone(m_position), m_sourceArea, d, m_containerArea));
}

// --- boxed dialog helpers -------------------------------------------------------

namespace BoxDialog {

namespace {
constexpr int kGradientEndPx = 65;
constexpr int kLineHeightPx = 3;
constexpr int kLoginBandPx = 55;
constexpr int kTitleTextColorId = 33;

// Drags a window by the spots no child covers.  Where the window system moves
// the window itself (startSystemMove) the press is handed over; elsewhere
// (no window manager, offscreen) the window follows the pointer by hand.
class CaptionDragFilter : public QObject
{
    // The meta-object lets findChild tell this filter from the window's
    // other children (its layout above all).
    Q_OBJECT

public:
    explicit CaptionDragFilter(QWidget *window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton || !isCaptionSpot(m_window, mouse->position().toPoint()))
                return false;
            QWindow *handle = m_window->windowHandle();
            // Once the window system has taken the move over, m_dragging stays false and later
            // mouse events pass through untouched.
            if (handle && handle->startSystemMove())
                return true;
            m_dragging = true;
            // The offset keeps the same spot under the pointer: a press at (310, 205) on a window
            // at (300, 200) stores (10, 5), so a pointer at (350, 225) puts the window at (340,
            // 220).
            m_offset = mouse->globalPosition().toPoint() - m_window->pos();
            return true;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!m_dragging)
                return false;
            // A move without the left button means the release never arrived here, so the drag
            // ends rather than leaving the window stuck to the pointer.
            if (!(mouse->buttons() & Qt::LeftButton)) {
                m_dragging = false;
                return false;
            }
            m_window->move(mouse->globalPosition().toPoint() - m_offset);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_dragging)
                return false;
            m_dragging = false;
            return true;
        default:
            return false;
        }
    }

private:
    QWidget *m_window;
    bool m_dragging = false;
    QPoint m_offset;
};
} // namespace

// The band is inset by one pixel at the left, top and right. Its line starts on the band's last
// row: with a height of 30 the band covers rows 1 to 30 and the line rows 30 to 32. The begin, end
// and line colour ids are left at the struct's own values.
TitleBandStyle TitleBandStyle::standard(int width, bool scaledGradient)
{
    const float scale = CMainIni::GetGuiScale();
    const int bandHeight = CMainIni::currentBoxDialogTitleHeight();
    TitleBandStyle style;
    style.gradientEndY = scaledGradient ? int(kGradientEndPx * scale) : kGradientEndPx;
    style.band = QRect(1, 1, width - 2, bandHeight);
    style.line = QRect(1, bandHeight, width - 2, kLineHeightPx);
    style.lineOpacity = 0.6;
    style.textColor = CStyleManager::color(kTitleTextColorId);
    style.fontPointSize = CMainIni::currentBoxDialogTitleTextFontSize();
    return style;
}

TitleBandStyle TitleBandStyle::login(int width)
{
    const float scale = CMainIni::GetGuiScale();
    const int bandHeight = int(kLoginBandPx * scale);
    TitleBandStyle style;
    style.gradientEndY = int(kGradientEndPx * scale);
    style.band = QRect(0, 0, width, bandHeight);
    style.line = QRect(0, bandHeight, width, kLineHeightPx);
    style.lineOpacity = 1.0;
    style.beginColorId = 21;
    style.endColorId = 22;
    style.lineColorId = 23;
    style.textColor = Qt::black;
    style.fontPointSize = CMainIni::currentGUIFontSize();
    return style;
}

void paintTitleBand(QPainter &painter, const TitleBandStyle &style, const QString &title)
{
    QLinearGradient gradient(0, 0, 0, style.gradientEndY);
    gradient.setColorAt(0, CStyleManager::color(style.beginColorId));
    gradient.setColorAt(1, CStyleManager::color(style.endColorId));
    painter.fillRect(style.band, gradient);

    // The line may be translucent; the painter's opacity is put back so that the title is not
    // drawn faint as well.
    const qreal opacity = painter.opacity();
    painter.setOpacity(style.lineOpacity);
    painter.fillRect(style.line, CStyleManager::color(style.lineColorId));
    painter.setOpacity(opacity);

    QFont font;
    // Qt rejects point sizes of zero or less, so the default font size stays in that case.
    if (style.fontPointSize > 0)
        font.setPointSize(style.fontPointSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(style.textColor);
    painter.drawText(style.band, Qt::AlignCenter, title);
}

// Pixels set to color1 stay visible and color0 ones are cut away. The path runs anticlockwise from
// the top edge, with a quarter circle at each corner; Qt counts angles anticlockwise from three
// o'clock, so the first arc starts at 90. With radius 15 it goes from (15, 0) to (0, 15) inside a
// 30 by 30 square.
QBitmap roundedMask(const QSize &size, int radius)
{
    QBitmap mask(size);
    mask.fill(Qt::color0);
    const int w = size.width();
    const int h = size.height();
    const int r = radius;
    QPainterPath path;
    path.moveTo(r, 0);
    path.arcTo(0, 0, 2 * r, 2 * r, 90, 90);
    path.lineTo(0, h - r);
    path.arcTo(0, h - 2 * r, 2 * r, 2 * r, 180, 90);
    path.lineTo(w - r, h);
    path.arcTo(w - 2 * r, h - 2 * r, 2 * r, 2 * r, 270, 90);
    path.lineTo(w, r);
    path.arcTo(w - 2 * r, 0, 2 * r, 2 * r, 0, 90);
    path.lineTo(r, 0);

    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::color1);
    painter.setBrush(Qt::color1);
    painter.drawPath(path);
    return mask;
}

void applyRoundedMask(QWidget *window, int radius)
{
    if (window && !window->size().isEmpty())
        window->setMask(roundedMask(window->size(), radius));
}

// childAt passes over hidden children, so a spot above one still counts as caption.
bool isCaptionSpot(const QWidget *window, const QPoint &localPos)
{
    return window && window->rect().contains(localPos) && !window->childAt(localPos);
}

void enableCaptionDrag(QWidget *window)
{
    // A second call does nothing, because the first filter is found among the window's direct
    // children. As a child, the filter is also deleted with the window.
    if (!window || window->findChild<CaptionDragFilter *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    window->installEventFilter(new CaptionDragFilter(window));
}

void centreOnScreen(QWidget *window)
{
    if (!window)
        return;
    const QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The screen's origin matters on a desktop with several screens: on one that starts at x 1920
    // and is 1280 wide, a window 400 wide goes to 1920 + 440 = 2360.
    const QRect area = screen->geometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

void centreOver(QWidget *window, const QWidget *anchor)
{
    if (!window)
        return;
    const QWidget *top = anchor ? anchor->window() : nullptr;
    // A missing or hidden anchor, or one inside the window itself, gives no usable place, so the
    // screen is used instead.
    if (!top || !top->isVisible() || top == window) {
        centreOnScreen(window);
        return;
    }
    const QRect area = top->frameGeometry();
    window->move(area.x() + (area.width() - window->width()) / 2, area.y() + (area.height() - window->height()) / 2);
}

} // namespace BoxDialog

// --- CBoxDialog ------------------------------------------------------------------

CBoxDialog::CBoxDialog(QWidget *parent, Features features)
    : QDialog(parent, features.testFlag(SystemFrame) ? Qt::WindowFlags(Qt::Dialog)
                                                     : Qt::WindowFlags(Qt::Dialog | Qt::FramelessWindowHint)),
      m_features(features),
      m_maskRadius(CMainIni::currentBoxDialogTitleArcR())
{
    if (m_features & CaptionDrag)
        BoxDialog::enableCaptionDrag(this);
}

void CBoxDialog::setBandText(const QString &text)
{
    // An empty text makes paintEvent fall back to the window title.
    m_bandText = text;
    update();
}

void CBoxDialog::setMaskRadius(int radius)
{
    m_maskRadius = radius;
    // Applied at once, since otherwise the new radius would show only after the next resize.
    // Without RoundedMask the radius is merely stored.
    if (m_features & RoundedMask)
        BoxDialog::applyRoundedMask(this, m_maskRadius);
}

void CBoxDialog::paintEvent(QPaintEvent *event)
{
    if (m_features & TitleBand) {
        QPainter painter(this);
        const auto style = BoxDialog::TitleBandStyle::standard(width(), m_features.testFlag(ScaledGradient));
        BoxDialog::paintTitleBand(painter, style, m_bandText.isEmpty() ? windowTitle() : m_bandText);
    }
    QDialog::paintEvent(event);
}

void CBoxDialog::resizeEvent(QResizeEvent *event)
{
    // A mask is a bitmap of one fixed size; kept after the dialog grows, it would clip the new
    // area away.
    if (m_features & RoundedMask)
        BoxDialog::applyRoundedMask(this, m_maskRadius);
    QDialog::resizeEvent(event);
}

#include "framelesswidget.moc"
