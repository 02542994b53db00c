// The output screens of one decoder as a grid of video panes: the analog
// channels first, then the digital ones.  A camera dropped on a digital pane
// becomes that channel's one source (the decoder's digital-channel record,
// written through the gateway's synchronous calls); the split bar chooses
// the pane count and, with "SyncWndMode" ticked, the decoder's own screen
// split follows it.  Pane i previews in library window 320 + i.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Sends the split to the decoder; false (with a notice) when refused.
    bool sendSplit(int count, int channel);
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
};
