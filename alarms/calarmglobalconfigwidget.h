// The program-wide alarm switches: for each alarm type whether alarms of that
// type are received and whether they sound, and a button to listen to each
// type's sound.  The boxes are reloaded from the settings on every show.
#pragma once

#include "ui_calarmglobalconfigwidget.h"

#include <QWidget>
#include <array>
#include <memory>

class CAlarmSound;
class QCheckBox;
class QLineEdit;
class QToolButton;

class CAlarmGlobalConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CAlarmGlobalConfigWidget(QWidget *parent = nullptr);
    ~CAlarmGlobalConfigWidget() override;

    static constexpr int kRows = 9;

public slots:
    void onApply();
    void onPlaySoundMD();
    void onPlaySoundVL();
    void onPlaySoundBD();
    void onPlaySoundIOAlarm();
    void onPlaySoundVA();
    void onPlaySoundDE();
    void onPlaySoundDF();
    void onPlaySoundFD();
    void onPlaySoundHumanDetect();
    void onBrowseSoundMD();
    void onBrowseSoundVL();
    void onBrowseSoundBD();
    void onBrowseSoundIOAlarm();
    void onBrowseSoundDF();
    void onBrowseSoundFD();
    void onBrowseSoundDE();
    void onBrowseSoundHumanDetect();
    void onAlarmRecordStateChanged(int state);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Row
    {
        QCheckBox *type;
        QCheckBox *sound;
        QLineEdit *file;
        QToolButton *browse;
        QToolButton *play;
    };
    Row row(int index) const;
    void fixSizes();
    void play(int index);
    void browse(int index);

    Ui_CAlarmGlobalConfigWidget ui;
    // One sound per row: a second Play restarts that row's sound, the other
    // rows keep sounding.
    std::array<std::unique_ptr<CAlarmSound>, kRows> m_sounds;
};
