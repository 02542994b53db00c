// Devices and groups: adding, logging in, connection loss, persistence, the
// asynchronous answers and the faults tests can inject.
#include "kestrinsimstores.h"
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <cstring>
#include <vector>

namespace tst_kestrindevices_cpp {

using namespace KestrinTest;

// Runs the client library against a simulated set of devices and checks what it stores, refuses
// and reports about devices and groups. A test calls a client function, which returns an id, 1 or
// a negative code at once, and then waits for the later answer in the fixture's log, where the
// result of a login is in p3. Qt Test runs init() and cleanup() around each test and each data
// row, so the tests share only the fixture object and begin with a newly started library. Tests
// that expect something not to happen first wait for the simulator to go idle, because otherwise a
// late event could be missed.
class tst_KestrinDevices : public QObject
{
    Q_OBJECT

private slots:
    // When this check fails, Qt Test skips the test function that would have followed, so no test
    // runs on a library that did not start.
    void init() { QVERIFY(m_fx.start()); }
    void cleanup() { m_fx.stop(); }

    void addByAddressConnectsOnLibraryThread();
    void demoAlarmsComeAtTheirPace();
    void loginFailure_data();
    void loginFailure();
    void addByIdentifier_data();
    void addByIdentifier();
    void forcedResult_data();
    void forcedResult();
    void duplicatesRefused();
    void duplicatesFollowChanges();
    void cutAndRestore();
    void droppedAnswerLeavesLoginInPlace();
    void storesSurviveRestart();
    void loginsWhileTheListIsWritten();
    void longCjkNameCutOnCharacterBoundary();
    void lanSearch();
    void channelNamesAndStatus();
    void removeGroupKeepsDevicesForCaller();
    void shortListBufferToldTheWholeCount();

private:
    int connectedNvr();
    Fixture m_fx;
};

// Adds the recorder and waits until its login has been answered. Returns its id, the non-positive
// code of a refused add, or -1 when the login failed or no answer came within kWaitMs, so callers
// need only check for a value above zero.
int tst_KestrinDevices::connectedNvr()
{
    const int id = m_fx.addNvr();
    if (id <= 0)
        return id;
    // A hand-written wait, because the QTRY macros leave by a plain return and cannot be used in a
    // function that returns an int. qWait keeps the event loop running between looks at the log.
    QElapsedTimer t;
    t.start();
    while (!m_fx.connectAnswer(id) && t.elapsed() < kWaitMs)
        QTest::qWait(5);
    // An answer alone is not enough: a failed login is answered too, with a negative p3.
    return m_fx.connectAnswer(id) && m_fx.connectAnswer(id)->p3 > 0 ? id : -1;
}

void tst_KestrinDevices::addByAddressConnectsOnLibraryThread()
{
    const int id = m_fx.addNvr();
    QVERIFY(id > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(id).has_value(), kWaitMs);
    // Copies the answer out of the optional. The wait above has shown that there is one.
    const Received answer = *m_fx.connectAnswer(id);
    QVERIFY(answer.p3 > 0);
    // Answers are delivered on a thread other than the test's, so whatever a callback touches
    // needs its own locking.
    QVERIFY(answer.thread != QThread::currentThreadId());
    // The add itself is announced before the connection.
    QVERIFY(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_AddDevice, id).has_value());

    // The record must agree with the answer: once the login is reported, the handle and the counts
    // learned from the device can already be read.
    Kestrin_DeviceInfo d;
    QCOMPARE(Kestrin_Client_GetDeviceInfo(id, &d), 1);
    QCOMPARE(d.ID, id);
    QVERIFY(d.loginHandle > 0);
    QCOMPARE(d.digtalChanNum, kNvrChannels);
    QCOMPARE(d.alarmInputNum, 4);
    QCOMPARE(d.devcType, int(DeviceType_NVS));
    QCOMPARE(QByteArray(d.IP), QByteArray(kNvrAddress));
    QVERIFY(d.devStatusInfo().has_value());
}

