// One live-view page ("Monitor" 1 to 4): a pane grid with its tool strip and
// the process-state panel on the left, the device panel on the right.  The
// page of function id n owns the 64 library windows from (n - 2) x 64.
//
// The page turns the device panel's requests (open a channel or a whole
// device, drag a channel, play a view) into gateway calls, keeps the active
// pane, asks the library for the motion region and the audio volume of the
// channel a pane shows (request types 500 + page index and 504 + page
// index), runs the tour for at most one page at a time and relays the grid's
// pane operations.
//
// Request buffers: a region or volume request hands the library a buffer the
// answer comes back with.  The page keeps every such buffer until its answer
// arrives; buffers still out when the page goes are kept to the program's
// end, so a late answer never writes into freed memory.
//
// Everything runs on the GUI thread; the gateway's signals arrive queued.
// No slot walks all devices or channels: windows and channels are looked up
// by number.
#pragma once

#include "core/answerwait.h"
#include "kestrinclient.h"
#include "shell/cdropwidget.h"

#include <QSet>
#include <functional>
#include <memory>

class CDeviceTreeWidget;
class CDisplayWidget;
class CSystemState;
class CVToolBtnPanel;
class QDrag;
class QMimeData;
class QToolButton;

enum RealPlayWidgetStatus_Type {
    RealPlayWidgetStatus_Normal = 0,
    RealPlayWidgetStatus_Tour = 1,
};

// A rectangle of the motion region in the picture's 0..8192 space; a zero
// width or height means no region.
struct MotionRegion
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const MotionRegion &, const MotionRegion &) = default;
};

class CRealPlayWidget : public CDropWidget
{
    Q_OBJECT

public:
    static constexpr int kWindowsPerPage = 64;
    static constexpr int kResetConfigType = 40;
    static constexpr int kResetConfigChannel = -100;
    static constexpr int kResetTimedOut = -4;
    static constexpr int kModes[] = {1, 4, 6, 8, 9, 16, 25, 36, 64};
    static constexpr int kModeCount = int(std::size(kModes));
    static constexpr int kRegionType = 500;
    static constexpr int kVolumeType = 504;
    static constexpr int kMemoryLimitMB = 1150;
    static constexpr int kBudgetMB = 1100;
    static constexpr int kMainStreamMB = 40;
    static constexpr int kExtraStreamMB = 25;
    static constexpr int kPictureSpace = 8192;
    static constexpr int kGroupPlayPauseMs = 100;
    static inline const char *const kChannelMime = "realplayChannel_id";
    static inline const char *const kPaneMime = "exchangeChannel_id";

    CRealPlayWidget(QWidget *parent, int baseWndNo);
    ~CRealPlayWidget() override;

    // The working set the memory guard reads, in MB; tests give their own.
    static void setMemoryProbe(std::function<int()> probe);
    static int memoryStatus();

    // The first mode of the nine that is at least n (64 when none is).
    static int modeFor(int n);
    // The region that a motion answer for `channel` sets: empty when the
    // human filter is on, the channel's human detection is off, the grid is
    // empty or out of the record's range, or the channel is not one of the
    // record's 64.
    static MotionRegion motionRegion(const tagKestrin_MotionDetectConfig &config, int channel);
    // How many channels whole-device play may still open.
    static int channelBudget(int stream, int workingSetMB, int playingWindows);
    // The stream that a request opens (see the live road).
    int GetStreamType(int stream, int nSource) const;

    // Drag payloads of live video.
    static QMimeData *channelDragData(long lDeviceID, int nChannel);
    static QMimeData *paneDragData(int nWndNo);

    int GetRealPreviewWndCount() const;
    void SetRealPreviewWndCount(int n);
    int GetActiveWndNo() const { return _nActiveWindowNo; }
    int GetBaseWndID() const { return _nBaseWindowNo; }
    int GetPtzSpeed() const { return _nPTZSpeed; }
    void SetPtzSpeed(int speed) { _nPTZSpeed = speed; }
    void SetActiveWndNo(int wnd);
    // Live windows of the first page that play.
    int getPlayWndNo() const;
    int pageIndex() const { return m_nIndex; }
    int statusType() const { return _mWidgetStatusType; }
    // Region or volume requests whose answers are still out.
    int pendingRequests() const;

    CDisplayWidget *displayWidget() const { return _displayWidget; }
    CVToolBtnPanel *toolPanel() const { return _toolBtnPanel; }
    CDeviceTreeWidget *deviceTreeWidget() const { return _deviceTreeWidget; }
    CSystemState *systemStatePanel() const { return pSystemStatePanel; }
    QToolButton *toggleButton() const { return m_toggleButton; }

    // The control code and parameter a PTZ command sends; false when it
    // sends nothing.
    static bool ptzCode(int command, int param, int *code, int *sent);
    // The reboot and restore questions; tests answer them.
    static void setQuestionRunner(std::function<bool(const QString &)> runner);

