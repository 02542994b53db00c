// Base of the alarm pages: the controls every alarm page builds around the
// linkage block of its record (tagKestrin_EventHandler): the enable switch,
// the alarm output, record, snapshot and tour masks, the two delays, the PTZ
// action of each channel, the week schedule behind the Period button, the
// row of on/off reactions, the channel selector and the scaling of the form.
//
// A page names its widgets (any may be null where its form lacks one) and
// where its record keeps the linkage (setUpLinkage, once, after init), then
// loads with loadLinkage in onUpdateConfig and writes back with saveLinkage
// in onSaveConfig.  Every byte of the record that no control edits goes
// back as it came; so do fields whose control the record hides (a hidden
// delay is neither checked nor written) and PTZ actions the operator did not
// touch.  Counts are cut to what the record holds: 128 channels and outputs
// for the masks and the selector, 64 channels for the PTZ actions.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QByteArray>
#include <QList>
#include <climits>
#include <utility>

class CAlarmPeriod;
class CCheckGroupWidget;
class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
struct tagKestrin_EventHandler;

// The common controls of a page's form.
struct AlarmLinkWidgets {
    QGridLayout *grid = nullptr;
    QCheckBox *enable = nullptr;
    QLabel *channelLabel = nullptr;
    QComboBox *channel = nullptr; // the channel selector
    QLabel *periodLabel = nullptr;
    QAbstractButton *period = nullptr;

    QLabel *alarmOutLabel = nullptr;
    CCheckGroupWidget *alarmOut = nullptr;
    QLabel *alarmOutDelayLabel = nullptr;
    QLineEdit *alarmOutDelay = nullptr;
    QLabel *alarmOutSecondsLabel = nullptr;

    QLabel *recordLabel = nullptr;
    CCheckGroupWidget *record = nullptr;
    QLabel *recordDelayLabel = nullptr;
    QLineEdit *recordDelay = nullptr;
    QLabel *recordSecondsLabel = nullptr;

    QLabel *snapLabel = nullptr;
    CCheckGroupWidget *snap = nullptr;
    QLabel *tourLabel = nullptr;
    CCheckGroupWidget *tour = nullptr;

    QLabel *ptzLabel = nullptr;
    QComboBox *ptzChannel = nullptr;
    QComboBox *ptzOperation = nullptr;
    QLineEdit *ptzValue = nullptr;

    struct Switch {
        QLabel *label = nullptr;
        QComboBox *box = nullptr;
    };
    Switch showMessage, sendEmail, writeLog, buzzer, ftp, phoneReport;
};

// The common controls of a form that names them as the video detection
// tabs do; the caller adds the channel and Period labels, the Period button
// and the two delays' unit labels, whose names differ between forms.
template <typename Form>
AlarmLinkWidgets formLinkWidgets(Form *ui)
{
    AlarmLinkWidgets w;
    w.grid = ui->gridLayout;
    w.enable = ui->checkBoxEnable;
    if constexpr (requires { ui->comboBoxCho; })
        w.channel = ui->comboBoxCho; // a form of one input has no selector
    w.alarmOutLabel = ui->labelAlarmOut;
    w.alarmOut = ui->alarmOutFrame;
    w.alarmOutDelayLabel = ui->labelDelayAlarmOut;
    w.alarmOutDelay = ui->lineEditAlarmOutDelay;
    w.recordLabel = ui->labelRecord;
    w.record = ui->recordFrame;
    w.recordDelayLabel = ui->labelDelayRecord;
    w.recordDelay = ui->lineEditRecordDelay;
    w.snapLabel = ui->labelSnapshot;
    w.snap = ui->snapFrame;
    w.tourLabel = ui->labelTour;
    w.tour = ui->tourFrame;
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
    return w;
}

// The same for the forms of the camera masking and video loss tabs.
template <typename Form>
AlarmLinkWidgets commonLinkWidgets(Form *ui)
{
    AlarmLinkWidgets w = formLinkWidgets(ui);
    w.alarmOutSecondsLabel = ui->labelSecondAlarmOut;
    return w;
}

// What the head of a record says the device can link.
struct AlarmLinkAbility {
    bool phoneReport = false;
    bool record = false;
    bool snapshot = false;
    bool ftp = false;
    bool ptz = false;
    bool writeLog = false;
    int channels = 0;  // digital and general channels
    int alarmOuts = 0;

