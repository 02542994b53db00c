// The dot matrices of the channel title and the text lines, and the
// arithmetic of the overlay page (positions over the picture, the time
// text), without a window.
#include "testregistry.h"

#include "devconfig/channels/overlaygeometry.h"
#include "devconfig/channels/titledotmatrix.h"
#include "records/overlay.h"

#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <cstring>
#include <memory>

namespace tst_titledotmatrix_cpp {

namespace {

// Filler that stands for bytes already held by the device. It is not zero, so a store() that
// cleared the rest of the buffer would be noticed.
constexpr unsigned char kDeviceByte = 0xAB;

// The size 77 by 55 matches no result expected below, so a test can tell whether store() wrote the
// size or left it alone.
std::unique_ptr<Kestrin_TitleDot> deviceDot()
{
    auto dot = std::make_unique<Kestrin_TitleDot>();
    dot->width = 77;
    dot->height = 55;
    std::memset(dot->pDotBuf, kDeviceByte, sizeof dot->pDotBuf);
    return dot;
}

// Rounds the text's advance up to whole bytes of eight pixels: an advance of 17 gives (17 + 7) / 8
// * 8 = 24, 16 stays 16 and 0 stays 0. The font must be the one render() uses, or the widths would
// differ.
int expectedWidth(const QString &text)
{
    return (QFontMetrics(TitleDotMatrix::font()).horizontalAdvance(text) + 7) / 8 * 8;
}

// True when every byte from the given index to the end of the buffer still holds the filler; from
// 0 it covers the whole buffer.
bool untouchedFrom(const Kestrin_TitleDot &dot, int from)
{
    for (int i = from; i < int(sizeof dot.pDotBuf); ++i)
        if (dot.pDotBuf[i] != kDeviceByte)
            return false;
    return true;
}

tagKestrin_Time timeOf(int y, int mo, int d, int h, int mi, int s)
{
    tagKestrin_Time t{};
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

} // namespace

class tst_TitleDotMatrix : public QObject
{
    Q_OBJECT

private slots:
    // The size is set in pixels and not in points, so the screen's resolution does not change it.
    // Antialiasing is off because grey edge pixels would fall on either side of the dot threshold.
    void fontIsSixteenPixelsWhateverTheScale()
    {
        const QFont f = TitleDotMatrix::font();
        QCOMPARE(f.pixelSize(), 16);
        QCOMPARE(f.family(), QString::fromUtf8("宋体"));
        QCOMPARE(f.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
    }

    // An empty title still stores a size, width 0 and the height of one 24-row line, but it has no
    // bits to copy, so the filler stays from the first byte on.
    void emptyTitleChangesNoByte()
    {
        auto dot = deviceDot();
        const TitleDotMatrix::Bitmap b = TitleDotMatrix::render({QString()});
        QVERIFY(TitleDotMatrix::store(b, *dot));
        QCOMPARE(dot->width, 0);
        QCOMPARE(dot->height, 24);
        QVERIFY(untouchedFrom(*dot, 0));
    }

    // store() copies just the bytes of the bitmap. What lies behind them in the larger buffer has
    // to stay as the device sent it.
    void titleWidthFollowsTheFontAndKeepsTheDeviceBytesBeyond()
    {
        auto dot = deviceDot();
        const QString title = QStringLiteral("AB");
        const TitleDotMatrix::Bitmap b = TitleDotMatrix::render({title});
        const int w = expectedWidth(title);
        QVERIFY(w > 0 && w % 8 == 0);
        QCOMPARE(b.width, w);
        // One bit a pixel: a width of 24 gives 3 bytes a row and 72 bytes for the 24 rows.
        QCOMPARE(b.bits.size(), w / 8 * 24);
        QVERIFY(TitleDotMatrix::store(b, *dot));
        QCOMPARE(dot->width, w);
        QCOMPARE(dot->height, 24);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(dot->pDotBuf), int(b.bits.size())), b.bits);
        QVERIFY(untouchedFrom(*dot, int(b.bits.size())));
        // Black text makes dots, and none lies outside the text's own rows.
        QVERIFY(b.bits.count('\0') < b.bits.size());
    }

