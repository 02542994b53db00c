// The video diagnosis rule dialog: a sensitivity level and nine detection
// switches over a working copy of the rule.  The owner loads it with
// setGainDataValue and reads the copy back on getStrRuleAVD().  It cannot be
// dragged.
#pragma once

#include "kestrinclient.h"
#include "shell/framelesswidget.h"

#include <memory>

namespace Ui {
class CRegulationdiagnosis;
}

class CRegulationdiagnosis : public CBoxDialog
{
    Q_OBJECT
public:
    explicit CRegulationdiagnosis(QWidget *parent = nullptr);
    ~CRegulationdiagnosis() override;

    // Loads the working copy (zeros for a null rule); showAll offers all
    // nine switches, otherwise only scene change.
    void setGainDataValue(const tagKestrin_AVD_RULE_S *rule, bool showAll);
    const tagKestrin_AVD_RULE_S *diagnosisSetting() const { return m_diagnosisSetting.get(); }

signals:
    void getStrRuleAVD();

public slots:
    void onbtnOK();
    void onbtnCancel();

private:
    void limitUi();

    std::unique_ptr<tagKestrin_AVD_RULE_S> m_diagnosisSetting;
    std::unique_ptr<Ui::CRegulationdiagnosis> ui;
};
