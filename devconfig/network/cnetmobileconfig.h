// The "Mobile" tab of the network window (type 19): the device's mobile
// monitoring service on or off and its port.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetMoblieConfig;
namespace Ui {
class CNetMobileConfig;
}

class CNetMobileConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetMobileConfig(QWidget *parent = nullptr);
    ~CNetMobileConfig() override;

    Ui::CNetMobileConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onstateChanged(int state);

private:
    void limitUi();

    Ui::CNetMobileConfig *ui = nullptr;
    tagKestrin_NetMoblieConfig *_config = nullptr;
};
