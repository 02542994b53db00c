/*
 * Draws a window's title bar and lets the user move, maximise and close that window through it. A
 * left press records where window and pointer stand; later moves shift the window by the pointer's
 * travel until the window system agrees to take over the drag. Button clicks and double clicks end
 * in virtual slots of the derived bar, which can pass its picture folder to toggleMaxNormal.
 * m_bMaximum ties these paths together: drags, double clicks and the button's look depend on it.
 */
#include "ctitlebar.h"

#include "core/ini/cmainini.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

namespace {
constexpr int kCloseRightGapPx = 5;  // design pixels, scaled
constexpr int kButtonGapPx = 2;      // design pixels, scaled
constexpr int kIconSidePx = 23;
constexpr int kIconLeftPx = 1;

// The fraction is cut off: at a scale of 1.5 the 5 pixel gap becomes 7, not 8.
int scaled(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}

QToolButton *makeWindowButton(QWidget *bar, const QSize &size, const char *objectName, const QString &tip)
{
    auto *button = new QToolButton(bar);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setFixedSize(size);
    button->setObjectName(QLatin1String(objectName));
    button->setToolTip(tip);
    return button;
}
} // namespace

// --- CTitleBar --------------------------------------------------------------------

CTitleBar::CTitleBar(QWidget *parent)
    : QFrame(parent),
      m_titleMessage(QStringLiteral("test title")),
      m_parentWidget(parent)
{
    m_btnMinimal = makeWindowButton(this, m_btnSize, "SysMin", tr("Min"));
    m_btnMaxNormal = makeWindowButton(this, m_btnSize, "SysMax", tr("Max"));
    m_btnClose = makeWindowButton(this, m_btnSize, "SysClose", tr("Close"));

    // The slots are virtual, so a click reaches the derived bar's override. clicked also hands its
    // checked flag to onMaxNormal.
    connect(m_btnMinimal, &QToolButton::clicked, this, &CTitleBar::onMinimal);
    connect(m_btnMaxNormal, &QToolButton::clicked, this, &CTitleBar::onMaxNormal);
    connect(m_btnClose, &QToolButton::clicked, this, &CTitleBar::onClose);

    // With the system frame the window manager's own buttons do the job.
    if (CMainIni::isHasFrame()) {
        m_btnMinimal->hide();
        m_btnMaxNormal->hide();
        m_btnClose->hide();
    }
}

void CTitleBar::initUI(const QString &skinPath)
{
    setObjectName(QStringLiteral("DlgTitleBar"));
    // Set again because a derived class can change m_btnSize only after the base constructor has
    // used the default.
    for (QToolButton *button : {m_btnMinimal, m_btnMaxNormal, m_btnClose})
        button->setFixedSize(m_btnSize);
    m_btnMinimal->setIcon(QIcon(skinPath + QLatin1String("/buttons/sys_min.png")));
    m_btnMaxNormal->setIcon(QIcon(skinPath + QLatin1String("/buttons/sys_max.png")));
    // Without this, setChecked in showMaxNormalState would have no effect.
    m_btnMaxNormal->setCheckable(true);
    m_btnClose->setIcon(QIcon(skinPath + QLatin1String("/buttons/sys_cls.png")));
}

void CTitleBar::setTitle(const QString &title)
{
    m_titleMessage = title;
    if (m_parentWidget)
        m_parentWidget->setWindowTitle(title);
    update();
}

void CTitleBar::setTextAlignment(Qt::Alignment alignment)
{
    m_textAlignment = alignment;
    update();
}

void CTitleBar::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void CTitleBar::setSimpleEnable(bool simple)
{
    m_bSimple = simple;
    m_btnMinimal->setHidden(simple);
}

// The follower is not owned and must stay alive while this bar can be dragged. Null is ignored, so
// a follower can be replaced but not removed.
void CTitleBar::setFollowTitle(CTitleBar *title)
{
    if (!title)
        return;
    m_bfollow = true;
    m_FollowTitle = title;
}

void CTitleBar::moveWidget(int x, int y)
{
    if (m_bfollow && m_parentWidget)
        m_parentWidget->move(x, y);
}

void CTitleBar::hideMaxNormal()
{
    m_btnMaxNormal->hide();
}

void CTitleBar::toggleMaxNormal(const QString &pictureDir)
{
    if (!m_parentWidget)
        return;
    if (m_bMaximum) {
        m_parentWidget->setGeometry(m_normalGeometry);
    } else {
        // Saved before the window grows, as the way back to normal reads it. m_bMaximum keeps the
        // old state until showMaxNormalState flips it.
        m_normalGeometry = m_parentWidget->geometry();
        if (QScreen *screen = m_parentWidget->screen())
            m_parentWidget->setGeometry(screen->availableGeometry());
    }
    showMaxNormalState(!m_bMaximum, pictureDir);
}

