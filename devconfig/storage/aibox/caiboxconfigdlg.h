// The camera connection of one AI box channel: the camera's address, port,
// login and protocol, and which of its channels the box takes (shown
// counted from 1).  The AI box page fills it for an add from a search result
// or for an edit from a channel row, and reads the values back after OK.
#pragma once

#include "shell/framelesswidget.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CAIBoxConfigDlg : public CBoxDialog
{
    Q_OBJECT
public:
    static constexpr int kWidth = 513;
    static constexpr int kHeight = 427;

    explicit CAIBoxConfigDlg(QWidget *parent = nullptr);

    void setAddDeviceInfo(const QString &ip, const QString &protocol, int port);
    void setEditDeviceInfo(const QString &ip, const QString &protocol, int port, int channel, const QString &user,
                           const QString &password);

    QString getDeviceIP() const { return m_strDeviceIP; }
    QString getProtocol() const { return m_strProtocol; }
    int getPort() const { return m_nPort; }
    int getChannel() const { return m_nChannel; }
    QString getUserName() const { return m_strUserName; }
    QString getPassword() const { return m_strPassword; }

    QLineEdit *channelEdit() const { return lineEdit_ChannelNo; }
    QLineEdit *addressEdit() const { return lineEdit_DeviceIP; }
    QLineEdit *portEdit() const { return lineEdit_Port; }
    QLineEdit *userEdit() const { return lineEdit_UserName; }
    QLineEdit *passwordEdit() const { return lineEdit_Password; }
    QComboBox *protocolList() const { return comboBox_Protocol; }
    QPushButton *okButton() const { return pushButton_OK; }
    QPushButton *cancelButton() const { return pushButton_Cancel; }

public slots:
    // Takes the fields and accepts; nothing is refused.  A field the
    // operator left as it was filled gives back the value it was filled
    // with, whatever the form made of it.
    void OnOK();
    void OnCancel();

private:
    void updateUi();

    QString m_strDeviceIP = QStringLiteral("0.0.0.0");
    QString m_strProtocol = QStringLiteral("KORVA");
    int m_nPort = 34567;
    int m_nChannel = 0;
    QString m_strUserName = QStringLiteral("admin");
    QString m_strPassword;
    // An edit gives back a protocol the list has no item for while the list
    // stays at the item it showed; an add takes the list's item.
    bool m_keepProtocol = false;
    int m_shownProtocol = 0;

    QLineEdit *lineEdit_ChannelNo = nullptr;
    QComboBox *comboBox_Protocol = nullptr;
    QLineEdit *lineEdit_DeviceIP = nullptr;
    QLineEdit *lineEdit_Port = nullptr;
    QLineEdit *lineEdit_UserName = nullptr;
    QLineEdit *lineEdit_Password = nullptr;
    QComboBox *comboBox_Algorithm = nullptr;
    QCheckBox *checkBox_Start = nullptr;
    QPushButton *pushButton_Setting = nullptr;
    QPushButton *pushButton_OK = nullptr;
    QPushButton *pushButton_Cancel = nullptr;
};
