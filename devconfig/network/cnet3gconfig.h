// The "3G" tab of the network window (type 18): mobile data dial-up on or
// off, the network type (4G where the device offers it), the access point,
// the dial number and the dial-up account; the address the device obtained
// is shown only.  Picking a type fills in that type's usual access point
// and dial number.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_Net3GConfig;
namespace Ui {
class CNet3GConfig;
}

class CNet3GConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNet3GConfig(QWidget *parent = nullptr);
    ~CNet3GConfig() override;

    Ui::CNet3GConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onstateChanged(int state);
    void onCurrentIndexChanged(int index);

private:
    void limitUi();
    void fillNetTypes();
    void enableEditors(bool enable);

    Ui::CNet3GConfig *ui = nullptr;
    tagKestrin_Net3GConfig *_config = nullptr;
};
