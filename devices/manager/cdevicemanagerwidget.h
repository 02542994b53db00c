// The device manager page (function 6).  The upper table lists what the
// local-network search found and is not yet added; the lower one lists the
// device list, each row with its operation buttons and status indicators.
// The tables show the shared models of CModelManager, which fill and empty
// the rows; the page keeps the state of each row's buttons and indicators
// (painted by a delegate, not widgets) and changes check states.
#pragma once

#include "shell/cdropwidget.h"

#include <QAbstractItemDelegate>
#include <QList>
#include <memory>

namespace Ui {
class DeviceManagerWidget;
}
class CChoiceGroupdlg;
class CDeviceEditDlg;
class CModifyDeviceIP;
class CShowDimenCode;
class CItemCBGroupDelegate;
class CItemDeviceNameDelegate;
class CItemModifyIPDelegate;
class CDeviceRowButtonsDelegate;
class CDeviceListImport;
class QProgressBar;
class QPushButton;
class QCheckBox;
class QModelIndex;
struct DeviceRowButton;
struct Kestrin_DeviceInfo;

class CDeviceManagerWidget : public CDropWidget
{
    Q_OBJECT
public:
    static constexpr int kCheckColumnPx = 20;
    static constexpr int kRowHeightPx = 25;
    static constexpr int kButtonWidthPx = 100;
    static constexpr int kButtonHeightPx = 30;

    explicit CDeviceManagerWidget(QWidget *parent = nullptr);
    ~CDeviceManagerWidget() override;

    // Widths of the columns after column 0 spread over a table of the given
    // width; a resize then widens each column its title needs more for.
    static QList<int> searchedColumnWidths(int tableWidth, bool withVendorColumn);
    static QList<int> addedColumnWidths(int tableWidth);
    // Whether a device password counts as safe: 8 bytes or more, only
    // allowed characters, at least two of letters, digits and signs.
    static bool isPasswordSafe(const QString &password);
    // The record indicator's tool tip for a status summary.
    static QString recordToolTip(const char *recordStates, int channelCount);

    enum RowWidget { RowPassword, RowDisk, RowRecord, RowEdit, RowDimenCode, RowModifyIp, RowRefresh, RowCloud };
    // A row button of one device, by device id (null when it has none); the
    // pointer holds until that row changes.
    const DeviceRowButton *rowButton(RowWidget which, long deviceId) const;
    // Where that button is painted in the added-devices table's viewport.
    QRect rowButtonRect(RowWidget which, long deviceId) const;
    // Empty places of a row's operation cell (-1: no such row).
    int rowPlaceholders(long deviceId) const;

    void setClickedTableRow(long deviceId);

    // True from "Import" until its notice (or its Cancel).
    bool isImporting() const;

    // A device name may not hold any of these.
    static constexpr const char *kForbiddenNameChars = "?\\/*\"<>|'";
    static constexpr int kMaxNameBytes = 64; // a name must stay below it
    static constexpr int kImportAborted = -100;
    static constexpr int kMaxPasswordDigits = 200;

    // An attribute read as a whole number: leading blanks, an optional sign
    // and decimal digits up to the first other character; 0 otherwise.
    static int leadingInt(const char *text);
    // The plain password of a backup's enciphered text; empty when it cannot
    // be deciphered or is longer than kMaxPasswordDigits.
    static QString decipherPassword(const QByteArray &hex);

public slots:
    void onSearchDevice();
    void onIPV6Search();
    void onSearchDeviceEnded();
    void onAddSearchedDevice();
    void onAddManual();
    void onAddCloud();
    void onRemoveDevice();
    void onAddGroup();
    void onBackupDevice();
    void onImportDevice();
    void onRetrievePsw();
    void onDeviceInfo(int deviceId);
    void onModifyIP(int deviceId);
    void onShowDimenCode(int deviceId);
    void onRefreshDeviceStatusInfo(int deviceId);
    void onDeviceRowAdded(const QModelIndex &parent, int first, int last);
    void onSelectAllSearchDevices(int state);
    void onSelectAllExistDevices(int state);
    void onClickedsearchedDevicesTable(const QModelIndex &index);
    void onClickedExistingDevicesTable(const QModelIndex &index);
    void onIPSaved(int row, const QString &ip, int port, const QString &mask, const QString &gateway);
    void onCloseEditDeviceName(QWidget *editor, QAbstractItemDelegate::EndEditHint hint);
    void onEnableAutoModDeviceIP(int state);
    void onEnableSearchShowAddedDevices(int state);
    void onUpdataGroupInfo(long groupId);
    void onRemoveDeviceGroupBtn(long deviceId);
    void onUpdateDevicePswdStatusInfo(long deviceId);
    void onUpdateOemDeviceStatusInfo(long deviceId);
    void onUpdateAllDevicesNum();
    void onCancelImport();

signals:
    // An import ended, whichever way; its notice is out.
    void importFinished();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSearchedTable();
    void setupExistingTable();
    QCheckBox *makeSelectAllBox(QWidget *table);
    void buildRowWidgets(int row, bool firstFill, bool cloudAccount);
    void onRowButtonClicked(int which, long deviceId);
    void onAddedRowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
    static void applyPasswordState(DeviceRowButton &button, const Kestrin_DeviceInfo &info);
    bool hasVendorColumn() const;
    void restoreDeviceName(long deviceId, const QString &name);
    void onImportProgress(int tried, int total);
    void onImportFinished(int outcome);
    QString userIniPath() const;
    int searchTimeoutMs() const;

    std::unique_ptr<Ui::DeviceManagerWidget> ui;

    CDeviceEditDlg *m_devDlg = nullptr;
    CModifyDeviceIP *m_modifyDeviceIPDlg = nullptr; // made on first use
    CShowDimenCode *m_devImagDlg = nullptr;
    CChoiceGroupdlg *m_choiceGroupInfo = nullptr;
    QCheckBox *cbSelectAllSearchDevices = nullptr;
    QCheckBox *cbSelectAllExistDevices = nullptr;
    CItemCBGroupDelegate *m_groupDelegate = nullptr;
    CItemModifyIPDelegate *m_modifyIpDelegate = nullptr;
    CItemDeviceNameDelegate *m_nameDelegate = nullptr;
    long m_groupID = 0;
    // The buttons and indicators of the added rows, by device id.
    CDeviceRowButtonsDelegate *m_rowButtons = nullptr;
    QProgressBar *m_importProgress = nullptr;
    QPushButton *m_importCancel = nullptr;
    // Last so it goes first: an import still running stops and its devices
    // are written before the page's parts go.
    std::unique_ptr<CDeviceListImport> m_import;
};
