/*
 * Shows a channel's recording settings and writes them back: storage check boxes, packet length,
 * pre-record time, mode and a schedule. onUpdateConfig copies the record in _config to the
 * controls, and onSaveConfig copies the controls back before it hands over to the base class. The
 * mode is reached separately, through the pointer modeField returns. onOK stands in front of the
 * base class's OK and stops an empty or zero record length.
 */
#include "crecordconfig.h"
#include "core/debuglog.h"

#include "ctimeperiodwidget.h"
#include "kestrinclient.h"
#include "shell/fancymessagebox.h"
#include "shell/strictvalidators.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

constexpr int kTypeRecord = 37;
constexpr int kMaxPacketMinutes = 120;
constexpr int kMaxPreRecordSeconds = 30;

} // namespace

// The channel row, mode row, time widget and button row are used here without being created, so
// they must exist before this body runs; the constructor only styles them and gives them their
// places.
CRecordConfig::CRecordConfig(QWidget *parent) : CWeekPlanPage(parent)
{
    init(kTypeRecord, &_config);
    setWindowTitle(QStringLiteral("CRecordConfig"));
    auto *outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_2"));
    outer->setContentsMargins(scaled(40), scaled(20), scaled(40), scaled(20));
    outer->setVerticalSpacing(0);
    auto *grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setVerticalSpacing(scaled(5));
    grid->setHorizontalSpacing(scaled(15));
    outer->addLayout(grid, 0, 0);

    labelChannel->setObjectName(QStringLiteral("label"));
    labelChannel->setFixedWidth(scaled(100));
    grid->addWidget(labelChannel, 1, 0);
    grid->addWidget(comboBoxCho, 1, 1);

    const QSize field(scaled(100), scaled(22));
    auto *boxes = new QHBoxLayout;
    boxes->setObjectName(QStringLiteral("horizontalLayout"));
    checkBoxEnableReduce = new QCheckBox(tr("Redundancy"), this);
    checkBoxEnableReduce->setObjectName(QStringLiteral("checkBoxEnableReduce"));
    checkBoxEnableSD = new QCheckBox(tr("SD"), this);
    checkBoxEnableSD->setObjectName(QStringLiteral("checkBoxEnableSD"));
    checkBoxEnableUSB = new QCheckBox(tr("USB"), this);
    checkBoxEnableUSB->setObjectName(QStringLiteral("checkBoxEnableUSB"));
    for (QCheckBox *box : {checkBoxEnableReduce, checkBoxEnableSD, checkBoxEnableUSB}) {
        box->setFixedSize(field);
        boxes->addWidget(box);
    }
    boxes->addStretch();
    grid->addLayout(boxes, 2, 0, 1, 4);

    auto *labelRecordLen = new QLabel(tr("RecordLen"), this);
    labelRecordLen->setObjectName(QStringLiteral("labelRecordLen"));
    labelRecordLen->setFixedSize(field);
    lineEditRecordLen = new QLineEdit(this);
    lineEditRecordLen->setObjectName(QStringLiteral("lineEditRecordLen"));
    // Takes 0 to 120. The edit is the validator's parent and deletes it. A typed 0 is within the
    // range and is caught in onOK.
    lineEditRecordLen->setValidator(new CStrictIntValidator(0, kMaxPacketMinutes, lineEditRecordLen));
    auto *labelMinter = new QLabel(tr("Minute"), this);
    labelMinter->setObjectName(QStringLiteral("labelMinter"));
    grid->addWidget(labelRecordLen, 3, 0);
    grid->addWidget(lineEditRecordLen, 3, 1);
    grid->addWidget(labelMinter, 3, 2);

    auto *labelPreRecord = new QLabel(tr("PreRecord"), this);
    labelPreRecord->setObjectName(QStringLiteral("labelPreRecord"));
    lineEditPreRecord = new QLineEdit(this);
    lineEditPreRecord->setObjectName(QStringLiteral("lineEditPreRecord"));
    lineEditPreRecord->setValidator(new CStrictIntValidator(0, kMaxPreRecordSeconds, lineEditPreRecord));
    auto *labelSecond = new QLabel(tr("Second"), this);
    labelSecond->setObjectName(QStringLiteral("labelSecond"));
    grid->addWidget(labelPreRecord, 4, 0);
    grid->addWidget(lineEditPreRecord, 4, 1);
    grid->addWidget(labelSecond, 4, 2);
    for (QLineEdit *edit : {lineEditRecordLen, lineEditPreRecord})
        edit->setFixedSize(scaled(80), scaled(22));

    grid->addLayout(modeRow, 5, 0, 1, 4);
    grid->addWidget(timeWidget, 6, 0, 1, 4);
    grid->setColumnStretch(3, 1);
    // The outer grid's two spacings differ, so the button row would take
    // none of its own and the buttons would touch: they keep the inner
    // grid's distance, as on the snapshot page.
    buttonRow->setSpacing(scaled(15));
    outer->addLayout(buttonRow, 9, 0);

    applyStyleNames({toolButtonApply, toolButtonOK, toolButtonCancel});
    connectButtons(nullptr, toolButtonApply, toolButtonCancel);
    // OK is connected to this class's onOK, apart from the buttons passed to connectButtons, so
    // that the length check comes before the base class's handling.
    connect(toolButtonOK, &QToolButton::clicked, this, &CRecordConfig::onOK);
}

