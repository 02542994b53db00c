// Files the library writes for the program: pictures of captures, and the
// recordings of local recording and of downloads.  A recording is our own
// stream format: a header line naming the source and the time span, then
// NAL-like frames, so files are real, sized by their duration, and can be
// read back for playback and conversion.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QJsonValue>
#include <QString>
#include <cstdint>

namespace KestrinSim::MediaFiles {

// Stream bytes per recorded second; small so tests and demos stay light.
constexpr int kBytesPerSecond = 2048;

struct RecordingMeta {
    int device = 0;
    int channel = 0;
    int64_t begin = 0; // seconds since 1970
    int64_t end = 0;
    QString label;
};

// A free file name in `folder` (created when missing): `base` + `suffix`,
// or `base` + "_2" + `suffix` and so on when taken.  Empty when the folder
// cannot be made.
QString uniqueFile(const QString &folder, const QString &base, const QString &suffix);
// Characters a file name cannot hold are replaced.
QString fileSafe(const QString &text);

// A picture of the simulated camera at `msSinceEpoch`.
QImage renderPicture(const QString &label, int seed, QSize size, bool extra, int64_t msSinceEpoch);
// `format` 0 BMP, 1 JPEG.
bool writePicture(const QString &path, const QImage &image, int format);

// Writes a recording progressively: header first, then frames.
class RecordingWriter
{
public:
    bool open(const QString &path, const RecordingMeta &meta);
    // Appends about `bytes` of frames.
    bool append(qint64 bytes);
    // Rewrites the header with the final end time and closes.
    bool finish(int64_t end);
    void abort(); // closes and leaves what was written
    qint64 size() const { return m_file.size(); }
    bool isOpen() const { return m_file.isOpen(); }

private:
    QFile m_file;
    RecordingMeta m_meta;
    quint32 m_state = 1;
    int m_frame = 0;
};

// A time in seconds since 1970 read from a JSON number: false for anything
// that is no whole number of the 32-bit range the library's times use.
bool secondsFromJson(const QJsonValue &value, int64_t *seconds);
// A byte count read from a JSON number: false for anything negative, not whole
// or beyond 2^53.
bool byteCountFromJson(const QJsonValue &value, qint64 *bytes);

// Reads the header of a recording; false for anything else, times out of
// range included.
bool readMeta(const QString &path, RecordingMeta *meta);
// A whole recording of `meta` at once.
bool writeRecording(const QString &path, const RecordingMeta &meta);
// Converts a recording into an AVI file holding its frames.
bool convertToAvi(const QString &source, const QString &target);

} // namespace KestrinSim::MediaFiles
