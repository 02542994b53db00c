/*
 * Edits a copy of an object rule with two records: the whole rule, and a working block in which
 * the shape buttons build their polygon. A load fills both and notes what the buttons then show.
 * Shapes reach the drawing label through one helper, which also records that the label now holds
 * this load's polygon. OK settles the three flags, copies the label's region into the first
 * enabled kind and then signals the owner. The load has to come before the picture and before OK,
 * since both work on the rule it stored.
 */
#include "cregulationgoods.h"

#include "core/ini/cmainini.h"
#include "devconfig/system/cconfigpagebase.h"
#include "cruledrawinglabel.h"
#include "ruledialoglayout.h"
#include "ui_cregulationgoods.h"

#include <QPixmap>
#include <cstring>

namespace {
constexpr int kRadioHeight = 20;
constexpr int kIllegalParkingAbility = 4;

} // namespace

CRegulationGoods::CRegulationGoods(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::CaptionDrag | CBoxDialog::RoundedMask),
      ui(std::make_unique<Ui::CRegulationGoods>()),
      m_goodOSCRegulation(RuleDrawing::zeroedRecord<tagKestrin_OSC_RULE_S>()),
      m_goodOSCRulaParam(RuleDrawing::zeroedRecord<tagKestrin_URP_OSC_RULE_PARA_S>())
{
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("BoxDialog_RegulationGoods"));
    ui->setupUi(this);
    setBandText(tr("Regulation Goods"));
    RuleDialogLayout::layOut(this, ui->gridLayout, ui->LabelVideoGoods);
    for (QRadioButton *r : {ui->radioButtonGoodsStrabded, ui->radioButtonMoveStolen, ui->radioButtonIllegalPark})
        r->setFixedHeight(CConfigPageBase::scaled(kRadioHeight));
    QToolButton *const tools[] = {ui->toolButton4, ui->toolButton5, ui->toolButton6, ui->toolButton7,
                                  ui->toolButton8};
    // Place i carries the shape with i + 4 corners, so the first button gets selectSide4 and the
    // last selectSide8; the order of the array must match.
    for (int i = 0; i < 5; ++i)
        RuleDialogLayout::setTool(tools[i], QStringLiteral("selectSide%1").arg(i + 4));
    RuleDialogLayout::setActions({ui->pushButton_OK, ui->pushButton_Clear, ui->pushButton_Cancel});
    // Stays hidden until a load brings an ability of at least kIllegalParkingAbility.
    ui->radioButtonIllegalPark->hide();
    ui->pushButton_Clear->hide();
    BoxDialog::centreOnScreen(this);

    connect(ui->toolButton4, &QToolButton::clicked, this, &CRegulationGoods::onDrawPolygonShape4);
    connect(ui->toolButton5, &QToolButton::clicked, this, &CRegulationGoods::onDrawPolygonShape5);
    connect(ui->toolButton6, &QToolButton::clicked, this, &CRegulationGoods::onDrawPolygonShape6);
    connect(ui->toolButton7, &QToolButton::clicked, this, &CRegulationGoods::onDrawPolygonShape7);
    connect(ui->toolButton8, &QToolButton::clicked, this, &CRegulationGoods::onDrawPolygonShape8);
    connect(ui->pushButton_OK, &QPushButton::clicked, this, &CRegulationGoods::onButtonOK);
    connect(ui->pushButton_Cancel, &QPushButton::clicked, this, &CRegulationGoods::onButtonCancel);
    connect(ui->pushButton_Clear, &QPushButton::clicked, this, &CRegulationGoods::onButtonClear);
    // The radio buttons are wired by clicked, which setChecked does not emit, so a load can set
    // them without running switchKind and changing the flags just read.
    connect(ui->radioButtonGoodsStrabded, &QRadioButton::clicked, this,
            &CRegulationGoods::onChangedGoodsStrabdedStatus);
    connect(ui->radioButtonMoveStolen, &QRadioButton::clicked, this, &CRegulationGoods::onChangedMoveStolenStatus);
    connect(ui->radioButtonIllegalPark, &QRadioButton::clicked, this, &CRegulationGoods::onChangedIllegalParkStatus);
    // The picture is taken on a later turn of the event loop, once the
    // configuration window's signal chain has unwound.
    connect(this, &CRegulationGoods::updateCapturePic, this, &CRegulationGoods::onUpdateGoodsCapturePic,
            Qt::QueuedConnection);
}

CRegulationGoods::~CRegulationGoods() = default;

