/*
 * Shows a column of checkable items at the right edge of m_activer and opens a PTZ or a colour
 * panel to its left. A press toggles the item's action, whose toggled signal shows or hides the
 * panel; a panel that hides by itself unchecks the item through eventFilter. The panels are shared
 * between bars, and ensurePanels makes them again when they are gone. Like the tab bar, it expands
 * on a mouse move and shrinks when a fade ends, with onAnimationFinished restoring opacity, size
 * and place. Painting and hit testing share itemsTop, so a drawn row and its click area agree.
 */
#include "sidebar.h"

#include "edgeplacement.h"
#include "liveview/videownd/ccolorcontrolwidget.h"
#include "liveview/videownd/cptzctrlpanel.h"

#include <QAction>
#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
constexpr int kUnshrunkWidth = 40;
constexpr int kIconBand = 40;
constexpr int kTextBand = 15;
} // namespace

SideBar::SideBar(QWidget *parent)
    : QFrame(parent)
{
    m_animation = EdgePlacement::makeFade(this);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] { onAnimationFinished(true); });
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt::SubWindow is no top-level type, so a bar with a parent stays its child and keepTo places
    // it in the parent's coordinates.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setWindowOpacity(0.9);
    ensurePanels();

    // The order of these calls fixes the rows: PTZ is row 0 and colour row 1, which onColorContral
    // relies on when it places its panel one item height down.
    m_ptzItem = addAction(tr("PTZ"));
    connect(m_ptzItem, &QAction::toggled, this, &SideBar::onPTZContral);
    m_colorItem = addAction(tr("VideoColor"));
    connect(m_colorItem, &QAction::toggled, this, &SideBar::onColorContral);
    resize(sizeHint());
}

SideBar::~SideBar()
{
    // The panels this bar made go with it.  They close while they are still
    // whole, so the other bars see them hide and turn their items off.
    for (QWidget *panel : {static_cast<QWidget *>(m_ptzContral.data()), static_cast<QWidget *>(m_colorContral.data())}) {
        // A panel made by another bar has that bar as its parent and is left alone.
        if (panel && panel->parent() == this) {
            panel->hide();
            delete panel;
        }
    }
}

void SideBar::ensurePanels()
{
    if (!m_colorContral) {
        m_colorContral = new CColorControlWidget(this);
        m_colorContral->hide();
    }
    if (!m_ptzContral) {
        m_ptzContral = new CPtzCtrlPanel(this);
        m_ptzContral->hide();
    }
    // Every bar follows the shared panels, so a panel that hides turns off
    // the item of whichever bar showed it.
    m_colorContral->installEventFilter(this);
    // ensurePanels runs again each time a panel is opened. Qt drops an earlier installation of the
    // same filter, so an event still arrives once.
    m_ptzContral->installEventFilter(this);
}

// Takes the place of QWidget's addAction: the action goes into the bar's own list, whose order is
// the order of the rows.
void SideBar::addAction(QAction *action)
{
    action->setCheckable(true);
    _actions.append(action);
    update();
}

QAction *SideBar::addAction(const QString &text, const QIcon &icon)
{
    auto *action = new QAction(icon, text, this);
    addAction(action);
    return action;
}

void SideBar::setPiker(QWidget *w)
{
    raise();
    m_activer = w;
}

void SideBar::setShrink(bool shrink, bool animate)
{
    if (m_bFloating && shrink)
        return;
    // An already shrunk bar must not start another fade, which would only dim and redraw the
    // strip.
    if (shrink && m_bShrink)
        return;
    if (!animate) {
        m_animation->stop();
        setFader(1.0f);
    } else if (shrink) {
        // Only the fade starts here. m_bShrink stays false until it ends, so the bar keeps its
        // full width while it fades.
        m_animation->start();
        return;
    }
    m_bShrink = shrink;
    onAnimationFinished(false);
}

void SideBar::setFloated(bool floated)
{
    if (floated == m_bFloating)
        return;
    m_bFloating = floated;
    show();
}

bool SideBar::isShrink() const
{
    return m_bFloating ? false : m_bShrink;
}

// Controls only whether paintEvent draws the expanded bar. The widget itself stays shown and still
// gets mouse events, which lets enterEvent turn the drawing on again.
void SideBar::setMyVisible(bool visible)
{
    if (visible == m_bVisible)
        return;
    m_bVisible = visible;
    update();
}

void SideBar::setFader(float value)
{
    m_fader = value;
    update();
}

QSize SideBar::sizeHint() const
{
    const int block = int(_actions.size()) * kItemHeight;
    // The strip is never taller than the widget it keeps to: a block of 120 beside a widget 90
    // high gives 90.
    if (isShrink())
        return {m_nShrinkWidth, m_activer ? qMin(block, m_activer->height()) : block};
    return {kUnshrunkWidth, block};
}

void SideBar::onAnimationFinished(bool bAuto)
{
    // The fader is read before setShrink resets it to 1. setShrink calls back with bAuto false, so
    // this nests only once. If the bar began to float during the fade, setShrink refuses, and the
    // lines below still restore the opacity.
    if (bAuto)
        setShrink(qFuzzyIsNull(m_fader), false);
    setFader(1.0f);
    resize(sizeHint());
    activeMove();
    update();
}

void SideBar::activeMove()
{
    if (!m_activer)
        return;
    resize(sizeHint());
    EdgePlacement::keepTo(this, m_activer);
}