// A catalogue device with "demoAlarms" raises motion and alarm-input alarms
// by itself while it is logged in, begin then end in the words of each type
// (motion begins with 0, the alarm input with 1), and stops once logged out.
void tst_KestrinDevices::demoAlarmsComeAtTheirPace()
{
    // The return value is the number of devices taken from the text, here one.
    QCOMPARE(KestrinSim_AddDevices("[device]\nname = Demo\naddress = 10.0.0.77\ntype = IPC\nalarmIn = 1\n"
                                   "demoAlarms = 0.1\n"),
             1);
    const int id = Kestrin_Client_AddDeviceByIP("10.0.0.77", kPort, "admin", "", DeviceVendor_Qelt, nullptr, 0, 0,
                                                DeviceType_IPC, 0);
    QVERIFY(id > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(id).has_value(), kWaitMs);
    // Rebuilds the alarm sequence from the log on each call, in order of arrival, so the same
    // lambda serves for waiting, comparing and counting. The state of an alarm is in d1.
    const auto alarms = [this, id] {
        QList<QPair<int, int>> out; // type, state
        for (const Received &r : m_fx.log.all())
            if (r.type == Msg_Alarm && r.p1 == id)
                out << qMakePair(r.event, int(r.d1));
        return out;
    };
    QTRY_VERIFY_WITH_TIMEOUT(alarms().size() >= 4, kWaitMs);
    const QList<QPair<int, int>> expected{{AlarmType_Motion, 0}, {AlarmType_Motion, 1}, {AlarmType_Sensor, 1},
                                          {AlarmType_Sensor, 0}};
    // Only the first four are compared. The device goes on raising alarms while it is logged in,
    // so how many there are by now depends on timing.
    QCOMPARE(alarms().mid(0, 4), expected);
    for (const Received &r : m_fx.log.all())
        if (r.type == Msg_Alarm)
            QCOMPARE(r.p2, 0); // the one channel, the one input

    QCOMPARE(Kestrin_Client_DeviceLoginOrLogout(id, false), 1);
    // Alarms already on their way at the logout must land before the count is taken, or they would
    // look like alarms raised after it.
    QVERIFY(KestrinSim_WaitIdle(kWaitMs) >= 0);
    const qsizetype after = alarms().size();
    // Gives a device that wrongly kept going time to add to the count.
    QTest::qWait(300);
    QCOMPARE(alarms().size(), after);
}

// Each row spoils one part of the login and names the code expected for it: -7 for the password,
// -8 for the user, -4 for an address where nothing answers.
void tst_KestrinDevices::loginFailure_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("result");
    QTest::newRow("wrong password") << QByteArray(kNvrAddress) << QByteArray("admin") << QByteArray("nope") << -7;
    QTest::newRow("unknown user") << QByteArray(kNvrAddress) << QByteArray("guest") << QByteArray(kNvrPassword) << -8;
    QTest::newRow("no device at address") << QByteArray("10.9.9.9") << QByteArray("admin") << QByteArray() << -4;
}

// Shows that adding and logging in fail separately. The add returns a valid id at once, and the
// reason for the failed login comes later, both in the answer and in the stored record.
void tst_KestrinDevices::loginFailure()
{
    QFETCH(QByteArray, address);
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, password);
    QFETCH(int, result);
    const int id = Kestrin_Client_AddDeviceByIP(address.constData(), kPort, user.constData(), password.constData(), 0,
                                                nullptr, 0, 0, DeviceType_NVS, 0);
    QVERIFY(id > 0); // the device is stored even though it cannot log in
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(id).has_value(), kWaitMs);
    QCOMPARE(m_fx.connectAnswer(id)->p3, result);
    Kestrin_DeviceInfo d;
    QCOMPARE(Kestrin_Client_GetDeviceInfo(id, &d), 1);
    QCOMPARE(d.loginHandle, 0);
    // The code from the answer stays readable in the record, so a caller who missed the event can
    // still learn why the device is offline.
    QCOMPARE(d.errorno, result);
}

// The unknown serial is there to show that a device which cannot be reached is still stored and
// can be looked up.
void tst_KestrinDevices::addByIdentifier_data()
{
    QTest::addColumn<bool>("byUuid");
    QTest::addColumn<QByteArray>("identifier");
    QTest::addColumn<bool>("reachable");
    QTest::newRow("cloud serial") << false << QByteArray(kIpcCloudSn) << true;
    QTest::newRow("uuid") << true << QByteArray(kIpcUuid) << true;
    QTest::newRow("unknown serial") << false << QByteArray("NOSUCHSN") << false;
}

