// The program's own users.  Names and passwords are kept as the local 8-bit
// bytes the program sent, so a user logs in with exactly what was stored.
#pragma once

#include "kestrinclient.h"

#include <QByteArray>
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
};

class UserStore
{
public:
    // Every right of the rights enumeration; the administrator holds them all.
    static constexpr int kAllRights = 0x3FF;

    // Loads the store from `file`; a missing file gives the one administrator
    // "admin" with an empty password.
    void open(const QString &file);
    void close();
    bool isOpen() const { return !m_file.isEmpty(); }

    const UserRecord *find(const QByteArray &name) const;
    int add(const QByteArray &name, const QByteArray &password, int right);
    int edit(const QByteArray &oldName, const QByteArray &newName, const QByteArray &password, int right);
    int remove(const QByteArray &name);

    // First/next walk for the user list.
    const UserRecord *first();
    const UserRecord *next();

    static void toRecord(const UserRecord &user, Kestrin_UserInfo *out);

private:
    UserRecord *findMutable(const QByteArray &name);
    bool save() const;

    QString m_file;
    QList<UserRecord> m_users;
    int m_nextId = 1;
    int m_cursor = -1;
};

} // namespace KestrinSim
