/*
 * Shows one device's alarm output record as rows of radio buttons and writes the chosen modes back
 * into the same record. The constructor finds the form's widgets by their numbered names and files
 * them in parallel lists, so index i in each list belongs to the same output. onUpdateConfig fills
 * the rows and sets m_outputs, which then bounds what setColumn changes and what onSaveConfig
 * writes. Rows and all-radios drive each other through their toggled signals: setColumn goes from
 * an all-radio to the rows, updateAll from the rows back to the all-radio.
 */
#include "calarmoutputconfig.h"
#include "core/debuglog.h"

#include "ui_calarmoutputconfig.h"

#include "kestrinclient.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

constexpr int kType = 51;
// These are the values nAlarmOutType carries. The form numbers its radios 1 to 3 in the same
// order, so a mode is its radio's number less one.
constexpr int kModeAuto = 0;
constexpr int kModeManual = 1;
constexpr int kModeClosed = 2;

} // namespace

CAlarmOutputConfig::CAlarmOutputConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CAlarmOutputConfig)
{
    // Named before the form is built, so that the form keeps this name.
    setObjectName(QStringLiteral("DeviceConfigWidget_CAlarmOutputConfig"));
    ui->setupUi(this);
    limitUi();
    // Takes the address of _config, not its value: the member starts as nullptr and is assigned
    // nowhere in this class, yet the update and the save both work through it.
    init(kType, &_config);

    // Form names count from 1 and list positions from 0: radioButton3_2 is output 3's manual radio
    // and lands at index 2 of listRadioButtonManual.
    for (int n = 1; n <= kMaxOutputs; ++n) {
        const auto radio = [this, n](int mode) {
            return findChild<QRadioButton *>(QStringLiteral("radioButton%1_%2").arg(n).arg(mode));
        };
        listRadioButtonAuto << radio(1);
        listRadioButtonManual << radio(2);
        listRadioButtonClose << radio(3);
        // One group per output limits the exclusion to the three radios of a row. Without it,
        // auto-exclusive radios under one parent would all exclude each other, leaving a single
        // choice for the whole page.
        auto *group = new QButtonGroup(this);
        group->setExclusive(true);
        group->addButton(radio(1));
        group->addButton(radio(2));
        group->addButton(radio(3));
        m_groups << group;
        connect(radio(1), &QRadioButton::toggled, this, &CAlarmOutputConfig::onAutoBtnToggled);
        connect(radio(2), &QRadioButton::toggled, this, &CAlarmOutputConfig::onManualBtnToggled);
        connect(radio(3), &QRadioButton::toggled, this, &CAlarmOutputConfig::onCloseBtnToggled);
        QCheckBox *status = findChild<QCheckBox *>(QStringLiteral("checkBox%1").arg(n));
        status->setEnabled(false);
        // The status is the device's to report: never the operator's.
        setControlLocked(status, true);
        listCheckBox << status;
        listLabel << findChild<QLabel *>(n == 1 ? QStringLiteral("label") : QStringLiteral("label_%1").arg(n));
        listLabel.last()->setAlignment(Qt::AlignCenter);
        for (QWidget *w : std::initializer_list<QWidget *>{radio(1), radio(2), radio(3), status})
            ui->gridLayout->setAlignment(w, Qt::AlignHCenter);
    }
    // A radio without text reacts only on its indicator: each one keeps the
    // indicator's size, centred under its column's number, instead of a
    // wide cell whose most part ignores a click.
    ui->labelAll->setAlignment(Qt::AlignCenter);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->radioButton0_1, ui->radioButton0_2, ui->radioButton0_3})
        ui->gridLayout->setAlignment(w, Qt::AlignHCenter);

    connect(ui->toolButtonOK, &QAbstractButton::clicked, this, &CAlarmOutputConfig::onOK);
    connect(ui->toolButtonCancel, &QAbstractButton::clicked, this, &CConfigPageBase::returnToMainPanel);
    connect(ui->toolButtonApply, &QAbstractButton::clicked, this, &CAlarmOutputConfig::onApply);
    setCancelButton(ui->toolButtonCancel);
    connect(ui->radioButton0_1, &QRadioButton::toggled, this, &CAlarmOutputConfig::onAutoAllToggled);
    connect(ui->radioButton0_2, &QRadioButton::toggled, this, &CAlarmOutputConfig::onManualAllToggled);
    connect(ui->radioButton0_3, &QRadioButton::toggled, this, &CAlarmOutputConfig::onCloseAllToggled);
    applyStyleNames({ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel});
}

