/*
 * Keeps four linkage rows, each a channel list with a check box, in step with the masks in the
 * record's event handler. loadSmartAlarm reads the head at the start of the record, bounds its
 * counts and fills the lists; the check box then edits the selected item, and saveSmartAlarm
 * carries the lists back into the record. The rows share one index across widgets and slots, and
 * SmartAlarmKind holds what differs between the alarms. The record is a raw byte buffer, so the
 * linkage offset has to match its layout.
 */
#include "csmartalarmpage.h"
#include "core/debuglog.h"

#include "kestrinclient.h"
#include "records/smartalarm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

namespace SmartAlarmKinds {

// The three pages differ only in this.
const SmartAlarmKind kBlurCheck{DeviceConfig_BlurCheckAlarm, 32, true, true, "update BlurCheck"};
const SmartAlarmKind kFaceDetect{DeviceConfig_FaceDetectAlarm, 40, false, false, "update VDMotionDetect"};
// The second value is the linkage offset, the byte at which the event handler starts in this
// record. linkage() adds it to the buffer's start, so it must change whenever the fields before
// the handler do.
const SmartAlarmKind kPlateDetect{DeviceConfig_LicensePlateRecognition, 180, false, false, "update VDMotionDetect"};

} // namespace SmartAlarmKinds

namespace {

void setShown(std::initializer_list<QWidget *> widgets, bool shown)
{
    // Null entries are skipped, so a form may lack some of the widgets.
    for (QWidget *w : widgets)
        if (w)
            w->setVisible(shown);
}

} // namespace

CSmartAlarmPage::CSmartAlarmPage(const SmartAlarmKind &kind, QWidget *parent) : CAlarmLinkPage(parent), m_kind(kind) {}

tagKestrin_EventHandler *CSmartAlarmPage::linkage() const
{
    // The whole handler must fit in the buffer, not just its first byte; otherwise the caller gets
    // null.
    if (!_pConfig || _nConfigSize < m_kind.linkageOffset + int(sizeof(tagKestrin_EventHandler)))
        return nullptr;
    return reinterpret_cast<tagKestrin_EventHandler *>(_pConfig + m_kind.linkageOffset);
}

void CSmartAlarmPage::setUpSmartAlarm(const AlarmLinkWidgets &widgets, const SmartAlarmRows &rows,
                                      QAbstractButton *ok, QAbstractButton *apply, QAbstractButton *cancel)
{
    // Stored before the connections below, because the row helpers find their widgets through
    // m_rows.
    m_rows = rows;
    setUpLinkage(widgets, linkage());
    using R = SmartAlarmRows;
    using Select = void (CSmartAlarmPage::*)(int);
    // Both arrays are indexed by row number, so their order must match the row constants of
    // SmartAlarmRows; a swapped entry would tie one row's widgets to another row's slot.
    const std::array<Select, R::Count> selected{&CSmartAlarmPage::onAlarmOutChannelSelected,
                                                &CSmartAlarmPage::onRecordChannelSelected,
                                                &CSmartAlarmPage::onSnapshotChannelSelected,
                                                &CSmartAlarmPage::onTourChannelSelected};
    const std::array<Select, R::Count> rewritten{&CSmartAlarmPage::onAlarmOutEnableStatusChanged,
                                                 &CSmartAlarmPage::onRecordEnableStatusChanged,
                                                 &CSmartAlarmPage::onSnapshotEnableStatusChanged,
                                                 &CSmartAlarmPage::onTourEnableStatusChanged};
    for (int row = 0; row < R::Count; ++row) {
        if (m_rows.list[row])
            connect(m_rows.list[row], &QComboBox::currentIndexChanged, this, selected[row]);
        if (m_rows.enable[row])
            connect(m_rows.enable[row], &QCheckBox::stateChanged, this, rewritten[row]);
    }
    connectAlarmButtons(ok, apply, cancel);
    for (QAbstractButton *button : {ok, apply, cancel}) {
        if (!button)
            continue;
        // Hidden but still connected, so a click made from code takes the same path as one by the
        // operator.
        button->hide();
        if (m_kind.switchSparesButtons)
            spareFromEnable(button);
    }
}

QString CSmartAlarmPage::channelItemText(int index, bool linked) const
{
    // Both fillRow and rewriteRow build their texts here, so an item reads the same after a toggle
    // as after a load. Index 2 gets the number 3, and a linked one the enable word after it.
    QString label = QStringLiteral("%1%2").arg(text("Channel")).arg(index + 1);
    if (linked)
        label += QLatin1Char(' ') + text("Enable");
    return label;
}

