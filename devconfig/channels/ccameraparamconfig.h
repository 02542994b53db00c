// The "Camera Param" page (type 45): the image settings of the bound camera
// channel (exposure, day/night, white balance, gain, wide dynamic range,
// noise levels, IR-cut, LDC, clear fog, fisheye and the on/off switches),
// offered and written back as the record's support flags, the camera's
// ability and the device's capabilities allow.  For a camera it also sends
// debug texts (types 348 and 349) on the device as a whole.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QString>

class CAnswerWait;
struct tagKestrin_CameraParamConfig;
struct tagKestrin_CameraAbility;
namespace Ui {
class CCameraParamConfig;
}

class CCameraParamConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CCameraParamConfig(QWidget *parent = nullptr);
    ~CCameraParamConfig() override;

    Ui::CCameraParamConfig *form() const { return ui; }

    // The manual exposure times of the ability, longest first, in place:
    // the first `count` entries, `count` bounded by the list.  Returns how
    // many were sorted.
    static int sortSpeeds(tagKestrin_CameraAbility &ability);
    // Milliseconds as typed into an exposure time field, in microseconds.
    static int exposureMicroseconds(const QString &text);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onSliderValueChangedDNCT(int value);
    void onSliderValueChangedAE(int value);
    void onSliderValueChangedSP(int value);
    void onSliderValueChangedLDC(int value);
    void onCurrentIndexChangedScene(int index);
    void onCurrentIndexAGC(int index);
    void onCurrentIndexWideDynamic(int index);
    void onCurrentIndexClearFogChanged(int index);
    void onCurrentIndexDayNightModeChanged(int index);
    void onLeExposureModeTimeChanged();
    void on_btnSend_clicked();
    void on_btnSave_clicked();
    // The result of a debug text write.
    void onDebugSaved(long lDeviceID, int nChannel, int nType, int nResult);

private:
    void limitUi();
    // Writes a debug text (type 348 or 349) on the device as a whole and
    // waits for its result.
    void sendDebug(int type, char *bytes, int size);
    void debugFailed(int result);
    // A debug text's result, told.
    void debugAnswered(int type, int result);
    void fillLists();
    // Writes the controls into the record of the bound channel and sends it;
    // false when the input is wrong or the channel has no entry.
    bool onSaveCameraConfig();
    // The bound channel when the record has an entry for it, else -1.
    static int boundEntry();
    bool capability(int otherFunction) const;
    void showDayNightRow(int mode);
    void fillExposureList();
    void fillSceneList(int appType);

    Ui::CCameraParamConfig *ui = nullptr;
    tagKestrin_CameraParamConfig *_config = nullptr;
    QString m_strDayNightMode[7];
    CAnswerWait *m_debugWait = nullptr; // debug texts waiting for their result
};
