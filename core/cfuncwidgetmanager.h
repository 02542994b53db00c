// Creates every function page on first request and keeps it; owns the tray
// icon and the windows made by dragging tabs out.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>

class CFuncWidgetManager : public QObject
{
    Q_OBJECT
public:
    static CFuncWidgetManager *Instance();
    static void Uninstance();

signals:
    void closeAllWidget();
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    CFuncWidgetManager();
    ~CFuncWidgetManager() override;

    static CFuncWidgetManager *s_instance;
};
