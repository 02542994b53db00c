/*
 * Shows the recorder's channel modes as a checkable table and lets a custom analog/digital split
 * be edited on numbered tiles. A read fills the table, the playback numbers and the tiles from the
 * record; choosing a row or a count then changes only page state, and a save copies that state
 * back into the record. The selected row, the channel count and each tile's nModule (1 analog, 0
 * digital) are shared by nearly all steps. The row has to be set before the counts are worked out,
 * and the tile kinds before the tiles are numbered.
 */
#include "cchannelmodeconfig.h"
#include "core/debuglog.h"

#include "ui_cchannelmodeconfig.h"

#include "cchndamodewnd.h"
#include "channelmoderules.h"
#include "records/channelmode.h"

#include <QButtonGroup>
#include <QDebug>
#include <QGridLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardItemModel>

namespace {

// Tiles made up front; SetChannelMode adds more when a mode has more positions.
constexpr int kFirstTiles = 16;

// A missing table or an index outside it reads as "not supported", so callers need no check of
// their own.
bool capabilityByte(const char *bytes, int index, int count)
{
    return bytes && index >= 0 && index < count && bytes[index] != 0;
}

} // namespace

CChannelModeConfig::CChannelModeConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CChannelModeConfig)
{
    setObjectName(QStringLiteral("DeviceConfigWidget_CChannelModeConfig"));
    ui->setupUi(this);
    limitUi();
    init(DeviceConfig_DigitalChannelMode, &_config);
    m_ChannelModeModel = new QStandardItemModel(this);

    QTableView *table = ui->tableViewChannelMode;
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(table, &QTableView::clicked, this, &CChannelModeConfig::onClickedDevicesTable);
    connectButtons(ui->toolButtonOK, ui->toolButtonApply, ui->toolButtonCancel);
    ui->toolButtonApply->hide();

    m_radioGroup = new QButtonGroup(this);
    const QList<QRadioButton *> buttons = {ui->radioBtn1,  ui->radioBtn2,  ui->radioBtn3,  ui->radioBtn4,
                                           ui->radioBtn6,  ui->radioBtn8,  ui->radioBtn9,  ui->radioBtn10,
                                           ui->radioBtn12, ui->radioBtn16, ui->radioBtn20, ui->radioBtn24,
                                           ui->radioBtn25, ui->radioBtn32, ui->radioBtn64};
    // Each button's id is the channel count at the same index in kCounts, so this list and kCounts
    // must keep the same order. The id then reaches onButtonGroupClicked directly as a count.
    for (int i = 0; i < buttons.size(); ++i)
        m_radioGroup->addButton(buttons[i], ChannelModeRules::kCounts[i]);
    // idClicked and clicked fire for user clicks only, not for setChecked. Code that checks a
    // button or the box itself therefore calls the handler by hand.
    connect(m_radioGroup, &QButtonGroup::idClicked, this, &CChannelModeConfig::onButtonGroupClicked);
    connect(ui->checkBoxCustom, &QCheckBox::clicked, this, &CChannelModeConfig::onCheckBoxCustomClicked);
    // The count 1 is shown and set by the page, never clicked.
    ui->radioBtn1->setEnabled(false);
    setControlLocked(ui->radioBtn1, true);

    for (int position = 1; position <= kFirstTiles; ++position)
        addTile(position)->hide();

    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel});
}

CChannelModeConfig::~CChannelModeConfig()
{
    delete ui;
}

bool CChannelModeConfig::hasCustomCapability()
{
    const tagKestrin_SystemFunction *f = _commonInfo.deviceFunction;
    return f && capabilityByte(f->vEncodeFunction, EncodeFUNCTION_TYPE_CUSTOM_CHN_DA_MODE, EncodeFunction_Num);
}

bool CChannelModeConfig::hasKevrCapability()
{
    const tagKestrin_SystemFunction *f = _commonInfo.deviceFunction;
    return f && capabilityByte(f->vOtherFunction, kKestrinOtherFunctionKevrPrefix, OtherFunction_Num);
}