    // Four lines of 24 rows make 96 rows, all as wide as the longest line, here the third.
    void textLinesTakeTheWidestLine()
    {
        const QStringList lines{QStringLiteral("A"), QString(), QStringLiteral("ABCD"), QStringLiteral("AB")};
        const TitleDotMatrix::Bitmap b = TitleDotMatrix::render(lines);
        QCOMPARE(b.height, 96);
        QCOMPARE(b.width, expectedWidth(QStringLiteral("ABCD")));
        // Line n starts at byte n * 24 * rowBytes, so the empty second line is found at 24 *
        // rowBytes and the widest one at 48 * rowBytes.
        const int rowBytes = b.width / 8;
        // The empty line's 24 rows hold no dot.
        const QByteArray empty = b.bits.mid(24 * rowBytes, 24 * rowBytes);
        QCOMPARE(empty.count('\0'), empty.size());
        QVERIFY(b.bits.mid(48 * rowBytes, 24 * rowBytes).count('\0') < 24 * rowBytes);

        // With no text at all the width is 0 and there are no bits, yet the height still counts
        // all four lines.
        const TitleDotMatrix::Bitmap none = TitleDotMatrix::render({QString(), QString(), QString(), QString()});
        QCOMPARE(none.width, 0);
        QCOMPARE(none.height, 96);
        QVERIFY(none.bits.isEmpty());
    }

