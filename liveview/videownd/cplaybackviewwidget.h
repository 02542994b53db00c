// The pane of the playback grid: a title strip with a text label and
// snapshot and audio buttons (its close button is never shown).
#pragma once

#include "cvideowidget.h"

class QLabel;
class QToolButton;

class CPlayBackViewWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CPlayBackViewWidget(QWidget *parent, int index, int sysVersion, int wndType);
    ~CPlayBackViewWidget() override;

    void OnActive(bool active, bool show) override;

public slots:
    void slot_onStopClick();
    void slot_onCaptureClick();
    void slot_onAudioClick();
    void slot_setBtnCheck(Btn_Type_EX type, bool check) override;
    void slot_resetWnd() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QToolButton *m_btnStop = nullptr;
    QToolButton *m_btnSnap = nullptr;
    QToolButton *m_btnAudio = nullptr;
    QLabel *m_labelStereoMatch = nullptr;
};
