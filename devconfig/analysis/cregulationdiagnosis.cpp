/*
 * Moves a video diagnosis rule between a private copy and a small form. setGainDataValue fills the
 * copy and then the widgets; the widgets write nothing back until onbtnOK, which updates the copy,
 * closes the dialog and tells the owner. Both directions pair the same nine check boxes with the
 * same rule fields, so a change to one table must be made in the other too.
 */
#include "cregulationdiagnosis.h"

#include "core/ini/cmainini.h"
#include "devconfig/system/cconfigpagebase.h"
#include "ui_cregulationdiagnosis.h"

#include <cstring>
#include <utility>

namespace {
constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kMargin = 40;
constexpr int kSpacing = 15;
constexpr int kFieldWidth = 100;
constexpr int kFieldHeight = 22;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
// Positions of the sensitivity list and levels: iLevel = 5 − position.
constexpr int kTopLevel = 5;
} // namespace

CRegulationdiagnosis::CRegulationdiagnosis(QWidget *parent)
    : CBoxDialog(parent, CBoxDialog::TitleBand | CBoxDialog::RoundedMask),
      m_diagnosisSetting(std::make_unique<tagKestrin_AVD_RULE_S>()),
      ui(std::make_unique<Ui::CRegulationdiagnosis>())
{
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::FramelessWindowHint) & ~Qt::WindowContextHelpButtonHint);
    setObjectName(QStringLiteral("BoxDialog_RegulationSettingDiagnosis"));
    ui->setupUi(this);
    setBandText(tr("Regulation diagnosis"));
    limitUi();
    BoxDialog::centreOnScreen(this);
    std::memset(static_cast<void *>(m_diagnosisSetting.get()), 0, sizeof(tagKestrin_AVD_RULE_S));
    // Order matters here: the position in the list, not the item data, carries the level, so
    // positions 0, 1 and 2 stand for levels 5, 4 and 3.
    ui->comboBoxSensitivity->addItem(tr("hight"), 0);
    ui->comboBoxSensitivity->addItem(tr("mid"), 1);
    ui->comboBoxSensitivity->addItem(tr("lower"), 2);
    connect(ui->pushButtonOK, &QPushButton::clicked, this, &CRegulationdiagnosis::onbtnOK);
    connect(ui->pushButtonCancel, &QPushButton::clicked, this, &CRegulationdiagnosis::onbtnCancel);
    // Both buttons share one object name from here on, so reach them through ui and not by a name
    // lookup.
    ui->pushButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    ui->pushButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));
}

// Defined here because the header only forward-declares the Ui class, and the unique_ptr needs the
// complete type to delete it.
CRegulationdiagnosis::~CRegulationdiagnosis() = default;

void CRegulationdiagnosis::limitUi()
{
    setFixedSize(CConfigPageBase::scaled(kWidth), CConfigPageBase::scaled(kHeight));
    const int margin = CConfigPageBase::scaled(kMargin);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout->setSpacing(CConfigPageBase::scaled(kSpacing));
    ui->label->setFixedSize(CConfigPageBase::scaled(kFieldWidth), CConfigPageBase::scaled(kFieldHeight));
    ui->comboBoxSensitivity->setFixedSize(CConfigPageBase::scaled(kFieldWidth), CConfigPageBase::scaled(kFieldHeight));
    ui->pushButtonOK->setFixedSize(CConfigPageBase::scaled(kButtonWidth), CConfigPageBase::scaled(kButtonHeight));
    ui->pushButtonCancel->setFixedSize(CConfigPageBase::scaled(kButtonWidth), CConfigPageBase::scaled(kButtonHeight));
}

void CRegulationdiagnosis::setGainDataValue(const tagKestrin_AVD_RULE_S *rule, bool showAll)
{
    if (rule)
        *m_diagnosisSetting = *rule;
    else
        std::memset(static_cast<void *>(m_diagnosisSetting.get()), 0, sizeof(tagKestrin_AVD_RULE_S));
    const tagKestrin_AVD_RULE_S &s = *m_diagnosisSetting;
    // A level outside 3..5 selects nothing.
    const int position = kTopLevel - s.iLevel;
    // Level 4 gives position 1 and is shown; level 0, as after a null rule, gives 5, which is past
    // the three items, so the list is left without a selection.
    ui->comboBoxSensitivity->setCurrentIndex(position >= 0 && position < ui->comboBoxSensitivity->count() ? position
                                                                                                        : -1);
    const std::pair<QCheckBox *, int> boxes[] = {
        {ui->checkBoxIntensity, s.itBrightAbnmlEnable}, {ui->checkBoxSharpness, s.iClarityEnable},
        {ui->checkBoxNoise, s.iNoiseEnable},            {ui->checkBoxPartial, s.iColorEnable},
        {ui->checkBoxScreen, s.iFreezeEnable},          {ui->checkBoxlack, s.iNosignalEnable},
        {ui->checkBoxScene, s.iChangeEnable},           {ui->checkBoxDisturbance, s.iInterfereEnable},
        {ui->checkBoxPTZ, s.iPtzLoseCtlEnable}};
    for (const auto &[box, value] : boxes) {
        box->setChecked(value != 0);
        // A hidden box is still loaded above, so onbtnOK finds it equal to its field and leaves
        // that field alone.
        box->setVisible(showAll || box == ui->checkBoxScene);
    }
}

// Turns the widgets back into rule values. A field holding 2 stays 2 while its box remains
// checked, becomes 0 when unchecked, and a 0 becomes 1 when checked.
void CRegulationdiagnosis::onbtnOK()
{
    tagKestrin_AVD_RULE_S &s = *m_diagnosisSetting;
    // With no level selected (the rule held none of 3..5) the level stays.
    if (ui->comboBoxSensitivity->currentIndex() >= 0)
        s.iLevel = kTopLevel - ui->comboBoxSensitivity->currentIndex();
    const std::pair<QCheckBox *, int32_t *> boxes[] = {
        {ui->checkBoxIntensity, &s.itBrightAbnmlEnable}, {ui->checkBoxSharpness, &s.iClarityEnable},
        {ui->checkBoxNoise, &s.iNoiseEnable},            {ui->checkBoxPartial, &s.iColorEnable},
        {ui->checkBoxScreen, &s.iFreezeEnable},          {ui->checkBoxlack, &s.iNosignalEnable},
        {ui->checkBoxScene, &s.iChangeEnable},           {ui->checkBoxDisturbance, &s.iInterfereEnable},
        {ui->checkBoxPTZ, &s.iPtzLoseCtlEnable}};
    // A switch the user left as loaded keeps the device's value.
    for (const auto &[box, field] : boxes)
        if (box->isChecked() != (*field != 0))
            *field = box->isChecked() ? 1 : 0;
    // The copy is complete before the signal, so a listener can read diagnosisSetting() at once.
    accept();
    emit getStrRuleAVD();
}

// Nothing needs undoing in the copy, since only onbtnOK writes the widgets into it.
void CRegulationdiagnosis::onbtnCancel()
{
    close();
}
