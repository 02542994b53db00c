// The gateway to the client library.  Every device, stream, search and
// configuration request of the program goes through it; everything the
// library reports comes back through ClientMsgCallback as one of the
// signals below, emitted on the library's thread and delivered to GUI-thread
// listeners through Qt's automatic (queued) connections.
//
// The methods are grouped by concern over several source files:
//   cgloballogic.cpp           the object, result texts, IPv6 helpers
//   cgloballogic_callback.cpp  the message and position callbacks
//   cgloballogic_logrows.cpp   operation-log rows and device logs
//   cgloballogic_liveview.cpp  live view, sound, talk, local recording
//   cgloballogic_devices.cpp   devices, groups, users, network search
#pragma once

#include "core/gatewayrequests.h"
#include "core/kestrinmetatypes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <mutex>
#include <unordered_set>

class QWidget;
class CAlarmSound;
struct tagKestrin_IPSetConfig;

class CGlobalLogic : public QObject
{
    Q_OBJECT
public:
    static CGlobalLogic *Instance();
    static void Uninstance();
    // Whether the gateway exists now; never creates it.
    static bool exists() { return s_this != nullptr; }

    // --- result texts -------------------------------------------------------
    static QString parseError(int code);
    static QString getUpgradeError(int code);

    // --- library capabilities -------------------------------------------------
    int getVendorCap();
    int getPlatformCap();

    // --- IPv6 text helpers ----------------------------------------------------
    // 32 lower-case hexadecimal digits of an IPv6 text into out (>= 33 bytes).
    static int GetIPv6String(char *out, const char *text);
    static int ipv6_to_u(const char *text, unsigned char *out16);
    static int GetMaxSubnetPrefix(const char *hex1, const char *hex2);

    // --- callbacks handed to the library ---------------------------------------
    static void KESTRIN_CALL ClientMsgCallback(int type, int event, int p1, int p2, int p3, intptr_t d1,
                                               intptr_t d2, intptr_t d3, void *user);
    static void KESTRIN_CALL PlayEndCallBack(long a, long pos, long c, long reserved, void *user);
    void emitPlaybackTimePos(long a, long pos, long c);

    // --- users of the program -------------------------------------------------
    // The library keeps user names in 64-byte fields with their terminator:
    // at most this many bytes of local 8-bit text.  Every field that takes a
    // user name (the user card, both login dialogs) takes this many.
    static constexpr int kUserNameMaxBytes = 63;
    int userLogin(const QString &name, const QString &password, int accountType, char *cloudAddress);
    int getCurrentUser(Kestrin_UserInfo *user);
    // The user list as the library read it at start: 0 sound, 1 damaged (the
    // readable users kept), 2 damaged without an administrator; keptAs gets
    // where the damaged file was kept.
    int userListDamage(QString *keptAs);
    int getUserList();
    int addUser(const QString &name, const QString &password, int right);
    int modifyUser(const QString &oldName, const QString &newName, const QString &newPassword, int right);
    // The library's answer: 1 removed; -39 the user's data folder could not
    // be set aside (the user stays); other codes as parseError words them.
    int removeUser(const QString &name);
    // Where the last addUser or removeUser set a user's data folder aside;
    // empty when it set none aside.
    QString setAsideUserData();
    bool getUserPower(int right);
    bool CheckUserExist(const QString &name);
    int addDeviceToUser(const QString &userName, long deviceId);
    int removeDeviceFromUser(const QString &userName, long deviceId);

    // --- devices and groups -------------------------------------------------------
    // Blocking LAN search; runs on the search worker thread.
    void searchDevices(int timeout, bool all, int searchType);
    int getDevChannelOnLineNum(long deviceId);
    int addGroup(const QString &name);
    int removeGroup(long groupId);
    int getGroupList(Kestrin_DeviceGroupInfo *groups, int *count);
    int getGroupInfo(const QString &name, Kestrin_DeviceGroupInfo *group);
    int getGroupInfo(long groupId, Kestrin_DeviceGroupInfo *group);
    int editGroupInfoByID(long groupId, const QString &name);
    int addDevice(long groupId, int loginType, const QString &address, int port, const QString &identifier,
                  const QString &user, const QString &password, const QString &name, int vendor, int channelCount,
                  int deviceType, int addType);
    int editDevice(long deviceId, Kestrin_DeviceInfo *info);
    int removeDevice(long deviceId);
    int updateDeviceList();
    int updateViewProjectList();
    int getDeviceInfo(long deviceId, Kestrin_DeviceInfo *info);
    int getDeviceInfoByID(const QString &identifier, Kestrin_DeviceInfo *info);
    int getDeviceInfoByIP(const QString &address, Kestrin_DeviceInfo *info);
    int getDeviceInfoByCloudID(const QString &cloudId, Kestrin_DeviceInfo *info);
    int GetFirstDeviceInfo(Kestrin_DeviceInfo *info, long groupId);
    int GetNextDeviceInfo(Kestrin_DeviceInfo *info, long groupId);
    int GetLocalDeviceList(long groupId, Kestrin_DeviceInfo *devices, int *count);
    int getLanDeviceInfo(const QString &key, Kestrin_LanDeviceInfo *info);
    // Asks a device for its status summary (from any thread).  While one
    // request of the device waits, no other is sent; its answer comes as
    // updateOemDeviceStatusInfo, only when the device took the request and
    // the answer is the request's still waiting (a failure, a missing or a
    // late answer leave the summary shown as it was).
    void getOemDeviceStatusInfo(long deviceId);
    // What a device's last status answer said, read on the library's thread
    // as the answer came in, so the models need not ask the library again on
    // the GUI thread for every device of a refresh.  Taking it removes it: a
    // device without a waiting answer is read from the library as before.
    struct OemStatus
    {
        QString version;
        int connections = 0;
    };
    bool takeOemStatus(long deviceId, OemStatus *status);
    int ExportDevicesDB(const QString &path);
    int ImportDevicesDB(const QString &path);

