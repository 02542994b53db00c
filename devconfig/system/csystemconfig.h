// General settings of a device (configuration type 39): time zone, the
// device's date and time with daylight saving time, date and time formats,
// the language of the device's menus, what it does when its disk is full,
// its video standard and its standby time.  The shown time runs on by
// itself, one second per tick, from the last reply or the user's entry.
#pragma once

#include "cconfigpagebase.h"

#include <QMutex>
#include <memory>

class QTimer;
struct tagKestrin_GeneralConfig;

namespace Ui {
class CSystemConfig;
}

class CSystemConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CSystemConfig(QWidget *parent = nullptr);
    ~CSystemConfig() override;

    void limitUi();

public slots:
    void onSaveConfig() override;
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    // Opens the daylight-saving dialog on the record's two points.
    void onBtnDstSetting();
    void onEnableDst(int state);
    // The clock tick.
    void onUpdateDateTime();

private:
    void fillLanguages();
    void fillVideoStandards();

    std::unique_ptr<Ui::CSystemConfig> ui;
    tagKestrin_GeneralConfig *_config = nullptr;
    QTimer *m_timer = nullptr;
    QMutex m_timeMutex;
};
