// The "UPNP" tab of the network window (type 20): the device's UPnP port
// mapping on or off, and the ports the mapping obtained on the router,
// shown only.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetUPNPConfig;
namespace Ui {
class CNetUPNPConfig;
}

class CNetUPNPConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetUPNPConfig(QWidget *parent = nullptr);
    ~CNetUPNPConfig() override;

    Ui::CNetUPNPConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    Ui::CNetUPNPConfig *ui = nullptr;
    tagKestrin_NetUPNPConfig *_config = nullptr;
};