void tst_KestrinDevices::addByIdentifier()
{
    QFETCH(bool, byUuid);
    QFETCH(QByteArray, identifier);
    QFETCH(bool, reachable);
    const int id = byUuid ? Kestrin_Client_AddDeviceByUUID(identifier.constData(), "admin", "", 0, "cam", 0)
                          : Kestrin_Client_AddDeviceByID(identifier.constData(), "admin", "", 0, "cam", 0);
    QVERIFY(id > 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(id).has_value(), kWaitMs);
    // p3 is a positive handle on success and a code of zero or less on failure, so one comparison
    // covers the rows of both kinds.
    QCOMPARE(m_fx.connectAnswer(id)->p3 > 0, reachable);
    Kestrin_DeviceInfo d;
    // The same lookup is used for the three rows: it has to find a device added by its uuid as
    // well as one added by its serial, connected or not.
    QCOMPARE(Kestrin_Client_GetDeviceByCloudID(identifier.constData(), &d), 1);
    QCOMPARE(d.ID, id);
}

void tst_KestrinDevices::forcedResult_data()
{
    QTest::addColumn<QByteArray>("function");
    QTest::addColumn<int>("code");
    QTest::newRow("add device") << QByteArray("AddDeviceByIP") << -13;
    QTest::newRow("read device") << QByteArray("GetDeviceInfo") << -3;
    QTest::newRow("add group") << QByteArray("AddGroup") << -14;
}

// Has the simulator answer the next call of one function with a given code, then repeats the same
// call to see the real result return.
void tst_KestrinDevices::forcedResult()
{
    QFETCH(QByteArray, function);
    QFETCH(int, code);
    // Each branch gives a positive value on success, either a new id or 1, which lets the last
    // check treat them alike. The device added here has another address than the recorder, so it
    // is not refused as a duplicate.
    const auto call = [&] {
        if (function == "AddDeviceByIP")
            return Kestrin_Client_AddDeviceByIP(kIpcAddress, kPort, "admin", "", 0, nullptr, 0, 0, 2, 0);
        if (function == "GetDeviceInfo") {
            Kestrin_DeviceInfo d;
            return Kestrin_Client_GetDeviceInfo(1, &d);
        }
        return Kestrin_Client_AddGroup("forced");
    };
    m_fx.addNvr(); // gives device 1 something to read
    // The last argument is the number of calls to spoil. With 1, the first call() gets the code
    // and the second goes through.
    KestrinSim_ForceResult(function.constData(), code, 1);
    QCOMPARE(call(), code);
    // For the two adds this also shows that the forced call stored nothing, since a leftover entry
    // would make the second call a duplicate.
    QVERIFY(call() > 0); // only once
}

void tst_KestrinDevices::duplicatesRefused()
{
    QVERIFY(m_fx.addNvr() > 0);
    // The same address and port a second time gives -13.
    QCOMPARE(m_fx.addNvr(), -13);
    // Here the address is new and only the name is taken, which has its own code, -12. The
    // recorder was added without a name of its own, and its address counts as its name.
    QCOMPARE(Kestrin_Client_AddDeviceByIP("10.0.0.20", kPort, "admin", "", 0, "10.0.0.10", 0, 0, 2, 0), -12);
    // Name and address are both free, so the refusal with -6 can only come from group 77, which
    // does not exist.
    QCOMPARE(Kestrin_Client_AddDeviceByIP("10.0.0.21", kPort, "admin", "", 0, "x", 77, 0, 2, 0), -6);
}

