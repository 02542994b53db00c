// The live pane: the base pane with the live controls on its title strip (a
// text label, a fisheye-mode selector, a picture-proportion selector and the
// record, snapshot, audio, PTZ, colour and close buttons).  Every click
// becomes a pane signal; the owner acts.
#pragma once

#include "cvideowidget.h"

class QComboBox;
class QLabel;
class QToolButton;

class CMonitorWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CMonitorWidget(QWidget *parent, int index, int sysVersion);

    void OnActive(bool active, bool show) override;
    void SetFishEyeEnable(bool visible, int type) override;
    void OnChangeProportion(int index) override;

    QComboBox *proportionBox() const { return m_cmbProportion; }
    QComboBox *fishModeBox() const { return m_cmbFishMode; }
    bool changeProportionByOpen() const { return m_bChangeProportionByOpen; }

signals:
    void sig_onPtzClicked();
    void sig_onSetRender(int, bool);

public slots:
    void hideWndTitle(bool hide);
    void slot_onAudioClick();
    void slot_onRecordClick();
    void slot_onStopClick();
    void slot_onCaptureClick();
    void onPtzClick();
    void onColorClick();
    void onShowPtzWidget(bool show);
    void slot_setBtnCheck(Btn_Type_EX type, bool check) override;
    void slot_resetWnd() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the strip's controls that fit beside each other, dropping the
    // least needed first when the pane is narrow.
    void fitTitleStrip();

    bool m_bFishWanted = false;
    QToolButton *m_btnAudio = nullptr;
    QToolButton *m_btnStop = nullptr;
    QToolButton *m_btnRecord = nullptr;
    QToolButton *m_btnSnap = nullptr;
    QToolButton *m_btnPtz = nullptr;
    QToolButton *m_btnColor = nullptr;
    QComboBox *m_cmbProportion = nullptr;
    QComboBox *m_cmbFishMode = nullptr;
    QLabel *m_labelStereoMatch = nullptr;
};
