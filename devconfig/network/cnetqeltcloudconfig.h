// The "Cloud" tab of the network window (type 4): the connection to the
// maker's cloud on or off and its MTU.  The form also lays out a status
// line, app QR codes and IGMP/SNMP switches the record has no place for:
// they stay hidden.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_QeltCloudConfig;
namespace Ui {
class CNetQeltCloudConfig;
}

class CNetQeltCloudConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetQeltCloudConfig(QWidget *parent = nullptr);
    ~CNetQeltCloudConfig() override;

    Ui::CNetQeltCloudConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);

private:
    void limitUi();

    Ui::CNetQeltCloudConfig *ui = nullptr;
    tagKestrin_QeltCloudConfig *_config = nullptr;
};
