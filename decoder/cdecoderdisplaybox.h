// The output screens of one decoder as a grid of video panes: the analog
// channels first, then the digital ones.  A camera dropped on a digital pane
// becomes that channel's one source (the decoder's digital-channel record,
// written through the gateway's synchronous calls); the split bar chooses
// the pane count and, with "SyncWndMode" ticked, the decoder's own screen
// split follows it.  Pane i previews in library window 320 + i.
//
// A split sent to the decoder waits for its answer through the shared wait,
// the split bar, the check box and the panes disabled meanwhile.  A split
// refused at once, refused in its answer or not answered within the limit
// is told, and the grid and the pane labels go back to what the decoder
// holds; an answer that comes after the limit changes nothing.
//
// A frameless top-level window of the decoder page.  The title bar's close
// hides it and stops its previews; a close request of the window system
// stops them too and destroys the box.
#pragma once

#include "depend/records/screensplit.h"

#include <QFrame>
#include <QStringList>
#include <array>
#include <memory>

class CAnswerWait;
class CDialogTitle;
class CMonitorToolBar;
class CVToolBtnPanel;
class CVideoWnd;
class QAction;
class QCheckBox;
class QDropEvent;
class QMenu;

enum DecodeDisplayBox_WndRightFunctionType {
    DecodeDisplayBox_WndRightFunction_WndInfo = 0,
    DecodeDisplayBox_WndRightFunction_WndChannelInfo = 1,
    DecodeDisplayBox_WndRightFunction_Preview = 2,
    DecodeDisplayBox_WndRightFunction_Close = 3,
    DecodeDisplayBox_WndRightFunction_CloseAll = 4,
};

class CDecoderDisplayBox : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kFirstWindow = 320;
    static constexpr int kMaxPanes = 64;

    explicit CDecoderDisplayBox(QWidget *parent = nullptr);
    ~CDecoderDisplayBox() override;

    // Shows that decoder: pane count from its channels, labels from its
    // digital-channel record.  False (with a notice) when the device list has
    // no such decoder or its record cannot be read.
    bool setDecoder(long decId);

    // The pane count from a decoder's channel count, and whether a split
    // fits a decoder of that many channels.
    static int paneCountFor(int channels);
    static bool splitFits(int split, int channels);
    // Whether the library's result accepts a write (1 or more, or -100:
    // taken, in effect after a reboot).
    static bool accepted(int result);
    // What a pane of a digital channel reads.
    static QString digitalLabel(const tagKestrin_NetDigitChnConfig &channel);

    long decoder() const { return m_decId; }
    int currentCount() const { return m_nCurrentWndCount; }
    CVideoWnd *videoWnd() const { return m_videoWnd; }
    CVToolBtnPanel *splitBar() const { return m_splitBar; }
    QCheckBox *syncBox() const { return m_ckbSyncWndMode; }
    CDialogTitle *titleBar() const { return m_titleBar; }
    // The label of pane i, as it was last set.
    QString paneLabel(int index) const;
    // Whether a split waits for the decoder's answer.
    bool splitWaiting() const;

public slots:
    void changePageNo(int nCount);
    void onRightMenu(void *hWnd);
    void onVideoClosed(int nWnd);
    void onShowModeChanged(void *hWnd, int nMode);
    void onSyncWndMode(bool checked);
    void onRightAction(QAction *action);
    void onClosed();
    void onDropEvent(void *hWnd, QDropEvent *event);
    void onSetDigiChlCfg(void *hWnd, long devId, int channel);
    // The gateway's answer to a split.
    void onSplitAnswer(long deviceId, int channel, int type, int result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Sends the split to the decoder (a pane's index for that pane alone, or
    // the whole split); the grid shows `count` panes meanwhile.  `back` is
    // the count the grid goes back to when the decoder does not take it.
    void sendSplit(int count, int channel, int back, void *alonePane = nullptr, int mode = 0);
    void splitDone(bool taken);
    void setWaiting(bool waiting);
    // Reads the decoder's digital-channel record and labels from it the
    // panes its channels call for; false when it cannot be read.
    bool readLabels();
    void showPanes(int count);
    // Registers every pane the grid has made under its window number, once
    // per handle, and gives it its label.
    void registerPanes();
    void setLabel(int index, const QString &text);
    void stopAll();

    CDialogTitle *m_titleBar = nullptr;
    CVideoWnd *m_videoWnd = nullptr;
    CMonitorToolBar *m_toolBar = nullptr;
    CVToolBtnPanel *m_splitBar = nullptr;
    QCheckBox *m_ckbSyncWndMode = nullptr;
    int m_nCurrentWndCount = 1;
    QMenu *m_menuRight = nullptr;
    long m_decId = 0;
    std::unique_ptr<tagKestrin_DigitalChannelConfig> m_cfg;
    tagKestrin_SplitControl m_cfgSplit{};
    std::array<void *, kMaxPanes> m_registered{};
    QStringList m_labels;
    CAnswerWait *m_wait = nullptr;
    // The split waiting for its answer: what it sent and what the grid goes
    // back to without it (for a double-click: its pane and the display mode
    // it gave the grid).
    struct SentSplit {
        int count = 0;
        int back = 0;
        void *alonePane = nullptr;
        int mode = 0;
    } m_sent;
    // The count of the last split the decoder took; 0 while none is known.
    int m_heldCount = 0;
};
