// The accounts of a simulated device: the record of types 54 and 62 and the
// write requests of types 55 to 61 with the device's own result codes.
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QTest>
#include <cstring>
#include <memory>

namespace tst_kestrinaccounts_cpp {

using namespace KestrinTest;

namespace {

constexpr int kRead = 54;
constexpr int kAddUser = 55;
constexpr int kAddGroup = 56;
constexpr int kModifyUser = 57;
constexpr int kModifyGroup = 58;
constexpr int kModifyPassword = 59;
constexpr int kDeleteUser = 60;
constexpr int kDeleteGroup = 61;
// Gives the same record as kRead, byte for byte, when nothing changed in between.
constexpr int kRefresh = 62;

// Takes the field by reference to its array, so N is its real size and a bare pointer does not
// compile. Longer text is cut to N - 1 characters, and the last byte stays zero.
template <std::size_t N>
void put(char (&field)[N], const char *text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text, N - 1);
}

// Reads at most 32 bytes, so a name that fills them without a terminator still ends there. The
// bytes are copied and outlive the record.
QByteArray text(const char *field)
{
    return QByteArray(field, int(qstrnlen(field, 32)));
}

} // namespace

class tst_KestrinAccounts : public QObject
{
    Q_OBJECT
    Fixture m_fx;
    // Set anew in init(), as every test starts the library again.
    int m_device = 0;

    // Returns null unless the call answers exactly 1. The buffer is filled with 0x5a first, so
    // entries the library fails to clear do not pass for empty ones. It lives on the heap because
    // it has room for 60 users and 50 groups.
    std::unique_ptr<tagKestrin_UserManageInfo> read(int type = kRead)
    {
        auto info = std::make_unique<tagKestrin_UserManageInfo>();
        std::memset(info.get(), 0x5a, sizeof *info);
        if (Kestrin_Client_GetDeviceConfig_V2(m_device, -1, type, reinterpret_cast<char *>(info.get()), sizeof *info,
                                              -1)
            != 1)
            return nullptr;
        return info;
    }
    static QList<QByteArray> users(const tagKestrin_UserManageInfo &info)
    {
        QList<QByteArray> out;
        for (int i = 0; i < info.userNum; ++i)
            out << text(info.userList[i].name);
        return out;
    }
    static QList<QByteArray> groups(const tagKestrin_UserManageInfo &info)
    {
        QList<QByteArray> out;
        for (int i = 0; i < info.groupNum; ++i)
            out << text(info.groupList[i].name);
        return out;
    }
    // Passes the record's own size along, so callers hand over the struct and not its pointer. A
    // temporary as in write(type, *user(...)) lives until the call returns. The result is the
    // device's code: 1 for done, negative for refused.
    template <typename Record>
    int write(int type, const Record &record)
    {
        return Kestrin_Client_SetDeviceConfig_V2(m_device, -1, type, reinterpret_cast<const char *>(&record),
                                                 sizeof record);
    }
    static std::unique_ptr<tagKestrin_DeviceUserInfo> user(const char *name, const char *group)
    {
        auto u = std::make_unique<tagKestrin_DeviceUserInfo>();
        std::memset(u.get(), 0, sizeof *u);
        put(u->name, name);
        put(u->Groupname, group);
        // The count has to match the rights filled in below.
        u->rigthNum = 1;
        put(u->rights[0], "QueryLog");
        return u;
    }
    // Holds two rights in a fixed order; changesShowInTheNextRead() looks for the second one again
    // at index 1.
    static std::unique_ptr<tagKestrin_UserGroupInfo> group(const char *name)
    {
        auto g = std::make_unique<tagKestrin_UserGroupInfo>();
        std::memset(g.get(), 0, sizeof *g);
        put(g->name, name);
        g->rigthNum = 2;
        put(g->rights[0], "Monitor_01");
        put(g->rights[1], "FooRight");
        return g;
    }

private slots:
    void init()
    {
        QVERIFY(m_fx.start());
        m_device = m_fx.addNvr();
        QVERIFY(m_device > 0);
        // addNvr() only returns an id; the connection is reported later by a message, so the tests
        // wait for it before they use the device.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(m_device).has_value(), kWaitMs);
    }
    void cleanup() { m_fx.stop(); }