    // --- device addresses --------------------------------------------------------
    int enableAutoModDeviceIP(bool enable);
    bool autoModDeviceIP() const { return m_autoModDeviceIP; }
    int modifyIPWithoutLogin(const QString &identifier, const QString &address, int port, const QString &mask,
                             const QString &gateway, const QString &user, const QString &password);
    int searchWifiDevices(long deviceId, int channel, char *out);
    int getAutoGetAdress(long deviceId, char *out);
    int modifyDeviceIP(long deviceId, tagKestrin_AddrConfig *address);
    int modifDeviceIPInfo(long deviceId);
    int setAutoModifyIP(bool enable);
    int testIP(const QString &host);

    // Name and password rules: 0 allowed characters only, 1 has a letter,
    // 2 has a sign, 3 has a digit.
    static int isNameMeetRules(const QString &text, int rule);

    static constexpr int kLanSearchRecords = 1024;
    static constexpr int kGroupDeviceRecords = 512;
    static constexpr int kGroupRecords = 128;

    // --- live view, sound, talk and local recording ------------------------------
    // A pane's stream through the door: the request's number while it
    // waits, 0 when refused at once.  A start not taken leaves its pane not
    // marked playing (and closed); one not answered is left to the
    // reconnect, as a stream its device lost.  `told` hears its end.
    quint64 startRealPlay(long deviceId, int channel, int window, int stream, QObject *context = nullptr,
                          CGatewayRequests::Told told = {});
    // source 0: the operator closed it; 1: its device went away
    int stopRealPlayByWnd(int window, int source);
    int stopRealPlay(long deviceId, int channel);
    int playDevice(long deviceId, int firstWindow, int windowBase, int maxCount, int stream, int windowCount);
    int stopDevice(long deviceId);
    void onDeviceConnected(long deviceId);
    // Opens the resumed windows of devices already logged in; the number opened.
    int resumeLoggedInPreview();
    int startRecordByWnd(int window);
    int stopRecordByWnd(int window);
    int toggleRecord(int window);
    int toggleSound(int window);
    int setPlaySDKRender(int firstWindow, int lastWindow, bool show);

    int createPlayWindow(int window, void *nativeHandle, int type);
    int getWindowChannelInfo(int window, long *deviceId, int *channel);
    bool IsWindowPlaying(int window);
    int displayRegion(int window, QPoint start, QPoint end, int width, int height, bool enable);
    int getVideoSize(int window, int *width, int *height);
    int startTalk(long deviceId, int channel);
    // A talk's end, the device's answer waited for (CGatewayRequests).
    // Without `told` a failure is told to the operator; a caller that gives
    // one is handed every end and tells it itself.
    void stopTalk(long deviceId, int channel, QObject *context = nullptr, CGatewayRequests::Told told = {});
    int openAudioRecord(fKestrinAudioDataCallback callback, int bitsPerSample, int samplesPerSecond, int length,
                        int reserved, void *user, int vendor);
    int closeAudioRecord(int vendor);
    int openTalk(int port, bool open);
    int inputAudioData(int port, char *data, int size);
    // A pane's snapshot: the picture is shown (capturePicture) once the
    // device answers with it, its failure told "Capture Failed!" (without
    // `told`; a caller that gives one tells a failure at once or unanswered
    // itself).
    void captureByWnd(int window, int format, const QString &path, QObject *context = nullptr,
                      CGatewayRequests::Told told = {});
    // A picture of a channel into the library's capture folder, waited for
    // at the door under its device, channel and kind (an alarm's captures
    // and the configuration window's share kind 0): `told` is handed its
    // end and, taken, the picture's path (while `context` lives).
    using PictureTold = std::function<void(const CRequestEnd &end, const QString &path)>;
    quint64 captureByChannel(long deviceId, int channel, int format, int kind, QObject *context, PictureTold told);
    bool isRecording(int window);
    int openSoundByWnd(int window);
    int closeSoundByWnd(int window);
    int setVideoColorByWnd(int window, tagKestrin_ColorInfo *color);
    int getVideoColorByWnd(int window, tagKestrin_ColorInfo *color);
    int ptzControl(int window, int command, int step, int param);
    // A PTZ order to a channel without a pane (alarm links, the
    // configuration window), the camera's answer waited for.  Without
    // `told` a failure is told to the operator; a caller that gives one
    // tells it itself.
    void ptzAlarmControl(long deviceId, int channel, int command, int param, int step, QObject *context = nullptr,
                         CGatewayRequests::Told told = {});
    int setFishEyeMode(int window, int mode);
    int RegisterAllCallback(int type, fKestrinDrawCallback callback, void *user, int index);
    int setAiFaceInfo(int window, Kestrin_AIFaceInfo_CV_Face *face, unsigned char *picture, int a, int b);
    void closeAllVideo(int firstWindow);
    int closeAllPlayBackVideo();
    int setFluencyLevel(int level);
    int isSupportOpenGL();
    bool loginDevice(long deviceId);
    bool logoutDevice(long deviceId);

