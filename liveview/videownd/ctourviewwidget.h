// Small panes: the tour pane of the tour and alarm link project editors
// (a close button shown on the active pane only), and the alarm and decoder
// panes, which no grid builds.
#pragma once

#include "cvideowidget.h"

class QToolButton;

class CTourViewWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CTourViewWidget(QWidget *parent, int index, int sysVersion, int wndType);

public slots:
    void slot_onStopClick();
    void OnActive(bool active, bool show) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QToolButton *m_btnStop = nullptr;
};

class CAlarmWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CAlarmWidget(QWidget *parent, int index);

    using CVideoWidget::OnActive;

public slots:
    void slot_onStopClick();
    virtual void OnActive(bool active);
    void slot_setBtnCheck(Btn_Type_EX type, bool check) override;
    void slot_resetWnd() override;
    void slot_wndMesInfo(WndMessage_type type, int nParam1, QString strParam2) override;

private:
    QToolButton *m_btnStop = nullptr;
};

class CDecoderWidget : public CVideoWidget
{
    Q_OBJECT

public:
    CDecoderWidget(QWidget *parent, int index);
};
