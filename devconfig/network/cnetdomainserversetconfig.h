// The "Domain Server" tab of the network window (type 28): the heartbeat
// registration with a domain server on or off, the server's name and port,
// the heartbeat interval and the login.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetQeltHeartbeatConfig;
namespace Ui {
class CNetDomainServerSetConfig;
}

class CNetDomainServerSetConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetDomainServerSetConfig(QWidget *parent = nullptr);
    ~CNetDomainServerSetConfig() override;

    Ui::CNetDomainServerSetConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();

    Ui::CNetDomainServerSetConfig *ui = nullptr;
    tagKestrin_NetQeltHeartbeatConfig *_config = nullptr;
    // The interval as the record filled the "Heart" field.
};
