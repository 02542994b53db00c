/*
 * Moves a device record to a form and back, with the two id-and-level tables of the record each
 * sharing one pair of boxes. An Entries value ties a table to its list, its boxes and the index
 * they show, so the same static helpers serve channels and alarm inputs. An accepted answer sets
 * the entry counts and rebuilds both lists. Picking another entry stores the boxes into the one
 * being left before the new one is loaded. Saving writes the plain fields, then the entry on
 * screen or the whole list, and calls the base class last.
 */
#include "cnetspvmnconfig.h"

#include "ui_cnetspvmnconfig.h"

#include "netpage.h"

#include "core/localtext.h"
#include "records/netextra.h"
#include "shell/cmyipaddredit.h"

namespace {

constexpr int kTypeSpvmn = 32;
constexpr int kLabelWidth = 90;
constexpr int kFieldWidth = 200;
constexpr int kSpacing = 10;

} // namespace

CNetSPVMNConfig::CNetSPVMNConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetSPVMNConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeSpvmn, &_config);
    // -1 means that no entry is on screen yet. storeEntry ignores it, so a first selection writes
    // nothing into the record.
    m_lastChannelNo = -1;
    m_lastAlarmNo = -1;
    NetPage::limitPorts({ui->lineEditSerPort, ui->lineEditLocalSer}, NetPage::kMinPort);
    // The limit leaves room for the terminator. sizeof looks at the type alone, so this line does
    // not read the record.
    for (QLineEdit *e : {ui->lineEditSerSerialNo, ui->lineEditSerDNS, ui->lineEditSerIP, ui->lineEditDevNo,
                         ui->lineEditRegPasswd, ui->lineEditChanSerialNo, ui->lineEditAlarmSerialNo})
        e->setMaxLength(int(sizeof _config->szCsIP) - 1);
    // The record has no field for the SIP address: nothing typed there
    // could be saved.
    ui->lineEditSip->setEnabled(false);
    setControlLocked(ui->lineEditSip, true);
    connect(ui->comboBoxChannel, &QComboBox::currentIndexChanged, this,
            &CNetSPVMNConfig::onChangeCurrentIndexChannel);
    connect(ui->comboBoxAlarm, &QComboBox::currentIndexChanged, this, &CNetSPVMNConfig::onChangeCurrentIndexAlarm);
    connect(ui->checkBoxEnable, &QCheckBox::stateChanged, this, &CNetSPVMNConfig::onCheckEnabledChanged);
}

CNetSPVMNConfig::~CNetSPVMNConfig()
{
    delete ui;
}

void CNetSPVMNConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    for (QGridLayout *grid : {ui->gridLayout_2, ui->gridLayout_3}) {
        grid->setHorizontalSpacing(scaled(kSpacing));
        grid->setVerticalSpacing(scaled(kSpacing));
    }
    for (QWidget *w : std::initializer_list<QWidget *>{ui->checkBoxEnable, ui->labelSerDNS, ui->labelChannel,
                                                       ui->labelChannelAlarmLevel})
        NetPage::fixSize(w, kLabelWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->lineEditSerSerialNo, ui->lineEditSerDNS, ui->lineEditSerIP, ui->lineEditSerPort, ui->lineEditDevNo,
             ui->lineEditRegPasswd, ui->lineEditLocalSer, ui->lineEditEffect, ui->lineEditHeartBeat, ui->lineEditSip,
             ui->comboBoxChannel, ui->lineEditChanSerialNo, ui->lineEditChannelAlarmLevel, ui->comboBoxAlarm,
             ui->lineEditAlarmSerialNo, ui->lineEditAlarmLevel})
        NetPage::fixSize(w, kFieldWidth);
}

// Built anew for each use, because it copies the count and the table addresses of that moment. The
// shown index goes in as a pointer to the member, so that switchTo and rebuild can change it for
// later calls.
CNetSPVMNConfig::Entries CNetSPVMNConfig::channels()
{
    return {_config->Camreaid,        _config->CamreaLevel,           ui->comboBoxChannel, ui->lineEditChanSerialNo,
            ui->lineEditChannelAlarmLevel, &m_lastChannelNo, m_channelCount};
}

CNetSPVMNConfig::Entries CNetSPVMNConfig::alarms()
{
    return {_config->Alarmid,        _config->AlarmLevel, ui->comboBoxAlarm, ui->lineEditAlarmSerialNo,
            ui->lineEditAlarmLevel, &m_lastAlarmNo,       m_alarmCount};
}

void CNetSPVMNConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    const tagKestrin_ASB_NET_VSP_Config &r = *_config;
    const DeviceConfigCommonInfo &device = _commonInfo;
    // Both counts are set before the callbacks below run, since channels() and alarms() copy them.
    // They later serve as loop limits over the tables, so they are held between 0 and the table
    // size: with 64 entries, 32 + 64 channels give 64 instead of 96, and a negative sum gives 0.
    m_channelCount = qBound(0, device.nByChanNum + device.nDigChanNum, kKestrinSPVMNEntries);
    m_alarmCount = qBound(0, device.nAlarmInNum, kKestrinSPVMNEntries);
    // The second callback sets the enabled state itself, because setChecked emits no stateChanged
    // when the box already has the wanted state.
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            ui->checkBoxEnable->setChecked(flagOf(r.bCsEnable));
            const bool sip = NetPage::deviceSupports(SystemFunctionByte::kNetServer + NetServerFunction_TYPES_SPVMN_SIP);
            ui->labelSip->setVisible(sip);
            ui->lineEditSip->setVisible(sip);
            // Without alarm inputs the whole alarm row is hidden. Its list is still rebuilt below
            // and then holds "All" as its one item.
            const bool alarmBlock = m_alarmCount != 0;
            for (QWidget *w : std::initializer_list<QWidget *>{ui->labelAlarm, ui->comboBoxAlarm,
                                                               ui->labelAlarmSerialNo, ui->lineEditAlarmSerialNo,
                                                               ui->labelAlarmLevel, ui->lineEditAlarmLevel})
                w->setVisible(alarmBlock);
            NetPage::showText(ui->lineEditSerSerialNo, r.szServerNo);
            NetPage::showText(ui->lineEditSerDNS, r.szServerDn);
            NetPage::showText(ui->lineEditSerIP, r.szCsIP);
            ui->lineEditSerPort->setText(QString::number(r.sCsPort));
            NetPage::showText(ui->lineEditDevNo, r.szDeviceNO);
            NetPage::showText(ui->lineEditRegPasswd, r.szConnPass);
            ui->lineEditLocalSer->setText(QString::number(r.sUdpPort));
            ui->lineEditEffect->setText(QString::number(r.iRsAgedTime));
            ui->lineEditHeartBeat->setText(QString::number(r.iHsIntervalTime));
            // Both calls read the counts set above and bring each table back to its first entry.
            rebuild(channels());
            rebuild(alarms());
        },
        [&] { onCheckEnabledChanged(flagOf(r.bCsEnable) ? Qt::Checked : Qt::Unchecked); });
}

// Puts one table back to entry 0 after the record was refilled. The boxes are loaded and the shown
// index reset here, because the list's own change of index is not used for that.
void CNetSPVMNConfig::rebuild(const Entries &e)
{
    // The list is rebuilt quietly: while it is cleared it shows no entry,
    // which is nothing to store.
    showEntry(e, 0);
    *e.shown = 0;
    fillBlocked({e.list}, [&] {
        e.list->clear();
        // Entry numbers count from 1 on screen and from 0 in the table, so item "1" stands at
        // index 0.
        for (int i = 1; i <= e.count; ++i)
            e.list->addItem(QString::number(i));
        // "All" must come right after the entries, at index e.count: with 4 channels, indexes 0 to
        // 3 are entries and 4 is "All". switchTo and storeOnSave tell it apart by that position.
        e.list->addItem(tr("All"));
        e.list->setCurrentIndex(0);
    });
}

void CNetSPVMNConfig::showEntry(const Entries &e, int entry)
{
    // The test uses the table size and not e.count, so rebuild can show entry 0 even when the list
    // offers no entries.
    if (entry < 0 || entry >= kKestrinSPVMNEntries)
        return;
    // ids points to whole char[64] arrays, so sizeof gives the 64 bytes of one entry and not the
    // size of a pointer.
    NetPage::showText(e.idBox, e.ids[entry], qsizetype(sizeof e.ids[entry]));
    e.levelBox->setText(QString::number(e.levels[entry]));
}

// Copies the two boxes into one table entry. An empty level, or one that is no number, is stored
// as 0, which is what toInt gives for it.
void CNetSPVMNConfig::storeEntry(const Entries &e, int entry)
{
    if (entry < 0 || entry >= kKestrinSPVMNEntries)
        return;
    NetPage::storeText(e.idBox, e.ids[entry], qsizetype(sizeof e.ids[entry]));
    e.levels[entry] = e.levelBox->text().toInt();
}

