/*
 * Shows the wireless client record in a form, writes the edited form back into it, and runs a
 * separate search for access points. A loaded record fills the form through onUpdateConfig. A
 * search leaves through a signal, and its answer is copied into _searchDevices, from which the
 * table is built. A click copies one found entry into m_chosenAP, which then overrides the
 * record's network fields at the next save. Table rows and search entries share their index, so
 * the rows must keep the order of the buffer.
 */
#include "cnetwificonfig.h"

#include "ui_cnetwificonfig.h"

#include "netpage.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/answerwait.h"
#include "devconfig/system/configtypetable.h"
#include "shell/cmyipaddredit.h"
#include "shell/fancymessagebox.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <cstring>

namespace {

constexpr int kTypeWifi = 21;
constexpr int kTypeSearch = 22;
constexpr int kFieldWidth = 150;
constexpr int kSearchWidth = 75;
constexpr int kSearchHeight = 25;
constexpr int kTableWidth = 500;
constexpr int kColumnWidth = 150;
constexpr int kRowHeight = 20; // not scaled
// The two key constants are at once the positions in the key type box and the values stored in
// nKeyType, so the order of the box's items must match them.
constexpr int kKeyHex = 0;
constexpr int kKeyAscii = 1;
constexpr int kDhcpEntry = 2; // the wireless interface's entry of the DHCP table
constexpr const char *kWep = "WEP";

// The level texts of nRSSI 0..5.
const char *const kLevels[] = {
    QT_TRANSLATE_NOOP("CNetWifiConfig", "NoSignal"), QT_TRANSLATE_NOOP("CNetWifiConfig", "VeryLow"),
    QT_TRANSLATE_NOOP("CNetWifiConfig", "Low"),      QT_TRANSLATE_NOOP("CNetWifiConfig", "Good"),
    QT_TRANSLATE_NOOP("CNetWifiConfig", "VeryGood"), QT_TRANSLATE_NOOP("CNetWifiConfig", "Excellent"),
};

// N is deduced from the array, so the field's own size bounds the read and the same helper serves
// the record and a search entry. The whole text must equal "WEP"; a longer name that merely starts
// with it does not count.
template <std::size_t N>
bool isWep(const char (&field)[N])
{
    return LocalText::readFieldBytes(field, qsizetype(N)) == kWep;
}

// The caller hands the new item to the model through insertRow, which takes ownership of it.
QStandardItem *centred(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

CNetWifiConfig::CNetWifiConfig(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetWifiConfig), _searchDevices(std::make_unique<tagKestrin_NetWifiDeviceAll>())
{
    ui->setupUi(this);
    applyStyleNames({ui->toolButtonSearch});
    limitUi();
    init(kTypeWifi, &_config);
    // With a device count of 0, foundCount gives 0 until a search answer arrives, so no row can be
    // chosen from an unfilled buffer.
    std::memset(_searchDevices.get(), 0, sizeof(tagKestrin_NetWifiDeviceAll));

    m_netAPModel = new QStandardItemModel(0, 3, this);
    m_netAPModel->setHorizontalHeaderLabels({tr("SSID"), tr("AuthMode"), tr("Signal")});
    QTableView *table = ui->tableViewAPList;
    table->setModel(m_netAPModel);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // This call draws the sort arrow but does not itself sort. Sorting the rows would break
    // onClickedRow, which uses the row number as the index into the search entries.
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
    for (int c = 0; c < 3; ++c)
        table->setColumnWidth(c, scaled(kColumnWidth));
    table->horizontalHeader()->setStretchLastSection(true);

    // The items go in before the signals are connected, so the box's move from no selection to
    // index 0 does not reach onIndexChangedKeyType.
    ui->comboBoxKeyType->addItem(tr("Hex"));
    ui->comboBoxKeyType->addItem(tr("ASCII"));
    // The name comes from the record or a chosen access point only.
    setControlLocked(ui->lineEditSSID, true);
    ui->lineEditSSID->setEnabled(false);
    // One place of each field is kept back for a terminator. sizeof does not evaluate its operand,
    // so _config is not dereferenced here.
    ui->lineEditSSID->setMaxLength(int(sizeof _config->stWifi.sSSID) - 1);
    ui->lineEditPPPoEPassWord->setMaxLength(int(sizeof _config->stWifi.sKeys) - 1);
    showKeyType(false);
    // The encryption box is filled by later code but stays hidden. The save takes the encryption
    // from the record or the chosen access point, not from this box.
    ui->comboBoxEncrypType->hide();
    ui->labelEncrypType->hide();

    connect(ui->checkBoxEnableWifi, &QCheckBox::stateChanged, this, &CNetWifiConfig::onstateChangedWifi);
    connect(ui->checkBoxEnableNetDHCP, &QCheckBox::stateChanged, this, &CNetWifiConfig::onstateChangedDHCP);
    connect(ui->comboBoxKeyType, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CNetWifiConfig::onIndexChangedKeyType);
    connect(ui->toolButtonSearch, &QAbstractButton::clicked, this, &CNetWifiConfig::onbtnSearch);
    connect(table, &QAbstractItemView::clicked, this, &CNetWifiConfig::onClickedRow);

    m_search = new CAnswerWait(this);
    connect(m_search, &CAnswerWait::expired, this, [this] { searchFailed(CAnswerWait::kTimeoutResult); });
}

CNetWifiConfig::~CNetWifiConfig()
{
    // Frees only the object holding the widget pointers; the widgets themselves are children of
    // the page and go with it.
    delete ui;
}

void CNetWifiConfig::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixSize(ui->toolButtonSearch, kSearchWidth, kSearchHeight);
    // The casts give the list's elements one common type, without which the braced list could not
    // be deduced.
    for (QWidget *w : {static_cast<QWidget *>(ui->checkBoxEnableWifi), static_cast<QWidget *>(ui->checkBoxEnableNetDHCP),
                       static_cast<QWidget *>(ui->lineEditSSID), static_cast<QWidget *>(ui->lineEditPPPoEPassWord),
                       static_cast<QWidget *>(ui->comboBoxEncrypType), static_cast<QWidget *>(ui->comboBoxKeyType),
                       static_cast<QWidget *>(ui->lineEditIPAddress), static_cast<QWidget *>(ui->lineEditNetMask),
                       static_cast<QWidget *>(ui->lineEditDefaultGateWay)})
        NetPage::fixSize(w, kFieldWidth);
    ui->tableViewAPList->setFixedWidth(scaled(kTableWidth));
}

void CNetWifiConfig::showKeyType(bool show)
{
    ui->comboBoxKeyType->setVisible(show);
    ui->labelKeyType->setVisible(show);
}

// Fills the form from an answer meant for this page. The chosen access point is dropped before the
// result is looked at, so a failed load forgets it too.
void CNetWifiConfig::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    m_chosenAP.reset();
    const tagKestrin_DHCP_WIFI_CONFIG_INFO &r = *_config;
    const tagKestrin_NetWifiConfig &w = r.stWifi;
    NetPage::takeAnswer(this, nType, lDeviceID, nChannel, pConfig, nResult, [&] {
        // DHCP is cleared first so that onstateChangedWifi below judges the address fields by the
        // Wi-Fi flag alone. With Wi-Fi and DHCP both on, the fields are first enabled, then
        // disabled again when the last line ticks the box.
        ui->checkBoxEnableNetDHCP->setChecked(false);
        ui->lineEditSSID->setEnabled(false);
        ui->checkBoxEnableWifi->setChecked(flagOf(w.bEnable));
        // Called directly because setChecked emits nothing when the box already has that state,
        // which would leave the fields' enabling out of date.
        onstateChangedWifi(flagOf(w.bEnable) ? Qt::Checked : Qt::Unchecked);
        NetPage::showAddress(ui->lineEditIPAddress, w.HostIP);
        NetPage::showAddress(ui->lineEditNetMask, w.Submask);
        NetPage::showAddress(ui->lineEditDefaultGateWay, w.Gateway);
        m_netAPModel->removeRows(0, m_netAPModel->rowCount());
        showRecordNetwork();
        NetPage::showText(ui->lineEditPPPoEPassWord, w.sKeys);
        // The box appears only when the record carries the DHCP flag; onSaveConfig uses the same
        // flag to decide whether to write the entry back.
        ui->checkBoxEnableNetDHCP->setVisible(flagOf(r.bDHCP));
        ui->checkBoxEnableNetDHCP->setChecked(flagOf(r.stDHCPCfg.vNetDHCPConfig[kDhcpEntry].bEnable));
    });
}

