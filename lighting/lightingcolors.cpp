#include "lightingcolors.h"

#include <QLabel>
#include <QtMath>

namespace LightingColors {

namespace {
double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    auto part = [t](int a, int b) { return qRound(a + (b - a) * t); };
    return QColor(part(from.red(), to.red()), part(from.green(), to.green()), part(from.blue(), to.blue()));
}

// Below this luminance white stands out more than black.
constexpr double kMidLuminance = 0.179;
constexpr int kSteps = 40;
} // namespace

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QColor readableOn(const QColor &wanted, const QColor &background, double minContrast)
{
    if (contrast(wanted, background) >= minContrast)
        return wanted;
    const QColor end = luminance(background) < kMidLuminance ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 1; step < kSteps; ++step) {
        const QColor c = mix(wanted, end, double(step) / kSteps);
        if (contrast(c, background) >= minContrast)
            return c;
    }
    return end;
}

QColor fault()
{
    static const QColor red = readableOn(QColor(Qt::red), kPanel);
    return red;
}

void setTextColor(QLabel *label, const QColor &color)
{
    // The program's style sheet gives every label the skin's text colour,
    // which beats a palette: the colour goes into the label's own sheet.
    // The palette carries it too, for code that asks the label.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    const QString sheet = QStringLiteral("color:%1;").arg(color.name());
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

} // namespace LightingColors