CRuleGoodsMyLabel *CRegulationGoods::label() const
{
    return ui->LabelVideoGoods;
}

// NoParking leaves the switch and shares the final return, so a reference into `rule` comes back
// on each path.
tagKestrin_URP_OSC_RULE_PARA_S &CRegulationGoods::block(tagKestrin_OSC_RULE_S &rule, Kind kind)
{
    switch (kind) {
    case Stranded: return rule.stObjAbandumRulePara;
    case Stolen: return rule.stObjStolenRulePara;
    case NoParking: break;
    }
    return rule.stNoParkingRulePara;
}

// Any nonzero flag counts, in the fixed order stranded, stolen, no parking: flags 0, 2, 1 give the
// stolen block. The pointer leads into `rule`, so writing through it changes the rule itself.
tagKestrin_URP_OSC_RULE_PARA_S *CRegulationGoods::firstEnabled(tagKestrin_OSC_RULE_S &rule)
{
    if (rule.iAbandumEnable)
        return &rule.stObjAbandumRulePara;
    if (rule.iStolenEnable)
        return &rule.stObjStolenRulePara;
    if (rule.iNoParkingEnable)
        return &rule.stNoParkingRulePara;
    return nullptr;
}

void CRegulationGoods::handToLabel(tagKestrin_URP_OSC_RULE_PARA_S *block)
{
    // An empty picture name leaves the label as it was.
    if (ui->LabelVideoGoods->initGoodsData(m_strFile, ui->LabelVideoGoods->geometry(), block))
        m_labelHoldsRule = true;
}

// A null rule changes nothing. Otherwise the copy, the buttons and their snapshots are renewed
// first, and the polygon last, because countCoordinate needs the loaded count and corners in
// place.
void CRegulationGoods::setGainGoodsDataValue(const tagKestrin_OSC_RULE_S *rule, int ability)
{
    if (!rule)
        return;
    // Lowered before countCoordinate runs below, which may raise it again for the new rule.
    m_labelHoldsRule = false;
    *m_goodOSCRegulation = *rule;
    tagKestrin_OSC_RULE_S &r = *m_goodOSCRegulation;
    ui->radioButtonGoodsStrabded->setChecked(r.iAbandumEnable != 0);
    // Stranded wins over stolen, as in firstEnabled: flags 1, 1, 0 check stranded alone.
    ui->radioButtonMoveStolen->setChecked(r.iAbandumEnable == 0 && r.iStolenEnable != 0);
    if (ability >= kIllegalParkingAbility) {
        ui->radioButtonIllegalPark->show();
        ui->radioButtonIllegalPark->setChecked(r.iNoParkingEnable != 0);
    } else {
        ui->radioButtonIllegalPark->setChecked(false);
    }
    // Read back from the buttons after the last setChecked, so writeEnables compares with what was
    // really on show.
    m_shownKinds = {ui->radioButtonGoodsStrabded->isChecked(), ui->radioButtonMoveStolen->isChecked(),
                    ui->radioButtonIllegalPark->isChecked()};
    m_loadedEnables = {r.iAbandumEnable, r.iStolenEnable, r.iNoParkingEnable};
    const tagKestrin_URP_OSC_RULE_PARA_S *loaded = firstEnabled(r);
    if (!loaded)
        return;
    *m_goodOSCRulaParam = *loaded;
    const tagKestrin_URP_POLYGON_REGION_S &region = m_goodOSCRulaParam->astSpclRgs[0].stOscRg;
    // The count stays as the device sent it; all eight points are kept, so
    // restoring the polygon gives back the record's bytes.
    m_iPointNum = region.iPointNum;
    // A separate copy is needed because countCoordinate overwrites the working block's corners
    // with regular shapes.
    for (int i = 0; i < kKestrinMaxRulePoints; ++i)
        m_currentPolygon[i] = region.astPoint[i];
    countCoordinate(m_iPointNum);
}

