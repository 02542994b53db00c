/*
 * Edits a dome camera tracking rule that works in one of two modes, preset point tracking or
 * cruise tracking, each with its own group of controls. setGainDomeCameraDataValue copies the rule
 * and the mask coverage in and shows them. From then on, changes to the places of a cruise line go
 * straight into the copy, while the other controls are read only when OK runs
 * onSaveDomeConfigInfo, which ends by signalling the owner. The masks are edited in a child dialog
 * and come back through onSavePresetPointInfo. The selected cruise line, held in m_cruiseLen,
 * decides which places the table, Add and Delete work on.
 */
#include "cregulationdomecamera.h"

#include "cdomecamerapresetpoint.h"
#include "handform.h"

#include "devconfig/system/widgets/keptvalue.h"
#include "devconfig/system/cconfigpagebase.h"
#include "shell/fancymessagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QTableView>

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 420;
constexpr int kMargin = 40;
constexpr int kSpacing = 15;
constexpr int kField = 100;
constexpr int kFieldHeight = 22;
constexpr int kButtonHeight = 25;
// The timeout list runs from 10 to 29. The base is subtracted to find a position and added again
// on saving, so both directions must use this same constant.
constexpr int kTimeoutBase = 10;
constexpr int kTimeouts = 20;
// Length of both the preset list and the keep watch list, which show 1 to 32.
constexpr int kPresets = 32;
constexpr int kRatioLimits = 18;
// Limits for the interval typed for a cruise place; 5 and 120 themselves pass. The value is stored
// in a char, so an upper limit above 127 would not fit where char is signed.
constexpr int kIntervalMin = 5;
constexpr int kIntervalMax = 120;

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;

// Looks texts up under the dialog's class name, because the form that calls it is a separate
// class.
QString trDome(const char *text)
{
    return QCoreApplication::translate("CRegulationDomeCamera", text);
}

using HandForm::named;

// Position i shows first + i, so code that turns a value into a position must subtract the same
// first: in a list starting at 1, the value 7 sits at position 6.
void addNumbers(QComboBox *box, int first, int count)
{
    for (int i = 0; i < count; ++i)
        box->addItem(QString::number(first + i));
}

// Shows `value` when the list has it, else no item at all.
void showIndex(QComboBox *box, int value)
{
    // The -1 matters later: on saving, a list without a current item leaves its field as it was
    // read, so an unlisted value is not replaced by a listed one.
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
}
} // namespace

