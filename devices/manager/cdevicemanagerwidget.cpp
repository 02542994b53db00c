/*
 * Runs the page that lists devices found by a search beside devices already added, and lets the
 * operator add, edit, remove, back up and import them. Both tables show models owned by
 * CModelManager, so the slots change those models or call CGlobalLogic, and views and row buttons
 * follow from the models' signals. A device is known by the id stored under NIDRole in its row's
 * first cell; row buttons are kept under that id, because row numbers shift. The constructor must
 * create tables, select-all boxes and button delegate before it connects signals to them. Dialogs
 * are prepared by setters and then run with exec().
 */
#include "cdevicemanagerwidget.h"
#include "ui_cdevicemanagerwidget.h"
#include "devicemanagerhelpers.h"

#include "cdeviceeditdlg.h"
#include "cgroupdialogs.h"
#include "cmodifydeviceip.h"
#include "cshowdimencode.h"
#include "devicelistimport.h"
#include "devicemanagerdelegates.h"
#include "devicerowbuttons.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/devicelistbatch.h"
#include "core/eventpump.h"
#include "core/threadjoin.h"
#include "core/globaldata.h"
#include "core/security.h"
#include "core/testseam.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "core/recordflag.h"
#include "devices/cmodelmanager.h"
#include "devices/csearchdevicethread.h"
#include "shell/citemoperationwidget.h"
#include "shell/cmessagebox.h"
#include "shell/cstylemanager.h"
#include "shell/cuttexttips.h"
#include "shell/elidingheader.h"
#include "shell/fancymessagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <climits>
#include <cstring>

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
// Caps the lines of the record tool tip, and with it how far recordToolTip() reads into the state
// array it is given.
constexpr int kMaxRecordLines = 64;
// Counted in bytes of the local 8-bit encoding, not in characters, so one character of a
// multi-byte encoding may count for more than one.
constexpr int kSafePasswordBytes = 8;
// Number of cHardDisk entries the disk tool tip adds up; the loop indexes the array by it, so it
// must not exceed the array's length.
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

// The result of getCurrentUser() is not looked at. The record is zeroed first, so if nothing is
// written the account type is 0, which differs from kAccountCloud, and the name is empty.
Kestrin_UserInfo currentUser()
{
    Kestrin_UserInfo user{};
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return user;
}

// An entry with a size but no icon, object name or tip. It takes up the room of an absent button
// in the operation cell, so the buttons of neighbouring rows stay in line.
DeviceRowButton placeholder()
{
    DeviceRowButton b;
    b.size = scaled(kPlaceholderPx);
    return b;
}

// sizePx is used as given: scaling is up to the caller, so passing an already scaled size does not
// scale it twice.
DeviceRowButton rowButtonOf(int kind, const QString &objectName, const QString &icon, int sizePx, const QString &tip)
{
    DeviceRowButton b;
    b.kind = kind;
    b.objectName = objectName;
    b.iconPath = icon;
    b.size = sizePx;
    b.tip = tip;
    return b;
}

// A column narrower than its title shows the title with an ellipsis, never
// cut on both sides; a cell keeps its text on one line, ended with an
// ellipsis where it does not fit (not its first word alone); a title or a
// cell cut short shows its whole text as its tool tip.  Before the table's
// header is set up.
void elideColumnTitles(QTableView *table)
{
    CElidingHeader::install(table);
    table->setWordWrap(false);
    CutTextTips::install(table);
}

