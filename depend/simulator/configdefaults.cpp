#include "configdefaults.h"

#include <QHash>
#include <QMutex>

namespace KestrinSim::ConfigDefaults {

namespace {

// Filled while the library loads (static registration) and read under the
// library lock afterwards; the mutex keeps late registrations safe too.
struct Table {
    QMutex mutex;
    QHash<int, Maker> makers;
    QHash<int, Clock> clocks;
};

Table &table()
{
    static Table t;
    return t;
}

} // namespace

bool add(int type, Maker maker)
{
    if (!maker)
        return false;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (t.makers.contains(type))
        return false;
    t.makers.insert(type, maker);
    return true;
}

bool has(int type)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    return t.makers.contains(type);
}

QByteArray make(int type, const SimDevice &device, int channel, int size)
{
    QByteArray record(qMax(0, size), '\0');
    Maker maker = nullptr;
    {
        Table &t = table();
        QMutexLocker lock(&t.mutex);
        maker = t.makers.value(type);
    }
    if (maker && size > 0)
        maker(device, channel, record.data(), size);
    return record;
}

bool addClock(int type, Clock clock)
{
    if (!clock)
        return false;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (t.clocks.contains(type))
        return false;
    t.clocks.insert(type, clock);
    return true;
}

void runClock(int type, char *record, int size, qint64 seconds)
{
    Clock clock = nullptr;
    {
        Table &t = table();
        QMutexLocker lock(&t.mutex);
        clock = t.clocks.value(type);
    }
    if (clock && record && size > 0 && seconds != 0)
        clock(record, size, seconds);
}

} // namespace KestrinSim::ConfigDefaults