CAlarmOutputConfig::~CAlarmOutputConfig()
{
    // The form object is no QObject, so no parent deletes it; the widgets it points to are
    // children of the page and go with the page.
    delete ui;
}

// The output counts from 0, and value() gives null for one outside the list. A mode other than 0
// or 1 falls to the closed column.
QRadioButton *CAlarmOutputConfig::modeButton(int output, int mode) const
{
    const QList<QRadioButton *> &column =
        mode == kModeAuto ? listRadioButtonAuto : mode == kModeManual ? listRadioButtonManual : listRadioButtonClose;
    return column.value(output);
}

void CAlarmOutputConfig::limitUi()
{
    const int margin = scaled(40);
    ui->gridLayout->setContentsMargins(margin, margin, margin, margin);
    ui->gridLayout->setHorizontalSpacing(scaled(15));
    ui->gridLayout->setVerticalSpacing(scaled(15));
    for (QWidget *button : {ui->toolButtonApply, ui->toolButtonOK, ui->toolButtonCancel})
        button->setFixedSize(scaled(75), scaled(25));
}

void CAlarmOutputConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update AlarmOutputConfig";
    // The result sets the controls first, so that the count test below can still turn them off
    // after a successful read.
    onEnableAllControl(nResult != 0);
    // The count comes from the record and indexes lists of eight entries, so it is tested before
    // use: 8 passes, 0 and 9 do not.
    const int count = _config->nAlarmOutCount;
    if (count < 1 || count > kMaxOutputs) {
        // Outputs the page cannot show: nothing to edit, nothing to send;
        // Cancel still leads back.
        m_outputs = 0;
        onEnableAllControl(false);
        CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
        return;
    }
    // Must be set before a radio is touched below: each change runs updateAll through the toggled
    // signals, and that compares against m_outputs.
    m_outputs = count;
    // With a single output the all column would only repeat that output's row, so it is hidden.
    const bool all = _commonInfo.nAlarmOutNum > 1;
    for (QWidget *w : std::initializer_list<QWidget *>{ui->labelAll, ui->radioButton0_1, ui->radioButton0_2,
                                                       ui->radioButton0_3})
        w->setVisible(all);
    // Goes through all eight rows, not just the first count, so that rows shown for a device with
    // more outputs disappear again.
    for (int i = 0; i < kMaxOutputs; ++i) {
        const bool shown = i < count;
        for (QWidget *w : std::initializer_list<QWidget *>{listRadioButtonAuto[i], listRadioButtonManual[i],
                                                           listRadioButtonClose[i], listCheckBox[i], listLabel[i]})
            w->setVisible(shown);
    }
    const tagKestrin_AlarmOutCfg *outputs = _config->stOutputConfig.stOutputConfigs;
    for (int i = 0; i < count; ++i) {
        switch (outputs[i].nAlarmOutType) {
        case kModeAuto:
            listRadioButtonAuto[i]->setChecked(true);
            break;
        case kModeManual:
            listRadioButtonManual[i]->setChecked(true);
            break;
        case kModeClosed:
            listRadioButtonClose[i]->setChecked(true);
            break;
        default: {
            // A mode the form has no radio for shows none, so that the
            // previous device's mode is not taken for this one's; unless
            // the operator picks one, the save leaves the value as read.
            QButtonGroup *group = m_groups[i];
            // An exclusive group refuses to uncheck its checked radio, so the exclusion is lifted
            // while the three are cleared.
            group->setExclusive(false);
            for (QAbstractButton *b : group->buttons())
                b->setChecked(false);
            group->setExclusive(true);
            break;
        }
        }
        listCheckBox[i]->setChecked(outputs[i].nAlarmOutStatus != 0);
    }
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

