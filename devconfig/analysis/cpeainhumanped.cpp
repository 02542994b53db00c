/*
 * Edits the first humanoid rule of a channel, either a line or an area, over a captured picture.
 * Two copies of the entry are held: the kept one, as handed in or last accepted, and a working one
 * that the buttons change. Each change passes the working rule to the picture label, where the
 * operator drags the shape. OK reads the shape back from the label, makes the working copy the
 * kept one and signals the owner; Cancel and reject load the kept copy again. Two flags tell
 * whether the label holds a line or an area of the present load, so that an older shape is not
 * read back.
 */
#include "cpeainhumanped.h"

#include "core/ini/cmainini.h"
#include "cruledrawinglabel.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "ruledialoglayout.h"
#include "ui_cpeainhumanped.h"

#include <QPixmap>
#include <cstring>

namespace {
const char *const kWhite = "background-color:rgb(255, 255, 255)";

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 450;
constexpr int kMarginSide = 10;
constexpr int kMarginTop = 40;
constexpr int kMarginBottom = 10;
constexpr int kSpacing = 15;
constexpr int kRadioHeight = 30;
constexpr int kCheckHeight = 25;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// The default lines of the direction buttons: a vertical line at about
// mid-width, downward for L and D, upward for R.
constexpr qint16 kDefaultX = 4000;
constexpr qint16 kDefaultTop = 0;
constexpr qint16 kDefaultBottom = 8000;

// The area buttons: corners 3 to 8 by bits 2 to 7 of the corner mask.
constexpr int kFirstCornerBit = 2;

// n has to lie within 0..31, as a shift by 32 or more is undefined. For the mask 0x0C, n = 2 gives
// true and n = 4 gives false.
bool bit(uint32_t mask, int n)
{
    return ((mask >> n) & 1U) != 0;
}

// Design sizes at the program's GUI scale.
const auto scaled = &CConfigPageBase::scaled;
} // namespace

