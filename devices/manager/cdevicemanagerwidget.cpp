#include "cdevicemanagerwidget.h"
#include "ui_cdevicemanagerwidget.h"
#include "devicemanagerhelpers.h"

#include "cdeviceeditdlg.h"
#include "devicemanagerdelegates.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "devices/cmodelmanager.h"
#include "devices/csearchdevicethread.h"
#include "shell/citemoperationwidget.h"
#include "shell/cstylemanager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QStandardItemModel>
#include <QToolButton>

using DeviceManagerHelpers::isQeltFamily;
using DeviceManagerHelpers::scaled;

namespace {

constexpr int kSelectAllCellPx = 25;
constexpr int kSelectAllBoxPx = 20;
constexpr int kIconPx = 20;
constexpr int kLaterIconPx = 22;
constexpr int kCloudIconPx = 22;
constexpr int kPlaceholderPx = 20;
constexpr int kSpreadMarginPx = 20;
constexpr int kGroupColumnRoomPx = 20;
constexpr int kMaxRecordLines = 64;
constexpr int kSafePasswordBytes = 8;
constexpr int kDiskEntries = 8;
constexpr int kAccountCloud = 1;
const QString kAutoModifyIpKey = QStringLiteral("System/automodifyip");

// Object names the style sheet selects.
const QString kPasswordButton = QStringLiteral("DiskStatusButton");
const QString kDiskButton = QStringLiteral("DiskStatusButton");
const QString kRecordButton = QStringLiteral("RecordStatusButton");
const QString kEditButton = QStringLiteral("EditDeviceButton");
const QString kDimenCodeButton = QStringLiteral("DimenCodeImageButton");
const QString kModifyIpButton = QStringLiteral("ModifyIpButton");
const QString kRefreshButton = QStringLiteral("RefreshButton");
const QString kCloudButton = QStringLiteral("CloudButton");

QStandardItemModel *model(int type)
{
    return CModelManager::Instance()->getModel(type);
}

Kestrin_UserInfo currentUser()
{
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return user;
}

QWidget *placeholder()
{
    auto *w = new QWidget;
    w->setFixedSize(scaled(kPlaceholderPx), scaled(kPlaceholderPx));
    return w;
}

void centreOnScreen(QWidget *dialog, const QWidget *page)
{
    const QScreen *screen = page->screen() ? page->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    dialog->move((area.width() - dialog->width()) / 2, (area.height() - dialog->height()) / 2);
}

} // namespace