// Creates the controls as children of the dialog, which therefore deletes them; the form only
// keeps pointers. The controls of both modes have cells in the one grid, and onEnableAllControl
// decides which of them are seen.
void CRegulationDomeCameraForm::setupUi(QDialog *dialog)
{
    gridLayout = named(new QGridLayout(dialog), "gridLayout");
    const auto label = [dialog](const char *name, const char *text) {
        return named(new QLabel(trDome(text), dialog), name);
    };
    const auto combo = [dialog](const char *name) { return named(new QComboBox(dialog), name); };
    const auto button = [dialog](const char *name, const char *text) {
        return named(new QPushButton(trDome(text), dialog), name);
    };
    checkBoxEnable = named(new QCheckBox(trDome("Enable"), dialog), "checkBoxEnable");
    gridLayout->addWidget(checkBoxEnable, 0, 0, 1, 2);
    labelTrackSpeed = label("labelTrackSpeed", "TrackSpeed");
    gridLayout->addWidget(labelTrackSpeed, 0, 3);
    comboBoxTrackSpeed = combo("comboBoxTrackSpeed");
    gridLayout->addWidget(comboBoxTrackSpeed, 0, 4);
    // The local lambda hides the member of the same name, so the member has to be reached through
    // this.
    this->label = label("label", "TargetSize");
    gridLayout->addWidget(this->label, 1, 0, 1, 2);
    comboBoxTargetSize = combo("comboBoxTargetSize");
    gridLayout->addWidget(comboBoxTargetSize, 1, 2);
    label_9 = label("label_9", "ChangedLimet");
    gridLayout->addWidget(label_9, 1, 3);
    comboBoxChangedLimet = combo("comboBoxChangedLimet");
    gridLayout->addWidget(comboBoxChangedLimet, 1, 4);
    label_2 = label("label_2", "Type");
    gridLayout->addWidget(label_2, 2, 0);
    comboBoxType = combo("comboBoxType");
    gridLayout->addWidget(comboBoxType, 2, 2, 1, 2);
    label_3 = label("label_3", "OverTime");
    gridLayout->addWidget(label_3, 3, 0, 1, 2);
    comboBoxOverTime = combo("comboBoxOverTime");
    gridLayout->addWidget(comboBoxOverTime, 3, 2);
    label_4 = label("label_4", "Keep Watch");
    gridLayout->addWidget(label_4, 3, 3);
    comboBoxKeepWatch = combo("comboBoxKeepWatch");
    gridLayout->addWidget(comboBoxKeepWatch, 3, 4);
    pushButton = button("pushButton", "Regional Block");
    gridLayout->addWidget(pushButton, 4, 0, 1, 3);
    label_5 = label("label_5", "Cruise line");
    gridLayout->addWidget(label_5, 5, 0, 1, 2);
    comboBoxCruise = combo("comboBoxCruise");
    gridLayout->addWidget(comboBoxCruise, 5, 2);
    label_6 = label("label_6", "Preset point");
    gridLayout->addWidget(label_6, 6, 0, 1, 2);
    comboBoxPreset = combo("comboBoxPreset");
    gridLayout->addWidget(comboBoxPreset, 6, 2);
    label_7 = label("label_7", "TimeInterVal");
    gridLayout->addWidget(label_7, 6, 3);
    lineEditTime = named(new QLineEdit(dialog), "lineEditTime");
    gridLayout->addWidget(lineEditTime, 6, 4, 1, 2);
    tableView = named(new QTableView(dialog), "tableView");
    // The table spans rows 7 and 8, which lets Add and Delete sit one above the other beside it in
    // column 5.
    gridLayout->addWidget(tableView, 7, 0, 2, 5);
    pushButtonAdd = button("pushButtonAdd", "AddPresetPoint");
    gridLayout->addWidget(pushButtonAdd, 7, 5);
    pushButtonDelete = button("pushButtonDelete", "DeletePRPoint");
    gridLayout->addWidget(pushButtonDelete, 8, 5);
    gridLayout->addItem(new QSpacerItem(68, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 9, 1, 1, 2);
    // Created without a parent; addLayout below hands it to the grid.
    auto *buttons = named(new QHBoxLayout, "horizontalLayout");
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pushButtonOk = button("pushButtonOk", "OK");
    pushButtonCancel = button("pushButtonCancel", "Cancel");
    buttons->addWidget(pushButtonOk);
    buttons->addWidget(pushButtonCancel);
    gridLayout->addLayout(buttons, 9, 3, 1, 3);
}

// Builds the form, fills the lists and only then connects the signals. A combo box selects its
// first item as soon as one is added to it, so with the connections made earlier the change slots
// would run on a half-built dialog.
CRegulationDomeCamera::CRegulationDomeCamera(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::RoundedMask | CBoxDialog::SystemFrame),
      ui(std::make_unique<CRegulationDomeCameraForm>()),
      m_IntelDemoBct(std::make_unique<tagKestrin_BCT_RULE_S>()),
      m_BallCameraTrackParam(std::make_unique<Kestrin_BALLCAMERA_COVER_S>())
{
    setObjectName(QStringLiteral("CRegulationDomeCamera"));
    setWindowTitle(tr("CRegulationDomeCamera"));
    ui->setupUi(this);
    setBandText(tr("Regulation Dome Camera"));
    limitUi();
    setFixedSize(scaled(kWidth), scaled(kHeight));
    BoxDialog::centreOnScreen(this);

    ui->comboBoxTrackSpeed->addItems({tr("quick"), tr("mid"), tr("slow")});
    ui->comboBoxTargetSize->addItems({tr("big"), tr("mid"), tr("small")});
    addNumbers(ui->comboBoxChangedLimet, 1, kRatioLimits);
    // The position is the stored mode: 0 for preset point tracking, 1 for cruise tracking.
    ui->comboBoxType->addItems({tr("Presetpoint tracking"), tr("cruise tracking")});
    addNumbers(ui->comboBoxOverTime, kTimeoutBase, kTimeouts);
    addNumbers(ui->comboBoxKeepWatch, 1, kPresets);
    addNumbers(ui->comboBoxCruise, 1, kKestrinCruiseLines);
    addNumbers(ui->comboBoxPreset, 1, kPresets);

    // The first column is more than a caption: onDeletaDataRow reads the place number back from
    // it, so it has to stay at column 0 and hold a plain number.
    m_PresetModel = new QStandardItemModel(0, 3, this);
    m_PresetModel->setHorizontalHeaderLabels({tr("No."), tr("PresetPoint"), tr("TimeInterval")});
    QTableView *table = ui->tableView;
    table->setModel(m_PresetModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setColumnWidth(0, scaled(40));
    table->setColumnWidth(1, scaled(95));
    table->setColumnWidth(2, scaled(100));
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    // Deleting handles just the first selected row, which single selection of whole rows makes the
    // only one.
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));

    // One child dialog serves all openings and is refilled before each of them.
    _domeCameraPresetPoint = new CDomeCameraPresetPoint(this);
    _domeCameraPresetPoint->hide();
    connect(_domeCameraPresetPoint, &CDomeCameraPresetPoint::savePresetPointInfo, this,
            &CRegulationDomeCamera::onSavePresetPointInfo);
    connect(ui->comboBoxPreset, &QComboBox::currentIndexChanged, this, &CRegulationDomeCamera::onComboBoxPresetChanged);
    connect(ui->comboBoxType, &QComboBox::currentIndexChanged, this, &CRegulationDomeCamera::onComboBoxTypeChanged);
    connect(ui->comboBoxCruise, &QComboBox::currentIndexChanged, this, &CRegulationDomeCamera::onComboBoxCruiseChanged);
    connect(ui->pushButtonAdd, &QPushButton::clicked, this, &CRegulationDomeCamera::onAddPresetPoint);
    connect(ui->pushButtonDelete, &QPushButton::clicked, this, &CRegulationDomeCamera::onDeletaDataRow);
    connect(ui->pushButton, &QPushButton::clicked, this, &CRegulationDomeCamera::onOpenPresetPointSetting);
    connect(this, &CRegulationDomeCamera::updateCapturePic, _domeCameraPresetPoint,
            &CDomeCameraPresetPoint::updateCapturePic);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->pushButtonOk, &QPushButton::clicked, this, &CRegulationDomeCamera::onSaveDomeConfigInfo);
    ui->pushButtonOk->setObjectName(QStringLiteral("CommonToolButton"));
    ui->pushButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
    // Matches the mode list, which stands at its first item until a rule is loaded.
    onEnableAllControl(true);
}

