// The pane of the decoder and map grids: no title strip and no buttons; it
// answers the base pane's message and state slots only.
#pragma once

#include "cvideowidget.h"

class QLabel;
class QSlider;
class QToolButton;

class CPlayViewWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CPlayViewWidget(QWidget *parent, int index, int sysVersion, int wndType);

    using CVideoWidget::OnActive;
    void SetSpeed(int speed);

signals:
    void sig_sliderMoved(int value);

public slots:
    virtual void OnActive(bool active);
    void slot_sliderReleased();
    void slot_sliderPresed();
    void slot_playClicked();
    void slot_stopClicked();
    void slot_quickClicked();
    void slot_slowClicked();
    void slot_saveClicked();
    void slot_captureClicked();
    void slot_openClicked();
    void slot_configClicked();

protected slots:
    void slot_setBtnCheck(Btn_Type_EX type, bool check) override;
    void slot_resetWnd() override;
    void slot_wndMesInfo(WndMessage_type type, int nParam1, QString strParam2) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The play controls are declared for a tool bar that these grids never
    // build; every use checks for them.
    QToolButton *m_configBtn = nullptr;
    QWidget *m_topToolBar = nullptr;
    QToolButton *m_openBtn = nullptr;
    QToolButton *m_saveBtn = nullptr;
    QToolButton *m_screenshotBtn = nullptr;
    QWidget *m_playToolBar = nullptr;
    QToolButton *m_playBtn = nullptr;
    QToolButton *m_stopBtn = nullptr;
    QLabel *m_playtime = nullptr;
    QToolButton *m_quickBtn = nullptr;
    QToolButton *m_slowBtn = nullptr;
    QSlider *m_playProgress = nullptr;
    QLabel *m_speed = nullptr;
    bool m_bSliderPressed = false;
};
