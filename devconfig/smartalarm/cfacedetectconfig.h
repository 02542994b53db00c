// The face detection alarm of a channel (type 74): whether the alarm is
// armed, the area in which the device looks for faces (a rectangle dragged
// over a picture captured from the channel), the event interval and what
// the alarm links.  The Sensitivity list is bound to no field of the
// record.
#pragma once

#include "csmartalarmpage.h"

struct tagKestrin_FaceDetectConfig;
class CFaceDetectSelectAreaConfig;
namespace Ui {
class CFaceDetectConfig;
}

class CFaceDetectConfig : public CSmartAlarmPage
{
    Q_OBJECT
public:
    explicit CFaceDetectConfig(QWidget *parent = nullptr);
    ~CFaceDetectConfig() override;

    Ui::CFaceDetectConfig *form() const { return ui; }
    CFaceDetectSelectAreaConfig *areaDialog() const { return _selectAreaWidget; }

signals:
    // Asks for a picture of the channel being configured; the answer comes
    // back to onUpdateCapturePic.
    void catchPicture();

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // The Detect Area "Setting" button.
    void onBtnLprInfoSetting();
    // A captured picture: opens the area dialog on it while this page shows
    // and the dialog is closed.
    void onUpdateCapturePic(const QString &path);

private:
    Ui::CFaceDetectConfig *ui = nullptr;
    tagKestrin_FaceDetectConfig *_config = nullptr;
    CFaceDetectSelectAreaConfig *_selectAreaWidget = nullptr;
};