CRegulationDomeCamera::~CRegulationDomeCamera() = default;

void CRegulationDomeCamera::limitUi()
{
    const int margin = scaled(kMargin);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout->setHorizontalSpacing(scaled(kSpacing));
    ui->gridLayout->setVerticalSpacing(scaled(kSpacing));
    const QSize field(scaled(kField), scaled(kFieldHeight));
    ui->checkBoxEnable->setFixedSize(field);
    ui->labelTrackSpeed->setFixedSize(field);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxTrackSpeed, ui->comboBoxTargetSize,
                                                      ui->comboBoxChangedLimet, ui->comboBoxOverTime,
                                                      ui->comboBoxKeepWatch, ui->comboBoxCruise, ui->comboBoxPreset,
                                                      ui->lineEditTime})
        w->setFixedSize(field);
    // Only the height is fixed, so the box can use the width of the two grid columns it spans.
    ui->comboBoxType->setFixedHeight(scaled(kFieldHeight));
    ui->pushButton->setFixedHeight(scaled(kButtonHeight));
    ui->tableView->setFixedHeight(scaled(100));
    for (QPushButton *b : {ui->pushButtonAdd, ui->pushButtonDelete})
        b->setFixedSize(scaled(120), scaled(kButtonHeight));
    for (QPushButton *b : {ui->pushButtonOk, ui->pushButtonCancel})
        b->setFixedSize(scaled(75), scaled(kButtonHeight));
}

