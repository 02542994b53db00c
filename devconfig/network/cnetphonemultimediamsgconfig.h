// The "PhoneMultiMsg" tab of the network window (type 27): alarm multimedia
// messages on or off, up to three phone numbers, and the gateway and the
// message service centre they go through (a domain and a port each).
#pragma once

#include "devconfig/system/cconfigpagebase.h"

struct tagKestrin_NetMultiMediaMsgConfig;
class QLineEdit;
namespace Ui {
class CNetPhoneMultiMediaMsgConfig;
}

class CNetPhoneMultiMediaMsgConfig : public CConfigPageBase
{
    Q_OBJECT
public:
    explicit CNetPhoneMultiMediaMsgConfig(QWidget *parent = nullptr);
    ~CNetPhoneMultiMediaMsgConfig() override;

    Ui::CNetPhoneMultiMediaMsgConfig *form() const { return ui; }

public slots:
    void onUpdateConfig(int nType, long lDeviceID, int nChannel, char *pConfig, int nResult) override;
    void onSaveConfig() override;
    void onStateChanged(int state);

private:
    void limitUi();
    QList<QLineEdit *> boxes() const;

    Ui::CNetPhoneMultiMediaMsgConfig *ui = nullptr;
    tagKestrin_NetMultiMediaMsgConfig *_config = nullptr;
};
