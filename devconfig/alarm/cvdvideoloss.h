// The video loss tab of the video detection page (type 49): whether the
// alarm for a channel that lost its signal is armed and what it links.
#pragma once

#include "calarmlinkpage.h"

struct tagKestrin_VideoLossDetectConfig;
namespace Ui {
class CVDVideoLoss;
}

class CVDVideoLoss : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CVDVideoLoss(QWidget *parent = nullptr);
    ~CVDVideoLoss() override;

    Ui::CVDVideoLoss *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    Ui::CVDVideoLoss *ui = nullptr;
    tagKestrin_VideoLossDetectConfig *_config = nullptr;
};
