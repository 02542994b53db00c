/*
 * Asks whether to add nearby devices automatically or by hand, then sends the main window to the
 * device manager page through sig_action. onNext does the branching: the automatic choice stores
 * the user's consent and opens the waiting dialog, whose timeout runs onAddAllNearbyDevice over
 * the searched-device model. The consent passes between those two methods through the user's ini
 * file, not through a member, so it must be written before the countdown starts. Rows that were
 * added leave the searched list, and the others stay in it.
 */
#include "cwizarddlg.h"
#include "ui_cwizarddlg.h"

#include "core/cgloballogic.h"
#include "core/devicelistbatch.h"
#include "core/ini/cinifile.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/privatefile.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cmessagebox.h"
#include "shell/cwaitingwidget.h"

#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStandardItemModel>
#include <cstring>

namespace {

// Written by onNext and read back by onAddAllNearbyDevice.
const QString kAutoModifyIpKey = QStringLiteral("System/automodifyip");
constexpr int kAccountLocal = 0;
constexpr int kColumnGroup = 4;           // the searched list without a vendor column
constexpr int kColumnGroupWithVendor = 5; // with one
constexpr int kButtonSpacing = 15;        // between Ok and Cancel, as between the choices

// Drops the fraction: at a scale of 1.25 a design width of 75 gives 93, not 94.
int scaled(int px)
{
    return int(float(px) * CMainIni::GetGuiScale());
}

} // namespace

CWizardDlg::CWizardDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(std::make_unique<Ui::CWizardDlg>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("WizardDlg"));

    ui->gridLayout_2->setContentsMargins(scaled(40), scaled(40), scaled(40), scaled(40));
    ui->gridLayout_2->setVerticalSpacing(scaled(30));
    ui->gridLayout->setContentsMargins(0, scaled(20), 0, scaled(30));
    ui->gridLayout->setVerticalSpacing(scaled(15));
    ui->gridLayout->setHorizontalSpacing(scaled(15));
    // The button row sits in a grid whose two spacings differ, so it would
    // take none of its own and the buttons would touch.
    ui->horizontalLayout->setSpacing(scaled(kButtonSpacing));
    setFixedSize(scaled(500), scaled(300));
    ui->toolButtonNext->setFixedSize(scaled(75), scaled(25));
    ui->toolButtonCancel->setFixedSize(scaled(75), scaled(25));
    ui->radioButtonAutoAdd->setFixedHeight(scaled(30));
    ui->radioButtonManualAdd->setFixedHeight(scaled(30));
    ui->checkBoxDontShow->setFixedHeight(scaled(30));

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->toolButtonNext->setObjectName(QStringLiteral("CommonToolButton"));
    ui->toolButtonCancel->setObjectName(QStringLiteral("CommonToolButton"));

    // Owned by this dialog and deleted in its destructor. It is built here so its timeout is
    // connected once; onNext starts it.
    _dlgWaiting = new CWaitingWidget(CMainIni::wizardShownTime(),
                                     tr("Please wait for the program to automatically add nearby devices"), nullptr);

    connect(_dlgWaiting, &CWaitingWidget::sig_timeout, this, &CWizardDlg::onAddAllNearbyDevice);
    // Cancel closes the dialog without sig_action, so no page is opened.
    connect(ui->toolButtonCancel, &QToolButton::clicked, this, &QDialog::accept);
    connect(ui->toolButtonNext, &QToolButton::clicked, this, &CWizardDlg::onNext);
    connect(ui->checkBoxDontShow, &QCheckBox::stateChanged, this, &CWizardDlg::onNextDontShowStateChanged);

    // Centred by the screen's size alone.
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QSize s = screen->geometry().size();
        // On a 1920 by 1080 screen, a 500 by 300 dialog lands at (710, 390).
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
}

CWizardDlg::~CWizardDlg()
{
    delete _dlgWaiting;
}

void CWizardDlg::SetSwitchVisible(bool visible)
{
    ui->checkBoxDontShow->setVisible(visible);
}

// Shows the wizard without blocking; mainWindow is its parent and so owns it.
CWizardDlg *CWizardDlg::offerAtStartup(QWidget *mainWindow, int accountType)
{
    if (!CMainIni::isShowWizard() || accountType != kAccountLocal)
        return nullptr;
    auto *wizard = new CWizardDlg(mainWindow);
    // Connected by name because QWidget declares no such slot: the window's class must have
    // onSelectedFuction(int), and a mismatch shows up at run time, not when compiling.
    connect(wizard, SIGNAL(sig_action(int)), mainWindow, SLOT(onSelectedFuction(int)));
    wizard->show();
    return wizard;
}

