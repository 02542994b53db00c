// What a plate camera's LED screen shows besides its texts (function 8):
// free parking places or an amount, on which line, at which interval.
// Reads the record each time it is shown; Apply writes it, once a read for
// the camera and channel it stands for succeeded.
#pragma once

#include "lprfunctionexchange.h"
#include "records/lprconfig.h"

#include <QWidget>
#include <memory>

namespace Ui {
class CLPRLedShowWidget;
}

class CLPRLedShowWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPRLedShowWidget(QWidget *parent = nullptr);
    ~CLPRLedShowWidget() override;

    void initData(long lDeviceID, int nChannel);
    void onShowConfig();
    Ui::CLPRLedShowWidget *form() const { return ui.get(); }

public slots:
    void onBtnApply();
    void onShowTypeChanged(int index);
    void onLineNoChanged(int index);
    void onUpdateGetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetLedShowConfig(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tells a save's outcome: its answer, or what reading its record back showed.
    void savedResult(long lDeviceID, int nChannel, int nResult);
    std::unique_ptr<Ui::CLPRLedShowWidget> ui;
    tagKestrin_LprLedShow m_lprLedShow{};
    LprFunctionExchange m_exchange;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
};
