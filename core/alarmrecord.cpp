/*
 * Turns alarm reports into timed recordings. For an alarm type that records, onAlarmInfo reads the
 * channel's linkage through the gateway, picks an item from the map and starts it. The item then
 * runs on its own: it asks the gateway to start, counts ticks of its Qt timer and asks for the
 * stop when its time is up. A timer id of -1 marks an item as idle, and both the choice of an item
 * and the start of a recording depend on it. Items stay in the map after recording, so later
 * alarms can reuse them and their windows.
 */
#include "alarmrecord.h"

#include "core/cgloballogic.h"

#include <QTimerEvent>

namespace {
class Gateway : public CAlarmRecordGateway
{
public:
    int getDeviceAlarmSettingConfig(long deviceId, int channel, AlarmSettings *settings) override
    {
        return CGlobalLogic::Instance()->getDeviceAlarmSettingConfig(deviceId, channel, settings);
    }
    int startDevAlarmRecord(long deviceId, int channel, int alarmType, int seconds, int wndNo) override
    {
        return CGlobalLogic::Instance()->startDevAlarmRecord(deviceId, channel, alarmType, seconds, wndNo);
    }
    int stopDevAlarmRecord(long deviceId, int channel, int alarmType, int wndNo) override
    {
        return CGlobalLogic::Instance()->stopDevAlarmRecord(deviceId, channel, alarmType, wndNo);
    }
};

// Device 7, channel 2 gives "7:2"; the colon keeps device 1, channel 12 apart from device 11,
// channel 2.
QString itemKey(long deviceId, int channel)
{
    return QStringLiteral("%1:%2").arg(deviceId).arg(channel);
}
} // namespace

// --- CAlarmRecordHandle ------------------------------------------------------

CAlarmRecordHandle *CAlarmRecordHandle::m_pHandle = nullptr;

CAlarmRecordHandle *CAlarmRecordHandle::Instance()
{
    if (!m_pHandle)
        m_pHandle = new CAlarmRecordHandle(std::make_shared<Gateway>());
    return m_pHandle;
}

void CAlarmRecordHandle::UnInstance()
{
    delete m_pHandle;
    // Cleared so that a later Instance() builds a new handle instead of returning the deleted one.
    m_pHandle = nullptr;
}

CAlarmRecordHandle::CAlarmRecordHandle(std::shared_ptr<CAlarmRecordGateway> gateway, int tickMs, QObject *parent)
    : QObject(parent), m_gateway(std::move(gateway)), m_tickMs(tickMs)
{
}

CAlarmRecordHandle::~CAlarmRecordHandle()
{
    // The items are made without a QObject parent, so the map is their only owner.
    qDeleteAll(m_mapAlarmRecord);
}

void CAlarmRecordHandle::AddAlarmRecordItem(const QString &key, CAlarmRecord *item)
{
    if (!item)
        return;
    if (m_mapAlarmRecord.contains(key)) {
        // Adding the same item again under its key must not delete it, since the map still points
        // to it.
        if (m_mapAlarmRecord.value(key) != item)
            delete item;
        return;
    }
    m_mapAlarmRecord.insert(key, item);
}

CAlarmRecord *CAlarmRecordHandle::GetAlarmRecordItem(const QString &key) const
{
    return m_mapAlarmRecord.value(key, nullptr);
}

CAlarmRecord *CAlarmRecordHandle::GetUnRecordAlarmRecordItem() const
{
    // The map is walked in string order of its keys, so an idle "10:0" is taken before an idle
    // "2:0".
    for (CAlarmRecord *item : m_mapAlarmRecord)
        if (item->getTimerID() == -1)
            return item;
    return nullptr;
}

int CAlarmRecordHandle::GetRecordItemCount() const
{
    return int(m_mapAlarmRecord.size());
}

bool CAlarmRecordHandle::startsRecording(int alarmType)
{
    switch (alarmType) {
    case AlarmType_Sensor:
    case AlarmType_Motion:
    case AlarmType_VideoAnalyse:
    case AlarmType_BlurCheckAlarm:
    case AlarmType_HumanDetect:
    case AlarmType_FaceDetectAlarm:
        return true;
    default:
        return false;
    }
}

