// Alarm inputs and outputs in one page: an alarm input tab and an alarm
// output tab over Apply, OK and Cancel.  Each show builds both tabs afresh
// (the pages read their records again); the pages they replace go.
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

#include <QPointer>

class CAlarmInputConfig;
class CAlarmOutputConfig;

class CAlarmIOConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CAlarmIOConfig(QWidget *parent = nullptr);

    CAlarmInputConfig *inputPage() const { return m_input; }
    CAlarmOutputConfig *outputPage() const { return m_output; }

public slots:
    // Apply: saves the page of the current tab once its record was read.
    void onApply();
    // OK: saves as Apply does and goes back to the panel, also when the page
    // refused its input.
    void onOk();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<CAlarmInputConfig> m_input;
    QPointer<CAlarmOutputConfig> m_output;
};
