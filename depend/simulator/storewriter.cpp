#include "storewriter.h"

#include "privatefile.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace KestrinSim::StoreWriter {

namespace {

class Writer
{
public:
    // Never destroyed: the thread is ended by the exit hook instead, while
    // everything a write needs is still there.
    static Writer &instance()
    {
        static Writer *writer = new Writer;
        return *writer;
    }

    void post(const QString &path, Parts contents)
    {
        std::unique_lock lock(m_mutex);
        if (m_ending) {
            // The process is ending (a static destructor changed a store):
            // written at once, by the caller, after what waits for it.
            m_done.wait(lock, [&] { return !m_waiting.contains(path) && m_writing != path; });
            lock.unlock();
            write(path, contents);
            return;
        }
        if (!m_thread.joinable()) {
            m_thread = std::thread([this] { run(); });
            std::atexit(&endAtExit);
        }
        const auto waiting = m_waiting.find(path);
        if (waiting != m_waiting.end()) {
            // Keeps its place in the order; the older contents are dropped
            // here, outside the writer's way.
            std::swap(*waiting, contents);
        } else {
            m_order.append(path);
            m_waiting.insert(path, std::move(contents));
        }
        lock.unlock();
        m_wake.notify_one();
    }

    bool flush(const QString &path)
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return !m_waiting.contains(path) && m_writing != path; });
        return !m_failed.contains(path);
    }

    bool flushAll()
    {
        std::unique_lock lock(m_mutex);
        m_done.wait(lock, [&] { return m_order.isEmpty() && m_writing.isEmpty(); });
        return m_failed.isEmpty();
    }

private:
    static bool write(const QString &path, const Parts &contents)
    {
        const bool ok = PrivateFile::write(path, contents);
        if (!ok)
            qWarning("KestrinClient: store %s could not be written", qPrintable(path));
        return ok;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [&] { return m_ending || !m_order.isEmpty(); });
            if (m_order.isEmpty())
                return; // ending, and nothing is left to write
            const QString path = m_order.takeFirst();
            Parts contents = m_waiting.take(path);
            m_writing = path;
            lock.unlock();
            const bool ok = write(path, contents);
            contents = nullptr; // its copy of the store goes without the lock
            lock.lock();
            if (ok)
                m_failed.remove(path);
            else
                m_failed.insert(path);
            m_writing.clear();
            m_done.notify_all();
        }
    }

    // What is still waiting is written before the process goes.
    static void endAtExit()
    {
        Writer &w = instance();
        {
            std::lock_guard lock(w.m_mutex);
            w.m_ending = true;
        }
        w.m_wake.notify_one();
        if (w.m_thread.joinable())
            w.m_thread.join();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake; // the writer: work, or the end
    std::condition_variable m_done; // the waiters: a write ended
    std::thread m_thread;
    QList<QString> m_order;           // files waiting, first asked first
    QHash<QString, Parts> m_waiting;
    QString m_writing;                // the file being written now
    QSet<QString> m_failed;           // files whose last write failed
    bool m_ending = false;
};

} // namespace

void post(const QString &path, Contents contents)
{
    Writer::instance().post(path, [contents = std::move(contents)](QIODevice &file) {
        const QByteArray bytes = contents();
        return file.write(bytes) == bytes.size();
    });
}

void post(const QString &path, Parts parts)
{
    Writer::instance().post(path, std::move(parts));
}

bool flush(const QString &path)
{
    return Writer::instance().flush(path);
}

bool flushAll()
{
    return Writer::instance().flushAll();
}

} // namespace KestrinSim::StoreWriter
