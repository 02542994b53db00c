#include "userstore.h"

#include "jsonstore.h"
#include "localtext.h"
#include "results.h"
#include "secrets.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <algorithm>
#include <cstring>

namespace KestrinSim {

namespace {
// User ids stay far below the end of the int range, so the next id never
// overflows whatever the file holds.
constexpr int kMaxUserId = (1 << 24) - 1;

// What an earlier store of `file` left behind when the file itself is gone:
// the id file beside it, or the users' data folders (their device lists,
// views, settings).  Empty when nothing remains.
QString leftOfAnEarlierStore(const QString &file, const QString &usersFolder)
{
    const QString ids = file + QLatin1String(".ids");
    if (QFileInfo::exists(ids))
        return ids;
    if (!usersFolder.isEmpty()
        && !QDir(usersFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        return usersFolder;
    return QString();
}
} // namespace

bool UserStore::open(const QString &file, const QString &usersFolder)
{
    m_users.clear();
    m_nextId = 1;
    m_cursor = -1;
    m_adminMissing = false;
    m_damagedAtOpen = false;
    m_missingThoughLeft.clear();
    const QJsonObject root = m_file.open(file);
    // A removed list is no first start: handing the old users' devices to a
    // new administrator without a password would open them to anybody.
    if (!m_file.existed())
        m_missingThoughLeft = leftOfAnEarlierStore(file, usersFolder);
    const bool existed = m_file.existed() || !m_missingThoughLeft.isEmpty();
    bool rewrite = false;
    for (const QJsonValue &v : m_file.array(root, QStringLiteral("users"))) {
        const QJsonObject o = v.toObject();
        UserRecord u;
        u.id = o.value(QStringLiteral("id")).toInt();
        u.name = JsonStore::bytesFromJson(o.value(QStringLiteral("name")));
        const QJsonValue hash = o.value(QStringLiteral("passwordHash"));
        if (Secrets::isHash(hash)) {
            u.hash = hash.toObject();
        } else if (hash.isUndefined() && o.contains(QStringLiteral("password"))) {
            // An older store: the password in clear or sealed.  It is hashed
            // now and the readable copy goes with the next write.
            bool opened = false;
            const QByteArray password = Secrets::secretFromJson(o.value(QStringLiteral("password")), &opened);
            if (opened)
                u.hash = Secrets::hashPassword(password);
        }
        rewrite = rewrite || o.contains(QStringLiteral("password"));
        u.accountType = o.value(QStringLiteral("accountType")).toInt();
        u.type = o.value(QStringLiteral("type")).toInt(UserType_Operator);
        u.right = o.value(QStringLiteral("right")).toInt();
        const bool known = std::any_of(m_users.cbegin(), m_users.cend(),
                                       [&](const UserRecord &r) { return r.id == u.id || r.name == u.name; });
        // A user whose password cannot be checked could never log in.
        if (!v.isObject() || u.id <= 0 || u.id > kMaxUserId || u.name.isEmpty() || known || u.hash.isEmpty()) {
            m_file.markDamaged(QStringLiteral("unusable user entry"));
            continue;
        }
        m_users.append(u);
        m_nextId = qMax(m_nextId, u.id + 1);
    }
    m_nextId = qMax(m_nextId, qMin(root.value(QStringLiteral("nextId")).toInt(), kMaxUserId + 1));
    m_nextId = qMax(m_nextId, qMin(m_file.idFloor(QStringLiteral("nextId")), kMaxUserId + 1));
    const bool hasAdmin = std::any_of(m_users.cbegin(), m_users.cend(),
                                      [](const UserRecord &u) { return u.type == UserType_Admin; });
    if (!hasAdmin && !existed) {
        // A first start: the administrator sets a password later.
        UserRecord admin;
        admin.id = takeId();
        admin.name = QByteArrayLiteral("admin");
        admin.type = UserType_Admin;
        admin.right = kAllRights;
        admin.hash = Secrets::hashPassword(QByteArray());
        m_users.prepend(admin);
        rewrite = true;
    }
    // A store that existed and lost its administrator is never given a new
    // one without a password: it stays without until the damaged copy is
    // put right by hand.
    m_adminMissing = !hasAdmin && existed;
    // What could be read is written at once: the damaged file is aside now.
    if (rewrite || m_file.damaged())
        save();
    m_damagedAtOpen = m_file.damaged() || m_adminMissing;
    return m_file.damaged();
}

void UserStore::close()
{
    m_file.close();
    m_users.clear();
    m_cursor = -1;
    m_adminMissing = false;
    m_damagedAtOpen = false;
    m_missingThoughLeft.clear();
}

int UserStore::takeId()
{
    const int id = m_nextId++;
    m_file.keepIdFloor(QStringLiteral("nextId"), m_nextId);
    return id;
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

bool UserStore::passwordMatches(const UserRecord &user, const QByteArray &password)
{
    return Secrets::verifyPassword(user.hash, password);
}

int UserStore::add(const QByteArray &name, const QByteArray &password, int right)
{
    if (name.isEmpty())
        return Result::InvalidParam;
    if (find(name))
        return Result::UserExists;
    if (m_nextId > kMaxUserId)
        return Result::InvalidParam;
    UserRecord u;
    u.id = takeId();
    u.name = name;
    u.hash = Secrets::hashPassword(password);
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
    // Nothing can read the stored password back, so a page that changes only
    // the name or the rights sends none: the stored hash stays.
    if (!password.isEmpty())
        u->hash = Secrets::hashPassword(password);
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
    // The password field stays empty: only its hash is kept.
    out->accountType = user.accountType;
    out->type = user.type;
    out->right = user.right;
}

bool UserStore::save()
{
    if (!m_file.isOpen())
        return false;
    QJsonArray users;
    for (const UserRecord &u : m_users) {
        const QJsonObject o{{QStringLiteral("id"), u.id},
                      {QStringLiteral("name"), JsonStore::bytesToJson(u.name)},
                      {QStringLiteral("passwordHash"), u.hash},
                      {QStringLiteral("accountType"), u.accountType},
                      {QStringLiteral("type"), u.type},
                      {QStringLiteral("right"), u.right}};
        users.append(o);
    }
    return m_file.save(QJsonObject{{QStringLiteral("nextId"), m_nextId}, {QStringLiteral("users"), users}});
}

} // namespace KestrinSim
