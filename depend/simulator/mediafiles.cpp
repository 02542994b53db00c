/*
 * Writes simulated camera pictures as BMP or JPEG, and writes, reads back and converts recordings
 * in a private stream format: a 256-byte header followed by 512-byte frames. A RecordingWriter is
 * opened with the metadata, fed by append() and closed by finish(), which rewrites the header with
 * the final end time; writeRecording() runs that sequence at once. convertToAvi() takes the time
 * span from readMeta() to work out a frame rate, then wraps the frames in RIFF chunks.
 */
#include "mediafiles.h"

#include "panerenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <limits>
#include <optional>

namespace KestrinSim::MediaFiles {

namespace {

constexpr char kMagic[] = "KSIMSTREAM1 ";
constexpr int kHeaderBytes = 256; // fixed, so the header can be rewritten in place
constexpr int kFrameBytes = 512;
constexpr int kFramesPerKeyFrame = 25;
constexpr int kJpegQuality = 85;

QByteArray header(const RecordingMeta &meta)
{
    QJsonObject o{{QLatin1String("device"), meta.device},
                  {QLatin1String("channel"), meta.channel},
                  {QLatin1String("begin"), double(meta.begin)},
                  {QLatin1String("end"), double(meta.end)},
                  {QLatin1String("label"), meta.label}};
    QByteArray h = QByteArray(kMagic) + QJsonDocument(o).toJson(QJsonDocument::Compact);
    h.truncate(kHeaderBytes - 1);
    h.append('\n');
    // Padding with spaces up to a newline at byte 255 gives a header of 256 bytes whatever the
    // label's length, so finish() can overwrite it without touching the first frame.
    h = h.leftJustified(kHeaderBytes, ' ');
    h[kHeaderBytes - 1] = '\n';
    return h;
}

// One frame in Annex-B form: start code, a key or inter slice type, then
// filler from a small generator so files do not compress to nothing.
QByteArray frame(quint32 *state, int index)
{
    QByteArray f(kFrameBytes, Qt::Uninitialized);
    f[0] = 0;
    f[1] = 0;
    f[2] = 0;
    f[3] = 1;
    // Frames 0, 25, 50 and so on get 0x65, an H.264 key slice; those between get 0x41.
    f[4] = char(index % kFramesPerKeyFrame == 0 ? 0x65 : 0x41);
    for (int i = 5; i < kFrameBytes; ++i) {
        *state = *state * 1664525u + 1013904223u;
        f[i] = char(*state >> 24);
    }
    return f;
}

void putLe32(QByteArray *out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out->append(b, 4);
}

// A RIFF chunk: four-letter id, little-endian size, data. The size leaves out the padding byte
// that odd-length data gets: 5 bytes of data store size 5 and take 14 bytes in all.
QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray c(id, 4);
    putLe32(&c, quint32(data.size()));
    c += data;
    if (data.size() % 2)
        c.append('\0');
    return c;
}

} // namespace

QString fileSafe(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32)
            c = QLatin1Char('_');
    return out;
}

QString uniqueFile(const QString &folder, const QString &base, const QString &suffix)
{
    if (!QDir().mkpath(folder))
        return {};
    QString path = folder + QLatin1Char('/') + base + suffix;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = folder + QLatin1Char('/') + base + QLatin1Char('_') + QString::number(n) + suffix;
    return path;
}

QImage renderPicture(const QString &label, int seed, QSize size, bool extra, int64_t msSinceEpoch)
{
    QImage image(size.isValid() ? size : QSize(704, 576), QImage::Format_RGB32);
    QPainter p(&image);
    std::optional<QFont> font;
    // QFont needs a QGuiApplication, so in a console program the picture is painted with a null
    // font.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        font.emplace();
        // A height of 576 gives 32 pixels; 144 would give 8 and is raised to 12.
        font->setPixelSize(qBound(12, image.height() / 18, 48));
    }
    PaneRenderer::paintPattern(p, image.rect(), seed, extra, msSinceEpoch, label, font ? &*font : nullptr);
    return image;
}

bool writePicture(const QString &path, const QImage &image, int format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool ok = format == 1 ? image.save(&file, "JPG", kJpegQuality) : image.save(&file, "BMP");
    // Without commit() QSaveFile discards what it wrote, so a failed encode leaves an existing
    // file at the path as it was.
    return ok && file.commit();
}

bool RecordingWriter::open(const QString &path, const RecordingMeta &meta)
{
    m_meta = meta;
    // Seeding from device, channel and begin time makes the filler repeatable: the same metadata
    // and appends give the same frames.
    m_state = quint32(meta.device * 7919 + meta.channel * 104729 + quint32(meta.begin));
    m_frame = 0;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return m_file.write(header(meta)) == kHeaderBytes;
}

bool RecordingWriter::append(qint64 bytes)
{
    if (!m_file.isOpen())
        return false;
    QByteArray data;
    // Rounds up to whole frames: 2048 bytes make 4 frames, 1 byte makes one, and 0 makes none and
    // still succeeds.
    for (qint64 n = 0; n < bytes; n += kFrameBytes)
        data += frame(&m_state, m_frame++);
    return m_file.write(data) == data.size();
}