CPeaInHumanPed::CPeaInHumanPed(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::CaptionDrag | CBoxDialog::RoundedMask),
      ui(std::make_unique<Ui::CPeaInHumanPed>())
{
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("BoxDialog_RregulationPainting"));
    ui->setupUi(this);
    setBandText(tr("Regulation Painting"));
    // Until a record is handed in, the dialog works on zeros: no ability is offered and no switch
    // is set.
    std::memset(static_cast<void *>(&m_stRegulationPea), 0, sizeof m_stRegulationPea);
    std::memset(static_cast<void *>(&m_work), 0, sizeof m_work);
    std::memset(static_cast<void *>(&m_stHumanDetectAbility), 0, sizeof m_stHumanDetectAbility);

    ui->gridLayout->setContentsMargins(scaled(kMarginSide), scaled(kMarginTop), scaled(kMarginSide),
                                       scaled(kMarginBottom));
    ui->gridLayout->setVerticalSpacing(scaled(kSpacing));
    ui->gridLayout->setHorizontalSpacing(scaled(kSpacing));
    ui->labelVideo->setFixedSize(scaled(kPictureWidth), scaled(kPictureHeight));
    ui->labelVideo->setStyleSheet(QLatin1String(kWhite));
    ui->radioButtonCordon->setFixedHeight(scaled(kRadioHeight));
    ui->radioButtonalertArea->setFixedHeight(scaled(kRadioHeight));
    ui->checkBoxTraces->setFixedHeight(scaled(kCheckHeight));
    const char *const icons[] = {"banLeft", "banRight", "banDouble", "selectSide3", "selectSide4", "selectSide5",
                                 "selectSide6", "selectSide7", "selectSide8", "rect1", "rect2", "rect3"};
    QToolButton *const tools[] = {ui->toolButton_1, ui->toolButton_2,  ui->toolButton_3,  ui->toolButton_4,
                                  ui->toolButton_5, ui->toolButton_6,  ui->toolButton_7,  ui->toolButton_8,
                                  ui->toolButton_9, ui->toolButton_10, ui->toolButton_11, ui->toolButton_12};
    // Icons and buttons are paired by position, so the two arrays must keep the same order and
    // length.
    for (int i = 0; i < 12; ++i)
        RuleDialogLayout::setTool(tools[i], QLatin1String(icons[i]));
    RuleDialogLayout::setActions({ui->pushButtonOK, ui->pushButtonCancel});
    // Clear keeps its name, at the size of the other two.
    ui->pushButtonClear->setFixedSize(scaled(kButtonWidth), scaled(kButtonHeight));
    ui->labelVideo->clear();
    BoxDialog::centreOnScreen(this);

    connect(ui->toolButton_1, &QToolButton::clicked, this, &CPeaInHumanPed::onUpdateLineForbidDirectionL);
    connect(ui->toolButton_2, &QToolButton::clicked, this, &CPeaInHumanPed::onUpdateLineForbidDirectionR);
    connect(ui->toolButton_3, &QToolButton::clicked, this, &CPeaInHumanPed::onUpdateLineForbidDirectionD);
    connect(ui->toolButton_4, &QToolButton::clicked, this, &CPeaInHumanPed::onDrawPolygonShape3);
    connect(ui->toolButton_5, &QToolButton::clicked, this, &CPeaInHumanPed::onDrawPolygonShape4);
    connect(ui->toolButton_6, &QToolButton::clicked, this, &CPeaInHumanPed::onDrawPolygonShape5);
    connect(ui->toolButton_7, &QToolButton::clicked, this, &CPeaInHumanPed::onDrawPolygonShape6);
    connect(ui->toolButton_8, &QToolButton::clicked, this, &CPeaInHumanPed::onDrawPolygonShape7);
    connect(ui->toolButton_9, &QToolButton::clicked, this, &CPeaInHumanPed::onDrawPolygonShape8);
    // The letters do not mean the same for both kinds: for an area the R slot sets forward and the
    // L slot backward, while for a line L sets forward and R backward.
    connect(ui->toolButton_10, &QToolButton::clicked, this, &CPeaInHumanPed::onUpdateRectForbidDirectionR);
    connect(ui->toolButton_11, &QToolButton::clicked, this, &CPeaInHumanPed::onUpdateRectForbidDirectionL);
    connect(ui->toolButton_12, &QToolButton::clicked, this, &CPeaInHumanPed::onUpdateRectForbidDirectionD);
    // clicked comes from the operator and not from setChecked, so load can set the two choices
    // without running these slots and writing the rule type.
    connect(ui->radioButtonCordon, &QRadioButton::clicked, this, &CPeaInHumanPed::onChangedCordonStatus);
    connect(ui->radioButtonalertArea, &QRadioButton::clicked, this, &CPeaInHumanPed::onChangedAlertAreaStatus);
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &CPeaInHumanPed::onButtonOK);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &CPeaInHumanPed::onButtonCancel);
    connect(ui->pushButtonClear, &QPushButton::clicked, this, &CPeaInHumanPed::onButtonClear);

    // The first load decides what is offered.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->toolButton_1, ui->toolButton_2, ui->toolButton_10,
                                                       ui->toolButton_11, ui->checkBoxTraces,
                                                       ui->checkBoxRegulation})
        w->hide();
}

CPeaInHumanPed::~CPeaInHumanPed() = default;

CPeaInHumanPedLabel *CPeaInHumanPed::label() const
{
    return ui->labelVideo;
}

QPushButton *CPeaInHumanPed::okButton() const
{
    return ui->pushButtonOK;
}

QPushButton *CPeaInHumanPed::cancelButton() const
{
    return ui->pushButtonCancel;
}

// A reference into the working copy: what callers write here reaches the kept entry only through
// OK. The entry's other rules are not edited and go back as they came.
Kestrin_Qelt_IA_PD_RULES_S &CPeaInHumanPed::rule()
{
    return m_work.stPdCfg.stPdRules[0];
}

// Passes the picture name, the label's place and the working rule to the label, then notes which
// kind it now holds. The rule type must be written before this call, because it decides which flag
// is set.
void CPeaInHumanPed::handToLabel()
{
    const bool taken = ui->labelVideo->initData(m_strFile, ui->labelVideo->geometry(), &rule());
    // A label that took nothing has dropped its shape (an empty picture name
    // clears it): what it would read out is no longer this rule's.
    if (!taken) {
        m_lineSinceLoad = m_areaSinceLoad = false;
        return;
    }
    if (rule().eRuleType == Kestrin_IA_TRIPWIRE)
        m_lineSinceLoad = true;
    else
        m_areaSinceLoad = true;
}

// Both conditions must hold: with line support off, a direction is not offered even if its bit is
// set.
bool CPeaInHumanPed::lineOffered(int direct) const
{
    return CConfigPageBase::flagOf(m_stHumanDetectAbility.bSupportLine)
           && bit(m_stHumanDetectAbility.dwLineDirect, direct);
}