// Sets the widths of columns 1 on: the data keeps its share of the table
// whatever the titles need (a title too long for its column is elided).
void setColumnWidths(QTableView *table, const QList<int> &widths)
{
    // Entry 0 belongs to column 1. Column 0, the check box column, keeps the width it got during
    // construction, which the select-all box lying over its header relies on.
    for (int i = 0; i < widths.size(); ++i)
        table->setColumnWidth(i + 1, widths.at(i));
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

    // The edit, code and group dialogs are built once and reused for the page's lifetime. They
    // keep what the last caller set, so each slot that opens one must set its inputs again before
    // exec().
    m_devDlg = new CDeviceEditDlg(this);
    centreOnScreen(m_devDlg, this);
    m_devImagDlg = new CShowDimenCode(this);
    centreOnScreen(m_devImagDlg, this);
    m_choiceGroupInfo = new CChoiceGroupdlg(this);
    // The chosen group comes back through this signal and not through exec(): onUpdataGroupInfo()
    // stores it in m_groupID, which onAddSearchedDevice() reads once the dialog was accepted.
    connect(m_choiceGroupInfo, &CChoiceGroupdlg::choiceGroupInfo, this, &CDeviceManagerWidget::onUpdataGroupInfo);

    ui->RefreshBtn->hide();
    ui->btnModifyIP->hide();

    connect(CGlobalLogic::Instance(), &CGlobalLogic::searchDeviceEnded, this,
            &CDeviceManagerWidget::onSearchDeviceEnded);

    // Both calls come before the connections further down, since they create
    // cbSelectAllSearchDevices and cbSelectAllExistDevices and give the tables their models.
    setupSearchedTable();
    setupExistingTable();

    const Kestrin_UserInfo user = currentUser();
    const bool cloudAccount = user.accountType == kAccountCloud;
    if (cloudAccount)
        ui->AddGroupBtn->hide();
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    // The delegate is told the role that holds the device id and the three columns it serves. It
    // has to exist before the loop below, which stores each row's buttons in it.
    m_rowButtons = new CDeviceRowButtonsDelegate(ui->ExistingDevices, NIDRole, AddedColumn_PswdStatus,
                                                 AddedColumn_RecordStatus, AddedColumn_Operation);
    // Rows already in the model send no rowsInserted to this page, so their buttons are built
    // here. That signal is connected only later; rows arriving afterwards go through
    // onDeviceRowAdded(), which passes false for the first fill.
    for (int row = 0; row < added->rowCount(); ++row)
        buildRowWidgets(row, true, cloudAccount);

    ui->checkBoxShowAddedDevices->hide();
    ui->ExistingDevices->setEditTriggers(QAbstractItemView::DoubleClicked);
    ui->ExistingDevices->horizontalHeader()->setSortIndicatorShown(true);
    ui->ExistingDevices->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // The header turns its sort indicator before it emits sectionClicked, so the order read in the
    // lambda is already the new one. The table is the context object, so the connection ends with
    // it.
    connect(ui->ExistingDevices->horizontalHeader(), &QHeaderView::sectionClicked, ui->ExistingDevices,
            [table = ui->ExistingDevices](int column) {
                table->sortByColumn(column, table->horizontalHeader()->sortIndicatorOrder());
            });
    ui->ExistingDevices->verticalHeader()->setDefaultSectionSize(scaled(kRowHeightPx));
    ui->ExistingDevices->horizontalHeader()->setMinimumSectionSize(scaled(kCheckColumnPx));
    ui->ExistingDevices->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    ui->ExistingDevices->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Starting widths only: from the first resizeEvent() on, columns 1 and up get their share of
    // the table's width, and just column 0 keeps the value set here.
    const int addedWidths[] = {kCheckColumnPx, 95, 130, 130, 260};
    for (int c = 0; c < int(std::size(addedWidths)); ++c)
        ui->ExistingDevices->setColumnWidth(c, scaled(addedWidths[c]));
    for (int c = AddedColumn_Group; c <= AddedColumn_Operation; ++c)
        ui->ExistingDevices->setColumnWidth(c, scaled(100));
    // The style sheet selects the table by this name. The rename comes after setupUi(), which has
    // by then used the designer's names; code reaches the table through the ui pointer, not by
    // looking up the old name.
    ui->ExistingDevices->setObjectName(QStringLiteral("AddedDeviceTable"));

    for (QPushButton *b : {ui->ReSearchBtn, ui->pushButtonipv6Search, ui->AddBtn, ui->CloudAddBtn, ui->RefreshBtn,
                           ui->btnModifyIP, ui->AddManualBtn, ui->AddGroupBtn, ui->RemoveBtn, ui->BackupBtn,
                           ui->ImportBtn, ui->RetrievePswBtn}) {
        // These buttons all share one object name for the style sheet, so a lookup by name cannot
        // tell them apart. Use the ui pointers.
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
    // The import's progress and its Cancel stand beside the button while one runs.
    m_importProgress = new QProgressBar(this);
    m_importProgress->setObjectName(QStringLiteral("importProgress"));
    m_importProgress->setTextVisible(true);
    m_importProgress->hide();
    m_importCancel = new QPushButton(tr("Cancel"), this);
    m_importCancel->setObjectName(QStringLiteral("ImportCancelBtn"));
    m_importCancel->hide();
    {
        // Places the progress bar right after the hidden RetrievePswBtn and Cancel after the bar:
        // with that button at index 6 they land at 7 and 8. Were the button not in this layout,
        // indexOf() would give -1 and both would go to the front.
        const int at = ui->horizontalLayoutAddedButtons->indexOf(ui->RetrievePswBtn) + 1;
        ui->horizontalLayoutAddedButtons->insertWidget(at, m_importProgress);
        ui->horizontalLayoutAddedButtons->insertWidget(at + 1, m_importCancel);
    }
    connect(m_importCancel, &QPushButton::clicked, this, &CDeviceManagerWidget::onCancelImport);
    connect(ui->RetrievePswBtn, &QPushButton::clicked, this, &CDeviceManagerWidget::onRetrievePsw);
    // --- the row buttons
    connect(m_rowButtons, &CDeviceRowButtonsDelegate::buttonClicked, this, &CDeviceManagerWidget::onRowButtonClicked);
    // --- tables and models
    connect(added, &QAbstractItemModel::rowsInserted, this, &CDeviceManagerWidget::onDeviceRowAdded);
    // The signal sent before the removal is needed, because the slot reads the device ids from the
    // rows' items, which are gone once rowsRemoved arrives.
    connect(added, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            &CDeviceManagerWidget::onAddedRowsAboutToBeRemoved);
    // A model reset announces no single rows, so the stored buttons are dropped all at once;
    // otherwise they would outlive their devices.
    connect(added, &QAbstractItemModel::modelReset, m_rowButtons, &CDeviceRowButtonsDelegate::clearRows);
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
    // The state goes straight into setDisabled(): true locks the button and the result table,
    // false frees them again.
    connect(search, &CSearchDeviceThread::searchStateChanged, ui->ReSearchBtn, &QWidget::setDisabled);
    connect(search, &CSearchDeviceThread::searchStateChanged, ui->searchedDevices, &QWidget::setDisabled);
    // --- the cell editors
    m_groupDelegate = new CItemCBGroupDelegate(this);
    m_modifyIpDelegate = new CItemModifyIPDelegate(this);
    m_nameDelegate = new CItemDeviceNameDelegate(this);
    // The group column stands behind the vendor column when there is one, so it is column 5 with
    // it and 4 without. The same shift is built into searchedColumnWidths(); change both together.
    // Views do not own their delegates, so the page is their parent.
    ui->searchedDevices->setItemDelegateForColumn(hasVendorColumn() ? 5 : 4, m_groupDelegate);
    ui->searchedDevices->setItemDelegateForColumn(3, m_modifyIpDelegate);
    ui->ExistingDevices->setItemDelegateForColumn(AddedColumn_Name, m_nameDelegate);
    connect(m_modifyIpDelegate, &CItemModifyIPDelegate::ipSaved, this, &CDeviceManagerWidget::onIPSaved);
    connect(m_nameDelegate, &QAbstractItemDelegate::closeEditor, this, &CDeviceManagerWidget::onCloseEditDeviceName);

    // Set before it is connected: building the page changes nothing.
    ui->checkBoxAutoModIP->setChecked(CIniFile(userIniPath()).boolValue(kAutoModifyIpKey, false));
    connect(ui->checkBoxAutoModIP, &QCheckBox::stateChanged, this, &CDeviceManagerWidget::onEnableAutoModDeviceIP);
}

// Asks for an existing page manager only, since it may be gone when the page dies. The wait is
// bounded by the configured search time, so destroying the page during a search can block for that
// long.
CDeviceManagerWidget::~CDeviceManagerWidget()
{
    // The search thread belongs to the page manager, which waits for the
    // rest of a search that outlasts this wait.
    if (CFuncWidgetManager *pages = CFuncWidgetManager::existing())
        ThreadJoin::wait(pages->getSearchThread(), QDeadlineTimer(searchTimeoutMs()));
}

// Builds the box that lies over the header of column 0. The holding cell is a child of the table
// placed at its top left corner, not part of the header, so it does not move when columns do. The
// caller stores the returned box and the constructor connects it.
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
    elideColumnTitles(table);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->verticalHeader()->setDefaultSectionSize(scaled(kRowHeightPx));
    // The model goes in before the column calls below: a header has no sections without a model,
    // and a width set for a section that does not exist is lost.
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

// Does only what must precede the row buttons: titles, model and select-all box. Sorting, row
// height and column widths of this table are set in the constructor afterwards.
void CDeviceManagerWidget::setupExistingTable()
{
    CLoadingTableView *table = ui->ExistingDevices;
    elideColumnTitles(table);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->setMouseTracking(true);
    table->init(model(ModelType_DeviceListAdded), true);
    cbSelectAllExistDevices = makeSelectAllBox(table);
}

// The capability value is compared as unsigned: 0 and 1 give no vendor column, 2 gives one, and a
// negative value such as -1 becomes 4294967295 and gives one as well.
bool CDeviceManagerWidget::hasVendorColumn() const
{
    return quint32(CGlobalLogic::Instance()->getVendorCap()) > 1;
}

// Worked out anew on each call from the user logged in at that moment, so the settings read and
// written are that user's own.
QString CDeviceManagerWidget::userIniPath() const
{
    const Kestrin_UserInfo user = currentUser();
    return CMainIni::userDir(LocalText::readField(user.name)) + QLatin1String("/config.ini");
}

// The setting is in seconds and is normalised before use; the result is in milliseconds, so a
// normalised 5 becomes 5000. The search and the destructor's wait use the same figure.
int CDeviceManagerWidget::searchTimeoutMs() const
{
    return CMainIni::normalizeSearchDeviceTime(CMainIni::_nSearchDeviceTime) * 1000;
}

// ===========================================================================
// Row buttons
// ===========================================================================
void CDeviceManagerWidget::buildRowWidgets(int row, bool firstFill, bool cloudAccount)
{
    // Describes the buttons of one row and hands them to the delegate under the device id, so
    // sorting the table does not mix them up. firstFill marks rows present when the page was
    // built: they get placeholders for missing buttons, rows added later get none.
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    const QStandardItem *first = added->item(row, AddedColumn_Check);
    if (!first)
        return;
    const long id = long(first->data(NIDRole).toLongLong());
    auto *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo info;
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    gateway->getDeviceInfo(id, &info); // a row that cannot be read still gets its buttons
    DeviceRowCells cells;

    const int icon = scaled(kIconPx);
    DeviceRowButton password = rowButtonOf(RowPassword, kPasswordButton, QString(), icon, QString());
    // With an unreadable record the zeroed password field reads as empty, which isPasswordSafe()
    // rejects, so such a row shows the warning icon.
    applyPasswordState(password, info);
    cells.password << password;

    const int diskPx = firstFill ? icon : kIconPx;
    DeviceRowButton disk =
        rowButtonOf(RowDisk, kDiskButton, QStringLiteral("/icons/disk_online.png"), diskPx, tr("Disk status unkown"));
    // Disk and record buttons start disabled, with a tip saying that nothing is known.
    // onUpdateOemDeviceStatusInfo() enables them once the device has reported a version.
    disk.enabled = false;
    DeviceRowButton record = rowButtonOf(RowRecord, kRecordButton, QStringLiteral("/icons/record_online.png"), icon,
                                         tr("Record status unkown"));
    record.enabled = false;
    cells.status << disk << record;

    const int opPx = scaled(firstFill ? kIconPx : kLaterIconPx);
    cells.operation << rowButtonOf(RowEdit, kEditButton, QStringLiteral("/icons/edit.png"), opPx, tr("Edit"));
    Kestrin_DeviceInfo again;
    // This record is not cleared beforehand, so its vendor and login type count only after a
    // positive result. The conditions below keep that order through the short-circuit of qelt.
    const bool readable = gateway->getDeviceInfo(id, &again) > 0;
    const bool qelt = readable && isQeltFamily(again.vendorType);
    // Only devices of the Qelt family that log in by address or automatically get the code and
    // address buttons; a device of that family with another login type still gets Refresh further
    // down.
    if (qelt && (again.loginType == DeviceLoginType_Addr || again.loginType == DeviceLoginType_Auto)) {
        cells.operation << rowButtonOf(RowDimenCode, kDimenCodeButton, QStringLiteral("/icons/DimenCodeImage.png"),
                                       opPx, tr("DimenCode"))
                        << rowButtonOf(RowModifyIp, kModifyIpButton, QStringLiteral("/icons/modifyip.png"), opPx,
                                       tr("Modify IP"));
    } else if (firstFill) {
        cells.operation << placeholder();
    }
    if (qelt) {
        cells.operation << rowButtonOf(RowRefresh, kRefreshButton, QStringLiteral("/icons/refresh.png"), icon,
                                       tr("Refresh"));
    } else if (firstFill) {
        // Two places are kept here and one above, so on the first fill a device outside the Qelt
        // family has Edit followed by three placeholders, with the cloud button, if any, behind
        // them.
        cells.operation << placeholder() << placeholder();
    }
    if (cloudAccount) {
        DeviceRowButton cloud = rowButtonOf(RowCloud, kCloudButton, QStringLiteral("/icons/cloud.png"),
                                            scaled(kCloudIconPx), tr("Device Has been Added to My Cloud"));
        cloud.checkable = true;
        cloud.checked = true;
        cells.operation << cloud;
    }
    m_rowButtons->setRow(id, std::move(cells));
}

// Gives null when the device has no such button, for example after its row has left; the update
// slots below test for that too.
const DeviceRowButton *CDeviceManagerWidget::rowButton(RowWidget which, long deviceId) const
{
    return m_rowButtons->button(deviceId, which);
}

QRect CDeviceManagerWidget::rowButtonRect(RowWidget which, long deviceId) const
{
    return m_rowButtons->buttonRect(deviceId, which);
}

int CDeviceManagerWidget::rowPlaceholders(long deviceId) const
{
    return m_rowButtons->placeholders(deviceId);
}

void CDeviceManagerWidget::onRowButtonClicked(int which, long deviceId)
{
    switch (which) {
    case RowEdit: onDeviceInfo(int(deviceId)); break;
    case RowModifyIp: onModifyIP(int(deviceId)); break;
    case RowDimenCode: onShowDimenCode(int(deviceId)); break;
    case RowRefresh: onRefreshDeviceStatusInfo(int(deviceId)); break;
    default: break; // the indicators do nothing when clicked
    }
}

void CDeviceManagerWidget::onDeviceRowAdded(const QModelIndex &, int first, int last)
{
    // The account is read once for the whole block, and last is inclusive. A row's first item must
    // already hold the device id when the row is inserted, because buildRowWidgets() reads it at
    // once and skips a row without that item.
    const bool cloudAccount = currentUser().accountType == kAccountCloud;
    for (int row = first; row <= last; ++row)
        buildRowWidgets(row, false, cloudAccount);
}

void CDeviceManagerWidget::onAddedRowsAboutToBeRemoved(const QModelIndex &, int first, int last)
{
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    for (int row = first; row <= last; ++row)
        if (const QStandardItem *item = added->item(row, AddedColumn_Check))
            m_rowButtons->removeRow(long(item->data(NIDRole).toLongLong()));
}

// Reached from the model manager's signal and directly from onRemoveDevice(), in addition to
// onAddedRowsAboutToBeRemoved(). The same id can therefore arrive more than once, and removeRow()
// has to accept an id it no longer holds.
void CDeviceManagerWidget::onRemoveDeviceGroupBtn(long deviceId)
{
    m_rowButtons->removeRow(deviceId);
}

// ===========================================================================
// Indicators
// ===========================================================================
bool CDeviceManagerWidget::isPasswordSafe(const QString &password)
{
    // A password must be long enough and meet rule 0. Rules 1 to 3 are then counted, and meeting
    // exactly one of them fails the password: a count of 1 gives false, while 2, 3 and also 0 give
    // true.
    if (LocalText::toLocal8(password).size() < kSafePasswordBytes)
        return false;
    if (!CGlobalLogic::isNameMeetRules(password, 0))
        return false;
    int classes = 0;
    for (int rule = 1; rule <= 3; ++rule)
        classes += CGlobalLogic::isNameMeetRules(password, rule) ? 1 : 0;
    return classes != 1;
}

// Changes only the icon and the tip of the button it is given. For a button already shown, the
// caller must call updateRow() afterwards, as onUpdateDevicePswdStatusInfo() does;
// buildRowWidgets() calls it before handing the button over.
void CDeviceManagerWidget::applyPasswordState(DeviceRowButton &button, const Kestrin_DeviceInfo &info)
{
    const bool safe = isPasswordSafe(LocalText::readField(info.password));
    button.iconPath = safe ? QStringLiteral("/icons/password_safe.png") : QStringLiteral("/icons/password_danger.png");
    button.tip = safe ? tr("Password security")
                      : tr("The device password is too simple, please modify a more complex password (a "
                           "combination of more than 8 digits + letters).");
}

void CDeviceManagerWidget::onUpdateDevicePswdStatusInfo(long deviceId)
{
    // This points at the button kept by the delegate, so the change is made in place. A device
    // without a row ends here, before its record is read.
    DeviceRowButton *password = m_rowButtons->button(deviceId, RowPassword);
    if (!password)
        return;
    Kestrin_DeviceInfo info;
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0)
        return;
    applyPasswordState(*password, info);
    m_rowButtons->updateRow(deviceId);
}