void CAlarmRecordHandle::onAlarmInfo(Kestrin_LogInfo info)
{
    // Checked first, so that only the six recording types cause a settings query and serve as an
    // index into the alarm table.
    if (!startsRecording(info.subType))
        return;
    AlarmSettings settings;
    m_gateway->getDeviceAlarmSettingConfig(info.lDevID, info.nChannel, &settings);
    const AlarmUnit &unit = settings._alarm[info.subType];
    if (!unit._bRecord)
        return;

    const QString key = itemKey(info.lDevID, info.nChannel);
    CAlarmRecord *item = GetAlarmRecordItem(key);
    if (item) {
        // A running item keeps its alarm type and length, and startRecord below returns at once
        // for it.
        if (item->getTimerID() == -1)
            item->setAlarmInfo(info.lDevID, info.nChannel, info.subType, unit._nRecordTime);
    } else if ((item = GetUnRecordAlarmRecordItem())) {
        // Reused under its old key, keeping its window.
        item->setAlarmInfo(info.lDevID, info.nChannel, info.subType, unit._nRecordTime);
    } else {
        // The count is taken before the insert: the first item gets 394, the second 395. Items are
        // not removed singly, so the number keeps growing with the map.
        item = new CAlarmRecord(info.lDevID, info.nChannel, info.subType, unit._nRecordTime,
                                kFirstWindowNo + GetRecordItemCount(), m_gateway, m_tickMs);
        AddAlarmRecordItem(key, item);
    }
    item->startRecord();
}

// --- CAlarmRecord ----------------------------------------------------------------

CAlarmRecord::CAlarmRecord(long deviceId, int channel, int alarmType, int seconds, int wndNo,
                           std::shared_ptr<CAlarmRecordGateway> gateway, int tickMs, QObject *parent)
    : QObject(parent),
      m_lDeviceID(deviceId),
      m_nChannelNo(channel),
      m_nTotalTimes(seconds),
      m_nAlarmType(alarmType),
      m_nWndNo(wndNo),
      m_gateway(std::move(gateway)),
      m_tickMs(tickMs)
{
}

CAlarmRecord::~CAlarmRecord()
{
    if (m_nTimerID != -1)
        killTimer(m_nTimerID);
}

// Killing the timer here sends no stop to the gateway, which is why onAlarmInfo calls this only on
// idle items.
void CAlarmRecord::setAlarmInfo(long deviceId, int channel, int alarmType, int seconds)
{
    if (m_nTimerID != -1)
        killTimer(m_nTimerID);
    m_lDeviceID = deviceId;
    m_nChannelNo = channel;
    m_nAlarmType = alarmType;
    m_nTotalTimes = seconds;
    m_nTimerID = -1;
    m_nCurrentTime = 0;
}

void CAlarmRecord::startRecord()
{
    if (m_nTimerID != -1)
        return;
    m_nCurrentTime = 0;
    // A failed start goes unnoticed: the item still counts its seconds and
    // then asks the library to stop.
    m_gateway->startDevAlarmRecord(m_lDeviceID, m_nChannelNo, m_nAlarmType, m_nTotalTimes, m_nWndNo);
    const int id = startTimer(m_tickMs);
    // Qt returns 0 when no timer could be started; it is stored as -1 so that the item counts as
    // idle.
    m_nTimerID = id == 0 ? -1 : id;
}

void CAlarmRecord::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_nTimerID) {
        QObject::timerEvent(event);
        return;
    }
    // The old value is compared: with 10 seconds, ticks one to ten see 0 to 9 and return, and the
    // eleventh sees 10 and stops. With 0 seconds the first tick stops.
    const int old = m_nCurrentTime++;
    if (old < m_nTotalTimes)
        return;
    m_gateway->stopDevAlarmRecord(m_lDeviceID, m_nChannelNo, m_nAlarmType, m_nWndNo);
    killTimer(m_nTimerID);
    // Makes the item idle again, free for the next alarm.
    m_nTimerID = -1;
}
