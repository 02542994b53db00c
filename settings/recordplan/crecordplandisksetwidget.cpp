/*
 * Shows the local volumes in a table, with four recording settings above it, and saves the user's
 * choice. Each show event probes the volumes into m_diskInfoList, then fills the table and the
 * boxes from that list and the stored settings. OK checks the values, compares the reserve with
 * the free space in the same list, and only then writes the settings. Nothing is stored between a
 * show and a confirmed save, so edits not saved are replaced at the next show.
 */
#include "crecordplandisksetwidget.h"

#include "core/ini/cmainini.h"
#include "core/platform/volumeprobe.h"
#include "settings/settingsscale.h"
#include "shell/cmessagebox.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

namespace {

// Enforced only as the spin box's maximum; the lower end 0 is the QSpinBox default. The packet and
// alarm limits below serve twice, as box ranges in showDiskInfo and as checks in onBtnSave. The
// ranges printed in the labels are separate text and must be changed along with these.
constexpr int kReserveMax = 500;
constexpr int kPacketMin = 10;
constexpr int kPacketMax = 60;
constexpr int kAlarmMin = 10;
constexpr int kAlarmMax = 120;
// Joins the chosen paths on save and splits them on load, so both sides must use the same
// character.
const QChar kSeparator = QLatin1Char(',');

QSpinBox *plainSpinBox(QWidget *parent, const char *name)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    return box;
}

// The row's model takes ownership of the item once it is appended. Switching off editing blocks
// typing only; a checkable cell can still be ticked.
QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(false);
    return item;
}

} // namespace

// Builds the widgets and an empty table. The values and the packet and alarm ranges come later, in
// showDiskInfo.
CRecordPlanDiskSetWidget::CRecordPlanDiskSetWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CRecordPlanDiskSetWidget"));
    resize(1028, 560);
    auto *outer = new QGridLayout(this);
    outer->setSpacing(10);
    outer->setContentsMargins(20, 20, 20, 20);

    auto *row = new QGridLayout;
    row->setSpacing(6);
    int column = 0;
    // Both helpers advance the shared column counter, so the order of the calls below is the order
    // from left to right. A widget added directly must advance it as well, or the next one lands
    // in the same cell.
    const auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        row->addWidget(l, 0, column++);
    };
    const auto spacer = [&] { row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding), 0, column++); };
    label("labelDiskReserveSpace", tr("Disk Reserve Space:"));
    m_lineEditDiskReserveSpace = plainSpinBox(this, "lineEditDiskReserveSpace");
    // Needed before any value is set: a QSpinBox stops at 99 by default, so a stored 200 would be
    // cut to 99.
    m_lineEditDiskReserveSpace->setMaximum(kReserveMax);
    row->addWidget(m_lineEditDiskReserveSpace, 0, column++);
    label("labelGB", tr("GB"));
    label("labelReserveRange", tr("(0~500)"));
    spacer();
    label("labelPackageTime", tr("File Packet Time:"));
    m_lineEditPackageTime = plainSpinBox(this, "lineEditPackageTime");
    m_lineEditPackageTime->setMinimumWidth(60);
    row->addWidget(m_lineEditPackageTime, 0, column++);
    label("labelMin", tr("Min"));
    label("labelPacketRange", tr("(10~60)"));
    spacer();
    m_checkBoxOverwrite = new QCheckBox(tr("Overwrite"), this);
    m_checkBoxOverwrite->setObjectName(QStringLiteral("checkBoxOverwrite"));
    row->addWidget(m_checkBoxOverwrite, 0, column++);
    spacer();
    label("labelAlarmRecordTime", tr("Alarm Record Time"));
    m_lineEditAlarmRecordTime = plainSpinBox(this, "lineEditAlarmRecordTime");
    m_lineEditAlarmRecordTime->setMinimumWidth(40);
    row->addWidget(m_lineEditAlarmRecordTime, 0, column++);
    label("labelTme", tr("s"));
    label("labelAlarmRange", tr("(10~120)"));
    outer->addLayout(row, 0, 0);

    m_tableViewDisk = new QTableView(this);
    m_tableViewDisk->setObjectName(QStringLiteral("tableViewDisk"));
    outer->addWidget(m_tableViewDisk, 1, 0);

    auto *buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding));
    m_toolButtonOK = new QToolButton(this);
    m_toolButtonOK->setText(tr("OK"));
    m_toolButtonOK->setMinimumSize(75, 30);
    buttons->addWidget(m_toolButtonOK);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding));
    outer->addLayout(buttons, 2, 0);

    // Must follow the creation of all the boxes and the button, since it uses their pointers. Its
    // fixed sizes replace the minimum sizes set above.
    limitUi();
    _modelRecordDisks = new QStandardItemModel(this);
    _modelRecordDisks->setHorizontalHeaderLabels({QString(), tr("Disk No."), tr("Total Capacity(GB)"),
                                                  tr("Used Capacity(GB)"), tr("Remaining Capacity(GB)"),
                                                  tr("Remaining Percentage(%)")});
    m_tableViewDisk->setModel(_modelRecordDisks);
    // One width for each entry of Column, in the same order. The model has to be attached first,
    // because without it the table has no columns to resize.
    const int widths[] = {50, 100, 200, 200, 200, 180};
    for (int c = 0; c < ColCount; ++c)
        m_tableViewDisk->setColumnWidth(c, SettingsScale::gui(widths[c]));
    m_tableViewDisk->horizontalHeader()->setStretchLastSection(true);
    m_tableViewDisk->verticalHeader()->hide();
    m_tableViewDisk->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableViewDisk->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableViewDisk->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    m_tableViewDisk->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    m_toolButtonOK->setObjectName(QStringLiteral("CommonToolButton"));
    connect(m_toolButtonOK, &QToolButton::clicked, this, &CRecordPlanDiskSetWidget::onBtnSave);
}

