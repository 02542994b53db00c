// The video area of a live-view page or of the playback page: one pane grid
// (CVideoWnd) whose panes are registered with the client library.
//
// Window numbers.  Pane index i of a grid is global window base + i; live
// pages own 64 windows each (page p: p x 64 .. p x 64 + 63), the playback
// page 256..271.  A pane is registered once, under its number and native
// handle, when it is first shown, and never withdrawn.
//
// What the grid does by itself: it switches the number of panes shown (the
// window mode) and the library's rendering with it; it runs the pane buttons
// (stop, record with the "no disk" prompt, snapshot, sound), the right-click
// menu (codes below), digital zoom, full screen on the owner's screen, and
// keeps colour and sound with the active pane.
//
// Full screen moves the grid into a window of its own that takes the style
// the page gives the grid; the windows the panes open meanwhile stand over
// it (OwnedWindow), and its panels go along with it both ways.  Escape
// closes the grid's open panels first, then leaves full screen.  A live grid
// also draws, from the library's draw callback, the motion-region rectangle
// that setDevRegion gives and, while "GUI/ShowBitRate" is on, the frame and
// bit rate of each picture.
//
// What the owner does: it connects the gateway's showVideoRsp/closeVideoRsp
// (or, for playback, its own reports) to onOpenVideo/onCloseVideo, and acts
// on the signals that need a page: stopVideo, changeStream, openVideoByDrag,
// changeWindow, dragFrameStart, ptzControl, cruiseControl, gotoFunctionWidget,
// fullScreenChanged and activeWnd.
//
// Threads.  Everything runs on the GUI thread except CallbackDraw/DrawCall,
// which the library calls from its render threads, possibly several at once.
// They touch only the atomic region flags, the region map under
// m_regionMutex and the cached bit-rate setting.  The destructor withdraws
// the callback; the library makes no call after that returns.
#pragma once

#include "kestrinclient.h"
#include "liveview/videownd/videowndtypes.h"

#include <QList>
#include <QMutex>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

class CVideoWnd;
class QAction;
class QPainter;

// A rectangle in the 0..8192 space of a picture.
struct CRegionRect
{
    int nRectX = 0;
    int nRectY = 0;
    int nRectXLen = 0;
    int nRectYLen = 0;
};

enum DrawOSD_Type {
    DrawOSD_Type_AiFace = 0,
    DrawOSD_Type_FrameAndBitRate = 1,
    DrawOSD_Type_Detect = 2,
};

class CDisplayWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kPanesPerGrid = 64;
    static constexpr int kRegionFlags = 256;
    static constexpr int kPictureSpace = 8192;
    static constexpr int kPlaybackBase = 256;
    // The function id of the record settings page, which the "no disk"
    // prompt offers to open.
    static constexpr int kRecordSettingsFunction = 8;

    // Codes of the right-click menu's actions (the action's data).
    enum MenuCode {
        Menu_CloseVideo = 0,
        Menu_CloseAllVideo = 1,
        Menu_Snapshot = 2,
        Menu_LocalRecord = 3,
        Menu_DigitalZoom = 4,
        Menu_Audio = 5,
        Menu_MainStream = 6,
        Menu_ExtraStream = 7,
    };

    // displayType: a _WND_TYPE (Monitor_Wnd for live pages, Playback_Wnd);
    // baseWndNo: the global number of pane 0; wndCount: panes shown first.
    CDisplayWidget(QWidget *parent, int displayType, int baseWndNo, int wndCount);
    ~CDisplayWidget() override;

    CVideoWnd *videoWindow() const { return m_videoWindow; }
    int baseIndex() const { return m_nBaseIndex; }
    int displayType() const { return m_displayType; }
    bool isLiveGrid() const { return m_displayType == Monitor_Wnd; }
    // Panes registered with the library, counted from the first.
    int createdWindowCount() const { return m_nCreatedWindowNum; }
    bool isFullScreen() const { return m_bMaxWindow != 0; }
    // Whether the draw callback is registered (live grids only).
    bool drawsOverlay() const { return m_bCallbackRegistered; }
    // The region pens exist for live grids only.
    bool hasRegionPens() const { return m_penRect.has_value(); }
    bool regionShown(int index) const;
    // The region stored for a pane index, if any.
    std::optional<CRegionRect> regionRect(int index) const;

    int getWindowMode() const;
    long GetVideoParam(int index) const;
    void setRecordStatus(int index, bool recording);
    void ActiveNext(bool b);
    void setActionWnd(int wnd);
    bool IsCurrentWndPlaying() const;
    bool IsChannelPlaying(long lDevID, int nChannel) const;
    void ShowFishEyeEnable(int wnd, int enable, int mode);
    void showPlatePictrue() {}

    // The motion region of window wnd in the picture's 0..8192 space; a zero
    // width or height hides it.  Pane indexes outside 0..63 are ignored.
    void setDevRegion(int wnd, int x, int y, int w, int h);

    static int KESTRIN_CALL CallbackDraw(int nWndNo, QPainter *painter, void *hWnd, int nWidth, int nHeight,
                                         int nFrameRate, int nBitRateKbps, void *pUser);
    // Draws the overlay of one frame with the painter open on the pane.
    int DrawCall(int nWndNo, QPainter *painter, void *hWnd, int nWidth, int nHeight, int nFrameRate,
                 int nBitRateKbps);
    // The frame and bit rate line as drawn (bit rate in kbit/s).
    static QString bitRateText(int nFrameRate, int nBitRateKbps);

