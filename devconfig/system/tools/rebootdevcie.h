// A page for the device's reboot function with its dialog.  No window shows
// it: devices are rebooted from the restart question that follows a save
// whose result asks for one.  Showing the page runs an empty modal dialog and
// asks the device nothing.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QDialog>

class CRebootDialog : public QDialog
{
public:
    explicit CRebootDialog(QWidget *parent = nullptr);
    ~CRebootDialog() override;
};

class CRebootDevcie : public CConfigPageBase
{
public:
    explicit CRebootDevcie(QWidget *parent = nullptr);
    ~CRebootDevcie() override;

protected:
    // Takes the place of the page base's showing: no request, no overlay.
    void showEvent(QShowEvent *event) override;
};
