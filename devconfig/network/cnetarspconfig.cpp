/*
 * Shows one registration at a time out of an array held in a single record, and carries edits
 * between the form and that array. An answer from the device refills the type list and shows the
 * first listed entry. Choosing another type first stores the form into the entry being left, then
 * shows the chosen one. Saving stores the entry on screen before the base class sends the record,
 * so edits made to several entries travel together. nLastType and m_shownAddress must always
 * describe what the form currently holds.
 */
#include "cnetarspconfig.h"

#include "ui_cnetarspconfig.h"

#include "netpage.h"
#include "serverentries.h"

#include "records/platform.h"
#include "shell/cmyipaddredit.h"

namespace {

constexpr int kTypeArsp = 17;
constexpr int kLabelWidth = 120;
constexpr int kFieldWidth = 150;
constexpr const char *kFreeKey = "None";
// The device's name of the one type the list shows under another.
constexpr const char *kNanRuiKey = "NanRui";

} // namespace

CNetARSPConfig::CNetARSPConfig(QWidget *parent) : CConfigPageBase(parent), ui(new Ui::CNetARSPConfig)
{
    ui->setupUi(this);
    applyStyleNames({});
    limitUi();
    init(kTypeArsp, &_config);
    // The domain name widgets stay hidden, and neither showEntry nor storeEntry touches them.
    ui->labelDomainName->hide();
    ui->lineEditDomainName->hide();
    ui->labelArspTip->hide();
    NetPage::limitPorts({ui->lineEditHostPort}, NetPage::kMinPort);
    connect(ui->checkBoxEnableDDNS, &QCheckBox::stateChanged, this, &CNetARSPConfig::onstateChanged);
}

CNetARSPConfig::~CNetARSPConfig()
{
    delete ui;
}

void CNetARSPConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->labelDDNSType, kLabelWidth);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxDDNSType, ui->lineEditHostIP, ui->lineEditHostPort,
                                                       ui->lineEditUpdateInterval, ui->lineEditFtpUser,
                                                       ui->lineEditPassWord, ui->lineEditDomainName})
        NetPage::fixSize(w, kFieldWidth);
}

// Returns a reference into the record itself, so storing through it changes what the next save
// sends. List positions and array indexes can differ because free entries are not listed: with
// entries 0 and 3 in use, position 1 means entry 3.
tagKestrin_NetARSPConfig &CNetARSPConfig::entryOfItem(int index) const
{
    return _config->vNetARSPConfigAll[ServerEntries::entryAt(ui->comboBoxDDNSType, index, kKestrinARSPEntries)];
}

void CNetARSPConfig::enableFields(bool enable)
{
    ui->lineEditHostIP->setEnabled(enable);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->lineEditHostPort, ui->lineEditUpdateInterval,
                                                       ui->lineEditFtpUser, ui->lineEditPassWord})
        w->setEnabled(enable);
}

void CNetARSPConfig::showEntry(const tagKestrin_NetARSPConfig &entry)
{
    ui->checkBoxEnableDDNS->setChecked(flagOf(entry.bEnable));
    // A host name is no address: the field stays empty and the name stays
    // in the record.
    ui->lineEditHostIP->setText(ServerEntries::addressShown(entry.Server.ServerName, sizeof entry.Server.ServerName));
    m_shownAddress = ui->lineEditHostIP->text();
    NetPage::showNumber(ui->lineEditHostPort, entry.Server.Port);
    NetPage::showNumber(ui->lineEditUpdateInterval, entry.iInterval);
    NetPage::showText(ui->lineEditFtpUser, entry.Server.UserName);
    NetPage::showText(ui->lineEditPassWord, entry.Server.Password);
    // Called outright because setChecked emits stateChanged only when the box really changes; two
    // enabled entries in a row would emit nothing.
    enableFields(flagOf(entry.bEnable));
}

bool CNetARSPConfig::storeEntry(tagKestrin_NetARSPConfig &entry)
{
    if (ServerEntries::refusePartialAddress(ui->lineEditHostIP->text(), m_shownAddress))
        return false;
    // Edits go into a copy because the port is stored before the interval is checked. If the
    // interval is refused, the new port is dropped with the copy.
    tagKestrin_NetARSPConfig edited = entry;
    if (!NetPage::storeNumber(ui->lineEditHostPort, edited.Server.Port, ui->labelHostPort->text())
        || !NetPage::storeNumber(ui->lineEditUpdateInterval, edited.iInterval, ui->labelUpdateInterval->text()))
        return false;
    NetPage::storeFlag(ui->checkBoxEnableDDNS, edited.bEnable);
    ServerEntries::storeAddress(ui->lineEditHostIP->text(), m_shownAddress, edited.Server.ServerName,
                                sizeof edited.Server.ServerName);
    NetPage::storeText(ui->lineEditFtpUser, edited.Server.UserName);
    NetPage::storeText(ui->lineEditPassWord, edited.Server.Password);
    entry = edited;
    return true;
}

void CNetARSPConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        // Refilled unconnected: only the operator's choices switch entries.
        disconnect(m_typeConnection);
        // Only the label is swapped for the NanRui key; the key in the record stays as the device
        // sent it.
        ServerEntries::fillList(
            ui->comboBoxDDNSType, kKestrinARSPEntries,
            [this](int i) { return _config->vNetARSPConfigAll[i].sARSPKey; }, kFreeKey,
            [](const QString &key) { return key == QLatin1String(kNanRuiKey) ? tr("IPServer") : key; });
        nLastType = 0;
        showEntry(entryOfItem(0));
        // Connected last, since a signal during the refill would run onchangedDDNSType and store
        // the old form over the entries that just arrived.
        m_typeConnection = connect(ui->comboBoxDDNSType, &QComboBox::currentIndexChanged, this,
                                   &CNetARSPConfig::onchangedDDNSType, Qt::UniqueConnection);
    });
}

void CNetARSPConfig::onchangedDDNSType(int index)
{
    if (index < 0)
        return;
    if (index != nLastType) {
        // A partly typed address or a refused number keeps its entry on
        // screen until mended.
        if (!storeEntry(entryOfItem(nLastType))) {
            // Without the blocker, going back would re-enter this slot with index equal to
            // nLastType, skip the store and refill the form from the record, wiping the text the
            // operator has to mend.
            const QSignalBlocker blocker(ui->comboBoxDDNSType);
            ui->comboBoxDDNSType->setCurrentIndex(nLastType);
            return;
        }
    }
    showEntry(entryOfItem(index));
    nLastType = index;
}

void CNetARSPConfig::onstateChanged(int state)
{
    NetPage::followSwitch(state, [this](bool on) { enableFields(on); });
}

void CNetARSPConfig::onSaveConfig()
{
    if (!storeEntry(entryOfItem(ui->comboBoxDDNSType->currentIndex())))
        return;
    CConfigPageBase::onSaveConfig();
}

void CNetARSPConfig::saveTaken()
{
    // The stored address becomes the text that later edits are compared with.
    m_shownAddress = ui->lineEditHostIP->text();
}
