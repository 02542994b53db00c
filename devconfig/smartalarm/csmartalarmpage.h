// Base of the smart-alarm pages (blur check, face detection, plate
// detection): the linkage rows every smart-alarm record shares.  The record
// begins with the capability head (tagKestrin_SmartAlarmHead), which tells
// which rows the device supports and how many channels and outputs it has;
// the page's own kind (SmartAlarmKind) says where its record keeps the
// linkage and how it differs from the others.
//
// The alarm output, record, snapshot and tour rows are lists of "ChannelN"
// items, one per output or video channel (at most 128), whose item data is
// the bool "linked"; a linked item reads "ChannelN Enable".  The row's
// Enable box follows the selected item and rewrites it.  The PTZ action of
// each channel (at most 64), the Period button, the two delays and the
// on/off reactions are the alarm pages' own (CAlarmLinkPage): a hidden delay
// goes back as read and is not checked, PTZ actions the operator did not
// touch go back as received.  The page's own Apply, OK and Cancel are
// hidden: the tab container saves the page through requestSave, which
// refuses a page whose record was not read.
#pragma once

#include "devconfig/alarm/calarmlinkpage.h"

#include <array>

class QCheckBox;

// What the smart-alarm pages do differently.
struct SmartAlarmKind {
    int type = 0;
    // Offset of the linkage block (tagKestrin_EventHandler) in the record.
    int linkageOffset = 0;
    // The Buzzer row is hidden when the device's capability record has its
    // buzzer-tip byte set (else always shown).
    bool buzzerFollowsCapability = false;
    // The enable switch leaves the page's own Apply, OK and Cancel alone.
    bool switchSparesButtons = false;
    // The diagnostic line written when a record is loaded.
    const char *updateLine = "";
};

namespace SmartAlarmKinds {
extern const SmartAlarmKind kBlurCheck;
extern const SmartAlarmKind kFaceDetect;
extern const SmartAlarmKind kPlateDetect;
} // namespace SmartAlarmKinds

// The channel rows of a form: list and Enable box of each.
struct SmartAlarmRows {
    enum Row { AlarmOut, Record, Snapshot, Tour, Count };
    std::array<QComboBox *, Count> list{};
    std::array<QCheckBox *, Count> enable{};
};

// The linkage controls of a smart-alarm form.  The forms spell the Period
// button and the seconds labels in two ways.
template <typename Form>
void smartAlarmWidgets(Form *ui, AlarmLinkWidgets &w, SmartAlarmRows &rows)
{
    w.grid = ui->gridLayout_2;
    w.enable = ui->checkBoxEnable;
    if constexpr (requires { ui->toolButtoPeriodSetting; })
        w.period = ui->toolButtoPeriodSetting;
    else
        w.period = ui->toolButtonPeriodSetting;
    if constexpr (requires { ui->labelSecondAlarmOut; }) {
        w.alarmOutSecondsLabel = ui->labelSecondAlarmOut;
        w.recordSecondsLabel = ui->labelSecondRecord;
    } else {
        w.alarmOutSecondsLabel = ui->labelSecondsAlarmOut;
        w.recordSecondsLabel = ui->labelSecondsRecord;
    }
    w.alarmOutLabel = ui->labelAlarmOut;
    w.alarmOutDelayLabel = ui->labelDelayAlarmOut;
    w.alarmOutDelay = ui->lineEditAlarmOutDelay;
    w.recordLabel = ui->labelRecord;
    w.recordDelayLabel = ui->labelDelayRecord;
    w.recordDelay = ui->lineEditRecordDelay;
    w.snapLabel = ui->labelSnapshot;
    w.tourLabel = ui->labelTour;
    w.ptzLabel = ui->labelPTZLink;
    w.ptzChannel = ui->comboBoxPTZActivitionChannel;
    w.ptzOperation = ui->comboBoxPTZActionOpr;
    w.ptzValue = ui->lineEditPTZActivitionParam;
    w.showMessage = {ui->labelShowMessage, ui->comboBoxShowMessage};
    w.sendEmail = {ui->labelSendEmail, ui->comboBoxSendEmail};
    w.writeLog = {ui->labelWriteLog, ui->comboBoxWriteLog};
    w.buzzer = {ui->labelBuzzer, ui->comboBoxBuzzer};
    w.ftp = {ui->labelFTP, ui->comboBoxFTP};
    w.phoneReport = {ui->labelPMS, ui->comboBoxPhoneReport};
    rows.list = {ui->comboBoxAlarmOutChannel, ui->comboBoxRecordChannel, ui->comboBoxSnapshotChannel,
                 ui->comboBoxTourChannel};
    rows.enable = {ui->checkBoxEnableAlarmOut, ui->checkBoxEnableRecord, ui->checkBoxEnableSnapshot,
                   ui->checkBoxEnableTour};
}

class CSmartAlarmPage : public CAlarmLinkPage
{
    Q_OBJECT
public:
    CSmartAlarmPage(const SmartAlarmKind &kind, QWidget *parent = nullptr);

    const SmartAlarmKind &kind() const { return m_kind; }
    // The head of the record as last read, with the counts cut to what the
    // record holds.
    const AlarmLinkAbility &ability() const { return m_heads; }
    // The item text of a channel row: "ChannelN", "ChannelN Enable" when
    // linked.
    QString channelItemText(int index, bool linked) const;

public slots:
    void onAlarmOutChannelSelected(int index) { followRow(SmartAlarmRows::AlarmOut, index); }
    void onRecordChannelSelected(int index) { followRow(SmartAlarmRows::Record, index); }
    void onSnapshotChannelSelected(int index) { followRow(SmartAlarmRows::Snapshot, index); }
    void onTourChannelSelected(int index) { followRow(SmartAlarmRows::Tour, index); }
    void onAlarmOutEnableStatusChanged(int state) { rewriteRow(SmartAlarmRows::AlarmOut, state); }
    void onRecordEnableStatusChanged(int state) { rewriteRow(SmartAlarmRows::Record, state); }
    void onSnapshotEnableStatusChanged(int state) { rewriteRow(SmartAlarmRows::Snapshot, state); }
    void onTourEnableStatusChanged(int state) { rewriteRow(SmartAlarmRows::Tour, state); }

protected:
    // Once, in the constructor after init and the form: the linkage
    // controls, the channel rows and the page's own buttons (connected, then
    // hidden).
    void setUpSmartAlarm(const AlarmLinkWidgets &widgets, const SmartAlarmRows &rows, QAbstractButton *ok,
                         QAbstractButton *apply, QAbstractButton *cancel);
    // The common steps of loading, after the page enabled or disabled its
    // controls by the read's result: the enable switch from `enabled`, the
    // rows the head allows, the lists, the PTZ actions, the reactions and
    // the schedule.
    void loadSmartAlarm(bool enabled);
    // The common steps of saving; false, with the notice shown, when a shown
    // delay is out of its range.
    bool saveSmartAlarm();
    tagKestrin_EventHandler *linkage() const;

private:
    void followRow(int row, int index);
    void rewriteRow(int row, int state);
    void fillRow(int row, int count, const char *mask);

    SmartAlarmKind m_kind;
    SmartAlarmRows m_rows;
    AlarmLinkAbility m_heads;
};
