/*
 * Turns clicks and selector changes into signals for the page, and shows the playback state that
 * comes back. Two numbers decide which tools are on show: the record panel mode (0 for "File", 1
 * for "Time") and the playback source in m_currentIndex, where 1 brings the download tools.
 * onPlayModeChanged and onPlaySourceChanged both apply them, so either may change first. The
 * constructor connects the record panel selector before filling it, so the widgets its handler
 * touches must be created earlier. m_nWndNum remembers the last split, so that the pane selector
 * can return to it from "Full Screen".
 */
#include "cplaybacktoolbtnpanel.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "playbacksearchform.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

using PlaybackSearchForm::scaled;

namespace {

constexpr int kNormalSpeed = 1024;

// The speed look of Slow (or Fast): the tool tip suffix and the picture
// prefix; an empty prefix leaves the style as it is.
struct SpeedLook
{
    // Counted so that 1024 is normal speed: 512 is half speed and 2048 is double.
    int speed;
    const char *suffix;
    const char *prefix;
};
const SpeedLook kSlowLooks[] = {
    {128, " X1/8", "Slow_1_8X_"}, {256, " X1/4", "Slow_1_4X_"}, {512, " X1/2", "Slow_1_2X_"}, {1024, "", "Slow"}};
const SpeedLook kFastLooks[] = {
    {1024, "", "Fast"}, {2048, " X2", "Fast_2X_"}, {4096, " X4", "Fast_4X_"}, {8192, " X8", "Fast_8X_"}};

// Returns the entry for exactly this speed, or null when the table has none, as for 2048 among the
// slow looks. The pointer leads into a static table and stays valid.
template <std::size_t N>
const SpeedLook *lookOf(const SpeedLook (&looks)[N], int speed)
{
    for (const SpeedLook &look : looks)
        if (look.speed == speed)
            return &look;
    return nullptr;
}

// The tool tip is set in every case, so a speed outside the table brings back the plain name. The
// picture then stays as it was, because there is no prefix to build a file name from. For Fast at
// 2048 the tip reads "Fast X2" and the pictures are Fast_2X_Normal.png and Fast_2X_Press.png.
void applySpeed(QAbstractButton *button, const QString &name, const SpeedLook *look)
{
    button->setToolTip(name + QLatin1String(look ? look->suffix : ""));
    if (!look)
        return;
    button->setStyleSheet(
        QStringLiteral("QToolButton{border:0px;border-image:url(%1/buttons/%2Normal.png)}"
                       "QToolButton:hover{border:0px;border-image:url(%1/buttons/%2Press.png);color:rgb(250,250,250)}"
                       "QToolButton:pressed{border:0px;border-image:url(%1/buttons/%2Press.png);color:rgb(250,250,250)}")
            .arg(CStyleManager::styleDir(), QLatin1String(look->prefix)));
}

} // namespace