// The checks for a name or address already in the list follow every change
// of the list: an edited device is found under its new name and address and
// no longer under the old ones, a removed one under neither, an address
// whatever the case of its letters, a cloud serial as given.
void tst_KestrinDevices::duplicatesFollowChanges()
{
    // Varies only the address and the name, so a refusal in the steps below can be traced to one
    // of the two.
    const auto add = [](const char *address, const char *name) {
        return Kestrin_Client_AddDeviceByIP(address, kPort, "admin", "", 0, name, 0, 0, 2, 0);
    };
    const int one = add("10.0.0.31", "One");
    QVERIFY(one > 0);
    Kestrin_DeviceInfo d;
    // An edit hands over the whole record, so it is read first and only the name and the address
    // are changed in it.
    QCOMPARE(Kestrin_Client_GetDeviceInfo(one, &d), 1);
    // Clears the field first so that no bytes of the longer or older text remain behind the new
    // terminator.
    std::memset(d.name, 0, sizeof d.name);
    std::strcpy(d.name, "Two");
    std::memset(d.IP, 0, sizeof d.IP);
    std::strcpy(d.IP, "10.0.0.32");
    QCOMPARE(Kestrin_Client_EditDevice(one, &d), 1);
    // Each of these two calls repeats one new value and pairs it with an unused one: the name
    // alone gives -12, the address alone -13.
    QCOMPARE(add("10.0.0.33", "Two"), -12);
    QCOMPARE(add("10.0.0.32", "Three"), -13);
    // Both old values are free again after the edit. The new device gets a higher id, not the one
    // that belonged to this name before.
    const int again = add("10.0.0.31", "One");
    QVERIFY(again > one);

    QCOMPARE(Kestrin_Client_RemoveDevice(one), 1);
    // Removal frees the name and the address together, so the very pair that was just refused is
    // accepted.
    QVERIFY(add("10.0.0.32", "Two") > again);

    QVERIFY(add("CAM-A.Example", "Named") > 0);
    QCOMPARE(add("cam-a.EXAMPLE", "Other"), -13);
    // The port is part of what makes an address a duplicate: the same host on the next port is
    // another device.
    QVERIFY(Kestrin_Client_AddDeviceByIP("cam-a.example", kPort + 1, "admin", "", 0, "Port", 0, 0, 2, 0) > 0);

    QVERIFY(Kestrin_Client_AddDeviceByID("SNDUP01", "admin", "", 0, "Cloud", 0) > 0);
    // The name differs, so it is the repeated serial that is refused, with the code used for a
    // repeated address.
    QCOMPARE(Kestrin_Client_AddDeviceByID("SNDUP01", "admin", "", 0, "Cloud 2", 0), -13);

    const int group = Kestrin_Client_AddGroup("Old");
    QVERIFY(group > 0);
    QCOMPARE(Kestrin_Client_EditGroup(group, "New"), 1);
    Kestrin_DeviceGroupInfo g{};
    QCOMPARE(Kestrin_Client_GetGroupInfoByName("New", &g), 1);
    QCOMPARE(g.ID, group);
    // The lookup by name follows the edit as well. A leftover entry for the old name would still
    // find the group here.
    QVERIFY(Kestrin_Client_GetGroupInfoByName("Old", &g) <= 0);
    QCOMPARE(Kestrin_Client_AddGroup("New"), -14);
    QVERIFY(Kestrin_Client_AddGroup("Old") > group);
}

// Follows one device through a lost connection, the automatic reconnect and a logout on request,
// and counts events in the log to tell them apart.
void tst_KestrinDevices::cutAndRestore()
{
    const int id = connectedNvr();
    QVERIFY(id > 0);
    QCOMPARE(KestrinSim_CutConnection(kNvrAddress, kPort), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Disconnent, id).has_value(),
                             kWaitMs);
    Kestrin_DeviceInfo d;
    Kestrin_Client_GetDeviceInfo(id, &d);
    // The handle is back to zero, which is how a record shows that its device is offline.
    QCOMPARE(d.loginHandle, 0);

    QCOMPARE(KestrinSim_RestoreConnection(kNvrAddress, kPort), 1);
    // Two, because the first login from connectedNvr() is still in the log. Looking for just one
    // connect event would succeed without any reconnect.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_Connect, id).size(), 2, kWaitMs);
    QVERIFY(m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_Connect, id).last().p3 > 0);

    // A logout is not a loss: no reconnect follows a restore.
    QCOMPARE(Kestrin_Client_DeviceLoginOrLogout(id, false), 1);
    // The logout is reported by the same event as the loss, so this is the second one.
    QTRY_COMPARE_WITH_TIMEOUT(m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_Disconnent, id).size(), 2,
                              kWaitMs);
    KestrinSim_CutConnection(kNvrAddress, kPort);
    KestrinSim_RestoreConnection(kNvrAddress, kPort);
    // A missing reconnect can only be shown once nothing is left to run. Counting straight after
    // the restore would pass even if a login were about to start.
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    QCOMPARE(m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_Connect, id).size(), 2);
}

