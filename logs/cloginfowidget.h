// The log page (function 9): the "Client" and "Device" tabs.  Whenever the
// page is shown or its tab changes, it lists the devices that are logged in
// now, in ascending id order, in the device tab.
#pragma once

#include "shell/cdropwidget.h"

#include <QMap>
#include <QString>

class CLogInfoDevice;
class QTabWidget;

class CLogInfoWidget : public CDropWidget
{
    Q_OBJECT

public:
    explicit CLogInfoWidget(QWidget *parent = nullptr);
    ~CLogInfoWidget() override;

    QTabWidget *tabWidget() const { return m_tabs; }
    CLogInfoDevice *deviceTab() const { return LogInfoDevice; }

signals:
    // 0: the device tab's list is about to be rebuilt; 1: it has been.
    void updateDevicesInfo(int nType);

public slots:
    void ontabShowChanged(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void getDeviceInfo();
    void refreshDevices();

    CLogInfoDevice *LogInfoDevice = nullptr;
    QTabWidget *m_tabs = nullptr;
    QMap<qint32, QString> m_devInfoMap;
};
