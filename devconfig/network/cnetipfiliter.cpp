/*
 * Edits two lists of IP addresses, one banned and one trusted, of which the table shows one at a
 * time. m_ipFiliterConfig is a working copy of the record: an accepted reply is copied into it,
 * and showList fills the table from it. Adding or deleting changes the table first, then storeList
 * writes the rows into the working copy and copies the whole of it over the record. Because of
 * that, switching lists needs no store, and a save has only the enable flag left to pick up.
 */
#include "cnetipfiliter.h"

#include "ui_cnetipfiliter.h"

#include "netpage.h"

#include "records/netservices.h"
#include "shell/fancymessagebox.h"

#include <QHeaderView>
#include <QNetworkInterface>
#include <QScrollBar>
#include <QStandardItemModel>
#include <cstring>

namespace {

constexpr int kTypeIpFilter = 13;
constexpr int kBlackList = 0; // positions of the list type
constexpr int kWhiteList = 1;
constexpr int kCheckColumn = 0;
constexpr int kAddressColumn = 1;
constexpr int kRowHeight = 20;
constexpr int kCheckColumnWidth = 60;
constexpr int kAddressColumnWidth = 180;
constexpr int kLabelWidth = 120;
constexpr int kFieldWidth = 150;
constexpr int kButtonWidth = 70;
constexpr int kTableWidth = 300;
// The dots of an address with no digits between them; onAddIPAddress takes it as no input.
constexpr const char *kEmptyAddress = "...";

// One provider is shared by all pages of the process. It starts out empty, and ownAddresses then
// asks the network interfaces.
CNetIPFiliter::HostAddresses &hostAddresses()
{
    static CNetIPFiliter::HostAddresses provider;
    return provider;
}

QList<QHostAddress> ownAddresses()
{
    if (hostAddresses())
        return hostAddresses()();
    return QNetworkInterface::allAddresses();
}

} // namespace

void CNetIPFiliter::setHostAddressProvider(HostAddresses provider)
{
    hostAddresses() = std::move(provider);
}

CNetIPFiliter::CNetIPFiliter(QWidget *parent)
    : CConfigPageBase(parent), ui(new Ui::CNetIPFiliter),
      m_ipFiliterConfig(std::make_unique<tagKestrin_NetIPFiliterConfig>())
{
    ui->setupUi(this);
    applyStyleNames({ui->toolButtonAddIPAddress, ui->toolButtonDeleteIPaddress});
    limitUi();
    init(kTypeIpFilter, &_config);
    // Zeroes the working copy so that, before the first reply, every slot counts as empty.
    std::memset(static_cast<void *>(m_ipFiliterConfig.get()), 0, sizeof(tagKestrin_NetIPFiliterConfig));
    // The order has to match kBlackList and kWhiteList, as the position is passed to listOf. The
    // entries are added before the index signal is connected: the first one becomes current at
    // once, and showList would need the model that setUpTable has yet to create.
    ui->comboBoxRestrictType->addItem(tr("Black list"));
    ui->comboBoxRestrictType->addItem(tr("White list"));
    setUpTable();
    connect(ui->toolButtonAddIPAddress, &QToolButton::clicked, this, &CNetIPFiliter::onAddIPAddress);
    connect(ui->toolButtonDeleteIPaddress, &QToolButton::clicked, this, &CNetIPFiliter::onDeleteIPAddress);
    connect(ui->checkBoxEnableIPFiliter, &QCheckBox::stateChanged, this, &CNetIPFiliter::onstateChanged);
    // Once: a switch of the list redraws the table once, however often the
    // page was loaded.
    connect(ui->comboBoxRestrictType, &QComboBox::currentIndexChanged, this,
            &CNetIPFiliter::onCurrentChangedIndexRestrictType);
}

CNetIPFiliter::~CNetIPFiliter()
{
    delete ui;
}

void CNetIPFiliter::limitUi()
{
    NetPage::limitUi(ui->gridLayout);
    NetPage::fixHeight(ui->checkBoxEnableIPFiliter);
    NetPage::fixSize(ui->label_2, kLabelWidth);
    NetPage::fixSize(ui->comboBoxRestrictType, kFieldWidth);
    NetPage::fixSize(ui->lineEditIPAddress, kFieldWidth);
    NetPage::fixSize(ui->toolButtonAddIPAddress, kButtonWidth);
    NetPage::fixSize(ui->toolButtonDeleteIPaddress, kButtonWidth);
    ui->tableViewIPAddressList->setFixedWidth(scaled(kTableWidth));
}

