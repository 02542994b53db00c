// Recording on alarm: an alarm whose linkage asks for recording records its
// channel for the linkage's number of seconds.  The items are kept and
// reused, each under the library window number it got when it was made.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <memory>

class CAlarmRecord;

// What the recording needs from the gateway; tests give their own.
class CAlarmRecordGateway
{
public:
    virtual ~CAlarmRecordGateway() = default;
    virtual int getDeviceAlarmSettingConfig(long deviceId, int channel, AlarmSettings *settings) = 0;
    virtual int startDevAlarmRecord(long deviceId, int channel, int alarmType, int seconds, int wndNo) = 0;
    virtual int stopDevAlarmRecord(long deviceId, int channel, int alarmType, int wndNo) = 0;
};

class CAlarmRecordHandle : public QObject
{
    Q_OBJECT
public:
    // The first item records in this library window, the next in the one after.
    static constexpr int kFirstWindowNo = 394;

    static CAlarmRecordHandle *Instance();
    static void UnInstance();

    // tickMs is one second of recording; only tests shorten it.
    explicit CAlarmRecordHandle(std::shared_ptr<CAlarmRecordGateway> gateway, int tickMs = 1000,
                                QObject *parent = nullptr);
    ~CAlarmRecordHandle() override;

    // Takes ownership; a key already present keeps its item and the new one
    // is deleted.
    void AddAlarmRecordItem(const QString &key, CAlarmRecord *item);
    CAlarmRecord *GetAlarmRecordItem(const QString &key) const;
    CAlarmRecord *GetUnRecordAlarmRecordItem() const;
    int GetRecordItemCount() const;

    static bool startsRecording(int alarmType);

public slots:
    void onAlarmInfo(Kestrin_LogInfo info);

private:
    std::shared_ptr<CAlarmRecordGateway> m_gateway;
    int m_tickMs;
    QMap<QString, CAlarmRecord *> m_mapAlarmRecord;

    static CAlarmRecordHandle *m_pHandle;
};

class CAlarmRecord : public QObject
{
    Q_OBJECT
public:
    CAlarmRecord(long deviceId, int channel, int alarmType, int seconds, int wndNo,
                 std::shared_ptr<CAlarmRecordGateway> gateway, int tickMs = 1000, QObject *parent = nullptr);
    ~CAlarmRecord() override;

    // The window number stays.
    void setAlarmInfo(long deviceId, int channel, int alarmType, int seconds);
    // Starts a recording when idle; a running one is not extended.
    void startRecord();
    int getTimerID() const { return m_nTimerID; }
    int currentTicks() const { return m_nCurrentTime; }
    int windowNo() const { return m_nWndNo; }
    long deviceId() const { return m_lDeviceID; }
    int channel() const { return m_nChannelNo; }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    long m_lDeviceID;
    int m_nChannelNo;
    int m_nTimerID = -1;
    int m_nTotalTimes;
    int m_nCurrentTime = 0;
    int m_nAlarmType;
    int m_nWndNo;
    std::shared_ptr<CAlarmRecordGateway> m_gateway;
    int m_tickMs;
};