// ===========================================================================
// Construction
// ===========================================================================
CDeviceManagerWidget::CDeviceManagerWidget(QWidget *parent)
    : CDropWidget(parent), ui(std::make_unique<Ui::DeviceManagerWidget>())
{
    setObjectName(QStringLiteral("MainWidget_CDeviceManagerWidget"));
    ui->setupUi(this);
    setAcceptDrops(true);

    for (QButtonGroup **g : {&m_editBtnGroup, &m_modifIpBtnGroup, &m_DimenCodeBtnGroup, &m_refreshBtnGroup,
                             &m_diskBtnGroup, &m_pswdBtnGroup, &m_recordBtnGroup}) {
        *g = new QButtonGroup(this);
        (*g)->setExclusive(false);
    }

    m_devDlg = new CDeviceEditDlg(this);
    centreOnScreen(m_devDlg, this);

    ui->RefreshBtn->hide();
    ui->btnModifyIP->hide();

    connect(CGlobalLogic::Instance(), &CGlobalLogic::searchDeviceEnded, this,
            &CDeviceManagerWidget::onSearchDeviceEnded);

    setupSearchedTable();
    setupExistingTable();

    const Kestrin_UserInfo user = currentUser();
    const bool cloudAccount = user.accountType == kAccountCloud;
    if (cloudAccount)
        ui->AddGroupBtn->hide();
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    for (int row = 0; row < added->rowCount(); ++row)
        buildRowWidgets(row, true, cloudAccount);

    ui->checkBoxShowAddedDevices->hide();
    ui->ExistingDevices->setEditTriggers(QAbstractItemView::DoubleClicked);
    ui->ExistingDevices->horizontalHeader()->setSortIndicatorShown(true);
    ui->ExistingDevices->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    connect(ui->ExistingDevices->horizontalHeader(), &QHeaderView::sectionClicked, ui->ExistingDevices,
            [table = ui->ExistingDevices](int column) {
                table->sortByColumn(column, table->horizontalHeader()->sortIndicatorOrder());
            });
    ui->ExistingDevices->verticalHeader()->setDefaultSectionSize(scaled(kRowHeightPx));
    ui->ExistingDevices->horizontalHeader()->setMinimumSectionSize(scaled(kCheckColumnPx));
    ui->ExistingDevices->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    ui->ExistingDevices->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int addedWidths[] = {kCheckColumnPx, 95, 130, 130, 260};
    for (int c = 0; c < int(std::size(addedWidths)); ++c)
        ui->ExistingDevices->setColumnWidth(c, scaled(addedWidths[c]));
    for (int c = AddedColumn_Group; c <= AddedColumn_Operation; ++c)
        ui->ExistingDevices->setColumnWidth(c, scaled(100));
    ui->ExistingDevices->setObjectName(QStringLiteral("AddedDeviceTable"));

    for (QPushButton *b : {ui->ReSearchBtn, ui->pushButtonipv6Search, ui->AddBtn, ui->CloudAddBtn, ui->RefreshBtn,
                           ui->btnModifyIP, ui->AddManualBtn, ui->AddGroupBtn, ui->RemoveBtn, ui->BackupBtn,
                           ui->ImportBtn, ui->RetrievePswBtn}) {
        b->setObjectName(QStringLiteral("CommonToolButton"));
        b->setFixedSize(scaled(kButtonWidthPx), scaled(kButtonHeightPx));
    }
    ui->RetrievePswBtn->hide();

    // --- the page's own buttons
    connect(ui->ReSearchBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onSearchDevice);
    connect(ui->pushButtonipv6Search, &QPushButton::clicked, this, &CDeviceManagerWidget::onIPV6Search);
    connect(ui->AddBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onAddSearchedDevice);
    connect(ui->AddManualBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onAddManual);
    connect(ui->CloudAddBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onAddCloud);
    connect(ui->RemoveBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onRemoveDevice);
    connect(ui->AddGroupBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onAddGroup);
    connect(ui->BackupBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onBackupDevice);
    connect(ui->ImportBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onImportDevice);
    connect(ui->RetrievePswBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onRetrievePsw);
    // --- the row buttons
    connect(m_editBtnGroup, &QButtonGroup::idClicked, this, &CDeviceManagerWidget::onDeviceInfo);
    connect(m_modifIpBtnGroup, &QButtonGroup::idClicked, this, &CDeviceManagerWidget::onModifyIP);
    connect(m_DimenCodeBtnGroup, &QButtonGroup::idClicked, this, &CDeviceManagerWidget::onShowDimenCode);
    connect(m_refreshBtnGroup, &QButtonGroup::idClicked, this, &CDeviceManagerWidget::onRefreshDeviceStatusInfo);
    // --- tables and models
    connect(added, &QAbstractItemModel::rowsInserted, this, &CDeviceManagerWidget::onDeviceRowAdded);
    connect(cbSelectAllSearchDevices, &QCheckBox::stateChanged, this, &CDeviceManagerWidget::onSelectAllSearchDevices);
    connect(cbSelectAllExistDevices, &QCheckBox::stateChanged, this, &CDeviceManagerWidget::onSelectAllExistDevices);
    connect(ui->searchedDevices, &QAbstractItemView::clicked, this,
            &CDeviceManagerWidget::onClickedsearchedDevicesTable);
    connect(ui->ExistingDevices, &QAbstractItemView::clicked, this,
            &CDeviceManagerWidget::onClickedExistingDevicesTable);
    connect(ui->checkBoxShowAddedDevices, &QCheckBox::stateChanged, this,
            &CDeviceManagerWidget::onEnableSearchShowAddedDevices);
    CModelManager *models = CModelManager::Instance();
    connect(models, &CModelManager::removeDevice, this, &CDeviceManagerWidget::onRemoveDeviceGroupBtn);
    connect(models, &CModelManager::updateDevicePswdStatusInfo, this,
            &CDeviceManagerWidget::onUpdateDevicePswdStatusInfo);
    connect(models, &CModelManager::updateOemDeviceStatusInfo, this,
            &CDeviceManagerWidget::onUpdateOemDeviceStatusInfo);
    connect(models, &CModelManager::updateAllDevicesNum, this, &CDeviceManagerWidget::onUpdateAllDevicesNum);
    CSearchDeviceThread *search = CFuncWidgetManager::Instance()->getSearchThread();
    connect(search, &CSearchDeviceThread::searchStateChanged, ui->ReSearchBtn, &QWidget::setDisabled);
    connect(search, &CSearchDeviceThread::searchStateChanged, ui->searchedDevices, &QWidget::setDisabled);
    // --- the cell editors
    m_groupDelegate = new CItemCBGroupDelegate(this);
    m_modifyIpDelegate = new CItemModifyIPDelegate(this);
    m_nameDelegate = new CItemDeviceNameDelegate(this);
    ui->searchedDevices->setItemDelegateForColumn(hasVendorColumn() ? 5 : 4, m_groupDelegate);
    ui->searchedDevices->setItemDelegateForColumn(3, m_modifyIpDelegate);
    ui->ExistingDevices->setItemDelegateForColumn(AddedColumn_Name, m_nameDelegate);
    connect(m_modifyIpDelegate, &CItemModifyIPDelegate::ipSaved, this, &CDeviceManagerWidget::onIPSaved);
    connect(m_nameDelegate, &QAbstractItemDelegate::closeEditor, this, &CDeviceManagerWidget::onCloseEditDeviceName);

    // Set before it is connected: building the page changes nothing.
    ui->checkBoxAutoModIP->setChecked(CIniFile(userIniPath()).boolValue(kAutoModifyIpKey, false));
    connect(ui->checkBoxAutoModIP, &QCheckBox::stateChanged, this, &CDeviceManagerWidget::onEnableAutoModDeviceIP);
}

