/*
 * Turns the current user held by CGlobalLogic into an Info value, whose name alone decides the
 * folder and config.ini paths.
 */
#include "settings/settingsuser.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"

namespace SettingsUser {

QString Info::folder() const
{
    return CMainIni::userDir(name);
}

QString Info::iniPath() const
{
    return folder() + QLatin1String("/config.ini");
}

std::optional<Info> current()
{
    Kestrin_UserInfo user{};
    if (CGlobalLogic::Instance()->getCurrentUser(&user) <= 0)
        return std::nullopt;
    Info info;
    info.name = LocalText::readField(user.name);
    // An empty name counts as nobody logged in, because folder() would have nothing to tell users
    // apart by.
    if (info.name.isEmpty())
        return std::nullopt;
    info.password = LocalText::readFieldBytes(user.password, qsizetype(sizeof user.password));
    info.accountType = user.accountType;
    return info;
}

} // namespace SettingsUser