void CChannelModeConfig::limitUi()
{
    const int margin = scaled(40);
    ui->gridLayout_3->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout_3->setHorizontalSpacing(scaled(15));
    ui->gridLayout_3->setVerticalSpacing(scaled(15));
    ui->tableViewChannelMode->setMaximumWidth(QWIDGETSIZE_MAX);
    ui->tableViewChannelMode->setFixedWidth(scaled(800));
    ui->checkBoxCustom->setFixedHeight(scaled(22));
    ui->moduleFrame->setMinimumHeight(scaled(200));
    for (QToolButton *button : {ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel})
        button->setFixedSize(scaled(75), scaled(25));
}

// Positions start at 1 and are the map's keys. Pass only a position that has no tile yet: insert
// would replace the entry while the old tile stayed a child of the frame. Showing or hiding the
// tile is left to the caller.
CChnDAModeWnd *CChannelModeConfig::addTile(int position)
{
    auto *tile = new CChnDAModeWnd(ui->moduleFrame, position);
    connect(tile, &CChnDAModeWnd::updateChannelMode, this, &CChannelModeConfig::onUpdateChannelMode);
    m_chnWndMap.insert(position, tile);
    return tile;
}

void CChannelModeConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update ChannelModeConfig";
    onEnableAllControl(nResult > 0);
    // setTableViewInfo only ever hides these, so they are shown again first; otherwise a label
    // hidden by an earlier read would stay hidden.
    ui->labelVirtualChannel->show();
    ui->widgetSpace->show();
    ui->labelNetChannel->show();
    // An out-of-range mode becomes 0 in the record itself, so the checked row, the playback
    // numbers and a later save agree.
    if (ChannelModeRules::currentModeInRange(*_config) < 0)
        _config->stChannelModeCfg.HVRCurCapMode = 0;

    // The stored split is what the page holds until a count is chosen.
    m_bCountChosen = false;
    m_CustomChnNum = _config->stChnDAModeState.ChnTotalNum;
    // The device's count is only counted over within the positions a
    // record holds.
    nCustomChannelMode = qBound(0, m_CustomChnNum, kKestrinCustomPositions);
    tilesFromRecord();

    setTableViewInfo();
    // Also sets m_nCheckItem, which CustomInit uses to find the offered counts and the maxima, so
    // it has to come first.
    showPlaybackInfo(_config->stChannelModeCfg.HVRCurCapMode);
    const bool custom = hasCustomCapability();
    setCustomVisible(custom);
    ui->checkBoxCustom->setChecked(flagOf(_config->stChnDAModeState.bUserCustomMode));
    if (custom)
        CustomInit();
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CChannelModeConfig::tilesFromRecord()
{
    const char *bytes = _config->stChnDAModeState.ChnMode;
    for (auto it = m_chnWndMap.cbegin(); it != m_chnWndMap.cend(); ++it) {
        if (it.key() < 1 || it.key() > kKestrinCustomPositions)
            continue;
        // Read as signed on every platform: a byte of 0xff becomes -1, and the mask in
        // onSaveConfig turns it back into 0xff. Position 1 is byte 0.
        const auto kind = static_cast<signed char>(bytes[it.key() - 1]);
        it.value()->nModule = kind;
        it.value()->setDAStatus(kind != 0);
    }
}

void CChannelModeConfig::setCustomVisible(bool visible)
{
    ui->moduleFrame->setVisible(visible);
    ui->checkBoxCustom->setVisible(visible);
    ui->radioFrame->setVisible(visible);
}

