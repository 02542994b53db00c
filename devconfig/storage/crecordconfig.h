// The device's recording of one channel, or of every channel at once ("ALL",
// channel -1; configuration type 37): record file length, pre-record time,
// mode, week plan of record types, redundancy and recording to SD and USB.
#pragma once

#include "cweekplanpage.h"

struct tagKestrin_RecordSetting_Config;
class QCheckBox;
class QLineEdit;

class CRecordConfig : public CWeekPlanPage
{
    Q_OBJECT
public:
    explicit CRecordConfig(QWidget *parent = nullptr);

    QCheckBox *redundancyBox() const { return checkBoxEnableReduce; }
    QCheckBox *sdBox() const { return checkBoxEnableSD; }
    QCheckBox *usbBox() const { return checkBoxEnableUSB; }
    QLineEdit *recordLength() const { return lineEditRecordLen; }
    QLineEdit *preRecord() const { return lineEditPreRecord; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // Refuses an empty or zero record length; saves and goes back otherwise.
    void onOK();

protected:
    int32_t *modeField() override;

private:
    tagKestrin_RecordSetting_Config *_config = nullptr;
    QCheckBox *checkBoxEnableReduce = nullptr;
    QCheckBox *checkBoxEnableSD = nullptr;
    QCheckBox *checkBoxEnableUSB = nullptr;
    QLineEdit *lineEditRecordLen = nullptr;
    QLineEdit *lineEditPreRecord = nullptr;
};
