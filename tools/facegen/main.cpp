// zorvik_facegen <face folder>
//
// Draws the attribute pictures of the face lists: one picture per mix of the
// four attributes, named "%1%2%3%4.png" with 1 or 0 for male, glasses,
// smiling and hat in that order (0000.png ... 1111.png).  They are shown as
// 75 x 75 icons, so they are drawn at that size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr int kSize = 75;

struct Attributes
{
    bool male;
    bool glasses;
    bool smiling;
    bool hat;
};

QImage facePicture(const Attributes &a)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Design units: a 100 x 100 box.
    p.scale(kSize / 100.0, kSize / 100.0);

    // Round tile, blue for men and rose for women.
    QLinearGradient back(0, 0, 0, 100);
    back.setColorAt(0, a.male ? QColor(0x3A, 0x8E, 0xE6) : QColor(0xE0, 0x6C, 0x9F));
    back.setColorAt(1, a.male ? QColor(0x1C, 0x4F, 0x9C) : QColor(0x9C, 0x33, 0x66));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(2, 2, 96, 96), 18, 18);

    const QColor hair = a.male ? QColor(0x3B, 0x2A, 0x20) : QColor(0x6B, 0x3A, 0x1E);
    const QColor skin(0xF2, 0xC9, 0xA0);
    const QColor ink(0x2B, 0x20, 0x1A);

    // Long hair behind the head.
    if (!a.male) {
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(24, 30, 52, 56), 20, 20);
    }
    // Shoulders.
    p.setBrush(a.male ? QColor(0x22, 0x2E, 0x3C) : QColor(0x4A, 0x1F, 0x3A));
    p.drawEllipse(QRectF(18, 78, 64, 40));
    // Head.
    p.setBrush(skin);
    p.drawEllipse(QRectF(30, 26, 40, 48));
    // Hair on top (hidden under a hat).
    if (!a.hat) {
        QPainterPath top;
        top.moveTo(30, 46);
        top.cubicTo(28, 22, 72, 22, 70, 46);
        top.cubicTo(62, 36, 40, 36, 30, 46);
        p.setBrush(hair);
        p.drawPath(top);
    }
    // Eyes.
    p.setBrush(ink);
    p.drawEllipse(QPointF(42, 50), 2.6, 2.6);
    p.drawEllipse(QPointF(58, 50), 2.6, 2.6);
    if (a.glasses) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x14, 0x14, 0x18), 2.4));
        p.drawEllipse(QPointF(42, 50), 7, 6);
        p.drawEllipse(QPointF(58, 50), 7, 6);
        p.drawLine(QPointF(49, 50), QPointF(51, 50));
        p.drawLine(QPointF(35, 49), QPointF(30, 47));
        p.drawLine(QPointF(65, 49), QPointF(70, 47));
    }
    // Mouth: a wide curve when smiling, a short line otherwise.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xA8, 0x3A, 0x3A), 2.6, Qt::SolidLine, Qt::RoundCap));
    if (a.smiling) {
        QPainterPath smile(QPointF(41, 61));
        smile.quadTo(50, 70, 59, 61);
        p.drawPath(smile);
    } else {
        p.drawLine(QPointF(44, 63), QPointF(56, 63));
    }
    // A cap with a brim.
    if (a.hat) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF5, 0xB7, 0x2E));
        QPainterPath crown;
        crown.moveTo(28, 40);
        crown.cubicTo(28, 14, 72, 14, 72, 40);
        crown.closeSubpath();
        p.drawPath(crown);
        p.setBrush(QColor(0xC8, 0x86, 0x10));
        p.drawRoundedRect(QRectF(24, 37, 56, 6), 3, 3);
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zorvik_facegen <face folder>\n");
        return 2;
    }
    const QString folder = args.at(1);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "facegen: cannot make %s\n", qPrintable(folder));
        return 1;
    }
    bool ok = true;
    for (int bits = 0; bits < 16; ++bits) {
        const Attributes a{bool(bits & 8), bool(bits & 4), bool(bits & 2), bool(bits & 1)};
        const QString name = QStringLiteral("%1%2%3%4.png")
                                 .arg(int(a.male))
                                 .arg(int(a.glasses))
                                 .arg(int(a.smiling))
                                 .arg(int(a.hat));
        const QString path = folder + QLatin1Char('/') + name;
        if (!facePicture(a).save(path, "PNG")) {
            std::fprintf(stderr, "facegen: cannot write %s\n", qPrintable(path));
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
