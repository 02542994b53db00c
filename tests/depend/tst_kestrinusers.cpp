// The program's own users: the first login, user management and rights.
#include "kestrintestkit.h"
#include "testregistry.h"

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

private:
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
