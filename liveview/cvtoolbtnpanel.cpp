/*
 * Builds the whole strip once in the constructor; after that it only passes values between its
 * controls, its volume record and its signals. Button ids carry the meaning of a click: a split id
 * passes through onGroupBtnClicked(), which may refuse it, while a function id is forwarded
 * unchanged. Volume runs both ways through m_volume: UpdateDevVolume() copies a record in and
 * shows it, slider moves write into the same record, and releasing the slider emits a signal
 * without a value. The tour state comes in through a signal of the panel itself, which the
 * constructor connects to the panel's own slot.
 */
#include "cvtoolbtnpanel.h"

#include "cwrapstriplayout.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/recordflag.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>
#include <cstring>

namespace {
constexpr int kRowMarginTopBottomPx = 5;
constexpr int kRowSpacingPx = 6;
constexpr int kSplitGroupMinWidthPx = 360;
constexpr int kGroupSpacingPx = 10;
constexpr int kGroupMarginTopBottomPx = 4;
constexpr int kFunctionGroupMarginSidePx = 20;
constexpr int kVolumeGroupMarginSidePx = 10;
constexpr int kVolumeSpacingPx = 5;
constexpr int kSpacerWidthPx = 30;
constexpr int kSpacerHeightPx = 10;
constexpr int kButtonWidthPx = 30;
constexpr int kButtonHeightPx = 26;
constexpr int kComboWidthPx = 80;
constexpr int kComboHeightPx = 25;
constexpr int kSoundIconPx = 20;
constexpr int kSliderWidthPx = 70;
constexpr int kSliderHeightPx = 22;
constexpr int kVolumeLabelWidthPx = 30;

const char *const kGroupName = "VToolBtnPanelGroup";
const char *const kButtonName = "VToolBtn";

// The product is cut, not rounded: at a scale of 1.25, 30 becomes 37 (37.5) and 5 becomes 6
// (6.25).
int scaled(int designPx)
{
    return int(float(designPx) * CMainIni::GetGuiScale());
}

// A blank of exactly this size, since the fixed size overrules the policy. The size is taken as it
// is, so a caller that wants it scaled must scale it first.
QFrame *spacerFrame(QWidget *parent, QSize size)
{
    auto *frame = new QFrame(parent);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    frame->setFixedSize(size);
    return frame;
}

QString buttonPicture(const QString &name)
{
    return CStyleManager::picturePath(QStringLiteral("/buttons/%1.png").arg(name));
}
} // namespace

