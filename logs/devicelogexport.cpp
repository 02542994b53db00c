#include "devicelogexport.h"

#include "core/localtext.h"
#include "devicelogtext.h"
#include "logform.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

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

std::shared_ptr<Job> makeJob()
{
    auto job = std::make_shared<Job>();
    job->relay = std::shared_ptr<CDeviceLogExportRelay>(new CDeviceLogExportRelay,
                                                        [](CDeviceLogExportRelay *relay) { relay->deleteLater(); });
    return job;
}

void *add(const std::shared_ptr<Job> &job)
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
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
        jobs = r.jobs.values();
    }
    for (const std::shared_ptr<Job> &job : jobs)
        if (job->writer.path() == path)
            job->writer.close();
}

void remove(void *key)
{
    take(key);
}

int pending()
{
    Registry &r = registry();
    QMutexLocker lock(&r.mutex);
    return int(r.jobs.size());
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
        if (job && log)
            job->writer.writeRow(rowFields(*log));
        return;
    }
    const std::shared_ptr<Job> job = take(user);
    if (!job)
        return; // ended by an earlier report
    const bool written = job->writer.close();
    emit job->relay->ended(count, job->writer.rowsWritten(), written ? QString() : job->writer.errorString());
}

} // namespace DeviceLogExport