    // Bit 7 is the leftmost pixel; rows follow one another without padding;
    // a pixel is a dot when red, green and blue are all below 200.
    void bitLayout()
    {
        // The canvas is wider than the 24 pixels that are packed, so the test also shows that
        // pack() drops the columns to the right.
        QImage canvas(40, 24, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        canvas.setPixel(0, 0, qRgb(0, 0, 0));
        // 199 is the lightest grey that still makes a dot.
        canvas.setPixel(8, 1, qRgb(199, 199, 199));
        canvas.setPixel(15, 1, qRgb(10, 10, 10));
        canvas.setPixel(9, 1, qRgb(200, 0, 0)); // red too light: no dot
        canvas.setPixel(30, 2, qRgb(0, 0, 0));  // beyond the 24-pixel width
        const TitleDotMatrix::Bitmap b = TitleDotMatrix::pack(canvas, 24, 24);
        QCOMPARE(b.width, 24);
        QCOMPARE(b.bits.size(), 72);
        QByteArray expected(72, '\0');
        // Pixel 0 of row 0 is the top bit of byte 0.
        expected[0] = char(0x80);
        // Three bytes a row put row 1 at byte 3, so pixels 8 to 15 share byte 4. Pixel 8 sets 0x80
        // and pixel 15 sets 0x01, together 0x81; pixel 9 adds nothing.
        expected[4] = char(0x81);
        QCOMPARE(b.bits, expected);
    }

    void anOversizedBitmapIsRefused()
    {
        auto dot = deviceDot();
        TitleDotMatrix::Bitmap b;
        b.width = 8;
        // Eight pixels are one byte a row, so 36865 rows need 36865 bytes, which store() must find
        // too many for the buffer.
        b.height = 36865;
        b.bits = QByteArray(36865, '\x01');
        QVERIFY(!TitleDotMatrix::store(b, *dot));
        // A refusal comes before any write: the old width and every filler byte are still there.
        QCOMPARE(dot->width, 77);
        QVERIFY(untouchedFrom(*dot, 0));
    }

    // Month, day, minute and second are all single digits, so each row also shows that numbers are
    // not padded with zeros.
    void timeText_data()
    {
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("date");
        QTest::addColumn<int>("separator");
        QTest::addColumn<int>("clock");
        QTest::addColumn<QString>("text");
        QTest::newRow("ymd dash 24h") << 9 << 0 << 1 << 0 << "2024-5-7 9:3:2";
        QTest::newRow("mdy dot") << 9 << 1 << 0 << 0 << "5.7.2024 9:3:2";
        QTest::newRow("dmy slash") << 21 << 2 << 2 << 0 << "7/5/2024 21:3:2";
        // A separator outside the known values joins the numbers directly: 2024, 5 and 7 become
        // 202457.
        QTest::newRow("no separator") << 9 << 0 << 7 << 0 << "202457 9:3:2";
        // An unknown date order leaves the date empty but keeps the blank before the clock; an
        // unknown clock keeps the blank after the date.
        QTest::newRow("unknown date") << 9 << 3 << 1 << 0 << " 9:3:2";
        QTest::newRow("unknown clock") << 9 << 0 << 1 << 2 << "2024-5-7 ";
        QTest::newRow("12h morning") << 9 << 0 << 1 << 1 << "2024-5-7 9:3:2 AM";
        // Hours 0 and 12 are the edge cases of the twelve-hour clock: both read 12, the first AM
        // and the second PM, while 13 becomes 1.
        QTest::newRow("12h noon") << 12 << 0 << 1 << 1 << "2024-5-7 12:3:2 PM";
        QTest::newRow("12h midnight") << 0 << 0 << 1 << 1 << "2024-5-7 12:3:2 AM";
        QTest::newRow("12h afternoon") << 13 << 0 << 1 << 1 << "2024-5-7 1:3:2 PM";
        QTest::newRow("12h last hour") << 23 << 0 << 1 << 1 << "2024-5-7 11:3:2 PM";
    }
    void timeText()
    {
        QFETCH(int, hour);
        QFETCH(int, date);
        QFETCH(int, separator);
        QFETCH(int, clock);
        QFETCH(QString, text);
        QCOMPARE(OverlayGeometry::timeText(timeOf(2024, 5, 7, hour, 3, 2), date, separator, clock), text);
    }

    // Positions are kept in a space of 8192 units for each side of the picture, whatever its size
    // in pixels.
    void positionsOverThePicture()
    {
        const QSize area(550, 500);
        // A title at the far edges stands inside the picture.
        QCOMPARE(OverlayGeometry::titleOffset(area, 8192, 8192, 8 * 5, 24), QPoint(550 - 40, 500 - 24));
        // Negative positions are held at the top left corner.
        QCOMPARE(OverlayGeometry::titleOffset(area, -50, -1, 40, 24), QPoint(0, 0));
        // The product in integers, the division truncated.
        QCOMPARE(OverlayGeometry::titleOffset(area, 4096, 819, 40, 24), QPoint(275, 49));
        QCOMPARE(OverlayGeometry::toSpace(0, 550), 0);
        QCOMPARE(OverlayGeometry::toSpace(550, 550), 8192);
        // 13 * 8192 / 550 is 193.6 and is cut to 193.
        QCOMPARE(OverlayGeometry::toSpace(13, 550), 193);
        // An extent of zero gives 0 instead of a division by zero.
        QCOMPARE(OverlayGeometry::toSpace(5, 0), 0);

        const QRect picture(20, 30, 550, 500);
        // The start values differ from the expected ones, so an edge that maskEdges() failed to
        // write would show.
        tagKestrin_Rect edges{1, 2, 3, 4};
        OverlayGeometry::maskEdges(picture, picture, edges);
        QCOMPARE(edges.left, 0);
        QCOMPARE(edges.top, 0);
        QCOMPARE(edges.right, 8192);
        QCOMPARE(edges.bottom, 8192);
        QCOMPARE(OverlayGeometry::maskGeometry(picture, tagKestrin_Rect{0, 0, 8192, 8192}), picture);
        // The middle of the space is 4096 * 550 / 8192 = 275 across and 250 down, to which the
        // picture's own origin of 20 and 30 is added.
        QCOMPARE(OverlayGeometry::maskGeometry(picture, tagKestrin_Rect{4096, 4096, 8192, 8192}),
                 QRect(20 + 275, 30 + 250, 275, 250));
    }
};

ZORVIK_TEST(tst_TitleDotMatrix)

} // namespace tst_titledotmatrix_cpp
#include "tst_titledotmatrix.moc"
