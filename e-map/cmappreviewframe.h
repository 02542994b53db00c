// A small frameless window, kept above the others, that shows the live video
// of one camera of a map.  The map view hands out slots 0-15; the frame of
// slot n registers its one pane with the client library as window
// kFirstLibraryWindow + n and starts and stops its video there.  Closing
// hides the frame; the pane stays registered for the next preview.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class CDialogTitle;
class CVideoWnd;

class CMapPreviewFrame : public QDialog
{
    Q_OBJECT
public:
    // Library windows 1024-1039 belong to the map: the alarm pop-up preview
    // uses 385-393, alarm recording 394 and up.
    static constexpr int kFirstLibraryWindow = 1024;
    static constexpr int kSlots = 16;
    static constexpr int kWidthPx = 320;
    static constexpr int kHeightPx = 210;
    static constexpr int kTitleHeightPx = 30;
    static constexpr int kTimerMs = 1000;
    static constexpr int kExtendSeconds = 15;

    CMapPreviewFrame(QWidget *parent, int wndId, int totalSeconds, const QString &id);
    ~CMapPreviewFrame() override;

    // Moves the frame to pos and starts the device channel's live video in
    // it (sub stream).  Showing the window is the caller's business.
    void gainDeviceInfo(long deviceId, QPoint pos, int unused, int channel);
    // Stops the video and hides the frame; emits nothing.
    void closeFrame();
    bool windowStatusDisapley() const { return m_bStatus; }
    void startRecord();
    int currentTimerTime();

    int wndId() const { return m_nWndID; }
    int libraryWindow() const { return m_nWndID + kFirstLibraryWindow; }
    QString id() const { return m_strID; }
    long deviceId() const { return m_lDeviceID; }
    int channel() const { return m_nChannelNo; }
    CDialogTitle *titleBar() const { return m_titleBar; }
    CVideoWnd *videoWnd() const { return m_videoWnd; }

public slots:
    void onClosed();
    void onMaximumed(bool maximum);

signals:
    void closePreviewID(int wndId);

protected:
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void markPlaying();

    long m_lDeviceID = 0;
    int m_nChannelNo = 0;
    int m_nWndID = 0;
    int m_nTimerID = -1;
    int m_nTotalTimes = 0;
    int m_nCurrentTime = 0;
    QString m_strID;
    bool m_bStatus = false;
    CDialogTitle *m_titleBar = nullptr;
    CVideoWnd *m_videoWnd = nullptr;
};