void CChannelModeConfig::setTableViewInfo()
{
    using namespace ChannelModeRules;
    const Table t = table(*_config);
    m_headers = t.headers();
    QTableView *view = ui->tableViewChannelMode;
    // clear() drops the headers and columns as well, so the labels are set again after it, and the
    // column widths only once the columns exist.
    m_ChannelModeModel->clear();
    m_ChannelModeModel->setHorizontalHeaderLabels(m_headers);
    view->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    view->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    view->setModel(m_ChannelModeModel);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);

    const int columns = t.columnCount();
    const int width = columnWidth(view->width(), columns);
    for (int c = 0; c < columns; ++c)
        view->setColumnWidth(c, width);
    // With both kinds of channel present, both labels and the space between them stay visible.
    if (t.isAnalog() && !t.isDigital()) {
        ui->widgetSpace->hide();
        ui->labelNetChannel->hide();
    } else if (t.isDigital() && !t.isAnalog()) {
        ui->labelVirtualChannel->hide();
        ui->widgetSpace->hide();
    }
    view->verticalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setSortIndicatorShown(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);

    const int current = _config->stChannelModeCfg.HVRCurCapMode;
    for (int row = 0; row < t.rows; ++row) {
        QList<QStandardItem *> items;
        for (int c = 0; c < columns; ++c) {
            auto *item = new QStandardItem;
            // The empty column between the analog and digital blocks comes after the check column
            // and the analog ones: with 3 analog columns it is column 4.
            const bool separator = t.isAnalog() && c == 1 + t.analog.size();
            if (c == t.checkColumn()) {
                item->setCheckable(true);
                item->setCheckState(row == current ? Qt::Checked : Qt::Unchecked);
            } else if (!separator) {
                item->setData(t.cellText(*_config, row, c), Qt::EditRole);
                item->setTextAlignment(Qt::AlignCenter);
            }
            item->setEditable(false);
            items << item;
        }
        m_ChannelModeModel->appendRow(items);
    }
}

// Makes `mode` the selected mode for the whole page, even when it has no playback numbers to show;
// the count, tile and save code all read m_nCheckItem.
void CChannelModeConfig::showPlaybackInfo(int mode)
{
    m_nCheckItem = mode;
    const ChannelModeRules::Playback p = ChannelModeRules::playback(*_config, mode);
    ui->labelPlayback->setVisible(p.shown);
    ui->labelPlsybackNum->setVisible(p.shown);
    ui->labelPlaybackDefault->setVisible(p.defaultShown);
    ui->labelPlaybackDefaultNum->setVisible(p.defaultShown);
    if (!p.shown)
        return;
    ui->labelPlsybackNum->setText(QStringLiteral("%1").arg(p.maximum));
    if (p.defaultShown)
        ui->labelPlaybackDefaultNum->setText(QStringLiteral("%1").arg(p.byDefault));
}

void CChannelModeConfig::onClickedDevicesTable(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    // Sets every row's check anew instead of toggling it, so clicking the box of the row already
    // checked leaves it checked.
    for (int r = 0; r < m_ChannelModeModel->rowCount(); ++r)
        if (QStandardItem *item = m_ChannelModeModel->item(r, 0))
            item->setCheckState(r == row ? Qt::Checked : Qt::Unchecked);
    ui->tableViewChannelMode->setCurrentIndex(index);
    showPlaybackInfo(row);
    if (!hasCustomCapability())
        return;
    // Going back to the device's current mode brings back its stored custom split. Any other row
    // starts with the custom box off and a default split.
    if (row == _config->stChannelModeCfg.HVRCurCapMode && flagOf(_config->stChnDAModeState.bUserCustomMode)) {
        CustomInit();
        return;
    }
    ui->checkBoxCustom->setEnabled(true);
    ui->checkBoxCustom->setChecked(false);
    onCheckBoxCustomClicked();
    uncheckCountButtons();
    SetChannelView(row);

    QAbstractButton *largest = nullptr;
    // The last button not hidden wins, which is the largest count because the buttons were added
    // in rising order. isHidden looks at the button's own state, so the choice also works while
    // the frame around it is hidden.
    for (QAbstractButton *button : m_radioGroup->buttons())
        if (!button->isHidden())
            largest = button;
    if (largest) {
        // setChecked does not emit idClicked, so the handler is called here to build the tiles.
        largest->setChecked(true);
        onButtonGroupClicked(m_radioGroup->id(largest));
    }
    setCustomVisible(largest != nullptr);
}

// Disabling the two frames disables the count buttons and tiles inside them; the split itself is
// not changed.
void CChannelModeConfig::onCheckBoxCustomClicked()
{
    const bool custom = ui->checkBoxCustom->isChecked();
    ui->radioFrame->setEnabled(custom);
    ui->moduleFrame->setEnabled(custom);
}

void CChannelModeConfig::uncheckCountButtons()
{
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the loop.
    m_radioGroup->setExclusive(false);
    for (QAbstractButton *button : m_radioGroup->buttons())
        button->setChecked(false);
    m_radioGroup->setExclusive(true);
}