CVToolBtnPanel::CVToolBtnPanel(const int *modes, int count, QWidget *parent, int hideFunctions)
    : QWidget(parent)
{
    // The record is a plain C struct without a constructor of its own; zeroing it gives
    // getVolumeConfig() defined contents before the first UpdateDevVolume().
    std::memset(&m_volume, 0, sizeof m_volume);
    const bool functions = hideFunctions == 0;

    // The groups stand in one row, the function and volume groups at its
    // right end; a strip too narrow for that (the main window at its
    // smallest) puts them in a second row instead of cutting them off.
    auto *row = new CWrapStripLayout(this, scaled(kRowSpacingPx), scaled(kSpacerWidthPx));
    row->setContentsMargins(0, kRowMarginTopBottomPx, 0, kRowMarginTopBottomPx);
    // Item 0 is the split box, so whatever follows it goes to the right end: the function box when
    // there is one, and the volume box. The order of the row->addWidget() calls below therefore
    // decides which groups are pushed.
    row->setPushIndex(1);

    // The split layouts.
    auto *splitBox = new QGroupBox(this);
    splitBox->setObjectName(QLatin1String(kGroupName));
    splitBox->setMinimumWidth(scaled(kSplitGroupMinWidthPx));
    splitBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    auto *splitRow = new QHBoxLayout(splitBox);
    splitRow->setSpacing(kGroupSpacingPx);
    splitRow->setContentsMargins(0, kGroupMarginTopBottomPx, 0, kGroupMarginTopBottomPx);
    splitRow->addWidget(spacerFrame(splitBox, QSize(kSpacerWidthPx, kSpacerHeightPx)));
    m_splitGroup = new QButtonGroup(this);
    // A null modes array simply gives no split buttons, whatever count says. Each mode serves as
    // picture number, tooltip number and button id: mode 4 loads split4.png, reads "4 Split" and
    // comes back as 4 when clicked.
    for (int i = 0; modes && i < count; ++i) {
        const int mode = modes[i];
        QToolButton *button = makeButton(buttonPicture(QStringLiteral("split%1").arg(mode)),
                                         QStringLiteral("%1 %2").arg(mode).arg(tr("Split")));
        splitRow->addWidget(button);
        m_splitGroup->addButton(button, mode);
    }

    // Created even when the function buttons are left out, because getTourGroupID(),
    // updateTourTask() and onUpdateTourStatus() use it without a null test. In that case it stays
    // hidden, outside any layout, with "ALL" as its entry.
    _cmbTourTask = new QComboBox(this);
    _cmbTourTask->setFixedSize(scaled(kComboWidthPx), scaled(kComboHeightPx));
    _cmbTourTask->setObjectName(QStringLiteral("VToolBtnPanelComb"));
    _cmbTourTask->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
    _cmbTourTask->addItem(tr("ALL"), kAllTourGroups);
    if (!functions)
        _cmbTourTask->hide();

    row->addWidget(splitBox);

    // When this block is skipped, m_functionGroup and _btnTour stay null, which is why later code
    // tests both before using them.
    if (functions) {
        auto *functionBox = new QGroupBox(this);
        functionBox->setObjectName(QLatin1String(kGroupName));
        functionBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        auto *functionRow = new QHBoxLayout(functionBox);
        functionRow->setContentsMargins(scaled(kFunctionGroupMarginSidePx), scaled(kGroupMarginTopBottomPx),
                                        scaled(kFunctionGroupMarginSidePx), scaled(kGroupMarginTopBottomPx));
        functionRow->setSpacing(kGroupSpacingPx);
        m_functionGroup = new QButtonGroup(this);
        QToolButton *maximize = makeButton(buttonPicture(QStringLiteral("MaximazeWindow")), tr("Maximize Window"));
        QToolButton *saveView = makeButton(buttonPicture(QStringLiteral("SaveView")), tr("Save View"));
        _btnTour = makeButton(buttonPicture(QStringLiteral("StartTour")), tr("Tour"));
        m_functionGroup->addButton(maximize, kFunctionMaximize);
        m_functionGroup->addButton(saveView, kFunctionSaveView);
        m_functionGroup->addButton(_btnTour, kFunctionTour);
        // The maximize button stands in the split box but belongs to the function group, so its
        // click arrives through triggerFunction and is not held back by the layout-change check.
        // Adding a button to a box's layout also makes it a child of that box instead of the
        // panel.
        splitRow->addWidget(maximize);
        functionRow->addWidget(saveView);
        functionRow->addWidget(_btnTour);
        functionRow->addWidget(_cmbTourTask);
        row->addWidget(functionBox);
    }
    // Added after the optional maximize button so that the blank stays at the right end of the box
    // in both variants.
    splitRow->addWidget(spacerFrame(splitBox, QSize(scaled(kSpacerWidthPx), scaled(kSpacerHeightPx))));

    // The volume of the active pane's channel.
    _groupBoxVolume = new QGroupBox(this);
    _groupBoxVolume->setObjectName(QLatin1String(kGroupName));
    _groupBoxVolume->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *volumeRow = new QHBoxLayout(_groupBoxVolume);
    volumeRow->setContentsMargins(scaled(kVolumeGroupMarginSidePx), scaled(kGroupMarginTopBottomPx),
                                  scaled(kVolumeGroupMarginSidePx), scaled(kGroupMarginTopBottomPx));
    volumeRow->setSpacing(kVolumeSpacingPx);
    auto *sound = new QToolButton(_groupBoxVolume);
    sound->setAutoRaise(true);
    sound->setStyleSheet(QStringLiteral("QToolButton{background:rgba(0,0,0,0);}"));
    sound->setIcon(QIcon(CStyleManager::picturePath(QStringLiteral("/icons/sound.png"))));
    sound->setIconSize(QSize(scaled(kSoundIconPx), scaled(kSoundIconPx)));
    _volumeSlider = new QSlider(Qt::Horizontal, _groupBoxVolume);
    _volumeSlider->setFixedSize(scaled(kSliderWidthPx), scaled(kSliderHeightPx));
    _volumeSlider->setRange(0, kVolumeMax);
    _volumeLabel = new QLabel(_groupBoxVolume);
    _volumeLabel->setFixedWidth(scaled(kVolumeLabelWidthPx));
    _volumeLabel->setStyleSheet(QStringLiteral("QLabel{color:rgb(255,255,255);}"));
    volumeRow->addWidget(sound);
    volumeRow->addWidget(_volumeSlider);
    volumeRow->addWidget(_volumeLabel);
    // Hidden until setDevVolume() finds a record that supports volume. The strip layout skips
    // hidden groups, so neither the box nor a gap takes up room meanwhile.
    _groupBoxVolume->hide();
    row->addWidget(_groupBoxVolume);

    // A split click is refused while the program forbids layout changes.
    connect(m_splitGroup, &QButtonGroup::idClicked, this, &CVToolBtnPanel::onGroupBtnClicked);
    if (m_functionGroup)
        connect(m_functionGroup, &QButtonGroup::idClicked, this, &CVToolBtnPanel::triggerFunction);
    // The owner emits this signal on the panel to announce a tour's start or stop; without this
    // connection the icon and the group selector would not follow.
    connect(this, &CVToolBtnPanel::updateTourStatus, this, &CVToolBtnPanel::onUpdateTourStatus);
    // A drag changes the label and the record at each step but asks for a save just once, at the
    // release, so the owner is not told to send every position in between.
    connect(_volumeSlider, &QSlider::valueChanged, this, &CVToolBtnPanel::onVolumeValueChange);
    connect(_volumeSlider, &QSlider::sliderReleased, this, &CVToolBtnPanel::onVolumeValueSave);
}