// Moves the boxes from one entry to another. With entry 0 shown, picking index 2 stores the boxes
// into entry 0, sets the shown index to 2 and loads entry 2.
void CNetSPVMNConfig::switchTo(const Entries &e, int index)
{
    // -1 means the list has no current item. Going from "All" back to the entry that was left also
    // ends here, as the shown index still names it, and the boxes keep their text.
    if (index < 0 || index == *e.shown)
        return;
    // This must come before the shown index changes, or the typed text would land in the newly
    // chosen entry.
    storeEntry(e, *e.shown);
    // On "All" the boxes keep showing the entry that was left.
    if (index >= e.count)
        return;
    *e.shown = index;
    showEntry(e, index);
}

void CNetSPVMNConfig::onChangeCurrentIndexChannel(int index)
{
    switchTo(channels(), index);
}

void CNetSPVMNConfig::onChangeCurrentIndexAlarm(int index)
{
    switchTo(alarms(), index);
}

// Brings the last edits of one table into the record. Storing the current entry is enough, because
// switchTo stored the others as they were left.
void CNetSPVMNConfig::storeOnSave(const Entries &e)
{
    const int current = e.list->currentIndex();
    if (current == e.count) {
        // "All": the shown id and level into every entry of the list.
        const QByteArray id = LocalText::toLocal8(e.idBox->text());
        const int level = e.levelBox->text().toInt();
        // The loop ends at the entries the list offers. Table entries beyond e.count keep what was
        // read, and with a count of 0 nothing is written.
        for (int i = 0; i < e.count; ++i) {
            LocalText::writeField(e.ids[i], qsizetype(sizeof e.ids[i]), id);
            e.levels[i] = level;
        }
    } else if (current >= 0 && current < e.count) {
        storeEntry(e, current);
    }
}

// Runs on each change of the switch and from the answer's second callback. Only Qt::Checked
// enables the controls; a partly checked state counts as off.
void CNetSPVMNConfig::onCheckEnabledChanged(int state)
{
    // Every control but the switch itself; the SIP box stays locked.
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->labelSerSerialNo, ui->lineEditSerSerialNo, ui->labelSerDNS, ui->lineEditSerDNS, ui->labelSerIP,
             ui->lineEditSerIP, ui->labelSerPort, ui->lineEditSerPort, ui->labelDevNo, ui->lineEditDevNo,
             ui->labelRegPasswd, ui->lineEditRegPasswd, ui->labelLocalSer, ui->lineEditLocalSer, ui->labelEffect,
             ui->lineEditEffect, ui->labelHeartBeat, ui->lineEditHeartBeat, ui->labelSip, ui->label_16,
             ui->labelChannel, ui->comboBoxChannel, ui->labelChanSerialNo, ui->lineEditChanSerialNo,
             ui->labelChannelAlarmLevel, ui->lineEditChannelAlarmLevel, ui->labelAlarm, ui->comboBoxAlarm,
             ui->labelAlarmSerialNo, ui->lineEditAlarmSerialNo, ui->labelAlarmLevel, ui->lineEditAlarmLevel})
        w->setEnabled(state == Qt::Checked);
}

void CNetSPVMNConfig::onSaveConfig()
{
    tagKestrin_ASB_NET_VSP_Config &r = *_config;
    r.bCsEnable = ui->checkBoxEnable->isChecked();
    NetPage::storeText(ui->lineEditSerSerialNo, r.szServerNo);
    NetPage::storeText(ui->lineEditSerDNS, r.szServerDn);
    NetPage::storeText(ui->lineEditSerIP, r.szCsIP);
    NetPage::storeText(ui->lineEditDevNo, r.szDeviceNO);
    NetPage::storeText(ui->lineEditRegPasswd, r.szConnPass);
    // toUShort gives 0 for an empty text or one above 65535.
    r.sCsPort = ui->lineEditSerPort->text().toUShort();
    r.sUdpPort = ui->lineEditLocalSer->text().toUShort();
    // Both fields go through toInt, so an empty box is saved as 0.
    r.iRsAgedTime = ui->lineEditEffect->text().toInt();
    r.iHsIntervalTime = ui->lineEditHeartBeat->text().toInt();
    // The tables come before the base class call, so that the entry still on screen is in the
    // record by then.
    storeOnSave(channels());
    storeOnSave(alarms());
    CConfigPageBase::onSaveConfig();
}
