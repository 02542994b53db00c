// The "Phone" tab of the network window (type 26): alarm short messages on
// or off, up to three phone numbers and how often a message is sent.
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetShortMsgConfig;
class QLineEdit;
namespace Ui {
class CNetPhoneConfig;
}

class CNetPhoneConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetPhoneConfig(QWidget *parent = nullptr);
    ~CNetPhoneConfig() override;

    Ui::CNetPhoneConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();
    QList<QLineEdit *> boxes() const;

    Ui::CNetPhoneConfig *ui = nullptr;
    tagKestrin_NetShortMsgConfig *_config = nullptr;
};
