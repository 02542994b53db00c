// The modal dialog that adds a device to the device list by hand (by
// address, domain, cloud serial or IPv6) or edits the login data of a device
// in the list.  It shows the fields the login type needs, fills defaults from
// the settings, checks what was typed and hands the result to the gateway.
// Every message is a fading notice; the dialog stays open after one.
#pragma once

#include "shell/framelesswidget.h"

#include <QString>
#include <memory>

namespace Ui {
class CEditDeviceDlg;
}
class CStrictIntValidator;
class QValidator;

class CDeviceEditDlg : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxNameBytes = 64; // a name must stay below it
    static constexpr int kDeviceLimit = 1000;
    static constexpr int kRefusedLimit = -100;

    explicit CDeviceEditDlg(QWidget *parent = nullptr);
    ~CDeviceEditDlg() override;

    // -1 adds; any other id edits that device.
    void setDeviceID(long id) { m_lDeviceID = id; }
    long deviceID() const { return m_lDeviceID; }
    // The login type preselected when adding.
    void setLoginType(int type) { m_nLoginType = type; }

    void iniDlg();
    void setCurLoginType(int type);
    void setWidgetEnabled(bool enabled);
    void limitUi();

    // Vendor number -> the port a new device of that vendor gets.
    static QString defaultPort(int vendor);
    // The four whole numbers at the start of text ("1.2.3.4..."), each 0 to
    // 255; false when the start is not of that form or a number is larger.
    static bool leadingIPv4(const QString &text);

protected slots:
    void onAccept();
    void onCancel();
    bool onSaveDeviceInfo();
    void onSelectedLoginType(int index);
    void onAddrChanged(const QString &text);
    void onCloudIDChanged(const QString &text);
    void onDeviceNameChanged(const QString &text);
    void onVendorChanged(int index);
    void onDeviceTypeChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillGroups();
    void fillFromRecord();
    void useIPv4Validator();
    void useDomainValidator();
    bool saveNew(int loginType, long group, const QString &address, int port, const QString &identity);
    bool saveEdit(int loginType, long group, const QString &address, int port, const QString &uuid);

    std::unique_ptr<Ui::CEditDeviceDlg> ui;
    long m_lDeviceID = -1;
    int m_nLoginType = 0;
    QString m_strDeviceName;
    // Login type of the record being edited; -2 while adding or unread.
    int m_nStoredLoginType = -2;
    QValidator *m_ipv4Validator = nullptr;
    QValidator *m_domainValidator = nullptr;
    CStrictIntValidator *m_channelValidator = nullptr;
};
