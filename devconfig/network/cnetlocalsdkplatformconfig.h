// The "LocalSDKPlatForm" tab of the network window (type 31): access to a
// platform server on or off, the line's network operator, the server's
// address and port, the service name and the identity and login the device
// registers with.  The form's right-hand column (device name, domain
// identity, media and playback modes) has no place in the record and stays
// hidden.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetLocalSdkNetPlatformConfig;
namespace Ui {
class CNetLocalSDKPlatformConfig;
}

class CNetLocalSDKPlatformConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetLocalSDKPlatformConfig(QWidget *parent = nullptr);
    ~CNetLocalSDKPlatformConfig() override;

    Ui::CNetLocalSDKPlatformConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();
    void showLimited(QLineEdit *edit, const char *field, int fieldSize);

    Ui::CNetLocalSDKPlatformConfig *ui = nullptr;
    tagKestrin_NetLocalSdkNetPlatformConfig *_config = nullptr;
};
