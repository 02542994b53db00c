/*
 * Provides a bar of tool buttons that paint themselves. The bar makes one button per action and
 * connects the action's changes to the button's visibility. A button reads its heading and
 * subtitle from the action's dynamic properties, both for its size and for painting, so the two
 * must reserve matching lines. Entering or leaving with the pointer animates the fader, which sets
 * the strength of the hover glow.
 */
#include "fancyactionbar.h"

#include "shell/stylehelper.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>

namespace {
constexpr int kMinWidthPx = 64;
constexpr int kMinHeightPx = 38;
constexpr int kIconRectPx = 62;
constexpr int kSubtitleMinWidthPx = 70;
constexpr int kShadowRadius = 3;
const QColor kShadowColor(0, 0, 0, 130);
const QPoint kShadowOffset(1, -2);

// Without an action or the "titledAction" property this is false, and the button shows only its
// icon.
bool titled(const QAction *action)
{
    return action && action->property("titledAction").toBool();
}

// An unset property gives an empty string, which callers take as no line to show.
QString textProperty(const QAction *action, const char *name)
{
    return action ? action->property(name).toString() : QString();
}

void drawSideEdges(QPainter &painter, const QRect &r, const QPen &pen, bool extraLeft)
{
    painter.setPen(pen);
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.drawLine(r.topRight(), r.bottomRight());
    if (extraLeft) {
        painter.drawLine(r.topLeft() + QPoint(0, 1), r.bottomLeft() + QPoint(0, 1));
        painter.drawLine(r.topLeft() - QPoint(0, 1), r.bottomLeft() - QPoint(0, 1));
    }
}
} // namespace

// --- FancyToolButton ------------------------------------------------------------

