// The camera masking tab of the video detection page (type 48): whether the
// alarm for a covered or blinded camera is armed, how sensitive it is and
// what it links.
#pragma once

#include "calarmlinkpage.h"

struct tagKestrin_BlindDetectConfig;
namespace Ui {
class CVDBlindDetect;
}

class CVDBlindDetect : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CVDBlindDetect(QWidget *parent = nullptr);
    ~CVDBlindDetect() override;

    Ui::CVDBlindDetect *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    Ui::CVDBlindDetect *ui = nullptr;
    tagKestrin_BlindDetectConfig *_config = nullptr;
};