CPlaybackToolBtnPanel::CPlaybackToolBtnPanel(QWidget *parent) : QWidget(parent)
{
    m_currentIndex = 1;
    m_synState = 0;
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_recordPanelCombo = new QComboBox(this);
    m_recordPanelCombo->setFixedSize(scaled(80), scaled(25));
    connect(m_recordPanelCombo, &QComboBox::currentIndexChanged, this,
            &CPlaybackToolBtnPanel::emitChangeRecordPanelType);
    connect(m_recordPanelCombo, &QComboBox::currentIndexChanged, this, &CPlaybackToolBtnPanel::onPlayModeChanged);
    connect(this, &CPlaybackToolBtnPanel::setCurrentIndex, m_recordPanelCombo, &QComboBox::setCurrentIndex);

    _checkSynPlay = new QCheckBox(tr("Sync Play"), this);
    _checkSynPlay->setFixedSize(scaled(100), scaled(25));
    connect(_checkSynPlay, &QCheckBox::stateChanged, this, &CPlaybackToolBtnPanel::changeSynPlayState);
    connect(_checkSynPlay, &QCheckBox::stateChanged, this, &CPlaybackToolBtnPanel::onSynPlayStateChanged);
    _checkSelectALl = new QCheckBox(tr("SelectAll"), this);
    _checkSelectALl->setFixedSize(scaled(80), scaled(25));
    connect(_checkSelectALl, &QCheckBox::stateChanged, this, &CPlaybackToolBtnPanel::changeSelectAllState);
    _downloadBtn = new QToolButton(this);
    _downloadBtn->setText(tr("Download"));
    _downloadBtn->setFixedSize(scaled(90), scaled(25));
    _downloadBtn->setObjectName(QStringLiteral("CommonToolButton"));
    connect(_downloadBtn, &QToolButton::clicked, this, &CPlaybackToolBtnPanel::download);
    // Must exist before the first addItem below: that call runs onPlayModeChanged, which uses this
    // label, both check boxes and the download button.
    _lableSpace = new QLabel(this);

    // Adding "File" makes it current, which hides "Sync Play" already.
    m_recordPanelCombo->addItem(tr("File"));
    m_recordPanelCombo->addItem(tr("Time"));

    // A plain frame: a group box keeps the skin's room for a title above its
    // contents even without one, which would push the buttons out below.
    auto *group = new QFrame(this);
    group->setObjectName(QStringLiteral("VToolBtnPanelGroup"));
    group->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    group->setFixedSize(scaled(400), scaled(52));
    group->setFocusPolicy(Qt::StrongFocus);
    auto *groupLayout = new QHBoxLayout(group);
    groupLayout->setContentsMargins(0, 2, 0, 2);
    // Has to be created before the loop, since makeControlButton adds each button to it.
    _controlBtnGroup = new QButtonGroup(this);
    // The position in this table is the button's id, so the order must follow the ControlButton
    // enum.
    const struct
    {
        const char *tip;
        const char *normal;
        const char *disabled;
        bool enabled;
    } kButtons[] = {
        {QT_TR_NOOP("Open File"), "/buttons/OpenFile.png", nullptr, true},
        {QT_TR_NOOP("Slow"), "/buttons/SlowNormal.png", "/buttons/SlowDisabled.png", true},
        {QT_TR_NOOP("Pre Frame"), "/buttons/PreFrameNormal.png", "/buttons/PreFrameDisabled.png", false},
        {QT_TR_NOOP("Play"), nullptr, nullptr, true},
        {QT_TR_NOOP("Next Frame"), "/buttons/NextFrameNormal.png", "/buttons/NextFrameDisabled.png", true},
        {QT_TR_NOOP("Fast"), "/buttons/FastNormal.png", "/buttons/FastDisabled.png", true},
        {QT_TR_NOOP("Stop"), "/buttons/StopNormal.png", "/buttons/StopDisabled.png", true},
    };
    for (int id = 0; id < int(std::size(kButtons)); ++id) {
        // Play has no picture names here; the null pointers become empty strings,
        // makeControlButton sets no icon, and the style sheet set below paints the button instead.
        QToolButton *button = makeControlButton(id, tr(kButtons[id].tip), QLatin1String(kButtons[id].normal),
                                                QLatin1String(kButtons[id].disabled));
        button->setParent(group);
        // Pre Frame starts disabled, which agrees with the starting source 1; onPlaySourceChanged
        // enables it for source 0.
        button->setEnabled(kButtons[id].enabled);
        groupLayout->addWidget(button);
    }
    QAbstractButton *play = _controlBtnGroup->button(Btn_Play);
    play->setCheckable(true);
    play->setChecked(true);
    play->setStyleSheet(playStyle(QStringLiteral("Play"), true));
    // Connected by name because the parent's class is not known here; Qt looks the slot up at run
    // time. Without a parent the panel's own onOpenFile takes the click.
    connect(_controlBtnGroup->button(Btn_OpenFile), SIGNAL(clicked()), parent ? parent : this, SLOT(onOpenFile()));
    connect(_controlBtnGroup->button(Btn_Slow), &QAbstractButton::clicked, this, &CPlaybackToolBtnPanel::slow);
    connect(_controlBtnGroup->button(Btn_PreFrame), &QAbstractButton::clicked, this, &CPlaybackToolBtnPanel::preFrame);
    connect(play, &QAbstractButton::clicked, this, &CPlaybackToolBtnPanel::playOrPause);
    connect(_controlBtnGroup->button(Btn_NextFrame), &QAbstractButton::clicked, this,
            &CPlaybackToolBtnPanel::nextFrame);
    connect(_controlBtnGroup->button(Btn_Fast), &QAbstractButton::clicked, this, &CPlaybackToolBtnPanel::fast);
    connect(_controlBtnGroup->button(Btn_Stop), &QAbstractButton::clicked, this, &CPlaybackToolBtnPanel::stop);
    // The panel listens to its own relayed signals, so whoever emits them need not know the
    // buttons. Both paused signals end in the same slot.
    connect(this, &CPlaybackToolBtnPanel::emitChangedPausedStyle, this, &CPlaybackToolBtnPanel::onPlayOrPauseState);
    connect(this, &CPlaybackToolBtnPanel::emitChangedPausedStyleFrame, this,
            &CPlaybackToolBtnPanel::onPlayOrPauseState);
    connect(this, &CPlaybackToolBtnPanel::emitChangedStopedStyle, _controlBtnGroup->button(Btn_Stop),
            &QAbstractButton::setEnabled);

    comboboxWndMode = new QComboBox(this);
    comboboxWndMode->setFixedSize(scaled(80), scaled(25));
    for (const char *item : {QT_TR_NOOP("Split 1"), QT_TR_NOOP("Split 4"), QT_TR_NOOP("Split 9"),
                             QT_TR_NOOP("Split 16"), QT_TR_NOOP("Full Screen")})
        comboboxWndMode->addItem(tr(item));
    // Set before the connection below, so choosing "Split 4" at the start sends no
    // changeWindowMode. m_nWndNum gets the same index by hand.
    comboboxWndMode->setCurrentIndex(1);
    m_nWndNum = 1;
    connect(comboboxWndMode, &QComboBox::currentIndexChanged, this, &CPlaybackToolBtnPanel::onWndModeChanged);
    connect(this, &CPlaybackToolBtnPanel::setCurWndMode, comboboxWndMode, &QComboBox::setCurrentIndex);

    layout->addWidget(m_recordPanelCombo, 0, Qt::AlignBottom);
    layout->addSpacing(10);
    layout->addWidget(_checkSynPlay, 0, Qt::AlignBottom);
    layout->addWidget(_checkSelectALl, 0, Qt::AlignBottom);
    layout->addSpacing(10);
    layout->addWidget(_downloadBtn, 0, Qt::AlignBottom);
    // One expanding filler on each side of the button group shares the spare width, which keeps
    // the group near the middle.
    for (int side = 0; side < 2; ++side) {
        auto *filler = new QFrame(this);
        filler->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(filler);
        if (side == 0)
            layout->addWidget(group);
    }
    _lableSpace->setFixedWidth(scaled(100));
    layout->addWidget(_lableSpace);
    layout->addWidget(comboboxWndMode, 0, Qt::AlignBottom);
}

