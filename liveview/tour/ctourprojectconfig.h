// The dialog in which the operator builds one tour project: a name, a stay
// time in seconds and a split layout of up to 64 panes, each bound to one
// channel of a device in a chosen stream.  The panes show no video, only the
// channel each is bound to.  The projects panel owns the dialog, shows it
// without blocking and hears of every stored project by projectEdited.
#pragma once

#include "kestrinclient.h"
#include "liveview/videownd/videowndtypes.h"
#include "shell/framelesswidget.h"

class CDeviceTreeWidget;
class CVToolBtnPanel;
class CVideoWnd;
class QLineEdit;
class QToolButton;

class CTourProjectConfig : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kPanes = 64;
    static constexpr int kMaxNameBytes = 63;
    static constexpr int kMaxNameChars = 32;

    CTourProjectConfig(QWidget *parent, int nGroupID);
    ~CTourProjectConfig() override;

    void initProject(int index, int nGroupID);

    // The seconds each shown pane adds to the least stay time.
    static int oneWindowTourTime();

    QLineEdit *nameEdit() const { return _lineEditName; }
    QLineEdit *stayTimeEdit() const { return _lineEditStayTime; }
    CVideoWnd *videoWnd() const { return _videoWnd; }
    CDeviceTreeWidget *treeWidget() const { return _treeWidget; }
    CVToolBtnPanel *toolPanel() const { return m_toolPanel; }
    QToolButton *saveButton() const { return m_btnSave; }
    QToolButton *continueButton() const { return m_btnContinue; }
    QToolButton *cancelButton() const { return m_btnCancel; }
    int projectIndex() const { return _index; }
    int groupID() const { return m_nGroupID; }
    const tagKestrin_ProjectInfo &project() const { return _projectInfo; }
    // The text pane i shows.
    QString paneText(int i) const;

signals:
    void projectEdited(Kestrin_ProjectInfo project);

public slots:
    void onSave();
    void onContinue();
    void onBindChannel(long lDeviceID, int nChannel, int nStream, int nSource);
    void onBindView(int viewId);
    void onVideoOpration(void *hWnd, Btn_Type_EX type);
    void onSetShowWndNum(int n);
    void onWindowModeChanged(int n);
    void onUnBindWindow(int index);
    void onBtnClose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Checks and stores the record; the store's result, or 0 when a check
    // refused (a notice was shown then).
    int saveProject(bool *stored);
    bool bindWindowChannel(int index, long lDeviceID, int nChannel, int nStream);
    void unbindWindow(int index);
    int boundPanesShown() const;

    QLineEdit *_lineEditName = nullptr;
    QLineEdit *_lineEditStayTime = nullptr;
    CVideoWnd *_videoWnd = nullptr;
    CDeviceTreeWidget *_treeWidget = nullptr;
    int _index = -1;
    int m_nGroupID = 0;
    tagKestrin_ProjectInfo _projectInfo;
    CVToolBtnPanel *m_toolPanel = nullptr;
    QToolButton *m_btnSave = nullptr;
    QToolButton *m_btnContinue = nullptr;
    QToolButton *m_btnCancel = nullptr;
};
