// The "Video Analysis" page (type 76): whether a channel analyses its video,
// with which algorithm (perimeter alert, object care, video diagnosis or
// dome-camera tracking), the rule of that algorithm, edited in its rule
// dialog over a picture captured from the channel, and the linkage of the
// analysis alarm.
//
// Every algorithm item of the list carries its module type, so a channel
// that lacks an ability never shifts the others onto the wrong rule; while
// no item is current the record's module type goes back as it came.
#pragma once

#include "devconfig/alarm/calarmlinkpage.h"

#include <memory>

struct tagKestrin_VideoAnalyseConfig;
struct Kestrin_BALLCAMERA_COVER_S;
class CRegulationPainting;
class CRegulationGoods;
class CRegulationdiagnosis;
class CRegulationDomeCamera;
class CCheckGroupWidget;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;

// The page's controls, named as the style sheet and the tests know them.
struct CVideoAnalyseConfigForm {
    QGridLayout *gridLayout = nullptr;
    QCheckBox *checkBoxEnable = nullptr;
    QLabel *label = nullptr;
    QComboBox *comboBoxArithmetic = nullptr;
    QLabel *label_2 = nullptr;
    QToolButton *toolButtonPeriodSetting = nullptr;
    QLabel *label_3 = nullptr;
    QToolButton *toolButtonRegulationSetting = nullptr;
    QCheckBox *checkBoxEnableShowTraces = nullptr;
    QCheckBox *checkBoxEnableRegulation = nullptr;
    QLabel *label_4 = nullptr;
    QLineEdit *lineEditInterval = nullptr;
    QLabel *label_5 = nullptr;
    QLabel *labelAlarmOut = nullptr;
    CCheckGroupWidget *alarmOutFrame = nullptr;
    QLabel *labelDelayAlarmOut = nullptr;
    QLineEdit *lineEditAlarmOutDelay = nullptr;
    QLabel *labelSecondsAlarmOut = nullptr;
    QLabel *labelRecord = nullptr;
    CCheckGroupWidget *recordFrame = nullptr;
    QLabel *labelDelayRecord = nullptr;
    QLineEdit *lineEditRecordDelay = nullptr;
    QLabel *labelSecondsRecord = nullptr;
    QLabel *labelSnapshot = nullptr;
    CCheckGroupWidget *snapFrame = nullptr;
    QLabel *labelTour = nullptr;
    CCheckGroupWidget *tourFrame = nullptr;
    QLabel *labelPTZLink = nullptr;
    QComboBox *comboBoxPTZActivitionChannel = nullptr;
    QComboBox *comboBoxPTZActionOpr = nullptr;
    QLineEdit *lineEditPTZActivitionParam = nullptr;
    QLabel *labelShowMessage = nullptr;
    QComboBox *comboBoxShowMessage = nullptr;
    QLabel *labelSendEmail = nullptr;
    QComboBox *comboBoxSendEmail = nullptr;
    QLabel *labelWriteLog = nullptr;
    QComboBox *comboBoxWriteLog = nullptr;
    QLabel *labelBuzzer = nullptr;
    QComboBox *comboBoxBuzzer = nullptr;
    QLabel *labelFTP = nullptr;
    QComboBox *comboBoxFTP = nullptr;
    QLabel *labelPMS = nullptr;
    QComboBox *comboBoxPhoneReport = nullptr;
    QToolButton *toolButtonApply = nullptr;
    QToolButton *toolButtonOK = nullptr;
    QToolButton *toolButtonCancel = nullptr;

    void setupUi(QWidget *page);
};

class CVideoAnalyseConfig : public CAlarmLinkPage
{
    Q_OBJECT
public:
    explicit CVideoAnalyseConfig(QWidget *parent = nullptr);
    ~CVideoAnalyseConfig() override;

    CVideoAnalyseConfigForm *form() const { return ui.get(); }
    CRegulationPainting *perimeterDialog() const { return _regulationPainting; }
    CRegulationGoods *objectDialog() const { return _foodsRegulationSetting; }
    CRegulationdiagnosis *diagnosisDialog() const { return _diagnosisRegulationSetting; }
    CRegulationDomeCamera *domeCameraDialog() const { return _intelligentDomeCamera; }
    int channel() const { return m_Channel; }
    // The module type the current algorithm item stands for, -1 for none.
    int currentModuleType() const;

    // Shows or hides "Show traces" and enables or disables the linkage
    // controls: off while the dome camera tracks by itself.
    void ControlButtonDisplayEnable(bool on);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onGetStrRulePea();
    void onGetStrRuleOSC();
    void onGetStrRulwAVD();
    void onGetStrRulwBCT();
    void onEnableCheckStatusChanged(int state) override;
    void onFunctionChoice();
    void onArithmethisChoice(int index);
    void onRuleCapturepicType(QString path, int type);

signals:
    void ptzControllOrder(int nCommand, int nParam, int nWindow, int nStep, int nRule);
    void catchRulePicture(int nRule);
    void updateRuleCapturePic(QString path, int nRule);
    void updateRulePEACapturepic(QString path);
    void updateRuleOSACapturepic(QString path);
    void updateRuleBCTCapturepic(QString path);

private:
    void limitUi();
    void fillAlgorithms(int channel);
    // The channel's dome-camera masks; null for a channel the record has no
    // entry for.
    Kestrin_BALLCAMERA_COVER_S *domeCover() const;
    bool alarmOutDelayInRange();

    std::unique_ptr<CVideoAnalyseConfigForm> ui;
    tagKestrin_VideoAnalyseConfig *_config = nullptr;
    int m_Channel = -1;
    CRegulationPainting *_regulationPainting = nullptr;
    CRegulationGoods *_foodsRegulationSetting = nullptr;
    CRegulationdiagnosis *_diagnosisRegulationSetting = nullptr;
    CRegulationDomeCamera *_intelligentDomeCamera = nullptr;
};
