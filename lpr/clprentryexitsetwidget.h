// Whether a plate camera watches an entry or an exit, and the name it does
// so under (function 10).  Reads the record each time it is shown; Apply
// writes it, once a read for the camera and channel it stands for succeeded.
#pragma once

#include "lprfunctionexchange.h"
#include "records/lprconfig.h"

#include <QWidget>
#include <memory>

namespace Ui {
class CLPREntryExitSetWidget;
}

class CLPREntryExitSetWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CLPREntryExitSetWidget(QWidget *parent = nullptr);
    ~CLPREntryExitSetWidget() override;

    void initData(long lDeviceID, int nChannel);
    Ui::CLPREntryExitSetWidget *form() const { return ui.get(); }

public slots:
    void onBtnApply();
    void onUpdateGetEntryExitSetConfig(long lDeviceID, int nChannel, int nType, int nResult);
    void onUpdateSetEntryExitSetConfig(long lDeviceID, int nChannel, int nType, int nResult);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Tells a save's outcome: its answer, or what reading its record back showed.
    void savedResult(long lDeviceID, int nChannel, int nResult);
    std::unique_ptr<Ui::CLPREntryExitSetWidget> ui;
    tagKestrin_LprEntryExitSet m_lprEntryExitSetConfig{};
    LprFunctionExchange m_exchange;
    // The name as shown after the last read.
    QString m_nameShown;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
};
