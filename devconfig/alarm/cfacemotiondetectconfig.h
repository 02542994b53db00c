// The face detection alarm page of one channel (type 344): whether the alarm
// is armed, the channels it tours, the PTZ action of each channel, the week
// schedule and the on/off reactions.  The record keeps the device's
// detection parameters, which go back as they came.
#pragma once

#include "calarmlinkpage.h"

struct tagKestrin_FaceMotionDetectConfig;
namespace Ui {
class CFaceMotionDetectConfig;
}

class CFaceMotionDetectConfig : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CFaceMotionDetectConfig(QWidget *parent = nullptr);
    ~CFaceMotionDetectConfig() override;

    Ui::CFaceMotionDetectConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    tagKestrin_FaceMotionDetectConfig *_config = nullptr;
    Ui::CFaceMotionDetectConfig *ui = nullptr;
};
