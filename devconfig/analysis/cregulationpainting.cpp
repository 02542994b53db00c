/*
 * Edits one copy of a rule that holds both a trip wire and a perimeter area, with two flags saying
 * which is on. Direction, shape and mode buttons change that copy and hand the whole of it to the
 * drawing label, where the operator can drag points. OK reads the label back only if it took this
 * opening's shape, which two since-load flags record. Snapshots of the flags and the wire let an
 * untouched rule go back as it came. A load must come first, as it resets all of this state.
 */
#include "cregulationpainting.h"

#include "core/ini/cmainini.h"
#include "cruledrawinglabel.h"
#include "ruledialoglayout.h"
#include "ui_cregulationpainting.h"

#include <QPixmap>
#include <cstring>

namespace {
const char *const kWhite = "background-color:rgb(255, 255, 255)";

// The default lines of the direction buttons: a vertical line at about
// mid-width, downward for L and D, upward for R.
constexpr qint16 kDefaultX = 4000;
constexpr qint16 kDefaultTop = 0;
constexpr qint16 kDefaultBottom = 8000;
} // namespace

CRegulationPainting::CRegulationPainting(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::CaptionDrag | CBoxDialog::RoundedMask),
      ui(std::make_unique<Ui::CRegulationPainting>()),
      m_stRegulationPea(std::make_unique<tagKestrin_PEA_RULE_S>())
{
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("BoxDialog_RregulationPainting"));
    ui->setupUi(this);
    setBandText(tr("Regulation Painting"));
    std::memset(static_cast<void *>(m_stRegulationPea.get()), 0, sizeof(tagKestrin_PEA_RULE_S));
    RuleDialogLayout::layOut(this, ui->gridLayout, ui->labelVideo);
    ui->labelVideo->setStyleSheet(QLatin1String(kWhite));
    // Icons and buttons pair by index: 0 to 2 are the line directions, 3 to 8 the shapes with
    // three to eight corners, 9 to 11 the area directions. A new button needs a place in both
    // arrays and a higher loop bound.
    const char *const icons[] = {"banLeft", "banRight", "banDouble", "selectSide3", "selectSide4", "selectSide5",
                                 "selectSide6", "selectSide7", "selectSide8", "rect1", "rect2", "rect3"};
    QToolButton *const tools[] = {ui->toolButton_1, ui->toolButton_2,  ui->toolButton_3,  ui->toolButton_4,
                                  ui->toolButton_5, ui->toolButton_6,  ui->toolButton_7,  ui->toolButton_8,
                                  ui->toolButton_9, ui->toolButton_10, ui->toolButton_11, ui->toolButton_12};
    for (int i = 0; i < 12; ++i)
        RuleDialogLayout::setTool(tools[i], QLatin1String(icons[i]));
    // Clear keeps its form size and name.
    RuleDialogLayout::setActions({ui->pushButtonOK, ui->pushButtonCancel});
    ui->labelVideo->clear();
    BoxDialog::centreOnScreen(this);

    connect(ui->toolButton_1, &QToolButton::clicked, this, &CRegulationPainting::onUpdateLineForbidDirectionL);
    connect(ui->toolButton_2, &QToolButton::clicked, this, &CRegulationPainting::onUpdateLineForbidDirectionR);
    connect(ui->toolButton_3, &QToolButton::clicked, this, &CRegulationPainting::onUpdateLineForbidDirectionD);
    connect(ui->toolButton_4, &QToolButton::clicked, this, &CRegulationPainting::onDrawPolygonShape3);
    connect(ui->toolButton_5, &QToolButton::clicked, this, &CRegulationPainting::onDrawPolygonShape4);
    connect(ui->toolButton_6, &QToolButton::clicked, this, &CRegulationPainting::onDrawPolygonShape5);
    connect(ui->toolButton_7, &QToolButton::clicked, this, &CRegulationPainting::onDrawPolygonShape6);
    connect(ui->toolButton_8, &QToolButton::clicked, this, &CRegulationPainting::onDrawPolygonShape7);
    connect(ui->toolButton_9, &QToolButton::clicked, this, &CRegulationPainting::onDrawPolygonShape8);
    connect(ui->toolButton_10, &QToolButton::clicked, this, &CRegulationPainting::onUpdateRectForbidDirectionR);
    connect(ui->toolButton_11, &QToolButton::clicked, this, &CRegulationPainting::onUpdateRectForbidDirectionL);
    connect(ui->toolButton_12, &QToolButton::clicked, this, &CRegulationPainting::onUpdateRectForbidDirectionD);
    // clicked is not emitted by setChecked, so the load can set both radio buttons without running
    // the mode slots.
    connect(ui->radioButtonCordon, &QRadioButton::clicked, this, &CRegulationPainting::onChangedCordonStatus);
    connect(ui->radioButtonalertArea, &QRadioButton::clicked, this, &CRegulationPainting::onChangedAlertAreaStatus);
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &CRegulationPainting::onButtonOK);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &CRegulationPainting::onButtonCancel);
    connect(ui->pushButtonClear, &QPushButton::clicked, this, &CRegulationPainting::onButtonClear);
    // No connection type is given, so an emit from the dialog's own thread runs the slot before
    // the emit returns.
    connect(this, &CRegulationPainting::updateCapturePic, this, &CRegulationPainting::onUpdateCapturePic);
}