// Creates the button as a child of the panel and registers it under `id`; the caller moves it into
// its frame. An empty `normal` means no icon at all, and an empty `disabled` leaves the greyed
// picture to Qt.
QToolButton *CPlaybackToolBtnPanel::makeControlButton(int id, const QString &tip, const QString &normal,
                                                      const QString &disabled)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("VToolBtn"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const QSize size(scaled(48), scaled(48));
    button->setFixedSize(size);
    button->setIconSize(size);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolTip(tip);
    if (!normal.isEmpty()) {
        QIcon icon;
        icon.addFile(CStyleManager::picturePath(normal), QSize(), QIcon::Normal, QIcon::Off);
        if (!disabled.isEmpty())
            icon.addFile(CStyleManager::picturePath(disabled), QSize(), QIcon::Disabled, QIcon::Off);
        button->setIcon(icon);
    }
    _controlBtnGroup->addButton(button, id);
    return button;
}

QAbstractButton *CPlaybackToolBtnPanel::controlButton(int id) const
{
    return _controlBtnGroup->button(id);
}

// With checkedOnly the first rule applies only to the checked button. All four values go into one
// arg() call, which fills the markers in a single pass, so a percent sign in the style directory
// is not taken for a marker.
QString CPlaybackToolBtnPanel::playStyle(const QString &look, bool checkedOnly) const
{
    return QStringLiteral("QToolButton%3{border:0px;border-image:url(%1/buttons/%2Normal.png)%4}"
                          "QToolButton:hover{border:0px;border-image:url(%1/buttons/%2Normal.png);color:rgb(250,250,250)}"
                          "QToolButton:pressed{border:0px;border-image:url(%1/buttons/%2Normal.png);color:rgb(250,250,250)}")
        .arg(CStyleManager::styleDir(), look, checkedOnly ? QStringLiteral(":checked") : QString(),
             checkedOnly ? QString() : QStringLiteral(";"));
}

// Goes through the signal to the selector, so a real change of index also runs onPlayModeChanged
// and tells the page.
void CPlaybackToolBtnPanel::setModeIndex(int index)
{
    emit setCurrentIndex(index);
}

// True means that the pane is playing: the button then offers "Pause" and is checked. False brings
// the Play look back.
void CPlaybackToolBtnPanel::onPlayOrPauseState(bool bPause)
{
    QAbstractButton *play = _controlBtnGroup->button(Btn_Play);
    play->setToolTip(bPause ? tr("Pause") : tr("Play"));
    // The group is exclusive, which would keep its checked button checked.
    _controlBtnGroup->setExclusive(false);
    play->setChecked(bPause);
    _controlBtnGroup->setExclusive(true);
    play->setStyleSheet(playStyle(bPause ? QStringLiteral("Pause") : QStringLiteral("Play"), bPause));
}

