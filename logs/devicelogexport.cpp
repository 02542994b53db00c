/*
 * Keeps the running exports in a locked hash and feeds the library's reports to them. A job is
 * made, then added for a key, and that key comes back with the reports: callback finds the job,
 * writes a row or closes the file, then passes the count to the gateway. Jobs are shared pointers,
 * so a job stays alive while a thread works on it after the lock is released.
 */
#include "devicelogexport.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "devicelogtext.h"
#include "logform.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace DeviceLogExport {

namespace {

struct Registry {
    QMutex mutex;
    QHash<quintptr, std::shared_ptr<Job>> jobs;
    quintptr lastKey = 0;
};

Registry &registry()
{
    // Never destroyed: library threads may still report during exit.
    static auto *r = new Registry;
    return *r;
}

std::shared_ptr<Job> find(void *key)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.jobs.value(quintptr(key));
}

std::shared_ptr<Job> take(void *key)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return r.jobs.take(quintptr(key));
}

} // namespace

std::shared_ptr<Job> makeJob(long deviceId, CGlobalLogic *gateway)
{
    auto job = std::make_shared<Job>();
    job->deviceId = deviceId;
    job->gateway = gateway;
    return job;
}

void *add(const std::shared_ptr<Job> &job)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    // Counting up before use makes the first key 1, so it is never the null that callback turns
    // away, and a late report does not meet a newer job under its old key.
    const quintptr key = ++r.lastKey;
    r.jobs.insert(key, job);
    return reinterpret_cast<void *>(key);
}

void releaseFile(const QString &path)
{
    QList<std::shared_ptr<Job>> jobs;
    {
        Registry &r = registry();
        QMutexLocker lock(&r.mutex);
        // Copies the list so that the writers are called without the registry lock held.
        jobs = r.jobs.values();
    }
    for (const std::shared_ptr<Job> &job : jobs)
        if (job->writer.path() == path)
            job->writer.release();
}

void remove(void *key)
{
    take(key);
}

void discard(const std::shared_ptr<Job> &job)
{
    job->over = true;
    job->writer.discard();
}

int pending()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return int(std::count_if(r.jobs.cbegin(), r.jobs.cend(), [](const std::shared_ptr<Job> &job) { return !job->over; }));
}

QStringList rowFields(const Kestrin_LogInfo &log)
{
    // The pure text function: the table fills from the same mapping on the
    // GUI thread at the same time.
    const DeviceLogTexts texts = deviceLogText(log.subType, log.DescrType, LocalText::readField(log.DescrInfo));
    return {LogForm::timeText(log.time), LocalText::readField(log.UserName), texts.type, texts.remark};
}

void callback(Kestrin_LogInfo *log, int count, void *user)
{
    if (!user)
        return;
    if (count >= 0) {
        const std::shared_ptr<Job> job = find(user);
        if (!job)
            return;
        if (log)
            job->writer.writeRow(rowFields(*log));
        if (job->gateway)
            job->gateway->logExportReported(job->deviceId, count);
        return;
    }
    // Lookup and removal happen under one lock, so of two negative reports arriving together just
    // one gets the job and closes the file.
    const std::shared_ptr<Job> job = take(user);
    if (!job)
        return; // ended by an earlier report
    // Closed before the gateway hears of the end, so that whoever reacts to it finds the file no
    // longer open here.
    job->writer.close();
    if (job->gateway)
        job->gateway->logExportReported(job->deviceId, count);
}

} // namespace DeviceLogExport