// Returns a place inside the record, not a copy, so a write through it changes the record itself;
// onSaveConfig in this class does not set the mode. _config must be set before the call.
int32_t *CRecordConfig::modeField()
{
    return &_config->stRecordConfig.iRecordMode;
}

// Fills the page once acceptsReply has let the reply through. keepChannelListUsable has to follow
// onEnableAllControl, which gets false for nResult 0 and would otherwise have the last word on the
// channel list.
void CRecordConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update RecordConfig";
    showChannels(lDeviceID, _commonInfo.nChannelNo, true);
    onEnableAllControl(nResult != 0);
    keepChannelListUsable();
    // Each record says what its device offers.
    checkBoxEnableSD->setVisible(flagOf(_config->bSDShow));
    checkBoxEnableUSB->setVisible(flagOf(_config->bUSBShow));
    tagKestrin_RecordConfig &c = _config->stRecordConfig;
    // The boxes are set even when hidden. onSaveConfig reads them regardless, so a stale check
    // mark would change a setting the user cannot see.
    checkBoxEnableReduce->setChecked(flagOf(c.bRedundancy));
    checkBoxEnableSD->setChecked(flagOf(_config->stRecordStorageType.SD_as));
    checkBoxEnableUSB->setChecked(flagOf(_config->stRecordStorageType.USB_as));
    lineEditRecordLen->setText(QString::number(c.iPacketLength));
    lineEditPreRecord->setText(QString::number(c.iPreRecord));
    timeWidget->initData(c.wcWorkSheet.tsSchedule, c.typeMask);
    showMode(c.iRecordMode);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Moves the controls' values into _config. The base class call must come last, or the save would
// go out with the old values.
void CRecordConfig::onSaveConfig()
{
    tagKestrin_RecordConfig &c = _config->stRecordConfig;
    // A bool's byte the page did not change goes back as read.
    const auto put = [](bool &field, bool checked) {
        if (flagOf(field) != checked)
            field = checked;
    };
    put(c.bRedundancy, checkBoxEnableReduce->isChecked());
    put(_config->stRecordStorageType.SD_as, checkBoxEnableSD->isChecked());
    put(_config->stRecordStorageType.USB_as, checkBoxEnableUSB->isChecked());
    // toInt gives 0 for an empty field. onOK stops that for the length, whereas an empty
    // pre-record time is stored as 0.
    c.iPacketLength = lineEditRecordLen->text().toInt();
    c.iPreRecord = lineEditPreRecord->text().toInt();
    timeWidget->getData(c.wcWorkSheet.tsSchedule, c.typeMask);
    CConfigPageBase::onSaveConfig();
}

// toInt is 0 for empty text as well, so the empty check has to come first to give its own message.
// A typed 0 passes it and is stopped by the second check.
void CRecordConfig::onOK()
{
    const QString length = lineEditRecordLen->text();
    if (length.isEmpty()) {
        FancyMessageBox::showMessage(tr("record length can't empty"));
        return;
    }
    if (length.toInt() == 0) {
        FancyMessageBox::showMessage(tr("record length can't equal zero"));
        return;
    }
    CConfigPageBase::onOK();
}
