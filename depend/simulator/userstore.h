// The program's own users.  Names and passwords are the local 8-bit bytes the
// program sent, so a user logs in with exactly what was stored.  A password
// is kept only as a salted, slow hash (see Secrets): nothing can read it back,
// so user records are handed out with an empty password, and an edit with an
// empty password keeps the one stored.  A store written by an older build
// (passwords in clear or sealed) still loads and is rewritten with hashes
// only on its next write.
//
// A damaged store fails closed: every user that can be read is kept, and no
// administrator without a password is made when a store existed before.  A
// store file that is gone while what it left behind remains (its id file,
// the users' data folders) existed before too: it is never started afresh.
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
    int accountType = Account_Local;
    int type = UserType_Operator;
    int right = 0;
    // Salted hash of the password.
    QJsonObject hash;
};

class UserStore
{
public:
    // Every right of the rights enumeration; the administrator holds them all.
    static constexpr int kAllRights = 0x3FF;

    // Loads the store from `file`.  Only when no store existed before (no
    // file, no damaged copy of one, no id file, nothing in `usersFolder`, the
    // folder that holds the users' data) does it start with the one
    // administrator "admin" and an empty password.  True when the file was
    // damaged.
    bool open(const QString &file, const QString &usersFolder = QString());
    // No administrator could be read from a store that existed: nobody can
    // manage the users until the damaged copy is put right.
    bool adminMissing() const { return m_adminMissing; }
    // The file was damaged at open, or no administrator could be read.
    bool damagedAtOpen() const { return m_damagedAtOpen; }
    // The file itself was damaged at open (not only without administrator).
    bool fileDamaged() const { return m_file.damaged(); }
    // Where the file damaged at this open was kept; empty when it was sound
    // or could not be moved (it is then left as it is and never written).
    QString keptAs() const { return m_file.asidePath(); }
    QString path() const { return m_file.path(); }
    // The file is gone although an earlier store left this behind (its id
    // file or the users' data folder); empty when the file is there or
    // nothing of an earlier store remains.
    QString missingThoughLeft() const { return m_missingThoughLeft; }
    // Where the damaged file was kept (this time or, for a store still
    // without administrator, last time); empty when there is none.
    QString damagedCopy() const { return m_file.lastAside(); }
    void close();
    bool isOpen() const { return m_file.isOpen(); }

    const UserRecord *find(const QByteArray &name) const;
    static bool passwordMatches(const UserRecord &user, const QByteArray &password);
    int add(const QByteArray &name, const QByteArray &password, int right);
    // An empty `password` keeps the stored one.
    int edit(const QByteArray &oldName, const QByteArray &newName, const QByteArray &password, int right);
    int remove(const QByteArray &name);

    const QList<UserRecord> &users() const { return m_users; }

    // First/next walk for the user list.
    const UserRecord *first();
    const UserRecord *next();

    static void toRecord(const UserRecord &user, Kestrin_UserInfo *out);

private:
    UserRecord *findMutable(const QByteArray &name);
    int takeId();
    bool save();

    JsonStore::StoreFile m_file;
    QList<UserRecord> m_users;
    int m_nextId = 1;
    int m_cursor = -1;
    bool m_adminMissing = false;
    bool m_damagedAtOpen = false;
    QString m_missingThoughLeft;
};

} // namespace KestrinSim
