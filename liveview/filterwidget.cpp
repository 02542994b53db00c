/*
 * A line edit with a clear button laid over its end, reporting the filter text through
 * filterChanged. The button is a child of the edit and in no layout: the constructor reserves a
 * text margin for it, and resizeEvent() places it over that margin. Typing reaches filterChanged
 * directly, while reset() and showEvent() emit it themselves. Every change of the text, typed or
 * set, also runs checkButton(), which fades the button in or out.
 */
#include "liveview/filterwidget.h"

#include "core/ini/cmainini.h"
#include "shell/iconloader.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSpacerItem>
#include <QStyle>

namespace {
constexpr int kButtonExtraWidthPx = 6;
constexpr int kButtonExtraHeightPx = 2;
constexpr int kOxygenMinWidthPx = 24;
constexpr int kButtonStripPaddingPx = 4;
} // namespace

// --- HintLineEdit -----------------------------------------------------------

HintLineEdit::HintLineEdit(QWidget *parent) : QLineEdit(parent), m_defaultFocusPolicy(focusPolicy()) {}

// Refusing sets NoFocus, which keeps Tab and Qt's own click handling from focusing the edit;
// setFocus() still works, and mousePressEvent() relies on that. Allowing focus again restores the
// policy the edit had at construction.
void HintLineEdit::setRefuseFocus(bool refuse)
{
    if (refuse == m_refuseFocus)
        return;
    m_refuseFocus = refuse;
    setFocusPolicy(refuse ? Qt::NoFocus : m_defaultFocusPolicy);
}

void HintLineEdit::mousePressEvent(QMouseEvent *event)
{
    // A refusing edit still takes the focus when it is clicked.
    if (m_refuseFocus && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    QLineEdit::mousePressEvent(event);
}

void HintLineEdit::focusInEvent(QFocusEvent *event)
{
    if (m_refuseFocus) {
        // Activating the window or closing a popup must not pull the focus
        // here unless the pointer is over the edit.
        const Qt::FocusReason reason = event->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
            // geometry() is in the parent's coordinates, so the pointer is mapped there too; an
            // edit without a parent compares global positions.
            const QPoint pos = parentWidget() ? parentWidget()->mapFromGlobal(QCursor::pos()) : QCursor::pos();
            if (!geometry().contains(pos))
                return;
        }
    }
    QLineEdit::focusInEvent(event);
}

// --- IconButton -------------------------------------------------------------

IconButton::IconButton(QWidget *parent) : QToolButton(parent)
{
    setCursor(Qt::ArrowCursor);
}

// Stores the opacity that paintEvent() draws with and schedules the repaint.
void IconButton::setFader(float value)
{
    m_fader = value;
    update();
}

// No start value is set, so the fade begins at the present opacity: a button at 0.4 that has to
// vanish goes from 0.4 to 0 without a jump. The animation deletes itself when it stops.
void IconButton::animateShow(bool visible)
{
    auto *animation = new QPropertyAnimation(this, "fader", this);
    animation->setDuration(kFadeMs);
    animation->setEndValue(visible ? 1.0f : 0.0f);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Draws nothing but the icon; as QToolButton's own painting is not called, no frame or background
// appears.
void IconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QIcon::Mode mode = QIcon::Normal;
    if (!isEnabled())
        mode = QIcon::Disabled;
    else if (isDown())
        mode = QIcon::Selected;
    const QPixmap pixmap = icon().pixmap(QSize(kIconPx, kIconPx), mode, QIcon::Off);
    // Centred by logical size, so on a screen with pixel ratio 2 a pixmap of 32 pixels takes up
    // 16.
    QRect target(QPoint(), pixmap.deviceIndependentSize().toSize());
    target.moveCenter(rect().center());
    painter.setOpacity(m_fader);
    painter.drawPixmap(target, pixmap);
}

// --- FilterWidget -----------------------------------------------------------