    void factoryAccounts()
    {
        const auto info = read();
        QVERIFY(info);
        QCOMPARE(users(*info), (QList<QByteArray>{"admin", "default", "guest"}));
        QCOMPARE(groups(*info), (QList<QByteArray>{"admin", "user"}));
        QList<QByteArray> rights;
        for (int i = 0; i < info->rigthNum; ++i)
            rights << text(info->rightList[i].name);
        QVERIFY(rights.contains("ShutDown"));
        QVERIFY(rights.contains("Monitor_08"));
        QVERIFY(!rights.contains("Monitor_09")); // the recorder has 8 channels
        QCOMPARE(rights.last(), QByteArray("FooRight"));
        // The first group, admin, holds as many rights as the device lists in total.
        QCOMPARE(info->groupList[0].rigthNum, info->rigthNum);
        QCOMPARE(text(info->userList[2].Groupname), QByteArray("user"));
        QVERIFY(info->userList[0].reserved);
        QVERIFY(!info->userList[2].reserved);
        // Nothing past the listed users is left from the buffer.
        QCOMPARE(info->userList[3].name[0], '\0');
        const auto refreshed = read(kRefresh);
        QVERIFY(refreshed);
        // Both buffers began with the same fill, so padding that neither call writes cannot make
        // them differ.
        QVERIFY(std::memcmp(info.get(), refreshed.get(), sizeof *info) == 0);
    }

