// The "Wifi" tab of the network window (type 21): the device's wireless
// client settings (on or off, the network it joins, its key, DHCP or a
// fixed address) and a search for the access points around the device
// (type 22, through the configuration window), whose table picks the
// network to join.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include "records/netside.h"

#include <memory>
#include <optional>

class CAnswerWait;
class QModelIndex;
class QStandardItemModel;
namespace Ui {
class CNetWifiConfig;
}

class CNetWifiConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetWifiConfig(QWidget *parent = nullptr);
    ~CNetWifiConfig() override;

    Ui::CNetWifiConfig *form() const { return ui; }
    QStandardItemModel *accessPoints() const { return m_netAPModel; }
    // The access points of the latest search answer.
    char *searchBuffer() const { return reinterpret_cast<char *>(_searchDevices.get()); }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onNotifyUpdateResult(int nType, int nResult) override;
    void onstateChangedWifi(int state);
    void onstateChangedDHCP(int state);
    void onIndexChangedKeyType(int index);
    void onbtnSearch();
    void ongetSeviceWifiDevices(char *pConfig);
    void onClickedRow(const QModelIndex &index);

signals:
    // The window makes the library's search into `pBuffer`; *result is
    // what the library returned (0 when nobody made the call).
    void emitSearchWifiDevices(char *pBuffer, int *result);

protected:
    void saveTaken() override;

private:
    void limitUi();
    // The number of access points the search buffer holds (what the device
    // counted, within the buffer).
    int foundCount() const;
    void showKeyType(bool show);
    // The record's network name, encryption and key type in the form.
    void showRecordNetwork();
    // A search that brought no list (refused, failed or never answered):
    // the table is usable again and the operator is told.
    void searchFailed(int result);

    Ui::CNetWifiConfig *ui = nullptr;
    tagKestrin_DHCP_WIFI_CONFIG_INFO *_config = nullptr;
    QStandardItemModel *m_netAPModel = nullptr;
    int m_nLastKey = 1;
    std::unique_ptr<tagKestrin_NetWifiDeviceAll> _searchDevices;
    // The search on its way: the library fills a buffer of its own, which
    // may outlive the page; its answer is copied into _searchDevices.  A
    // search with no answer within the window's time limit ends as failed.
    CAnswerWait *m_search = nullptr;
    // The key type the record's network showed: the record's value goes
    // back unless the operator changes it.
    int m_shownKey = 1;
    // The access point chosen in the table, copied when clicked: the buffer
    // may be refilled by a later search before the save.  Forgotten by every
    // load and search.
    std::optional<tagKestrin_NetWifiDevice> m_chosenAP;
};