// Gives the places of the selected cruise line, or null when no line is selected, which callers
// must check. The pointer leads into the working copy itself, so writing through it changes the
// rule that will be saved, even though the method is const.
tagKestrin_CruisePresePointParam *CRegulationDomeCamera::currentLine() const
{
    if (m_cruiseLen < 0 || m_cruiseLen >= kKestrinCruiseLines)
        return nullptr;
    return m_IntelDemoBct->tCruiseTrack.tCruisePresePointParam[m_cruiseLen];
}

// Loads the dialog. A null rule changes nothing, not even the device or the masks; a null cover
// keeps the masks held so far. The rule is copied before any control is touched, because the slots
// that the filling can trigger read the copy.
void CRegulationDomeCamera::setGainDomeCameraDataValue(const tagKestrin_BCT_RULE_S *rule, long target,
                                                       const Kestrin_BALLCAMERA_COVER_S *cover)
{
    if (!rule)
        return;
    m_DeviceID = target;
    *m_IntelDemoBct = *rule;
    if (cover)
        *m_BallCameraTrackParam = *cover;
    const tagKestrin_BCT_RULE_S &r = *m_IntelDemoBct;
    // Filling shows the copy; it must not write into it.
    const QSignalBlocker preset(ui->comboBoxPreset);
    ui->checkBoxEnable->setChecked(r.iBallCameraTrackEnable != 0);
    showIndex(ui->comboBoxTrackSpeed, r.iTrackSpeed);
    showIndex(ui->comboBoxTargetSize, r.iTrackSize);
    showIndex(ui->comboBoxChangedLimet, r.iChangeRatioLimit - 1);
    showIndex(ui->comboBoxType, r.iChooseYype);
    // The timeout is set here although onComboBoxTypeChanged does it too, since a mode equal to
    // the one already shown sends no signal. A timeout of 25 lands on position 15; 30 is past the
    // end and shows nothing.
    const int timeout = r.iChooseYype == 1 ? r.tCruiseTrack.iTrackTimeoutTime : r.tPresetPointTrack.iTrackTimeoutTime;
    showIndex(ui->comboBoxOverTime, timeout - kTimeoutBase);
    showIndex(ui->comboBoxKeepWatch, r.tPresetPointTrack.iWatchPoint - 1);
    const int line = r.tCruiseTrack.iCruiseLine;
    // An out-of-range line becomes -1, which makes currentLine return null and leaves the list
    // empty, so saving keeps the number as read unless the user picks a line.
    m_cruiseLen = line >= 0 && line < kKestrinCruiseLines ? line : -1;
    {
        // m_cruiseLen is already set and the table is filled at the end, so the change slot would
        // only do that work twice.
        const QSignalBlocker cruise(ui->comboBoxCruise);
        showIndex(ui->comboBoxCruise, m_cruiseLen);
    }
    const tagKestrin_CruisePresePointParam *places = currentLine();
    // The preset list and the interval show the line's first place. An empty place holds preset 0,
    // which gives position -1 and so no item.
    showIndex(ui->comboBoxPreset, places ? places[0].cPresePoint - 1 : -1);
    ui->lineEditTime->setText(places ? QString::number(int(places[0].cIntervalTime)) : QString());
    onEnableAllControl(r.iChooseYype == 0);
    showPresetPointInfo();
}

// Rebuilds the table from the copy, so it must run after each change of line, Add or Delete; the
// row selection is lost with the old rows. With the first and third places filled, the table has
// two rows, numbered 1 and 3.
void CRegulationDomeCamera::showPresetPointInfo()
{
    m_PresetModel->removeRows(0, m_PresetModel->rowCount());
    const tagKestrin_CruisePresePointParam *places = currentLine();
    if (!places)
        return;
    for (int p = 0; p < kKestrinCruisePlaces; ++p) {
        // Preset 0 marks an empty place. It gets no row, which is why a row's index may differ
        // from its place.
        if (places[p].cPresePoint == 0)
            continue;
        QList<QStandardItem *> row;
        for (int value : {p + 1, int(places[p].cPresePoint), int(places[p].cIntervalTime)}) {
            auto *item = new QStandardItem(QString::number(value));
            item->setTextAlignment(Qt::AlignCenter);
            row << item;
        }
        m_PresetModel->appendRow(row);
    }
}