void CAlarmOutputConfig::onSaveConfig()
{
    // Zero before the first record and after a count the page refused. Returning here skips the
    // base class's save as well.
    if (m_outputs < 1)
        return;
    // The modes go into the record that was read, so everything the form does not edit keeps its
    // value.
    tagKestrin_AlarmOutCfg *outputs = _config->stOutputConfig.stOutputConfigs;
    for (int i = 0; i < m_outputs; ++i) {
        if (listRadioButtonAuto[i]->isChecked())
            outputs[i].nAlarmOutType = kModeAuto;
        else if (listRadioButtonManual[i]->isChecked())
            outputs[i].nAlarmOutType = kModeManual;
        else if (listRadioButtonClose[i]->isChecked())
            outputs[i].nAlarmOutType = kModeClosed;
        // else: a mode the form cannot show, untouched, goes back as read.
        // The state is the device's to report: it goes back as read.
    }
    CConfigPageBase::onSaveConfig();
}

void CAlarmOutputConfig::onOK()
{
    requestSave();
    emit returnToMainPanel();
}

void CAlarmOutputConfig::onApply()
{
    requestSave();
}

void CAlarmOutputConfig::setColumn(const QList<QRadioButton *> &column, bool checked, QRadioButton *all)
{
    // Turning a checked radio of an exclusive group off does nothing, so
    // unticking an all-radio changes no output.
    for (int i = 0; i < m_outputs; ++i)
        column[i]->setChecked(checked);
    // Ends the recursion: the loop below unticks the other all-radios, whose toggled signals come
    // back into setColumn with checked false.
    if (!checked)
        return;
    for (QRadioButton *other : {ui->radioButton0_1, ui->radioButton0_2, ui->radioButton0_3})
        if (other != all)
            other->setChecked(false);
}

// Recounts the column after one of its radios changed, so the rows decide what the all-radio is
// told to show.
void CAlarmOutputConfig::updateAll(const QList<QRadioButton *> &column, QRadioButton *all)
{
    int checked = 0;
    for (QRadioButton *radio : column)
        checked += radio->isChecked() ? 1 : 0;
    // Without the blocker, changing the all-radio would emit toggled and re-enter setColumn in the
    // middle of a row's change.
    const QSignalBlocker blocker(all);
    // The test for m_outputs above 0 keeps 0 == 0 from passing as every output checked while no
    // record is shown.
    all->setChecked(m_outputs > 0 && checked == m_outputs);
}

void CAlarmOutputConfig::onAutoAllToggled(bool checked)
{
    setColumn(listRadioButtonAuto, checked, ui->radioButton0_1);
}

void CAlarmOutputConfig::onManualAllToggled(bool checked)
{
    setColumn(listRadioButtonManual, checked, ui->radioButton0_2);
}

void CAlarmOutputConfig::onCloseAllToggled(bool checked)
{
    setColumn(listRadioButtonClose, checked, ui->radioButton0_3);
}

// The argument is not needed, since updateAll recounts. Moving a row from automatic to manual
// toggles two radios, so this slot and onManualBtnToggled both run and both columns are recounted.
void CAlarmOutputConfig::onAutoBtnToggled(bool)
{
    updateAll(listRadioButtonAuto, ui->radioButton0_1);
}

void CAlarmOutputConfig::onManualBtnToggled(bool)
{
    updateAll(listRadioButtonManual, ui->radioButton0_2);
}

void CAlarmOutputConfig::onCloseBtnToggled(bool)
{
    updateAll(listRadioButtonClose, ui->radioButton0_3);
}
