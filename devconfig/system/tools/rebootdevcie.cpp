/*
 * Runs a parentless modal dialog from inside the page's show event, which returns only when it
 * closes.
 */
#include "rebootdevcie.h"

CRebootDialog::CRebootDialog(QWidget *parent) : QDialog(parent) {}

CRebootDialog::~CRebootDialog() = default;

CRebootDevcie::CRebootDevcie(QWidget *parent) : CConfigPageBase(parent) {}

CRebootDevcie::~CRebootDevcie() = default;

void CRebootDevcie::showEvent(QShowEvent *)
{
    CRebootDialog dialog(nullptr);
    dialog.exec();
}
