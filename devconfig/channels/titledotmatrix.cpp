/*
 * Draws text lines black on white and reduces them to one bit per pixel for a device record.
 * render() measures each line with lineWidth(), draws it on a canvas and hands that to pack(),
 * which decides dot by dot; store() then copies the result into the record. Measuring and drawing
 * both take their font from font(), which keeps widths and glyphs in step.
 */
#include "titledotmatrix.h"
#include "core/debuglog.h"

#include "core/localtext.h"
#include "records/overlay.h"

#include <QDebug>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>

namespace TitleDotMatrix {

namespace {

// SimSun, named in the program's 8-bit code page.
QString family()
{
    static const QString name = LocalText::fromLocal8(QByteArray("\xCB\xCE\xCC\xE5"));
    return name;
}

} // namespace

QFont font()
{
    QFont f(family());
    f.setPixelSize(kFontPixels);
    // Smoothed glyphs would have grey edges, and the kDotBelow threshold would then thicken or
    // thin the strokes.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

int lineWidth(const QString &text)
{
    const int advance = QFontMetrics(font()).horizontalAdvance(text);
    // An advance of 50 becomes 57 / 8 * 8 = 56, while 48 stays 48.
    return (advance + 7) / 8 * 8;
}

Bitmap render(const QStringList &lines)
{
    Bitmap out;
    out.height = kLineHeight * int(lines.size());
    if (out.height <= 0)
        return out;
    // The canvas width is fixed, so whatever a line draws beyond it is lost.
    QImage canvas(kCanvasWidth, out.height, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before pack() reads the canvas.
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        painter.setFont(font());
        for (int j = 0; j < lines.size(); ++j) {
            const int w = lineWidth(lines.at(j));
            out.width = qMax(out.width, w);
            painter.drawText(QRect(0, kLineHeight * j, w, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                             lines.at(j));
        }
    }
    // 1540 is no multiple of 8, so the widest result is 1536.
    return pack(canvas, qMin(out.width, kCanvasWidth / 8 * 8), out.height);
}

Bitmap pack(const QImage &canvas, int width, int height)
{
    Bitmap out;
    out.width = qBound(0, width, canvas.width()) / 8 * 8;
    out.height = qBound(0, height, canvas.height());
    const QImage rgb = canvas.convertToFormat(QImage::Format_RGB32);
    const int rowBytes = out.width / 8;
    out.bits = QByteArray(rowBytes * out.height, '\0');
    auto *bytes = reinterpret_cast<unsigned char *>(out.bits.data());
    // Counts on across rows without a reset; this works because the width is a multiple of 8, so
    // each row starts on a byte boundary.
    int bit = 0;
    for (int y = 0; y < out.height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        QByteArray dump(8, ' ');
        dump.reserve(8 + out.width);
        for (int x = 0; x < out.width; ++x, ++bit) {
            const QRgb p = row[x];
            const bool dot = qRed(p) < kDotBelow && qGreen(p) < kDotBelow && qBlue(p) < kDotBelow;
            // Bit 10, for example, is 0x80 >> 2 = 0x20 in byte 1.
            if (dot)
                bytes[bit / 8] |= static_cast<unsigned char>(0x80u >> (bit % 8));
            dump.append(dot ? '#' : ' ');
        }
        qCDebug(lcConfig).noquote() << dump;
    }
    return out;
}

bool store(const Bitmap &bitmap, Kestrin_TitleDot &dot)
{
    if (bitmap.bits.size() > qsizetype(sizeof dot.pDotBuf) || bitmap.width < 0 || bitmap.height < 0)
        return false;
    dot.height = bitmap.height;
    dot.width = bitmap.width;
    // Lines of empty text give a height but width 0 and no bytes: the sizes are stored and the
    // buffer is left alone.
    if (!bitmap.bits.isEmpty())
        std::memcpy(dot.pDotBuf, bitmap.bits.constData(), size_t(bitmap.bits.size()));
    return true;
}

} // namespace TitleDotMatrix
