/*
 * Builds the live controls into the title strip that the base pane provides and decides which of
 * them are shown at the current width. Button clicks leave as signals or through the inherited
 * clicked(), while state comes back through slot_setBtnCheck(), OnChangeProportion() and
 * SetFishEyeEnable(). fitTitleStrip() is the common end of whatever changes the strip's needs: a
 * new info text, a new proportion, another fisheye type, or the strip being resized or shown.
 * m_bFishWanted and m_bHide remember what was asked for, as the widgets' own visibility may differ
 * from it.
 */
#include "cmonitorwidget.h"

#include "panebuttons.h"
#include "panescale.h"
#include "shell/cstylemanager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
constexpr int kButtonPx = 20;
constexpr int kFishMinWidth = 20;
constexpr int kFishMaxWidth = 80;
constexpr int kProportionMinPx = 30;
constexpr int kProportionMaxPx = 100;
constexpr int kWallMode = 4;
constexpr int kLastCeilingMode = 3;
const char *const kComboStyle = "QComboBox{background-color:transparent;color:rgb(0,255,0);}";
// Indexed by the fisheye type, so kLastCeilingMode must stay the last index of this array.
const char *const kCeilingModes[] = {"1O+3R", "4R", "2P", "1O"};

// What the title strip's combos add to the common look: no frame, padding or
// least height of the application's combos, which would not fit the strip
// and leave no room for the chosen text.
// The chevron is the strip's own, green as the text: the application's
// arrow is drawn for input fields and may vanish on the dark strip.
const char *const kComboFit = "QComboBox{border:none;padding:0px 2px;min-height:0px;}"
                              "QComboBox::drop-down{width:10px;border:none;}"
                              "QComboBox::down-arrow{image:url(%1/VideoWnd/stream_arrow.png);width:%2px;height:%2px;}";
constexpr int kChevronPx = 8;

void prepareCombo(QComboBox *box, const QString &tip)
{
    box->setToolTip(tip);
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // The arg() calls fill the lowest marker first: %1 takes the style directory, then both %2
    // take the scaled chevron size. Keep the calls in this order.
    box->setStyleSheet(QLatin1String(kComboStyle)
                       + QString::fromLatin1(kComboFit).arg(CStyleManager::styleDir()).arg(PaneScale::px(kChevronPx)));
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedHeight(PaneScale::px(QSubWidget::kTitleHeightPx));
}

// A combo of the strip keeps room for the text it shows.
void keepRoomForText(QComboBox *box, int leastPx)
{
    const auto fit = [box, leastPx] {
        // The 16 extra pixels hold the padding (2 on each side) and the 10-pixel drop-down from
        // kComboFit. A text 40 wide with a least width of 30 gives 56.
        box->setMinimumWidth(qMax(leastPx, box->fontMetrics().horizontalAdvance(box->currentText()) + 16));
    };
    QObject::connect(box, &QComboBox::currentIndexChanged, box, fit);
    // The signal reports later changes only, so the text already chosen is measured here; the box
    // must be filled before this function is called.
    fit();
}

// The least width the strip's layout gives a control.
int leastWidth(const QWidget *w)
{
    // An explicit minimum wins. Without one, a control whose policy lets it shrink counts with its
    // minimum size hint and others with their full size hint; the maximum width caps the result.
    int least = w->minimumWidth();
    if (least <= 0)
        least = (w->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag) ? w->minimumSizeHint().width()
                                                                                 : w->sizeHint().width();
    return qMin(least, w->maximumWidth());
}
} // namespace

