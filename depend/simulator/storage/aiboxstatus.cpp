/*
 * Answers with one status word through a chain of early returns, where the first LAN device at the
 * channel's address and port decides.
 */
#include "aiboxstatus.h"

#include "../catalogue.h"
#include "../library.h"

namespace KestrinSim {

QString AIBoxStatus::of(Library &lib, const QJsonObject &devInfo)
{
    if (!devInfo.value(QStringLiteral("Enable")).toBool())
        return QStringLiteral("NoLogin");
    const QString address = devInfo.value(QStringLiteral("IPAddress")).toString();
    const int port = devInfo.value(QStringLiteral("Port")).toInt();
    for (const SimDevice &s : lib.catalogue().devices()) {
        if (!s.lan || s.address != address || s.port != port)
            continue;
        // Tested before the login, so a cut device reports Offline even when the user or password
        // is wrong as well.
        if (s.cut)
            return QStringLiteral("Offline");
        if (devInfo.value(QStringLiteral("UserName")).toString() != s.user
            || devInfo.value(QStringLiteral("PassWord")).toString() != s.password)
            return QStringLiteral("LoginFailed");
        return QStringLiteral("Connected");
    }
    return QStringLiteral("NoConnect");
}

} // namespace KestrinSim