QString CWizardDlg::userIniPath()
{
    Kestrin_UserInfo user;
    // Zeroed first, so name holds an empty, terminated text if the call fills nothing in.
    std::memset(static_cast<void *>(&user), 0, sizeof user);
    CGlobalLogic::Instance()->getCurrentUser(&user);
    return CMainIni::userDir(LocalText::readField(user.name)) + QLatin1String("/config.ini");
}

void CWizardDlg::onNextDontShowStateChanged(int state)
{
    // Saved at the moment of the tick, so the choice holds even when the dialog is then cancelled.
    CMainIni::setShowWizard(state != Qt::Checked);
}

void CWizardDlg::onNext()
{
    if (ui->radioButtonAutoAdd->isChecked()) {
        const int answer = CMessageBox::warning(
            QApplication::activeWindow(), tr("Prompt"),
            tr("This operation may modify the device's IP address,whether to continue?"), tr("Yes"), tr("No"));
        // Zero is the first button, Yes. Any other answer closes the wizard and adds nothing.
        if (answer != 0) {
            accept();
        } else {
            const QString path = userIniPath();
            PrivateFile::makeFolder(QFileInfo(path).absolutePath());
            CIniFile ini(path);
            ini.setValue(kAutoModifyIpKey, true);
            // Written out before the countdown, because onAddAllNearbyDevice opens the same path
            // with a CIniFile of its own.
            ini.sync();
            CGlobalLogic::Instance()->enableAutoModDeviceIP(true);
            hide();
            _dlgWaiting->start();
            // Blocks until the waiting dialog closes, so the page request below comes after the
            // countdown.
            _dlgWaiting->exec();
        }
    } else if (ui->radioButtonManualAdd->isChecked()) {
        hide();
    }
    // Reached on every path, after a No as well.
    emit sig_action(kDeviceManagerPage);
}

void CWizardDlg::onAddAllNearbyDevice()
{
    CModelManager *models = CModelManager::Instance();
    QStandardItemModel *searched = models->getModel(ModelType_DeviceListSearched);
    if (!searched)
        return;
    const bool autoModify = CIniFile(userIniPath()).boolValue(kAutoModifyIpKey, false);
    auto *gateway = CGlobalLogic::Instance();
    // Compared as unsigned, so a negative value would also select the layout with a vendor column.
    const int groupColumn = quint32(gateway->getVendorCap()) > 1 ? kColumnGroupWithVendor : kColumnGroup;

    const DeviceListBatch batch;
    // Taken once, though removals shrink the model. With three rows all added, row 0 is handled
    // three times; after that item() returns null and the loop runs out.
    const int n = searched->rowCount();
    for (int row = 0; row < n; ++row) {
        const QStandardItem *item = searched->item(row, 0);
        if (!item)
            continue;
        const QString address = item->data(MyDataRoleIP).toString();
        const int port = item->data(MyDataRolePort).toInt();
        const int vendor = item->data(MyDataRoleVendorType).toInt();
        const QString user = item->data(MyDataRoleUserName).toString();
        const QString password = item->data(MyDataRolePassword).toString();
        const QString identity =
            item->data(MyDataRoleSN).toString() + QLatin1Char('_') + item->data(MyDataRoleMac).toString();
        const QStandardItem *groupCell = searched->item(row, groupColumn);
        const long group = groupCell ? long(groupCell->data(MyDataRoleGroupID).toLongLong()) : 0;

        // The last argument is the consent turned round: 0 when address changes are allowed, 1
        // when not.
        const int result = gateway->addDevice(group, DeviceLoginType_Auto, address, port, identity, user, password,
                                              address, vendor, 1, 0, autoModify ? 0 : 1);
        if (result > 0) {
            searched->removeRow(row);
            models->setTheDeviceNum(DeviceNum_Type_OnlineDevices, -1);
            --row; // the row that moved up is next
        }
        // Lets the window repaint and react between adds. The item pointers are fetched anew on
        // every pass, so none is held across this call.
        QCoreApplication::processEvents();
    }
}
