// The "Email" tab of the network window (type 5): alarm mail on or off, the
// SMTP server, port and connection security, the login, the sender, one
// recipient and the subject.  Test has the device try the settings shown
// (type 6) before they are saved.
#pragma once

#include "core/answerwait.h"
#include "devconfig/system/cconfigpagebase.h"

#include <QString>

struct tagKestrin_NetEmailConfig;
namespace Ui {
class CNetEmailConfig;
}

class CNetEmailConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetEmailConfig(QWidget *parent = nullptr);
    ~CNetEmailConfig() override;

    Ui::CNetEmailConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onCheckEnabledChanged(int state);
    void onSSLCurrentChanged(int index);
    void onCheckSafeConnectionEnabledChanged(int state);
    void onbtnTest();
    void onUpdateNetEmailTestResult(long lDeviceID, int nChannel, int nResult);

private:
    void limitUi();
    // The form into the record, for a save and for a test; false, writing
    // no number, when a field must be mended first (told by a notice).
    bool storeForm();
    // A test refused or never answered: the button is usable again.
    void testFailed();
    // A test's answer (1 a pass), told.
    void testAnswered(const CAnswerWait::Request &asked, int result);
    void enableFields(bool enable);

    Ui::CNetEmailConfig *ui = nullptr;
    tagKestrin_NetEmailConfig *_config = nullptr;
    long _lDeviceID = 0;
    int _nChannel = 0;
    // The connection test on its way; one the device does not answer
    // within the window's time limit ends as failed.
    CAnswerWait *m_test = nullptr;
    // The recipient as the form showed it ("none" shows empty): an untouched
    // field leaves the record's slot as it came.
    QString m_recipientShown;
};