CDeviceManagerWidget::~CDeviceManagerWidget()
{
    // The search thread belongs to the page manager, which waits for the
    // rest of a search that outlasts this wait.
    if (CFuncWidgetManager *pages = CFuncWidgetManager::existing())
        pages->getSearchThread()->wait(QDeadlineTimer(searchTimeoutMs()));
}

QCheckBox *CDeviceManagerWidget::makeSelectAllBox(QWidget *table)
{
    auto *cell = new CItemOperationWidget(table);
    cell->move(0, 0);
    cell->setFixedSize(scaled(kSelectAllCellPx), scaled(kSelectAllCellPx));
    cell->layout()->setContentsMargins(2, 0, 3, 3);
    auto *box = new QCheckBox;
    box->setToolTip(tr("Select All"));
    box->setFixedSize(scaled(kSelectAllBoxPx), scaled(kSelectAllBoxPx));
    cell->appendSubWidget(box, 0);
    return box;
}

void CDeviceManagerWidget::setupSearchedTable()
{
    CLoadingTableView *table = ui->searchedDevices;
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->verticalHeader()->setDefaultSectionSize(scaled(kRowHeightPx));
    table->init(model(ModelType_DeviceListSearched), true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table, [table](int column) {
        table->sortByColumn(column, table->horizontalHeader()->sortIndicatorOrder());
    });
    // The style's default minimum is wider than the check box column.
    table->horizontalHeader()->setMinimumSectionSize(scaled(kCheckColumnPx));
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    const int widths[] = {kCheckColumnPx, 95, 124, 124};
    for (int c = 0; c < int(std::size(widths)); ++c)
        table->setColumnWidth(c, scaled(widths[c]));
    if (hasVendorColumn())
        table->setColumnWidth(4, scaled(80));
    table->setObjectName(QStringLiteral("SearchedDeviceTable"));
    table->horizontalHeader()->setStretchLastSection(true);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    cbSelectAllSearchDevices = makeSelectAllBox(table);
}

