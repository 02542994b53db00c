/*
 * Holds for each answer tag a countdown of writes still answered as usual and the code given after
 * that, all behind one mutex.
 */
#include "writerefusals.h"

#include <QHash>
#include <QMutex>

namespace KestrinSim::WriteRefusals {

namespace {
struct Refusal {
    int before = 0; // answers still given as usual
    int code = 0;
};
QMutex g_mutex;
QHash<QByteArray, Refusal> g_refusals;
} // namespace

void set(const QByteArray &tag, int answers, int code)
{
    QMutexLocker lock(&g_mutex);
    if (code == 0)
        g_refusals.remove(tag);
    else
        g_refusals.insert(tag, Refusal{qMax(answers, 0), code});
}

int take(const QByteArray &tag)
{
    QMutexLocker lock(&g_mutex);
    auto it = g_refusals.find(tag);
    if (it == g_refusals.end())
        return 0;
    // With 2 set, two calls return 0 and count down; the third and later ones return the code, as
    // the entry stays until it is cleared.
    if (it->before > 0) {
        --it->before;
        return 0;
    }
    return it->code;
}

void clear()
{
    QMutexLocker lock(&g_mutex);
    g_refusals.clear();
}

} // namespace KestrinSim::WriteRefusals
