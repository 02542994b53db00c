// Shared run-time state that belongs to no single page: the windows that
// play live video, the windows to reopen when a device (re)connects, the
// devices the models know with their talk flag, the talk device and channel,
// and the live-view pages that were open.  GUI thread only; created on first
// use and kept until the process ends.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

class CZorvikMainWidget;

struct REAL_PLAY_INFO
{
    long lDeviceID = 0;
    int nChannel = 0;
    int nWndNo = 0; // live-view page p owns windows p*64 .. p*64+63
    int nStream = 0;
    bool bRecord = false;
    bool bAudio = false;
};

struct DEVICE_INFO
{
    int vendorType = 0; // tagKestrin_DeviceVendor
    long lDeviceID = 0;
    bool bTalking = false;
};

class CGlobalData : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLivePages = 4;
    static constexpr int kWindowsPerPage = 64;

    static CGlobalData *Instance();
    static void UnInstance();

    void SetSoundPath(const QString &path);
    QString GetSoundPath() const;

    // Windows playing live video, in order of start.
    void InsertRealPlayingDevice(long deviceId, int channel, int wndNo, int stream, bool record, bool audio);
    void RemoveRealPlayingDevice(int wndNo);
    void RemoveRealPlayingDevice(long deviceId, int channel);
    void RemoveRealPlayingDeviceByID(long deviceId);
    bool GetRealPlayingDeviceInfo(long deviceId, int channel, REAL_PLAY_INFO &info) const;
    bool GetRealPlayingDeviceInfoByWndNo(int wndNo, REAL_PLAY_INFO &info) const;
    // A snapshot: later changes of the list do not reach it.
    QList<REAL_PLAY_INFO> GetRealPlayingList() const;
    int GetRealPlayingChannelCount() const;

    void SetResumePreviewState(bool state);
    bool IsResumePreview() const;
    void SetRealWidgetShowed(int page, bool showed);
    bool IsRealWingetShowed(int page) const;
    int SetRealWidgetPlayWndCount(int page, int count);
    int GetRealWidgetPlayWndCount(int page) const;

    // Windows read from preview.xml, waiting for their device to connect.
    void InsertNeedResumePreviewInfo(long deviceId, int channel, int wndNo, int stream, bool record, bool audio);
    bool NeedResumePreview(long deviceId, int channel, int *wndNo, int *stream, bool *record, bool *audio);

    // Windows read from preview.xml that wait for their device.
    QList<REAL_PLAY_INFO> NeedResumePreviewList() const { return m_listNeedResumePreviewInfo; }
    // Windows closed because their device went away, reopened when it
    // returns.
    void AddRealPlayReconnectItem(const REAL_PLAY_INFO &info);
    void RemoveRealPlayReconnectItem(long deviceId, int channel);
    // The window `wndNo` is no longer waiting for its device (the operator
    // closed it).
    void RemoveRealPlayReconnectWindow(int wndNo);
    bool IsRealPlayReconnectItem(long deviceId, int channel, int *wndNo, int *stream) const;
    bool GetRealPlayReconnectItemByWndNo(int wndNo, REAL_PLAY_INFO &info) const;

    // Devices known to the device models.
    void AddDevice(const DEVICE_INFO &device);
    void RemoveDevice(long deviceId);
    DEVICE_INFO *GetDevice(long deviceId);

    int GetTalkingDeviceID() const { return m_nTalkingDeviceID; }
    void SetTalkingDeviceID(int deviceId) { m_nTalkingDeviceID = deviceId; }
    int GetTalkingDeviceChn() const { return m_nTalkingDeviceChn; }
    void SetTalkingDeviceChn(int channel) { m_nTalkingDeviceChn = channel; }

    // Writes the device backup XML of every device the models know.
    bool BackupDeviceInfo(const QString &path);

    // The logged-in user's name as operation-log rows carry it; "admin" until
    // an interactive login sets it.
    static QString _User;

private:
    CGlobalData() = default;

    QString m_strSoundPath;
    bool m_bResumeLastPreview = false;
    std::array<bool, kLivePages> m_bRealPlayWidgetShowed{};
    std::array<int, kLivePages> m_nRealPlayWidgetWndCount{};
    QList<REAL_PLAY_INFO> m_listRealPlayingDevice;
    QList<REAL_PLAY_INFO> m_listNeedResumePreviewInfo;
    QMap<long, std::shared_ptr<DEVICE_INFO>> m_DeviceList;
    int m_nTalkingDeviceID = -1;
    int m_nTalkingDeviceChn = -1;
    QList<REAL_PLAY_INFO> m_listRealPlayReconnect;
};

// Groups windows by live-view page (window number / 64).
void splitRealPlayInfoByPage(const QList<REAL_PLAY_INFO> &list, QMap<int, QList<REAL_PLAY_INFO>> *byPage);

// The live view carried from one run to the next: <user folder>/preview.xml.
bool save_resume_preview(const QString &userDir);
void parse_resume_preview(const QString &userDir, CZorvikMainWidget *mainWidget);
void parse_preview_start_tour(CZorvikMainWidget *mainWidget);
