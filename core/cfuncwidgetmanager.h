// Creates every function page on first request and hands the same page out
// again later; keeps the windows made by dragging tabs out, decides whether
// the logged-in user may open a page, and owns the tray icon, the snapshot
// result dialog and the LAN search thread.  GUI thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <array>

class CCaptureDialog;
class CSearchDeviceThread;
class CZorvikMainWidget;
class QAction;
class QMenu;
class QWidget;

enum FunctionWidget {
    Widget_Home = 0,
    Widget_Monitor = 1,
    Widget_Monitor1 = 2,
    Widget_Monitor2 = 3,
    Widget_Monitor3 = 4,
    Widget_Monitor4 = 5,
    Widget_DeviceManager = 6,
    Widget_Playback = 7,
    Widget_RecordSettings = 8,
    Widget_LogManager = 9,
    Widget_TourConfig = 10,
    Widget_SystemConfig = 11,
    Widget_AlarmInfo = 12,
    Widget_DeviceConfig = 13,
    Widget_AlarmConfig = 14,
    Widget_UserManager = 15,
    Widget_MyCloud = 16,
    Widget_DeviceNetworkConfig = 17,
    Widget_DeviceEncodeConfig = 18,
    Widget_DevicePTZConfig = 19,
    Widget_DeviceCameraParam = 20,
    Widget_DeviceUartConfig = 21,
    Widget_DeviceExceptionHandling = 22,
    Widget_DeviceVideoDetectConfig = 23,
    Widget_DeviceIntelligentAnalyse = 24,
    Widget_DeviceFaceMotionDetectConfig = 25,
    Widget_DeviceCarParkingConfig = 26,
    Widget_DeviceAlarmInConfig = 27,
    Widget_DeviceAlarmOutConfig = 28,
    Widget_DeviceIntelligentAlarm = 29,
    Widget_DeviceDiskManager = 30,
    Widget_DeviceRecordConfig = 31,
    Widget_DeviceSnapConfig = 32,
    Widget_DeviceSystemConfig = 33,
    Widget_DeviceVersionInfo = 34,
    Widget_DeviceToolManager = 35,
    Widget_DeviceToolManager_UserManager = 36,
    Widget_DeviceToolManager_Default = 37,
    Widget_DeviceToolManager_MoreFuntion = 38,
    Widget_DeviceChannelManager = 39,
    Widget_DeviceChannelManager_DigitalChannel = 40,
    Widget_DeviceChannelManager_ChannelMode = 41,
    Widget_DeviceChannelManager_ChannelStatus = 42,
    Widget_DeviceAIBox = 43,
    Widget_DeviceOutputMode = 44,
    Widget_DesktopAlarmTip = 45,
    Widget_Backup = 46,
    Widget_DecodeTVWall = 47,
    Widget_BatchUpgrade = 48,
    Widget_RecordPlan = 49,
    Widget_Map = 50,
    Widget_Ballast = 51,
    Widget_DeviceVideoVellDetectConfig = 52,
    Widget_DeviceSnapScheduleConfig = 53,
    Widget_AlarmPreviewFrame = 54,
    Widget_DeviceHumanDetectConfig = 55,
};

class CFuncWidgetManager : public QObject
{
    Q_OBJECT
public:
    static constexpr int kLivePages = 4;

    static CFuncWidgetManager *Instance();
    static void Uninstance();
    // The manager if it was made; never makes it.
    static CFuncWidgetManager *existing() { return s_this; }

    QWidget *getFuncWidget(int functionId);
    // The page if it was made already; never makes one.
    QWidget *existingFuncWidget(int functionId) const;
    int getUserfulFuncWidget(int functionId);
    int resetFuncWidget(int functionId);
    void SetRealPlayWidgetShowed(int page, bool shown);
    bool IsRealPlayWidgetShowed(int page) const;
    bool GetUserPower(int functionId);
    // The right a function needs, or -1 for none.
    static int requiredRight(int functionId);

    bool addZorvikMainWidget(CZorvikMainWidget *window);
    bool closeAllSubZorvikMainWidget();
    bool closeAlarmPreviewFrame();
    QList<CZorvikMainWidget *> subMainWidgets() const { return m_subMainWidgetList; }

    CSearchDeviceThread *getSearchThread();
    bool startSearchDevicesThread(int timeoutMs, int searchType);
    // Waits until a running search has ended; the gateway must outlive it.
    void stopSearchThread();
    // Destroys the pages no window holds any more (a closed window hands its
    // pages back parentless).  Their workers end with them, so this runs
    // while the gateway still exists; the destructor does it too.
    void releasePages();

    CCaptureDialog *captureDialog() const { return _captureDialog; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *trayMenu() const { return m_trayMenu; }

signals:
    void setAlarmTipWidget();
    void closeAllWidget();
    void activated(QSystemTrayIcon::ActivationReason reason);

public slots:
    void onPictureCaptured(long deviceId, int channel, int value, const QString &path);
    void onShowVideoPicture(int, char *, ulong, int, int, int);
    void onSetActionText(const QString &text);

private:
    CFuncWidgetManager();
    ~CFuncWidgetManager() override;
    QWidget *createPage(int functionId);

    static CFuncWidgetManager *s_this;

    QList<CZorvikMainWidget *> m_subMainWidgetList;
    QMap<int, QPointer<QWidget>> m_pages;
    std::array<bool, kLivePages> _bRealPlayWidgetShown{};
    CCaptureDialog *_captureDialog = nullptr;
    CSearchDeviceThread *m_threadSearchDevice = nullptr;
    QAction *m_actionHideAlarmTip = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
};
