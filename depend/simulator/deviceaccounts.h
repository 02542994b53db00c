// The accounts a simulated device keeps: the right names it knows, its
// groups and its users.  The account record (types 54 and 62) is made from
// them on every read; the write requests (types 55 to 61) change them and
// answer with the device's own codes.  Every method runs with the library
// lock held.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>

namespace KestrinSim {

struct SimDevice;

namespace AccountResult {
constexpr int UserExists = -1006;
constexpr int GroupExists = -1007;
constexpr int UserNotExist = -1008;
constexpr int WrongPassword = -1009;
constexpr int GroupNotExist = -1010;
constexpr int UserReserved = -1011;
constexpr int GroupInUse = -1013;
} // namespace AccountResult

class DeviceAccounts
{
public:
    // Whether the type reads or writes the accounts.
    static bool isAccountRead(int type);
    static bool isAccountWrite(int type);

    // The whole account record of a device, 721972 bytes.
    QByteArray record(int device, const SimDevice &sim);
    // Applies a write request of `type`; the result the device answers with.
    int apply(int device, const SimDevice &sim, int type, const QByteArray &request);

    void clear() { m_devices.clear(); }

private:
    struct Group {
        QByteArray name;
        QByteArray memo;
        QList<QByteArray> rights;
    };
    struct User {
        QByteArray name;
        QByteArray group;
        QByteArray memo;
        QByteArray password;
        QList<QByteArray> rights;
        bool reserved = false;
        bool shareable = false;
    };
    struct Accounts {
        QList<QByteArray> rights;
        QList<Group> groups;
        QList<User> users;
    };

    Accounts &accounts(int device, const SimDevice &sim);
    static Accounts factory(const SimDevice &sim);

    int addUser(Accounts &a, const QByteArray &request);
    int addGroup(Accounts &a, const QByteArray &request);
    int modifyUser(Accounts &a, const QByteArray &request);
    int modifyGroup(Accounts &a, const QByteArray &request);
    int modifyPassword(Accounts &a, const QByteArray &request);
    int deleteUser(Accounts &a, const QByteArray &request);
    int deleteGroup(Accounts &a, const QByteArray &request);

    QHash<int, Accounts> m_devices;
};

} // namespace KestrinSim
