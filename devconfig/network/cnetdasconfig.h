// The "DAS" tab of the network window (type 3): the registration with a
// DAS server on or off, the server's address and port, the login and the
// serial number the device registers under.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_DASSerConfig;
namespace Ui {
class CNetDASConfig;
}

class CNetDASConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetDASConfig(QWidget *parent = nullptr);
    ~CNetDASConfig() override;

    Ui::CNetDASConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);

private:
    void limitUi();
    void enableFields(bool enable);

    Ui::CNetDASConfig *ui = nullptr;
    tagKestrin_DASSerConfig *_config = nullptr;
};