void CPeaInHumanPed::updateLineSelect()
{
    ui->toolButton_1->setVisible(lineOffered(Kestrin_Qelt_IA_DIRECT_FORWARD));
    ui->toolButton_2->setVisible(lineOffered(Kestrin_Qelt_IA_DIRECT_BACKWARD));
    ui->toolButton_3->setVisible(lineOffered(Kestrin_Qelt_IA_BIDIRECTION));
    for (QToolButton *b : {ui->toolButton_4, ui->toolButton_5, ui->toolButton_6, ui->toolButton_7, ui->toolButton_8,
                           ui->toolButton_9, ui->toolButton_10, ui->toolButton_11, ui->toolButton_12})
        b->hide();
}

// Shows the area buttons the device supports and hides those for lines. Without area support all
// of them are hidden, whatever the masks say.
void CPeaInHumanPed::updateAreaSelect()
{
    for (QToolButton *b : {ui->toolButton_1, ui->toolButton_2, ui->toolButton_3})
        b->hide();
    const bool area = CConfigPageBase::flagOf(m_stHumanDetectAbility.bSupportArea);
    QToolButton *const corners[] = {ui->toolButton_4, ui->toolButton_5, ui->toolButton_6,
                                    ui->toolButton_7, ui->toolButton_8, ui->toolButton_9};
    // Button i stands for i + 3 corners and is tested by bit i + 2: a mask of 0x0C offers three
    // and four corners.
    for (int i = 0; i < 6; ++i)
        corners[i]->setVisible(area && bit(m_stHumanDetectAbility.dwAreaLine, kFirstCornerBit + i));
    QToolButton *const directions[] = {ui->toolButton_10, ui->toolButton_11, ui->toolButton_12};
    // Bits 0, 1 and 2 belong to buttons 10, 11 and 12 in that order.
    for (int v = 0; v < 3; ++v)
        directions[v]->setVisible(area && bit(m_stHumanDetectAbility.dwAreaDirect, v));
}

void CPeaInHumanPed::setGainDataValue(const tagKestrin_HumanDectionCfg *config,
                                      const tagKestrin_HumanDectionAbility *ability)
{
    ui->labelVideo->setStyleSheet(QLatin1String(kWhite));
    // Without a record, the earlier entry and its abilities stay in force.
    if (!config)
        return;
    // The abilities come before load, which reads them to decide what to show. A null ability is
    // taken as one that supports nothing.
    if (ability)
        std::memcpy(static_cast<void *>(&m_stHumanDetectAbility), ability, sizeof m_stHumanDetectAbility);
    else
        std::memset(static_cast<void *>(&m_stHumanDetectAbility), 0, sizeof m_stHumanDetectAbility);
    // Copied as bytes: the device may send any value in the flag bytes.
    std::memcpy(static_cast<void *>(&m_stRegulationPea), config, sizeof m_stRegulationPea);
    load(m_stRegulationPea);
}

void CPeaInHumanPed::load(const tagKestrin_HumanDectionCfg &config)
{
    // Cleared first, so that applyLineDirection below takes the line from the new entry and not
    // the one still in the label from before.
    m_bInit = false;
    m_lineSinceLoad = m_areaSinceLoad = false;
    // What the dialog shows (a default line, a known direction) goes into
    // the working copy only: untouched, the entry goes back as it came.
    std::memcpy(static_cast<void *>(&m_work), &config, sizeof m_work);
    const tagKestrin_HumanDectionAbility &a = m_stHumanDetectAbility;
    ui->radioButtonCordon->setVisible(CConfigPageBase::flagOf(a.bSupportLine));
    ui->radioButtonalertArea->setVisible(CConfigPageBase::flagOf(a.bSupportArea));
    // Only the area type opens as an area; any other type opens as a line.
    if (rule().eRuleType == Kestrin_IA_PERIMETER) {
        const Kestrin_Qelt_IA_RULE_REGION_S &region = rule().unPdRule.stRuleRegion;
        // The count stays as the device sent it.  All eight corners are
        // kept, so restoring the area gives back the record's bytes.
        m_iBoundary = region.iBoundaryPtsNum;
        for (int i = 0; i < kKestrinPdRegionPoints; ++i)
            m_currentPolygon[i] = region.astBoundaryPts[i];
        ui->radioButtonalertArea->setChecked(true);
        ui->radioButtonCordon->setChecked(false);
        updateAreaSelect();
        // An area rule can always be turned back to both directions.
        ui->toolButton_12->show();
        ui->pushButtonClear->hide();
        countCoordinate(m_iBoundary);
    } else {
        ui->radioButtonCordon->setChecked(true);
        ui->radioButtonalertArea->setChecked(false);
        updateLineSelect();
        applyStoredLineDirection();
    }
    ui->checkBoxTraces->setVisible(CConfigPageBase::flagOf(a.bShowTrack));
    ui->checkBoxRegulation->setVisible(CConfigPageBase::flagOf(a.bShowRule));
    ui->checkBoxTraces->setChecked(m_work.iShowTrack != 0);
    ui->checkBoxRegulation->setChecked(m_work.iShowRule != 0);
}

