// The "PMS" tab of the network window (type 24): the push-message service on
// or off.  It also carries the request that clears the phones registered
// with the service (type 25), relayed by the network window.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetPMSConfig;
namespace Ui {
class CNetPMSConfig;
}

class CNetPMSConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetPMSConfig(QWidget *parent = nullptr);
    ~CNetPMSConfig() override;

    Ui::CNetPMSConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onstateChanged(int state);
    // Asks the device to forget its registered phones.
    void onbtnClear();
    void onUpdateNetPMSClearPhoneInfoNum(int nResult);

signals:
    // The clear request: the record lives only while the signal is
    // delivered, so its receiver copies it at once.
    void emitclearPhoneInfoNum(int nType, char *pConfig, int nSize);

private:
    void limitUi();

    Ui::CNetPMSConfig *ui = nullptr;
    tagKestrin_NetPMSConfig *_config = nullptr;
};
