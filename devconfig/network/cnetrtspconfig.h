// The "RTSP" tab of the network window (type 12): the device's RTSP server
// on or off and its port.  It loads and saves the network record in a
// buffer of its own; the ports of the other services it checks against are
// those of its own last answer.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetworkConfig;
namespace Ui {
class CNetRTSPConfig;
}

class CNetRTSPConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetRTSPConfig(QWidget *parent = nullptr);
    ~CNetRTSPConfig() override;

    Ui::CNetRTSPConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);
    void onPortChanged(int oldPos, int newPos);

private:
    void limitUi();
    bool CheckPortConflict(const tagKestrin_NetworkConfig &record);

    Ui::CNetRTSPConfig *ui = nullptr;
    tagKestrin_NetworkConfig *_config = nullptr;
};