// Serves both a fresh load and a new search that drops a chosen access point. It leaves the key
// text alone; onUpdateConfig sets that itself.
void CNetWifiConfig::showRecordNetwork()
{
    const tagKestrin_NetWifiConfig &w = _config->stWifi;
    NetPage::showText(ui->lineEditSSID, w.sSSID);
    ui->comboBoxEncrypType->clear();
    const QString encryption = LocalText::readField(w.sEncrypType);
    if (!encryption.isEmpty())
        ui->comboBoxEncrypType->addItem(encryption);
    ui->comboBoxEncrypType->setCurrentIndex(0);
    const bool wep = isWep(w.sEncrypType);
    {
        // The key stays: only a change the operator makes empties it.
        const QSignalBlocker keep(ui->comboBoxKeyType);
        // A WEP key type outside the two choices is pulled to the nearer one: 5 becomes 1 and -3
        // becomes 0. Any other encryption selects ASCII.
        ui->comboBoxKeyType->setCurrentIndex(wep ? qBound(kKeyHex, int(w.nKeyType), kKeyAscii) : kKeyAscii);
    }
    // Set by hand because the blocked signal did not update it. m_nLastKey decides when the key is
    // emptied, while m_shownKey tells the save whether the type differs from the one loaded.
    m_nLastKey = ui->comboBoxKeyType->currentIndex();
    m_shownKey = m_nLastKey;
    showKeyType(wep);
}

