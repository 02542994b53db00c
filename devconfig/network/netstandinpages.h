// Tabs of the network window whose pages are not built yet.  Each stands
// in for its page under the page's own class name, with the slots and
// signals the network window relays, so the window's tab table and its
// relays are final: a real page replaces its class here and nothing else
// changes.  A stand-in reads its service's record like any page and, on
// Apply, sends it back exactly as the device gave it.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

class CNetStandInPage : public CConfigPageBase
{
    Q_OBJECT
public:
    CNetStandInPage(int type, QWidget *parent);

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;

protected:
    // Names the page after its class; called by every stand-in's constructor.
    void finish() { applyStyleNames({}); }

private:
    char *m_record = nullptr;
};

// The DAS registration page (type 3).
class CNetDASConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetDASConfig(QWidget *parent = nullptr) : CNetStandInPage(3, parent) { finish(); }
};

// The cloud page (type 4).
class CNetQeltCloudConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetQeltCloudConfig(QWidget *parent = nullptr) : CNetStandInPage(4, parent) { finish(); }
};

// The alarm centre page (type 23).
class CNetAlarmCenterConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetAlarmCenterConfig(QWidget *parent = nullptr) : CNetStandInPage(23, parent) { finish(); }
};

// The ARSP registration page (type 17).
class CNetARSPConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetARSPConfig(QWidget *parent = nullptr) : CNetStandInPage(17, parent) { finish(); }
};

// The serial transmission page (type 188).
class CNetSerialTransConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetSerialTransConfig(QWidget *parent = nullptr) : CNetStandInPage(188, parent) { finish(); }
};

// The heartbeat server page (type 28).
class CNetDomainServerSetConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetDomainServerSetConfig(QWidget *parent = nullptr) : CNetStandInPage(28, parent) { finish(); }
};

// The God Eye platform page (type 29).
class CNetGodEyeConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetGodEyeConfig(QWidget *parent = nullptr) : CNetStandInPage(29, parent) { finish(); }
};

// The network keyboard page (type 30).
class CNetKeyBoardConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetKeyBoardConfig(QWidget *parent = nullptr) : CNetStandInPage(30, parent) { finish(); }
};

// The local SDK platform page (type 31).
class CNetLocalSDKPlatformConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetLocalSDKPlatformConfig(QWidget *parent = nullptr) : CNetStandInPage(31, parent) { finish(); }
};

// The alarm phone page (type 26).
class CNetPhoneConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetPhoneConfig(QWidget *parent = nullptr) : CNetStandInPage(26, parent) { finish(); }
};

// The multimedia message page (type 27).
class CNetPhoneMultiMediaMsgConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetPhoneMultiMediaMsgConfig(QWidget *parent = nullptr) : CNetStandInPage(27, parent) { finish(); }
};

// The SPVMN platform page (type 32).
class CNetSPVMNConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetSPVMNConfig(QWidget *parent = nullptr) : CNetStandInPage(32, parent) { finish(); }
};

// The VPN page (type 33).
class CNetVPNConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetVPNConfig(QWidget *parent = nullptr) : CNetStandInPage(33, parent) { finish(); }
};

// The push-message server page (type 24).
class CNetPMSConfig : public CNetStandInPage
{
    Q_OBJECT
public:
    explicit CNetPMSConfig(QWidget *parent = nullptr) : CNetStandInPage(24, parent) { finish(); }
public slots:
    void onUpdateNetPMSClearPhoneInfoNum(int) {}
signals:
    void emitclearPhoneInfoNum(int nType, char *pConfig, int nSize);
};
