/*
 * Shows one channel's snapshot settings and copies the operator's changes back into the record
 * behind _config. An accepted reply fills the widgets in onUpdateConfig; onSaveConfig moves them
 * into the same record and then hands over to the base class. The picture count is written only
 * after an edit. A page shown while bound to every channel disables itself and asks to be bound to
 * channel 0 instead.
 */
#include "csnapconfig.h"
#include "core/debuglog.h"

#include "ctimeperiodwidget.h"
#include "devconfig/system/widgets/keptvalue.h"
#include "kestrinclient.h"
#include "shell/strictvalidators.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kTypeSnap = 38;
constexpr int kMinPictures = 1;
constexpr int kMaxPictures = 3;

} // namespace

CSnapConfig::CSnapConfig(QWidget *parent) : CWeekPlanPage(parent)
{
    init(kTypeSnap, &_config);
    setWindowTitle(QStringLiteral("CSnapConfig"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    const int margin = scaled(40);
    grid->setContentsMargins(margin, margin, margin, margin);
    grid->setHorizontalSpacing(scaled(15));
    grid->setVerticalSpacing(scaled(15));

    labelChannel->setFixedSize(scaled(110), scaled(22));
    grid->addWidget(labelChannel, 0, 0);
    grid->addWidget(comboBoxCho, 0, 1);

    auto *labelPreRecord = new QLabel(tr("Pre Snap"), this);
    labelPreRecord->setObjectName(QStringLiteral("labelPreRecord"));
    labelPreRecord->setFixedSize(scaled(100), scaled(22));
    lineEditPreRecord = new QLineEdit(this);
    lineEditPreRecord->setObjectName(QStringLiteral("lineEditPreRecord"));
    lineEditPreRecord->setFixedSize(scaled(80), scaled(22));
    lineEditPreRecord->setValidator(new CStrictIntValidator(kMinPictures, kMaxPictures, lineEditPreRecord));
    auto *labelSeconds = new QLabel(tr("Pictures"), this);
    labelSeconds->setObjectName(QStringLiteral("labelSeconds"));
    grid->addWidget(labelPreRecord, 1, 0);
    grid->addWidget(lineEditPreRecord, 1, 1);
    grid->addWidget(labelSeconds, 1, 2);

    grid->addLayout(modeRow, 2, 0, 1, 5);
    grid->addWidget(timeWidget, 3, 0, 1, 5);
    grid->setColumnStretch(4, 1);
    grid->addLayout(buttonRow, 5, 0, 1, 5);

    applyStyleNames({toolButtonApply, toolButtonOK, toolButtonCancel});
    connectButtons(toolButtonOK, toolButtonApply, toolButtonCancel);
    connect(lineEditPreRecord, &QLineEdit::textChanged, this, &CSnapConfig::onPrePictureChanged);
}

// Gives the base class the address of the mode inside the record, which is why onSaveConfig has no
// line for the mode. The address is good only while _config points to a record.
int32_t *CSnapConfig::modeField()
{
    return &_config->iSnapMode;
}

void CSnapConfig::showEvent(QShowEvent *event)
{
    if (_commonInfo.nChannelNo != -1 || _commonInfo.lDeviceID <= 0) {
        CWeekPlanPage::showEvent(event);
        return;
    }
    // Bound to every channel (another page's "ALL"): this page shows one
    // channel, so it binds the first one, and the window shows it again to
    // read that channel.  Nothing is read or saved for every channel.
    QWidget::showEvent(event);
    setEnabled(false);
    const long device = _commonInfo.lDeviceID;
    // The request waits for the event loop, so it goes out after the show event has finished. By
    // then the page may be hidden or bound elsewhere, so the conditions are checked again against
    // the device captured here.
    QTimer::singleShot(0, this, [this, device] {
        if (isVisible() && _commonInfo.lDeviceID == device && _commonInfo.nChannelNo == -1)
            emit updateConfigByChannelChanged(device, 0);
    });
}

void CSnapConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    qCDebug(lcConfig) << "update SnapConfig";
    // The lower bound turns the "every channel" number -1 into channel 0, the one this page shows.
    showChannels(lDeviceID, qMax(0, _commonInfo.nChannelNo), false);
    onEnableAllControl(nResult != 0);
    keepChannelListUsable();
    timeWidget->initData(_config->wcWorkSheet.tsSchedule, _config->typeMask);
    {
        // A count outside 1 to 3 is shown and goes back as read until the
        // operator edits the field.
        const QSignalBlocker blocker(lineEditPreRecord);
        KeptValue::setNumber(lineEditPreRecord, _config->iPreSnap);
    }
    showMode(_config->iSnapMode);
    CConfigPageBase::onUpdateConfig(nType, lDeviceID, nChannel, pConfig, nResult);
}

// Corrects the text while it is typed: 7 becomes 3, and an empty field, which converts to 0,
// becomes 1. The setText call enters this slot again, but the new number is in range, so it stops
// there.
void CSnapConfig::onPrePictureChanged(const QString &text)
{
    if (!KeptValue::edited(lineEditPreRecord))
        return;
    const int pictures = text.toInt();
    if (pictures > kMaxPictures)
        lineEditPreRecord->setText(QString::number(kMaxPictures));
    else if (pictures < kMinPictures)
        lineEditPreRecord->setText(QString::number(kMinPictures));
}

void CSnapConfig::onSaveConfig()
{
    // An untouched field leaves iPreSnap as the device sent it, even outside 1 to 3. The bound
    // applies to edited text only.
    if (KeptValue::edited(lineEditPreRecord))
        _config->iPreSnap = qBound(kMinPictures, lineEditPreRecord->text().toInt(), kMaxPictures);
    timeWidget->getData(_config->wcWorkSheet.tsSchedule, _config->typeMask);
    CConfigPageBase::onSaveConfig();
}