void CPlaybackToolBtnPanel::onSlowedSpeed(int speed)
{
    applySpeed(_controlBtnGroup->button(Btn_Slow), tr("Slow"), lookOf(kSlowLooks, speed));
}

void CPlaybackToolBtnPanel::onFastedSpeed(int speed)
{
    applySpeed(_controlBtnGroup->button(Btn_Fast), tr("Fast"), lookOf(kFastLooks, speed));
}

// Mode 1 is "Time" and shows "Sync Play"; mode 0 is "File" and shows the download tools, but only
// while the source is 1.
void CPlaybackToolBtnPanel::onPlayModeChanged(int mode)
{
    _checkSynPlay->setVisible(mode == 1);
    _lableSpace->setVisible(true);
    const bool fileTools = mode == 0 && m_currentIndex == 1;
    _downloadBtn->setVisible(fileTools);
    _checkSelectALl->setVisible(fileTools);
}

// Source 0 allows stepping back, source 1 allows downloads. The buttons are first set for the
// plain case, then source 1 narrows or adds to it.
void CPlaybackToolBtnPanel::onPlaySourceChanged(int source)
{
    m_currentIndex = source;
    _controlBtnGroup->button(Btn_PreFrame)->setEnabled(source == 0);
    _controlBtnGroup->button(Btn_NextFrame)->setEnabled(true);
    _downloadBtn->hide();
    _checkSelectALl->hide();
    if (source == 1) {
        // Under synchronous play a single pane of source 1 may not step forward.
        if (m_synState != 0)
            _controlBtnGroup->button(Btn_NextFrame)->setEnabled(false);
        // A hidden "Sync Play" box stands for the "File" mode. isHidden is asked because isVisible
        // would also be false while the whole page is not on show.
        if (_checkSynPlay->isHidden()) {
            _downloadBtn->show();
            _checkSelectALl->show();
        }
    }
}

// Runs the source rules again, because the state of Next Frame depends on this value.
void CPlaybackToolBtnPanel::onSynPlayStateChanged(int state)
{
    m_synState = state;
    onPlaySourceChanged(m_currentIndex);
}

// Indexes 0 to 3 stand for square splits, so index 2 gives (2 + 1) * (2 + 1) = 9 panes. Index 4
// asks for full screen instead.
void CPlaybackToolBtnPanel::onWndModeChanged(int index)
{
    constexpr int kFullScreen = 4;
    if (index < 0 || index > kFullScreen)
        return;
    if (index == kFullScreen) {
        // m_nWndNum is left alone here, so it still names the split that was in use before.
        emit emitMaximizeWindow(true);
        return;
    }
    m_nWndNum = index;
    emit changeWindowMode((index + 1) * (index + 1));
}

// On leaving full screen the selector moves from "Full Screen" to the entry for nMode. That change
// runs onWndModeChanged, which sends the pane count out again: 9 gives index 2, and index 2 gives
// 9 panes. A mode not listed falls back to "Split 1".
void CPlaybackToolBtnPanel::onFullScreenChanged(bool bFull, int nMode)
{
    if (bFull)
        return;
    const int index = nMode == 4 ? 1 : nMode == 9 ? 2 : nMode == 16 ? 3 : 0;
    comboboxWndMode->setCurrentIndex(index);
}

// Puts the selector back on the remembered split; after "Split 9" and then "Full Screen" that is
// index 2.
void CPlaybackToolBtnPanel::onSetWndModeNum()
{
    emit setCurWndMode(m_nWndNum);
}

void CPlaybackToolBtnPanel::onOpenFile()
{
    QString path;
    // A test can supply the path, in which case no dialog opens.
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else
        path = QFileDialog::getOpenFileName(this, tr("Open File"), QDir::currentPath(),
                                            tr("Record File") + QStringLiteral("(*.h264 *.h265 *.h265x *.avi)"));
    if (path.isEmpty())
        return;
    // Counts bytes in the local encoding, not characters, as one character may take several bytes.
    // A path of 107 bytes passes and one of 108 is refused.
    if (LocalText::toLocal8(path).size() > kMaxPathBytes) {
        FancyMessageBox::showMessage(tr("Open file failed, the record file path was too long"));
        return;
    }
    emit emitPlayLocalFile(path);
}
