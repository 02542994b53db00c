// Alarm prompt settings, kept in the logged-in user's settings file under
// "AlarmSoundPath": a sound file for each of six alarm kinds, with a file
// chooser and a "Listen" button each, the linked video stream and the loop
// flag.  No window opens this page yet.
#pragma once

#include <QWidget>
#include <memory>

class CAlarmSound;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CAlarmPromptConfig : public QWidget
{
    Q_OBJECT
public:
    explicit CAlarmPromptConfig(QWidget *parent = nullptr);
    ~CAlarmPromptConfig() override;

public slots:
    void onOpenCameraMaskingFilePath();
    void onOpenMotionDetectFilePath();
    void onOpenVideoLossFilePath();
    void onOpenDiskFullFilePath();
    void onOpenDiskErrorFilePath();
    void onOpenExternalFilePath();
    void onListenSoundCameraMasking();
    void onListenSoundMotionDetect();
    void onListenSoundVideoLoss();
    void onListenSoundDiskFull();
    void onListenSoundDiskError();
    void onListenSoundExternal();
    void onApply();
    void onsettingDefault();

private:
    enum Kind { CameraMasking, MotionDetect, VideoLoss, DiskFull, DiskError, External, KindCount };

    void buildForm();
    void load();
    void choose(Kind kind);
    void listen(Kind kind);
    QLineEdit *field(Kind kind) const;

    QComboBox *_linkvideotypeComboBox = nullptr;
    QCheckBox *_openvideoCheckBox = nullptr;
    QCheckBox *_loopplayCheckBox = nullptr;
    QLineEdit *_CameraMaskingLineEdit = nullptr;
    QLineEdit *_MotionDetectLineEdit = nullptr;
    QLineEdit *_VideoLossLineEdit = nullptr;
    QLineEdit *_DiskFullLineEdit = nullptr;
    QLineEdit *_DiskErrorLineEdit = nullptr;
    QLineEdit *_ExternalLineEdit = nullptr;

    // The sound being listened to; a new "Listen" replaces it.
    std::unique_ptr<CAlarmSound> m_sound;
};
