#include "cmodelmanager.h"

#include "core/cgloballogic.h"

#include <QDeadlineTimer>
#include <QThread>

CModelManager *CModelManager::s_instance = nullptr;

CModelManager *CModelManager::Instance()
{
    if (!s_instance)
        s_instance = new CModelManager;
    return s_instance;
}

void CModelManager::Uninstance()
{
    delete s_instance;
    s_instance = nullptr;
}

CModelManager::CModelManager()
{
    CGlobalLogic::Instance();
}

CModelManager::~CModelManager()
{
    // The status job uses the models: it must have ended before they go.
    if (m_statusThread) {
        wakeStatusThread();
        m_statusThread->wait();
    }
}

void CModelManager::StartJudgeDeviceStatusThread()
{
    if (m_statusThread && m_statusThread->isRunning())
        return;
    m_stop = false;
    m_statusThread.reset(QThread::create([this] { judgeDeviceStatusLoop(); }));
    m_statusThread->setObjectName(QStringLiteral("DeviceStatus"));
    m_statusThread->start(QThread::InheritPriority);
}

bool CModelManager::StopJudgeDeviceStatusThread()
{
    if (!m_statusThread)
        return true;
    wakeStatusThread();
    return m_statusThread->wait(QDeadlineTimer(kStopWaitMs));
}

void CModelManager::onStartSearchDevice()
{
}

bool CModelManager::isStatusThreadRunning() const
{
    return m_statusThread && m_statusThread->isRunning();
}

void CModelManager::wakeStatusThread()
{
    std::lock_guard<std::mutex> lock(m_wakeMutex);
    m_stop = true;
    m_wake.notify_all();
}

void CModelManager::judgeDeviceStatusLoop()
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    while (!m_stop) {
        // The status refresh itself comes with the device models.
        m_wake.wait_for(lock, std::chrono::milliseconds(kStatusPollMs), [this] { return m_stop.load(); });
    }
}

int CModelManager::getDecoderStatusByIDAndChannelNo(long deviceId, int channel)
{
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0)
        return 0;
    if (channel < 0 || channel >= info.analogChanNum + info.digtalChanNum)
        return 0;
    if (info.devcType == DeviceType_IPC || channel < info.analogChanNum)
        return 1;
    // Until the device tree keeps per-channel connection states, a digital
    // channel of a known device counts as available.
    return 1;
}
