/*
 * Edits several alarm server entries of one record through a single set of fields, with the list
 * choosing the entry. Switching first stores the fields into the entry being left and then shows
 * the chosen one, so saving has to store only the visible entry. nlastType names the entry the
 * fields belong to, and m_shownAddress holds the address text they started with. Both have to
 * follow each switch, or edits would land in the wrong entry or be misjudged as changes.
 */
#include "cnetalarmcenterconfig.h"

#include "ui_cnetalarmcenterconfig.h"

#include "netpage.h"
#include "serverentries.h"

#include "records/platform.h"
#include "shell/strictvalidators.h"

namespace {

constexpr int kTypeAlarmCenter = 23;
constexpr int kReportWidth = 120;
constexpr int kFieldWidth = 170;
constexpr int kEnableWidth = 80;
constexpr const char *kFreeKey = "NONE";
constexpr const char *kAddressMask = "000.000.000.000";

} // namespace

CNetAlarmCenterConfig::CNetAlarmCenterConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetAlarmCenterConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeAlarmCenter, &_config);
    // The mask makes every digit optional, so half-typed addresses are possible and storeEntry has
    // to look for them. An emptied field reads as "...", not as empty text.
    ui->lineEditServerName->setInputMask(QLatin1String(kAddressMask));
    // The line edit is the validator's parent and deletes it.
    ui->lineEditServerName->setValidator(new CDottedAddressValidator(ui->lineEditServerName));
    NetPage::limitPorts({ui->lineEditFtpHostPort}, NetPage::kMinPort);
    connect(ui->checkBoxEnableAlarmCenter, &QCheckBox::stateChanged, this, &CNetAlarmCenterConfig::onstateChanged);
}

CNetAlarmCenterConfig::~CNetAlarmCenterConfig()
{
    delete ui;
}

void CNetAlarmCenterConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->checkBoxEnableAlarmReport, kReportWidth);
    NetPage::fixSize(ui->checkBoxEnableLogReport, kReportWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxProtoType, ui->lineEditServerName,
                                                       ui->lineEditFtpHostPort})
        NetPage::fixSize(w, kFieldWidth);
    NetPage::fixSize(ui->checkBoxEnableAlarmCenter, kEnableWidth);
}

// Drops just the stored connection. Before the first answer the handle is empty and the call does
// nothing.
void CNetAlarmCenterConfig::disConnectCombo()
{
    disconnect(m_typeConnection);
}

// A list position need not be the array position, so entryAt translates it. The result refers into
// the record itself: writing to it changes what will be saved.
tagKestrin_NetAlarmCenterConfig &CNetAlarmCenterConfig::entryOfItem(int index) const
{
    return _config->vAlarmServerConfigAll[ServerEntries::entryAt(ui->comboBoxProtoType, index,
                                                                 kKestrinAlarmCenterEntries)];
}

// The enable box and the list are left out, so a disabled entry can be switched on again and other
// entries stay reachable.
void CNetAlarmCenterConfig::enableFields(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditServerName, ui->lineEditFtpHostPort,
                                                       ui->checkBoxEnableAlarmReport, ui->checkBoxEnableLogReport})
        w->setEnabled(enable);
}

void CNetAlarmCenterConfig::showEntry(const tagKestrin_NetAlarmCenterConfig &entry)
{
    ui->checkBoxEnableAlarmCenter->setChecked(flagOf(entry.bEnable));
    // A host name is no address: the field stays empty and the name stays
    // in the record.
    ui->lineEditServerName->setText(
        ServerEntries::addressShown(entry.Server.ServerName, sizeof entry.Server.ServerName));
    // Read back from the widget because the input mask may reshape the text; an untouched field
    // then compares equal later.
    m_shownAddress = ui->lineEditServerName->text();
    NetPage::showNumber(ui->lineEditFtpHostPort, entry.Server.Port);
    ui->checkBoxEnableAlarmReport->setChecked(flagOf(entry.bAlarm));
    ui->checkBoxEnableLogReport->setChecked(flagOf(entry.bLog));
    // Called directly because setChecked emits stateChanged only on a real change; a first entry
    // that is off would otherwise leave the fields enabled.
    enableFields(flagOf(entry.bEnable));
}

// Works on a copy and assigns it at the end, so a refused address or port leaves the entry exactly
// as it was. On false the callers stay on the current entry.
bool CNetAlarmCenterConfig::storeEntry(tagKestrin_NetAlarmCenterConfig &entry)
{
    if (ServerEntries::refusePartialAddress(ui->lineEditServerName->text(), m_shownAddress))
        return false;
    tagKestrin_NetAlarmCenterConfig edited = entry;
    if (!NetPage::storeNumber(ui->lineEditFtpHostPort, edited.Server.Port, ui->labelFtpHostPort->text()))
        return false;
    NetPage::storeFlag(ui->checkBoxEnableAlarmCenter, edited.bEnable);
    // The text first shown goes along so that an untouched field can be told from an edited one.
    ServerEntries::storeAddress(ui->lineEditServerName->text(), m_shownAddress, edited.Server.ServerName,
                                sizeof edited.Server.ServerName);
    NetPage::storeFlag(ui->checkBoxEnableAlarmReport, edited.bAlarm);
    NetPage::storeFlag(ui->checkBoxEnableLogReport, edited.bLog);
    entry = edited;
    return true;
}

void CNetAlarmCenterConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        // Refilled unconnected: only the operator's choices switch entries.
        disConnectCombo();
        ServerEntries::fillList(
            ui->comboBoxProtoType, kKestrinAlarmCenterEntries,
            [this](int i) { return _config->vAlarmServerConfigAll[i].sAlarmServerKey; }, kFreeKey,
            [](const QString &key) { return key; });
        // Reset together with the list; a leftover value would make the next switch store the
        // fields into the wrong entry.
        nlastType = 0;
        showEntry(entryOfItem(0));
        // The handle is kept so that the next answer can disconnect before it refills the list.
        m_typeConnection = connect(ui->comboBoxProtoType, &QComboBox::currentIndexChanged, this,
                                   &CNetAlarmCenterConfig::updateChangedType, Qt::UniqueConnection);
    });
}

void CNetAlarmCenterConfig::updateChangedType(int index)
{
    if (index < 0)
        return;
    // Choosing the current entry again skips the store and shows the record's values anew.
    if (index != nlastType) {
        // A partly typed address or a refused number keeps its entry on
        // screen until mended.
        if (!storeEntry(entryOfItem(nlastType))) {
            // Without the blocker, going back would re-enter this method with index equal to
            // nlastType, and showEntry would overwrite the text the operator still has to mend.
            const QSignalBlocker blocker(ui->comboBoxProtoType);
            ui->comboBoxProtoType->setCurrentIndex(nlastType);
            return;
        }
    }
    showEntry(entryOfItem(index));
    nlastType = index;
}

// Runs for the operator's clicks and for setChecked in showEntry alike. It changes only the
// widgets; the record's flag follows in storeEntry.
void CNetAlarmCenterConfig::onstateChanged(int state)
{
    enableFields(state != Qt::Unchecked);
}

void CNetAlarmCenterConfig::onSaveConfig()
{
    // The current index matches nlastType here, because a refused switch puts the list back. The
    // other entries were stored when they were left.
    if (!storeEntry(entryOfItem(ui->comboBoxProtoType->currentIndex())))
        return;
    CConfigPageBase::onSaveConfig();
}

// Makes the present text the new starting point for storeEntry's comparison; otherwise later edits
// would be measured against the text from before the save.
void CNetAlarmCenterConfig::saveTaken()
{
    m_shownAddress = ui->lineEditServerName->text();
}