FilterWidget::FilterWidget(QWidget *parent, LayoutMode lm)
    : QWidget(parent), m_editor(new HintLineEdit(this)), m_button(new IconButton(m_editor))
{
    const float scale = CMainIni::GetGuiScale();
    setObjectName("FileterWidget");
    m_editor->setPlaceholderText(tr("Filter"));

    QSize room(int(IconButton::kIconPx * scale + kButtonExtraWidthPx),
               int(IconButton::kIconPx * scale + kButtonExtraHeightPx));
    if (QApplication::style()->inherits("OxygenStyle"))
        room.setWidth(qMax(room.width(), int(kOxygenMinWidthPx * scale)));
    QMargins margins = m_editor->textMargins();
    // The margin keeps typed text from running under the button. It has to be on the side
    // resizeEvent() uses for the same layout direction, since that reads the button's width back
    // from it.
    if (layoutDirection() == Qt::LeftToRight)
        margins.setRight(room.width());
    else
        margins.setLeft(room.width());
    m_editor->setTextMargins(margins);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (lm == LayoutAlignRight)
        layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_editor);

    // An icon theme may lack either name, which gives a null icon; each step is tried only when
    // the one before found nothing.
    QIcon icon = QIcon::fromTheme(layoutDirection() == Qt::LeftToRight ? "edit-clear-locationbar-rtl"
                                                                        : "edit-clear-locationbar-ltr");
    if (icon.isNull())
        icon = QIcon::fromTheme("edit-clear");
    if (icon.isNull())
        icon = createIconSet("cleartext.png");
    m_button->setIcon(icon);
    const int iconSide = int(IconButton::kIconPx * scale);
    m_button->setIconSize(QSize(iconSide, iconSide));
    m_button->setToolTip(tr("Clear text"));

    connect(m_button, &QToolButton::clicked, this, &FilterWidget::reset);
    connect(m_editor, &QLineEdit::textChanged, this, &FilterWidget::checkButton);
    connect(m_editor, &QLineEdit::textEdited, this, &FilterWidget::filterChanged);
}

QString FilterWidget::text() const
{
    return m_editor->text();
}

// Does not emit filterChanged, because textEdited fires for user edits alone; a widget shown later
// reports the text from showEvent().
void FilterWidget::setText(const QString &text)
{
    m_editor->setText(text);
}

bool FilterWidget::refuseFocus() const
{
    return m_editor->refuseFocus();
}

void FilterWidget::setRefuseFocus(bool refuse)
{
    m_editor->setRefuseFocus(refuse);
}

// Hides the QWidget function of the same name, which is not virtual: a call through a QWidget
// pointer would leave the edit's height alone.
void FilterWidget::setFixedHeight(int h)
{
    QWidget::setFixedHeight(h);
    m_editor->setFixedHeight(h);
}

// The faded button still takes clicks, so one on an empty edit ends here without a signal. clear()
// does not fire textEdited, hence the explicit emit.
void FilterWidget::reset()
{
    if (m_editor->text().isEmpty())
        return;
    m_editor->clear();
    emit filterChanged(QString());
}

// Compares with the text before the change: "" to "a" fades in, "a" to "ab" does nothing, "ab" to
// "" fades out.
void FilterWidget::checkButton(const QString &text)
{
    // Fade only on the way from empty to text and back, not on every key.
    if (m_oldText.isEmpty() || text.isEmpty())
        m_button->animateShow(!m_editor->text().isEmpty());
    m_oldText = text;
}

void FilterWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QMargins margins = m_editor->textMargins();
    const int height = m_editor->height();
    if (layoutDirection() == Qt::LeftToRight) {
        // Slightly wider than the reserved margin: a margin of 22 gives a strip of 26, which in an
        // edit 200 wide starts at 174.
        const int width = margins.right() + kButtonStripPaddingPx;
        m_button->setGeometry(m_editor->width() - width, 0, width, height);
    } else {
        m_button->setGeometry(0, 0, margins.left() + kButtonStripPaddingPx, height);
    }
}

// Each showing reports the current text, even if unchanged, so listeners also learn of text set
// while the widget was hidden.
void FilterWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    emit filterChanged(m_editor->text());
}