// Widgets, layouts and button groups are in the panel's tree of Qt children and are deleted with
// it.
CVToolBtnPanel::~CVToolBtnPanel() = default;

// The button starts as a child of the panel; the caller must put it into a layout, or it would lie
// unplaced at the panel's corner.
QToolButton *CVToolBtnPanel::makeButton(const QString &iconPath, const QString &toolTip)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(kButtonName));
    button->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setIcon(QIcon(iconPath));
    // Must follow setFixedSize(), which has already resized the button; the icon then gets the
    // button's full area.
    button->setIconSize(button->size());
    button->setToolTip(toolTip);
    return button;
}

// Reads the id stored with the entry rather than its row, so the order of the list does not
// matter.
int CVToolBtnPanel::getTourGroupID() const
{
    return _cmbTourTask->currentData().toInt();
}

// Points at the live record, not at a snapshot: later slider moves and UpdateDevVolume() calls
// change what the caller sees through it.
tagKestrin_ALL_Volume *CVToolBtnPanel::getVolumeConfig()
{
    return &m_volume;
}

// The bytes are copied, so the caller may drop its record afterwards. Null wipes the previous
// channel's values, which keeps them from being shown or sent for another channel.
void CVToolBtnPanel::UpdateDevVolume(const tagKestrin_ALL_Volume *volume)
{
    if (volume)
        std::memcpy(&m_volume, volume, sizeof m_volume);
    else
        std::memset(&m_volume, 0, sizeof m_volume);
    setDevVolume();
}

// Shows whatever m_volume holds now. One slider stands for both sides and takes its value from the
// left one of the first entry: a record with left 40 and right 60 shows 40.
void CVToolBtnPanel::setDevVolume()
{
    if (!recordFlag(m_volume.bSupport)) {
        _groupBoxVolume->hide();
        return;
    }
    _groupBoxVolume->show();
    const int volume = m_volume.vVolume[0].nLeftVolume;
    // Showing the device's value is not an edit: the record keeps both sides
    // as the device gave them.
    const QSignalBlocker quiet(_volumeSlider);
    _volumeSlider->setValue(volume);
    // Set by hand because the blocked slider does not run onVolumeValueChange(), which otherwise
    // updates the label.
    _volumeLabel->setText(QString::number(volume));
}

// The first move by the operator makes both sides equal: from left 40 and right 60, a move to 41
// stores 41 in both.
void CVToolBtnPanel::onVolumeValueChange(int nValue)
{
    _volumeLabel->setText(QString::number(nValue));
    m_volume.vVolume[0].nLeftVolume = nValue;
    m_volume.vVolume[0].nRightVolume = nValue;
}

void CVToolBtnPanel::onVolumeValueSave()
{
    emit saveValumeData();
}

void CVToolBtnPanel::onUpdateTourStatus(bool touring)
{
    if (_btnTour)
        _btnTour->setIcon(QIcon(buttonPicture(touring ? QStringLiteral("StopTour") : QStringLiteral("StartTour"))));
    // The group is chosen before a tour starts, not while it runs.
    _cmbTourTask->setEnabled(!touring);
}

// Rebuilds the list and restores the selection by row, not by group id. With row 3 chosen before
// and two groups now, the list has three entries (rows 0 to 2), so the choice falls back to row 0,
// "ALL".
void CVToolBtnPanel::updateTourTask()
{
    // Has to be read before clear(), which resets the current index to -1.
    const int previous = _cmbTourTask->currentIndex();
    _cmbTourTask->clear();
    _cmbTourTask->addItem(tr("ALL"), kAllTourGroups);
    CGlobalLogic *logic = CGlobalLogic::Instance();
    if (logic->getTourGroupCount() > 0) {
        // One record is reused for the whole walk, so each name and id is copied into the list
        // before the next call overwrites it.
        Kestrin_TourGroupInfo group;
        std::memset(&group, 0, sizeof group);
        for (bool more = logic->getTourGroupFirst(&group); more; more = logic->getTourGroupNext(&group))
            _cmbTourTask->addItem(LocalText::readField(group.name), int(group.ID));
    }
    _cmbTourTask->setCurrentIndex(previous >= 0 && previous < _cmbTourTask->count() ? previous : 0);
}

// The setting is asked at each click rather than once at construction. A refused click emits
// nothing, and as makeButton() builds no checkable buttons, there is no pressed state to undo.
void CVToolBtnPanel::onGroupBtnClicked(int mode)
{
    if (CMainIni::isForbidChange()) {
        FancyMessageBox::showMessage(tr("Cannot change window mode"));
        return;
    }
    emit changeWindowMode(mode);
}

void CVToolBtnPanel::onUpdateRecordStatus(bool bRecording)
{
    // The panel builds no record-all button; an owner that adds one gets its
    // picture kept in step here.
    if (_btnRecordAll)
        _btnRecordAll->setIcon(
            QIcon(buttonPicture(bRecording ? QStringLiteral("StopRecordAll") : QStringLiteral("StartRecordAll"))));
}