QString CDeviceManagerWidget::recordToolTip(const char *recordStates, int channelCount)
{
    // Writes one line per channel, numbered from 1: states 1 and 0 with two channels give
    // "Channel1:Recording", a line break and "Channel2:unRecord". A state below 1 counts as not
    // recording. The array must hold at least the smaller of channelCount and kMaxRecordLines
    // entries; a count of 0 gives an empty tip.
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
    // Cleared so that a device without status information leaves an empty version, which is the
    // mark used below for "nothing known".
    std::memset(static_cast<void *>(&summary), 0, sizeof summary);
    if (const std::optional<tagKestrin_OemGetInfo> copy = info.devStatusInfo())
        summary = *copy;
    // The version text decides for both buttons: while it is empty they are disabled and show the
    // "unkown" tips, whatever the other fields hold.
    const bool known = summary.cVersion[0] != '\0';
    if (DeviceRowButton *disk = m_rowButtons->button(deviceId, RowDisk)) {
        disk->enabled = known;
        if (known) {
            quint64 total = 0;
            quint64 remain = 0;
            for (int i = 0; i < kDiskEntries; ++i) {
                // Entries whose flag is not set are left out of both sums. Two flagged entries
                // with totals of 1000 and 2000 give a total of 3000MB in the tip, however the rest
                // are filled.
                if (!recordFlag(summary.cHardDisk[i].bIsCurrent))
                    continue;
                total += summary.cHardDisk[i].uiTotalSpace;
                remain += summary.cHardDisk[i].uiRemainSpace;
            }
            disk->tip = QStringLiteral("%1:%2MB\n%3:%4MB")
                            .arg(tr("Total Space"))
                            .arg(total)
                            .arg(tr("Remain Space"))
                            .arg(remain);
        } else {
            disk->tip = tr("Disk status unkown");
        }
    }
    if (DeviceRowButton *record = m_rowButtons->button(deviceId, RowRecord)) {
        record->enabled = known;
        // The number of lines is the sum of both channel kinds, so 4 analogue and 8 digital
        // channels give 12; recordToolTip() applies the upper limit.
        record->tip = known ? recordToolTip(summary.cRecordState, info.analogChanNum + info.digtalChanNum)
                            : tr("Record status unkown");
    }
    m_rowButtons->updateRow(deviceId);
}