// Puts the panel's right edge at the bar's left edge, in screen coordinates: with the bar at x
// 1000 and a panel 220 wide, the panel goes to x 780.
void SideBar::placeBeside(QWidget *panel, int dy) const
{
    const QPoint left = mapToGlobal(QPoint(0, dy));
    panel->move(left.x() - panel->width(), left.y());
}

void SideBar::onPTZContral(bool bShow)
{
    // Also reached when the panel hid by itself and eventFilter unchecked the item; the second
    // hide then changes nothing, so the chain ends.
    if (!bShow) {
        if (m_ptzContral)
            m_ptzContral->hide();
        return;
    }
    ensurePanels();
    placeBeside(m_ptzContral, 0);
    m_ptzContral->show();
    // Showing may settle the panel's size; keep its right edge at the bar.
    placeBeside(m_ptzContral, 0);
}

void SideBar::onColorContral(bool bShow)
{
    if (!bShow) {
        if (m_colorContral)
            m_colorContral->hide();
        return;
    }
    ensurePanels();
    placeBeside(m_colorContral, kItemHeight);
    m_colorContral->show();
    placeBeside(m_colorContral, kItemHeight);
}

bool SideBar::eventFilter(QObject *watched, QEvent *event)
{
    // The constructor installs this filter before it creates the two items, hence the check on
    // both.
    if (event->type() == QEvent::Hide && m_ptzItem && m_colorItem) {
        if (watched == m_ptzContral)
            m_ptzItem->setChecked(false);
        else if (watched == m_colorContral)
            m_colorItem->setChecked(false);
    }
    return QFrame::eventFilter(watched, event);
}

int SideBar::itemsTop() const
{
    // Centres the rows. The result is negative when the bar is lower than its rows, as a capped
    // strip can be.
    return height() / 2 - int(_actions.size()) * kItemHeight / 2;
}

QAction *SideBar::actionAt(const QPoint &pos) const
{
    if (pos.x() < 0 || pos.x() >= width())
        return nullptr;
    const int y = pos.y() - itemsTop();
    // Integer division rounds towards zero, so without this test a point just above the rows would
    // count as row 0. Below the last row, value() returns null.
    if (y < 0)
        return nullptr;
    return _actions.value(y / kItemHeight, nullptr);
}

void SideBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    QAction *action = actionAt(event->position().toPoint());
    if (!action)
        return;
    // toggle() emits toggled at once, so the panel is already shown or hidden when itemPressed
    // goes out. The release toggles nothing.
    action->toggle();
    _pressedAction = action;
    emit itemPressed(action);
    update();
}

void SideBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (QAction *action = actionAt(event->position().toPoint()))
        emit itemClicked(action);
    _pressedAction = nullptr;
}

void SideBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    setShrink(false, false);
}

void SideBar::enterEvent(QEnterEvent *event)
{
    event->accept();
    setMyVisible(true);
}

void SideBar::leaveEvent(QEvent *event)
{
    event->accept();
    // Leaving over the right edge stops the drawing at once. Leaving to the left, where the panels
    // open, keeps the bar visible while it fades.
    if (QCursor::pos().x() >= mapToGlobal(QPoint(width(), 0)).x())
        setMyVisible(false);
    if (!m_bFloating)
        setShrink(true, true);
}

void SideBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (isShrink()) {
        p.drawPixmap(1, height() / 2, QPixmap(QStringLiteral(":/resources/images/arrow_left.png")));
        return;
    }
    if (!m_bVisible)
        return;
    // Only the fills fade, from alpha 200 at fader 1 to 100 at 0.5; lines, icons and text keep
    // their full colour.
    const int alpha = int(m_fader * 200);
    QFont font = p.font();
    font.setFamily(QStringLiteral("Helvetica Neue"));
    p.setFont(font);
    p.fillRect(rect(), QColor(125, 125, 125, alpha));
    p.setPen(QColor(125, 125, 125));
    p.drawLine(rect().topRight(), rect().bottomRight());

    const int top = itemsTop();
    for (int i = 0; i < _actions.size(); ++i) {
        const QAction *action = _actions.at(i);
        const QRect row(0, top + i * kItemHeight, width(), kItemHeight);
        const bool on = action->isChecked();
        if (on) {
            p.fillRect(row, QColor(19, 19, 19, alpha));
            p.setPen(QColor(9, 9, 9));
            p.drawLine(row.topLeft(), row.topRight());
        } else {
            // A dark line with a lighter one just below it looks like a groove between unchecked
            // rows.
            p.setPen(QColor(15, 15, 15));
            p.drawLine(row.topLeft(), row.topRight());
            p.setPen(QColor(55, 55, 55));
            p.drawLine(row.topLeft() + QPoint(0, 1), row.topRight() + QPoint(0, 1));
        }
        // Each row draws only its top edge, so the last one also closes the column at the bottom.
        if (i == _actions.size() - 1) {
            p.setPen(QColor(15, 15, 15));
            p.drawLine(row.bottomLeft() - QPoint(0, 1), row.bottomRight() - QPoint(0, 1));
            p.setPen(QColor(55, 55, 55));
            p.drawLine(row.bottomLeft(), row.bottomRight());
        }
        // The icon takes the upper 40 pixels and the text the next 15, so a kItemHeight below 55
        // would let the text run into the next row.
        action->icon().paint(&p, QRect(row.left(), row.top(), row.width(), kIconBand), Qt::AlignCenter);
        p.setPen(on ? QColor(Qt::white) : QColor(217, 217, 217));
        p.drawText(QRect(row.left(), row.top() + kIconBand, row.width(), kTextBand), Qt::AlignCenter, action->text());
    }
}
