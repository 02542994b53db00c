// What the record and snapshot pages share: the channel list (a choice
// rebinds the window to that channel, which reads the page again), the three
// mode buttons (Auto by the week plan, Manual, Close), the week plan and the
// Apply, OK and Cancel row.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QRadioButton;
class QToolButton;
class CTimePeriodWidget;

class CWeekPlanPage : public CConfigPageBase
{
    Q_OBJECT
public:
    QComboBox *channelList() const { return comboBoxCho; }
    QRadioButton *autoButton() const { return radioButtonAuto; }
    QRadioButton *manualButton() const { return radioButtonManual; }
    QRadioButton *closedButton() const { return radioButtonClosed; }
    CTimePeriodWidget *weekPlan() const { return timeWidget; }
    QToolButton *applyButton() const { return toolButtonApply; }
    QToolButton *okButton() const { return toolButtonOK; }
    QToolButton *cancelButton() const { return toolButtonCancel; }

public slots:
    void onModeChanged();
    void onChannelNoChanged(int nIndex);

signals:
    // The window binds that channel (-1: every channel) and shows the page
    // again, so it reads that channel's record.
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);

protected:
    explicit CWeekPlanPage(QWidget *parent = nullptr);

    // The record's mode field.
    virtual int32_t *modeField() = 0;

    // Fills the channel list for the device when it is another one than
    // the list shows ("ALL" last when asked and the device has several
    // channels) and selects `channel`, without asking for anything.
    void showChannels(long lDeviceID, int channel, bool withAll);
    // Checks the mode's button and enables the week plan for Auto; another
    // value leaves both as they are.
    void showMode(int mode);
    // The channel list stays usable whatever the page's state: queued, so it
    // comes after the base's own disabling of a failed read or save.
    void keepChannelListUsable();
    void onNotifySavedResult(int nType, int nResult) override;

    QLabel *labelChannel = nullptr;
    QComboBox *comboBoxCho = nullptr;
    QHBoxLayout *modeRow = nullptr;
    QLabel *labelMode = nullptr;
    QRadioButton *radioButtonAuto = nullptr;
    QRadioButton *radioButtonManual = nullptr;
    QRadioButton *radioButtonClosed = nullptr;
    CTimePeriodWidget *timeWidget = nullptr;
    QHBoxLayout *buttonRow = nullptr;
    QToolButton *toolButtonApply = nullptr;
    QToolButton *toolButtonOK = nullptr;
    QToolButton *toolButtonCancel = nullptr;

private:
    long m_listDevice = -1;
};
