// Shared by the library's tests: records every message the library sends and
// starts each test on a fresh data folder with the test catalogue.
#pragma once

#include "kestrinclient.h"
#include "kestrinsim.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <cstring>
#include <functional>
#include <optional>

namespace KestrinTest {

// Addresses of the test catalogue (resources/simulator/testdevices.txt).
inline constexpr const char *kNvrAddress = "10.0.0.10";
inline constexpr const char *kNvrPassword = "secret";
inline constexpr int kNvrChannels = 8;
inline constexpr const char *kIpcAddress = "10.0.0.20";
inline constexpr const char *kIpcCloudSn = "TESTSN0001";
inline constexpr const char *kIpcUuid = "11111111-2222-3333-4444-555555555555";
inline constexpr int kPort = 34567;
// How long a test waits for an answer before it gives up: only an upper
// bound, the waits end with the answer. Generous, as a capture or a connect
// takes seconds under the thread sanitizer on a busy machine.
inline constexpr int kWaitMs = 30000;

// A file of a device channel that began two hours ago and lasts `seconds`.
inline tagKestrin_RecordInfo deviceFile(int device, int channel, const char *name, int seconds)
{
    const qint64 begin = QDateTime::currentSecsSinceEpoch() - 7200;
    tagKestrin_RecordInfo record{};
    record.lDevID = device;
    record.nChannelNo = channel;
    record.nSource = FileSource_Device;
    record.stBeginTime = begin;
    record.stEndTime = begin + seconds;
    std::strncpy(record.sFileName, name, sizeof record.sFileName - 1);
    return record;
}

struct Received {
    int type = 0;
    int event = 0;
    int p1 = 0;
    int p2 = 0;
    int p3 = 0;
    intptr_t d1 = 0;
    intptr_t d2 = 0;
    intptr_t d3 = 0;
    Qt::HANDLE thread = nullptr;
};

class MessageLog
{
public:
    static void KESTRIN_CALL callback(int type, int event, int p1, int p2, int p3, intptr_t d1, intptr_t d2,
                                      intptr_t d3, void *user)
    {
        auto *log = static_cast<MessageLog *>(user);
        QMutexLocker lock(&log->m_mutex);
        log->m_received.append(Received{type, event, p1, p2, p3, d1, d2, d3, QThread::currentThreadId()});
    }

    // A copy of its own, made under the lock: it shares no data with the list
    // the library's threads keep appending to.
    QList<Received> all() const
    {
        QMutexLocker lock(&m_mutex);
        return QList<Received>(m_received.cbegin(), m_received.cend());
    }
    QList<Received> matching(int type, int event, std::optional<int> p1 = std::nullopt) const
    {
        QList<Received> out;
        for (const Received &r : all())
            if (r.type == type && r.event == event && (!p1 || r.p1 == *p1))
                out << r;
        return out;
    }
    std::optional<Received> first(int type, int event, std::optional<int> p1 = std::nullopt) const
    {
        const QList<Received> m = matching(type, event, p1);
        return m.isEmpty() ? std::nullopt : std::optional<Received>(m.first());
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_received.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<Received> m_received;
};

// A fresh library: default world, the test catalogue, an empty data folder.
class Fixture
{
public:
    bool start(bool loginAdmin = true)
    {
        if (!m_dir)
            m_dir.emplace();
        KestrinSim_Reset();
        KestrinSim_SetLatency(5);
        KestrinSim_SetDataFolder(m_dir->path().toLocal8Bit().constData());
        const QByteArray catalogue =
            (QCoreApplication::applicationDirPath() + QStringLiteral("/simulator/testdevices.txt")).toLocal8Bit();
        if (KestrinSim_LoadCatalogue(catalogue.constData()) <= 0)
            return false;
        if (Kestrin_Client_Init(nullptr, &MessageLog::callback, &log, 0) != 1)
            return false;
        return !loginAdmin || Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr) == 1;
    }
    // start(), transfers, reboots and upgrades paced to take a moment, and
    // the test recorder added and logged in: its id, 0 when any of it failed.
    int startWithNvr()
    {
        if (!start())
            return 0;
        KestrinSimPace pace{1, 200, 150, 5, 0};
        KestrinSim_SetPace(&pace);
        const int device = addNvr();
        if (device <= 0 || !QTest::qWaitFor([&] { return connectAnswer(device).has_value(); }, kWaitMs))
            return 0;
        return device;
    }
    // Ends the library but keeps the data folder, as a program restart would.
    void restartLibrary()
    {
        Kestrin_Client_UnInit();
        log.clear();
        Kestrin_Client_Init(nullptr, &MessageLog::callback, &log, 0);
    }
    void stop()
    {
        Kestrin_Client_UnInit();
        log.clear();
        m_dir.reset();
    }
    QString dataFolder() const { return m_dir ? m_dir->path() : QString(); }

    // Adds the test recorder by address and returns its id.
    int addNvr(const char *password = kNvrPassword, const char *address = kNvrAddress)
    {
        return Kestrin_Client_AddDeviceByIP(address, kPort, "admin", password, DeviceVendor_Qelt, nullptr, 0, 0,
                                            DeviceType_NVS, 0);
    }
    std::optional<Received> connectAnswer(int device) const
    {
        return log.first(Msg_DeviceControl, DeviceControlEvent_Connect, device);
    }

    MessageLog log;

private:
    std::optional<QTemporaryDir> m_dir;
};

} // namespace KestrinTest
