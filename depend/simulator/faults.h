// What tests inject: forced results per function, delayed, dropped or refused
// answers per tag, and a record of the last request each device received.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <optional>

namespace KestrinSim {

class FaultTable
{
public:
    void forceResult(const QByteArray &function, int code, int times);
    // The forced result for this call, consuming one use.
    std::optional<int> takeForcedResult(const char *function);

    void setDelay(const QByteArray &tag, int ms);
    int delayFor(const QByteArray &tag) const;
    void dropAnswers(const QByteArray &tag, int count);
    // True when this answer is to be dropped (consumes one drop).
    bool takeDrop(const QByteArray &tag);
    // Answers with this tag refused with `code`: once `before` more have been
    // answered as usual, the next `times` (-1: every one) carry the code.
    // `times` 0 clears the tag.
    void refuseAnswers(const QByteArray &tag, int before, int code, int times);
    // The refusal of the answer made now under this tag, if any (consumes it).
    std::optional<int> takeRefusal(const QByteArray &tag);

    void recordSent(long deviceId, const QByteArray &function, const QByteArray &payload);
    bool lastSent(long deviceId, QByteArray *function, QByteArray *payload) const;

    // Calls that named a library window, one line each, in order.
    void logWindowCall(int wnd, const QByteArray &line);
    QByteArray windowCalls(int wnd) const;
    void clearWindowCalls(int wnd);

    void clear();

private:
    struct Forced {
        int code = 0;
        int times = 0; // -1: until cleared
    };
    struct Refusal {
        int before = 0; // answers still given as usual
        int code = 0;
        int times = 0;  // -1: until cleared
    };
    struct Sent {
        QByteArray function;
        QByteArray payload;
    };
    mutable QMutex m_mutex;
    QHash<QByteArray, Forced> m_forced;
    QHash<QByteArray, int> m_delays;
    QHash<QByteArray, int> m_drops;
    QHash<QByteArray, Refusal> m_refusals;
    QHash<long, Sent> m_sent;
    QHash<int, QByteArray> m_windowCalls;
};

} // namespace KestrinSim