void CDeviceManagerWidget::setupExistingTable()
{
    CLoadingTableView *table = ui->ExistingDevices;
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->setMouseTracking(true);
    table->init(model(ModelType_DeviceListAdded), true);
    cbSelectAllExistDevices = makeSelectAllBox(table);
}

bool CDeviceManagerWidget::hasVendorColumn() const
{
    return quint32(CGlobalLogic::Instance()->getVendorCap()) > 1;
}

QString CDeviceManagerWidget::userIniPath() const
{
    const Kestrin_UserInfo user = currentUser();
    return CMainIni::userDir(LocalText::readField(user.name)) + QLatin1String("/config.ini");
}

int CDeviceManagerWidget::searchTimeoutMs() const
{
    return CMainIni::normalizeSearchDeviceTime(CMainIni::_nSearchDeviceTime) * 1000;
}

// ===========================================================================
// Row widgets
// ===========================================================================
QToolButton *CDeviceManagerWidget::makeButton(const QString &objectName, const QString &icon, int sizePx,
                                              const QString &tip, QButtonGroup *group, long deviceId)
{
    auto *b = new QToolButton;
    b->setObjectName(objectName);
    b->setIcon(QIcon(CStyleManager::picturePath(icon)));
    b->setIconSize(QSize(sizePx, sizePx));
    b->setFixedSize(sizePx, sizePx);
    b->setToolTip(tip);
    if (group)
        group->addButton(b, int(deviceId));
    return b;
}

void CDeviceManagerWidget::buildRowWidgets(int row, bool firstFill, bool cloudAccount)
{
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    const QStandardItem *first = added->item(row, AddedColumn_Check);
    if (!first)
        return;
    const long id = long(first->data(NIDRole).toLongLong());
    auto *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo info;
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    gateway->getDeviceInfo(id, &info); // a row that cannot be read still gets its widgets
    RowButtons &buttons = m_rowButtons[id];

    const int icon = scaled(kIconPx);
    auto *passwordCell = new CItemOperationWidget;
    buttons.password = makeButton(kPasswordButton, QString(), icon, QString(), m_pswdBtnGroup, id);
    applyPasswordState(buttons.password, info);
    passwordCell->appendSubWidget(buttons.password, int(id));

    auto *statusCell = new CItemOperationWidget;
    const int diskPx = firstFill ? icon : kIconPx;
    buttons.disk = makeButton(kDiskButton, QStringLiteral("/icons/disk_online.png"), diskPx, tr("Disk status unkown"),
                              m_diskBtnGroup, id);
    buttons.disk->setEnabled(false);
    buttons.record = makeButton(kRecordButton, QStringLiteral("/icons/record_online.png"), icon,
                                tr("Record status unkown"), m_recordBtnGroup, id);
    buttons.record->setEnabled(false);
    statusCell->appendSubWidget(buttons.disk, int(id));
    statusCell->appendSubWidget(buttons.record, int(id));

    auto *operationCell = new CItemOperationWidget;
    const int opPx = scaled(firstFill ? kIconPx : kLaterIconPx);
    buttons.edit = makeButton(kEditButton, QStringLiteral("/icons/edit.png"), opPx, tr("Edit"), m_editBtnGroup, id);
    operationCell->appendSubWidget(buttons.edit, int(id));
    Kestrin_DeviceInfo again;
    const bool readable = gateway->getDeviceInfo(id, &again) > 0;
    const bool qelt = readable && isQeltFamily(again.vendorType);
    if (qelt && (again.loginType == DeviceLoginType_Addr || again.loginType == DeviceLoginType_Auto)) {
        buttons.dimenCode = makeButton(kDimenCodeButton, QStringLiteral("/icons/DimenCodeImage.png"), opPx,
                                       tr("DimenCode"), m_DimenCodeBtnGroup, id);
        buttons.modifyIp = makeButton(kModifyIpButton, QStringLiteral("/icons/modifyip.png"), opPx, tr("Modify IP"),
                                      m_modifIpBtnGroup, id);
        operationCell->appendSubWidget(buttons.dimenCode, int(id));
        operationCell->appendSubWidget(buttons.modifyIp, int(id));
    } else if (firstFill) {
        operationCell->appendSubWidget(placeholder(), int(id));
    }
    if (qelt) {
        buttons.refresh = makeButton(kRefreshButton, QStringLiteral("/icons/refresh.png"), icon, tr("Refresh"),
                                     m_refreshBtnGroup, id);
        operationCell->appendSubWidget(buttons.refresh, int(id));
    } else if (firstFill) {
        operationCell->appendSubWidget(placeholder(), int(id));
        operationCell->appendSubWidget(placeholder(), int(id));
    }
    if (cloudAccount) {
        const int cloudPx = scaled(kCloudIconPx);
        buttons.cloud = makeButton(kCloudButton, QStringLiteral("/icons/cloud.png"), cloudPx,
                                   tr("Device Has been Added to My Cloud"), nullptr, id);
        buttons.cloud->setCheckable(true);
        buttons.cloud->setChecked(true);
        operationCell->appendSubWidget(buttons.cloud, int(id));
    }

    CLoadingTableView *table = ui->ExistingDevices;
    table->setIndexWidget(added->index(row, AddedColumn_PswdStatus), passwordCell);
    table->setIndexWidget(added->index(row, AddedColumn_RecordStatus), statusCell);
    table->setIndexWidget(added->index(row, AddedColumn_Operation), operationCell);
}

