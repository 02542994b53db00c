// The client stack for the alarm tests: the simulated library with the test
// devices, added under names of the test's choosing and with a vendor.
#pragma once

#include "simworld.h"
#include "queuedspy.h"

#include "core/cgloballogic.h"
#include "kestrinsim.h"

#include <QSignalSpy>
#include <QString>

namespace AlarmTest {

inline long addDevice(const char *address, const QString &name, const char *password = "", int vendor = 0)
{
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, QString::fromLatin1(address),
                                                       ZorvikTest::SimWorld::kPort, {}, QStringLiteral("admin"),
                                                       QString::fromLatin1(password), name, vendor, 0, 0, 0);
    if (id > 0 && connected.isEmpty())
        connected.wait(5000);
    return id;
}

inline AlarmSettings storedSettings(long device, int channel)
{
    AlarmSettings s;
    CGlobalLogic::Instance()->getDeviceAlarmSettingConfig(device, channel, &s);
    return s;
}

inline void storeSettings(long device, int channel, const AlarmSettings &settings)
{
    AlarmSettings copy = settings;
    CGlobalLogic::Instance()->setDeviceAlarmSettingConfig(device, channel, &copy);
}

} // namespace AlarmTest
