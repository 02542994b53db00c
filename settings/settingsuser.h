// The logged-in client user as the settings pages need it: the name that
// picks the per-user folder, the password for a remembered login and the
// account type.  Nothing when no user is logged in, so that no page ever
// reads or writes a per-user file of a made-up name.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace SettingsUser {

struct Info
{
    QString name;
    QByteArray password; // local 8-bit, as the library keeps it
    int accountType = 0;

    QString folder() const;  // the user folder under the program folder
    QString iniPath() const; // folder() + "/config.ini"
};

std::optional<Info> current();

} // namespace SettingsUser