void CNetIPFiliter::setUpTable()
{
    m_netIPFiliterModel = new QStandardItemModel(0, 2, this);
    setHeaders(kBlackList);
    QTableView *table = ui->tableViewIPAddressList;
    table->setModel(m_netIPFiliterModel);
    // Addresses cannot be edited in place, so the rows storeList reads back hold what addRow put
    // there. The check boxes can still be ticked.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Widths can be set only once the model is attached, since the columns do not exist before.
    table->setColumnWidth(kCheckColumn, scaled(kCheckColumnWidth));
    table->setColumnWidth(kAddressColumn, scaled(kAddressColumnWidth));
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
}

void CNetIPFiliter::setHeaders(int list)
{
    m_netIPFiliterModel->setHorizontalHeaderLabels(
        {tr("No."), list == kWhiteList ? tr("Licensed IP") : tr("Disable IP")});
}

// Returns a pointer into the working copy, so writing through it changes that copy. A position
// that is neither list, such as -1 for no selection, gives null, which callers have to check.
Kestrin_IPAddress *CNetIPFiliter::listOf(int list) const
{
    if (list == kBlackList)
        return m_ipFiliterConfig->BannedList;
    if (list == kWhiteList)
        return m_ipFiliterConfig->TrustList;
    return nullptr;
}

void CNetIPFiliter::addRow(const Kestrin_IPAddress &address)
{
    auto *check = new QStandardItem;
    check->setCheckable(true);
    check->setCheckState(Qt::Unchecked);
    check->setTextAlignment(Qt::AlignCenter);
    auto *text = new QStandardItem(NetPage::addressText(address));
    text->setTextAlignment(Qt::AlignCenter);
    // The model takes ownership of both items. Their order has to match kCheckColumn and
    // kAddressColumn.
    m_netIPFiliterModel->appendRow({check, text});
    ui->tableViewIPAddressList->setRowHeight(m_netIPFiliterModel->rowCount() - 1, kRowHeight);
}

void CNetIPFiliter::showList(int list)
{
    // Emptied before the position is checked, so a position without a list leaves an empty table.
    m_netIPFiliterModel->removeRows(0, m_netIPFiliterModel->rowCount());
    const Kestrin_IPAddress *entries = listOf(list);
    if (!entries)
        return;
    setHeaders(list);
    // Goes through all the slots instead of stopping at the first empty one. Slots holding A,
    // empty, B show as two rows, and the next storeList writes them back as A, B with no gap.
    for (int i = 0; i < kKestrinIPFilterSlots; ++i)
        if (entries[i].l != 0)
            addRow(entries[i]);
}

void CNetIPFiliter::storeList()
{
    // Relies on the table showing the list the combo box names, which holds because each switch
    // redraws the table.
    Kestrin_IPAddress *entries = listOf(ui->comboBoxRestrictType->currentIndex());
    if (entries) {
        const int rows = m_netIPFiliterModel->rowCount();
        // Row k goes to slot k and the slots past the last row are cleared: with two rows, slots 0
        // and 1 are filled and the rest become zero. Without the clearing, a deleted address would
        // stay behind at the end.
        for (int k = 0; k < kKestrinIPFilterSlots; ++k) {
            const QString text = k < rows ? m_netIPFiliterModel->item(k, kAddressColumn)->text() : QString();
            entries[k] = NetPage::parseAddress(text).value_or(Kestrin_IPAddress{});
        }
    }
    // The whole record is copied, so the list not on show goes along unchanged.
    std::memcpy(static_cast<void *>(_config), m_ipFiliterConfig.get(), sizeof(tagKestrin_NetIPFiliterConfig));
}

void CNetIPFiliter::enableEditors(bool enable)
{
    ui->lineEditIPAddress->setEnabled(enable);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->comboBoxRestrictType, ui->toolButtonAddIPAddress,
                                                       ui->toolButtonDeleteIPaddress, ui->tableViewIPAddressList})
        w->setEnabled(enable);
}

