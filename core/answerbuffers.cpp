#include "answerbuffers.h"
#include "core/guihandover.h"

#include <QCoreApplication>
#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <mutex>

namespace {

struct Kept {
    bool arrived = false;   // the library has written its answer
    bool answered = false;  // and the signal carrying it is on its way
    bool dropped = false;
    quint64 serial = 0; // tells a reused address from the buffer a free was queued for
};

// Never destroyed: answers may be delivered while the program exits.
struct Table {
    std::mutex mutex;
    QHash<char *, Kept> kept;
    QSet<char *> freed; // freed by freeAll while an answer may still be queued
    quint64 nextSerial = 1;
};

Table &table()
{
    static auto *t = new Table;
    return *t;
}

// Frees an answered buffer whose owner has gone, after whatever the event
// loop already holds for it (the answer's deliveries).  Called locked.
void queueFree(char *buffer, quint64 serial)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no event loop: freeAll takes it
    GuiHandOver::post(
        app,
        [buffer, serial] {
            Table &t = table();
            std::lock_guard lock(t.mutex);
            const auto it = t.kept.constFind(buffer);
            if (it == t.kept.cend() || it->serial != serial)
                return;
            t.kept.erase(it);
            delete[] buffer;
        });
}

} // namespace

char *CAnswerBuffers::make(int size)
{
    char *buffer = new char[size > 0 ? size_t(size) : 1]{};
    hold(buffer);
    return buffer;
}

bool CAnswerBuffers::hold(char *buffer)
{
    if (!buffer)
        return false;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    if (t.kept.contains(buffer))
        return false;
    t.freed.remove(buffer);
    Kept entry;
    entry.serial = t.nextSerial++;
    t.kept.insert(buffer, entry);
    return true;
}

bool CAnswerBuffers::take(char *buffer)
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    return t.kept.remove(buffer) > 0;
}

void CAnswerBuffers::arrived(const void *buffer)
{
    if (!buffer)
        return;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.kept.find(static_cast<char *>(const_cast<void *>(buffer)));
    if (it != t.kept.end())
        it->arrived = true;
}

void CAnswerBuffers::delivered(const void *buffer)
{
    if (!buffer)
        return;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.kept.find(static_cast<char *>(const_cast<void *>(buffer)));
    if (it == t.kept.end() || !it->arrived)
        return;
    it->answered = true;
    if (it->dropped)
        queueFree(it.key(), it->serial);
}

bool CAnswerBuffers::claim(char *buffer)
{
    if (!buffer)
        return false;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    if (t.freed.remove(buffer))
        return false;
    const auto it = t.kept.find(buffer);
    if (it == t.kept.end())
        return true; // never kept: the caller's own
    if (!it->arrived) {
        it->dropped = true;
        return false;
    }
    t.kept.erase(it);
    return true;
}

bool CAnswerBuffers::claimShared(char *buffer)
{
    if (!buffer)
        return false;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    if (t.freed.remove(buffer))
        return false;
    const auto it = t.kept.find(buffer);
    if (it == t.kept.end())
        return false;
    it->dropped = true;
    if (!it->arrived)
        return false;
    if (it->answered)
        queueFree(buffer, it->serial);
    return true;
}

void CAnswerBuffers::drop(char *buffer)
{
    if (!buffer)
        return;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.kept.find(buffer);
    if (it == t.kept.end()) {
        // Freed by freeAll already; nothing is on its way any more.
        t.freed.remove(buffer);
        return;
    }
    it->dropped = true;
    if (it->answered)
        queueFree(buffer, it->serial);
}

void CAnswerBuffers::freeAll()
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    for (auto it = t.kept.cbegin(); it != t.kept.cend(); ++it) {
        delete[] it.key();
        // An owner that is still there learns it from claim; one that has
        // gone will not ask.
        if (!it->dropped)
            t.freed.insert(it.key());
    }
    t.kept.clear();
}

void CAnswerBuffers::forgetFreed()
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    t.freed.clear();
}

int CAnswerBuffers::count()
{
    Table &t = table();
    std::lock_guard lock(t.mutex);
    return int(t.kept.size());
}

bool CAnswerBuffers::hasAnswer(const char *buffer)
{
    if (!buffer)
        return false;
    Table &t = table();
    std::lock_guard lock(t.mutex);
    const auto it = t.kept.constFind(const_cast<char *>(buffer));
    return it != t.kept.cend() && it->arrived;
}
