/*
 * Reduces the common video pane to one without a title strip: the strip gets no height, button
 * states are dropped, and most window messages go on to the base class. Progress and speed
 * messages are handled here and touch their controls only when those exist. The click slots answer
 * with a base signal that carries m_hWnd and a button code, so the receiver does the actual work.
 */
#include "cplayviewwidget.h"

#include <QLabel>
#include <QSlider>

CPlayViewWidget::CPlayViewWidget(QWidget *parent, int index, int sysVersion, int wndType)
    : CVideoWidget(parent, index, sysVersion, _WND_TYPE(wndType))
{
    ShowTitleWidget(false);
    m_TitleWidget->raise();
    m_TitleWidget->setFixedHeight(0);
}

void CPlayViewWidget::slot_setBtnCheck(Btn_Type_EX, bool) {}

void CPlayViewWidget::slot_resetWnd()
{
    CVideoWidget::slot_resetWnd();
}

void CPlayViewWidget::slot_wndMesInfo(WndMessage_type type, int nParam1, QString strParam2)
{
    // A position that arrives while the user holds the slider is dropped, so playback does not
    // pull the handle away.
    switch (type) {
    case Mes_Sliderpose:
        if (m_playProgress && !m_bSliderPressed)
            m_playProgress->setValue(nParam1);
        break;
    case Mes_SPeed:
        SetSpeed(nParam1);
        break;
    default:
        CVideoWidget::slot_wndMesInfo(type, nParam1, strParam2);
        break;
    }
}

void CPlayViewWidget::OnActive(bool active)
{
    CVideoWidget::OnActive(active, false);
}

// The speed is in units of 1/1024 of normal: 512 / 1024 shows as 1/2X and 4096 / 1024 as 4X. A
// value outside the list clears the label.
void CPlayViewWidget::SetSpeed(int speed)
{
    if (!m_playProgress || !m_speed)
        return;
    QString text;
    switch (speed) {
    case 128: text = tr("1/8X"); break;
    case 256: text = tr("1/4X"); break;
    case 512: text = tr("1/2X"); break;
    case 1024: text = tr("1X"); break;
    case 2048: text = tr("2X"); break;
    case 4096: text = tr("4X"); break;
    case 8192: text = tr("8X"); break;
    default: break;
    }
    m_speed->setText(text);
}

void CPlayViewWidget::slot_sliderPresed()
{
    m_bSliderPressed = true;
}

void CPlayViewWidget::slot_sliderReleased()
{
    // Cleared before the signal, so a position message sent in answer to it already moves the
    // slider again.
    m_bSliderPressed = false;
    emit sig_sliderMoved(m_playProgress ? m_playProgress->value() : 0);
}

void CPlayViewWidget::slot_playClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Play_EX);
}

void CPlayViewWidget::slot_stopClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Stop_EX);
}

void CPlayViewWidget::slot_quickClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Quick_EX);
}

void CPlayViewWidget::slot_slowClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Slow_EX);
}

void CPlayViewWidget::slot_saveClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Record_EX);
}

void CPlayViewWidget::slot_captureClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Capture_EX);
}

void CPlayViewWidget::slot_openClicked()
{
    emit sig_OnBtnClick(m_hWnd, Btn_Open_EX);
}

void CPlayViewWidget::slot_configClicked()
{
    // The pane is made known as the active one before the button is reported.
    emit sig_activWnd(m_hWnd);
    emit sig_OnBtnClick(m_hWnd, Btn_Config_EX);
}

void CPlayViewWidget::resizeEvent(QResizeEvent *event)
{
    // The strip has no height here; it need not follow the pane's width.
    QFrame::resizeEvent(event);
}

void CPlayViewWidget::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
}

void CPlayViewWidget::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
}
