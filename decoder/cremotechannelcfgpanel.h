// A small frameless dialog for one remote channel of a decoder: name, device
// kind, channel, stream, address, port, user and password.  It is bound to
// no record: OK (and Enter) leave it open and change nothing, Cancel closes
// it.  A host that uses it reads the values from the controls itself.
#pragma once

#include "ui_cremotechannelcfgpanel.h"

#include <QDialog>

class CRemoteChannelCfgPanel : public QDialog, public Ui_CRemoteChannelCfgPanel
{
    Q_OBJECT
public:
    explicit CRemoteChannelCfgPanel(QWidget *parent = nullptr);

    void init(const QString &ip) { devIp = ip; }
    QString deviceAddress() const { return devIp; }
    void translations();

public slots:
    void onOk();
    void onCancel();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString devIp;
};