void CDeviceManagerWidget::onUpdateAllDevicesNum()
{
    // The counts are static members of CModelManager, read afresh here. showEvent() calls this as
    // well, so changes made before the page was connected still show up.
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
    // The box has two states, so the value is 0 or 2 and converts directly to Qt::Unchecked or
    // Qt::Checked.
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
    // No row is selected here: the table just gives up the keyboard focus, and only if the device
    // is in the list.
    if (CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, deviceId))
        ui->ExistingDevices->clearFocus();
}

void CDeviceManagerWidget::onEnableAutoModDeviceIP(int state)
{
    CGlobalLogic::Instance()->enableAutoModDeviceIP(state != 0);
    const QString path = userIniPath();
    // The folder is made before the settings are written, because a user who has not stored
    // anything may not have one yet. sync() then writes at once rather than when the object is
    // destroyed.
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
    // The dialog is shared with onDeviceInfo(), which leaves a device id in it. Without this reset
    // to -1, adding by hand would edit the device opened last.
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

void CDeviceManagerWidget::onRetrievePsw() {}

// ===========================================================================
// Adding searched devices, removing devices, groups
// ===========================================================================
void CDeviceManagerWidget::onAddSearchedDevice()
{
    // A first pass only counts the checked rows, so with nothing checked the operator gets the
    // notice before the group dialog opens.
    QStandardItemModel *searched = model(ModelType_DeviceListSearched);
    int checked = 0;
    for (int row = 0; row < searched->rowCount(); ++row)
        if (const QStandardItem *item = searched->item(row, 0); item && item->checkState() == Qt::Checked)
            ++checked;
    if (checked == 0) {
        FancyMessageBox::showMessage(tr("Please select one item in the above!"));
        return;
    }
    m_choiceGroupInfo->updateGroupInfo();
    if (m_choiceGroupInfo->exec() != QDialog::Accepted)
        return;

    auto *gateway = CGlobalLogic::Instance();
    // Named so that it lives until the slot returns; an unnamed object would be destroyed at the
    // end of this statement, before the first device is added.
    const DeviceListBatch batch;
    // The event loop runs after every device, so the count is read again.
    for (int row = 0; row < searched->rowCount(); ++row) {
        const QStandardItem *item = searched->item(row, 0);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        const QStandardItem *nameCell = searched->item(row, 1);
        // Everything needed is copied out of the items before the device is added, since
        // removeRow() below deletes them. Neither item nor nameCell may be used after that.
        const QString name = nameCell ? nameCell->text() : QString();
        const QString address = item->data(MyDataRoleIP).toString();
        const int port = item->data(MyDataRolePort).toInt();
        const QString identity = item->data(IDRole).toString();
        const QString user = item->data(MyDataRoleUserName).toString();
        const QString password = item->data(MyDataRolePassword).toString();
        const int vendor = item->data(MyDataRoleVendorType).toInt();
        int result = 0;
        if (address.indexOf(QLatin1Char(':')) > 0)
            result = gateway->addDevice(m_groupID, DeviceLoginType_IPV6, address, port, identity, user, password,
                                        name, vendor, 1, 0, 1);
        else
            result = gateway->addDevice(m_groupID, DeviceLoginType_Auto, address, port, identity, user, password,
                                        name, vendor, 1, 2, ui->checkBoxAutoModIP->isChecked() ? 0 : 1);
        // Only a positive result means the device was added. Its row then leaves the search result
        // and the online count drops by one; after any other result the row stays, still checked,
        // and the reason is shown.
        if (result > 0) {
            searched->removeRow(row);
            CModelManager::Instance()->setTheDeviceNum(DeviceNum_Type_OnlineDevices, -1);
            --row; // the row that moved up is next
        } else {
            FancyMessageBox::showMessage(CGlobalLogic::parseError(result));
        }
        QCoreApplication::processEvents();
    }
    // If the box was checked, this also unchecks the rows that could not be added, through
    // onSelectAllSearchDevices(). If it was already unchecked no signal is sent, and those rows
    // keep their marks.
    cbSelectAllSearchDevices->setChecked(false);
}

void CDeviceManagerWidget::onRemoveDevice()
{
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    int checked = 0;
    for (int row = 0; row < added->rowCount(); ++row)
        if (const QStandardItem *item = added->item(row, 0); item && item->checkState() == Qt::Checked)
            ++checked;
    if (checked == 0) {
        FancyMessageBox::showMessage(tr("Please select a device."));
        return;
    }
    // The question returns the index of the button: 0 is Yes, and any other value leaves the list
    // as it is.
    if (CMessageBox::question(QApplication::activeWindow(), tr("Prompt"), tr("Are you sure to remove the devices?"),
                              tr("Yes"), tr("No"))
        != 0)
        return;

    auto *gateway = CGlobalLogic::Instance();
    CModelManager *models = CModelManager::Instance();
    const DeviceListBatch batch;
    EventPump pump;
    for (int row = 0; row < added->rowCount(); ++row) {
        const QStandardItem *item = added->item(row, 0);
        if (!item || item->checkState() != Qt::Checked)
            continue;
        // The id is taken out before the removal, because the item may be deleted while the device
        // is removed or while events run.
        const long id = long(item->data(NIDRole).toLongLong());
        const int result = gateway->removeDevice(id);
        // A failed removal does not end the loop: the notice is shown, the row stays checked and
        // the next row is tried.
        if (result < 0) {
            FancyMessageBox::showMessage(tr("remove device failed, please try again"));
            continue;
        }
        // Events run before the row is looked up, so a removal delivered as an event is seen by
        // the check below.
        pump.step();
        // Step back only when the row has left: a device the library kept
        // (0: it could not be read) stays and is not visited again.
        if (!models->findDeviceItem(ModelType_DeviceListAdded, id)) {
            onRemoveDeviceGroupBtn(id);
            // With rows 0, 1 and 2 checked, removing row 0 moves the others up. row becomes -1
            // here and 0 again in the loop header, which is the former row 1; without the step
            // back it would be skipped.
            --row;
        }
    }
    cbSelectAllExistDevices->setChecked(false);
}

void CDeviceManagerWidget::onAddGroup()
{
    CAddGroupDlg dialog;
    dialog.exec();
}

// ===========================================================================
// A device's dialogs
// ===========================================================================
void CDeviceManagerWidget::onShowDimenCode(int deviceId)
{
    setClickedTableRow(deviceId);
    Kestrin_DeviceInfo info;
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    if (CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info) <= 0)
        return;
    // The field is read with its size as the bound. A device without a cloud serial has nothing to
    // put into the code, so the dialog does not open and no notice appears.
    if (LocalText::readFieldBytes(info.cloudSn, sizeof info.cloudSn).isEmpty())
        return;
    m_devImagDlg->onShowDimenCode(deviceId);
    m_devImagDlg->exec();
}