CRecordPlanDiskSetWidget::~CRecordPlanDiskSetWidget() = default;

void CRecordPlanDiskSetWidget::limitUi()
{
    using SettingsScale::gui;
    m_lineEditDiskReserveSpace->setFixedSize(gui(35), gui(25));
    m_lineEditPackageTime->setFixedSize(gui(60), gui(25));
    m_checkBoxOverwrite->setFixedSize(gui(100), gui(25));
    m_lineEditAlarmRecordTime->setFixedSize(gui(40), gui(25));
    m_toolButtonOK->setFixedSize(gui(75), gui(25));
}

// The probe comes first because showDiskInfo reads the list it leaves behind.
void CRecordPlanDiskSetWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    getDiskInfo();
    showDiskInfo();
}

// Rebuilds the list from nothing. A volume whose size can't be read stays in it with bError set
// and all sizes 0: showDiskInfo then leaves it out of the table, while onBtnSave still counts it
// as too small.
void CRecordPlanDiskSetWidget::getDiskInfo()
{
    m_diskInfoList.clear();
    const QString system = CVolumeProbe::systemVolume();
    for (const QString &path : CVolumeProbe::volumes()) {
        // The chosen volumes are stored joined by commas: a path holding one
        // could never be read back as itself.
        if (path.contains(kSeparator) || !CVolumeProbe::probe(path))
            continue;
        tagKestrin_DiskInfo info;
        info.szDiskNo = path;
        info.bSystemDisk = path == system;
        if (const auto space = CVolumeProbe::spaceGiB(path)) {
            info.ulTotalSize = space->totalGiB;
            info.ulFreeSize = space->freeGiB;
            // The sizes are unsigned, so a free size above the total would wrap to a huge number.
            // With 100 total and 101 free the used size becomes 0.
            info.ulUseSize = space->totalGiB >= space->freeGiB ? space->totalGiB - space->freeGiB : 0;
        } else {
            info.bError = true;
        }
        m_diskInfoList << info;
    }
}

// Removes only the rows. Clearing the whole model would also drop the header labels and the column
// widths.
void CRecordPlanDiskSetWidget::removeAllDiskInfo()
{
    _modelRecordDisks->removeRows(0, _modelRecordDisks->rowCount());
}

