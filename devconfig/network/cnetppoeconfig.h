// The "PPPoE" tab of the network window (type 11): dial-up on or off, its
// account name and password, and the address the dial-up obtained, shown
// only.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetPPPoEConfig;
namespace Ui {
class CNetPPOEConfig;
}

class CNetPPOEConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetPPOEConfig(QWidget *parent = nullptr);
    ~CNetPPOEConfig() override;

    Ui::CNetPPOEConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);

private:
    void limitUi();

    Ui::CNetPPOEConfig *ui = nullptr;
    tagKestrin_NetPPPoEConfig *_config = nullptr;
};