// Shows just the counts the mode offers. m_bEnableModCus becomes true once one count is offered,
// and later decides whether tiles may show their switch button. A mode out of range leaves all of
// this as it was.
void CChannelModeConfig::SetChannelView(int mode)
{
    if (!ChannelModeRules::customModeInRange(*_config, mode))
        return;
    m_bEnableModCus = false;
    for (QAbstractButton *button : m_radioGroup->buttons()) {
        const bool offered = ChannelModeRules::countOffered(*_config, mode, m_radioGroup->id(button));
        button->setVisible(offered);
        m_bEnableModCus = m_bEnableModCus || offered;
    }
    setCustomVisible(m_bEnableModCus);
}

// Takes a count from a click, from a row change or from CustomInit replaying the stored one, and
// each of these marks the count as chosen. A count outside 1 to kKestrinCustomPositions changes
// nothing. SetChannelMode must run before the refresh, which counts the analog tiles it assigns.
void CChannelModeConfig::onButtonGroupClicked(int id)
{
    if (id < 1 || id > kKestrinCustomPositions)
        return;
    m_bCountChosen = true;
    m_CustomChnNum = id;
    SetChannelMode(id);
    nCustomChannelMode = id;
    RefushAllChannelMode();
}

// Resets the split to the mode's default, losing any switched tiles: with 16 positions and an
// analog maximum of 8, positions 1 to 8 become analog and 9 to 16 digital.
void CChannelModeConfig::SetChannelMode(int nChnNum)
{
    const int total = ChannelModeRules::positions(*_config, m_nCheckItem);
    const int analogMax = ChannelModeRules::ability(*_config, m_nCheckItem).AnalogChnMax;
    for (CChnDAModeWnd *tile : std::as_const(m_chnWndMap))
        tile->hide();
    // Relies on the tiles being numbered from 1 without gaps: with 16 tiles and 32 positions it
    // adds 17 to 32.
    for (int position = int(m_chnWndMap.size()) + 1; position <= total; ++position)
        addTile(position);
    for (int position = 1; position <= total; ++position)
        if (CChnDAModeWnd *tile = m_chnWndMap.value(position))
            tile->nModule = position <= analogMax ? 1 : 0;
    updateLayout(nChnNum);
    for (CChnDAModeWnd *tile : std::as_const(m_chnWndMap))
        tile->setDAStatus(tile->nModule == 1);
}

void CChannelModeConfig::updateLayout(int n)
{
    // A widget holds one layout at a time, so the old one goes before the new one is made.
    // Deleting a layout leaves its tiles alive.
    delete m_displayLayout;
    m_displayLayout = new QGridLayout(ui->moduleFrame);
    m_displayLayout->setContentsMargins(0, 0, 0, 0);
    m_displayLayout->setSpacing(0);
    for (const ChannelModeRules::Place &place : ChannelModeRules::layout(n))
        if (CChnDAModeWnd *tile = m_chnWndMap.value(place.position))
            m_displayLayout->addWidget(tile, place.row, place.column, place.rowSpan, place.columnSpan);
}

// The analog tiles are counted before any label is written, because each digital number is derived
// from that count. Tiles beyond the chosen count are hidden but keep their kind.
void CChannelModeConfig::RefushAllChannelMode()
{
    nAnalogCount = 0;
    const int counted = qBound(0, nCustomChannelMode, kKestrinCustomPositions);
    for (int position = 1; position <= counted; ++position)
        if (CChnDAModeWnd *tile = m_chnWndMap.value(position); tile && tile->nModule == 1)
            ++nAnalogCount;
    for (auto it = m_chnWndMap.cbegin(); it != m_chnWndMap.cend(); ++it) {
        if (it.key() > m_CustomChnNum) {
            it.value()->hide();
        } else {
            it.value()->show();
            RefushChannelMode(it.key());
        }
    }
}

void CChannelModeConfig::RefushChannelMode(int nChm)
{
    CChnDAModeWnd *tile = m_chnWndMap.value(nChm);
    if (!tile)
        return;
    tile->setBtnVisible(CheckChannelModule(nChm) && m_bEnableModCus);
    QString prefix;
    if (tile->nModule == 1)
        prefix = hasKevrCapability() ? tr("KEVR") : tr("A");
    else
        prefix = tr("D");
    // Analog tiles keep their position as number, while digital ones start again at 1 after the
    // analog block: with 5 analog tiles out of 8, position 5 shows 5 and position 6 shows D1.
    const int number = tile->nModule != 0 ? nChm : nChm - nAnalogCount;
    tile->setChannelText(QStringLiteral("%1%2").arg(prefix).arg(number));
}