QToolButton *CDeviceManagerWidget::rowButton(RowWidget which, long deviceId) const
{
    const auto it = m_rowButtons.constFind(deviceId);
    if (it == m_rowButtons.constEnd())
        return nullptr;
    switch (which) {
    case RowPassword: return it->password;
    case RowDisk: return it->disk;
    case RowRecord: return it->record;
    case RowEdit: return it->edit;
    case RowDimenCode: return it->dimenCode;
    case RowModifyIp: return it->modifyIp;
    case RowRefresh: return it->refresh;
    case RowCloud: return it->cloud;
    }
    return nullptr;
}

void CDeviceManagerWidget::onDeviceRowAdded(const QModelIndex &, int first, int last)
{
    const bool cloudAccount = currentUser().accountType == kAccountCloud;
    for (int row = first; row <= last; ++row)
        buildRowWidgets(row, false, cloudAccount);
}

void CDeviceManagerWidget::onRemoveDeviceGroupBtn(long deviceId)
{
    if (QAbstractButton *b = m_editBtnGroup->button(int(deviceId)))
        m_editBtnGroup->removeButton(b);
    m_rowButtons.remove(deviceId);
}

// ===========================================================================
// Indicators
// ===========================================================================
bool CDeviceManagerWidget::isPasswordSafe(const QString &password)
{
    if (LocalText::toLocal8(password).size() < kSafePasswordBytes)
        return false;
    if (!CGlobalLogic::isNameMeetRules(password, 0))
        return false;
    int classes = 0;
    for (int rule = 1; rule <= 3; ++rule)
        classes += CGlobalLogic::isNameMeetRules(password, rule) ? 1 : 0;
    return classes != 1;
}

void CDeviceManagerWidget::applyPasswordState(QToolButton *button, const Kestrin_DeviceInfo &info)
{
    const bool safe = isPasswordSafe(LocalText::readField(info.password));
    button->setIcon(QIcon(CStyleManager::picturePath(safe ? QStringLiteral("/icons/password_safe.png")
                                                          : QStringLiteral("/icons/password_danger.png"))));
    button->setToolTip(safe ? tr("Password security")
                            : tr("The device password is too simple, please modify a more complex password (a "
                                 "combination of more than 8 digits + letters)."));
}

void CDeviceManagerWidget::onUpdateDevicePswdStatusInfo(long deviceId)
{
    const auto it = m_rowButtons.constFind(deviceId);
    if (it == m_rowButtons.constEnd() || !it->password)
        return;
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0)
        return;
    applyPasswordState(it->password, info);
}