// The address fields need both conditions, Wi-Fi on and DHCP off; onstateChangedDHCP applies the
// same rule from the other box.
void CNetWifiConfig::onstateChangedWifi(int state)
{
    const bool on = state != Qt::Unchecked;
    ui->lineEditPPPoEPassWord->setEnabled(on);
    ui->comboBoxEncrypType->setEnabled(on);
    ui->comboBoxKeyType->setEnabled(on);
    const bool fixed = on && !ui->checkBoxEnableNetDHCP->isChecked();
    ui->lineEditIPAddress->setEnabled(fixed);
    ui->lineEditNetMask->setEnabled(fixed);
    ui->lineEditDefaultGateWay->setEnabled(fixed);
}

void CNetWifiConfig::onstateChangedDHCP(int state)
{
    // Unticking DHCP while Wi-Fi is off leaves the addresses disabled.
    const bool fixed = state == Qt::Unchecked && ui->checkBoxEnableWifi->isChecked();
    ui->lineEditIPAddress->setEnabled(fixed);
    ui->lineEditNetMask->setEnabled(fixed);
    ui->lineEditDefaultGateWay->setEnabled(fixed);
}

// An index below 0 means the box has no selection and is ignored. A real change empties the key,
// since text typed as hex is not the same key when read as ASCII.
void CNetWifiConfig::onIndexChangedKeyType(int index)
{
    if (index < 0)
        return;
    if (index != m_nLastKey) {
        ui->lineEditPPPoEPassWord->clear();
        m_nLastKey = index;
    }
}

// Starts a search with an empty, disabled table. The table is enabled again by the answer, by a
// failure or by the time limit.
void CNetWifiConfig::onbtnSearch()
{
    // The choice goes with the list it was made in: the form shows the
    // record's network again.
    if (m_chosenAP) {
        m_chosenAP.reset();
        showRecordNetwork();
    }
    m_netAPModel->removeRows(0, m_netAPModel->rowCount());
    ui->tableViewAPList->setEnabled(false);
    // A newer search replaces one still on its way.
    m_search->forgetReads();
    const CAnswerWait::Request request{_commonInfo.lDeviceID, _commonInfo.nChannelNo, kTypeSearch,
                                       int(sizeof(tagKestrin_NetWifiDeviceAll)), false};
    // The window makes the call for the bound device; one refused at once
    // has no answer and is told now.
    const int sent = m_search->read(request, nullptr, [this](char *buffer) {
        // The slots write through a pointer to this local, so they have to run before emit
        // returns; a queued connection would come too late. If nobody is connected, 0 stays and
        // counts as a refusal.
        int result = 0;
        emit emitSearchWifiDevices(buffer, &result);
        return result;
    });
    if (sent <= 0)
        searchFailed(sent);
}

