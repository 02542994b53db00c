// The dialog in which the operator adds a remote device to a digital channel
// of a recorder, or edits one: address, port, login, protocol, remote
// channel, stream, device kind and a name.  Each run asks the recorder what
// it offers (configuration type 64) and fills its lists and defaults when the
// answer comes; OK waits for that answer.  The lower half lets the recorder
// search the network behind it (type 65), lists what it found, takes a found
// device's address and port into the entry, and gives a found device a new
// address through the recorder (type 66, the "Net Set" dialog).
#pragma once

#include "shell/framelesswidget.h"

#include "kestrinclient.h"

#include <QMap>
#include <cstdint>
#include <memory>
#include <optional>

class QModelIndex;
class QStandardItemModel;
class CRemoteNetSetDlg;
struct CRequestEnd;
class QTimer;
struct tagKestrin_NetDecorderConfigV3;
struct tagKestrin_Digital_RemoteChannelConfig;
struct tagKestrin_NetDevList;
struct tagKestrin_NetworkCommon_V2;
struct tagKestrin_IPSetConfig;

// The network record of a device found in the list form: its name, address
// block, ports, protocol and MAC text; the target's other bytes stay.
void ConvNetComm(tagKestrin_NetworkCommon *target, const tagKestrin_NetworkCommon_V2 *source);
namespace Ui {
class CRemoteChannelDlg;
}

class CRemoteChannelDlg : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CRemoteChannelDlg(QWidget *parent = nullptr, int nDlgType = 0);
    ~CRemoteChannelDlg() override;

    // Prepares one run: the entry to edit (copied; null for a new entry, which
    // gets row number nNum), the recorder and the digital channel.  Asks the
    // recorder for its abilities; the form is filled when they arrive.
    void setDigitalInfo(const tagKestrin_NetDecorderConfigV3 *pConfig, int nNum, int, long lDeviceID, int nChannel);
    // The entry as OK stored it.
    tagKestrin_NetDecorderConfigV3 getNetDecorderConfig() const;

    Ui::CRemoteChannelDlg *form() const { return ui.get(); }
    QStandardItemModel *deviceModel() const { return m_DeviceModel; }
    // Whether the recorder's answer for this run has filled the form.
    bool abilitiesArrived() const { return m_bArrived; }
    CRemoteNetSetDlg *netSetDialog() const { return m_remoteNetSetDlg; }
    // The buffer of the search on its way, or null.
    char *pendingSearch() const { return m_search; }
    // The last address change sent, and the network record kept from the
    // last one the device took.
    const tagKestrin_IPSetConfig &lastAddressChange() const { return *_IpSetCfg; }
    const tagKestrin_NetworkCommon &keptNetwork() const { return *_oldConfig; }

public slots:
    // The recorder's abilities (type 64) as the configuration window relays them.
    void onUpdateDeviceCofnig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void onProtocolChanged(int index);
    void onbtnOK();
    void onbtnCancel();
    // The lower half: the search, its answer, a found device taken into the
    // entry, and the address change with its result.
    void onbtnSearch();
    void onUpdateSearchDevice(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult, int nSize);
    void onClickedRow(const QModelIndex &index);
    void onbtnSetNetConfig();
    // A read of the device that failed (the window's notice of a failed
    // answer, which names only the type): the record read or the search of
    // this dialog on its way ends with the failure told.
    void onReadFailed(int nType, int nResult);

signals:
    // True when a search is sent, false when its answer is taken.
    void searchStateChanged(bool searching);

private:
    void limitUi();
    // The state a new dialog starts from, taken again by every run.
    void resetForm();
    void showEntry();
    void fillSearchProtocols();
    void forgetRequest();
    void forgetSearch();
    // A read of this dialog that was refused or got no answer within the
    // configuration window's time limit: the operator is told.
    void tellReadFailed(const QString &what, int result);
    void showListAnswer(const char *answer, int size);
    void showOlderAnswer(const char *answer, int size);
    void appendRow(const tagKestrin_NetworkCommon &device, const QString &sn);
    // The found device of the list at `row`, or null.
    tagKestrin_NetworkCommon_V2 *listed(int row) const;
    // The older form's record at `row` of the table, or null.
    const tagKestrin_NetworkCommon *olderAt(int row) const;
    int listedCount() const;
    void selectProtocol(int protocol);
    // An address change sent: the run and the search it was made in, the
    // row of the device, the address it gives and the network record the
    // address dialog made of it.
    struct AddressChange {
        int run = 0;
        int search = 0;
        int row = -1;
        Kestrin_IPAddress moved{};
        std::shared_ptr<const tagKestrin_NetworkCommon> network;
    };
    void addressChanged(const AddressChange &change, const CRequestEnd &end);

    long _lDeviceID = 0;
    int _nChannel = 0;
    int _nDlgType = 0;
    int m_nNum = -1;
    std::unique_ptr<Ui::CRemoteChannelDlg> ui;
    QStandardItemModel *m_DeviceModel = nullptr;
    std::unique_ptr<tagKestrin_Digital_RemoteChannelConfig> _config;
    std::unique_ptr<tagKestrin_NetDecorderConfigV3> m_pNetConfig;
    // The buffer of this run's request, until its answer is taken.
    char *m_request = nullptr;
    bool m_bArrived = false;
    bool m_bSearchbyDev = false;
    int m_nSelectIndex = -1;
    int m_nLastIndex = -1;

    // The last list the recorder found (list form), kept between runs.
    std::unique_ptr<tagKestrin_NetDevList> _devicesList;
    // The network record kept from the last address change.
    std::unique_ptr<tagKestrin_NetworkCommon> _oldConfig;
    // The last address change sent.
    std::unique_ptr<tagKestrin_IPSetConfig> _IpSetCfg;
    // The search on its way: its buffer (answer buffers keep it until the
    // answer) and the size asked with.
    char *m_search = nullptr;
    int m_searchSize = 0;
    // The time limits of the request and the search on their way.
    QTimer *m_requestTimer = nullptr;
    QTimer *m_searchTimer = nullptr;
    // Older form: the found records by address, as one signed number.
    QMap<int32_t, tagKestrin_NetworkCommon> m_DevicesMap;
    // The clicked record of the older form.
    std::optional<tagKestrin_NetworkCommon> _deviceNetCom;
    CRemoteNetSetDlg *m_remoteNetSetDlg = nullptr;
    QString m_strUpdateIP;
    // The dialog's runs and the searches made, counted.
    int m_run = 0;
    int m_searchRun = 0;
    // Address changes waiting for their end.
    int m_addressChanges = 0;
};