FancyToolButton::FancyToolButton(QWidget *parent) : QToolButton(parent)
{
    setAttribute(Qt::WA_Hover, true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// From this call on the button keeps the given visibility, because actionChanged no longer follows
// the action.
void FancyToolButton::forceVisible(bool visible)
{
    m_hasForceVisible = true;
    setVisible(visible);
}

void FancyToolButton::actionChanged()
{
    if (m_hasForceVisible)
        return;
    if (QAction *action = defaultAction())
        setVisible(action->isVisible());
}

bool FancyToolButton::event(QEvent *e)
{
    if (e->type() != QEvent::Enter && e->type() != QEvent::Leave)
        return QToolButton::event(e);
    // No start value is set, so the fade begins at the present strength: leaving at 0.6 runs from
    // 0.6 to 0. A new fade stops one still running on the same property.
    auto *animation = new QPropertyAnimation(this, "fader");
    animation->setDuration(kFadeMs);
    animation->setEndValue(e->type() == QEvent::Enter ? 1.0 : 0.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return false;
}

QSize FancyToolButton::sizeHint() const
{
    QSizeF size = iconSize().expandedTo(QSize(kMinWidthPx, kMinHeightPx));
    const QAction *action = defaultAction();
    if (titled(action)) {
        QFont boldFont(font());
        boldFont.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
        boldFont.setBold(true);
        const QFontMetrics fm(boldFont);
        const qreal lineHeight = fm.height();
        size.rheight() += 10;
        if (!textProperty(action, "heading").isEmpty())
            size.rheight() += lineHeight + 2;
        const QString subtitle = textProperty(action, "subtitle");
        if (!subtitle.isEmpty()) {
            size.setWidth(qMax(fm.horizontalAdvance(subtitle), kSubtitleMinWidthPx) + 20);
            size.rheight() += lineHeight + 2;
        }
    }
    return size.toSize();
}

// Lets a layout squeeze the button far below its size hint.
QSize FancyToolButton::minimumSizeHint() const
{
    return {8, 8};
}

void FancyToolButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    const bool down = isDown() || isChecked();

    // The glow is strongest at mid-height, with an alpha of 20 when the fader is at 0.5. A pressed
    // or checked button takes the dark band below instead.
    if (m_fader > 0 && isEnabled() && !down) {
        painter.save();
        QLinearGradient grad(r.topLeft(), r.bottomLeft());
        grad.setColorAt(0, Qt::transparent);
        grad.setColorAt(0.5, QColor(255, 255, 255, int(40 * m_fader)));
        grad.setColorAt(1, Qt::transparent);
        painter.fillRect(r, grad);
        drawSideEdges(painter, r, QPen(grad, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin), false);
        painter.restore();
    } else if (down) {
        painter.save();
        QLinearGradient grad(r.topLeft(), r.topRight());
        grad.setColorAt(0, Qt::transparent);
        grad.setColorAt(0.5, QColor(0, 0, 0, 50));
        grad.setColorAt(1, Qt::transparent);
        painter.fillRect(r, grad);
        drawSideEdges(painter, r, QPen(grad, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin), true);
        painter.restore();
    }

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    QRect iconRect(0, 0, kIconRectPx, kIconRectPx);
    const QAction *action = defaultAction();
    if (!titled(action)) {
        iconRect.moveCenter(r.center());
        Utils::StyleHelper::drawIconWithShadow(icon(), iconRect, &painter, mode, kShadowRadius, kShadowColor,
                                               kShadowOffset);
        return;
    }

    QFont normalFont(painter.font());
    normalFont.setPointSizeF(Utils::StyleHelper::sidebarFontSize());
    QFont boldFont(normalFont);
    boldFont.setBold(true);
    // The bold height serves both text lines, as in sizeHint, so the painted strips fit the height
    // asked for there.
    const int lineHeight = QFontMetrics(boldFont).height();
    const QString heading = textProperty(action, "heading");
    const QString subtitle = textProperty(action, "subtitle");
    const int flags = Qt::AlignCenter;

    // Each title takes its line plus 4 pixels from the area the icon is centred in. A subtitle
    // alone, with lines of 14, cuts 18 off the bottom and moves the icon up by 9.
    QRect area = r;
    if (!heading.isEmpty())
        area.setTop(area.top() + lineHeight + 4);
    if (!subtitle.isEmpty())
        area.setBottom(area.bottom() - (lineHeight + 4));
    iconRect.moveCenter(area.center());
    Utils::StyleHelper::drawIconWithShadow(icon(), iconRect, &painter, mode, kShadowRadius, kShadowColor,
                                           kShadowOffset);

    painter.setFont(normalFont);
    const QColor penColor = isEnabled() ? QColor(Qt::white) : QColor(Qt::gray);
    const QColor shadow(30, 30, 30, 80);

    // The shadow lies one pixel lower and is painted first, so the text covers it. A disabled
    // button gets no shadow.
    auto drawStrip = [&](const QRect &strip, const QString &text, bool drawText) {
        if (isEnabled()) {
            painter.setPen(shadow);
            painter.drawText(strip.translated(0, 1), flags, text);
        }
        if (drawText) {
            painter.setPen(penColor);
            painter.drawText(strip, flags, text);
        }
    };
    if (!heading.isEmpty()) {
        const QRect strip(0, iconRect.top() - (lineHeight + 4), r.width(), lineHeight);
        // Text is centred, so the 6 pixels held back leave about 3 free on either side.
        drawStrip(strip, QFontMetrics(normalFont).elidedText(heading, Qt::ElideMiddle, strip.width() - 6), true);
    }
    if (!subtitle.isEmpty()) {
        const QRect strip(0, iconRect.bottom() + 10, r.width(), lineHeight);
        drawStrip(strip, QFontMetrics(boldFont).elidedText(subtitle, Qt::ElideMiddle, strip.width() - 6),
                  !icon().isNull());
    }
}

// --- FancyActionBar ---------------------------------------------------------------

FancyActionBar::FancyActionBar(QWidget *parent) : QWidget(parent), m_actionsLayout(new QHBoxLayout)
{
    setObjectName(QStringLiteral("actionbar"));
    auto *outer = new QHBoxLayout(this);
    outer->addLayout(m_actionsLayout);
    outer->addSpacing(8);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    setContentsMargins(0, 2, 0, 0);
}

// The button belongs to the bar. Being the receiver of the connection, it also ends it when it is
// destroyed.
FancyToolButton *FancyActionBar::makeButton(QAction *action)
{
    auto *button = new FancyToolButton(this);
    button->setDefaultAction(action);
    connect(action, &QAction::changed, button, &FancyToolButton::actionChanged);
    return button;
}

void FancyActionBar::addProjectSelector(QAction *action)
{
    m_actionsLayout->addWidget(makeButton(action));
}

// A negative index puts the button at the end.
void FancyActionBar::insertAction(int index, QAction *action)
{
    m_actionsLayout->insertWidget(index, makeButton(action));
}

QLayout *FancyActionBar::actionsLayout() const
{
    return m_actionsLayout;
}

// Keeps layouts from making the bar smaller than its buttons ask for, though each button alone
// would allow 8 by 8.
QSize FancyActionBar::minimumSizeHint() const
{
    return sizeHint();
}

// Left empty so that the bar paints nothing of its own behind the buttons.
void FancyActionBar::paintEvent(QPaintEvent *)
{
}
