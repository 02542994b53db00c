// Modal questions, warnings and information boxes.  Each returns the number
// of the button pressed (0 for the first).
#pragma once

#include <QString>

class QWidget;

class CMessageBox
{
public:
    static int information(QWidget *parent, const QString &title, const QString &text,
                           const QString &button0 = QString(), const QString &button1 = QString(),
                           const QString &button2 = QString());
};
