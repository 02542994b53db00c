// One lamp channel (ballast) of a lighting controller: whether it works,
// its power with the gears A to D, a slider and OFF, its switch times,
// control mode and control value, and Set, which opens the channel's light
// control dialog.  The panel talks only to the lighting page (through its
// signals) and to its dialog.
#pragma once

#include "kestrinclient.h"

#include <QString>
#include <QWidget>
#include <memory>

#include "ui_cballastchannelset.h"

class CLightControlDialog;
class QLabel;
class QTimer;

class CBallastChannelSetWidget : public QWidget
{
    Q_OBJECT
public:
    CBallastChannelSetWidget(QWidget *parent, int channel);
    ~CBallastChannelSetWidget() override;

    static constexpr int kBlinkMs = 500;

    std::unique_ptr<CLightControlDialog> m_clightControlSet;
    int A = 100;
    int B = 80;
    int C = 50;
    int D = 20;
    QString m_controlMedel;
    QString m_controlName;
    int m_timeSec = 0;
    bool m_bBlink = false;
    bool m_bChanBlink = false;
    bool bTimeControl = false;
    bool bSetCfg = false;
    bool m_bRed = false;
    bool m_bChanRed = true;
    int m_index = 0;
    bool m_bFahrenheit = false;
    std::unique_ptr<Kestrin_EBM_CfgAll> m_channelSet;
    Ui_CBallastChannelSet ui;

signals:
    void ballastCfgChange(Kestrin_EBM_Cfg *cfg, int index, int timeSec, int source);
    void refreshBtnClicked(int index);
    void ballastStatusThreadControl(bool run);

public slots:
    void clearBallastCfg();
    void decInfoChange(Kestrin_EBM_CfgAll *all);
    void updateDevInfo(Kestrin_EBM_Cfg cfg);
    void updateBallastStatus(Kestrin_EBMSensorInfo *status);
    void updateChannelStatus(uint status);
    void updateData();
    void btnAClicked();
    void btnBClicked();
    void btnCClicked();
    void btnDClicked();
    void btnOpenClicked();
    void btnReFreshClicked();
    void setDialog();
    void powerStatusChange(int value);
    void powerSave();
    void blinkStatus();

private:
    // What a channel record and a status entry have in common on screen.
    struct Shown {
        int powerGear;
        uint32_t runMode;
        uint32_t proStatus;
        int tempControl;
        int lightControl;
        QString bootTime;
        QString shutdownTime;
    };
    void show(const Shown &s);
    void showValues(const Shown &s);
    void showOff();
    // Moves the slider to its lowest position without the effects of a
    // user's move.
    void offMove();
    void checkGear(int percent);
    void gearClicked(int power, QAbstractButton *button);
    void setPowerControlsEnabled(bool enabled);
    Kestrin_EBM_Cfg &channel();
    static void setColor(QLabel *label, const QColor &color);

    QTimer *m_blinkTimer = nullptr;
    // Slider moves that only follow what is shown (the OFF move, a record).
    bool m_offMove = false;
};