void tst_KestrinDevices::droppedAnswerLeavesLoginInPlace()
{
    // Must be set before the add, because the add itself starts the login whose answer is to be
    // lost.
    KestrinSim_DropAnswers("Connect", 1);
    const int id = m_fx.addNvr();
    // There is no event to wait for here, so the test waits for the simulator to finish its work
    // instead.
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    QVERIFY(!m_fx.connectAnswer(id));
    Kestrin_DeviceInfo d;
    Kestrin_Client_GetDeviceInfo(id, &d);
    QVERIFY(d.loginHandle > 0); // the device logged in; only the news was lost
}

// Writes a group, a device and a user, restarts the library and reads them back with the same ids
// and values.
void tst_KestrinDevices::storesSurviveRestart()
{
    const int group = Kestrin_Client_AddGroup("Upstairs");
    QVERIFY(group > 0);
    const int id = Kestrin_Client_AddDeviceByIP(kNvrAddress, kPort, "admin", kNvrPassword, 0, "Hall", group, 0,
                                                DeviceType_NVS, 0);
    QVERIFY(id > 0);
    QVERIFY(Kestrin_Client_AddUser("op1", "pw", 3) > 0);

    m_fx.restartLibrary();
    // Users can be looked up before anyone has logged in. The devices are read only after the
    // login below.
    QVERIFY(Kestrin_Client_CheckUserExist("op1"));
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);

    Kestrin_DeviceGroupInfo g{};
    QCOMPARE(Kestrin_Client_GetGroupInfoByName("Upstairs", &g), 1);
    QCOMPARE(g.ID, group);
    std::vector<Kestrin_DeviceInfo> devices(4);
    // The count goes both ways: the room in the array on the way in, the number of devices on the
    // way out.
    int count = int(devices.size());
    QCOMPARE(Kestrin_Client_GetLocalDeviceList(group, devices.data(), &count), 1);
    QCOMPARE(count, 1);
    QCOMPARE(devices[0].ID, id);
    QCOMPARE(QByteArray(devices[0].name), QByteArray("Hall"));
    QCOMPARE(QByteArray(devices[0].password), QByteArray(kNvrPassword));
    // Stored devices log in again as soon as their user does.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(id).has_value(), kWaitMs);
    // The reconnect uses the stored password, so a positive handle shows that it survived the
    // restart in a usable form.
    QVERIFY(m_fx.connectAnswer(id)->p3 > 0);
    // A new device never takes an old id.
    const int next = Kestrin_Client_AddDeviceByIP(kIpcAddress, kPort, "admin", "", 0, nullptr, 0, 0, 2, 0);
    QVERIFY(next > id);
}

