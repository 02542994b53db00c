// The first-run wizard: offered right after start-up to fill an empty device
// list, either by adding every device the local-network search found after a
// countdown, or by opening the device manager page for a manual add.
#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class CWizardDlg;
}
class CWaitingWidget;

class CWizardDlg : public QDialog
{
    Q_OBJECT
public:
    // The function page the wizard opens: the device manager.
    static constexpr int kDeviceManagerPage = 6;

    explicit CWizardDlg(QWidget *parent = nullptr);
    ~CWizardDlg() override;

    void SetSwitchVisible(bool visible);
    CWaitingWidget *waitingDialog() const { return _dlgWaiting; }

    // Start-up: shows a wizard over the main window when the program setting
    // asks for it and the account is a local one (type 0); the wizard's page
    // requests go to the window's onSelectedFuction(int).  Null when none.
    static CWizardDlg *offerAtStartup(QWidget *mainWindow, int accountType);

signals:
    void sig_action(int functionId);

public slots:
    void onNext();
    void onAddAllNearbyDevice();
    void onNextDontShowStateChanged(int state);

private:
    static QString userIniPath();

    std::unique_ptr<Ui::CWizardDlg> ui;
    CWaitingWidget *_dlgWaiting = nullptr;
};
