// Colours of the lighting page.  The page paints its own dark panel in
// every skin; its readings are green, units cyan, faults red.  Pure red on
// that panel is hard to read (about 2.6:1), so fault texts and any colour
// shown on a skin's own background go through readableOn.
#pragma once

#include <QColor>

class QLabel;

namespace LightingColors {

inline const QColor kPanel(50, 68, 65);
inline const QColor kReading(16, 177, 8);
inline const QColor kUnit(20, 220, 220);

// Relative luminance and contrast ratio as the usual readability rule
// defines them.
double luminance(const QColor &c);
double contrast(const QColor &a, const QColor &b);

// wanted itself when it stands out from background by minContrast, else
// wanted mixed toward white (dark background) or black (light background)
// just far enough.
QColor readableOn(const QColor &wanted, const QColor &background, double minContrast = 4.5);

// The red of a fault text on the panel.
QColor fault();

// Paints a label's text in color, whatever the style sheet says of labels.
void setTextColor(QLabel *label, const QColor &color);

} // namespace LightingColors
