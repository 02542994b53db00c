// Recordings: the device's own records (deterministic per device and
// channel, hour by hour with gaps), playback of device or local records into
// a pane with its position reports, downloads that write real files, and the
// conversion of a recording to AVI.
#pragma once

#include "kestrinclient.h"
#include "mediafiles.h"
#include "messagebus.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

namespace KestrinSim {

class Library;

class PlaybackService
{
public:
    explicit PlaybackService(Library &lib);

    // ---- device records
    int queryDevice(int device, int channel, int64_t begin, int64_t end, int type, int searchNum, int stream);
    QList<tagKestrin_RecordInfo> deviceRecords(int device, int channel, int64_t begin, int64_t end, int type) const;
    // Test control: these records instead of the generated ones (none: back
    // to generated).
    void setDeviceRecords(int device, int channel, const QList<tagKestrin_RecordInfo> &records, bool use);

    // ---- playback
    int playFiles(int wnd, const tagKestrin_RecordInfo *records, int count, int64_t seek,
                  fKestrinPlayEndCallBack callback, void *user);
    int playRanges(int wnd, const tagKestrin_TimeRecordInfo *ranges, int count, int64_t seek,
                   fKestrinPlayEndCallBack callback, void *user);
    int stop(int wnd);
    int stopAll();
    int pause(int wnd);
    int changeSpeed(int wnd, bool faster);
    int seek(int wnd, unsigned long position);
    int step(int wnd, bool forward);
    // 0 when the window plays nothing back.
    int status(int wnd, int *playType) const;
    int speed(int wnd) const;
    bool owns(int wnd) const { return m_sessions.contains(wnd); }
    // What a window plays back: its device and channel, the moment its
    // picture shows (ms since 1970) and the channel's label.
    struct Shown {
        int device = 0;
        int channel = 0;
        int64_t clockMs = 0;
        QString label;
    };
    std::optional<Shown> shown(int wnd) const;
    // A device's connection went: its playbacks end.
    void deviceLost(int device);

    // ---- downloads
    int downloadFile(const tagKestrin_RecordInfo &record);
    int downloadRange(const tagKestrin_TimeRecordInfo &range);
    int stopDownload(int id);
    void failDownloadsAt(int permille) { m_failAt = permille; }

    // nSource 1: a downloaded file; its end report names the source so the
    // program may remove it.  Other kinds are the user's files: not named.
    int convert(const QString &source, const QString &target, int nSource);

    void shutdown();

private:
    struct Span {
        int64_t begin = 0;
        int64_t end = 0;
    };
    struct Session {
        quint64 id = 0;
        int wnd = -1;
        int device = 0;
        int channel = 0;
        int source = FileSource_Device;
        QList<Span> spans;
        int64_t positionMs = 0;
        int state = PlayState_Playing;
        int speed = 1024;
        bool ticking = false;
        fKestrinPlayEndCallBack callback = nullptr;
        void *user = nullptr;
        std::shared_ptr<std::atomic<qint64>> clock;
        int64_t beginMs() const { return spans.first().begin * 1000; }
        int64_t endMs() const { return spans.last().end * 1000; }
    };
    struct Download {
        int id = 0;
        int device = 0;
        int channel = 0;
        bool byTime = false;
        QByteArray recordName;
        QString target;
        int64_t begin = 0;
        int64_t end = 0;
        int permille = 0;
        quint64 token = 0;
        bool picture = false;
        QString label;
        std::shared_ptr<MediaFiles::RecordingWriter> writer; // none for a picture
        CallRef call; // the call its end answers
    };

    QString channelLabel(int device, int channel) const;
    Messages refusedSearch(int device, int channel, int code);
    Messages facePage(int device, int channel, int64_t begin, int64_t end);
    int startSession(Session session, int64_t seek);
    void scheduleTick(int wnd, quint64 id);
    void tick(int wnd, quint64 id);
    // A stop report; `result` tells why (1: asked for).
    Messages closeMessages(const Session &s, int result = 1) const;
    int startDownload(Download d);
    void downloadStep(int id, quint64 token);
    Message downloadProgress(const Download &d) const;
    Message downloadState(const Download &d, int state) const;

    Library &m_lib;
    QHash<int, Session> m_sessions;
    quint64 m_nextSession = 1;
    QHash<int, Download> m_downloads;
    int m_nextDownload = 1;
    quint64 m_nextToken = 1;
    int m_failAt = -1;
    QMap<QPair<int, int>, QList<tagKestrin_RecordInfo>> m_records;
};

} // namespace KestrinSim
