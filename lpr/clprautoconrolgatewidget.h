// Whether a plate camera lifts the barrier gate by itself for entering and
// for leaving vehicles (function 6).  Reads the record each time it is
// shown; Apply writes it, once a read for the camera and channel it stands
// for succeeded.
#pragma once

#include "lprfunctionexchange.h"
#include "records/lprconfig.h"

#include <QWidget>
#include <memory>

namespace Ui {
class CLPRAutoConrolGateWidget;
}

class CLPRAutoConrolGateWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPRAutoConrolGateWidget(QWidget *parent = nullptr);
    ~CLPRAutoConrolGateWidget() override;

    void initData(long lDeviceID, int nChannel);
    Ui::CLPRAutoConrolGateWidget *form() const { return ui.get(); }

public slots:
    void onBtnApply();
    void onUpdateGetAutoControlGateConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetAutoControlGateConfig(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tells a save's outcome: its answer, or what reading its record back showed.
    void savedResult(long lDeviceID, int nChannel, int nResult);
    std::unique_ptr<Ui::CLPRAutoConrolGateWidget> ui;
    tagKestrin_LprAutoContrlGate m_lprAutoControlGate{};
    LprFunctionExchange m_exchange;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
};
