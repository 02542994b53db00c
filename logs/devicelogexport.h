// The device log exports in flight.  The client library calls back on its
// own threads, for as long as it likes, with a user value that was handed to
// it at the start; that value is a key into this registry, never a pointer,
// so a report that comes after the page is gone finds nothing rather than
// freed memory.  Each export owns its file, written on the library's thread;
// its first negative report ends it: the file is closed and the export
// leaves the registry.  Every report is handed on to the gateway's door,
// which tells the export's end on the GUI thread.
#pragma once

#include "clogcsvwriter.h"
#include "core/kestrinmetatypes.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class CGlobalLogic;

namespace DeviceLogExport {

constexpr int kResultNoLogs = -100;
constexpr int kResultDone = -200;

struct Job {
    CLogCsvWriter writer;
    long deviceId = 0;
    // Where its reports go (null: nowhere); set before the job is added.
    CGlobalLogic *gateway = nullptr;
    // Ended for the program (told); its late reports still reach the door.
    std::atomic<bool> over{false};
};

// Makes a job for the export of a device; call on the GUI thread.
std::shared_ptr<Job> makeJob(long deviceId = 0, CGlobalLogic *gateway = nullptr);
// Registers a started job; the key is the callback's user value.
void *add(const std::shared_ptr<Job> &job);
// Gives up the file of every export writing `path`: a new export of the
// same name (started within the same second) takes the file over, and the
// earlier one's later entries are dropped rather than written over it.
void releaseFile(const QString &path);
// Removes a job whose start the library refused.
void remove(void *key);
// An export that failed or was not answered: its file is removed (unless a
// newer export took it over) and no later entry is written.  It stays
// registered until its end comes, so that end still reaches the door.
void discard(const std::shared_ptr<Job> &job);
// Jobs that have not ended yet.
int pending();

// The fields of a row after its number: time, user, type, remark.
QStringList rowFields(const Kestrin_LogInfo &log);

// The library's callback.  A count of 0 or more appends the entry; the first
// negative count ends the export, later reports for it are dropped.
void callback(Kestrin_LogInfo *log, int count, void *user);

} // namespace DeviceLogExport
