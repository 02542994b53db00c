// The blur check alarm of a channel (type 73): whether the device watches
// the channel's picture for blur (a defocused or covered lens), how often
// and at which level it checks, and what the alarm links.
#pragma once

#include "csmartalarmpage.h"

struct tagKestrin_BlurCheckAlarm_Config;
namespace Ui {
class CBlurCheckAlarmConfig;
}

class CBlurCheckAlarmConfig : public CSmartAlarmPage
{
    Q_OBJECT
public:
    explicit CBlurCheckAlarmConfig(QWidget *parent = nullptr);
    ~CBlurCheckAlarmConfig() override;

    Ui::CBlurCheckAlarmConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // Enables the check frequency for a state other than 0.
    void onStateChanged(int state);

private:
    Ui::CBlurCheckAlarmConfig *ui = nullptr;
    tagKestrin_BlurCheckAlarm_Config *_config = nullptr;
};
