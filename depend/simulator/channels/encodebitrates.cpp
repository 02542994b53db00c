/*
 * Answers bit-rate requests by reading resolution, compression and quality from the caller's
 * encoding record and looking them up in a shared rate table. The computed answer then goes
 * through a queue kept per device and stream, where a queued answer takes its place once. The
 * queues and the request log share one process-wide state under a single mutex, while the record
 * lookup takes no lock.
 */
#include "encodebitrates.h"

#include "records/encoding.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <cstddef>
#include <cstring>

namespace KestrinSim::EncodeBitRates {

namespace {

constexpr int kMaxChannels = 64;
// Bounds the log per device: entry 4097 pushes out the oldest one.
constexpr int kMaxLog = 4096;

struct State {
    QMutex mutex;
    QHash<int, QList<Request>> log;
    QHash<QPair<int, int>, QList<Answer>> queued;
};

State &state()
{
    static State s;
    return s;
}

// Copies bytes instead of casting, so the record needs no alignment. The offset is not checked
// here; the caller must keep offset plus sizeof(T) inside the record.
template <typename T>
T readAt(const char *record, size_t offset)
{
    T value{};
    std::memcpy(&value, record + offset, sizeof(T));
    return value;
}

// Where the stream's format of a channel lies in the record, as the stream
// page chooses the encode slot; 0 when the channel has none.
size_t formatOffset(const char *record, int channel, int stream)
{
    using R = tagKestrin_EncodeMediaConfig;
    if (channel < 0 || channel >= kMaxChannels)
        return 0;
    // Both counts come from the request, so they are clamped to 0..64 before they take part in an
    // offset.
    const int local = qBound(0, readAt<int32_t>(record, offsetof(R, nByChannelCount)), kMaxChannels);
    const int digital = qBound(0, readAt<int32_t>(record, offsetof(R, nDigitChannelCount)), kMaxChannels);
    size_t slot = offsetof(R, stEncodeCfgs) + size_t(channel) * sizeof(tagKestrin_CONFIG_ENCODE);
    if (digital > 0 && channel >= local) {
        // With 4 local channels, channel 6 uses block 2. The flag in block 6, element 6 picks the
        // element: 1 selects element 6, anything else element 0.
        const size_t own = offsetof(R, stDigAllCfg) + size_t(channel) * sizeof(tagKestrin_EncodeMediaConfigAll)
            + size_t(channel) * sizeof(tagKestrin_CONFIG_ENCODE);
        const unsigned char chosen = readAt<unsigned char>(
            record, own + offsetof(tagKestrin_CONFIG_ENCODE, dstMainFmt) + offsetof(tagKestrin_MEDIA_FORMAT, bVideoEnable));
        const int sub = chosen == 1 ? channel : 0;
        slot = offsetof(R, stDigAllCfg) + size_t(channel - local) * sizeof(tagKestrin_EncodeMediaConfigAll)
            + size_t(sub) * sizeof(tagKestrin_CONFIG_ENCODE);
    }
    return slot + (stream == 0 ? offsetof(tagKestrin_CONFIG_ENCODE, dstMainFmt)
                               : offsetof(tagKestrin_CONFIG_ENCODE, dstExtraFmt));
}

} // namespace

Answer fromRecord(const char *record, int channel, int stream)
{
    Answer out;
    if (!record)
        return out;
    const size_t at = formatOffset(record, channel, stream);
    if (at == 0)
        return out;
    const auto format = readAt<tagKestrin_VIDEO_FORMAT>(record, at);
    // The resolution indexes the table row, so a code outside the table returns the all-zero
    // answer.
    if (format.iResolution < 0 || format.iResolution >= KestrinBitRates::kRows)
        return out;
    const KestrinBitRates::Table &table =
        format.iCompression == Kestrin_CAPTURE_COMP_H265 ? KestrinBitRates::kH265 : KestrinBitRates::kNormal;
    for (int q = 0; q < kListLength; ++q)
        out.values[size_t(q)] = table[size_t(format.iResolution)][size_t(q)];
    out.selected = KestrinBitRates::valueAt(table, format.iResolution, format.iQuality);
    return out;
}

// Takes queued answers in the order they were added, one per call, and falls back to the computed
// one when none is left.
Answer next(int device, int stream, const Answer &computed)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    QList<Answer> &queued = s.queued[{device, stream}];
    if (queued.isEmpty())
        return computed;
    return queued.takeFirst();
}

void queue(int device, int stream, const Answer &answer)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.queued[{device, stream}].append(answer);
}

void log(int device, const Request &request)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    QList<Request> &entries = s.log[device];
    if (entries.size() >= kMaxLog)
        entries.removeFirst();
    entries.append(request);
}

std::vector<Request> requests(int device)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    // value() adds no entry for an unknown device, and the copy stays unchanged when later
    // requests are logged.
    const QList<Request> entries = s.log.value(device);
    return {entries.begin(), entries.end()};
}

void clear()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    s.log.clear();
    s.queued.clear();
}

} // namespace KestrinSim::EncodeBitRates