    // `step` selects the case in requests(). init() runs before each row, so no row sees what an
    // earlier one changed.
    void requests_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("result");
        QTest::newRow("add user") << 0 << 1;
        // Refused because guest is a factory account, not because of the row before.
        QTest::newRow("add user twice") << 1 << -1006;
        QTest::newRow("add user to no group") << 2 << -1010;
        QTest::newRow("add group") << 3 << 1;
        QTest::newRow("add existing group") << 4 << -1007;
        QTest::newRow("modify unknown user") << 5 << -1008;
        QTest::newRow("modify unknown group") << 6 << -1010;
        QTest::newRow("rename group onto another") << 7 << -1007;
        QTest::newRow("delete admin") << 8 << -1011;
        QTest::newRow("delete unknown user") << 9 << -1008;
        // The factory user guest belongs to the group user, which therefore cannot be deleted.
        QTest::newRow("delete group in use") << 10 << -1013;
        QTest::newRow("delete unknown group") << 11 << -1010;
        QTest::newRow("password wrong") << 12 << -1009;
        QTest::newRow("password right") << 13 << 1;
    }
    void requests()
    {
        QFETCH(int, step);
        QFETCH(int, result);
        int got = 0;
        switch (step) {
        case 0: got = write(kAddUser, *user("ops1", "user")); break;
        case 1: got = write(kAddUser, *user("guest", "user")); break;
        case 2: got = write(kAddUser, *user("ops2", "nobody")); break;
        case 3: got = write(kAddGroup, *group("ops")); break;
        case 4: got = write(kAddGroup, *group("user")); break;
        // The outer name says which user to change and the inner record holds the new values; here
        // the outer name is unknown.
        case 5: {
            auto m = std::make_unique<tagKestrin_ConfigModifyUser>();
            std::memset(m.get(), 0, sizeof *m);
            put(m->UserName, "nobody");
            std::memcpy(&m->User, user("nobody", "user").get(), sizeof m->User);
            got = write(kModifyUser, *m);
            break;
        }
        // Both steps ask for the new name admin, which is taken. Step 6 still gets -1010 and not
        // -1007: an unknown group is reported before a name clash.
        case 6:
        case 7: {
            auto m = std::make_unique<tagKestrin_ConfigModifyGroup>();
            std::memset(m.get(), 0, sizeof *m);
            put(m->GroupName, step == 6 ? "nobody" : "user");
            std::memcpy(&m->Group, group("admin").get(), sizeof m->Group);
            got = write(kModifyGroup, *m);
            break;
        }
        case 8: got = write(kDeleteUser, *user("admin", "admin")); break;
        case 9: got = write(kDeleteUser, *user("nobody", "user")); break;
        case 10: got = write(kDeleteGroup, *group("user")); break;
        case 11: got = write(kDeleteGroup, *group("nobody")); break;
        // Steps 12 and 13 differ only in the old password, so the result depends on that check
        // alone.
        default: {
            tagKestrin_ConfigModifyPassword p{};
            put(p.sUserName, "admin");
            put(p.Password, step == 12 ? "wrong" : kNvrPassword);
            put(p.NewPassword, "newer");
            got = write(kModifyPassword, p);
            break;
        }
        }
        QCOMPARE(got, result);
        const auto info = read();
        QVERIFY(info);
        // A refused request must leave both lists as they were. What accepted ones change is
        // checked in changesShowInTheNextRead().
        if (result <= 0) {
            QCOMPARE(users(*info), (QList<QByteArray>{"admin", "default", "guest"}));
            QCOMPARE(groups(*info), (QList<QByteArray>{"admin", "user"}));
        }
    }

    void changesShowInTheNextRead()
    {
        QCOMPARE(write(kAddGroup, *group("ops")), 1);
        QCOMPARE(write(kAddUser, *user("ops1", "ops")), 1);
        auto m = std::make_unique<tagKestrin_ConfigModifyGroup>();
        std::memset(m.get(), 0, sizeof *m);
        put(m->GroupName, "ops");
        std::memcpy(&m->Group, group("operators").get(), sizeof m->Group);
        QCOMPARE(write(kModifyGroup, *m), 1);
        // Deleting finds the user by the name in the request.
        QCOMPARE(write(kDeleteUser, *user("guest", "admin")), 1);
        auto info = read(kRefresh);
        QVERIFY(info);
        // With guest gone, ops1 moves up from index 3 to index 2.
        QCOMPARE(users(*info), (QList<QByteArray>{"admin", "default", "ops1"}));
        QCOMPARE(groups(*info), (QList<QByteArray>{"admin", "user", "operators"}));
        // Renaming the group also changed it in its member's record, though only the group was
        // written.
        QCOMPARE(text(info->userList[2].Groupname), QByteArray("operators"));
        QCOMPARE(text(info->groupList[2].rights[1]), QByteArray("FooRight"));
        // The order matters: the group is refused while ops1 is in it and can go once that user is
        // deleted.
        QCOMPARE(write(kDeleteGroup, *group("operators")), -1013);
        QCOMPARE(write(kDeleteUser, *user("ops1", "operators")), 1);
        QCOMPARE(write(kDeleteGroup, *group("operators")), 1);
        info = read();
        QCOMPARE(groups(*info), (QList<QByteArray>{"admin", "user"}));
    }

    void limits()
    {
        // Three factory users plus u3 to u59 make 60, the most the device takes. One more gets the
        // general -1, not a code of the -1000 range.
        for (int i = 3; i < 60; ++i)
            QCOMPARE(write(kAddUser, *user(qPrintable(QString("u%1").arg(i)), "user")), 1);
        QCOMPARE(write(kAddUser, *user("one too many", "user")), -1);
        // Two factory groups plus g2 to g49 make 50, the limit for groups.
        for (int i = 2; i < 50; ++i)
            QCOMPARE(write(kAddGroup, *group(qPrintable(QString("g%1").arg(i)))), 1);
        QCOMPARE(write(kAddGroup, *group("one too many")), -1);
        const auto info = read();
        QCOMPARE(info->userNum, 60);
        QCOMPARE(info->groupNum, 50);
        // Numbering began at the first free index, so each added name carries its own position.
        QCOMPARE(text(info->userList[59].name), QByteArray("u59"));
    }

    // Without the _V2 suffix the call returns 1 once the request is accepted, even though the
    // device will refuse it. The device's verdict follows as a message.
    void answersComeLaterWithTheDevicesCode()
    {
        const auto u = user("guest", "user");
        QCOMPARE(Kestrin_Client_SetDeviceConfig(m_device, -1, kAddUser, reinterpret_cast<const char *>(u.get()),
                                                sizeof *u),
                 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device),
                                 kWaitMs);
        const auto answer = *m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device);
        // The message names the request type in p3 and carries the result code in d1; guest
        // already exists, hence -1006.
        QCOMPARE(answer.p3, kAddUser);
        QCOMPARE(int(answer.d1), -1006);
    }
};

ZORVIK_TEST(tst_KestrinAccounts)

} // namespace tst_kestrinaccounts_cpp
#include "tst_kestrinaccounts.moc"
