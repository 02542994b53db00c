#include "channelmodeicons.h"

#include "picturebox.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainterPath>

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 16;
// Saturated fills with white letters: readable on the dark and the light
// themes alike, since the button itself is transparent.
const QColor kAnalog(0xC2, 0x5B, 0x12);
const QColor kDigital(0x1F, 0x6F, 0xD1);
const QColor kLetter(0xFF, 0xFF, 0xFF);

// A pill from the current kind's colour to the target kind's, with the
// target's letter and an arrow pointing at it.
void toggle(QPainter &p, const QColor &from, const QColor &to, const QString &letter)
{
    const QRectF pill(0.5, 0.5, kWidth - 1, kHeight - 1);
    QLinearGradient fill(pill.topLeft(), pill.topRight());
    fill.setColorAt(0.0, from);
    fill.setColorAt(0.45, from);
    fill.setColorAt(0.55, to);
    fill.setColorAt(1.0, to);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(pill, kHeight / 2.0, kHeight / 2.0);

    p.setPen(QPen(kLetter, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(6, 8), QPointF(19, 8));
    QPainterPath head;
    head.moveTo(16, 4.5);
    head.lineTo(20, 8);
    head.lineTo(16, 11.5);
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kLetter);
    p.drawText(QRectF(22, 0, 14, kHeight), Qt::AlignCenter, letter);
}

bool save(const QImage &picture, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return picture.save(path, "PNG");
}

} // namespace

bool writeChannelModeIcons(const QString &dir, double scale)
{
    const QString icons = dir + QStringLiteral("/icons/");
    bool ok = save(drawnInRect(kWidth, kHeight, scale,
                               [](QPainter &p) { toggle(p, kAnalog, kDigital, QStringLiteral("D")); }),
                   icons + QStringLiteral("toD.png"));
    ok = save(drawnInRect(kWidth, kHeight, scale,
                          [](QPainter &p) { toggle(p, kDigital, kAnalog, QStringLiteral("A")); }),
              icons + QStringLiteral("toA.png"))
        && ok;
    return ok;
}
