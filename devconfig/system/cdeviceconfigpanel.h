// The configuration window's first page: the buttons of the functions that
// the bound device and channel support, in four titled groups.  It holds the
// capability record of the bound device for the whole program
// (DeviceConfigCommonInfo::deviceFunction points at its buffer), sets the
// buttons from what is known when a device or channel is bound, asks for the
// record and refines them when it arrives.
#pragma once

#include "capabilityrules.h"
#include "cconfigpagebase.h"
#include "core/gatewayrequests.h"

#include <QIcon>

class CButtonPanel;

class CDeviceConfigPanel : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CDeviceConfigPanel(QWidget *parent = nullptr);
    ~CDeviceConfigPanel() override;

    // Adds a button to group 3 to 6; the id, or -1 for another group.
    int appendButton(int group, const QString &text, const QString &whatsThis, const QIcon &icon, int id,
                     const QString &imageName);
    void setButtonHiden(int group, int id, bool hidden);

    CButtonPanel *group(int group) const;
    long currentDevice() const { return m_lCurDeviceID; }

public slots:
    void onBindDeviceChannel(long lDeviceID, int nChannel);
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onUpdateDeviceUpgradeProgress(long lDeviceID, long a, int b, int c, int d, int e);
    // The end of a device's upgrade: told, and the groups its reports took
    // come back.
    void onUpgradeEnded(long lDeviceID, const CRequestEnd &end);
    void updateButtonPanel();

signals:
    void functionSelected(int id);

private:
    void setGroupsEnabled(bool enabled);
    // The groups as the binding allows them: usable for a bound device of a
    // vendor the window configures.
    void enableGroupsForBinding(const Kestrin_DeviceInfo &device);
    void apply(const std::vector<CapabilityRules::ButtonState> &states);
    // The facts of the binding held in the common record; `ipc` and the
    // channel may be given ahead of it.
    CapabilityRules::Facts factsOf(bool ipc, int channel, bool offline) const;

    CButtonPanel *_panelGeneral = nullptr;
    CButtonPanel *_panelAlarm = nullptr;
    CButtonPanel *_panelStorage = nullptr;
    CButtonPanel *_panelSystemTools = nullptr;
    long m_lCurDeviceID = 0;
};
