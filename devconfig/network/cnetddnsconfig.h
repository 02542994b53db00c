// The "DDNS" tab of the network window (type 8): the device's dynamic-DNS
// registrations, one service type at a time.  For the free DDNS service of
// the device's maker the tab also registers, replaces or removes a domain at
// once ("APPly", type 10) and shows where the domain is registered (type 9);
// those widgets stay in view only while the device lists no service type.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

#include <QString>

class CAnswerWait;
struct tagKestrin_DDNSServerConfig;
namespace Ui {
class CNETDDNSConfig;
}

class CNetDDNSConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetDDNSConfig(QWidget *parent = nullptr);
    ~CNetDDNSConfig() override;

    Ui::CNETDDNSConfig *form() const { return ui; }

    // Whether a domain text may be registered: 3 to 16 bytes, each a digit
    // or a lower-case letter.
    static bool domainValid(const QString &domain);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onSelectDDNS(int index);
    void onCheckEnabledChanged(int state);
    void onBtnApply();
    void onUpdateConfigByType(long lDeviceID, int nChannel, int nConfigType, char *pConfig, int nResult);

private:
    static constexpr int kStatusSize = 44;

    void limitUi();
    // The registration the type list's current item stands for, or -1.
    int currentEntry() const;
    void showStatus();
    // The end of a domain apply: the loading picture goes, the operator
    // reads the notice of the provider's answer (or "Failed!" for an apply
    // with no answer), and the status is read again.
    void endApply(int result, bool answered);
    // Asks the device where the domain is registered.
    void readStatus();

    Ui::CNETDDNSConfig *ui = nullptr;
    tagKestrin_DDNSServerConfig *_config = nullptr;
    long _lDeviceID = 0;
    int _nChannelNo = 0;
    QString _strLocalName;
    // The domain applies and status reads on their way, each ending as a
    // failure when it has no answer within the window's time limit.  A
    // status read goes into a buffer of its own, never into the record,
    // which may be being filled or saved when the answer comes; the answer
    // is copied in on arrival.
    CAnswerWait *m_requests = nullptr;
};