    // From a record whose head has the fields bPMS .. nAlarmOutCount.
    template <typename Record>
    static AlarmLinkAbility fromHead(const Record &r)
    {
        AlarmLinkAbility a;
        a.phoneReport = CConfigPageBase::flagOf(r.bPMS);
        a.record = CConfigPageBase::flagOf(r.bHDDRecord);
        a.snapshot = CConfigPageBase::flagOf(r.bSnap);
        a.ftp = CConfigPageBase::flagOf(r.bFTP);
        a.ptz = CConfigPageBase::flagOf(r.bPtz);
        a.writeLog = CConfigPageBase::flagOf(r.bWriteLog);
        a.channels = int(qBound(qint64(INT_MIN), qint64(r.nDigChnCount) + r.nGenChnCount, qint64(INT_MAX)));
        a.alarmOuts = r.nAlarmOutCount;
        return a;
    }
};

class CAlarmLinkPage : public CConfigPageBase
{
    Q_OBJECT
public:
    static constexpr int kMaxMaskChannels = 128;
    static constexpr int kMaxPtzChannels = 64;

    // What the enable switch turns on and off: the page's direct children or
    // every control below it.  Windows the page owns (the schedule dialog)
    // are never touched, nor the switch itself and the channel selector.
    enum class EnableScope { Children, Descendants };

    explicit CAlarmLinkPage(QWidget *parent = nullptr);

    CAlarmPeriod *alarmPeriod() const { return _alarmPeriod; }
    // Operation names by PTZ action type, translated in the page's context.
    QString ptzOperationName(int type) const;

public slots:
    void onChannelNoChanged(int nIndex);
    void onPTZActivitionChannelSelected(int nIndex);
    void onPTZActiveOprSelected(int nOperation);
    void onPTZActivitionParamEdit(const QString &text);
    void onBtnPeriodSetting();
    void onGetAlarmPeriod();
    virtual void onEnableCheckStatusChanged(int state);
    // OK of a page placed in the window: saves, and goes back to the panel
    // whether the save went out or the page refused its input.
    void onAlarmOK();

signals:
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);

protected:
    // Once, in the constructor after init: the form's widgets and where the
    // record keeps the linkage.  Fills the switch lists, sets the
    // validators, connects the controls and names the Period button.
    void setUpLinkage(const AlarmLinkWidgets &widgets, tagKestrin_EventHandler *event,
                      EnableScope scope = EnableScope::Children);
    // The linkage another record entry keeps (pages of several entries).
    // The masks as the save the device took sent them.
    void saveTaken() override;
    void setLinkEvent(tagKestrin_EventHandler *event) { m_event = event; }
    // The sizes of the common controls at the GUI scale.
    void limitLinkUi();
    // Shows the record: the enable switch from `enabled`, the channel
    // selector of the bound device, the masks, delays, PTZ actions, the
    // reactions and the schedule.  The selector is built only from a good
    // read (`goodRead`); a failed one leaves it empty for a new device.
    void loadLinkage(const AlarmLinkAbility &ability, bool enabled, bool goodRead = true);
    // Writes the controls back into the linkage; false, with the notice
    // shown, when a shown delay is out of its range (nothing is then to be
    // sent; what was written before the check stays in the record).
    bool saveLinkage();
    // The enable switch on the record's own flag byte, after loadLinkage:
    // a byte other than 0 and 1 goes back as read until the operator
    // switches it; storeEnable writes it back.
    void keepEnable(const bool &field);
    void storeEnable(bool &field) const;
    // A failed read: the channel selector of another device is emptied, as
    // loadLinkage does, for a page that shows nothing of the failed record.
    void forgetChannelsOnFailure() { fillChannelSelector(0, false); }
    // The buttons of a page placed in the window: OK as onAlarmOK, Apply
    // saves, Cancel goes back.
    void connectAlarmButtons(QAbstractButton *ok, QAbstractButton *apply, QAbstractButton *cancel);
    // Widgets the enable switch leaves alone beside the switch and the
    // channel selector.
    void spareFromEnable(QWidget *widget) { m_spared << widget; }

    QString text(const char *source) const;

    AlarmLinkWidgets m_link;
    tagKestrin_EventHandler *m_event = nullptr;
    CAlarmPeriod *_alarmPeriod = nullptr;
    long m_lDeviceID = -1;
    int m_nChannel = -1;

private:
    void fillChannelSelector(int channels, bool goodRead);
    void loadPtz(int channels);
    void setPtzItem(int index, int type, int value);
    // The action type and value of a PTZ channel item, as read or edited.
    std::pair<int, int> ptzLink(int index) const;
    // Writes a mask back: the channels the operator clicked as shown, every
    // other byte as read; its switch then says whether any channel is set.
    static void storeMask(const CCheckGroupWidget *mask, const QByteArray &read, char *field, bool &enabled);
    static bool delayInRange(QLineEdit *edit, int32_t *field, int low, int high, const QString &below,
                             const QString &above);

    EnableScope m_scope = EnableScope::Children;
    QList<QWidget *> m_spared;
    AlarmLinkAbility m_ability;
    bool m_ptzShown = false;
    // The alarm output, record, snapshot and tour masks as read.
    QByteArray m_readMasks[4];
};