CMonitorWidget::CMonitorWidget(QWidget *parent, int index, int sysVersion)
    : CVideoWidget(parent, index, sysVersion, Monitor_Wnd)
{
    m_bHide = false;

    m_labelStereoMatch = PaneButtons::makeInfoLabel(m_TitleWidget);
    m_hLayout->addWidget(m_labelStereoMatch);

    m_cmbFishMode = new QComboBox(m_TitleWidget);
    prepareCombo(m_cmbFishMode, tr("Fish Mode"));
    m_cmbFishMode->setMinimumWidth(kFishMinWidth);
    m_cmbFishMode->setMaximumWidth(kFishMaxWidth);
    m_cmbFishMode->view()->setFixedWidth(kFishMaxWidth);
    m_cmbFishMode->setCurrentIndex(0);
    m_cmbFishMode->hide();
    m_hLayout->addWidget(m_cmbFishMode);

    m_bChangeProportionByOpen = false;

    m_cmbProportion = new QComboBox(m_TitleWidget);
    prepareCombo(m_cmbProportion, tr("Video Proportion"));
    m_cmbProportion->addItems({tr("Auto"), tr("Original"), tr("4:3"), tr("16:9")});
    keepRoomForText(m_cmbProportion, PaneScale::px(kProportionMinPx));
    m_cmbProportion->setMaximumWidth(PaneScale::px(kProportionMaxPx));
    m_cmbProportion->view()->setFixedWidth(PaneScale::px(kProportionMaxPx));
    m_cmbProportion->setCurrentIndex(0);
    m_hLayout->addWidget(m_cmbProportion);

    using PaneButtons::Look;
    m_btnRecord = PaneButtons::make(m_TitleWidget, Look{"Record_Btn", "unrecord.png", "record.png", "record.png"},
                                    tr("Record"), kButtonPx, true);
    m_btnRecord->setCheckable(true);
    m_btnSnap = PaneButtons::make(m_TitleWidget, Look{"Snapshot_Btn", "snapshot.png", "snapshot2.png", "snapshot2.png"},
                                  tr("Snapshot"), kButtonPx, true);
    m_btnAudio = PaneButtons::make(m_TitleWidget, Look{"Audio_Btn", "unaudio.png", "audio.png", "audio.png"},
                                   tr("Audio"), kButtonPx, true);
    m_btnAudio->setCheckable(true);
    m_btnPtz = PaneButtons::make(m_TitleWidget, Look{"PTZ_Btn", "ptz.png", "ptz2.png", "ptz2.png"}, tr("PTZ"),
                                 kButtonPx, true);
    m_btnColor = PaneButtons::make(m_TitleWidget, Look{"Color_Btn", "color.png", "color2.png", "color2.png"},
                                   tr("Video Color"), kButtonPx, true);
    m_btnColor->setFixedSize(PaneScale::px(kButtonPx), PaneScale::px(kButtonPx));
    m_btnStop = PaneButtons::make(m_TitleWidget, Look{"Close_Btn", "close.png", "close.png", "close.png"},
                                  tr("Close"), kButtonPx, false);
    for (QToolButton *button : {m_btnRecord, m_btnSnap, m_btnAudio, m_btnPtz, m_btnColor, m_btnStop})
        m_hLayout->addWidget(button);

    m_TitleWidget->setFixedHeight(PaneScale::px(QSubWidget::kTitleHeightPx));
    m_TitleWidget->raise();
    m_TitleWidget->hide();
    m_frame->setSizePolicy(QSizePolicy::Expanding, m_frame->sizePolicy().verticalPolicy());

    // Connected after the boxes are filled, so their starting selection is not reported as a
    // choice.
    connect(m_cmbFishMode, &QComboBox::currentIndexChanged, this, &CVideoWidget::slot_OnChangeFishMode);
    connect(m_cmbProportion, &QComboBox::currentIndexChanged, this, &CVideoWidget::slot_OnChangeProtortion);
    connect(m_btnRecord, &QToolButton::clicked, this, &CMonitorWidget::slot_onRecordClick);
    connect(m_btnSnap, &QToolButton::clicked, this, &CMonitorWidget::slot_onCaptureClick);
    connect(m_btnAudio, &QToolButton::clicked, this, &CMonitorWidget::slot_onAudioClick);
    connect(m_btnPtz, &QToolButton::clicked, this, &CMonitorWidget::onPtzClick);
    connect(m_btnColor, &QToolButton::clicked, this, &CMonitorWidget::onColorClick);
    connect(m_btnStop, &QToolButton::clicked, this, &CMonitorWidget::slot_onStopClick);
    connect(this, &CVideoWidget::hideFunction, this, &CMonitorWidget::hideWndTitle);
    connect(m_frame, &QSubWidget::sig_setText, this, [this](const QString &text) {
        PaneButtons::showInfoText(m_labelStereoMatch, text);
        fitTitleStrip();
    });
    // The proportion box grows to its text: the strip is laid out again.
    connect(m_cmbProportion, &QComboBox::currentIndexChanged, this, &CMonitorWidget::fitTitleStrip);
}

void CMonitorWidget::fitTitleStrip()
{
    // In the order they give way when the strip cannot hold them all; the
    // title label gives its room first, down to nothing (its tool tip keeps
    // the whole text).
    const struct
    {
        QWidget *w;
        // Whether the part should show if there is room, not whether it shows now.
        bool wanted;
    } parts[] = {
        {m_labelStereoMatch, !m_labelStereoMatch->text().isEmpty()},
        {m_cmbFishMode, m_bFishWanted},
        {m_cmbProportion, true},
        {m_btnRecord, true},
        {m_btnAudio, true},
        {m_btnSnap, true},
        {m_btnColor, true},
        {m_btnPtz, true},
        {m_btnStop, true},
    };
    // A strip not on screen has no width of its own yet: it keeps every part
    // it wants and is fitted when it is shown or resized.
    if (!m_TitleWidget->isVisible()) {
        // isHidden() tells whether the part itself was hidden, whereas isVisible() would be false
        // for each part while the strip is off screen. It equals wanted just when the state has to
        // be flipped.
        for (const auto &part : parts)
            if (part.w->isHidden() == part.wanted)
                part.w->setVisible(part.wanted);
        return;
    }
    const int spacing = qMax(0, m_hLayout->spacing());
    int need = 0;
    // Sums the room for the wanted parts, then the loop below drops them from the top of the list
    // until the rest fits. With spacing 4, a proportion box of 56 and six buttons of 20 need 60 +
    // 144 = 204; in a strip of 150 the box goes, 144 is left and the buttons stay.
    for (const auto &part : parts)
        if (part.wanted)
            need += leastWidth(part.w) + spacing;
    const int room = m_TitleWidget->width();
    for (const auto &part : parts) {
        bool show = part.wanted;
        if (show && need > room) {
            need -= leastWidth(part.w) + spacing;
            show = false;
        }
        if (part.w->isHidden() == show)
            part.w->setVisible(show);
    }
}

