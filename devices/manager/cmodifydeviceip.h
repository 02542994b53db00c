// The modal dialog that changes the network address (IPv4 address, net mask,
// default gateway) of a device of the device list.  It starts from what the
// last local-network search learned about the device, can ask the device for
// the address its automatic addressing would give, checks the typed values
// and sends the change; the device's answers arrive later as gateway signals.
// Both requests wait for their answers through the program's one wait: one
// that is refused or not answered within its limit is told, and an answer
// that comes after its request ended is let go.  Every message is a fading
// notice.
#pragma once

#include "shell/framelesswidget.h"

#include <QString>
#include <cstdint>
#include <memory>

struct Kestrin_LanDeviceInfo;
struct tagKestrin_AddrConfig;
class CAnswerWait;
class CMyIpAddrEdit;
class QLabel;
class QLineEdit;
class QToolButton;

class CModifyDeviceIP : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kWidthPx = 350;
    static constexpr int kHeightPx = 300;

    explicit CModifyDeviceIP(QWidget *parent = nullptr);
    ~CModifyDeviceIP() override;

    // Takes the device's cloud serial and MAC address and fills the fields
    // from its search record; the caller shows the dialog only on 1 or more.
    int setWnd(const QString &cloudId, const QString &mac);
    int iniDlg();

    // A dotted text as a 32-bit number, first byte highest; parts that do
    // not read as numbers count 0.
    static uint32_t dottedValue(const QString &text);
    // A run of one-bits from the top followed only by zero-bits.
    static bool isContiguousMask(uint32_t mask);

public slots:
    void onbtnAutoGetAddress();
    void onbtnModifyIPAddress();
    void onbtnClose();
    void onUpdateGetAutoGetAddressInfo(long deviceId, int result);
    void onUpdateModifyDeviceIPResult(long deviceId, int result);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What the dialog asks a device, as its requests in the wait.
    enum RequestKind { Request_Modify = 1, Request_AutoAddress = 2 };

    QString deviceKey() const;
    // The notice of a change's failure (0 or below); true for a success.
    bool tellModifyResult(int result);
    // An answer of this dialog's request, told.
    void autoAddressAnswered(int result);
    void modifyAnswered(long deviceId, int result);
    // The device id of the dialog's device; 0 or below after the notice.
    long lookUpDevice();

    std::unique_ptr<Kestrin_LanDeviceInfo> m_addrInfo;
    // Filled by the library whenever the automatic-address answer comes; it
    // lives as long as the program (see the source).
    Kestrin_LanDeviceInfo *m_addrInfoForAuto = nullptr;
    tagKestrin_AddrConfig *m_addreInfoForModify = nullptr;
    // The automatic-address answer the dialog took last: a late answer,
    // which the library writes into the record above, changes nothing here.
    std::unique_ptr<Kestrin_LanDeviceInfo> m_autoAnswer;
    CAnswerWait *m_wait = nullptr;
    QString m_strCloudID;
    QString m_strMac;

    CMyIpAddrEdit *lineEditIPAddress = nullptr;
    CMyIpAddrEdit *lineEditNetMask = nullptr;
    CMyIpAddrEdit *lineEditDefaultGateWay = nullptr;
    QToolButton *toolButtonAutoGetAddress = nullptr;
    QLineEdit *lineEditHttpPort = nullptr;
    QLineEdit *lineEditTcpPort = nullptr;
    QLineEdit *lineEditMac = nullptr;
    QLineEdit *lineEditName = nullptr;
    QLineEdit *lineEditPassword = nullptr;
    QToolButton *toolButtonModify = nullptr;
    QToolButton *toolButtonCancel = nullptr;
};
