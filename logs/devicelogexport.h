// The device log exports in flight.  The client library calls back on its
// own threads, for as long as it likes, with a user value that was handed to
// it at the start; that value is a key into this registry, never a pointer,
// so a report that comes after the page is gone finds nothing rather than
// freed memory.  Each export owns its file; its first negative report ends
// it: the file is closed, the export leaves the registry and the end goes to
// the GUI thread through the export's relay.
#pragma once

#include "clogcsvwriter.h"
#include "core/kestrinmetatypes.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Lives on the GUI thread; its signal reaches whoever connected, queued.
class CDeviceLogExportRelay : public QObject
{
    Q_OBJECT
signals:
    // result: the library's end report (-100 no entry, -200 done);
    // writeError: empty unless a row could not be written.
    void ended(int result, qint64 rowsWritten, const QString &writeError);
};

namespace DeviceLogExport {

constexpr int kResultNoLogs = -100;
constexpr int kResultDone = -200;

struct Job {
    CLogCsvWriter writer;
    // Deleted on its own thread (deleteLater), whichever thread lets go last.
    std::shared_ptr<CDeviceLogExportRelay> relay;
};

// Makes a job with its relay; call on the GUI thread.
std::shared_ptr<Job> makeJob();
// Registers a started job; the key is the callback's user value.
void *add(const std::shared_ptr<Job> &job);
// Closes the file of every running export writing `path`: a new export of
// the same name (started within the same second) takes the file over, and
// the earlier one's later entries are dropped rather than written over it.
void releaseFile(const QString &path);
// Removes a job whose start the library refused.
void remove(void *key);
// Jobs that have not ended yet.
int pending();

// The fields of a row after its number: time, user, type, remark.
QStringList rowFields(const Kestrin_LogInfo &log);

// The library's callback.  A count of 0 or more appends the entry; the first
// negative count ends the export, later reports for it are dropped.
void callback(Kestrin_LogInfo *log, int count, void *user);

} // namespace DeviceLogExport