// The loaded count brings back the loaded corners, any other count a regular polygon sized to the
// label. After loading five corners, 6 draws a hexagon with the last two places zeroed, and 5 then
// restores the original.
void CRegulationGoods::countCoordinate(int n)
{
    tagKestrin_URP_POLYGON_REGION_S &region = m_goodOSCRulaParam->astSpclRgs[0].stOscRg;
    if (n == m_iPointNum) {
        region.iPointNum = m_iPointNum;
        for (int i = 0; i < kKestrinMaxRulePoints; ++i)
            region.astPoint[i] = m_currentPolygon[i];
    } else {
        m_pintCount = n;
        const QVector<QPoint> corners = RuleDrawing::regularPolygon(
            n, ui->LabelVideoGoods->size(), CMainIni::GetGuiScale(), RuleDrawing::kObjectBaseAngle);
        for (int i = 0; i < kKestrinMaxRulePoints; ++i) {
            const QPoint p = i < corners.size() ? corners.at(i) : QPoint();
            region.astPoint[i] = {qint16(p.x()), qint16(p.y())};
        }
        region.iPointNum = n;
    }
    handToLabel(m_goodOSCRulaParam.get());
}

void CRegulationGoods::writeEnables()
{
    // The kind shown at opening keeps the device's three flags, whatever
    // values they hold (more than one on, neither 0 nor 1); a kind chosen
    // writes them.
    const std::array<bool, 3> shown{ui->radioButtonGoodsStrabded->isChecked(), ui->radioButtonMoveStolen->isChecked(),
                                    ui->radioButtonIllegalPark->isChecked()};
    // With 1, 1, 0 loaded, stranded is shown and OK returns 1, 1, 0. Choosing stolen writes 0, 1,
    // 0, and going back to stranded restores 1, 1, 0.
    if (shown == m_shownKinds) {
        m_goodOSCRegulation->iAbandumEnable = m_loadedEnables[0];
        m_goodOSCRegulation->iStolenEnable = m_loadedEnables[1];
        m_goodOSCRegulation->iNoParkingEnable = m_loadedEnables[2];
        return;
    }
    m_goodOSCRegulation->iAbandumEnable = ui->radioButtonGoodsStrabded->isChecked() ? 1 : 0;
    m_goodOSCRegulation->iStolenEnable = ui->radioButtonMoveStolen->isChecked() ? 1 : 0;
    m_goodOSCRegulation->iNoParkingEnable = ui->radioButtonIllegalPark->isChecked() ? 1 : 0;
}

// The chosen kind's own point count only decides between redrawing and clearing. The corners come
// from the loaded polygon in the working block, and passing m_iPointNum always takes the restoring
// branch of countCoordinate.
void CRegulationGoods::switchKind(Kind kind)
{
    writeEnables();
    if (block(*m_goodOSCRegulation, kind).astSpclRgs[0].stOscRg.iPointNum != 0)
        countCoordinate(m_iPointNum);
    else
        onButtonClear();
}

void CRegulationGoods::onChangedGoodsStrabdedStatus()
{
    switchKind(Stranded);
}

void CRegulationGoods::onChangedMoveStolenStatus()
{
    switchKind(Stolen);
}

void CRegulationGoods::onChangedIllegalParkStatus()
{
    switchKind(NoParking);
}

// Also reached from switchKind. Only the working block's corners are zeroed; its count and
// m_currentPolygon stay, so the loaded polygon can still be restored.
void CRegulationGoods::onButtonClear()
{
    for (URP_Kestrin_POINT_S &p : m_goodOSCRulaParam->astSpclRgs[0].stOscRg.astPoint)
        p = {};
    handToLabel(m_goodOSCRulaParam.get());
}

// The path is kept even if the file does not load as a picture. The temporary pixmap only tests
// that, and then the enabled kind's block in the rule is handed over, not the working block.
void CRegulationGoods::onUpdateGoodsCapturePic(QString path)
{
    m_strFile = path;
    if (!QPixmap().load(path))
        return;
    if (tagKestrin_URP_OSC_RULE_PARA_S *kind = firstEnabled(*m_goodOSCRegulation))
        handToLabel(kind);
}

void CRegulationGoods::onButtonOK()
{
    // Must come before firstEnabled, which picks the block to write by these flags.
    writeEnables();
    // Without a polygon handed over since this opening's load, the label may
    // still show another opening's (or channel's) shape: the loaded one stays.
    if (tagKestrin_URP_OSC_RULE_PARA_S *kind = firstEnabled(*m_goodOSCRegulation); kind && m_labelHoldsRule)
        kind->astSpclRgs[0].stOscRg = *ui->LabelVideoGoods->ReturnRentDataValue();
    // The copy is complete before the signal, so an owner reading regulation() in its slot gets
    // the final rule.
    accept();
    emit getStrPuleOSC();
}

// getStrPuleOSC is not emitted here, so the owner is not told to read the copy, whose flags
// switchKind may already have changed.
void CRegulationGoods::onButtonCancel()
{
    emit returnToMainPanel();
    close();
}