void CDeviceManagerWidget::onModifyIP(int deviceId)
{
    setClickedTableRow(deviceId);
    Kestrin_DeviceInfo info;
    // The result of the read below is not tested, so the zeroed record has to stand in: its MAC is
    // empty, and a failed read therefore ends at one of the two notices.
    std::memset(static_cast<void *>(&info), 0, sizeof info);
    CGlobalLogic::Instance()->getDeviceInfo(deviceId, &info);
    if (!isQeltFamily(info.vendorType)) {
        FancyMessageBox::showMessage(tr("This device isn't support Modify IP!"));
        return;
    }
    const QString mac = LocalText::readField(info.mac);
    if (mac.isEmpty()) {
        FancyMessageBox::showMessage(tr("Manually add device isn't support Modify IP!"));
        return;
    }
    // Built on first use, then kept as a child of the page and reused. It is centred only this
    // once, so it reopens where it was left.
    if (!m_modifyDeviceIPDlg) {
        m_modifyDeviceIPDlg = new CModifyDeviceIP(this);
        centreOnScreen(m_modifyDeviceIPDlg, this);
    }
    // setWnd() loads the device into the dialog first; only a result of at least 1 opens it.
    if (m_modifyDeviceIPDlg->setWnd(LocalText::readField(info.cloudSn), mac) >= 1)
        m_modifyDeviceIPDlg->exec();
    else
        m_modifyDeviceIPDlg->hide();
}

