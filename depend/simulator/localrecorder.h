// Local recording: each live window records by its record plan (enabled, on
// the plan's days and hours, while it plays) into the record folder, and the
// finished files are kept in an index for the local record search.
#pragma once

#include "jsonstore.h"
#include "kestrinclient.h"
#include "mediafiles.h"
#include "messagebus.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace KestrinSim {

class Library;

class LocalRecorder
{
public:
    explicit LocalRecorder(Library &lib);

    // True when the index file was damaged (it is then kept aside).
    bool open(const QString &indexFile);
    // Where the damaged file was kept; empty when it was sound or could not
    // be moved (it is then left as it is and never written).
    QString keptAs() const { return m_indexFile.asidePath(); }
    void shutdown(); // ends every recording, quietly

    int plan(int wnd, RecordPlanUnit *out) const;
    int setPlan(const RecordPlanUnit &unit);
    bool isRecording(int wnd) const;
    int stopAll();

    // A window began / stopped playing live.
    Messages windowStarted(int wnd);
    void windowStopped(int wnd);

    // ---- alarm recording into the alarm-record folder
    int startAlarmRecord(int device, int channel, int alarmType, int64_t begin, int64_t end);
    int stopAlarmRecord(int device, int channel, int alarmType);

    // ---- the local record search
    int query(int device, int channel, int64_t begin, int64_t end, tagKestrin_RecordInfo *out, int *count) const;
    int queryByWindow(int wnd, int64_t begin, int64_t end, tagKestrin_RecordInfo *out, int *count) const;
    // The file behind a record's file name, when it is one of ours.
    QString resolve(const QString &fileName) const;

private:
    struct Entry {
        int device = 0;
        int channel = 0;
        int wnd = -1;
        int stream = 0;
        int64_t begin = 0;
        int64_t end = 0;
        QString path;
        qint64 size = 0;
    };
    struct Active {
        Entry entry;
        MediaFiles::RecordingWriter writer;
    };

    bool planWantsRecording(int wnd) const;
    Messages start(int wnd);
    Messages stop(int wnd);
    void saveIndex() const;
    int fill(const QList<Entry> &entries, tagKestrin_RecordInfo *out, int *count) const;

    Library &m_lib;
    JsonStore::StoreFile m_indexFile;
    QList<Entry> m_entries;
    QHash<int, std::shared_ptr<Active>> m_active;
    QHash<QString, std::shared_ptr<Active>> m_alarmActive; // "device:channel:type"
};

} // namespace KestrinSim