    // Starting a drag runs a nested event loop; tests replace it so the
    // payload can be read.  The hook takes the drag (owning it).
    static void setDragRunner(std::function<void(QDrag *)> runner);

signals:
    void emitChangeWindowMode(int mode);
    void emitMaximizeWindow(bool maximize);
    void emitUpdateTourStatus(bool touring);
    void emitSelectDeviceChannel(long lDeviceID, int nChannel);
    void emitGotoFunctionWidget(int function);
    void emitUpdateRecordStatus(bool recording);
    void UpdateTalkStatus(long lDeviceID, int nChannel);
    void emitHideFunctionTool(bool hide);
    void emitUpdateAlarmStatus(bool alarm);
    void emitUpdateTourTaskList();

public slots:
    void onRealPlay(long lDeviceID, int nChannel, int stream, int nSource);
    void onStopRealPlay(long lDeviceID, int nChannel);
    void onStopVideo(int wnd);
    void onPlayDevice(long lDeviceID, int stream, int nType = 0);
    void onStopDevice(long lDeviceID);
    void onActiveWnd(int index);
    void onGetDevConfig(long lDeviceID, int nChannel, int nConfigType, const char *pBuf, int nSize, int nResult);
    void onDeviceConfigSaved(long lDeviceID, int nChannel, int nConfigType, int nResult);
    void onSaveValumeData();
    void onOpenVideoByDrag(long lDeviceID, int nChannel, int nWndNo);
    void onDragStart(long lDeviceID, int nChannel, int nTreeType);
    void onFrameDragStart(int nWndNo);
    void onChangeWindow(int nSrcWndNo, int nDstWndNo);
    void onChangeWndMode(int n);
    void onTriggerFunction(int n);
    void onViewSaved(QString name);
    void onPlayView(int id);
    void onAutoRealPlayByGroup(long lGroupID, int stream);
    void onAutoRealPlayDevice();
    void onAutoRealPlayDevice(long lDevID);
    void onSelectChannel(long lDeviceID, int nChannel);
    void onUpdateRecordStatus(long lDeviceID, int nChannel, int wnd, bool recording);
    void closeAllVideo(int wnd);
    void onToggleDeviceTree();
    void onMaximizeWindow();
    void onNormalWindow();
    // Commands on the active pane and on devices.
    void onCapture(int index);
    void onStartRecord(int index);
    void onStopRecord(int index);
    void onOpenSound(int index);
    void onCloseSound(int index);
    void onPTZControl(int command, int param);
    void onCruiseControl(int command, int a, int b, int c);
    void onChangeFishMode(int wnd, int mode);
    void onTalk(long lDeviceID, int nChannel);
    void onRebootDevice(long lDeviceID);
    void onResetConfig(long lDeviceID);
    void onSynDeviceTime(long lDeviceID);
    void onSyncDeviceTimeByGroup(long lGroupID);
    void onDevAlarmOut(long lDeviceID, int nChannel);
    void onLoginDevice(long lDeviceID);
    void onLogoutDevice(long lDeviceID);
    void onRemoveGroup(long lGroupID);
    void onShowFishEyeEnable(int, long, int) {}
    void onShowPlatePictrue(long, int, int, QString, char *, QString) {}
    void onShowAiFaceInfo(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int, int) {}

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *) override {}

private:
    void buildLayout();
    void connectAll();
    bool memoryGuard();
    // Makes pane base + index active; false for a negative index.
    bool activatePane(int index);
    bool confirmDevice(long lDeviceID, const QString &question);
    void onResetConfigAnswer(long lDeviceID, int nResult);
    // A region or volume read; one refused at once is answered at once.
    void readConfig(long device, int channel, int type, int size);
    // A read's record, or null when the read failed, was refused or not
    // answered in time.
    void readAnswered(const CAnswerWait::Request &request, const char *record);
    void runDrag(QDrag *drag);
    void stopTouring();

    bool m_bFirstShow = false;
    int _mWidgetStatusType = RealPlayWidgetStatus_Normal;
    int _nActiveWindowNo = 0;
    int _nBaseWindowNo = 0;
    int _nPTZSpeed = 5;
    int m_nIndex = 0;
    CSystemState *pSystemStatePanel = nullptr;
    CDeviceTreeWidget *_deviceTreeWidget = nullptr;
    CDisplayWidget *_displayWidget = nullptr;
    CVToolBtnPanel *_toolBtnPanel = nullptr;
    QToolButton *m_toggleButton = nullptr;
    std::unique_ptr<tagKestrin_ResumeDefaultConfig> m_resetRecord;
    // The volume saves and restores this page asked for, each waiting for
    // its answer within the shared limit; only their answers are this
    // page's.
    CAnswerWait *m_saveWait = nullptr;
    void onSaveExpired(long lDeviceID, int nConfigType);
    // A save's answer (of the volume or a restore of defaults), told.
    void saveAnswered(long lDeviceID, int nChannel, int nConfigType, int nResult);
    // The region and volume reads, each waiting for its answer within the
    // shared limit.
    CAnswerWait *m_readWait = nullptr;
};