// Only search notices are handled here; the others go to the base class. A search notice that
// ownReadAnswer does not accept is dropped without a message.
void CNetWifiConfig::onNotifyUpdateResult(int nType, int nResult)
{
    if (nType != kTypeSearch) {
        CConfigPageBase::onNotifyUpdateResult(nType, nResult);
        return;
    }
    // The device could not search.  The failure names no buffer: one of an
    // older search that ended is let go.
    if (m_search->ownReadAnswer(_commonInfo.lDeviceID, _commonInfo.nChannelNo, kTypeSearch, nResult))
        searchFailed(nResult);
}

void CNetWifiConfig::searchFailed(int result)
{
    ui->tableViewAPList->setEnabled(true);
    // "Get Config" is translated in the base class's context, so its entry is looked up there and
    // not under this page.
    FancyMessageBox::showMessage(ConfigTypeTable::readNoticeName(kTypeSearch, _commonInfo.nChannelNo)
                                     + QLatin1Char(' ') + CConfigPageBase::tr("Get Config") + QLatin1Char(' ')
                                     + CGlobalLogic::parseError(result),
                                 this);
}

// Bounds the device's count to the array: a negative count gives 0, one too large gives the
// array's size. Listing and clicking both use it, so they agree on the valid rows.
int CNetWifiConfig::foundCount() const
{
    return qBound(0, int(_searchDevices->nDevNumber), kKestrinWifiSearchEntries);
}

void CNetWifiConfig::ongetSeviceWifiDevices(char *pConfig)
{
    // The answer to a search of this page; the list read stays the page's
    // own.  An older search's late answer leaves a newer one waiting.
    QByteArray found;
    // Copies no more than the smaller of answer and buffer. If the answer is not taken and no
    // search is pending, the table is rebuilt from what _searchDevices already holds.
    if (m_search->takeRead(pConfig, nullptr, &found))
        std::memcpy(_searchDevices.get(), found.constData(),
                    size_t(qMin<qsizetype>(found.size(), qsizetype(sizeof(tagKestrin_NetWifiDeviceAll)))));
    else if (m_search->readPending())
        return;
    ui->tableViewAPList->setEnabled(true);
    m_netAPModel->removeRows(0, m_netAPModel->rowCount());
    const int count = foundCount();
    for (int i = 0; i < count; ++i) {
        const tagKestrin_NetWifiDevice &ap = _searchDevices->vNetWifiDeviceAll[i];
        const int level = ap.nRSSI;
        // Level 3 shows "Good"; a level outside the table, such as -1 or 7, shows "NoSignal".
        const char *levelText = level >= 0 && level < int(std::size(kLevels)) ? kLevels[level] : kLevels[0];
        m_netAPModel->insertRow(i, {centred(LocalText::readField(ap.sSSID)), centred(LocalText::readField(ap.sAuth)),
                                    centred(tr(levelText))});
        ui->tableViewAPList->setRowHeight(i, kRowHeight);
    }
}

void CNetWifiConfig::onClickedRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    const int row = index.row();
    // A row beyond the counted entries also cancels an earlier choice, so the next save keeps the
    // record's network.
    if (row < 0 || row >= foundCount()) {
        m_chosenAP.reset();
        return;
    }
    m_chosenAP = _searchDevices->vNetWifiDeviceAll[row];
    const tagKestrin_NetWifiDevice &ap = *m_chosenAP;
    ui->comboBoxEncrypType->clear();
    ui->comboBoxEncrypType->addItem(LocalText::readField(ap.sEncrypType));
    ui->comboBoxEncrypType->setCurrentIndex(0);
    const bool wep = isWep(ap.sEncrypType);
    showKeyType(wep);
    // The signal is not blocked here: moving from ASCII to hex empties the key, while a box
    // already on hex keeps it.
    if (wep)
        ui->comboBoxKeyType->setCurrentIndex(kKeyHex);
    ui->lineEditSSID->setText(LocalText::readField(ap.sSSID));
}

