// The P2P identifier page (type 35): the device's UID for the peer-to-peer
// service, shown read-only.  The network window shows no tab for it.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetPlatformCommonCfg;
namespace Ui {
class CNetTutkConfig;
}

class CNetTutkConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetTutkConfig(QWidget *parent = nullptr);
    ~CNetTutkConfig() override;

    Ui::CNetTutkConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    Ui::CNetTutkConfig *ui = nullptr;
    tagKestrin_NetPlatformCommonCfg *_config = nullptr;
};
