// zorvik_paneimages <folder>
//
// Writes the PTZ cursors (ptzcenter.png, ptzup.png ... ptzrightdown.png) and
// the close.png and stop.png marks of the video panes into <folder>.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kCursorPx = 32;
constexpr int kMarkPx = 18;
const QColor kInk(0xF4, 0xF7, 0xFA);
const QColor kOutline(0x10, 0x14, 0x1A, 220);
const QColor kAccent(0x2F, 0x9B, 0xFF);

struct Direction
{
    const char *name;
    qreal degrees; // 0 points right, clockwise as the screen's y grows down
};

constexpr Direction kDirections[] = {
    {"ptzright", 0},    {"ptzrightdown", 45}, {"ptzdown", 90}, {"ptzleftdown", 135},
    {"ptzleft", 180},   {"ptzleftup", 225},   {"ptzup", 270},  {"ptzrightup", 315},
};

QImage canvas(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage arrowCursor(qreal degrees)
{
    QImage image = canvas(kCursorPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kCursorPx / 2.0, kCursorPx / 2.0);
    p.rotate(degrees);
    QPainterPath arrow(QPointF(13, 0));
    arrow.lineTo(3, -9);
    arrow.lineTo(3, -4);
    arrow.lineTo(-9, -4);
    arrow.lineTo(-9, 4);
    arrow.lineTo(3, 4);
    arrow.lineTo(3, 9);
    arrow.closeSubpath();
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kInk);
    p.drawPath(arrow);
    return image;
}

QImage centreCursor()
{
    QImage image = canvas(kCursorPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(kCursorPx / 2.0, kCursorPx / 2.0);
    p.setPen(QPen(kOutline, 4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 9, 9);
    p.setPen(QPen(kInk, 2));
    p.drawEllipse(c, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawEllipse(c, 3.5, 3.5);
    return image;
}

QImage closeMark()
{
    QImage image = canvas(kMarkPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(kMarkPx - 5, kMarkPx - 5));
    p.drawLine(QPointF(kMarkPx - 5, 5), QPointF(5, kMarkPx - 5));
    return image;
}

QImage stopMark()
{
    QImage image = canvas(kMarkPx);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x4B, 0x4B));
    p.drawEllipse(QRectF(1, 1, kMarkPx - 2, kMarkPx - 2));
    p.setBrush(kInk);
    p.drawRoundedRect(QRectF(6, 6, kMarkPx - 12, kMarkPx - 12), 1, 1);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "zorvik_paneimages: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorvik_paneimages <folder>\n");
        return 2;
    }
    const QString dir = args.at(1);
    if (!QDir().mkpath(dir))
        return 1;
    bool ok = save(centreCursor(), dir + QStringLiteral("/ptzcenter.png"));
    for (const Direction &d : kDirections)
        ok = save(arrowCursor(d.degrees), dir + QLatin1Char('/') + QLatin1String(d.name) + QStringLiteral(".png")) && ok;
    ok = save(closeMark(), dir + QStringLiteral("/close.png")) && ok;
    ok = save(stopMark(), dir + QStringLiteral("/stop.png")) && ok;
    return ok ? 0 : 1;
}
