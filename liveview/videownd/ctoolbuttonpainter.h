// Paints the tool buttons it is installed on as a tool-button complex
// control, from an option it fills itself: a checked button is also
// Selected, and the Sunken state is always present.  The buttons' looks come
// from their style sheets.  One instance for the process, GUI thread only.
#pragma once

#include <QObject>

class QStyleOptionToolButton;
class QToolButton;

class CToolButtonPainter : public QObject
{
    Q_OBJECT

public:
    static CToolButtonPainter *Instance();
    static void UnInstance();

    static void initStyleOption(const QToolButton *button, QStyleOptionToolButton *option);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CToolButtonPainter() = default;
    static CToolButtonPainter *s_this;
};