CRegulationPainting::~CRegulationPainting() = default;

CRegulationPaintMyLabel *CRegulationPainting::label() const
{
    return ui->labelVideo;
}

// Passes the whole rule to the label and records whether the label took it; OK and
// applyLineDirection read the label back only on the strength of that record.
void CRegulationPainting::handToLabel()
{
    const bool taken = ui->labelVideo->initData(m_strFile, ui->labelVideo->geometry(), m_stRegulationPea.get());
    // A label that took nothing has dropped its shape (an empty picture name
    // clears it): what it would read out is no longer this rule's.
    if (!taken) {
        m_lineSinceLoad = m_areaSinceLoad = false;
        return;
    }
    // The trip-wire flag alone says which shape the label now stands for, so the mode slots write
    // the flags before they hand anything over.
    if (m_stRegulationPea->iTripWireEnable != 0)
        m_lineSinceLoad = true;
    else
        m_areaSinceLoad = true;
}

// Each mode shows only the buttons that act on its own shape; Clear is hidden in both.
void CRegulationPainting::showLineButtons(bool line)
{
    for (QToolButton *b : {ui->toolButton_1, ui->toolButton_2, ui->toolButton_3})
        b->setVisible(line);
    for (QToolButton *b : {ui->toolButton_4, ui->toolButton_5, ui->toolButton_6, ui->toolButton_7, ui->toolButton_8,
                           ui->toolButton_9, ui->toolButton_10, ui->toolButton_11, ui->toolButton_12})
        b->setVisible(!line);
    ui->pushButtonClear->hide();
}

void CRegulationPainting::writeModeFlags()
{
    // The mode shown at opening keeps the device's two flags, whatever
    // values they hold (both on, both off, neither 0 nor 1); a mode chosen
    // writes them.
    if (ui->radioButtonalertArea->isChecked() == m_shownArea) {
        m_stRegulationPea->iPerimeterEnable = m_loadedPerimeter;
        m_stRegulationPea->iTripWireEnable = m_loadedTripWire;
        return;
    }
    m_stRegulationPea->iPerimeterEnable = ui->radioButtonalertArea->isChecked() ? 1 : 0;
    m_stRegulationPea->iTripWireEnable = ui->radioButtonCordon->isChecked() ? 1 : 0;
}