// Swaps the two groups by showing or hiding them rather than enabling them. True shows the preset
// point controls, false the cruise ones; controls in neither list, such as the timeout, serve both
// modes. Hidden controls keep their values, and saving reads them as well.
void CRegulationDomeCamera::onEnableAllControl(bool preset)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_4, ui->comboBoxKeepWatch, ui->pushButton})
        w->setVisible(preset);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->label_5, ui->comboBoxCruise, ui->label_6, ui->comboBoxPreset,
                                                      ui->label_7, ui->lineEditTime, ui->tableView, ui->pushButtonAdd,
                                                      ui->pushButtonDelete})
        w->setVisible(!preset);
}

// The rule holds a separate timeout for each mode but the dialog has one list for them, so a
// change of mode has to load the stored timeout of the new mode.
void CRegulationDomeCamera::onComboBoxTypeChanged(int index)
{
    if (index < 0)
        return;
    const int timeout = index != 0 ? m_IntelDemoBct->tCruiseTrack.iTrackTimeoutTime
                                   : m_IntelDemoBct->tPresetPointTrack.iTrackTimeoutTime;
    showIndex(ui->comboBoxOverTime, timeout - kTimeoutBase);
    onEnableAllControl(index == 0);
}

void CRegulationDomeCamera::onComboBoxCruiseChanged(int index)
{
    // Only the selection moves here; the rule's own line number is written on saving. Place edits
    // made from now on go to the newly selected line.
    m_cruiseLen = index >= 0 && index < kKestrinCruiseLines ? index : -1;
    showPresetPointInfo();
}

void CRegulationDomeCamera::onComboBoxPresetChanged(int index)
{
    tagKestrin_CruisePresePointParam *places = currentLine();
    // Only a place in use takes another preset: an empty first place stays
    // empty until Add fills it with its interval.
    if (index < 0 || !places || places[0].cPresePoint == 0)
        return;
    // Positions count from 0 and presets from 1, so position 4 is stored as 5. That keeps 0 free
    // to mean an empty place.
    places[0].cPresePoint = char(index + 1);
}

// Puts the chosen preset and the typed interval into the first empty place of the line. With
// presets 3, 0 and 9 in the first three places, the new one goes second, ahead of the 9. When all
// places are taken, the loop ends without storing anything.
void CRegulationDomeCamera::onAddPresetPoint()
{
    bool ok = false;
    const int t = ui->lineEditTime->text().toInt(&ok);
    // ok is false for empty or non-numeric text, so such input is refused together with numbers
    // outside the limits.
    if (!ok || t < kIntervalMin || t > kIntervalMax) {
        FancyMessageBox::showMessage(tr("The time interval must be more than 5 and less than 120 minutes"));
        return;
    }
    tagKestrin_CruisePresePointParam *places = currentLine();
    const int preset = ui->comboBoxPreset->currentIndex();
    if (!places || preset < 0)
        return;
    for (int p = 0; p < kKestrinCruisePlaces; ++p) {
        if (places[p].cPresePoint != 0)
            continue;
        // Both casts keep their value: the preset is at most 32 and the interval at most 120.
        places[p] = tagKestrin_CruisePresePointParam{char(preset + 1), char(t)};
        break;
    }
    showPresetPointInfo();
}