bool CMonitorWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Qt marks a widget visible before it sends the Show event, so fitTitleStrip() already takes
    // its measuring path here. The event still goes on to the base class. This depends on the pane
    // being installed as an event filter on the strip.
    if (watched == m_TitleWidget && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitTitleStrip();
    return CVideoWidget::eventFilter(watched, event);
}

void CMonitorWidget::hideWndTitle(bool hide)
{
    // Kept so that showEvent() can apply the same choice when the pane is shown again.
    m_bHide = hide;
    m_TitleWidget->setVisible(!hide);
}

void CMonitorWidget::slot_onRecordClick()
{
    // The record and audio buttons are checkable, so Qt has already flipped their look by the time
    // these slots run. slot_setBtnCheck() sets the look to the real state, and setChecked() emits
    // no clicked(), so this does not loop back.
    clicked(Btn_Record_EX);
}

void CMonitorWidget::slot_onCaptureClick()
{
    clicked(Btn_Capture_EX);
}

void CMonitorWidget::slot_onAudioClick()
{
    clicked(Btn_Audio_EX);
}

void CMonitorWidget::slot_onStopClick()
{
    clicked(Btn_Stop_EX);
}

void CMonitorWidget::onPtzClick()
{
    // The order matters: directly connected slots that activate this pane finish before the PTZ
    // signal goes out. onColorClick() does the same.
    emit sig_activWnd(m_hWnd);
    emit sig_onPtzClicked();
}

void CMonitorWidget::onShowPtzWidget(bool show)
{
    // A request to hide is ignored. The signal differs from the one onPtzClick() sends.
    if (show)
        emit sig_ptzBtnClicked();
}

void CMonitorWidget::onColorClick()
{
    emit sig_activWnd(m_hWnd);
    emit sig_colorBtnClicked();
}

void CMonitorWidget::slot_setBtnCheck(Btn_Type_EX type, bool check)
{
    if (type == Btn_Audio_EX)
        m_btnAudio->setChecked(check);
    else if (type == Btn_Record_EX)
        m_btnRecord->setChecked(check);
}

void CMonitorWidget::slot_resetWnd()
{
    // Only the audio button is cleared here; the record button keeps its check.
    m_btnAudio->setChecked(false);
    CVideoWidget::slot_resetWnd();
}

void CMonitorWidget::OnActive(bool active, bool)
{
    CVideoWidget::OnActive(active, false);
}

void CMonitorWidget::OnChangeProportion(int index)
{
    // Set before the index, since setCurrentIndex() runs connected slots at once and they can then
    // read changeProportionByOpen(). If the index is already current, no signal comes but the flag
    // is still set.
    m_bChangeProportionByOpen = true;
    m_cmbProportion->setCurrentIndex(index);
}

void CMonitorWidget::SetFishEyeEnable(bool visible, int type)
{
    m_bFishWanted = visible && type != -1;
    m_cmbFishMode->setVisible(visible);
    // Filling the list is no choice of the user's.
    disconnect(m_cmbFishMode, &QComboBox::currentIndexChanged, this, &CVideoWidget::slot_OnChangeFishMode);
    m_cmbFishMode->clear();
    if (type == -1) {
        m_cmbFishMode->hide();
    } else if (type >= 0 && type <= kLastCeilingMode) {
        // For a ceiling type the list index is the type itself: type 2 selects "2P". The wall
        // type, 4, has a single entry and so uses index 0. Another type leaves the list empty.
        for (const char *mode : kCeilingModes)
            m_cmbFishMode->addItem(tr("Ceil") + QLatin1Char('_') + QLatin1String(mode));
        m_cmbFishMode->setCurrentIndex(type);
    } else if (type == kWallMode) {
        m_cmbFishMode->addItem(tr("Wall") + QStringLiteral("_P180"));
        m_cmbFishMode->setCurrentIndex(0);
    }
    // No branch above may return early, or the user's later choices would go unreported. While
    // disconnected, clear() and the first addItem() can change the index without being taken for a
    // choice.
    connect(m_cmbFishMode, &QComboBox::currentIndexChanged, this, &CVideoWidget::slot_OnChangeFishMode);
    fitTitleStrip();
}

void CMonitorWidget::showEvent(QShowEvent *)
{
    // The strip returns only if the frame's status is set and hideWndTitle() has not hidden it.
    if (m_frame->GetWndStatus())
        m_TitleWidget->setVisible(!m_bHide);
}

// This and the next two overrides do not call the base class, so its handling of hide, enter and
// leave does not run for this pane.
void CMonitorWidget::hideEvent(QHideEvent *) {}

void CMonitorWidget::enterEvent(QEnterEvent *) {}

void CMonitorWidget::leaveEvent(QEvent *) {}
