// The dialog in which the operator adds a remote device to a digital channel
// of a recorder, or edits one: address, port, login, protocol, remote
// channel, stream, device kind and a name.  Each run asks the recorder what
// it offers (configuration type 64) and fills its lists and defaults when the
// answer comes; OK waits for that answer.  The lower half (the recorder's
// network search and its result table) is laid out here.
#pragma once

#include "shell/framelesswidget.h"

#include <memory>

class QModelIndex;
class QStandardItemModel;
struct tagKestrin_NetDecorderConfigV3;
struct tagKestrin_Digital_RemoteChannelConfig;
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

public slots:
    // The recorder's abilities (type 64) as the configuration window relays them.
    void onUpdateDeviceCofnig(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void onProtocolChanged(int index);
    void onbtnOK();
    void onbtnCancel();

signals:
    void searchStateChanged(bool searching);

private:
    void limitUi();
    // The state a new dialog starts from, taken again by every run.
    void resetForm();
    void showEntry();
    void fillSearchProtocols();
    void forgetRequest();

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
};