// ---------------------------------------------------------------------------
// The channel rows
// ---------------------------------------------------------------------------
void CSmartAlarmPage::followRow(int row, int index)
{
    QComboBox *list = m_rows.list[row];
    // An empty list or an index of -1 unchecks the box.
    if (QCheckBox *box = m_rows.enable[row])
        box->setChecked(list && index >= 0 && list->itemData(index).toBool());
}

void CSmartAlarmPage::rewriteRow(int row, int state)
{
    QComboBox *list = m_rows.list[row];
    if (!list)
        return;
    const int index = list->currentIndex();
    if (index < 0)
        return;
    // Only a full check links the channel; a partly checked state counts as not linked.
    const bool linked = state == Qt::Checked;
    list->setItemText(index, channelItemText(index, linked));
    // The data holds the actual state and the text only shows it. followRow reads the data when
    // the channel is selected again, so the two must change together.
    list->setItemData(index, linked, Qt::UserRole);
}

void CSmartAlarmPage::fillRow(int row, int count, const char *mask)
{
    QComboBox *list = m_rows.list[row];
    if (!list)
        return;
    fillBlocked({list}, [&] {
        list->clear();
        for (int i = 0; i < count; ++i) {
            // The mask must hold at least count entries; loadSmartAlarm ensures this by bounding
            // the counts first.
            const bool linked = mask[i] != 0;
            list->addItem(channelItemText(i, linked), linked);
        }
        list->setCurrentIndex(count > 0 ? 0 : -1);
    });
    // The box is set directly from the first item, without relying on the list's change signal.
    followRow(row, list->currentIndex());
}

// ---------------------------------------------------------------------------
// Loading and saving
// ---------------------------------------------------------------------------
void CSmartAlarmPage::loadSmartAlarm(bool enabled)
{
    tagKestrin_SmartAlarmHead head{};
    // Copied into a local, so the head is not read through a cast of the byte buffer. The buffer
    // must already hold a record that includes the linkage, as linkage() is dereferenced below
    // without a test.
    std::memcpy(&head, _pConfig, sizeof head);
    m_heads = AlarmLinkAbility::fromHead(head);
    // What the record can hold, whatever the device counts.
    m_heads.channels = qBound(0, m_heads.channels, kMaxMaskChannels);
    m_heads.alarmOuts = qBound(0, m_heads.alarmOuts, kMaxMaskChannels);
    qCDebug(lcConfig) << m_kind.updateLine;
    loadLinkage(m_heads, enabled);

    using R = SmartAlarmRows;
    const tagKestrin_EventHandler &e = *linkage();
    setShown({m_rows.list[R::AlarmOut], m_rows.enable[R::AlarmOut]}, m_heads.alarmOuts > 0);
    setShown({m_rows.list[R::Record], m_rows.enable[R::Record]}, m_heads.record);
    setShown({m_rows.list[R::Snapshot], m_rows.enable[R::Snapshot]}, m_heads.snapshot);
    // A tour needs at least two channels to switch between.
    setShown({m_rows.list[R::Tour], m_rows.enable[R::Tour]}, m_heads.channels > 1);
    // Hidden rows are filled too: saveSmartAlarm goes by whether a list exists, not whether it is
    // shown, and an empty list would not carry what was read.
    fillRow(R::AlarmOut, m_heads.alarmOuts, e.dwAlarmOut);
    fillRow(R::Record, m_heads.channels, e.dwRecord);
    fillRow(R::Snapshot, m_heads.channels, e.dwSnapShot);
    fillRow(R::Tour, m_heads.channels, e.dwTour);
    // Stands after loadLinkage so that it overrides the visibility the buzzer may have been given
    // there.
    if (!m_kind.buzzerFollowsCapability)
        setShown({m_link.buzzer.label, m_link.buzzer.box}, true);
}

bool CSmartAlarmPage::saveSmartAlarm()
{
    using R = SmartAlarmRows;
    // A reference into the record itself, so each row's mask and enable flag change in place.
    tagKestrin_EventHandler &e = *linkage();
    // Outputs the device does not have keep what was read.
    if (m_heads.alarmOuts > 0 && m_rows.list[R::AlarmOut])
        e.bAlarmOutEn = getPower(e.dwAlarmOut, m_rows.list[R::AlarmOut]);
    if (m_rows.list[R::Record])
        e.bRecordEn = getPower(e.dwRecord, m_rows.list[R::Record]);
    if (m_rows.list[R::Snapshot])
        e.bSnapEn = getPower(e.dwSnapShot, m_rows.list[R::Snapshot]);
    if (m_rows.list[R::Tour])
        e.bTourEn = getPower(e.dwTour, m_rows.list[R::Tour]);
    // Comes last, once the rows are in the record, and its result is the result of the save.
    return saveLinkage();
}
