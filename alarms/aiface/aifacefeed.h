// The face feed (CGlobalLogic::emitSetAiFaceInfo) carries pointers into a
// copy the right list's display thread makes for that one hand-over: whole
// before the feed carries it, never written again, and let go on the GUI
// thread only after every delivery of it.
//
// The deliveries go through Qt's event queue, whose lock the thread
// sanitizer cannot see: a GUI thread that takes a delivery from its queue
// before its event loop has been woken looks unordered after the copy.  So
// the display thread publishes the records once the copy is whole, and a
// list takes them over before it reads them (both do nothing outside a
// thread-sanitizer build); and nothing else a display thread makes travels
// through the queue.
#pragma once

#include "core/threadjoin.h"

#include <QMutex>
#include <QObject>
#include <deque>
#include <memory>

namespace AiFace {

// The display thread, once the copy holding `records` is whole, before the
// feed carries it.
inline void publish(const void *records)
{
#ifdef ZORVIK_TSAN
    __tsan_release(const_cast<void *>(records));
#else
    Q_UNUSED(records);
#endif
}

// A reader of the feed, before it reads `records`.
inline void takeOver(const void *records)
{
#ifdef ZORVIK_TSAN
    __tsan_acquire(const_cast<void *>(records));
#else
    Q_UNUSED(records);
#endif
}

// Hand-overs whose deliveries may still wait in the GUI thread's queue,
// oldest first.  A display thread keeps each one here once the feed has
// carried it; keep() then signals handedOver(), whose queued connection,
// made once on the GUI thread, lets go of the oldest one kept.  That signal
// is posted after the deliveries of its own hand-over and of every older
// one, so none goes before its deliveries.
class HandOvers : public QObject
{
    Q_OBJECT
public:
    // The one instance, made by the first call, which comes from the GUI
    // thread (a face list's constructor).
    static HandOvers *instance();

    // A display thread, after the feed has carried `handOver`.
    void keep(std::shared_ptr<const void> handOver);

signals:
    void handedOver();

private:
    HandOvers();
    void letGoOfOldest();

    QMutex m_mutex;
    std::deque<std::shared_ptr<const void>> m_kept;
};

} // namespace AiFace
