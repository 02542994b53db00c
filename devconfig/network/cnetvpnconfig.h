// The "VPN" tab of the network window (type 33): the device's VPN client on
// or off, its account, and its server: by address for an ordinary VPN, by
// server name and port (shown only) for an OpenVPN client.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetVPNConfig;
namespace Ui {
class CNetVPNConfig;
}

class CNetVPNConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetVPNConfig(QWidget *parent = nullptr);
    ~CNetVPNConfig() override;

    Ui::CNetVPNConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();
    // The rows of an OpenVPN client (server name and port) or of an
    // ordinary one (the server address).
    void showOpenVpn(bool openVpn);

    Ui::CNetVPNConfig *ui = nullptr;
    tagKestrin_NetVPNConfig *_config = nullptr;
};