// Collects the kinds in position order, so list index 0 is position 1, and stops at the first
// missing tile. canSwitch then decides from the current count and the selected mode's maxima.
bool CChannelModeConfig::CheckChannelModule(int nChannel)
{
    QList<int> kinds;
    kinds.reserve(m_chnWndMap.size());
    for (int position = 1; m_chnWndMap.contains(position); ++position)
        kinds << m_chnWndMap.value(position)->nModule;
    const tagKestrin_CustomModeAbilty a = ChannelModeRules::ability(*_config, m_nCheckItem);
    return ChannelModeRules::canSwitch(kinds, m_CustomChnNum, nChannel, a.AnalogChnMax, a.DigitalChnMax);
}

void CChannelModeConfig::onUpdateChannelMode(int nId)
{
    ChangeChannelMode(nId);
    // One switch renumbers other tiles too: going from 5 analog tiles to 4 turns position 5 into
    // D1 and moves position 6 from D1 to D2. It can also change which tiles may switch next.
    RefushAllChannelMode();
}

void CChannelModeConfig::ChangeChannelMode(int nChm)
{
    if (nChm < 1 || nChm > m_CustomChnNum)
        return;
    // Swaps 1 and 0. The maxima are not checked here; they act through the switch button, which
    // RefushChannelMode shows only where a switch is allowed.
    if (CChnDAModeWnd *tile = m_chnWndMap.value(nChm))
        tile->nModule = 1 - tile->nModule;
}

// Rebuilds the custom part from the stored split.
void CChannelModeConfig::CustomInit()
{
    const tagKestrin_ChnDAModeState &state = _config->stChnDAModeState;
    ui->checkBoxCustom->setChecked(flagOf(state.bUserCustomMode));
    m_CustomChnNum = state.ChnTotalNum;
    onCheckBoxCustomClicked();
    SetChannelView(m_nCheckItem);
    onButtonGroupClicked(state.ChnTotalNum);
    // The call above has just reset the tiles to the mode's default split, so the stored kinds are
    // loaded after it. With 5 analog channels stored and a maximum of 8, the order decides whether
    // 5 or 8 come out analog.
    tilesFromRecord();
    uncheckCountButtons();
    if (QAbstractButton *button = m_radioGroup->button(state.ChnTotalNum)) {
        button->setChecked(true);
        // The labels were written for the default split, so they are redone for the stored kinds.
        RefushAllChannelMode();
    }
}

void CChannelModeConfig::onSaveConfig()
{
    // The first checked row is the mode; with no row checked the record keeps its own.
    for (int row = 0; row < m_ChannelModeModel->rowCount(); ++row) {
        const QStandardItem *item = m_ChannelModeModel->item(row, 0);
        if (item && item->checkState() == Qt::Checked) {
            _config->stChannelModeCfg.HVRCurCapMode = row;
            break;
        }
    }
    // Without the capability, or before a count was chosen, the page holds
    // no split of its own: the stored one goes back as it came.
    if (hasCustomCapability() && m_bCountChosen) {
        tagKestrin_ChnDAModeState &state = _config->stChnDAModeState;
        const bool custom = ui->checkBoxCustom->isChecked();
        // Written only on a change, so an untouched setting goes back with its exact stored value.
        if (custom != flagOf(state.bUserCustomMode))
            state.bUserCustomMode = custom;
        // Covers all positions of the mode, not just the chosen count: with a count of 8 in a mode
        // of 16 positions, 16 kinds are written and ChnTotalNum is 8.
        const int total = ChannelModeRules::positions(*_config, m_nCheckItem);
        for (int j = 1; j <= total; ++j)
            if (const CChnDAModeWnd *tile = m_chnWndMap.value(j))
                state.ChnMode[j - 1] = char(tile->nModule & 0xff);
        state.ChnTotalNum = m_CustomChnNum;
    }
    // Comes last, once the record holds all of the page's changes.
    CConfigPageBase::onSaveConfig();
}