QString CDeviceManagerWidget::recordToolTip(const char *recordStates, int channelCount)
{
    QString tip;
    for (int i = 0; i < kMaxRecordLines && i < channelCount; ++i) {
        tip += QStringLiteral("%1%2:%3%4")
                   .arg(tr("Channel"))
                   .arg(i + 1)
                   .arg(recordStates[i] >= 1 ? tr("Recording") : tr("unRecord"))
                   .arg(i == channelCount - 1 ? QString() : QStringLiteral("\n"));
    }
    return tip;
}

void CDeviceManagerWidget::onUpdateOemDeviceStatusInfo(long deviceId)
{
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0)
        return;
    tagKestrin_OemGetInfo summary;
    std::memset(static_cast<void *>(&summary), 0, sizeof summary);
    if (const std::optional<tagKestrin_OemGetInfo> copy = info.devStatusInfo())
        summary = *copy;
    const bool known = summary.cVersion[0] != '\0';
    const auto it = m_rowButtons.constFind(deviceId);
    if (it == m_rowButtons.constEnd())
        return;
    if (QToolButton *disk = it->disk) {
        disk->setEnabled(known);
        if (known) {
            quint64 total = 0;
            quint64 remain = 0;
            for (int i = 0; i < kDiskEntries; ++i) {
                if (!summary.cHardDisk[i].bIsCurrent)
                    continue;
                total += summary.cHardDisk[i].uiTotalSpace;
                remain += summary.cHardDisk[i].uiRemainSpace;
            }
            disk->setToolTip(QStringLiteral("%1:%2MB\n%3:%4MB")
                                 .arg(tr("Total Space"))
                                 .arg(total)
                                 .arg(tr("Remain Space"))
                                 .arg(remain));
        } else {
            disk->setToolTip(tr("Disk status unkown"));
        }
    }
    if (QToolButton *record = it->record) {
        record->setEnabled(known);
        record->setToolTip(known ? recordToolTip(summary.cRecordState, info.analogChanNum + info.digtalChanNum)
                                 : tr("Record status unkown"));
    }
}

void CDeviceManagerWidget::onUpdateAllDevicesNum()
{
    ui->labelOnlineDevicesNum->setText(QStringLiteral("%1").arg(CModelManager::m_nOnlineDevicesNum));
    ui->labelAllDevicesNum->setText(QStringLiteral("%1").arg(CModelManager::m_nAllDevicesNum));
    ui->labelOnlineNum->setText(QStringLiteral("%1").arg(CModelManager::m_nOnlineNum));
}

// ===========================================================================
// Search, selection and the address switch
// ===========================================================================
void CDeviceManagerWidget::onSearchDevice()
{
    CFuncWidgetManager::Instance()->startSearchDevicesThread(searchTimeoutMs(), SearchDeviceType_IPV4);
}

void CDeviceManagerWidget::onIPV6Search()
{
    CFuncWidgetManager::Instance()->startSearchDevicesThread(searchTimeoutMs(), SearchDeviceType_IPV6);
}

void CDeviceManagerWidget::onSearchDeviceEnded() {}

void CDeviceManagerWidget::onEnableSearchShowAddedDevices(int state)
{
    CFuncWidgetManager::Instance()->getSearchThread()->enableSearchAddedDevice(state != 0);
}

void CDeviceManagerWidget::onSelectAllSearchDevices(int state)
{
    QStandardItemModel *m = model(ModelType_DeviceListSearched);
    for (int row = 0; row < m->rowCount(); ++row)
        if (QStandardItem *item = m->item(row, 0))
            item->setCheckState(Qt::CheckState(state));
}

void CDeviceManagerWidget::onSelectAllExistDevices(int state)
{
    QStandardItemModel *m = model(ModelType_DeviceListAdded);
    for (int row = 0; row < m->rowCount(); ++row)
        if (QStandardItem *item = m->item(row, 0))
            item->setCheckState(Qt::CheckState(state));
}

void CDeviceManagerWidget::onClickedsearchedDevicesTable(const QModelIndex &index)
{
    if (index.isValid())
        ui->searchedDevices->setCurrentIndex(index);
}

void CDeviceManagerWidget::onClickedExistingDevicesTable(const QModelIndex &index)
{
    if (index.isValid())
        ui->ExistingDevices->setCurrentIndex(index);
}

