// Shared item models of devices, groups and channels, and the thread that
// refreshes device status every 30 seconds.  Creating the models creates the
// gateway, which initialises the client library.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>

class QThread;

class CModelManager : public QObject
{
    Q_OBJECT
public:
    static CModelManager *Instance();
    static void Uninstance();

    void StartJudgeDeviceStatusThread();
    // Asks the status thread to stop and waits at most 10 ms; true when it
    // ended in that time.  Uninstance waits for it in any case.
    bool StopJudgeDeviceStatusThread();
    bool isStatusThreadRunning() const;

    // Non-zero when the channel can be opened: always for a camera (IPC) and
    // for analogue channels; for digital channels the connection status the
    // device tree holds for that channel.
    int getDecoderStatusByIDAndChannelNo(long deviceId, int channel);

    static constexpr int kStatusPollMs = 30'000;
    static constexpr int kStopWaitMs = 10;

signals:
    // The alarm list changed: its row count and how many rows are unprocessed.
    void updateUnprocessedAlarmNum(int total, int unprocessed);

public slots:
    void onStartSearchDevice();

private:
    CModelManager();
    ~CModelManager() override;
    void judgeDeviceStatusLoop();
    void wakeStatusThread();

    static CModelManager *s_instance;
    std::unique_ptr<QThread> m_statusThread;
    std::atomic_bool m_stop{false};
    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
};
