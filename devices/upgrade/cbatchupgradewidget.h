// The batch upgrade page (function 48): one firmware file for any number of
// ticked devices of the local device list, followed per device through its
// upgrade states with a progress bar and a result text.  The rows are the
// shared batch-upgrade model of CModelManager.
#pragma once

#include "shell/cdropwidget.h"

#include <QList>
#include <memory>

namespace Ui {
class CBatchUpgradeWidget;
}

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
    // Marks every row of the last run failed with the given reason.
    void failRun(const QString &reason);

    std::unique_ptr<Ui::CBatchUpgradeWidget> ui;
    bool m_bCheckBoxChanged = true;
    QList<long> m_listUpgradeDevices;
    std::unique_ptr<long[]> m_lDeviceID;
    qsizetype m_deviceIdCapacity = 0; // ids m_lDeviceID holds
};
