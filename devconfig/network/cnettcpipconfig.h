// The "TCP/IP" tab of the network window (type 2): the device's wired
// address block, DNS servers, DHCP and address adaptation, its service
// ports, the transmission policy, high-speed download and the ONVIF
// password check.  The record is shared with the RTSP tab (type 12), which
// loads and saves its own copy.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <memory>

struct tagKestrin_NetworkConfig;
namespace Ui {
class CNetTCPIPConfig;
}

class CNetTCPIPConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetTCPIPConfig(QWidget *parent = nullptr);
    ~CNetTCPIPConfig() override;

    Ui::CNetTCPIPConfig *form() const { return ui; }

    // The notice for the first port conflict of a network record (empty
    // when there is none): a port the device keeps for itself, or two
    // services on one port; the ONVIF port counts only where the device
    // has ONVIF.  Only a conflict of a port the operator changed counts (one
    // that differs from `read`): what the device sent is never refused.
    static QString portConflict(const tagKestrin_NetworkConfig &record, const tagKestrin_NetworkConfig &read);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onNotifySavedResult(int nType, int nResult) override;
    void onEnableDHCP(int state);
    void onEnableADAP(int state);
    void onTCPPortChanged(const QString &text);
    void onHttpPortChanged(const QString &text);
    void onOnvifPortChanged(const QString &text);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void limitUi();
    // Whether the save on its way gives the device another address.
    bool movesTheAddress() const;
    bool CheckPortConflict(const tagKestrin_NetworkConfig &record);
    // Address, mask and gateway follow DHCP and address adaptation: either
    // one on leaves them to the device.
    void enableAddressBlock();
    void fillTransferPolicies();

    Ui::CNetTCPIPConfig *ui = nullptr;
    tagKestrin_NetworkConfig *_config = nullptr;
    // The record as last shown: an identical answer while the page is on
    // screen leaves the operator's edits alone.
    std::unique_ptr<tagKestrin_NetworkConfig> _OldConfig;
    bool m_shown = false;
};
