// The page of a channel's serial lines (type 44): protocol, address and line
// settings of its PTZ port and of its RS485 port, and, for a device that
// offers it, the PTZ state the camera takes at power-on (a power-off state,
// a preset or a tour).  The power-on state is the record's first entry,
// whatever channel is configured.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_PTZConfig;
namespace Ui {
class CPTZConfig;
}

class CPTZConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    enum PowerOnState { PoweroffState = 0, PresetState = 1, TourState = 2 };

    explicit CPTZConfig(QWidget *parent = nullptr);
    ~CPTZConfig() override;

    Ui::CPTZConfig *form() const { return ui; }
    // Whether the record holds an entry for the channel (0..63).
    static bool channelInRecord(int channel);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;

    void ChangeStateID();
    void onAddressChanged(const QString &text);
    void onAddress485Changed(const QString &text);
    void OnCbnSelchangeComboState(int nIndex);
    void OnCbnSelchangeComboStateId(int nIndex);
    void onPowerbootEnabled(int nState);

private:
    void limitUi();
    void showPowerOn(bool readOk);
    // The stored id of a power-on state as an index of the id list.
    int storedStateIndex(int state) const;
    void savePowerOn();
    void clearControls();

    Ui::CPTZConfig *ui = nullptr;
    tagKestrin_PTZConfig *_config = nullptr;
};
