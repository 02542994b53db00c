// The one-bit dot matrices a device overlays for the channel title and the
// extra text lines: the client renders the texts in a 16-pixel font and
// sends the dots.  Rows run top to bottom, each width / 8 bytes; the
// leftmost pixel of a byte is its bit 7; a set bit is a dot of the text.
#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QStringList>

struct Kestrin_TitleDot;

namespace TitleDotMatrix {

constexpr int kCanvasWidth = 1540;
constexpr int kLineHeight = 24;
constexpr int kFontPixels = 16;
// A pixel darker than this in red, green and blue is a dot.
constexpr int kDotBelow = 200;

struct Bitmap {
    int width = 0;  // a multiple of 8
    int height = 0; // 24 per line
    QByteArray bits; // width / 8 * height bytes
};

// The font of the dots: SimSun at 16 pixels, whatever the GUI scale.
QFont font();
// A line's width in the dots: the font's advance of the whole text,
// rounded up to a multiple of 8.
int lineWidth(const QString &text);

// Renders the lines, 24 rows each, as wide as the widest line.
Bitmap render(const QStringList &lines);

// Scans the first `width` (rounded down to a multiple of 8) x `height`
// pixels of a canvas into dots, rows top to bottom, MSB first; each row also
// goes to the debug output, "#" for a dot.
Bitmap pack(const QImage &canvas, int width, int height);

// Puts a bitmap into a record's dot matrix: width and height, then its
// bytes at the start of pDotBuf; the bytes after them keep their values.
// A bitmap larger than pDotBuf (never rendered from the page's texts) is
// refused and changes nothing; false then.
bool store(const Bitmap &bitmap, Kestrin_TitleDot &dot);

} // namespace TitleDotMatrix