// Devices log in again (and fill in what they report about themselves)
// while the list holding them is being written: every write works on a copy
// of its own, so the file ends with what the devices reported and the names
// the operator gave.  Under the thread sanitizer this also shows that no
// write reads a record while the library changes it.
void tst_KestrinDevices::loginsWhileTheListIsWritten()
{
    constexpr int kDevices = 8;
    constexpr int kRounds = 32;
    const auto address = [](int i) { return "10.9.0." + QByteArray::number(i + 1); };
    const auto mac = [](int i) { return "00:12:00:00:00:" + QByteArray::number(i + 16, 16); };
    // The mac and the hardware text are given only here and not in the add calls below, so finding
    // them in the file proves that they came from the devices.
    QByteArray catalogue;
    for (int i = 0; i < kDevices; ++i)
        catalogue += "[device]\nname = Busy " + QByteArray::number(i) + "\naddress = " + address(i)
                     + "\ntype = IPC\nmac = " + mac(i) + "\nhardware = HW-" + QByteArray::number(i) + "\n";
    QCOMPARE(KestrinSim_AddDevices(catalogue.constData()), kDevices);
    QList<int> ids;
    for (int i = 0; i < kDevices; ++i) {
        ids << Kestrin_Client_AddDeviceByIP(address(i).constData(), kPort, "admin", "", 0, nullptr, 0, 0,
                                            DeviceType_IPC, 0);
        QVERIFY(ids.last() > 0);
    }
    const auto logins = [this](int id) { return m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_Connect, id).size(); };
    // The rounds compare login counts, so each device must have finished its first login before
    // they begin.
    for (int id : ids)
        QTRY_COMPARE_WITH_TIMEOUT(logins(id), 1, 4 * kWaitMs);

    // Each round writes the list (a new name) and has a device log in again
    // while that write may still be on its way.
    for (int round = 0; round < kRounds; ++round) {
        // With 32 rounds and 8 devices each device logs in again four times, including device 0,
        // whose own record is the one being renamed.
        const int i = round % kDevices;
        Kestrin_DeviceInfo first;
        // The record is read anew in each round. Editing from an old copy could put back values
        // that a login has changed since.
        QCOMPARE(Kestrin_Client_GetDeviceInfo(ids[0], &first), 1);
        const QByteArray name = "Renamed " + QByteArray::number(round);
        qstrncpy(first.name, name.constData(), sizeof first.name);
        QCOMPARE(Kestrin_Client_EditDevice(ids[0], &first), 1);
        // Taken before the cut, since the reconnect may be over by the time the restore call
        // returns.
        const qsizetype before = logins(ids[i]);
        QCOMPARE(KestrinSim_CutConnection(address(i).constData(), kPort), 1);
        QCOMPARE(KestrinSim_RestoreConnection(address(i).constData(), kPort), 1);
        QTRY_COMPARE_WITH_TIMEOUT(logins(ids[i]), before + 1, 4 * kWaitMs);
    }
    QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
    // Flushing comes after the idle wait, so that the file read next holds the last rename and the
    // last login.
    QCOMPARE(KestrinSim_FlushStores(), 1);

    QFile file(m_fx.dataFolder() + QStringLiteral("/users/admin/devices.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QHash<int, QJsonObject> stored;
    for (const QJsonValue &v : QJsonDocument::fromJson(file.readAll()).object().value("devices").toArray())
        stored.insert(v.toObject().value("id").toInt(), v.toObject());
    QCOMPARE(stored.size(), kDevices);
    // The rounds count from 0, so the last name given is "Renamed 31". An older write that
    // finished late would leave a lower number here.
    QCOMPARE(stored.value(ids[0]).value("name").toString(), QStringLiteral("Renamed %1").arg(kRounds - 1));
    for (int i = 0; i < kDevices; ++i) {
        const QJsonObject o = stored.value(ids[i]);
        QCOMPARE(o.value("mac").toString().toLatin1(), mac(i));
        QCOMPARE(o.value("hardware").toString().toLatin1(), "HW-" + QByteArray::number(i));
        QCOMPARE(o.value("deviceType").toInt(), int(DeviceType_IPC));
    }
}

// Gives a name that is one byte too long in the local encoding, and checks the cut both in memory
// and after it has been written and read back.
void tst_KestrinDevices::longCjkNameCutOnCharacterBoundary()
{
    // 32 two-byte characters are 64 bytes: one too many for a 64-byte field
    // that keeps its terminator, so a byte cut would split the last one.
    const QString name(32, QChar(0x76D1));
    const QByteArray local = QStringEncoder("GB18030").encode(name);
    QCOMPARE(local.size(), 64);
    const int id = Kestrin_Client_AddDeviceByIP(kIpcAddress, kPort, "admin", "", 0, local.constData(), 0, 0, 2, 0);
    QVERIFY(id > 0);

    const auto check = [&] {
        Kestrin_DeviceInfo d;
        if (Kestrin_Client_GetDeviceInfo(id, &d) != 1)
            return false;
        // The length is bounded by the field, so a missing terminator shows up as a wrong size and
        // not as a read past the end.
        const QByteArray stored(d.name, qsizetype(qstrnlen(d.name, sizeof d.name)));
        // 63 bytes are left beside the terminator. 31 characters take 62 of them, and the last
        // byte stays unused because it would hold only half a character.
        return stored.size() == 62 && QStringDecoder("GB18030").decode(stored) == QString(31, QChar(0x76D1));
    };
    QVERIFY(check());
    m_fx.restartLibrary();
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QVERIFY(check());
}

// Searches twice: first with the known devices included and a real time-out, then with them left
// out and no time-out.
void tst_KestrinDevices::lanSearch()
{
    constexpr int kTimeoutMs = 100;
    std::vector<Kestrin_LanDeviceInfo> found(16);
    int count = int(found.size());
    QElapsedTimer t;
    t.start();
    QCOMPARE(Kestrin_Client_SearchDevice(found.data(), &count, true, kTimeoutMs, SearchDeviceType_IPV4), 1);
    // The 5 ms allow for timers that fire slightly early.
    QVERIFY(t.elapsed() >= kTimeoutMs - 5); // a search listens for its whole time-out
    QCOMPARE(count, 2);                     // the hidden camera does not answer
    QCOMPARE(QByteArray(found[0].IP), QByteArray(kNvrAddress));
    QCOMPARE(found[0].ChannelNum, kNvrChannels);
    QCOMPARE(found[1].TCPPort, kPort);

    Kestrin_LanDeviceInfo again;
    // Looks up a single device by the mac that the search reported, without searching again.
    QCOMPARE(Kestrin_Client_GetLanDeviceInfo(QString::fromLatin1(found[1].mac), &again), 1);
    QCOMPARE(QByteArray(again.cloudSn), QByteArray(kIpcCloudSn));

    // Devices already added are left out unless asked for.
    QVERIFY(m_fx.addNvr() > 0);
    // The first search overwrote the count with 2, so the room has to be set again before the
    // array is reused.
    count = int(found.size());
    QCOMPARE(Kestrin_Client_SearchDevice(found.data(), &count, false, 0, SearchDeviceType_IPV6), 1);
    // Only the camera is left, because the recorder has just been added. It now stands in the
    // first place, where the recorder was before.
    QCOMPARE(count, 1);
    QCOMPARE(QByteArray(found[0].pAddr), QByteArray("2001:db8::20"));
}

// Reads three kinds of device information. The calls return 1 as soon as the request is accepted,
// and the data can be used only after the matching event has come.
void tst_KestrinDevices::channelNamesAndStatus()
{
    const int id = connectedNvr();
    QVERIFY(id > 0);

    // One flat array with a slot of fixed size for each name. It is filled with a non-zero byte so
    // that the terminators must come from the library.
    std::vector<char> names(Kestrin_ChannelNameSize * Kestrin_MaxChannelNames, '\x7f');
    QCOMPARE(Kestrin_Client_GetChannelName(id, names.data()), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetChannelNameByDevice, id).has_value(), kWaitMs);
    const Received nameAnswer = *m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetChannelNameByDevice, id);
    // The answer hands back the caller's own pointer, so the array must stay in place until the
    // event has arrived.
    QCOMPARE(nameAnswer.d1, intptr_t(names.data()));
    QVERIFY(nameAnswer.p3 > 0);
    QCOMPARE(QByteArray(names.data()), QByteArray("Front"));
    // Slots are counted from zero, so the third channel begins two name sizes into the array.
    QCOMPARE(QByteArray(names.data() + 2 * Kestrin_ChannelNameSize), QByteArray("CAM03"));

    tagKestrin_NetDecorderChnStatusAll status;
    QCOMPARE(Kestrin_Client_GetDecoderStatus(id, reinterpret_cast<char *>(&status)), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetDecoderStatusByDevice, id).has_value(), kWaitMs);
    // Entries follow the channel number from zero: the first channel has a camera, the eighth has
    // none, and the ninth entry must come back with an empty name.
    QCOMPARE(QByteArray(status.ChnStatusAll[0].pStatus), QByteArray("Connected"));
    QCOMPARE(QByteArray(status.ChnStatusAll[7].pStatus), QByteArray("Unconnected"));
    QCOMPARE(status.ChnStatusAll[8].ChnName[0], '\0');

    QCOMPARE(Kestrin_Client_GetOemDeviceStatusInfo(id), 1);
    QTRY_VERIFY_WITH_TIMEOUT(
        m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetOemDeviceStatusInfo, id).has_value(), kWaitMs);
    Kestrin_DeviceInfo d;
    Kestrin_Client_GetDeviceInfo(id, &d);
    // This request has no buffer to fill. Its result is put in the device record and is read from
    // there once the event has come.
    const auto summary = d.devStatusInfo();
    QVERIFY(summary);
    QCOMPARE(QByteArray(summary->cVersion), QByteArray("V9.9.9.TEST"));
    QCOMPARE(summary->iDisk, 2);

    // An offline device is refused at once.
    const int lost = Kestrin_Client_AddDeviceByIP("10.9.9.9", kPort, "admin", "", 0, nullptr, 0, 0, 2, 0);
    // The device has no connection, so the refusal is the return value itself and no answer needs
    // to be awaited.
    QCOMPARE(Kestrin_Client_GetChannelName(lost, names.data()), -3);
}

