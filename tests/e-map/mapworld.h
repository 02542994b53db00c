// The client stack for the map page and its view: the simulated library with
// the test devices, named as the map tests need them, and the per-window
// call log of the library.
#pragma once

#include "simworld.h"
#include "queuedspy.h"

#include "core/cgloballogic.h"
#include "kestrinsim.h"

#include <QByteArray>
#include <QSignalSpy>
#include <QString>

namespace MapTest {

// Adds a catalogue device under a name of the test's choosing and waits for
// its connect answer.
inline long addNamedDevice(const char *address, const QString &name, const char *password = "",
                           int loginType = DeviceLoginType_Addr, const QString &identifier = {})
{
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    const int id = CGlobalLogic::Instance()->addDevice(0, loginType, QString::fromLatin1(address),
                                                       ZorvikTest::SimWorld::kPort, identifier, QStringLiteral("admin"),
                                                       QString::fromLatin1(password), name, 0, 0, 0, 0);
    if (id > 0 && connected.isEmpty())
        connected.wait(5000);
    return id;
}

// What the library was told about one window, one call a line.
inline QByteArray windowCalls(int wnd)
{
    char text[8192] = {};
    KestrinSim_WindowCalls(wnd, text, int(sizeof text));
    return QByteArray(text);
}

inline QByteArray startLine(long device, int channel, int stream)
{
    return QStringLiteral("start device=%1;channel=%2;stream=%3\n").arg(device).arg(channel).arg(stream).toLatin1();
}

} // namespace MapTest