void CRecordPlanDiskSetWidget::showDiskInfo()
{
    removeAllDiskInfo();
    m_lineEditDiskReserveSpace->setValue(CMainIni::GetRecordPlanDiskReserveSpace());
    // The range goes before the value, since setValue clamps to the range in force. A stored 5
    // shows as 10.
    m_lineEditPackageTime->setRange(kPacketMin, kPacketMax);
    m_lineEditPackageTime->setValue(CMainIni::GetRecordPlanFilePacketTime());
    m_checkBoxOverwrite->setChecked(CMainIni::GetRecordPlanOverWrite());
    // Here the default limit of 99 would matter as well: a stored 110 survives only because the
    // range is widened first.
    m_lineEditAlarmRecordTime->setRange(kAlarmMin, kAlarmMax);
    m_lineEditAlarmRecordTime->setValue(CMainIni::GetRecordPlanAlarmRecordDelayTime());

    const QStringList used = CMainIni::GetRecordPlanDiskNo().split(kSeparator);
    for (const tagKestrin_DiskInfo &info : std::as_const(m_diskInfoList)) {
        // Leaves out volumes of unknown size and protects the percentage below from a division by
        // zero.
        if (info.ulTotalSize == 0)
            continue;
        auto *check = cell(QString());
        check->setCheckable(true);
        check->setCheckState(Qt::Unchecked);
        // The system volume is listed but can't be ticked, even if the stored setting names it.
        if (info.bSystemDisk)
            check->setEnabled(false);
        else if (used.contains(info.szDiskNo))
            check->setCheckState(Qt::Checked);
        // The cells must follow the order of Column, as getSelectDiskInfo reads the path back from
        // ColName. The percentage multiplies before it divides and drops the fraction: 30 free of
        // 119 gives 3000 / 119 = 25, where dividing first would give 0.
        _modelRecordDisks->appendRow({check, cell(info.szDiskNo), cell(QString::number(info.ulTotalSize)),
                                      cell(QString::number(info.ulUseSize)), cell(QString::number(info.ulFreeSize)),
                                      cell(QString::number(info.ulFreeSize * 100 / info.ulTotalSize))});
    }
}

// Looks at the stored setting, not at the ticks in the table. Whole entries are compared, so "/a/"
// is not found in a stored "/mnt/a/".
bool CRecordPlanDiskSetWidget::IsDiskUsed(const QString &diskNo)
{
    return CMainIni::GetRecordPlanDiskNo().split(kSeparator).contains(diskNo);
}

// Collects the ticked paths in row order, for example "/mnt/a/,/mnt/b/", or an empty string when
// nothing is ticked. Only rows in the table count, so a stored volume that is not listed drops out
// at the next save.
QString CRecordPlanDiskSetWidget::getSelectDiskInfo() const
{
    QStringList chosen;
    for (int r = 0; r < _modelRecordDisks->rowCount(); ++r) {
        const QStandardItem *check = _modelRecordDisks->item(r, ColCheck);
        // A disabled box (the system volume) is never a choice, whatever
        // state it was given.
        if (check && check->isEnabled() && check->checkState() == Qt::Checked)
            chosen << _modelRecordDisks->item(r, ColName)->text();
    }
    return chosen.join(kSeparator);
}

// All checks and the question come before the first write, so a refused save leaves every setting
// as it was.
void CRecordPlanDiskSetWidget::onBtnSave()
{
    const int packet = m_lineEditPackageTime->value();
    // Both ends are allowed: 10 and 60 pass. Before the first show the box still has its default
    // range and value 0, which this check refuses.
    if (packet < kPacketMin || packet > kPacketMax) {
        FancyMessageBox::showMessage(tr("The packet time must be more than 10 and less than 60 minutes"));
        return;
    }
    const int alarm = m_lineEditAlarmRecordTime->value();
    if (alarm < kAlarmMin || alarm > kAlarmMax) {
        FancyMessageBox::showMessage(tr("The alarm record delay time must be more than 10 and less than 120 seconds"));
        return;
    }
    const int reserve = m_lineEditDiskReserveSpace->value();
    // Counts over all probed volumes, ticked or not. A volume needs more free space than the
    // reserve: with a reserve of 50, one with 50 free is too small and one with 51 is not.
    const auto tooSmall = std::count_if(m_diskInfoList.cbegin(), m_diskInfoList.cend(),
                                        [reserve](const tagKestrin_DiskInfo &d) { return d.ulFreeSize <= quint64(reserve); });
    // Asks only when no volume has room, which includes an empty list, where 0 equals 0. Any
    // answer but 0 abandons the save.
    if (tooSmall == m_diskInfoList.size()
        && CMessageBox::question(QApplication::activeWindow(), tr("Prompt"),
                                 tr("The space is more than every disk space!Sure to Save?"), tr("Yes"), tr("No"))
               != 0)
        return;
    CMainIni::SetRecordPlanDiskReserveSpace(reserve);
    CMainIni::SetRecordPlanFilePacketTime(packet);
    CMainIni::SetRecordPlanOverWrite(m_checkBoxOverwrite->isChecked());
    CMainIni::SetRecordPlanAlarmRecordDelayTime(alarm);
    CMainIni::SetRecordPlanDiskNo(getSelectDiskInfo());
    FancyMessageBox::showMessage(tr("Save Success"));
}