void tst_KestrinDevices::removeGroupKeepsDevicesForCaller()
{
    // The caller lists a removed group's devices and removes them itself.
    const int group = Kestrin_Client_AddGroup("Temp");
    const int id = Kestrin_Client_AddDeviceByIP(kIpcAddress, kPort, "admin", "", 0, nullptr, group, 0, 2, 0);
    QCOMPARE(Kestrin_Client_RemoveGroup(group), 1);
    std::vector<Kestrin_DeviceInfo> devices(4);
    int count = int(devices.size());
    // The devices can still be listed under the id of the removed group, which is what lets the
    // caller find them afterwards.
    QCOMPARE(Kestrin_Client_GetLocalDeviceList(group, devices.data(), &count), 1);
    QCOMPARE(count, 1);
    QCOMPARE(Kestrin_Client_RemoveDevice(id), 1);
    // A second removal finds nothing and says so with -2.
    QCOMPARE(Kestrin_Client_RemoveDevice(id), -2);
    QCOMPARE(Kestrin_Client_RemoveGroup(0), -1); // the default group stays
}

// Pins down how the list functions use the count when the array is too small: they still return 1,
// fill what fits and report the full number, so the caller can enlarge the array and ask again.
void tst_KestrinDevices::shortListBufferToldTheWholeCount()
{
    // Three groups besides the default one, the first holding three devices.
    QList<int> groups;
    for (const char *name : {"North", "South", "West"})
        groups << Kestrin_Client_AddGroup(name);
    QVERIFY(!groups.contains(0));
    QList<int> ids;
    for (const char *address : {"10.9.0.1", "10.9.0.2", "10.9.0.3"})
        ids << Kestrin_Client_AddDeviceByIP(address, kPort, "admin", "", 0, address, groups[0], 0, 2, 0);
    QVERIFY(!ids.contains(0));

    // Room for two: the first two are filled, the count is all of them, and
    // nothing is written past the room.
    std::vector<Kestrin_DeviceGroupInfo> someGroups(3);
    int count = 2;
    // A marker in the element just past the stated room. The array really has three elements, so
    // an overrun would change the marker without harming other memory.
    someGroups[2].ID = -77;
    QCOMPARE(Kestrin_Client_GetGroupList(someGroups.data(), &count), 1);
    // The default group is counted too, and with id 0 it comes first in the list: 1 + 3 = 4.
    QCOMPARE(count, 4);
    QCOMPARE(someGroups[0].ID, 0);
    QCOMPARE(someGroups[1].ID, groups[0]);
    QCOMPARE(someGroups[2].ID, -77);
    std::vector<Kestrin_DeviceInfo> someDevices(3);
    count = 2;
    someDevices[2].ID = -77;
    QCOMPARE(Kestrin_Client_GetLocalDeviceList(groups[0], someDevices.data(), &count), 1);
    QCOMPARE(count, 3);
    QCOMPARE(someDevices[0].ID, ids[0]);
    QCOMPARE(someDevices[1].ID, ids[1]);
    QCOMPARE(someDevices[2].ID, -77);

    // With room for the count, the whole list.
    std::vector<Kestrin_DeviceInfo> all(3);
    // The count from the short call is used as the new room, as a caller would do on the second
    // try.
    count = 3;
    QCOMPARE(Kestrin_Client_GetLocalDeviceList(groups[0], all.data(), &count), 1);
    QCOMPARE(count, 3);
    QCOMPARE(all[2].ID, ids[2]);
    // No room at all still counts.
    count = 0;
    QCOMPARE(Kestrin_Client_GetGroupList(someGroups.data(), &count), 1);
    QCOMPARE(count, 4);
}

ZORVIK_TEST(tst_KestrinDevices)

} // namespace tst_kestrindevices_cpp
#include "tst_kestrindevices.moc"
