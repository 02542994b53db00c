// The lighting page: a device tree on the left and the status view of the
// chosen lighting controller on the right.  No window of the program opens
// it; a host that offers lighting control makes and shows it.
#pragma once

#include "shell/cdropwidget.h"

class CBallastSetWidget;
class CDeviceTreeWidget;

class CBallastConfigWidget : public CDropWidget
{
    Q_OBJECT
public:
    explicit CBallastConfigWidget(QWidget *parent = nullptr);

    CDeviceTreeWidget *_treeWidget = nullptr;
    CBallastSetWidget *m_ballastSetWidget = nullptr;
    long _lDeviceID = 0;
    int _nChannel = -1;

signals:
    void deviceChanged(long deviceId, int channel);
    void updateBallastThreadStatus(bool start);

public slots:
    void onBindDeviceChannel(long deviceId, int channel);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
};