void CDeviceManagerWidget::onRefreshDeviceStatusInfo(int deviceId)
{
    setClickedTableRow(deviceId);
    CGlobalLogic::Instance()->getOemDeviceStatusInfo(deviceId);
}

// ===========================================================================
// Cell editors
// ===========================================================================
void CDeviceManagerWidget::onIPSaved(int row, const QString &ip, int port, const QString &mask,
                                     const QString &gateway)
{
    // Carries the new address into the row's cells after the address editor has saved it. The old
    // address must be read from the first cell before that cell is overwritten at the end.
    QStandardItemModel *searched = model(ModelType_DeviceListSearched);
    if (row < 0 || !searched)
        return;
    QStandardItem *first = searched->item(row, 0);
    if (!first)
        return;
    const QString oldIp = first->data(MyDataRoleIP).toString();
    if (oldIp != ip) {
        if (QStandardItem *nameCell = searched->item(row, 1); nameCell && nameCell->text() == oldIp)
            nameCell->setText(ip);
    }
    if (QStandardItem *addressCell = searched->item(row, 3)) {
        addressCell->setData(ip, MyDataRoleIP);
        addressCell->setData(port, MyDataRolePort);
        addressCell->setData(mask, MyDataRoleSubmask);
        addressCell->setData(gateway, MyDataRoleGateway);
        addressCell->setText(QStringLiteral("%1:%2").arg(ip).arg(port));
    }
    // The first cell is the one onAddSearchedDevice() reads. Without these two lines the table
    // would show the new address but the device would be added with the old one.
    first->setData(ip, MyDataRoleIP);
    first->setData(port, MyDataRolePort);
}

