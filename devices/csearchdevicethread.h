// Runs the client library's local-network search on a worker thread.  The
// library call blocks for the whole time-out; the devices it finds reach the
// GUI thread as the gateway's queued search signals.
#pragma once

#include "kestrinclient.h"

#include <QThread>
#include <atomic>

class CSearchDeviceThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 5000;

    explicit CSearchDeviceThread(QObject *parent = nullptr);
    // Waits for a running search to end: the library cannot be interrupted,
    // and neither it nor this object may go away while the call is blocked.
    ~CSearchDeviceThread() override;

    // Take effect at the next start; a search already running keeps its own.
    void setTimeOut(int timeoutMs);
    void setSearchType(tagKestrin_SearchDeviceType type);
    void enableSearchAddedDevice(bool enable);

    int timeOut() const { return _timeout; }
    tagKestrin_SearchDeviceType searchType() const { return m_nSearchType; }
    bool searchAddedDevice() const { return _bSearchAddedDevice; }

signals:
    void searchStateChanged(bool searching);
    void searchStarted();
    void searchEnded();

protected:
    void run() override;

private:
    // Written on the GUI thread, read once per search on the worker thread.
    std::atomic<tagKestrin_SearchDeviceType> m_nSearchType{SearchDeviceType_IPV4};
    std::atomic_int _timeout{kDefaultTimeoutMs};
    std::atomic_bool _bSearchAddedDevice{false};
};