// After an OK the kept copy is the accepted entry, so a later Cancel goes back to that and not to
// what was first handed in.
void CPeaInHumanPed::restoreKept()
{
    load(m_stRegulationPea);
}

// A direction that is neither both ways nor forward is shown as backward, and is written so in the
// working copy.
void CPeaInHumanPed::applyStoredLineDirection()
{
    const int direct = rule().unPdRule.stRuleLine.eAlarmDirect;
    if (direct == Kestrin_Qelt_IA_BIDIRECTION || direct == Kestrin_Qelt_IA_DIRECT_FORWARD)
        applyLineDirection(direct);
    else
        applyLineDirection(Kestrin_Qelt_IA_DIRECT_BACKWARD);
}

// Sets the direction of the line, gives it default ends if it has none, and hands it to the label.
// The label's line is read back only once this load has put one there.
void CPeaInHumanPed::applyLineDirection(int direct)
{
    Kestrin_Qelt_IA_RULE_LINE_S &line = rule().unPdRule.stRuleLine;
    // Ends the user dragged survive a change of direction.
    if (m_bInit && m_lineSinceLoad)
        line = *ui->labelVideo->ReturnLineDataValue();
    // Written after the label's line was copied, since that copy replaces the whole line rule, its
    // direction included.
    line.eAlarmDirect = direct;
    Kestrin_Qelt_IA_LINE_S &ends = line.stLine;
    // A line counts as unset when both X values are 0, whatever its Y values. It then runs from
    // (4000, 8000) to (4000, 0) for backward, and from (4000, 0) to (4000, 8000) for the other
    // directions.
    if (ends.s16StartX == 0 && ends.s16StopX == 0) {
        const bool upward = direct == Kestrin_Qelt_IA_DIRECT_BACKWARD;
        ends.s16StartX = kDefaultX;
        ends.s16StartY = upward ? kDefaultBottom : kDefaultTop;
        ends.s16StopX = kDefaultX;
        ends.s16StopY = upward ? kDefaultTop : kDefaultBottom;
    }
    handToLabel();
    m_bInit = true;
}

void CPeaInHumanPed::onUpdateLineForbidDirectionL()
{
    applyLineDirection(Kestrin_Qelt_IA_DIRECT_FORWARD);
}

void CPeaInHumanPed::onUpdateLineForbidDirectionR()
{
    applyLineDirection(Kestrin_Qelt_IA_DIRECT_BACKWARD);
}

void CPeaInHumanPed::onUpdateLineForbidDirectionD()
{
    applyLineDirection(Kestrin_Qelt_IA_BIDIRECTION);
}

void CPeaInHumanPed::countCoordinate(int n)
{
    Kestrin_Qelt_IA_RULE_REGION_S &region = rule().unPdRule.stRuleRegion;
    region.iBoundaryPtsNum = n;
    // Gets the wanted count n next to the loaded count and corners, and fills the working rule's
    // corners for the label's present size and the GUI scale.
    RuleDrawing::placeAreaCorners(region.astBoundaryPts, m_currentPolygon, n, m_iBoundary, ui->labelVideo->size(),
                                  CMainIni::GetGuiScale());
    handToLabel();
}

void CPeaInHumanPed::setAreaDirection(int direct)
{
    rule().unPdRule.stRuleRegion.eAlarmDirect = direct;
    handToLabel();
}

void CPeaInHumanPed::onUpdateRectForbidDirectionR()
{
    setAreaDirection(Kestrin_Qelt_IA_DIRECT_FORWARD);
}

void CPeaInHumanPed::onUpdateRectForbidDirectionL()
{
    setAreaDirection(Kestrin_Qelt_IA_DIRECT_BACKWARD);
}

