// A password field that warns, each time it takes the focus, that Caps Lock
// is on.
#pragma once

#include <QLineEdit>

class CCapsLockTipsLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CCapsLockTipsLineEdit(QWidget *parent = nullptr);

    // Toggled on and not held down; false where the state cannot be read.
    static bool getCapsLockOn();

protected:
    void focusInEvent(QFocusEvent *event) override;
};