void CDeviceManagerWidget::restoreDeviceName(long deviceId, const QString &name)
{
    // Puts a name back after a refused edit. The row is found by device id, and the name is
    // written both to the role in the first cell and to the visible cell, so that the two agree.
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    QStandardItem *first = CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, deviceId);
    if (!first)
        return;
    first->setData(name, MyDataRoleName);
    const QModelIndex nameIndex = added->index(first->row(), AddedColumn_Name);
    // A standard item keeps one value for the edit and display roles, so this changes the shown
    // text as well.
    added->setData(nameIndex, name, Qt::EditRole);
    added->setData(nameIndex, int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

void CDeviceManagerWidget::onCloseEditDeviceName(QWidget *editor, QAbstractItemDelegate::EndEditHint)
{
    auto *lineEdit = qobject_cast<QLineEdit *>(editor);
    QStandardItemModel *added = model(ModelType_DeviceListAdded);
    if (!lineEdit || !added)
        return;
    const QString newName = lineEdit->text();
    bool ok = false;
    // The editor carries its row number as placeholder text: "12" means row 12. Text that is not a
    // number clears ok, and the slot ends without touching a device.
    const int row = lineEdit->placeholderText().toInt(&ok);
    const QStandardItem *first = ok ? added->item(row, 0) : nullptr;
    if (!first)
        return;
    const long id = long(first->data(NIDRole).toLongLong());
    auto *gateway = CGlobalLogic::Instance();
    Kestrin_DeviceInfo info;
    if (gateway->getDeviceInfo(id, &info) <= 0)
        return;
    // The old name comes from the library's record and not from the cell, which may already show
    // the typed text; it is what every refusal below restores.
    const QString oldName = LocalText::readField(info.name);

    bool forbidden = false;
    for (const char *c = kForbiddenNameChars; *c; ++c)
        forbidden = forbidden || newName.contains(QLatin1Char(*c));
    if (forbidden) {
        FancyMessageBox::showMessage(tr("Device name can't contains ?\\/*\"<>|'"));
        restoreDeviceName(id, oldName);
        return;
    }
    if (newName.isEmpty()) {
        FancyMessageBox::showMessage(tr("Device name can't be Empty"));
        restoreDeviceName(id, oldName);
        return;
    }
    // The limit applies to the encoded bytes, since that is what goes into the record. A name of
    // exactly kMaxNameBytes bytes is refused and one byte less is accepted.
    const QByteArray bytes = LocalText::toLocal8(newName);
    if (bytes.size() >= kMaxNameBytes) {
        // The record's field keeps its terminator: a name this long would be cut.
        FancyMessageBox::showMessage(QStringLiteral("%1 %2 %3")
                                         .arg(tr("Device name"), tr("Maximum character limit is"))
                                         .arg(kMaxNameBytes));
        restoreDeviceName(id, oldName);
        return;
    }
    if (oldName == newName)
        return;
    // Only the name is replaced in the record read above, so the device's other settings go back
    // to the library as they were read.
    LocalText::writeField(info.name, bytes);
    const int result = gateway->editDevice(id, &info);
    // Only a positive result stored the name; 0 is the library's "failed".
    if (result > 0)
        return;
    // -1 is how the library refuses a name another device has.
    const int code = result == -1 ? -12 : result;
    FancyMessageBox::showMessage(CGlobalLogic::parseError(code));
    restoreDeviceName(id, oldName);
}

// ===========================================================================
// Backup and import
// ===========================================================================
void CDeviceManagerWidget::onBackupDevice()
{
    // The proposed name starts with year, month, day and the 24-hour time, so backups sort by age
    // and two made in different seconds do not collide.
    const QString proposed =
        QStringLiteral("%1_Device.xml").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss")));
    QString path;
    // A choice supplied through the test seam takes the place of the file dialog. An empty one
    // acts like a cancelled dialog and ends at the check below.
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else
        path = QFileDialog::getSaveFileName(nullptr, QStringLiteral("Backup File"), proposed,
                                            QStringLiteral("XML Files (*.xml)"));
    if (path.isEmpty())
        return;
    // The backup carries the device passwords in the reversible form other
    // installations read back, so whoever holds the file holds them.
    if (CGlobalData::Instance()->BackupDeviceInfo(path))
        FancyMessageBox::showMessage(tr("Successfully exported device congfig file!") + QLatin1Char(' ')
                                     + tr("It holds the device passwords in a reversible form that other "
                                          "installations read back: keep it where only you can read it."));
    else
        FancyMessageBox::showMessage(tr("Failure exported device congfig file!"));
}

int CDeviceManagerWidget::leadingInt(const char *text)
{
    // Reads an optional sign and the digits after leading white space and stops at the first other
    // character: " -12ab" gives -12, while "ab", an empty text and null give 0.
    if (!text)
        return 0;
    const char *p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    // The increment belongs to the test: the sign is compared and passed in one step, so the digit
    // loop starts right behind it.
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    qint64 value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // Holding the value at 2147483648 keeps the next step within 64 bits however many digits
        // follow: ten times that plus 9 is 21474836489.
        if (value > qint64(INT_MAX) + 1) {
            value = qint64(INT_MAX) + 1;
            // Further digits change nothing: the number is out of range.
        }
    }
    // The held value 2147483648 is exactly the size of INT_MIN, so "-99999999999" gives
    // -2147483648; without the sign the same digits give 2147483647.
    if (negative)
        return int(qMax(-value, qint64(INT_MIN)));
    return int(qMin(value, qint64(INT_MAX)));
}

