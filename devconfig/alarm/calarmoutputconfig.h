// The alarm output page (type 51): the mode of each of up to eight alarm
// outputs (relays) of a device, automatic, manual or closed, in columns of
// radio buttons, with an all column that sets every output at once and a
// display of which outputs are active now.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
struct tagKestrin_AlarmOutputConfig;
namespace Ui {
class CAlarmOutputConfig;
}

class CAlarmOutputConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    static constexpr int kMaxOutputs = 8;

    explicit CAlarmOutputConfig(QWidget *parent = nullptr);
    ~CAlarmOutputConfig() override;

    Ui::CAlarmOutputConfig *form() const { return ui; }
    QRadioButton *modeButton(int output, int mode) const;

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    // Saves, and goes back to the panel whether the save went out or not.
    void onOK();
    void onApply();
    void onAutoAllToggled(bool checked);
    void onManualAllToggled(bool checked);
    void onCloseAllToggled(bool checked);
    void onAutoBtnToggled(bool checked);
    void onManualBtnToggled(bool checked);
    void onCloseBtnToggled(bool checked);

private:
    void limitUi();
    void setColumn(const QList<QRadioButton *> &column, bool checked, QRadioButton *all);
    void updateAll(const QList<QRadioButton *> &column, QRadioButton *all);

    Ui::CAlarmOutputConfig *ui = nullptr;
    tagKestrin_AlarmOutputConfig *_config = nullptr;
    QList<QRadioButton *> listRadioButtonAuto;
    QList<QRadioButton *> listRadioButtonManual;
    QList<QRadioButton *> listRadioButtonClose;
    QList<QCheckBox *> listCheckBox;
    QList<QLabel *> listLabel;
    QList<QButtonGroup *> m_groups;
    // The output count of the last record shown; 0 while none in 1..8 was.
    int m_outputs = 0;
};
