// The "TransFunction" tab of the network window (type 188): one serial
// port's data forwarded to a server over TCP or UDP.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetTransCommData;
namespace Ui {
class CNetSerialTransConfig;
}

class CNetSerialTransConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetSerialTransConfig(QWidget *parent = nullptr);
    ~CNetSerialTransConfig() override;

    Ui::CNetSerialTransConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);

private:
    void limitUi();

    Ui::CNetSerialTransConfig *ui = nullptr;
    tagKestrin_NetTransCommData *_config = nullptr;
};