void CPeaInHumanPed::onUpdateRectForbidDirectionD()
{
    setAreaDirection(Kestrin_Qelt_IA_BIDIRECTION);
}

// With neither choice checked the type stays as it is.
void CPeaInHumanPed::writeRuleType()
{
    if (ui->radioButtonCordon->isChecked())
        rule().eRuleType = Kestrin_IA_TRIPWIRE;
    else if (ui->radioButtonalertArea->isChecked())
        rule().eRuleType = Kestrin_IA_PERIMETER;
}

void CPeaInHumanPed::onChangedCordonStatus()
{
    updateLineSelect();
    ui->pushButtonClear->hide();
    // The type has to be the line's before the direction is applied, as handToLabel marks the
    // shape by it.
    writeRuleType();
    applyStoredLineDirection();
}

void CPeaInHumanPed::onChangedAlertAreaStatus()
{
    updateAreaSelect();
    ui->pushButtonClear->hide();
    // Written before countCoordinate for the same reason as with the line: the label's shape must
    // be marked as an area.
    writeRuleType();
    countCoordinate(m_iBoundary);
}

// Zeroes the coordinates only. The direction and, for an area, the number of corners stay in the
// working rule.
void CPeaInHumanPed::onButtonClear()
{
    if (rule().eRuleType == Kestrin_IA_TRIPWIRE) {
        rule().unPdRule.stRuleLine.stLine = {};
    } else if (rule().eRuleType == Kestrin_IA_PERIMETER) {
        for (Kestrin_Qelt_IA_POINT_S &p : rule().unPdRule.stRuleRegion.astBoundaryPts)
            p = {};
    }
    handToLabel();
}

// The name is kept even when the file does not load, but the label is refreshed only for a
// readable picture.
void CPeaInHumanPed::onUpdateCapturePic(QString path)
{
    m_strFile = path;
    if (QPixmap().load(path))
        handToLabel();
}

void CPeaInHumanPed::onButtonOK()
{
    if (ui->radioButtonCordon->isChecked() || ui->radioButtonalertArea->isChecked()) {
        // OK turns the rule on; a switch byte the device set to another
        // value than 1 is on already and goes back as read.
        if (!CConfigPageBase::flagOf(rule().ucRuleEnable))
            rule().ucRuleEnable = true;
        // A kind the dialog cannot show opens as a line: the rule stays the
        // device's, shape and direction too, until the operator chooses a
        // kind (a click on either choice writes it).
        if (rule().eRuleType == Kestrin_IA_TRIPWIRE || rule().eRuleType == Kestrin_IA_PERIMETER)
            writeRuleType();
        else
            rule().unPdRule = m_stRegulationPea.stPdCfg.stPdRules[0].unPdRule;
    }
    // Without this opening's shape in the label, the loaded shape stays.
    if (rule().eRuleType == Kestrin_IA_TRIPWIRE) {
        // The flag is false when the label refused the last hand-over, for example without a
        // picture; the line in the working copy is then used.
        if (m_lineSinceLoad)
            rule().unPdRule.stRuleLine = *ui->labelVideo->ReturnLineDataValue();
    } else if (rule().eRuleType == Kestrin_IA_PERIMETER && m_areaSinceLoad) {
        rule().unPdRule.stRuleRegion = *ui->labelVideo->ReturnRectDataValue();
    }
    KeptValue::storeSwitch(ui->checkBoxTraces, m_work.iShowTrack);
    KeptValue::storeSwitch(ui->checkBoxRegulation, m_work.iShowRule);
    // The kept copy is replaced before the signal, so the owner's slot finds the accepted entry.
    // accept() does not pass through reject(), which would load the kept copy again.
    std::memcpy(static_cast<void *>(&m_stRegulationPea), &m_work, sizeof m_stRegulationPea);
    accept();
    emit getStrRulePea();
}

void CPeaInHumanPed::onButtonCancel()
{
    // The empty name makes the label drop its shape and clears both flags. This comes before
    // restoreKept, so that nothing dragged in this opening is read into the restored entry.
    m_strFile.clear();
    handToLabel();
    ui->labelVideo->setStyleSheet(QString());
    ui->labelVideo->clear();
    restoreKept();
    close();
}

// Escape ends here without the Cancel button, and QDialog also turns the closing of a visible
// dialog into a reject. Loading the kept entry here drops the edits on those ways out too; after
// Cancel it merely repeats the same load.
void CPeaInHumanPed::reject()
{
    restoreKept();
    CBoxDialog::reject();
}
