// The "Network" page of the configuration window (function 17): one tab
// per network service the bound device offers, over Apply, OK and Cancel.
// Each tab is a configuration page that reads and saves its own record;
// the window only decides which tabs there are (from the capability
// record, at every showing), makes each page once on first need, saves the
// current tab and relays the few exchanges of five pages that are no
// record reads (e-mail and FTP tests, DDNS status, Wi-Fi search, the
// push-message counter reset).
#pragma once

#include "devconfig/system/cconfigtabcontainer.h"

class CConfigPageBase;
class CNetTCPIPConfig;
class CNetDASConfig;
class CNetQeltCloudConfig;
class CNetEmailConfig;
class CNetFTPConfig;
class CNetDDNSConfig;
class CNetPPOEConfig;
class CNetRTSPConfig;
class CNetIPFiliter;
class CNetNTPConfig;
class CNet3GConfig;
class CNetAlarmCenterConfig;
class CNetARSPConfig;
class CNetMobileConfig;
class CNetUPNPConfig;
class CNetWifiConfig;
class CNetDomainServerSetConfig;
class CNetGodEyeConfig;
class CNetKeyBoardConfig;
class CNetLocalSDKPlatformConfig;
class CNetPhoneConfig;
class CNetPhoneMultiMediaMsgConfig;
class CNetSPVMNConfig;
class CNetVPNConfig;
class CNetPMSConfig;
class CNetIpv6Config;
class CNetTutkConfig;
class CNetSerialTransConfig;

class CNetworkConfig : public CConfigTabContainer
{
    Q_OBJECT
public:
    explicit CNetworkConfig(QWidget *parent = nullptr);

    // The page under a tab title ("TCP/IP", "DDNS", ...) of the tabs now
    // shown, or null.
    CConfigPageBase *pageOfTab(const QString &title) const;

public slots:
    void onApply();
    void onOk();
    void onCancel();

signals:
    void updateNetEmailTestResult(long lDeviceID, int nChannel, int nResult);
    void updateNetFtpTestResult(long lDeviceID, int nChannel, int nResult);
    void updateDDNSStatus(long lDeviceID, int nChannel, int nType, char *pConfig, int nResult);
    void emitSearchWifiDevices(char *pBuffer, int *result = nullptr);
    void getSeviceWifiDevices(char *pConfig);
    void emitclearPhoneInfoNum(int nType, char *pConfig, int nSize);
    void updateNetPMSClearPhoneInfoNum(int nResult);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Tab;
    static const Tab kTabs[];

    // The tabs of the bound device, in table order, tab 0 selected.
    void rebuildTabs();
    template <typename Page>
    CConfigPageBase *pageFor(Page *&field);
    // The relays of the five pages that have them, made once on creation.
    void relay(CConfigPageBase *) {}
    void relay(CNetEmailConfig *page);
    void relay(CNetFTPConfig *page);
    void relay(CNetDDNSConfig *page);
    void relay(CNetWifiConfig *page);
    void relay(CNetPMSConfig *page);

    CNetTCPIPConfig *_tcpConfig = nullptr;
    CNetDASConfig *_dasConfig = nullptr;
    CNetQeltCloudConfig *_qeltCloudConfig = nullptr;
    CNetEmailConfig *_emailConfig = nullptr;
    CNetFTPConfig *_ftpConfig = nullptr;
    CNetDDNSConfig *_ddnsConfig = nullptr;
    CNetPPOEConfig *_ppoeConfig = nullptr;
    CNetRTSPConfig *_rtspConfig = nullptr;
    CNetIPFiliter *_ipFiliterConfig = nullptr;
    CNetNTPConfig *_ntpConfig = nullptr;
    CNet3GConfig *_net3gConfig = nullptr;
    CNetAlarmCenterConfig *_alarmCenterConfig = nullptr;
    CNetARSPConfig *_arspConfig = nullptr;
    CNetMobileConfig *_mobileConfig = nullptr;
    CNetUPNPConfig *_upnpConfig = nullptr;
    CNetWifiConfig *_wifiConfig = nullptr;
    CNetDomainServerSetConfig *_domainServerSetConfig = nullptr;
    CNetGodEyeConfig *_godEyeConfig = nullptr;
    CNetKeyBoardConfig *_keyBoardConfig = nullptr;
    CNetLocalSDKPlatformConfig *_localSDKPlatformConfig = nullptr;
    CNetPhoneConfig *_phoneConfig = nullptr;
    CNetPhoneMultiMediaMsgConfig *_phoneMultiMediaMsgConfig = nullptr;
    CNetSPVMNConfig *_spvmnConfig = nullptr;
    CNetVPNConfig *_vpnConfig = nullptr;
    CNetPMSConfig *_pmsConfig = nullptr;
    CNetIpv6Config *_ipv6Config = nullptr;
    // The P2P identifier page has no tab: nothing makes it.
    CNetTutkConfig *_tutkConfig = nullptr;
    CNetSerialTransConfig *_serialTransConfig = nullptr;
};
