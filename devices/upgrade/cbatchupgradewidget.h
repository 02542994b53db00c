// The batch upgrade page (function 48): one firmware file for any number of
// ticked devices of the local device list, followed per device through its
// upgrade states with a progress bar and a result text.  The rows are the
// shared batch-upgrade model of CModelManager.
//
// A run is one request of the gateway's door: it ends when every device of
// it has reported its final state (success or failure) or when the library
// reports the end of the whole run, whichever comes first; a run refused at
// once, or without a word for a whole time limit, is told, and the devices
// still without a final state are marked failed.  Upgrade comes back on
// every end.  Reports that come after their run ended are let go.
#pragma once

#include "shell/cdropwidget.h"

#include <QList>
#include <QSet>
#include <memory>

namespace Ui {
class CBatchUpgradeWidget;
}
struct CRequestEnd;

class CBatchUpgradeWidget : public CDropWidget
{
    Q_OBJECT
public:
    // The size the id buffer starts with; a run with more ticked rows
    // grows it, so every ticked row is upgraded.
    static constexpr int kMaxRunDevices = 1024;
    // Longest firmware path the page accepts, in characters.
    static constexpr int kMaxPathChars = 256;

    explicit CBatchUpgradeWidget(QWidget *parent = nullptr);
    ~CBatchUpgradeWidget() override;

    // Ids of the devices of the last started run, in row order.
    const QList<long> &upgradeDevices() const { return m_listUpgradeDevices; }

    // Widths of columns 0-6 for a table of the given width (unscaled).
    static QList<int> columnWidths(int tableWidth);
    // The text shown for an upgrade state, empty for an unknown state.
    static QString stateText(int state);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void onBtnUpgradeFileBroswe();
    void onBtnUpgrade();
    void onComboBoxGroupCurrentIndexChanged(int index);
    void onSelectAllChanged(int state);
    void onSelectAllIPCChanged(int state);
    void onSelectAllDVRChanged(int state);
    void onSelectAllNVRChanged(int state);
    void onUpdateDeviceBatchUpgradeProgress(long deviceId, long a, int kind, int progress, int state, int result);

private:
    void initGroupList();
    void limitUi();
    // Takes a path the operator chose: empty changes nothing, too long is refused.
    void takeUpgradeFile(const QString &path);
    // Unchecks the other select boxes when one is ticked.
    void uncheckOthers(int state, const QList<class QCheckBox *> &others);
    // Marks the rows of the given devices failed with the given reason.
    void failRows(const QList<long> &devices, const QString &reason);
    // The run ended: Upgrade comes back, and what no device told is told.
    void runEnded(const CRequestEnd &end);
    // A device's report on its row (and a notice for a final state).
    void showReport(long deviceId, int progress, int state, int result);

    std::unique_ptr<Ui::CBatchUpgradeWidget> ui;
    bool m_bCheckBoxChanged = true;
    QList<long> m_listUpgradeDevices;
    std::unique_ptr<long[]> m_lDeviceID;
    qsizetype m_deviceIdCapacity = 0; // ids m_lDeviceID holds
    bool m_running = false;
    QSet<long> m_awaitingFinal; // devices of the running run without a final state
};