void CNetIPFiliter::onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult)
{
    if (!acceptsReply(nType, lDeviceID, nChannel))
        return;
    NetPage::takeAnswer(
        this, nType, lDeviceID, nChannel, pConfig, nResult,
        [&] {
            std::memcpy(static_cast<void *>(m_ipFiliterConfig.get()), _config,
                        sizeof(tagKestrin_NetIPFiliterConfig));
            ui->lineEditIPAddress->setText(QString());
            ui->checkBoxEnableIPFiliter->setChecked(flagOf(m_ipFiliterConfig->Enable));
            // The signal is blocked and showList called directly, so the table is drawn once
            // whether or not the position changes.
            fillBlocked({ui->comboBoxRestrictType}, [&] { ui->comboBoxRestrictType->setCurrentIndex(kBlackList); });
            showList(kBlackList);
        },
        [&] { enableEditors(flagOf(m_ipFiliterConfig->Enable)); });
}

void CNetIPFiliter::onCurrentChangedIndexRestrictType(int index)
{
    showList(index);
}

void CNetIPFiliter::onAddIPAddress()
{
    const int list = ui->comboBoxRestrictType->currentIndex();
    const QString text = ui->lineEditIPAddress->text();
    // An empty or incomplete address is no address at all, and 0.0.0.0 is
    // what an empty slot holds: none of them can be listed.
    const auto candidate = NetPage::parseAddress(text);
    if (text == QLatin1String(kEmptyAddress) || !candidate || candidate->l == 0) {
        FancyMessageBox::showMessage(tr("Please input IpAdress"));
        return;
    }
    // The computer's own addresses are refused for the black list only; the white list may hold
    // them.
    if (list == kBlackList) {
        for (const QHostAddress &own : ownAddresses()) {
            bool isIPv4 = false;
            const quint32 value = own.toIPv4Address(&isIPv4);
            // toIPv4Address gives the value in host byte order, so it is converted before it is
            // compared with l. Addresses that are not IPv4 leave isIPv4 false and are passed over.
            if (isIPv4 && Local2Net(value) == candidate->l) {
                FancyMessageBox::showMessage(tr("IP is HostIP!"));
                return;
            }
        }
    }
    // Both lists are searched whichever is on show, so an address can stand in one of them only.
    // Empty slots cannot match, because a zero candidate was turned away above.
    for (int i = 0; i < kKestrinIPFilterSlots; ++i) {
        if (m_ipFiliterConfig->BannedList[i].l == candidate->l) {
            FancyMessageBox::showMessage(tr("IP is existed in BannedList !"));
            return;
        }
        if (m_ipFiliterConfig->TrustList[i].l == candidate->l) {
            FancyMessageBox::showMessage(tr("IP is existed in TrustList !"));
            return;
        }
    }
    // The record has 64 slots a list: a 65th address would never be stored.
    if (m_netIPFiliterModel->rowCount() >= kKestrinIPFilterSlots) {
        FancyMessageBox::showMessage(tr("The list is full"));
        return;
    }
    // The row has to be in the table first, since storeList reads the table.
    addRow(*candidate);
    storeList();
}

void CNetIPFiliter::onDeleteIPAddress()
{
    QList<int> checked;
    // Goes by the ticked boxes, not by the selected row, so several rows can be deleted at once.
    for (int row = 0; row < m_netIPFiliterModel->rowCount(); ++row)
        if (m_netIPFiliterModel->item(row, kCheckColumn)->checkState() == Qt::Checked)
            checked << row;
    if (checked.isEmpty()) {
        FancyMessageBox::showMessage(tr("Please select one item!"));
        return;
    }
    // Removes from the bottom up so the remaining row numbers stay valid: with rows 1 and 3
    // ticked, removing 1 first would move row 3 to 2.
    for (auto it = checked.crbegin(); it != checked.crend(); ++it)
        m_netIPFiliterModel->removeRow(*it);
    storeList();
}

void CNetIPFiliter::onstateChanged(int state)
{
    NetPage::followSwitch(state, [this](bool on) { enableEditors(on); });
}

void CNetIPFiliter::onSaveConfig()
{
    // The flag goes into the working copy, because the copy below overwrites the whole record and
    // would undo a flag written there directly.
    NetPage::storeFlag(ui->checkBoxEnableIPFiliter, m_ipFiliterConfig->Enable);
    std::memcpy(static_cast<void *>(_config), m_ipFiliterConfig.get(), sizeof(tagKestrin_NetIPFiliterConfig));
    CConfigPageBase::onSaveConfig();
}