void CDeviceManagerWidget::setClickedTableRow(long deviceId)
{
    if (CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, deviceId))
        ui->ExistingDevices->clearFocus();
}

void CDeviceManagerWidget::onEnableAutoModDeviceIP(int state)
{
    CGlobalLogic::Instance()->enableAutoModDeviceIP(state != 0);
    const QString path = userIniPath();
    PrivateFile::makeFolder(QFileInfo(path).absolutePath());
    CIniFile ini(path);
    ini.setValue(kAutoModifyIpKey, state != 0);
    ini.sync();
}

void CDeviceManagerWidget::onUpdataGroupInfo(long groupId)
{
    m_groupID = groupId;
}

// ===========================================================================
// Adding and editing
// ===========================================================================
void CDeviceManagerWidget::onAddManual()
{
    m_devDlg->setDeviceID(-1);
    m_devDlg->setLoginType(DeviceLoginType_Addr);
    m_devDlg->exec();
}

void CDeviceManagerWidget::onAddCloud()
{
    m_devDlg->setDeviceID(-1);
    m_devDlg->setLoginType(DeviceLoginType_CloudSN);
    m_devDlg->exec();
}

void CDeviceManagerWidget::onDeviceInfo(int deviceId)
{
    setClickedTableRow(deviceId);
    m_devDlg->setDeviceID(deviceId);
    m_devDlg->exec();
}

// The actions below act on devices and groups; they are filled in with the
// dialogs they open.
void CDeviceManagerWidget::onAddSearchedDevice() {}
void CDeviceManagerWidget::onRemoveDevice() {}
void CDeviceManagerWidget::onAddGroup() {}
void CDeviceManagerWidget::onBackupDevice() {}
void CDeviceManagerWidget::onImportDevice() {}
void CDeviceManagerWidget::onRetrievePsw() {}

void CDeviceManagerWidget::onModifyIP(int deviceId)
{
    setClickedTableRow(deviceId);
}

void CDeviceManagerWidget::onShowDimenCode(int deviceId)
{
    setClickedTableRow(deviceId);
}

void CDeviceManagerWidget::onRefreshDeviceStatusInfo(int deviceId)
{
    setClickedTableRow(deviceId);
}

void CDeviceManagerWidget::onIPSaved(int, const QString &, int, const QString &, const QString &) {}

void CDeviceManagerWidget::onCloseEditDeviceName(QWidget *, QAbstractItemDelegate::EndEditHint) {}

// ===========================================================================
// Events
// ===========================================================================
void CDeviceManagerWidget::showEvent(QShowEvent *event)
{
    CDropWidget::showEvent(event);
    onUpdateAllDevicesNum();
}

QList<int> CDeviceManagerWidget::searchedColumnWidths(int tableWidth, bool withVendorColumn)
{
    const int w = tableWidth - kSpreadMarginPx;
    const int n = withVendorColumn ? 5 : 4;
    QList<int> widths;
    for (int c = 1; c < n; ++c)
        widths << w / n;
    widths << w / n - kGroupColumnRoomPx;
    return widths;
}

QList<int> CDeviceManagerWidget::addedColumnWidths(int tableWidth)
{
    const int w = tableWidth - kSpreadMarginPx;
    QList<int> widths{3 * w / 28, 3 * w / 28, 3 * w / 28, 6 * w / 28};
    for (int c = AddedColumn_Group; c <= AddedColumn_Connections; ++c)
        widths << 2 * w / 28;
    widths << 3 * w / 28 - kSpreadMarginPx;
    return widths;
}

void CDeviceManagerWidget::resizeEvent(QResizeEvent *event)
{
    CDropWidget::resizeEvent(event);
    const QList<int> searched = searchedColumnWidths(ui->searchedDevices->width(), hasVendorColumn());
    for (int c = 0; c < searched.size(); ++c)
        ui->searchedDevices->setColumnWidth(c + 1, searched.at(c));
    const QList<int> added = addedColumnWidths(ui->ExistingDevices->width());
    for (int c = 0; c < added.size(); ++c)
        ui->ExistingDevices->setColumnWidth(c + 1, added.at(c));
}
