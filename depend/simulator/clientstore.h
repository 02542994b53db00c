// The client's own settings kept by the library for the logged-in user:
// local folders, local record storage and per-window record plans, the
// record plan of the separate record-plan program, and the client-side
// alarm linkage and arming per channel.  Stored in the user's data folder;
// before a login the defaults apply and nothing is written.
#pragma once

#include "jsonstore.h"
#include "kestrinclient.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

namespace KestrinSim {

class ClientStore
{
public:
    // `defaultsFolder`: where the default capture, record, download and
    // alarm-record folders lie.
    // True when the file was damaged (it is then kept aside).
    bool open(const QString &file, const QString &defaultsFolder);
    // Where the damaged file was kept; empty when it was sound or could not
    // be moved (it is then left as it is and never written).
    QString keptAs() const { return m_file.asidePath(); }
    void close(const QString &defaultsFolder);

    // ---- folders (local 8-bit paths)
    QByteArray capturePath() const { return m_capturePath; }
    QByteArray downloadPath() const { return m_downloadPath; }
    QByteArray alarmRecordPath() const { return m_alarmRecordPath; }
    // Where local recordings go: the first record disk, else the default.
    QByteArray recordPath() const;
    int setCapturePath(const QByteArray &path);
    int setDownloadPath(const QByteArray &path);
    int setAlarmRecordPath(const QByteArray &path);

    // ---- local recording
    void recordSettings(RecordSettings *out) const;
    int setRecordSettings(const RecordSettings &in);
    // The plan of a window, when one was stored.
    std::optional<RecordPlanUnit> recordPlan(int wnd) const;
    int setRecordPlan(const RecordPlanUnit &unit);

    // ---- record plan of the record-plan program
    // Slots 1..kPlanSlots by lID; a record naming device -1 and channel -1
    // empties its slot.  Storing a slot replaces what it held.
    static constexpr int kPlanSlots = 36;
    int addPlanDevice(const tagKestrin_RecordPlanDevice &device);
    // The filled slots in slot order, at most `capacity` of them.
    int planDevices(tagKestrin_RecordPlanDevice *out, int capacity) const;
    // Drops the week plan of a channel; its slot stays.
    int addPlanTime(const tagKestrin_RecordPlanTime &plan);
    int removePlanTime(int device, int channel);
    int planTime(int device, int channel, tagKestrin_RecordPlanTime *out) const;

    // ---- alarm linkage and arming
    std::optional<AlarmSettings> alarmSettings(int device, int channel) const;
    int setAlarmSettings(int device, int channel, const AlarmSettings &settings);
    int setWindowAlarmSettings(int wnd, const AlarmSettings &settings);
    std::optional<Kestrin_AlarmArmConfig> armConfig(int device, int channel, int type) const;
    int setArmConfig(int device, int channel, int type, const Kestrin_AlarmArmConfig &config);

private:
    void resetToDefaults(const QString &defaultsFolder);
    // Hands the file to the store writer (storewriter.h).  A setting whose
    // call reports the write waits for it (Yes); true before a login, when
    // nothing is written.
    enum class Wait { No, Yes };
    bool save(Wait wait = Wait::No) const;

    JsonStore::StoreFile m_file;
    QString m_defaults;
    QByteArray m_capturePath;
    QByteArray m_downloadPath;
    QByteArray m_alarmRecordPath;
    RecordSettings m_recordSettings;
    QMap<int, RecordPlanUnit> m_plans;
    QMap<int, tagKestrin_RecordPlanDevice> m_planDevices; // by slot
    QList<tagKestrin_RecordPlanTime> m_planTimes;
    QMap<QPair<int, int>, AlarmSettings> m_alarm;
    QMap<int, AlarmSettings> m_windowAlarm;
    QMap<QPair<int, int>, QMap<int, Kestrin_AlarmArmConfig>> m_arm;
};

} // namespace KestrinSim
