#include "csearchdevicethread.h"

#include "core/cgloballogic.h"
#include "core/threadjoin.h"
#include "devices/cmodelmanager.h"

#include <QDeadlineTimer>
#include <QDebug>

CSearchDeviceThread::CSearchDeviceThread(QObject *parent)
    : QThread(parent)
{
    ThreadJoin::announceEnd(this);
    // Emitted on the worker thread, so the models empty the searched list on
    // the GUI thread before the first found device arrives there.
    connect(this, &CSearchDeviceThread::searchStarted, CModelManager::Instance(),
            &CModelManager::onStartSearchDevice);
}

CSearchDeviceThread::~CSearchDeviceThread()
{
    if (ThreadJoin::wait(this, QDeadlineTimer(qMax(0, _timeout.load()))))
        return;
    // The search was started with a longer time-out than the one set now, or
    // the library is slow to return.  Ending the thread by force would leave
    // the library mid-call, so wait for it.
    qWarning() << "CSearchDeviceThread: the network search outlasts its wait; waiting for it to return";
    ThreadJoin::wait(this);
}

void CSearchDeviceThread::setTimeOut(int timeoutMs)
{
    _timeout = timeoutMs;
}

void CSearchDeviceThread::setSearchType(tagKestrin_SearchDeviceType type)
{
    m_nSearchType = type;
}

void CSearchDeviceThread::enableSearchAddedDevice(bool enable)
{
    _bSearchAddedDevice = enable;
}

void CSearchDeviceThread::run()
{
    const int timeoutMs = _timeout;
    const bool all = _bSearchAddedDevice;
    const int type = m_nSearchType;
    emit searchStateChanged(true);
    emit searchStarted();
    // A failed search reports no devices; the gateway's own signals say so.
    CGlobalLogic::Instance()->searchDevices(timeoutMs, all, type);
    emit searchStateChanged(false);
    emit searchEnded();
}
