// The gateway to the client library.  Every device, stream, search and
// configuration request of the program goes through it.
#pragma once

#include <QObject>

class CGlobalLogic : public QObject
{
    Q_OBJECT
public:
    static CGlobalLogic *Instance();
    static void Uninstance();

    // Devices, groups and users
    int updateDeviceList();
    int updateViewProjectList();
    void enableAutoModDeviceIP(bool enable);
    bool autoModDeviceIP() const { return m_autoModDeviceIP; }

private:
    CGlobalLogic();
    ~CGlobalLogic() override;

    static CGlobalLogic *s_instance;
    bool m_autoModDeviceIP = false;
};
