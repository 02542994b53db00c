// The program's own users.  Names and passwords are the local 8-bit bytes the
// program sent, so a user logs in with exactly what was stored.  On disk a
// password is a salted, slow hash (which decides a login) and a sealed copy
// (which the user pages read back); see Secrets.  A store written by an older
// build with passwords in clear still loads and is rewritten in the new form
// on its next write.
#pragma once

#include "jsonstore.h"
#include "kestrinclient.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace KestrinSim {

struct UserRecord {
    int id = 0;
    QByteArray name;
    QByteArray password;
    int accountType = Account_Local;
    int type = UserType_Operator;
    int right = 0;
    // Salted hash of `password`; empty until first needed.
    QJsonObject hash;
    // The sealed copy as it was read, when this installation's key cannot
    // open it: written back unchanged until the password is set again.
    QJsonValue unopenedSecret{QJsonValue::Undefined};
};

class UserStore
{
public:
    // Every right of the rights enumeration; the administrator holds them all.
    static constexpr int kAllRights = 0x3FF;

    // Loads the store from `file`; a missing file gives the one administrator
    // "admin" with an empty password, as does a damaged file with no
    // administrator left in it.  True when the file was damaged.
    bool open(const QString &file);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    const UserRecord *find(const QByteArray &name) const;
    static bool passwordMatches(const UserRecord &user, const QByteArray &password);
    int add(const QByteArray &name, const QByteArray &password, int right);
    int edit(const QByteArray &oldName, const QByteArray &newName, const QByteArray &password, int right);
    int remove(const QByteArray &name);

    // First/next walk for the user list.
    const UserRecord *first();
    const UserRecord *next();

    static void toRecord(const UserRecord &user, Kestrin_UserInfo *out);

private:
    UserRecord *findMutable(const QByteArray &name);
    static void setPassword(UserRecord &user, const QByteArray &password);
    bool save();

    JsonStore::StoreFile m_file;
    QList<UserRecord> m_users;
    int m_nextId = 1;
    int m_cursor = -1;
};

} // namespace KestrinSim
