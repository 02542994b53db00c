/*
 * Keeps one table for the whole process, keyed by configuration type, of the functions and storage
 * kinds that the registration macros hand in. A repeated registration is turned down with false
 * and the first one stays. Lookups copy the function out under the mutex and call it after the
 * lock is released, so a registered function may use this table itself. Test entries lie beside
 * the registered ones and can be cleared without losing them.
 */
#include "configdefaults.h"

#include <QHash>
#include <QMutex>

namespace KestrinSim::ConfigDefaults {

namespace {

// Filled while the library loads (static registration) and read under the
// library lock afterwards; the mutex keeps late registrations safe too.
struct Table {
    // A QMutex is not recursive, so no function here may call another that locks while it holds
    // this one.
    QMutex mutex;
    QHash<int, Maker> makers;
    QHash<int, Clock> clocks;
    QHash<int, Merge> merges;
    QHash<int, ChannelMerge> channelMerges;
    QHash<int, QPair<int, View>> views; // type -> source, view
    QHash<int, Storage> storages;
    // Consulted before storages, so a test's choice wins while the registration stays in place.
    QHash<int, Storage> testStorages;
    QMultiHash<int, QPair<int, Effect>> effects; // source -> target, effect
    QList<QPair<int, EffectEntry>> testEffects;  // source, effect
};

Table &table()
{
    // Built on first use, so registrations run by the static initialisers of other source files
    // find it ready in whatever order those run.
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
    // The zeros are the answer for a type without a maker, and the ground a maker fills in. A
    // negative size gives an empty record, for which no maker is called.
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
    // Zero seconds leave the record as it is; a negative count is passed on, so a clock has to
    // cope with it.
    if (clock && record && size > 0 && seconds != 0)
        clock(record, size, seconds);
}

bool addStorage(int type, Storage storage)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (t.storages.contains(type))
        return false;
    t.storages.insert(type, storage);
    return true;
}

Storage storage(int type)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    // The order is the test's kind, then the registered one, then PerChannel.
    return t.testStorages.value(type, t.storages.value(type, Storage::PerChannel));
}

int storedChannel(int type, int channel)
{
    // For a WholeDevice type, channels 0, 3 and -1 all give -1. The other kinds keep the channel
    // as given; the copying that EveryChannelOnAll asks for is not done here.
    return storage(type) == Storage::WholeDevice ? -1 : channel;
}

void setTestStorage(int type, Storage storage)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.testStorages.insert(type, storage);
}

void clearTestStorage()
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.testStorages.clear();
    t.testEffects.clear();
}

bool addEffect(int source, int target, Effect effect)
{
    if (!effect)
        return false;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    // Target and function are compared together, so one pair of types may have several different
    // effects.
    if (t.effects.contains(source, {target, effect}))
        return false;
    t.effects.insert(source, {target, effect});
    return true;
}

void addTestEffect(int source, int target, EffectFunction effect)
{
    if (!effect)
        return;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.testEffects.append({source, EffectEntry{target, std::move(effect)}});
}

QList<EffectEntry> effectsOf(int source)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    QList<EffectEntry> out;
    // Entries with equal keys lie next to each other in a QMultiHash, so the walk ends at the
    // first other key. The list is a copy, and the caller runs the effects without the lock.
    for (auto it = t.effects.constFind(source); it != t.effects.cend() && it.key() == source; ++it)
        out.append(EffectEntry{it.value().first, it.value().second});
    for (const auto &e : std::as_const(t.testEffects))
        if (e.first == source)
            out.append(e.second);
    return out;
}

bool addMerge(int type, Merge merge)
{
    if (!merge)
        return false;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (t.merges.contains(type))
        return false;
    t.merges.insert(type, merge);
    return true;
}

bool merge(int type, const char *written, char *held, int size)
{
    Merge m = nullptr;
    {
        Table &t = table();
        QMutexLocker lock(&t.mutex);
        m = t.merges.value(type);
    }
    // False leaves the held record unchanged, for missing arguments as well as for a type without
    // a merge.
    if (!m || !written || !held || size <= 0)
        return false;
    m(written, held, size);
    return true;
}

bool addChannelMerge(int type, ChannelMerge merge)
{
    if (!merge)
        return false;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (t.channelMerges.contains(type))
        return false;
    t.channelMerges.insert(type, merge);
    return true;
}

bool merge(int type, int channel, const char *written, char *held, int size)
{
    ChannelMerge m = nullptr;
    {
        Table &t = table();
        QMutexLocker lock(&t.mutex);
        m = t.channelMerges.value(type);
    }
    // Falls back to the merge without a channel, which checks the arguments again; the lock is
    // already released, as that one takes it too.
    if (!m || !written || !held || size <= 0)
        return merge(type, written, held, size);
    m(channel, written, held, size);
    return true;
}

bool addView(int type, int source, View view)
{
    // A type cannot be a view of itself. Several types may share one source, but each has one
    // view.
    if (!view || source == type)
        return false;
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    if (t.views.contains(type))
        return false;
    t.views.insert(type, {source, view});
    return true;
}

int viewSource(int type, View *view)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    const auto it = t.views.constFind(type);
    if (it == t.views.cend())
        return -1;
    // The caller may pass null to learn only the source; on -1 the pointer's target is not
    // written.
    if (view)
        *view = it->second;
    return it->first;
}

} // namespace KestrinSim::ConfigDefaults
