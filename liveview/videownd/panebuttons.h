// The small picture buttons and the text label of the panes' title strips.
#pragma once

#include <QString>

class QLabel;
class QToolButton;
class QWidget;

namespace PaneButtons {

struct Look
{
    const char *objectName;
    const char *normal;  // pictures under the skin's VideoWnd folder
    const char *hover;
    const char *checked;
};

// A tool button on the strip: at most sidePx x sidePx (design pixels),
// focus by tab, the given tooltip and the look's style sheet; with painter,
// the tool-button painter draws it.
QToolButton *make(QWidget *strip, const Look &look, const QString &toolTip, int sidePx, bool painter);

// The free text at the left of a strip.
QLabel *makeInfoLabel(QWidget *strip);
// Sets the information label's text; it is shown only while it has one.
void showInfoText(QLabel *label, const QString &text);

} // namespace PaneButtons