// Removes the place behind the selected row and moves the later ones up, so the order of the
// cruise is kept. Deleting the second of presets 4, 6 and 8 leaves 4 and 8 in the first two
// places.
void CRegulationDomeCamera::onDeletaDataRow()
{
    const QModelIndexList rows = ui->tableView->selectionModel()->selectedRows();
    tagKestrin_CruisePresePointParam *places = currentLine();
    if (rows.isEmpty() || !places)
        return;
    // The place is the row's "No.": the table skips empty places.
    const int place = m_PresetModel->item(rows.first().row(), 0)->text().toInt() - 1;
    if (place < 0 || place >= kKestrinCruisePlaces)
        return;
    // Stops one short of the end because each step reads the next place; the last place has no
    // successor and is emptied separately.
    for (int p = place; p + 1 < kKestrinCruisePlaces; ++p)
        places[p] = places[p + 1];
    places[kKestrinCruisePlaces - 1] = tagKestrin_CruisePresePointParam{0, 0};
    showPresetPointInfo();
}

void CRegulationDomeCamera::onOpenPresetPointSetting()
{
    // Sent before the child opens, because exec does not return until that dialog closes.
    // Positions become numbers from 1, so the third entry of the keep watch list asks for preset
    // 3.
    emit ptzControllOrder(kGotoPoint, ui->comboBoxKeepWatch->currentIndex() + 1, int(m_DeviceID),
                          ui->comboBoxTrackSpeed->currentIndex() + 1, kDomePicture);
    _domeCameraPresetPoint->updataPresetPointInfo(m_BallCameraTrackParam.get());
    _domeCameraPresetPoint->exec();
}

void CRegulationDomeCamera::onUpdateCapturePic(QString)
{
    // The editor starts from the masks held here, which include those of its last save.
    _domeCameraPresetPoint->updataPresetPointInfo(m_BallCameraTrackParam.get());
    _domeCameraPresetPoint->exec();
}

// Takes over the status, the enable flags and the rectangles of the masks. Other members of the
// held coverage stay as loaded, which a copy of the whole structure would not ensure.
void CRegulationDomeCamera::onSavePresetPointInfo()
{
    const Kestrin_BALLCAMERA_COVER_S &masks = *_domeCameraPresetPoint->coverage();
    m_BallCameraTrackParam->MainStatus = masks.MainStatus;
    std::copy(std::begin(masks.iRectEnable), std::end(masks.iRectEnable), m_BallCameraTrackParam->iRectEnable);
    std::copy(std::begin(masks.astMaskRect), std::end(masks.astMaskRect), m_BallCameraTrackParam->astMaskRect);
}

// Writes the controls into the copy and then reports it. The places of the cruise lines need no
// step here, since they were changed in the copy directly.
void CRegulationDomeCamera::onSaveDomeConfigInfo()
{
    tagKestrin_BCT_RULE_S &r = *m_IntelDemoBct;
    // A list without a current item shows a value it cannot offer: that
    // value goes back as read.
    const auto store = [](QComboBox *box, int32_t &field, int offset) {
        // The offset is the value of the list's first item and undoes the subtraction made on
        // loading: timeout position 15 becomes 15 + 10 = 25.
        if (box->currentIndex() >= 0)
            field = box->currentIndex() + offset;
    };
    const int type = ui->comboBoxType->currentIndex();
    // The timeout belongs to the mode now selected in the list; the other mode keeps its own. The
    // test uses the list because the copy still holds the old mode until it is stored further
    // down.
    if (type >= 0)
        store(ui->comboBoxOverTime, type == 0 ? r.tPresetPointTrack.iTrackTimeoutTime : r.tCruiseTrack.iTrackTimeoutTime,
              kTimeoutBase);
    KeptValue::storeSwitch(ui->checkBoxEnable, r.iBallCameraTrackEnable);
    store(ui->comboBoxTrackSpeed, r.iTrackSpeed, 0);
    store(ui->comboBoxTargetSize, r.iTrackSize, 0);
    store(ui->comboBoxChangedLimet, r.iChangeRatioLimit, 1);
    store(ui->comboBoxType, r.iChooseYype, 0);
    store(ui->comboBoxKeepWatch, r.tPresetPointTrack.iWatchPoint, 1);
    store(ui->comboBoxCruise, r.tCruiseTrack.iCruiseLine, 0);
    // Everything is stored before the signal goes out, so the owner reads a finished rule.
    accept();
    emit getStrRuleBCT();
}
