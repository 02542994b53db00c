#include "userstore.h"

#include "jsonstore.h"
#include "localtext.h"
#include "results.h"

#include <QJsonArray>
#include <algorithm>
#include <cstring>

namespace KestrinSim {

void UserStore::open(const QString &file)
{
    m_file = file;
    m_users.clear();
    m_nextId = 1;
    m_cursor = -1;
    bool exists = false;
    const QJsonObject root = JsonStore::load(file, &exists);
    for (const QJsonValue &v : root.value(QStringLiteral("users")).toArray()) {
        const QJsonObject o = v.toObject();
        UserRecord u;
        u.id = o.value(QStringLiteral("id")).toInt();
        u.name = JsonStore::bytesFromJson(o.value(QStringLiteral("name")));
        u.password = JsonStore::bytesFromJson(o.value(QStringLiteral("password")));
        u.accountType = o.value(QStringLiteral("accountType")).toInt();
        u.type = o.value(QStringLiteral("type")).toInt(UserType_Operator);
        u.right = o.value(QStringLiteral("right")).toInt();
        if (u.id <= 0 || u.name.isEmpty() || find(u.name))
            continue;
        m_users.append(u);
        m_nextId = qMax(m_nextId, u.id + 1);
    }
    m_nextId = qMax(m_nextId, root.value(QStringLiteral("nextId")).toInt());
    const bool hasAdmin = std::any_of(m_users.cbegin(), m_users.cend(),
                                      [](const UserRecord &u) { return u.type == UserType_Admin; });
    if (!hasAdmin) {
        // A store without an administrator could never be managed again.
        UserRecord admin;
        admin.id = m_nextId++;
        admin.name = QByteArrayLiteral("admin");
        admin.type = UserType_Admin;
        admin.right = kAllRights;
        m_users.prepend(admin);
        save();
    }
}

void UserStore::close()
{
    m_file.clear();
    m_users.clear();
    m_cursor = -1;
}

const UserRecord *UserStore::find(const QByteArray &name) const
{
    for (const UserRecord &u : m_users)
        if (u.name == name)
            return &u;
    return nullptr;
}

UserRecord *UserStore::findMutable(const QByteArray &name)
{
    return const_cast<UserRecord *>(find(name));
}

int UserStore::add(const QByteArray &name, const QByteArray &password, int right)
{
    if (name.isEmpty())
        return Result::InvalidParam;
    if (find(name))
        return Result::UserExists;
    UserRecord u;
    u.id = m_nextId++;
    u.name = name;
    u.password = password;
    u.right = right;
    m_users.append(u);
    save();
    return u.id;
}

int UserStore::edit(const QByteArray &oldName, const QByteArray &newName, const QByteArray &password, int right)
{
    if (oldName.isEmpty() || newName.isEmpty())
        return Result::InvalidParam;
    UserRecord *u = findMutable(oldName);
    if (!u)
        return Result::UserNotExist;
    if (newName != oldName && find(newName))
        return Result::UserExists;
    u->name = newName;
    u->password = password;
    // The administrator keeps every right whatever a page sends.
    u->right = u->type == UserType_Admin ? kAllRights : right;
    save();
    return 1;
}

int UserStore::remove(const QByteArray &name)
{
    if (name.isEmpty())
        return Result::InvalidParam;
    const UserRecord *u = find(name);
    if (!u)
        return Result::UserNotExist;
    if (u->type == UserType_Admin)
        return Result::NoPower;
    m_users.removeIf([&](const UserRecord &r) { return r.name == name; });
    save();
    return 1;
}

const UserRecord *UserStore::first()
{
    m_cursor = 0;
    return m_users.isEmpty() ? nullptr : &m_users.first();
}

const UserRecord *UserStore::next()
{
    if (m_cursor < 0 || m_cursor + 1 >= m_users.size())
        return nullptr;
    return &m_users.at(++m_cursor);
}

void UserStore::toRecord(const UserRecord &user, Kestrin_UserInfo *out)
{
    std::memset(out, 0, sizeof(*out));
    out->id = user.id;
    LocalText::writeField(out->name, sizeof out->name, user.name);
    LocalText::writeField(out->password, sizeof out->password, user.password);
    out->accountType = user.accountType;
    out->type = user.type;
    out->right = user.right;
}

bool UserStore::save() const
{
    if (m_file.isEmpty())
        return false;
    QJsonArray users;
    for (const UserRecord &u : m_users)
        users.append(QJsonObject{{QStringLiteral("id"), u.id},
                                 {QStringLiteral("name"), JsonStore::bytesToJson(u.name)},
                                 {QStringLiteral("password"), JsonStore::bytesToJson(u.password)},
                                 {QStringLiteral("accountType"), u.accountType},
                                 {QStringLiteral("type"), u.type},
                                 {QStringLiteral("right"), u.right}});
    return JsonStore::save(m_file, QJsonObject{{QStringLiteral("nextId"), m_nextId}, {QStringLiteral("users"), users}});
}

} // namespace KestrinSim