QString CDeviceManagerWidget::decipherPassword(const QByteArray &hex)
{
    // DecryptStringEX() is not told the size of the output buffer, so the length of the input has
    // to be limited before the call. Keep kMaxPasswordDigits and kPasswordTextBufferSize in step.
    if (hex.isEmpty() || hex.size() > kMaxPasswordDigits)
        return QString();
    // Filled with zeros, so that a refused text reads back as an empty string; the last byte is
    // set to zero again after the call so the text always ends inside the buffer.
    char plain[kPasswordTextBufferSize] = {};
    DecryptStringEX(hex.constData(), plain); // a text it refuses leaves the password empty
    plain[sizeof plain - 1] = '\0';
    return LocalText::fromLocal8(plain);
}

void CDeviceManagerWidget::onImportDevice()
{
    // One import at a time: the button is off while one runs.
    if (isImporting())
        return;
    QString path;
    if (const std::optional<QString> choice = TestSeam::takeFileChoice())
        path = *choice;
    else
        path = QFileDialog::getOpenFileName(nullptr, tr("Select XML File"), QString(),
                                            tr("XML File") + QStringLiteral("(*.xml)"));
    if (path.isEmpty())
        return;
    // Replaces and destroys the previous import, which is not running according to the check
    // above. It is not freed in onImportFinished(), because that runs inside a signal the import
    // itself sends. The signals are connected before start() so that none is missed.
    m_import = std::make_unique<CDeviceListImport>(path);
    connect(m_import.get(), &CDeviceListImport::progress, this, &CDeviceManagerWidget::onImportProgress);
    connect(m_import.get(), &CDeviceListImport::finished, this,
            [this](CDeviceListImport::Outcome outcome) { onImportFinished(int(outcome)); });
    m_importProgress->setRange(0, 0); // busy until the file is parsed
    m_importProgress->setValue(0);
    m_importProgress->show();
    m_importCancel->show();
    ui->ImportBtn->setEnabled(false);
    m_import->start();
}

bool CDeviceManagerWidget::isImporting() const
{
    // m_import stays set after an import has ended, so the pointer alone does not tell whether one
    // is running.
    return m_import && m_import->isRunning();
}

void CDeviceManagerWidget::onCancelImport()
{
    // Only asks the import to stop; the progress bar and Cancel disappear when its finished signal
    // reaches onImportFinished().
    if (m_import)
        m_import->cancel();
}

void CDeviceManagerWidget::onImportProgress(int tried, int total)
{
    // Without a known total the bar stays in its busy state.
    if (total <= 0)
        return;
    m_importProgress->setRange(0, total);
    // A progress bar ignores a value above its maximum, so the count is capped to let the bar
    // reach its end.
    m_importProgress->setValue(qMin(tried, total));
}

void CDeviceManagerWidget::onImportFinished(int outcome)
{
    // The controls are put back before the outcome is looked at, so the import button works again
    // after a failure or a cancel too.
    m_importProgress->hide();
    m_importCancel->hide();
    ui->ImportBtn->setEnabled(true);
    switch (outcome) {
    case CDeviceListImport::Imported:
        FancyMessageBox::showMessage(tr("Successfully imported device config file!"));
        break;
    case CDeviceListImport::Aborted:
    case CDeviceListImport::Unreadable:
        // A damaged or unreadable file adds nothing; say so.
        FancyMessageBox::showMessage(tr("Import failed!"));
        break;
    case CDeviceListImport::NotDeviceList:
        // Another kind of XML file: nothing is added, and the operator is
        // told why rather than left to guess.
        FancyMessageBox::showMessage(tr("The file is not a device list."));
        break;
    default:
        break; // cancelled by the operator, who knows
    }
    // Sent for each outcome, after the controls are restored; a receiver learns only that the
    // import has ended, not how.
    emit importFinished();
}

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
    // Returns the widths for columns 1 to n, the last one narrowed to leave room. A table 1020
    // wide with the vendor column has w = 1000 and n = 5, which gives four columns of 200 and a
    // last one of 180.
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
    // Shares are counted in 28ths and multiplied before dividing, so rounding costs less than a
    // pixel per column. A width of 860 gives w = 840: 90, 90, 90 and 180, then 60 for each column
    // from group to connections, and 90 - 20 = 70 for the last.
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
    // Runs on each resize, so widths the operator dragged are replaced. The vendor column is asked
    // for again each time, since the number of widths depends on it.
    setColumnWidths(ui->searchedDevices, searchedColumnWidths(ui->searchedDevices->width(), hasVendorColumn()));
    setColumnWidths(ui->ExistingDevices, addedColumnWidths(ui->ExistingDevices->width()));
}
