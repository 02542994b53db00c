// Which channel-name and decoder-status requests of each device are still
// waiting for their answer.  A device connects and the status thread starts
// its cycle at about the same time when the program starts; whichever asks
// second finds the first request on its way and does not send its own.  An
// answer that never comes stops counting after a time-out.
//
// Shared by the GUI thread (connections, answers) and the status thread.
#pragma once

#include <QHash>
#include <QMutex>
#include <array>

class CDeviceRequestLedger
{
public:
    enum Kind { ChannelNames, DecoderStatus, KindCount };

    static constexpr qint64 kAnswerTimeoutMs = 10000;

    // True when the request may go out (it is then counted as waiting);
    // false while the same request of that device is still unanswered.
    bool begin(long deviceId, Kind kind, qint64 nowMs);
    // The answer arrived (or the request was refused).
    void finish(long deviceId, Kind kind);
    // The device is gone.
    void forget(long deviceId);

    static qint64 nowMs();

private:
    mutable QMutex m_mutex;
    QHash<long, std::array<qint64, KindCount>> m_sentAt; // -1: nothing waiting
};
