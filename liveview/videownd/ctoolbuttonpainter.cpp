/*
 * Takes over the painting of the tool buttons it is installed on. The event filter catches a
 * button's paint event, has a style option filled from the button's current state, and lets the
 * button's own style draw the control. Instance builds the shared filter on first use and
 * UnInstance deletes it; installing it on a button is left to the caller. The option filling is
 * static and needs no instance.
 */
#include "ctoolbuttonpainter.h"

#include <QAction>
#include <QEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

CToolButtonPainter *CToolButtonPainter::s_this = nullptr;

CToolButtonPainter *CToolButtonPainter::Instance()
{
    if (!s_this)
        s_this = new CToolButtonPainter;
    return s_this;
}

// Works without an earlier Instance, since deleting null does nothing. Qt drops a deleted filter
// from the buttons, so a filter built by a later Instance has to be installed on them again.
void CToolButtonPainter::UnInstance()
{
    delete s_this;
    s_this = nullptr;
}

// Returning true ends the event here, so the button's own paintEvent does not run and cannot draw
// over the result. Events of other types or other objects pass through the base filter.
bool CToolButtonPainter::eventFilter(QObject *watched, QEvent *event)
{
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    QStylePainter painter(button);
    QStyleOptionToolButton option;
    initStyleOption(button, &option);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    return true;
}

void CToolButtonPainter::initStyleOption(const QToolButton *button, QStyleOptionToolButton *option)
{
    if (!button || !option)
        return;
    // Must come first: it assigns the state flags, such as enabled and focus, and the lines below
    // only add to them.
    option->initFrom(button);
    option->iconSize = button->iconSize();
    option->text = button->text();
    option->icon = button->icon();
    option->arrowType = button->arrowType();
    const bool down = button->isDown();
    const bool checked = button->isChecked();
    if (down)
        option->state |= QStyle::State_Sunken | QStyle::State_AutoRaise;
    if (checked)
        option->state |= QStyle::State_On | QStyle::State_Selected;
    if (button->autoRaise())
        option->state |= QStyle::State_AutoRaise;
    if (!checked && !down)
        option->state |= QStyle::State_Raised;

    option->subControls = QStyle::SC_ToolButton;
    option->activeSubControls = QStyle::SC_None;
    option->features = QStyleOptionToolButton::None;
    if (button->popupMode() == QToolButton::MenuButtonPopup) {
        option->subControls |= QStyle::SC_ToolButtonMenu;
        option->features |= QStyleOptionToolButton::MenuButtonPopup;
    }
    if (!down) {
        option->state |= QStyle::State_Sunken;
        option->activeSubControls = QStyle::SC_ToolButton;
    }
    if (button->arrowType() != Qt::NoArrow)
        option->features |= QStyleOptionToolButton::Arrow;
    if (button->popupMode() == QToolButton::DelayedPopup)
        option->features |= QStyleOptionToolButton::PopupDelay;

    Qt::ToolButtonStyle style = button->toolButtonStyle();
    // The follow value only means that the style decides, so it is resolved to a concrete style
    // before the tests below compare it.
    if (style == Qt::ToolButtonFollowStyle)
        style = Qt::ToolButtonStyle(button->style()->styleHint(QStyle::SH_ToolButtonStyle, nullptr, button));
    // An action below normal priority gives up its text in the beside-icon layout.
    if (style == Qt::ToolButtonTextBesideIcon && button->defaultAction()
        && button->defaultAction()->priority() < QAction::NormalPriority)
        style = Qt::ToolButtonIconOnly;
    option->toolButtonStyle = style;
    // With neither icon nor arrow, a button that has text is drawn as text only, whatever style
    // was resolved above. Without text it becomes icon only, unless it was text only already.
    if (option->icon.isNull() && option->arrowType == Qt::NoArrow) {
        if (!option->text.isEmpty())
            option->toolButtonStyle = Qt::ToolButtonTextOnly;
        else if (option->toolButtonStyle != Qt::ToolButtonTextOnly)
            option->toolButtonStyle = Qt::ToolButtonIconOnly;
    }
    option->pos = button->pos();
    option->font = button->font();
}
