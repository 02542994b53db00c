/*
 * Turns a list of images into one looping GIF held in memory, and optionally writes it to a file.
 * encode() first converts the frames to one pixel format and lets paletteOf() find a colour table
 * that serves them all. It then emits the header and the table, followed by each frame as palette
 * indexes packed by lzw(). The colour reduction chosen for the palette must also be applied when
 * pixels are looked up, or they would miss their entries.
 */
#include "gifwriter.h"

#include <QFile>
#include <QHash>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace GifWriter {

namespace {

constexpr int kMaxColours = 255; // index 0 is transparent
constexpr int kMaxCode = 4095;

// Packs codes of varying width into bytes, lowest bit first, as GIF expects. At most 7 bits wait
// between calls, so adding a 12 bit code stays well inside the 32 bit store. Example: 256 in 9
// bits emits 0x00 and keeps one bit; 5 in 9 bits then emits 0x0B and keeps two.
class BitWriter
{
public:
    void put(int code, int width)
    {
        m_acc |= uint32_t(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.push_back(char(m_acc & 0xFF));
            m_acc >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        // The last partial byte is filled up with zero bits.
        if (m_bits > 0)
            m_bytes.push_back(char(m_acc & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    uint32_t m_acc = 0;
    int m_bits = 0;
};

// Replaces repeated pixel runs by codes. `prefix` is the code of the run matched so far; while run
// plus next pixel is known, it grows silently. Otherwise the prefix is emitted, the longer run
// gets the next free code and matching restarts at the current pixel. With 8 bit pixels 1 1 1 1
// the output is 256 (clear), 1, 258, 1, 257 (end).
QByteArray lzw(const std::vector<uint8_t> &pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    BitWriter out;
    std::unordered_map<uint32_t, int> table;
    int codeSize = minCodeSize + 1;
    int next = end + 1;
    out.put(clear, codeSize);
    if (pixels.empty()) {
        out.put(end, codeSize);
        return out.finish();
    }
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const int k = pixels[i];
        // Prefix codes stay below 4096 and pixels below 256, so the pair fits in 20 bits without
        // clashes.
        const uint32_t key = (uint32_t(prefix) << 8) | uint32_t(k);
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.put(prefix, codeSize);
        if (next < kMaxCode) {
            table.emplace(key, next++);
            // The reader widens its codes one entry later than the writer
            // adds them.
            if (next > (1 << codeSize) && codeSize < 12)
                ++codeSize;
        } else {
            // With the code space used up, the clear code tells the reader to forget its table. It
            // goes out at the old width, before both sides return to the starting width.
            out.put(clear, codeSize);
            table.clear();
            codeSize = minCodeSize + 1;
            next = end + 1;
        }
        prefix = k;
    }
    out.put(prefix, codeSize);
    out.put(end, codeSize);
    return out.finish();
}

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Undoes the alpha multiplication and drops the alpha, so a half covered edge pixel keeps its true
// colour.
QRgb opaqueOf(QRgb premultiplied)
{
    const QColor c = QColor::fromRgba(qUnpremultiply(premultiplied));
    return qRgb(c.red(), c.green(), c.blue());
}

// The palette: the frames' colours, with fewer bits per channel until they
// fit.
std::vector<QRgb> paletteOf(const QList<QImage> &frames, int &dropBits)
{
    for (dropBits = 0; dropBits < 8; ++dropBits) {
        QHash<QRgb, int> seen;
        // Clears the low bits of each channel: dropBits 2 gives 0xFC, so 0x81 and 0x83 both become
        // 0x80.
        const QRgb mask = qRgb(0xFF << dropBits & 0xFF, 0xFF << dropBits & 0xFF, 0xFF << dropBits & 0xFF);
        bool fits = true;
        for (const QImage &frame : frames) {
            for (int y = 0; y < frame.height() && fits; ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
                for (int x = 0; x < frame.width(); ++x) {
                    if (qAlpha(line[x]) < 128)
                        continue;
                    const QRgb c = opaqueOf(line[x]) & mask;
                    if (!seen.contains(c)) {
                        // A 256th colour ends this attempt, and the next one drops one more bit.
                        // At 7 dropped bits 8 colours remain possible, which fits.
                        if (seen.size() == kMaxColours) {
                            fits = false;
                            break;
                        }
                        seen.insert(c, int(seen.size()));
                    }
                }
            }
        }
        if (fits) {
            std::vector<QRgb> palette(seen.size());
            for (auto it = seen.cbegin(); it != seen.cend(); ++it)
                palette[size_t(it.value())] = it.key();
            return palette;
        }
    }
    return {};
}

} // namespace

QByteArray encode(const QList<QImage> &input, int delayMs)
{
    if (input.isEmpty())
        return {};
    QList<QImage> frames;
    for (const QImage &f : input)
        frames << f.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = frames.first().width();
    const int h = frames.first().height();

    int dropBits = 0;
    const std::vector<QRgb> palette = paletteOf(frames, dropBits);
    QHash<QRgb, int> index;
    for (size_t i = 0; i < palette.size(); ++i)
        index.insert(palette[i], int(i) + 1);
    const QRgb mask = qRgb(0xFF << dropBits & 0xFF, 0xFF << dropBits & 0xFF, 0xFF << dropBits & 0xFF);

    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF7)); // global table of 256 entries, 8-bit colour
    out.append(char(0));
    out.append(char(0));
    for (int i = 0; i < 256; ++i) {
        // The table must hold 256 entries whatever the palette's size; index 0 and the unused rest
        // are black.
        const QRgb c = (i >= 1 && size_t(i) <= palette.size()) ? palette[size_t(i - 1)] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    // A repeat count of 0 means endless.
    put16(out, 0);
    out.append(char(0));

    for (const QImage &frame : frames) {
        out.append("\x21\xF9\x04", 3);
        out.append(char(0x09)); // restore to background, transparent index present
        // GIF counts delays in hundredths of a second: 125 ms becomes 12, and less than 10 ms
        // becomes 0.
        put16(out, delayMs / 10);
        out.append(char(0));    // transparent index
        out.append(char(0));

        out.append(char(0x2C));
        put16(out, 0);
        put16(out, 0);
        put16(out, w);
        put16(out, h);
        out.append(char(0));

        std::vector<uint8_t> pixels;
        pixels.reserve(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
            for (int x = 0; x < w; ++x)
                pixels.push_back(qAlpha(line[x]) < 128 ? 0 : uint8_t(index.value(opaqueOf(line[x]) & mask)));
        }
        constexpr int kMinCodeSize = 8;
        out.append(char(kMinCodeSize));
        const QByteArray data = lzw(pixels, kMinCodeSize);
        // Data goes out in blocks led by a length byte, hence at most 255 bytes each: 600 bytes
        // make 255, 255 and 90. The zero byte after the loop ends the list.
        for (qsizetype off = 0; off < data.size(); off += 255) {
            const qsizetype n = qMin<qsizetype>(255, data.size() - off);
            out.append(char(n));
            out.append(data.constData() + off, n);
        }
        out.append(char(0));
    }
    out.append(char(0x3B));
    return out;
}

bool write(const QString &path, const QList<QImage> &frames, int delayMs)
{
    const QByteArray data = encode(frames, delayMs);
    QFile file(path);
    // The empty check comes first, so a call without frames leaves an existing file untouched.
    if (data.isEmpty() || !file.open(QIODevice::WriteOnly))
        return false;
    return file.write(data) == data.size();
}

} // namespace GifWriter
