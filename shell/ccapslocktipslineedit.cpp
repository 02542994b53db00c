/*
 * Asks for the key state at focus-in, before QLineEdit handles the event; Caps Lock pressed while
 * typing brings no warning.
 */
#include "ccapslocktipslineedit.h"

#include "core/platform/keyboardstate.h"
#include "shell/fancymessagebox.h"

CCapsLockTipsLineEdit::CCapsLockTipsLineEdit(QWidget *parent) : QLineEdit(parent)
{
}

bool CCapsLockTipsLineEdit::getCapsLockOn()
{
    return KeyboardState::capsLockOn();
}

void CCapsLockTipsLineEdit::focusInEvent(QFocusEvent *event)
{
    if (getCapsLockOn())
        FancyMessageBox::showMessage(tr("Caps Lock On"));
    QLineEdit::focusInEvent(event);
}
