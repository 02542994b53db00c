/*
 * Builds three small panes on CVideoWidget, two of which add a stop button to the title strip. The
 * base constructor has already made the strip, its layout and the pane handle, so the constructors
 * here only append to them. A click on the button runs the pane's stop slot, which reports the
 * pane handle and the stop code through the base signals.
 */
#include "ctourviewwidget.h"

#include "core/localtext.h"
#include "panescale.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace {
constexpr int kCloseButtonPx = 18;
// Lies below the level 6 from which CVideoWidget sets the translucent attribute on the title
// strip.
constexpr int kStandaloneStyleLevel = 5;
} // namespace

CTourViewWidget::CTourViewWidget(QWidget *parent, int index, int sysVersion, int wndType)
    : CVideoWidget(parent, index, sysVersion, _WND_TYPE(wndType))
{
    m_btnStop = new QToolButton(m_TitleWidget);
    m_btnStop->setMaximumSize(PaneScale::px(kCloseButtonPx), PaneScale::px(kCloseButtonPx));
    m_btnStop->setFocusPolicy(Qt::TabFocus);
    m_btnStop->setToolTip(tr("Close"));
    m_btnStop->setIcon(QIcon(QStringLiteral(":/resources/images/close.png")));
    // The label added by the base takes the spare width, so the button ends up after it at the far
    // end of the strip.
    m_hLayout->addWidget(m_btnStop);
    m_TitleWidget->raise();
    connect(m_btnStop, &QToolButton::clicked, this, &CTourViewWidget::slot_onStopClick);
}

// Activation goes out before the button code, as in CVideoWidget::clicked, so a directly connected
// owner has already switched to this pane when it handles the stop.
void CTourViewWidget::slot_onStopClick()
{
    emit sig_activWnd(m_hWnd);
    emit sig_OnBtnClick(m_hWnd, Btn_Stop_EX);
}

void CTourViewWidget::OnActive(bool active, bool)
{
    CVideoWidget::OnActive(active, false);
    // Runs even when the base returned early for an unchanged state, so a strip hidden together
    // with the pane comes back on the next call with active true.
    m_TitleWidget->setVisible(m_bActive);
}

void CTourViewWidget::showEvent(QShowEvent *) {}

CAlarmWidget::CAlarmWidget(QWidget *parent, int index)
    : CVideoWidget(parent, index, kStandaloneStyleLevel, Monitor_Wnd)
{
    m_btnStop = new QToolButton(m_TitleWidget);
    m_btnStop->setMaximumSize(kCloseButtonPx, kCloseButtonPx);
    m_btnStop->setFocusPolicy(Qt::TabFocus);
    m_btnStop->setStyleSheet(LocalText::fromLocal8(
        "QToolButton{border:0px;background-image:url(:/resources/images/stop.png);}"
        "QToolButton:pressed{border:0px;background-image:url(:/resources/images/stop.png);}"
        "QToolButton:hover{border:1px solid #cccccc;border-radius:3px;}"));
    m_hLayout->addWidget(m_btnStop);
    connect(m_btnStop, &QToolButton::clicked, this, &CAlarmWidget::slot_onStopClick);
}

void CAlarmWidget::slot_onStopClick()
{
    emit sig_activWnd(m_hWnd);
    emit sig_OnBtnClick(m_hWnd, Btn_Stop_EX);
}

// A separate one-argument overload, not an override: a two-argument call still reaches the base
// version.
void CAlarmWidget::OnActive(bool active)
{
    CVideoWidget::OnActive(active, false);
}

void CAlarmWidget::slot_setBtnCheck(Btn_Type_EX type, bool check)
{
    CVideoWidget::slot_setBtnCheck(type, check);
}

void CAlarmWidget::slot_resetWnd()
{
    CVideoWidget::slot_resetWnd();
}

void CAlarmWidget::slot_wndMesInfo(WndMessage_type type, int nParam1, QString strParam2)
{
    CVideoWidget::slot_wndMesInfo(type, nParam1, strParam2);
}

CDecoderWidget::CDecoderWidget(QWidget *parent, int index)
    : CVideoWidget(parent, index, kStandaloneStyleLevel, Monitor_Wnd)
{
}