void CTitleBar::showMaxNormalState(bool maximum, const QString &pictureDir)
{
    m_btnMaxNormal->setIcon(
        QIcon(pictureDir + (maximum ? QLatin1String("/buttons/sys_normal.png") : QLatin1String("/buttons/sys_max.png"))));
    m_btnMaxNormal->setToolTip(maximum ? tr("Normal") : tr("Max"));
    m_bMaximum = maximum;
    // A click flips the checked flag by itself, a double click or drag does not; setting it from
    // the state covers both.
    m_btnMaxNormal->setChecked(maximum);
}

void CTitleBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_parentWidget)
        return;
    m_bShouldMove = true;
    m_bSystemMoveTried = false;
    m_formerMainPos = m_parentWidget->pos();
    // Global, because positions inside the bar shift as the window moves with it.
    m_formerMousePos = event->globalPosition().toPoint();
}

void CTitleBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_bShouldMove || !m_parentWidget) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    followPointer(event->globalPosition().toPoint());
    // Offered on the first move rather than on the press, so a double click
    // still reaches the bar.  Once the window system has the drag, our own
    // tracking stops: no further moves arrive until the release anyway.
    if (!m_bSystemMoveTried) {
        m_bSystemMoveTried = true;
        if (handOverToWindowSystem())
            m_bShouldMove = false;
    }
}

void CTitleBar::followPointer(const QPoint &globalPos)
{
    // Measured from the press, not from the last move, so skipped events cause no drift: with the
    // window at (200, 100), a pointer going from (500, 300) to (530, 310) puts it at (230, 110).
    const QPoint delta = globalPos - m_formerMousePos;
    // Restoring must come before move(), since it sets a whole geometry and would undo the new
    // position.
    if (m_bMaximum)
        onMaxNormal(true);
    m_parentWidget->move(m_formerMainPos + delta);
    if (m_FollowTitle) {
        const QRect frame = m_parentWidget->frameGeometry();
        // QRect::right() is left + width - 1: a frame at 100 with width 300 gives 399, so the
        // follower starts at 400.
        m_FollowTitle->moveWidget(frame.right() + 1, frame.top());
    }
}

bool CTitleBar::handOverToWindowSystem()
{
    // A follower needs every step, which only our own tracking gives it.
    if (m_FollowTitle || !m_parentWidget->isWindow())
        return false;
    QWindow *handle = m_parentWidget->windowHandle();
    // A false result leaves the rest of the drag to followPointer.
    return handle && handle->startSystemMove();
}

void CTitleBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_bShouldMove = false;
    QFrame::mouseReleaseEvent(event);
}

void CTitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_bSimple)
        onMaxNormal(!m_bMaximum);
}

// Places the buttons from the right edge inwards. In a bar 400 wide at scale 1 with 20 pixel
// buttons, close lands at 375, maximise at 353 and minimise at 331. A hidden button keeps its
// slot.
void CTitleBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    const int bw = m_btnClose->width();
    const int bh = m_btnClose->height();
    const int y = (height() - bh) / 2;
    const int closeX = width() - scaled(kCloseRightGapPx) - bw;
    const int step = scaled(kButtonGapPx) + bw;
    m_btnClose->move(closeX, y);
    m_btnMaxNormal->move(closeX - step, y);
    m_btnMinimal->move(closeX - 2 * step, y);
}

void CTitleBar::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    if (!m_icon.isNull())
        painter.drawPixmap(QRect(kIconLeftPx, (height() - kIconSidePx) / 2, kIconSidePx, kIconSidePx), m_icon);
    painter.setPen(m_textColor);
    QFont font = painter.font();
    // setPointSize needs a value above zero; otherwise the painter's own size stays.
    if (CMainIni::currentGUIFontSize() > 0)
        font.setPointSize(CMainIni::currentGUIFontSize());
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(rect(), int(m_textAlignment), m_titleMessage);
}

// --- CDialogTitle -------------------------------------------------------------------

CDialogTitle::CDialogTitle(QWidget *parent)
    : CTitleBar(parent)
{
    m_btnMinimal->hide();
}

// Hides the base version, which is not virtual: a call through a CTitleBar pointer would leave
// m_skinPath unset for the later picture changes.
void CDialogTitle::initUI(const QString &skinPath)
{
    m_skinPath = skinPath;
    CTitleBar::initUI(skinPath);
    setTextAlignment(Qt::AlignCenter);
}

void CDialogTitle::setNormalState()
{
    showMaxNormalState(false, m_skinPath);
}

void CDialogTitle::onMinimal()
{
    if (m_parentWidget)
        m_parentWidget->showMinimized();
}

// Ignores its argument and toggles; the signal follows the toggle and so carries the new state.
void CDialogTitle::onMaxNormal(bool)
{
    toggleMaxNormal(m_skinPath);
    emit maximumSignal(m_bMaximum);
}

void CDialogTitle::onClose()
{
    // Hidden, not closed: the owner shows the same panel again later.
    if (m_parentWidget)
        m_parentWidget->hide();
    emit closed();
}