bool RecordingWriter::finish(int64_t end)
{
    if (!m_file.isOpen())
        return false;
    m_meta.end = end;
    const bool ok = m_file.seek(0) && m_file.write(header(m_meta)) == kHeaderBytes;
    m_file.close();
    return ok;
}

void RecordingWriter::abort()
{
    m_file.close();
}

namespace {
// A JSON number that is whole and within [0, limit], converted without
// undefined behaviour.
std::optional<qint64> wholeNumber(const QJsonValue &value, double limit)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The negated range test makes NaN fail too, and keeps the cast below within what qint64
    // holds.
    if (!(d >= 0.0 && d <= limit) || std::floor(d) != d)
        return std::nullopt;
    return qint64(d);
}
} // namespace

bool secondsFromJson(const QJsonValue &value, int64_t *seconds)
{
    const auto n = wholeNumber(value, double(std::numeric_limits<quint32>::max()));
    if (n)
        *seconds = *n;
    return n.has_value();
}

bool byteCountFromJson(const QJsonValue &value, qint64 *bytes)
{
    const auto n = wholeNumber(value, 9007199254740992.0);
    if (n)
        *bytes = *n;
    return n.has_value();
}

bool readMeta(const QString &path, RecordingMeta *meta)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray h = file.read(kHeaderBytes);
    if (!h.startsWith(kMagic))
        return false;
    // sizeof counts the terminating zero, so this skips the 12 characters of the magic; trimmed()
    // removes the newlines and padding.
    const QJsonObject o = QJsonDocument::fromJson(h.mid(int(sizeof kMagic) - 1).trimmed()).object();
    if (o.isEmpty())
        return false;
    // Filled apart from the caller's struct, so *meta changes only once both times are accepted. A
    // missing device or channel reads as 0.
    RecordingMeta read;
    if (!secondsFromJson(o.value(QLatin1String("begin")), &read.begin)
        || !secondsFromJson(o.value(QLatin1String("end")), &read.end))
        return false;
    read.device = o.value(QLatin1String("device")).toInt();
    read.channel = o.value(QLatin1String("channel")).toInt();
    read.label = o.value(QLatin1String("label")).toString();
    *meta = read;
    return true;
}

bool writeRecording(const QString &path, const RecordingMeta &meta)
{
    RecordingWriter w;
    if (!w.open(path, meta))
        return false;
    // A span of zero or less counts as one second, which is 4 frames; 10 seconds give 20480 bytes,
    // or 40 frames.
    if (!w.append(qMax<int64_t>(1, meta.end - meta.begin) * kBytesPerSecond)) {
        w.abort();
        return false;
    }
    return w.finish(meta.end);
}

bool convertToAvi(const QString &source, const QString &target)
{
    RecordingMeta meta;
    if (!readMeta(source, &meta))
        return false;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !in.seek(kHeaderBytes))
        return false;
    const QByteArray stream = in.readAll();

    QByteArray movi("movi", 4);
    int frames = 0;
    for (qsizetype at = 0; at < stream.size(); at += kFrameBytes, ++frames)
        movi += chunk("00dc", stream.mid(at, kFrameBytes));
    // 40 frames over 10 seconds give 4 per second; the floor of 1 keeps the division of 1000000
    // below defined.
    const int fps = qMax(1, int(frames / qMax<int64_t>(1, meta.end - meta.begin)));

    QByteArray avih;
    for (quint32 v : {quint32(1000000 / fps), quint32(kBytesPerSecond), 0u, 0x10u, quint32(frames), 0u, 1u,
                      quint32(kFrameBytes), 704u, 576u, 0u, 0u, 0u, 0u})
        putLe32(&avih, v);
    QByteArray strh("vidsH264", 8);
    for (quint32 v : {0u, 0u, 0u, 1u, quint32(fps), 0u, quint32(frames), quint32(kFrameBytes), 0xFFFFFFFFu, 0u, 0u, 0u})
        putLe32(&strh, v);
    QByteArray strf;
    for (quint32 v : {40u, 704u, 576u})
        putLe32(&strf, v);
    // The explicit length is needed because the bytes include zeros: one plane, 24 bits, then the
    // codec's code. With the five zeros below, strf reaches the 40 bytes its first field states.
    strf += QByteArray("\x01\x00\x18\x00", 4) + QByteArray("H264", 4);
    for (int i = 0; i < 5; ++i)
        putLe32(&strf, 0);
    // Lists are built from the inside out, since a chunk's size is known only once its contents
    // are complete.
    const QByteArray strl = QByteArray("strl", 4) + chunk("strh", strh) + chunk("strf", strf);
    const QByteArray hdrl = QByteArray("hdrl", 4) + chunk("avih", avih) + chunk("LIST", strl);
    const QByteArray body = QByteArray("AVI ", 4) + chunk("LIST", hdrl) + chunk("LIST", movi);

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // A failed write needs no test here: QSaveFile remembers it and commit() then returns false.
    out.write(chunk("RIFF", body));
    return out.commit();
}

} // namespace KestrinSim::MediaFiles
