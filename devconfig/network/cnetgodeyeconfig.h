// The "God Eye" tab of the network window (type 29): access to the God Eye
// platform on or off, with a main and an extra server (address and port).
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetGodEyeConfig;
namespace Ui {
class CNetGodEyeConfig;
}

class CNetGodEyeConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetGodEyeConfig(QWidget *parent = nullptr);
    ~CNetGodEyeConfig() override;

    Ui::CNetGodEyeConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();

    Ui::CNetGodEyeConfig *ui = nullptr;
    tagKestrin_NetGodEyeConfig *_config = nullptr;
};
