// The "Key Board" tab of the network window (type 30): the network control
// keyboard service on or off, its transfer protocol and port, the keyboard
// protocol and the device's address under it.  The device offers the
// protocols it knows in the same record.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetKeyBoardConfig;
namespace Ui {
class CNetKeyBoardConfig;
}

class CNetKeyBoardConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetKeyBoardConfig(QWidget *parent = nullptr);
    ~CNetKeyBoardConfig() override;

    Ui::CNetKeyBoardConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();

    Ui::CNetKeyBoardConfig *ui = nullptr;
    tagKestrin_NetKeyBoardConfig *_config = nullptr;
};