    // --- alarms ------------------------------------------------------------------
    int startDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nSeconds, int nWndNo);
    int stopDevAlarmRecord(long lDeviceID, int nChannel, int nAlarmType, int nWndNo);
    int startAlarmRecord(long lDeviceID, int nChannel, int nAlarmType);
    int stopAlarmRecord(long lDeviceID, int nChannel, int nAlarmType);
    int getDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *settings);
    int setDeviceAlarmSettingConfig(long lDeviceID, int nChannel, AlarmSettings *settings);
    int settingAlarmConfig(int nWndNo, AlarmSettings *settings);
    int getAlarmArmConfig(long lDeviceID, int nChannel, int type, Kestrin_AlarmArmConfig *config);
    int setAlarmArmConfig(long lDeviceID, int nChannel, int type, Kestrin_AlarmArmConfig *config);
    // Sends the manual alarm output state; every end is told here ("Manual
    // alarm success" or its failure), and handed to `told` too.
    void deviceAlarmOut(long lDeviceID, int nState, QObject *context = nullptr, CGatewayRequests::Told told = {});
    int setAlarmRecordPath(const QString &path);
    QString getDevAlarmRecordPath();
    // The sound of an alarm type, made on its first alarm; null before.
    const CAlarmSound *alarmSound(int alarmType) const;

    // --- record search, playback and downloads ------------------------------------
    int queryLocalRecordByChannel(long lDeviceID, int nChannel, const QDateTime &begin, const QDateTime &end, int type);
    // A device search of one channel.  Its rows come as recordSearched only
    // while it is the search of that channel still waiting; its end is told
    // to `told`: taken (the device answered, with records or none),
    // refused at once, refused in its answer (the device's code, whose end
    // row the record views tell) or not answered.  The batch marker
    // (Kestrin_RecordSearchBatchMark) has no answer: it is told at once.
    void queryDeviceRecordByChannel(long lDeviceID, int nChannel, const QDateTime &begin, const QDateTime &end,
                                    int type, int nSearchNum, int nStreamType, QObject *context = nullptr,
                                    CGatewayRequests::Told told = {});
    int queryLocalRecordByWnd(int nVWndNo, const QDateTime &begin, const QDateTime &end, int type);
    // The records of what a window plays; the library answers during the
    // call, so it is told before this returns.
    void queryDeviceRecordByWnd(int nVWndNo, const QDateTime &begin, const QDateTime &end, int type,
                                QObject *context = nullptr, CGatewayRequests::Told told = {});
    // A playback pane's start through the door: the request's number while
    // it waits, 0 when refused at once.  Every end but taken is told as
    // playbackFailed; a start not answered is stopped, which frees the pane.
    quint64 startPlayback(int nWndNo, const QList<tagKestrin_RecordInfo> &files, const QDateTime &seek,
                          QObject *context = nullptr, CGatewayRequests::Told told = {});
    quint64 startPlayback(int nWndNo, const QList<tagKestrin_TimeRecordInfo> &ranges, const QDateTime &seek,
                          QObject *context = nullptr, CGatewayRequests::Told told = {});
    int stopPlaybackByWnd(int nWndNo);
    int pausePlaybackByWnd(int nWndNo);
    int fastPlaybackByWnd(int nWndNo);
    int slowPlaybackByWnd(int nWndNo);
    int seekPlaybackByWnd(int nWndNo, unsigned long lPos);
    int playbackNextFrame(int nVWndNo);
    int playbackPreFrame(int nVWndNo);
    int getPlaybackStaus(int nVWndNo, int *nPlayType);
    int getPlayStatus(int nVWndNo, int *nPlayType);
    int getPlaySpeed(int nVWndNo);
    // Downloads.  Progress comes as updateDownloadFilesPos or
    // downloadByTimePosChanged, and an end report as updateDownloadFileState
    // or downloadByTimeState, only while the download is still waiting; each
    // report renews its time limit.  Its end is told to `told`: taken (it
    // is whole), refused at once, refused in its answer
    // (Kestrin_DownloadBusy, or ended before it was whole: cut off or
    // stopped) or not answered.  Returns the request's number, 0 when it
    // was refused at once (told before this returns).
    quint64 startDownloadRecordFile(tagKestrin_RecordInfo *file, QObject *context = nullptr,
                                    CGatewayRequests::Told told = {});
    quint64 downloadRecordByTime(tagKestrin_TimeRecordInfo *range, QObject *context = nullptr,
                                 CGatewayRequests::Told told = {});
    int stopDownloadRecordFile(int nPlayID);
    int stopDownLoadRecordByTime(int nPlayID);
    int setDownloadPath(const QString &path);
    QString getDownloadPath();
    // nSource 1: the source is a file the program made for the conversion
    // (a download) and is removed once the library reports it converted; any
    // other kind is a file the user chose and is never removed.
    // The conversion's end (its answer names no file: conversions end in the
    // order they were asked) is handed to `told`; a failed one leaves its
    // source where it is.  Its success is also emitConverSuccess.
    void ChangedRecordFormH264ToAVI(const QString &source, const QString &destination, int nSource,
                                    QObject *context = nullptr, CGatewayRequests::Told told = {});
    static constexpr CGatewayRequests::Key kConvertKey{CGatewayRequests::Convert, 0, 0};
    static constexpr int kRecordSearchBuffer = 1024;

    // --- device configuration and maintenance -------------------------------------
    int getDeviceConfig(long lDevID, int nChannel, int nConfigType, char *config, int size, int nAlarmType);
    int saveDeviceConfig(long lDevID, int nChannel, int nConfigType, char *config, int size);
    int getDeviceConfig_By_Sync(long lDevID, int nChannel, int nConfigType, char *config, int size, int nAlarmType);
    int saveDeviceConfig_By_Sync(long lDevID, int nChannel, int nConfigType, char *config, int size);
    int getDeviceConfigByFunction(long lDeviceID, int nChannel, int nType, char *pParam, int nSubType, int nParam1,
                                  char *pParam1);
    int setDeviceConfigByFunction(long lDeviceID, int nChannel, int nType, char *pParam, int nSubType, int nParam1,
                                  char *pParam1);
    // The bit rates a stream may take with the record's format (or its
    // frame rate changed from `strFormat`).  The list comes as
    // deviceConfigGetEncodeBitRateValue, only with the answer of the request
    // still waiting; the caller is told every end.  `encodeConfig` is a
    // tagKestrin_EncodeMediaConfig, `strFormat` a tagKestrin_MEDIA_FORMAT
    // and `pQualifyValue` 32 ints, all copied when called: the request may
    // wait for an older one of its stream.
    void getCodeStreamValue(long lDeviceID, int nChannel, char *encodeConfig, int nChannelNum, int nEncodeType,
                            int *pQualifyValue, QObject *context = nullptr, CGatewayRequests::Told told = {});
    void getCodeStreamValueByFrameChanged(long lDeviceID, int nChannel, char *encodeConfig, int nChannelNum,
                                          char *strFormat, int nEncodeType, int *pQualifyValue,
                                          QObject *context = nullptr, CGatewayRequests::Told told = {});
    static CGatewayRequests::Key bitRatesKey(long deviceId, int channel, int stream)
    {
        return {CGatewayRequests::BitRates, deviceId, channel * 2 + stream};
    }
    int setDevScreenDiv(long lDeviceID, int nWndCount, char *record, int nChannel);
    // Window count of a decoder screen split for a requested count.
    static int screenDivision(int windowCount);
    // Clears a device's log (the library names it by its name; the answer
    // by its id).  Every end is told here ("Clear device log success" or
    // its error), and handed to `told` too.
    void clearDevLog(long lDeviceID, const QString &deviceName, QObject *context = nullptr,
                     CGatewayRequests::Told told = {});
    // The device's clock to the computer's; its answer shows nothing, a
    // failure or no answer is told.
    void synDeviceTime(long lDeviceID, QObject *context = nullptr, CGatewayRequests::Told told = {});
    // Reboots a device.  Only once the device has accepted are its panes
    // closed (to reopen after the boot) and is it marked offline.  Every end
    // is told here, and handed to `told` too.
    void rebootDevice(long lDeviceID, QObject *context = nullptr, CGatewayRequests::Told told = {});
    // Upgrades a device's firmware.  Its progress reports come as
    // updateDeviceUpgradeProgress while it waits; its last report (success or
    // failure) ends it.  The caller tells the end.  Returns the request's
    // number while it waits, 0 when it ended at once (told).
    quint64 startDeviceUpgrade(long lDeviceID, char *filename, int nSize, int nType, QObject *context = nullptr,
                               CGatewayRequests::Told told = {});
    // Upgrades the devices one after the other.  The reports of each device
    // of the run come as updateDeviceBatchUpgradeProgress while it waits; the
    // run ends with the library's end of the run (or, that end missing, once
    // every device has reported its last state), with the first failure among
    // its devices, if any.  The caller tells the end.  Returns as
    // startDeviceUpgrade.
    quint64 startDeviceBatchUpgrade(char *filename, int nSize, long *lDeviceIDs, int nDeviceNum,
                                    QObject *context = nullptr, CGatewayRequests::Told told = {});

    // --- view projects and tours ----------------------------------------------------
    int getTourGroupCount();
    int getTourGroupList();
    bool getTourGroupFirst(Kestrin_TourGroupInfo *group);
    bool getTourGroupNext(Kestrin_TourGroupInfo *group);
    bool isExistTourGroupName(const QString &name);
    int appendTourGroup(Kestrin_TourGroupInfo *group);
    int removeTourGroup(int index);
    int getTourGroupInfo(int index, Kestrin_TourGroupInfo *group);
    int editTourGroupInfo(int index, Kestrin_TourGroupInfo *group);
    int getTourProjectCount();
    int getTourProjectCountByGroupID(int nGroupID);
    int getTourProjectList(int nGroupID);
    bool isExistTourProjectName(const QString &name, int nGroupID);
    int appendTourProject(tagKestrin_ProjectInfo *project);
    int removeTourProject(int index);
    int getTourProjectInfo(int index, tagKestrin_ProjectInfo *project);
    int editTourProjectInfo(int index, tagKestrin_ProjectInfo *project);
    int startTour(int nBaseVWndNo, int nGroupID);
    int stopTour();
    bool isTouring();
    int createViewProject(const char *name, int nBaseIndex, int nCount);
    int getViewProjectInfo(int id, tagKestrin_ViewProjectInfo *view);
    int removeViewProject(int id);

    // --- record plan and local paths --------------------------------------------
    int addRecordPlanDevice(tagKestrin_RecordPlanDevice device);
    int getAllRecordPlanDevices(tagKestrin_RecordPlanDevice *devices, int nNum);
    int addRecordPlanTime(tagKestrin_RecordPlanTime *plan);
    int removeRecordPlanTime(long lDeviceID, int nChannel);
    int getRecordPlanTimeByIDandChannel(tagKestrin_RecordPlanTime *plan, long lDeviceID, int nChannel);
    int stopAllRecord();
    int getRecordSetting(RecordSettings *settings);
    int setCapturePath(const QString &path);
    QString getCapturePath();
    // A plain library question: the update-check thread asks it without the
    // gateway, which only the GUI thread makes and releases.
    static bool checkAppUpdate(tagKestrin_AppUpdateInfo *info);

    // --- record searches and downloads (called by the callback) ---------------
    // Each copies what the library's pointers point to and hands the report
    // to the GUI thread, where it reaches the listeners only when it belongs
    // to the request still waiting.
    void setDownloadPos(long deviceId, int channel, int downloadId, const char *recordName, const char *localName,
                        long pos);
    void setDownloadByTimePos(long deviceId, int channel, int downloadId, const char *localName,
                              const char *recordName, long pos);

    // --- operation-log rows and device logs -----------------------------------
    void updatePlaybackState(long lDeviceID, int nChannel, int state, int source);
    void updatePtzControlResult(long lDeviceID, int nChannel, int command, int result);
    void updateSoundResult(long lDeviceID, int nChannel, int state, int value);
    void updateVideoColorResult(long lDeviceID, int nChannel, int value);
    void updateLoginLogInfo();
    void updateRemoveViewLoginfo(const tagKestrin_ViewProjectInfo *view);
    void updateStartOrStopRecordLogInfo(long lDeviceID, int nChannel, int subType, int value);
    void updateDviceLogInfo(long, int) {}
    // A device log search or its previous or next page.  Its entries and
    // page states come as deviceLogInfoSearch and emitLoginfoDeviceBtnState,
    // only those of the request waiting; its end is handed to `told`.
    // Returns the request's number while it waits (0 when it ended at once).
    quint64 queryDeviceLogInfo(long lDeviceID, const QString &deviceName, int nChannel, int type,
                               const QDateTime &begin, const QDateTime &end, int nSearchType,
                               QObject *context = nullptr, CGatewayRequests::Told told = {});
    // A device log export: the library hands the entries to `callback` on
    // its thread, which hands each report on to logExportReported.  Its end
    // is handed to `told` (taken: -100 an empty period, 1 the end).
    quint64 exportDeviceLogInfo(long lDeviceID, const QString &deviceName, int nChannel, int type,
                                const QDateTime &begin, const QDateTime &end, fKestrinLogExportCallback callback,
                                void *user, QObject *context = nullptr, CGatewayRequests::Told told = {});
    // Any thread: a report of the export of a device (an entry's count, or
    // the first count below 0, its end) reaches the door on the GUI thread.
    void logExportReported(long lDeviceID, int count);
    // Writes where a device keeps its log (configuration type 340); its end
    // is handed to `told`.
    void saveLogStorage(long lDeviceID, const Kestrin_LogStorage &storage, QObject *context = nullptr,
                        CGatewayRequests::Told told = {});
    // Gives a device the recorder `lDeviceID` found on its network a new
    // address through the recorder (configuration type 66, the digital
    // channel `nChannel`); its end is handed to `told`.  Returns the
    // request's number while it waits (0 when it ended at once).
    quint64 changeFoundDeviceAddress(long lDeviceID, int nChannel, const tagKestrin_IPSetConfig &change,
                                     QObject *context = nullptr, CGatewayRequests::Told told = {});
    // Reads a device's configuration record of `type` and `size` bytes
    // through the door, as the request of `key` (its device is asked): the
    // library writes it into a buffer of the gateway's own, so only this
    // request's answer is ever its record.  `told` gets its end with the
    // record, which is whole when the end is taken and empty otherwise.
    using RecordTold = std::function<void(const CRequestEnd &, const QByteArray &)>;
    quint64 readDeviceRecord(const CGatewayRequests::Key &key, int nChannel, int type, int size,
                             QObject *context, RecordTold told);

    // --- the one door of every request whose answer comes later ------------------
    CGatewayRequests *requests() const { return m_requests; }

    // --- state the pages and the callbacks share --------------------------------
    QWidget *_widgetPlayTour = nullptr;
    QWidget *_widgetAlarmLink = nullptr;
    int nPlayBack_DeviceID = 0;
    int nPlayBack_ChannelNo = 0;
    int nOnePlayBack = 0;

    static constexpr int kAlarmSoundSlots = 11;
    static constexpr int kManualAlarmOutBytes = 528;
    static constexpr int kPlateWindowSearchEnd = 448;

