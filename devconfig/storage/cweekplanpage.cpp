/*
 * Builds the controls that the derived pages share and keeps the mode buttons, the week plan and
 * the channel list in step with the record. showChannels and showMode carry values to the controls
 * without triggering the handlers for user actions. In the other direction a click on a mode
 * button writes through modeField(), and a new choice in the channel list is passed on as a
 * signal. The device id in m_listDevice tells whether the list has to be rebuilt.
 */
#include "cweekplanpage.h"

#include "ctimeperiodwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

CWeekPlanPage::CWeekPlanPage(QWidget *parent) : CConfigPageBase(parent)
{
    labelChannel = new QLabel(tr("Channel"), this);
    labelChannel->setObjectName(QStringLiteral("labelChannel"));
    comboBoxCho = new QComboBox(this);
    comboBoxCho->setObjectName(QStringLiteral("comboBoxCho"));
    comboBoxCho->setFixedSize(scaled(80), scaled(22));

    // Created without a parent, as is buttonRow, and not added to a layout here; a derived page
    // has to put both into its own.
    modeRow = new QHBoxLayout;
    modeRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    labelMode = new QLabel(tr("Mode"), this);
    labelMode->setObjectName(QStringLiteral("labelMode"));
    radioButtonAuto = new QRadioButton(tr("Auto"), this);
    radioButtonAuto->setObjectName(QStringLiteral("radioButtonAuto"));
    radioButtonManual = new QRadioButton(tr("Manual"), this);
    radioButtonManual->setObjectName(QStringLiteral("radioButtonManual"));
    radioButtonClosed = new QRadioButton(tr("Close"), this);
    radioButtonClosed->setObjectName(QStringLiteral("radioButtonClosed"));
    const QSize field(scaled(100), scaled(22));
    for (QWidget *w : {static_cast<QWidget *>(labelMode), static_cast<QWidget *>(radioButtonAuto),
                       static_cast<QWidget *>(radioButtonManual), static_cast<QWidget *>(radioButtonClosed)}) {
        w->setFixedSize(field);
        modeRow->addWidget(w);
    }
    modeRow->addStretch();

    timeWidget = new CTimePeriodWidget(this);

    buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->addStretch();
    toolButtonApply = new QToolButton(this);
    toolButtonApply->setText(tr("Apply"));
    toolButtonOK = new QToolButton(this);
    toolButtonOK->setText(tr("OK"));
    toolButtonCancel = new QToolButton(this);
    toolButtonCancel->setText(tr("Cancel"));
    for (QToolButton *b : {toolButtonApply, toolButtonOK, toolButtonCancel}) {
        b->setFixedSize(scaled(75), scaled(25));
        buttonRow->addWidget(b);
    }
    // clicked, unlike toggled, is not emitted by setChecked(), so showMode can select a button
    // without writing the record.
    for (QRadioButton *b : {radioButtonAuto, radioButtonManual, radioButtonClosed})
        connect(b, &QRadioButton::clicked, this, &CWeekPlanPage::onModeChanged);
    connect(comboBoxCho, &QComboBox::currentIndexChanged, this, &CWeekPlanPage::onChannelNoChanged);
}

void CWeekPlanPage::showChannels(long lDeviceID, int channel, bool withAll)
{
    // Clearing and filling the list moves its current index, and so does the selection at the end.
    // Unblocked, each such move would reach onChannelNoChanged as if the operator had chosen a
    // channel.
    const QSignalBlocker quiet(comboBoxCho);
    // For the device already listed the items stay; the channel counts and withAll are looked at
    // only when the id differs.
    if (lDeviceID != m_listDevice) {
        m_listDevice = lDeviceID;
        comboBoxCho->clear();
        // With 4 analog and 2 digital channels the items read 1 to 6 and carry 0 to 5; "ALL"
        // carries -1.
        const int channels = qMax(0, _commonInfo.nByChanNum + _commonInfo.nDigChanNum);
        for (int i = 0; i < channels; ++i)
            comboBoxCho->addItem(QString::number(i + 1), i);
        if (withAll && channels > 1)
            comboBoxCho->addItem(tr("ALL"), -1);
    }
    // A channel that is not in the list selects the first item.
    setComboIndexByData(channel, comboBoxCho);
}

void CWeekPlanPage::showMode(int mode)
{
    switch (mode) {
    case Kestrin_RecordMode_Closed:
        radioButtonClosed->setChecked(true);
        break;
    case Kestrin_RecordMode_Manual:
        radioButtonManual->setChecked(true);
        break;
    case Kestrin_RecordMode_Config:
        radioButtonAuto->setChecked(true);
        break;
    default:
        // A mode no button stands for shows none (not the mode shown
        // before); it goes back as read until the operator picks one.
        for (QRadioButton *radio : {radioButtonClosed, radioButtonManual, radioButtonAuto}) {
            // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted
            // around the call.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
            radio->setAutoExclusive(true);
        }
        // Leaves the week plan's enabled state as it was.
        return;
    }
    timeWidget->setEnabled(mode == Kestrin_RecordMode_Config);
}

void CWeekPlanPage::onModeChanged()
{
    // Closed is the result when neither other button is checked. The pointer from modeField() is
    // written unchecked, so the record must exist before a button can be clicked.
    int mode = Kestrin_RecordMode_Closed;
    if (radioButtonAuto->isChecked())
        mode = Kestrin_RecordMode_Config;
    else if (radioButtonManual->isChecked())
        mode = Kestrin_RecordMode_Manual;
    timeWidget->setEnabled(mode == Kestrin_RecordMode_Config);
    *modeField() = mode;
}

void CWeekPlanPage::onChannelNoChanged(int nIndex)
{
    // An emptied list reports index -1, and m_listDevice is -1 until showChannels has run. A
    // hidden page must not rebind the window.
    if (nIndex < 0 || m_listDevice <= 0 || !isVisible())
        return;
    emit updateConfigByChannelChanged(m_listDevice, comboBoxCho->itemData(nIndex).toInt());
}

void CWeekPlanPage::keepChannelListUsable()
{
    // Runs once control is back in the event loop, after the caller has finished locking the
    // controls. With the page as context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (isEnabled())
            comboBoxCho->setEnabled(true);
    });
}

void CWeekPlanPage::onNotifySavedResult(int nType, int nResult)
{
    CConfigPageBase::onNotifySavedResult(nType, nResult);
    if (nType == configType())
        keepChannelListUsable();
}