// Works on copies of the addresses and returns before touching the record if one is unusable. The
// chosen access point is applied after the form's fields so that its values win, and the base
// class saves last, once the record is complete.
void CNetWifiConfig::onSaveConfig()
{
    tagKestrin_DHCP_WIFI_CONFIG_INFO &r = *_config;
    tagKestrin_NetWifiConfig &w = r.stWifi;
    const bool enable = ui->checkBoxEnableWifi->isChecked();
    // The addresses are checked before anything is written; the gateway
    // rule holds once the operator changed the address block (what the
    // device sent is never refused).
    Kestrin_IPAddress host = w.HostIP;
    Kestrin_IPAddress mask = w.Submask;
    Kestrin_IPAddress gateway = w.Gateway;
    if (!NetPage::storeAddress(ui->lineEditIPAddress, host) || !NetPage::storeAddress(ui->lineEditNetMask, mask)
        || !NetPage::storeAddress(ui->lineEditDefaultGateWay, gateway))
        return;
    const bool blockChanged = host.l != w.HostIP.l || mask.l != w.Submask.l || gateway.l != w.Gateway.l;
    // Host and gateway must share the network part. Under a 24-bit mask, a host with third byte 1
    // and a gateway with third byte 2 are refused, but the same pair passes if the record already
    // held it unchanged.
    if (blockChanged && (host.l & mask.l) != (gateway.l & mask.l)) {
        FancyMessageBox::showMessage(tr("SetGatewayFailed!"));
        return;
    }
    // Worked out before storeFlag overwrites w.bEnable; afterwards the comparison could no longer
    // see that the box had changed.
    const bool keyTouched = enable != flagOf(w.bEnable) || ui->comboBoxKeyType->currentIndex() != m_shownKey;
    NetPage::storeFlag(ui->checkBoxEnableWifi, w.bEnable);
    NetPage::storeText(ui->lineEditSSID, w.sSSID);
    if (keyTouched)
        w.nKeyType = isWep(w.sEncrypType) && ui->comboBoxKeyType->currentIndex() == kKeyHex && enable ? kKeyHex
                                                                                                        : kKeyAscii;
    NetPage::storeText(ui->lineEditPPPoEPassWord, w.sKeys);
    w.HostIP = host;
    w.Submask = mask;
    w.Gateway = gateway;
    // The raw bytes of the search entry replace the name stored from the form, so it does not
    // depend on a conversion to text and back. Each copy is sized by the record's field.
    if (m_chosenAP) {
        const tagKestrin_NetWifiDevice &ap = *m_chosenAP;
        w.nKeyType = isWep(ap.sEncrypType) ? ui->comboBoxKeyType->currentIndex() : kKeyAscii;
        std::memcpy(w.sEncrypType, ap.sEncrypType, sizeof w.sEncrypType);
        w.nChannel = 0;
        std::memcpy(w.sAuth, ap.sAuth, sizeof w.sAuth);
        std::memcpy(w.sSSID, ap.sSSID, sizeof w.sSSID);
        std::memcpy(w.sNetType, ap.sNetType, sizeof w.sNetType);
    }
    if (flagOf(r.bDHCP))
        NetPage::storeFlag(ui->checkBoxEnableNetDHCP, r.stDHCPCfg.vNetDHCPConfig[kDhcpEntry].bEnable);
    CConfigPageBase::onSaveConfig();
}

// Makes the key type now in the form the new baseline, so the next save does not count it as
// changed again.
void CNetWifiConfig::saveTaken()
{
    m_shownKey = ui->comboBoxKeyType->currentIndex();
}
