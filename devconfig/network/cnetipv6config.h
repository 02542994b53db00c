// The "IPV6" tab of the network window (type 34): the device's link-local
// address, shown, and its IPv6 address, prefix length and gateway, which
// must lie in one network before they are saved.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_IPAddressV6;
namespace Ui {
class CNetIpv6Config;
}

class CNetIpv6Config : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetIpv6Config(QWidget *parent = nullptr);
    ~CNetIpv6Config() override;

    Ui::CNetIpv6Config *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    Ui::CNetIpv6Config *ui = nullptr;
    tagKestrin_IPAddressV6 *_config = nullptr;
};