signals:
    void changeWindowMode(int mode);
    void maximizeWindow(bool maximize);
    void activeWnd(int index);
    void capture(int wnd);
    void startRecord(int wnd);
    void stopRecord(int wnd);
    void openSound(int wnd);
    void closeSound(int wnd);
    void stopVideo(int wnd);
    void stop();
    void ptzControl(int command, int value);
    void cruiseControl(int command, int tour, int preset, int time);
    void changeRealResolution(int index, int width, int height);
    void videoProportionChanged(int index, bool proportional);
    void gotoFunctionWidget(int function);
    void showPtzWidget(bool show);
    void setWndModeNum();
    void changeFishMode(int wnd, int mode);
    void changeStream(long lDeviceID, int nChannel, int nStreamType, int source);
    void openVideoByDrag(long lDeviceID, int nChannel, int wnd);
    void dragFrameStart(int wnd);
    void changeWindow(int srcWnd, int dstWnd);
    void fullScreenChanged(bool fullScreen, int mode);

public slots:
    void setWindowMode(int mode);
    void onShowFullScreen(bool bMaximumed);
    void onOpenVideo(int index, long param);
    void onCloseVideo(int index);
    void showPlaybackPicture(int index, char *strFliePath);
    void onVideoOpration(void *hWnd, Btn_Type_EX operation);
    void onColorChanged(int nBrightness, int nContrast, int nSaturation, int nHue);
    void onActiveWnd(int index);
    void onSoundWndChanged(void *oldWnd, void *newWnd);
    void onMouseRightClicked(void *hWnd);
    void onMenuTriggered(QAction *pAction);
    void closeAllVideo();
    void slot_RectanglePoint(void *hWnd, QPoint p1, QPoint p2);
    void slot_SelectRegion(void *hWnd, QPoint p1, QPoint p2, int nWidth, int nHeight);
    void slot_PtzClicked();
    void onDoubleClickChangedStreamType(void *hWnd, int nMode);
    void OnChangeFishMode(void *hWnd, int nMode);
    void onSetRender(int wnd, bool show);
    void onOpenVideoByDrag(void *hWnd, long lDevID, int nChannel);
    void onChangeWndByDrag(void *hWnd, int nDragWndNo);
    void onDragFrameStart(void *hWnd);
    void hideFunctionTool(bool hide);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *fullScreenHost();
    void showFullScreenNotice();
    // The style sheets of this widget and its parents up to its window.
    QString inheritedStyleSheet() const;
    // The grid's colour and PTZ panels shown now.
    QList<QWidget *> shownPanels() const;
    // Moves the shown panels from their place over the grid at `from` to
    // the same place over `to`, tied to the grid's window now.
    void carryPanels(const QRect &from, const QRect &to);
    // At full screen: the full-screen window gets the keyboard.
    void takeKeyboard();
    // Registers panes m_nCreatedWindowNum .. count - 1; withRecordState also
    // shows the record state of panes the library already plays.
    void registerPanes(int count, bool withRecordState);
    // Before a local recording: with no disk set, offers the record settings
    // page and clears the pane's record button.
    void askForRecordDisk(void *hWnd);
    int windowOf(void *hWnd) const;
    static bool validPaneIndex(int index) { return index >= 0 && index < kPanesPerGrid; }

    QPen m_penZoom;
    std::optional<QPen> m_pen;
    std::optional<QPen> m_penRect;
    std::optional<QPen> m_penLine;
    std::optional<QPen> m_penPlate;
    std::array<std::atomic<bool>, kRegionFlags> m_bRegionShow;
    bool m_bDrawOSD[3] = {false, false, true};
    mutable QMutex m_regionMutex;
    std::map<int, std::unique_ptr<CRegionRect>> m_regionRect;
    CVideoWnd *m_videoWindow = nullptr;
    int m_nCreatedWindowNum = 0;
    int m_nBaseIndex = 0;
    int m_displayType = Monitor_Wnd;
    int m_bMaxWindow = 0;
    QWidget *m_parentWidget = nullptr;
    // The window the grid moves into at full screen; made on first use.
    std::unique_ptr<QWidget> m_fullScreenHost;
    bool m_bCallbackRegistered = false;
};