void CRegulationPainting::setGainDataValue(const tagKestrin_PEA_RULE_S *rule)
{
    // Cancel takes the white background off, so it is put back here, before the null check.
    ui->labelVideo->setStyleSheet(QLatin1String(kWhite));
    if (!rule)
        return;
    // These are lowered before any drawing. Otherwise applyLineDirection would read the previous
    // opening's line out of the label and write it over the new rule.
    m_bInit = false;
    m_lineSinceLoad = m_areaSinceLoad = false;
    *m_stRegulationPea = *rule;
    // m_loadedWire keeps the line as it came. m_shownWire starts equal to it and, in line mode, is
    // replaced at the end by what the opening really displayed.
    m_loadedWire = rule->stTripwireRulePara;
    m_shownWire = rule->stTripwireRulePara;
    m_lineChosen = false;
    m_loadedPerimeter = rule->iPerimeterEnable;
    m_loadedTripWire = rule->iTripWireEnable;
    m_shownArea = m_stRegulationPea->iPerimeterEnable == 1;
    if (m_stRegulationPea->iPerimeterEnable == 1) {
        ui->radioButtonalertArea->setChecked(true);
        ui->radioButtonCordon->setChecked(false);
        showLineButtons(false);
        const auto &b = m_stRegulationPea->stPerimeterRulePara.stLimitPara.stBoundary;
        // The count stays as the device sent it.  All eight corners are
        // kept, so restoring the area gives back the record's bytes.
        m_iBoundary = b.iBoundaryPtNum;
        for (int i = 0; i < kKestrinMaxRulePoints; ++i)
            m_currentPolygon[i] = b.astBoundaryPts[i];
        countCoordinate(m_iBoundary);
        return;
    }
    ui->radioButtonCordon->setChecked(true);
    ui->radioButtonalertArea->setChecked(false);
    showLineButtons(true);
    const tagKestrin_URP_TRIPWIRE_S &wire = m_stRegulationPea->stTripwireRulePara.astLines[0];
    // Only 1 means both directions. For other values the side is worked out from the line's two
    // end points.
    if (wire.iIsDoubleDirection == 1)
        applyLineDirection(LineDirection::D);
    else
        applyLineDirection(RuleDrawing::sideOf(wire.stLine) == RuleDrawing::Side::L ? LineDirection::L
                                                                                     : LineDirection::R);
    // What the opening shows (a direction it knows, ends in their order, a
    // default line) goes back only once the operator acts on the line.
    m_shownWire = m_stRegulationPea->stTripwireRulePara;
}

void CRegulationPainting::applyLineDirection(LineDirection direction)
{
    // Ends the user dragged survive a change of direction.
    if (m_bInit && m_lineSinceLoad)
        m_stRegulationPea->stTripwireRulePara = *ui->labelVideo->ReturnLineDataValue();
    tagKestrin_URP_TRIPWIRE_S &wire = m_stRegulationPea->stTripwireRulePara.astLines[0];
    // Set after the read from the label, which replaces the whole block including this flag.
    wire.iIsDoubleDirection = direction == LineDirection::D ? 1 : 0;
    tagKestrin_URP_LINE_S &line = wire.stLine;
    // Both X values at 0 count as no line, whatever the Y values. L then gives (4000, 0) to (4000,
    // 8000) and R the same line from bottom to top.
    if (line.stStartPt.X == 0 && line.stEndPt.X == 0) {
        const bool upward = direction == LineDirection::R;
        line.stStartPt = {kDefaultX, upward ? kDefaultBottom : kDefaultTop};
        line.stEndPt = {kDefaultX, upward ? kDefaultTop : kDefaultBottom};
    } else if (direction != LineDirection::D) {
        // Reached for L and R only; D keeps an existing line's ends in the order they have.
        RuleDrawing::orient(line, direction == LineDirection::L ? RuleDrawing::Side::L : RuleDrawing::Side::R);
    }
    handToLabel();
    // From here on, a further direction change may take the dragged ends from the label, provided
    // the label accepted the line.
    m_bInit = true;
}

void CRegulationPainting::onUpdateLineForbidDirectionL()
{
    m_lineChosen = true;
    applyLineDirection(LineDirection::L);
}

void CRegulationPainting::onUpdateLineForbidDirectionR()
{
    m_lineChosen = true;
    applyLineDirection(LineDirection::R);
}

void CRegulationPainting::onUpdateLineForbidDirectionD()
{
    m_lineChosen = true;
    applyLineDirection(LineDirection::D);
}

