// The "FTP" tab of the network window (type 7): uploads on or off, the
// server and port, anonymous or named login, the remote folder and the
// largest file.  Devices that can test the settings get Test (type 347),
// which has the device try the settings shown before they are saved.
#pragma once

#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_FtpServerConfig;
namespace Ui {
class CNetFTPConfig;
}

class CNetFTPConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetFTPConfig(QWidget *parent = nullptr);
    ~CNetFTPConfig() override;

    Ui::CNetFTPConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);
    void onServerPortChanged(int oldPos, int newPos);
    void oncheckBoxAnonymousChanged(int state);
    void on_btnTest_clicked();
    void onUpdateNetFtpTestResult(long lDeviceID, int nChannel, int nResult);

private:
    void limitUi();
    // The form into the record, for a save and for a test; false, writing
    // no number, when a field must be mended first (told by a notice).
    bool storeForm();
    // A test refused or never answered: the button is usable again.
    void testFailed();
    // A test's answer (1 a pass), told.
    void testAnswered(const CAnswerWait::Request &asked, int result);

    Ui::CNetFTPConfig *ui = nullptr;
    tagKestrin_FtpServerConfig *_config = nullptr;
    long _lDeviceID = 0;
    int _nChannel = 0;
    // The connection test on its way; one the device does not answer
    // within the window's time limit ends as failed.
    CAnswerWait *m_test = nullptr;
};
