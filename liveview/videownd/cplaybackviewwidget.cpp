/*
 * Adds an info label and the snapshot, audio and close buttons to the base pane's title strip, for
 * playback and for other pane types that share the class. Clicks go to the inherited clicked()
 * with a button code, and the audio check mark is set from outside through slot_setBtnCheck().
 */
#include "cplaybackviewwidget.h"
#include "core/debuglog.h"

#include "panebuttons.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int kButtonPx = 20;
constexpr int kCloseButtonPx = 18;
} // namespace

CPlayBackViewWidget::CPlayBackViewWidget(QWidget *parent, int index, int sysVersion, int wndType)
    : CVideoWidget(parent, index, sysVersion, _WND_TYPE(wndType))
{
    using PaneButtons::Look;
    m_labelStereoMatch = PaneButtons::makeInfoLabel(m_TitleWidget);
    m_hLayout->addWidget(m_labelStereoMatch);
    m_btnSnap = PaneButtons::make(m_TitleWidget, Look{"Snapshot_Btn", "snapshot.png", "snapshot2.png", "snapshot2.png"},
                                  tr("Snapshot"), kButtonPx, true);
    m_hLayout->addWidget(m_btnSnap);
    m_btnAudio = PaneButtons::make(m_TitleWidget, Look{"Audio_Btn", "unaudio.png", "audio.png", "audio.png"},
                                   tr("Audio"), kButtonPx, false);
    m_btnAudio->setCheckable(true);
    m_hLayout->addWidget(m_btnAudio);
    m_btnStop = PaneButtons::make(m_TitleWidget, Look{"Close_Btn", "close.png", "close.png", "close.png"},
                                  tr("Close"), kCloseButtonPx, false);
    m_hLayout->addWidget(m_btnStop);

    // Other pane types get the same widgets, only hidden, so the slots below can use the button
    // pointers whatever the type.
    if (wndType != Playback_Wnd) {
        m_btnSnap->hide();
        m_btnAudio->hide();
        m_TitleWidget->hide();
    }
    // Stopping a playback belongs to the playback page's own controls.
    m_btnStop->hide();

    connect(m_btnSnap, &QToolButton::clicked, this, &CPlayBackViewWidget::slot_onCaptureClick);
    connect(m_btnStop, &QToolButton::clicked, this, &CPlayBackViewWidget::slot_onStopClick);
    connect(m_btnAudio, &QToolButton::clicked, this, &CPlayBackViewWidget::slot_onAudioClick);
    // The label is the connection's context object, so the connection ends with it and the
    // captured pointer is not used afterwards.
    connect(m_frame, &QSubWidget::sig_setText, m_labelStereoMatch,
            [label = m_labelStereoMatch](const QString &text) { PaneButtons::showInfoText(label, text); });
}

CPlayBackViewWidget::~CPlayBackViewWidget()
{
    qCDebug(lcLiveView) << "CPlayBackViewWidget Delete**************************************";
}

void CPlayBackViewWidget::slot_onStopClick()
{
    clicked(Btn_Stop_EX);
}

void CPlayBackViewWidget::slot_onCaptureClick()
{
    clicked(Btn_Capture_EX);
}

void CPlayBackViewWidget::slot_onAudioClick()
{
    clicked(Btn_Audio_EX);
}

void CPlayBackViewWidget::slot_setBtnCheck(Btn_Type_EX type, bool check)
{
    // Audio is the only checkable button here; other types, such as record, are ignored.
    if (type == Btn_Audio_EX)
        m_btnAudio->setChecked(check);
}

void CPlayBackViewWidget::slot_resetWnd()
{
    m_btnAudio->setChecked(false);
    CVideoWidget::slot_resetWnd();
}

void CPlayBackViewWidget::OnActive(bool active, bool)
{
    // The second argument is dropped, and the base class is given false whatever the caller
    // passed.
    CVideoWidget::OnActive(active, false);
}

// None of these four calls the base class. Unlike in the live pane, showing this pane does not
// bring the title strip back by itself.
void CPlayBackViewWidget::showEvent(QShowEvent *) {}

void CPlayBackViewWidget::hideEvent(QHideEvent *) {}

void CPlayBackViewWidget::enterEvent(QEnterEvent *) {}

void CPlayBackViewWidget::leaveEvent(QEvent *) {}
