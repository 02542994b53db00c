// The video detection page of the configuration window ("Video Detect" and
// "Smart alert"): a tab for each video alarm the bound device offers
// (motion detection, camera masking, video loss), over Apply, OK and Cancel.  The tabs are
// made the first time a device needs them and kept; the tab set is rebuilt
// only when the window shows the page for another device.  The pages read
// and save their own records; the container relays their channel changes
// and the captured pictures to and from the window.
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

class CVDBlindDetect;
class CVDMotionDetect;
class CVDVideoLoss;

class CVideoDetectConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CVideoDetectConfig(QWidget *parent = nullptr);

    CVDMotionDetect *motionDetectPage() const { return _vdMotionDetect; }
    CVDBlindDetect *blindDetectPage() const { return _vdBlindDetect; }
    CVDVideoLoss *videoLossPage() const { return _vdVideoLossDetect; }

    void setVisible(bool visible) override;

public slots:
    // Apply: saves the page of the current tab once its record was read.
    void onApply();
    // OK: saves as Apply does and goes back to the panel, also when the page
    // refused its input.
    void onOk();

signals:
    void updateConfigByChannelChanged(long lDeviceID, int nChannel);
    void catchPicture();
    void updateCapturePic(QString path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The tabs of the device bound now, when it is another than at the
    // last showing.
    void takeTabsOfDevice();

    CVDMotionDetect *_vdMotionDetect = nullptr;
    CVDBlindDetect *_vdBlindDetect = nullptr;
    CVDVideoLoss *_vdVideoLossDetect = nullptr;
    long _lastDeviceID = -1;
};
