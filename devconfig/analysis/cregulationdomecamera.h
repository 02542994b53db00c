// The dome-camera tracking rule dialog: tracking on or off, speed, target
// size, change-ratio limit and the kind of tracking, at a watch preset (with
// the mask rectangles of "Regional Block") or along a cruise line of up to
// twenty presets with their intervals.  It edits its own copies of the rule
// and of the channel's masks; the owner loads them with
// setGainDomeCameraDataValue and reads them back on getStrRuleBCT().
//
// Values the lists cannot show (a cruise line beyond six, a speed beyond
// "slow" ...) leave their list without a current item and go back as read;
// the table, Add, Delete and the preset list only ever touch places 0..19
// of lines 0..5.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <memory>

class CDomeCameraPresetPoint;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

// The dialog's controls, named as the style sheet and the tests know them.
struct CRegulationDomeCameraForm {
    QGridLayout *gridLayout = nullptr;
    QCheckBox *checkBoxEnable = nullptr;
    QLabel *labelTrackSpeed = nullptr;
    QComboBox *comboBoxTrackSpeed = nullptr;
    QLabel *label = nullptr;
    QComboBox *comboBoxTargetSize = nullptr;
    QLabel *label_9 = nullptr;
    QComboBox *comboBoxChangedLimet = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *comboBoxType = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *comboBoxOverTime = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *comboBoxKeepWatch = nullptr;
    QPushButton *pushButton = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *comboBoxCruise = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *comboBoxPreset = nullptr;
    QLabel *label_7 = nullptr;
    QLineEdit *lineEditTime = nullptr;
    QTableView *tableView = nullptr;
    QPushButton *pushButtonAdd = nullptr;
    QPushButton *pushButtonDelete = nullptr;
    QPushButton *pushButtonOk = nullptr;
    QPushButton *pushButtonCancel = nullptr;

    void setupUi(QDialog *dialog);
};

class CRegulationDomeCamera : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kGotoPoint = 19;
    static constexpr int kDomePicture = 4;

    explicit CRegulationDomeCamera(QWidget *parent = nullptr);
    ~CRegulationDomeCamera() override;

    // Loads the dialog's copies; a null rule leaves it as it was.  `target`
    // is handed on with the PTZ order of "Regional Block".
    void setGainDomeCameraDataValue(const tagKestrin_BCT_RULE_S *rule, long target,
                                    const Kestrin_BALLCAMERA_COVER_S *cover);
    void showPresetPointInfo();
    // true: preset tracking controls, false: cruise tracking controls.
    void onEnableAllControl(bool preset);

    const tagKestrin_BCT_RULE_S *rule() const { return m_IntelDemoBct.get(); }
    const Kestrin_BALLCAMERA_COVER_S *coverage() const { return m_BallCameraTrackParam.get(); }
    CDomeCameraPresetPoint *presetPointDialog() const { return _domeCameraPresetPoint; }
    CRegulationDomeCameraForm *form() const { return ui.get(); }
    QStandardItemModel *presetModel() const { return m_PresetModel; }
    int cruiseLine() const { return m_cruiseLen; }

signals:
    void catchRulePicture(int nRule);
    void updateCapturePic(QString path);
    void ptzControllOrder(int nCommand, int nParam, int nTarget, int nStep, int nRule);
    void getStrRuleBCT();

public slots:
    void onComboBoxTypeChanged(int index);
    void onComboBoxCruiseChanged(int index);
    void onSavePresetPointInfo();
    void onComboBoxPresetChanged(int index);
    void onAddPresetPoint();
    void onDeletaDataRow();
    void onOpenPresetPointSetting();
    void onUpdateCapturePic(QString path);
    void onSaveDomeConfigInfo();

private:
    void limitUi();
    // The current cruise line's places, null while no line is chosen.
    tagKestrin_CruisePresePointParam *currentLine() const;

    std::unique_ptr<CRegulationDomeCameraForm> ui;
    std::unique_ptr<tagKestrin_BCT_RULE_S> m_IntelDemoBct;
    std::unique_ptr<Kestrin_BALLCAMERA_COVER_S> m_BallCameraTrackParam;
    CDomeCameraPresetPoint *_domeCameraPresetPoint = nullptr;
    QStandardItemModel *m_PresetModel = nullptr;
    int m_cruiseLen = 0;
    long m_DeviceID = 0;
};
