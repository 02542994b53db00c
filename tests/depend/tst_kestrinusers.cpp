// The program's own users: the first login, user management and rights.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace tst_kestrinusers_cpp {

using namespace KestrinTest;

class tst_KestrinUsers : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fx.start(false)); }
    void cleanup() { m_fx.stop(); }

    void freshStoreHasAdmin();
    void loginRefused_data();
    void loginRefused();
    void manageUsers();
    void rightsOfLoggedInUser();
    void dataFolderStaysWithItsUser_data();
    void dataFolderStaysWithItsUser();
    void namesSharingAFolderAreRefused();

private:
    QString users() const { return m_fx.dataFolder() + QStringLiteral("/users/"); }
    QString asideFolder() const { return m_fx.dataFolder() + QStringLiteral("/removed-users"); }
    // Leaves a file in `name`'s data folder, as that user's settings would be.
    void leaveData(const QString &name, const QByteArray &text)
    {
        QVERIFY(QDir().mkpath(users() + name));
        QFile file(users() + name + QStringLiteral("/config.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray dataOf(const QString &name) const
    {
        QFile file(users() + name + QStringLiteral("/config.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString setAside() const
    {
        char path[1024] = {};
        Kestrin_Client_GetSetAsideUserData(path, int(sizeof path));
        return QString::fromLocal8Bit(path);
    }

    Fixture m_fx;
};

void tst_KestrinUsers::freshStoreHasAdmin()
{
    Kestrin_UserInfo before{};
    QVERIFY(Kestrin_Client_GetLoginedUser(&before) < 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    Kestrin_UserInfo user{};
    QCOMPARE(Kestrin_Client_GetLoginedUser(&user), 1);
    QCOMPARE(QByteArray(user.name), QByteArray("admin"));
    QCOMPARE(user.type, int(UserType_Admin));
    QCOMPARE(user.accountType, int(Account_Local));
    QVERIFY(Kestrin_Client_GetUserPower(UserRight_DeviceManger));
    QVERIFY(Kestrin_Client_GetUserPower(UserRight_Record));
}

void tst_KestrinUsers::loginRefused_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("account");
    QTest::addColumn<int>("result");
    QTest::newRow("wrong password") << QByteArray("admin") << QByteArray("x") << 0 << -7;
    QTest::newRow("unknown user") << QByteArray("nobody") << QByteArray() << 0 << -8;
    QTest::newRow("empty name") << QByteArray() << QByteArray() << 0 << -1;
    QTest::newRow("cloud not offered") << QByteArray("admin") << QByteArray() << 1 << -25;
}

void tst_KestrinUsers::loginRefused()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, password);
    QFETCH(int, account);
    QFETCH(int, result);
    QCOMPARE(Kestrin_Client_UserLogin(name.constData(), password.constData(), account, nullptr), result);
    Kestrin_UserInfo user{};
    QVERIFY(Kestrin_Client_GetLoginedUser(&user) < 1);
}

void tst_KestrinUsers::manageUsers()
{
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    const int id = Kestrin_Client_AddUser("op1", "pw", 1 << UserRight_Playback);
    QVERIFY(id > 0);
    QCOMPARE(Kestrin_Client_AddUser("op1", "other", 0), -38);
    QCOMPARE(Kestrin_Client_AddUser("", "pw", 0), -1);

    QList<QByteArray> names;
    Kestrin_UserInfo u{};
    for (int r = Kestrin_Client_GetFirstUser(&u); r > 0; r = Kestrin_Client_GetNextUser(&u))
        names << QByteArray(u.name);
    QCOMPARE(names, (QList<QByteArray>{"admin", "op1"}));
    QCOMPARE(u.type, int(UserType_Operator)); // the walk's record still holds op1

    QCOMPARE(Kestrin_Client_EditUser("op1", "op2", "pw2", 0), 1);
    QVERIFY(!Kestrin_Client_CheckUserExist("op1"));
    // An edit without a password keeps the stored one: a rename or a change
    // of rights never empties it.
    QCOMPARE(Kestrin_Client_EditUser("op2", "op2", "", 1 << UserRight_PTZ), 1);
    QCOMPARE(Kestrin_Client_UserLogin("op2", "", Account_Local, nullptr), -7);
    QCOMPARE(Kestrin_Client_UserLogin("op2", "pw2", Account_Local, nullptr), 1);
    QVERIFY(Kestrin_Client_GetUserPower(UserRight_PTZ));
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_EditUser("ghost", "x", "", 0), -8);
    QCOMPARE(Kestrin_Client_EditUser("op2", "admin", "", 0), -38);

    QVERIFY(Kestrin_Client_RemoveUser("admin") < 1); // the administrator stays
    QCOMPARE(Kestrin_Client_RemoveUser("op2"), 1);
    QCOMPARE(Kestrin_Client_RemoveUser("op2"), -8);
}

void tst_KestrinUsers::dataFolderStaysWithItsUser_data()
{
    QTest::addColumn<QString>("step");
    QTest::newRow("removed, then added again") << "add";
    QTest::newRow("removed, another renamed onto the name") << "rename";
}

// bob's data (settings, log database, maps) leave with bob: a later "bob",
// new or renamed, starts without them, and carl keeps his own.
void tst_KestrinUsers::dataFolderStaysWithItsUser()
{
    QFETCH(QString, step);
    QVERIFY(Kestrin_Client_AddUser("bob", "pw", 0) > 0);
    QVERIFY(Kestrin_Client_AddUser("carl", "pw", 0) > 0);
    leaveData("bob", "bob's own");
    leaveData("carl", "carl's own");
    leaveData("admin", "admin's own");

    QCOMPARE(Kestrin_Client_RemoveUser("bob"), 1);
    QVERIFY(!QFileInfo::exists(users() + "bob"));
    // Set aside whole, out of every user's reach, and the caller is told where.
    const QString aside = setAside();
    QVERIFY2(aside.startsWith(asideFolder() + '/'), qPrintable(aside));
    QFile kept(aside + "/config.ini");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("bob's own"));
    QCOMPARE(dataOf("carl"), QByteArray("carl's own"));
    QCOMPARE(dataOf("admin"), QByteArray("admin's own"));

    if (step == "add") {
        QVERIFY(Kestrin_Client_AddUser("bob", "new", 0) > 0);
        QVERIFY(setAside().isEmpty());
    } else {
        QCOMPARE(Kestrin_Client_EditUser("carl", "bob", "", 0), 1);
        QCOMPARE(dataOf("bob"), QByteArray("carl's own"));
        QVERIFY(!QFileInfo::exists(users() + "carl"));
    }
    QCOMPARE(Kestrin_Client_UserLogin("bob", step == "add" ? "new" : "pw", Account_Local, nullptr), 1);
    if (step == "add")
        QCOMPARE(QDir(users() + "bob").entryList({"*.ini"}, QDir::Files), QStringList{});
    QCOMPARE(QDir(asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}

void tst_KestrinUsers::namesSharingAFolderAreRefused()
{
    // A folder of the new name left behind (by an older build) is never
    // taken over by a rename: refused, nothing moves.
    QVERIFY(Kestrin_Client_AddUser("carl", "pw", 0) > 0);
    leaveData("carl", "carl's own");
    leaveData("bob", "left behind");
    QCOMPARE(Kestrin_Client_EditUser("carl", "bob", "", 0), -39);
    QCOMPARE(dataOf("carl"), QByteArray("carl's own"));
    QCOMPARE(dataOf("bob"), QByteArray("left behind"));
    QCOMPARE(Kestrin_Client_UserLogin("carl", "pw", Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_UserLogin("bob", "pw", Account_Local, nullptr), -8);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);

    // A new user of that name starts without it: it is set aside.
    QVERIFY(Kestrin_Client_AddUser("bob", "pw", 0) > 0);
    QVERIFY(!QFileInfo::exists(users() + "bob/config.ini"));
    QVERIFY(setAside().startsWith(asideFolder() + '/'));

    // Two names whose text reads the same (a last byte that begins a
    // character and ends nothing reads as nothing) would share one folder:
    // the second is refused, as a rename onto it.
    QVERIFY(Kestrin_Client_AddUser("x", "pw", 0) > 0);
    leaveData("x", "x's own");
    QCOMPARE(Kestrin_Client_AddUser("x\xfe", "pw", 0), -38);
    QCOMPARE(Kestrin_Client_EditUser("carl", "x\xfe", "", 0), -38);
    QCOMPARE(dataOf("x"), QByteArray("x's own"));
    QCOMPARE(dataOf("carl"), QByteArray("carl's own"));

    // The logged-in user's files are open in its folder: it keeps its name,
    // and cannot be removed.
    QCOMPARE(Kestrin_Client_UserLogin("carl", "pw", Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_EditUser("carl", "carl2", "", 0), -15);
    QCOMPARE(Kestrin_Client_RemoveUser("carl"), -15);
    QCOMPARE(dataOf("carl"), QByteArray("carl's own"));
}

void tst_KestrinUsers::rightsOfLoggedInUser()
{
    QVERIFY(Kestrin_Client_AddUser("viewer", "v", (1 << UserRight_Playback) | (1 << UserRight_PTZ)) > 0);
    QCOMPARE(Kestrin_Client_UserLogin("viewer", "v", Account_Local, nullptr), 1);
    QVERIFY(Kestrin_Client_GetUserPower(UserRight_Playback));
    QVERIFY(Kestrin_Client_GetUserPower(UserRight_PTZ));
    QVERIFY(!Kestrin_Client_GetUserPower(UserRight_DeviceManger));
    Kestrin_UserInfo user{};
    QCOMPARE(Kestrin_Client_GetLoginedUser(&user), 1);
    QCOMPARE(user.type, int(UserType_Operator));
    // Each user has a device store of its own.
    QVERIFY(Kestrin_Client_AddGroup("viewer group") > 0);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    Kestrin_DeviceGroupInfo g{};
    QVERIFY(Kestrin_Client_GetGroupInfoByName("viewer group", &g) < 1);
}

ZORVIK_TEST(tst_KestrinUsers)

} // namespace tst_kestrinusers_cpp
#include "tst_kestrinusers.moc"