signals:
    // Device store and device state
    void searchDeviceStarted();
    void searchedOneDevice(Kestrin_LanDeviceInfo info, int searchType);
    void searchDeviceEnded();
    void clearAddedDevice();
    void groupAdded(Kestrin_DeviceGroupInfo group);
    void groupRemoved(long groupId);
    void deviceAdded(Kestrin_DeviceInfo device);
    void deviceRemoved(Kestrin_DeviceInfo device);
    void updateDeviceInfo(Kestrin_DeviceInfo device);
    void updateDeviceStatus(long deviceId, int status);
    void deviceConnected(long deviceId);
    void deviceDisconected(long deviceId);
    void updateDeviceDisconnectStatus(long deviceId, int status);
    void updateChannelNames(long deviceId, char *names, int result);
    void updateDecoderStatus(long deviceId, char *status, int result);
    void updateFishEyeEnable(long deviceId, bool enabled, int channel, int value);
    void updateOemDeviceStatusInfo(long deviceId);
    void outputModeConfigChanged(long deviceId, int channel);
    void updateGetAutoGetAddressInfo(long deviceId, int result);
    void updateModifyDeviceIPResult(long deviceId, int result);
    void updateModifyDeviceIPResultOnTableView(long deviceId, int result);
    void userAdded(Kestrin_UserInfo user);
    void config(long deviceId);

    // Live view
    void autoRealPlay(long deviceId);
    void changeWndMode(int mode);
    void showFullScreenSig(bool full);
    void maximazeWindow(int window);
    void updateRealPlayStatus(long deviceId, int channel, int status);
    void realPlayStarted(long deviceId, int channel, int stream);
    void realPlayStoped(long deviceId, int channel);
    void closeVideoByDeviceDisConnect(long deviceId, int channel, int window, int stream);
    void deviceSubDisconnect(long deviceId, long channel);
    void showVideoRsp(int window, long packed);
    void closeVideoRsp(int window);
    void closeAllVideoByClose(int firstWindow);
    void showFishEyeEnable(int window, long deviceId, int channel);
    void resolutionChanged(int deviceId, int channel, int window);
    void changeVideoProportion(int window, bool proportional);
    void updateRecordStatus(long deviceId, int channel, int window, bool recording);
    void updatePtzCtrResult(int command, int result);
    void openTalkFail(long deviceId, int channel, int result);
    void tourChangeWindowMode(int mode);
    void alarmLinkChangeWindowMode(int mode);
    void showVideoPicture(int deviceId, char *picture, ulong size, int channel, int value, int window);
    void showPlatePicture(long deviceId, int channel, int window, QString plate, char *data, QString extra);
    void emitSetAiFaceInfo(int window, Kestrin_AIFaceInfo_CV_Face *face, unsigned char *picture, int a, int b);
    void capturePicture(long deviceId, int channel, int window, QString path);
    void capturePictureByDeviceConfig(long deviceId, int channel, int window, QString path);
    void capturePictureByPlateFunction(long deviceId, int channel, int window, QString path);
    void viewProjectAdded(int id, QString name);
    void clearViewProjects();
    void tourGroupAdd(Kestrin_TourGroupInfo group);
    void tourGroupRemoved(int index);
    void projectAdded(Kestrin_ProjectInfo project);
    void projectRemoved(int index);

    // Playback and download
    void recordSearched(long deviceId, long channel, Kestrin_RecordInfo record, int result);
    void openPlaybackRsp(int window, long packed);
    void closePlayBackRsp(int window);
    void playbackTimePos(long id, long pos, long time);
    void playbackStoped(bool stopped, long deviceId = 0, int channel = 0, int value = 0);
    // A playback the library ended by itself (its device's connection went)
    // or its device refused: the window and the failure code.
    void playbackFailed(int window, int result);
    void playbackStateChanged();
    void playbackSlowedSpeed(int speed);
    void playbackFastedSpeed(int speed);
    void emitChangedPausedStyle(bool paused);
    void emitChangedStopedStyle(bool stopped);
    void emitChangedNextFramedStyle(bool on);
    void emitChangedPreFramedStyle(bool on);
    void emitChangedFastedStyle(bool on);
    void emitChangedSlowedStyle(bool on);
    void updateDownloadFilesPos(long id, int a, int b, char *name1, char *name2, long value);
    void downloadByTimePosChanged(long id, int a, int b, QString name1, QString name2, long value);
    void updateDownloadFileState(long id, int a, const char *text, int state);
    void downloadByTimeState(long id, int a, QString text, int state);
    void emitConverSuccess();
    void emitRemoveConverFile(QString path);

    // Alarms, logs and device configuration
    void alarmInfo(Kestrin_LogInfo info);
    void alarmMessage(long deviceId, int channel, int type, bool on, QDateTime time);
    void playSound(QString path);
    void devAlarmOutResult(int result);
    void deviceLogInfoSearch(Kestrin_LogInfo info, int result);
    void emitLoginfoDeviceBtnState(long deviceId, int channel, int state);
    void notifyRebootResult(long deviceId, int result);
    void notifyClearLogResult(long deviceId, int result);
    void deviceConfigUpdated(long deviceId, int channel, int type, const char *data, int a, int b);
    void deviceConfigSaved(long deviceId, int channel, int type, int result);
    void deviceJsonConfigSaved(long deviceId, int channel, int type, const char *json, int a, int result);
    void getQualifiedRate(long deviceId, int channel, int value, char *data);
    // `list`: the bit rates offered, six ints (a copy of the library's).
    void deviceConfigGetEncodeBitRateValue(long deviceId, int channel, int type, const QByteArray &list, int value);
    void updateDeviceUpgradeProgress(long deviceId, long a, int kind, int b, int c, int d);
    void updateDeviceBatchUpgradeProgress(long deviceId, long a, int kind, int b, int c, int d);

    void updateGetDeviceConfigByFunction_LPRLightControl(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRLedSetConfig(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRRecognizeMode(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRBlackWhiteListMode(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRAutoControlGateConfig(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPREntryExitSetConfig(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRLedShowConfig(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRAreaSetConfig(long deviceId, int channel, int type, int result);
    void updateGetDeviceConfigByFunction_LPRBlackWhiteImportExportConfig(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRLightControl(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRLedSetConfig(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRRecognizeMode(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRBlackWhiteListMode(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRAutoControlGateConfig(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPREntryExitSetConfig(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRLedShowConfig(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPROpenGateConfig(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRForceTrigRecognize(long deviceId, int channel, int type, int result);
    void updateSetDeviceConfigByFunction_LPRAreaSetConfig(long deviceId, int channel, int type, int result);

public slots:
    // live view
    void onDevSubDisconnect(long deviceId, long channel);
    void onUpdateDeviceStatus(long deviceId, int status);
    void onUpdateRealPlayStatus(long deviceId, int channel, int status);
    void onCloseVideoByDeviceDisConnect(long deviceId, int channel, int window, int stream);
    int onUpdateTalkStatus(long deviceId, int channel, int status);
    void onOpenTalkFail(long deviceId, int channel, int result);
    void onUpdatePtzCtrResult(int command, int result);
    void onRemoveConverFile(QString path);
    // alarms
    void onAlarmInfo(Kestrin_LogInfo info);
    void onAlarmCapture(Kestrin_LogInfo info);
    void onDevAlarmOutResult(int result);
    // configuration and maintenance
    void onNotifyRebootResult(long deviceId, int result);
    void onNotifyClearLogResult(long deviceId, int result);
    void onGetChannelName(long deviceId, char *buffer);
    void onGetDecoderStatus(long deviceId, char *buffer);

private:
    CGlobalLogic();
    ~CGlobalLogic() override;

    // Sources passed with kind 1 whose removal the library has not reported
    // yet (GUI thread).
    QList<QString> m_convertSourcesToRemove;

    // Library-owned bytes handed on with a queued signal must outlive its
    // delivery.  A HeldBytes keeps a copy; emit with data() while it is in
    // scope, and its end queues the release behind the slots just queued.
    class HeldBytes
    {
    public:
        HeldBytes(CGlobalLogic *owner, QByteArray bytes);
        ~HeldBytes();
        HeldBytes(const HeldBytes &) = delete;
        HeldBytes &operator=(const HeldBytes &) = delete;
        char *data() { return m_bytes.data(); }

    private:
        CGlobalLogic *m_owner;
        QByteArray m_bytes;
    };

    void connectOwnSignals();
    void dispatchDeviceControl(int event, int p1, int p2, int p3, intptr_t d1);
    void dispatchChannelControl(int event, int p1, int p2, int p3, intptr_t d3);
    void dispatchVideoWindowControl(int event, int p1, int p2, int p3, intptr_t d1, intptr_t d2, intptr_t d3);
    void dispatchRemoteConfig(int event, int p1, int p2, int p3, intptr_t d1, intptr_t d2, intptr_t d3);
    void dispatchAlarm(int event, int p1, int p2, int p3, intptr_t d1);
    void advancePlaybackLogState(int d3);
    void rememberOemStatus(long deviceId);
    void rebootAccepted(long deviceId);

    std::mutex m_oemStatusMutex;
    QHash<long, OemStatus> m_oemStatus;

    static CGlobalLogic *s_this;
    std::array<std::unique_ptr<CAlarmSound>, kAlarmSoundSlots> _alarmSound;
    QByteArray _manualAlarmOut;
    // The password the logged-in user logged in with, in memory only: the
    // library keeps only its hash, and the remembered login and the record
    // plan program still need it.
    QByteArray _loginName;
    QByteArray _loginPassword;
    bool m_autoModDeviceIP = false;
    CGatewayRequests *m_requests = nullptr;
    // The start each pane (a library window, live or playback) waits for:
    // window -> request number.
    QHash<int, quint64> m_paneStarts;
    void endPaneStart(int window);
    quint64 sendPaneStart(int window, const CGatewayRequests::Key &key, const std::function<int()> &call,
                          CGatewayRequests::Told ended, CGatewayRequests::Told told);
    quint64 sendPreview(long deviceId, int channel, int window, int stream, bool batch, QObject *context,
                        CGatewayRequests::Told told);
    quint64 sendPlayback(int window, long device, const std::function<int()> &call, QObject *context,
                         CGatewayRequests::Told told);
    static CGatewayRequests::Key playbackKey(int window);
    // Hands the end of an answer to the door on the GUI thread (called on
    // the library's threads).
    void answerLater(int kind, long deviceId, int channel, int result);
    // The reads of readDeviceRecord whose answer has not come, by their
    // buffer (GUI thread): a late answer is handed to the door as well.
    struct DoorRead {
        CGatewayRequests::Key key;
        int size = 0;
        std::shared_ptr<QByteArray> record;
    };
    QHash<const void *, DoorRead> m_doorReads;
    void doorReadAnswered(const void *buffer, int size, int result);
    // A pane's snapshot and a PTZ answer, handed to their waits (GUI thread).
    void answerSnapshot(long deviceId, int channel, int window, const QString &path);
    void answerChannelCapture(long deviceId, int channel, int kind, const QString &path);
    void answerPtz(long deviceId, int channel, int command, int result);
    // The picture of the capture the door is ending, from its answer to its
    // teller.
    QString m_channelPicture;
    // An alarm's captures of a channel, one after the other.
    void alarmCapture(long deviceId, int channel, int remaining);
    void logPagePart(long deviceId, const Kestrin_LogInfo &log, int count);
    void logPageEnd(long deviceId, int previous, int next, int result);

    // Record searches and downloads through the door (GUI thread).
    void recordSearchAnswer(long deviceId, int channel, const Kestrin_RecordInfo &record, int result);
    // A download waiting for its end; its end report names its record, not
    // the id its call returned.
    struct DownloadWait {
        int kind = 0;
        long device = 0;
        int channel = 0;
        QByteArray record;
        int id = 0;
        bool whole = false; // its last report said 1000
        bool endReported = false;
    };
    QList<DownloadWait> m_downloads; // oldest first
    // Downloads that ended before their end report (not answered, then
    // stopped): the report still comes and names only the record, so the
    // next one of that record that cannot be a newer download's own is let
    // go.  Kept for a few limits.
    CLateWrites<DownloadWait> m_downloadEndsOwed;
    quint64 sendDownload(int kind, long device, int channel, const QByteArray &record,
                         const std::function<int()> &call, QObject *context, CGatewayRequests::Told told);
    bool downloadPart(int kind, long deviceId, int downloadId, long pos);
    void downloadEnded(int kind, long deviceId, int channel, const QByteArray &record, int state,
                       const std::function<void()> &emitEnd);
    // Upgrade reports, on the GUI thread.
    void upgradeReported(long deviceId, long a, int kind, int progress, int state, int result);
    // Every batch run's key: a report names no run.
    static constexpr CGatewayRequests::Key kBatchRunKey{CGatewayRequests::BatchUpgrade, 0, 0};
    // The batch upgrade runs waiting, oldest first: the devices still
    // without their last state, and the run's result so far (the first
    // failure among those that have one).
    struct BatchRun {
        quint64 serial = 0;
        QSet<long> open;
        bool reported = false; // a device's last state came
        int result = 1;
    };
    QList<BatchRun> m_batchRuns;
    quint64 m_batchSerial = 0;

public:
    // Request buffers are kept by CAnswerBuffers (core/answerbuffers.h) from
    // the request until their answer, or until the library has stopped.
    // A buffer the library may still write into, whose owner goes first: it
    // is freed once answered, or with the gateway once the library has stopped.
    static void keepUntilLibraryStops(char *buffer);
    // Request buffers not yet answered, or answered and not yet claimed.
    static int unansweredBufferCount();
    // The listener of updateChannelNames/updateDecoderStatus calls this
    // first: true hands it the buffer to free; false means the gateway freed
    // it already at shutdown and the answer must be dropped untouched.
    static bool claimAnswerBuffer(char *buffer);
};