// Sets the count and has the corners placed from the loaded polygon, its count and the label's
// size. m_currentPolygon and m_iBoundary change only on a load, so after loading five corners and
// pressing 6 the original five are still at hand.
void CRegulationPainting::countCoordinate(int n)
{
    tagKestrin_URP_PERIMETER_LIMIT_BOUNDARY_S &b = m_stRegulationPea->stPerimeterRulePara.stLimitPara.stBoundary;
    b.iBoundaryPtNum = n;
    RuleDrawing::placeAreaCorners(b.astBoundaryPts, m_currentPolygon, n, m_iBoundary, ui->labelVideo->size(),
                                  CMainIni::GetGuiScale());
    handToLabel();
}

// Changes iMode alone and leaves the rule's corners as they are: 1 for R, 2 for L, 0 for D.
void CRegulationPainting::setAreaDirection(int mode)
{
    m_stRegulationPea->stPerimeterRulePara.iMode = mode;
    handToLabel();
}

void CRegulationPainting::onUpdateRectForbidDirectionR()
{
    setAreaDirection(1);
}

void CRegulationPainting::onUpdateRectForbidDirectionL()
{
    setAreaDirection(2);
}

void CRegulationPainting::onUpdateRectForbidDirectionD()
{
    setAreaDirection(0);
}

// Starts the line with L whatever direction was loaded. The flags are written before
// applyLineDirection, because handToLabel reads the trip-wire flag to record which shape the label
// holds.
void CRegulationPainting::onChangedCordonStatus()
{
    m_lineChosen = true;
    showLineButtons(true);
    writeModeFlags();
    applyLineDirection(LineDirection::L);
}

// The area starts with four corners whatever count was loaded; a rule with six goes to 4 until
// another shape is pressed. The flags come first here too, so that the label's shape is recorded
// as an area.
void CRegulationPainting::onChangedAlertAreaStatus()
{
    showLineButtons(false);
    writeModeFlags();
    countCoordinate(4);
}

void CRegulationPainting::onButtonClear()
{
    // Counts as acting on the line, so OK will not put the loaded line back over a cleared one.
    m_lineChosen = true;
    if (ui->radioButtonCordon->isChecked()) {
        m_stRegulationPea->stTripwireRulePara.astLines[0].stLine = {};
    } else {
        // Only the points are zeroed; the corner count stays.
        for (URP_Kestrin_POINT_S &p : m_stRegulationPea->stPerimeterRulePara.stLimitPara.stBoundary.astBoundaryPts)
            p = {};
    }
    handToLabel();
}

// The path is kept even if the file is no readable picture, and later hand-overs use it. The
// temporary pixmap only tests whether it loads.
void CRegulationPainting::onUpdateCapturePic(QString path)
{
    m_strFile = path;
    if (QPixmap().load(path))
        handToLabel();
}

void CRegulationPainting::onButtonOK()
{
    // Written first, since the flags decide below whether the line or the area is read back.
    writeModeFlags();
    // Without this opening's shape in the label, the loaded shape stays.
    if (m_stRegulationPea->iTripWireEnable) {
        // Example: the opening reordered the ends of the line, and the operator only presses OK.
        // The label returns the line as shown, it matches m_shownWire, and the loaded order goes
        // back. One end moved by a single unit breaks the match, and the label's line stays.
        tagKestrin_URP_TRIPWIRE_RULE_PARA_S &wire = m_stRegulationPea->stTripwireRulePara;
        if (m_lineSinceLoad)
            wire = *ui->labelVideo->ReturnLineDataValue();
        // Neither a direction chosen nor an end moved: the line as it came.
        if (!m_lineChosen && std::memcmp(&wire, &m_shownWire, sizeof wire) == 0)
            wire = m_loadedWire;
    } else if (m_stRegulationPea->iPerimeterEnable && m_areaSinceLoad) {
        m_stRegulationPea->stPerimeterRulePara = *ui->labelVideo->ReturnRectDataValue();
    }
    // The rule is finished by now, so a slot on getStrRulePea can read it at once.
    accept();
    emit getStrRulePea();
}

void CRegulationPainting::onButtonCancel()
{
    // Emptied before handToLabel, so that the label drops its shape and both since-load flags
    // fall. The next opening then starts without this picture, and getStrRulePea is not emitted.
    m_strFile.clear();
    handToLabel();
    ui->labelVideo->setStyleSheet(QString());
    ui->labelVideo->clear();
    close();
}
