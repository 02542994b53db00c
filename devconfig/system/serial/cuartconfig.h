// The page of the device's serial port (type 67): the function the port
// serves, chosen from the functions the device offers, and its line
// settings.  It edits the record's first port whatever channel is bound.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_UARTConfig;
namespace Ui {
class cuartconfig;
}

class cuartconfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit cuartconfig(QWidget *parent = nullptr);
    ~cuartconfig() override;

    Ui::cuartconfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

private:
    void limitUi();

    Ui::cuartconfig *ui = nullptr;
    tagKestrin_UARTConfig *_config = nullptr;
};
