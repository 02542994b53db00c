// The library's local stores on disk: damaged files are kept aside and
// reported once, what is readable is never lost, passwords are never stored
// in clear, and every file and folder is its owner's only.
#include "immutablefile.h"
#include "kestrinbatch.h"
#include "kestrinsimkeyring.h"
#include "kestrinsimstores.h"
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

namespace tst_kestrinstores_cpp {

using namespace KestrinTest;

namespace {

// Checks how the library's stores on disk survive damage, lost keys, copying and sudden ends. Most
// tests follow one path: fill the stores through the library, end it with Kestrin_Client_UnInit(),
// change files behind its back, then call restart() and look at the return codes, the logged
// notices and the files. The order matters, because a running library may still hold changes that
// are not yet written. Files are read through readAll(), which flushes first, and damaged ones are
// looked for under their ".damaged-" names. User-list damage shows in the result of Init, while
// damage to the stores below a user's folder is told when that user logs in.
constexpr const char *kUserPassword = "s3cret!";
constexpr const char *kDevicePassword = "dev-pass";

// The file as the changes made so far left it.
QByteArray readAll(const QString &path)
{
    // Changes may still be waiting to be written, so the flush comes before the open. A file that
    // is missing reads as empty, the same as an empty file; tests that must tell them apart use
    // QFile::exists().
    KestrinSim_FlushStores();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed check here leaves only this helper and marks the test as failed; the caller runs on
    // with the file as it was.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QStringList asideCopies(const QString &path)
{
    const QFileInfo info(path);
    // Matches the original file name followed by ".damaged-" and anything, so copies of other
    // stores in the same folder are not counted.
    return info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
}

QList<QByteArray> userNames()
{
    QList<QByteArray> names;
    Kestrin_UserInfo u{};
    // The library holds the position between the calls: GetFirstUser rewinds it and GetNextUser
    // moves on. A result of 0 or less ends the list, whether it is the end or an error.
    for (int r = Kestrin_Client_GetFirstUser(&u); r > 0; r = Kestrin_Client_GetNextUser(&u))
        names << QByteArray(u.name);
    return names;
}

int deviceCount()
{
    int n = 0;
    Kestrin_DeviceInfo d;
    // With -1 as the group, devices of each group and those in none are counted.
    for (int r = Kestrin_Client_GetFirstDevice(&d, -1); r > 0; r = Kestrin_Client_GetNextDevice(&d, -1))
        ++n;
    return n;
}

} // namespace

class tst_KestrinStores : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_fx.start()); }
    void cleanup() { m_fx.stop(); }

    void damagedStoreKeptAsideAndReportedOnce_data();
    void damagedStoreKeptAsideAndReportedOnce();
    void readableEntriesOfADamagedStoreStay_data();
    void readableEntriesOfADamagedStoreStay();
    void noPasswordInClearAndOwnerOnlyModes();
    void clearStoresOfAnOlderBuildLoadAndAreUpgraded();
    void lostKeyKeepsLoginsAndSealedValues();
    void copiedDataFolderCannotOpenDevicePasswords();
    void damagedKeyIsTold();
    void damagedDataLeftInPlaceIsNotSaidKept_data();
    void damagedDataLeftInPlaceIsNotSaidKept();
    void lostOrChangedKeyNamesTheDevices_data();
    void lostOrChangedKeyNamesTheDevices();
    void keyringKeepsTheKeyAndACopyCannotOpen();
    void keyFileMovesIntoAKeyringThatAnswers();
    void noSessionBusMeansTheKeyFile();
    void damagedUserListFailsClosed_data();
    void damagedUserListFailsClosed();
    void removedUserListFailsClosed_data();
    void removedUserListFailsClosed();
    void namesAreCutBeforeDuplicatesAreLookedFor();
    void aDeviceBatchWritesTheListOnce();
    void deviceListIsItsIndentedDocument();
    void aLongDeviceListIsWrittenWhole();
    void changesJustBeforeTheEndAreOnDisk();
    void aSettingWhoseFileCannotBeWrittenFails();
    void damagedDeviceListKeepsDevicesAndNeverReusesIds_data();
    void damagedDeviceListKeepsDevicesAndNeverReusesIds();
    void toursAreNamedByTheirIds();

private:
    QString path(const QString &relative) const { return m_fx.dataFolder() + QLatin1Char('/') + relative; }
    static QString keyFilePath()
    {
        char key[1024] = {};
        // The library is asked rather than a path put together here, since the place depends on
        // the data folder in use at that moment. An empty string means it named none.
        return KestrinSim_GetKeyFile(key, int(sizeof key)) == 1 ? QFile::decodeName(key) : QString();
    }
    static QByteArray keyringSecret()
    {
        char secret[256] = {};
        const int n = KestrinSim_GetKeyringSecret(secret, int(sizeof secret));
        // The secret is raw bytes that may contain zeros, so its length comes from the result and
        // not from a terminator. qMin keeps the copy inside the buffer if the library reports more
        // than it could write.
        return n > 0 ? QByteArray(secret, qMin(n, int(sizeof secret))) : QByteArray();
    }
    QByteArray firstDevicePassword()
    {
        Kestrin_DeviceInfo device;
        if (Kestrin_Client_GetFirstDevice(&device, -1) <= 0)
            return "(no device)";
        return QByteArray(device.password);
    }
    // Fails when a file below `folder` holds `key` in any of its written forms.
    static void verifyNoFileHolds(const QString &folder, const QByteArray &key)
    {
        // Hidden files are included, since a key left in one of them would travel with a copy of
        // the folder just the same.
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QByteArray bytes = readAll(it.next());
            // Looks for the raw, hexadecimal and base64 forms. An empty key would be found in
            // every file, so callers check its size first.
            QVERIFY2(!bytes.contains(key) && !bytes.contains(key.toHex()) && !bytes.contains(key.toBase64()),
                     qPrintable(it.filePath()));
        }
    }
    // Logs in as the administrator and waits until the login's messages,
    // and what they set off, are in.
    void logInAsAdminAndSettle()
    {
        QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
        // The log has to be cleared before this is called, or the message of an earlier login
        // would end the wait at once. restart() does that.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_GetLoginLogInfo).has_value(), kWaitMs);
        // Notices can follow the login message, so a test that expects none has to wait for idle
        // before it looks.
        QVERIFY(KestrinSim_WaitIdle(kWaitMs));
    }
    // Users, a group, a device, a folder setting: something in every store.
    void fillStores();
    // Ends the library and starts it again; returns Init's result.
    int restart()
    {
        Kestrin_Client_UnInit();
        // Cleared between the end and the new start, so what the log holds afterwards belongs to
        // the new session. Ending a library that has already ended is allowed for here: many tests
        // call UnInit() first to change files.
        m_fx.log.clear();
        return Kestrin_Client_Init(nullptr, &MessageLog::callback, &m_fx.log, 0);
    }
    Fixture m_fx;
};

void tst_KestrinStores::fillStores()
{
    // The checks in this helper only leave the helper. A caller that goes on after a failure would
    // run with stores that are partly filled.
    QVERIFY(Kestrin_Client_AddUser("op1", kUserPassword, 1 << UserRight_Playback) > 0);
    QVERIFY(Kestrin_Client_AddGroup("lobby") > 0);
    // The device password is the value that must be readable again later, so it is sealed with the
    // key; the user's password above is only checked, so a hash is enough.
    QVERIFY(m_fx.addNvr(kDevicePassword) > 0);
    QCOMPARE(Kestrin_Client_SetCapturePath(QByteArray(m_fx.dataFolder().toLocal8Bit() + "/shots").constData()), 1);
}

void tst_KestrinStores::damagedStoreKeptAsideAndReportedOnce_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("member"); // a list every form of the store has
    QTest::addColumn<QString>("damage");
    // The user list has a test of its own: it fails closed.
    const QList<QPair<QString, QString>> stores{{"users/admin/devices.json", "devices"},
                                                {"users/admin/views.json", "views"},
                                                {"users/admin/client.json", "recordPlans"},
                                                {"users/admin/localrecords.json", "records"}};
    // Four stores with five kinds of damage each make 20 rows.
    for (const auto &[file, member] : stores)
        for (const char *damage : {"cut short", "random bytes", "empty", "not an object", "wrong member type"})
            QTest::addRow("%s %s", qPrintable(file), damage) << file << member << QString::fromLatin1(damage);
}

void tst_KestrinStores::damagedStoreKeptAsideAndReportedOnce()
{
    QFETCH(QString, file);
    QFETCH(QString, member);
    QFETCH(QString, damage);
    fillStores();
    // Ended before the files are touched; a running library could write its own state over the
    // damage.
    Kestrin_Client_UnInit();

    QByteArray original = readAll(path(file));
    // A store that nothing was written to has no file yet, so a minimal document with the right
    // list stands in as the thing to damage.
    if (original.isEmpty())
        original = QJsonDocument(QJsonObject{{member, QJsonArray{}}}).toJson();
    QByteArray damaged;
    if (damage == QLatin1String("cut short"))
        damaged = original.trimmed().chopped(1);
    else if (damage == QLatin1String("random bytes")) {
        damaged.resize(512);
        QRandomGenerator rng(17);
        // Fills 512 / 4 = 128 words. The fixed seed gives the same bytes in each run, so a failure
        // can be repeated.
        rng.fillRange(reinterpret_cast<quint32 *>(damaged.data()), damaged.size() / 4);
    } else if (damage == QLatin1String("not an object"))
        damaged = "[1, 2, 3]";
    else if (damage == QLatin1String("wrong member type"))
        damaged = QJsonDocument(QJsonObject{{member, 5}}).toJson();
    // For the "empty" row no branch above applied, and a file of zero bytes is written.
    writeAll(path(file), damaged);

    m_fx.log.clear();
    QCOMPARE(Kestrin_Client_Init(nullptr, &MessageLog::callback, &m_fx.log, 0), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    // The operator is told at the login, once, with the file's name.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_AppError, 1).has_value(), kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_AppError, 1)->p1, -9);
    // For this message d1 carries the address of the text, so it is cast back to a pointer before
    // it is read.
    QVERIFY(QByteArray(reinterpret_cast<const char *>(m_fx.log.first(Msg_AppError, 1)->d1))
                .contains(QFileInfo(file).fileName().toLatin1()));
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    // The second login's own message is awaited first; only then does a count of one notice show
    // that it was not repeated.
    QTRY_COMPARE_WITH_TIMEOUT(
        m_fx.log.matching(Msg_VideoWindowControl, VideoWindowControlEvent_GetLoginLogInfo).size(), 2, kWaitMs);
    QCOMPARE(m_fx.log.matching(Msg_AppError, 1).size(), 1);

    // The damaged bytes are kept, once, under a name of their own; the store
    // in use is a readable file again.
    const QStringList aside = asideCopies(path(file));
    QCOMPARE(aside.size(), 1);
    // Compared byte for byte, as the copy is all that is left from which the data could be rescued
    // by hand.
    QCOMPARE(readAll(QFileInfo(path(file)).dir().filePath(aside.first())), damaged);
    QJsonParseError error{};
    QVERIFY(QJsonDocument::fromJson(readAll(path(file)), &error).isObject());

    // Reported once: the next start finds nothing to report.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    // A report would come in one batch with the login's own message.
    QTRY_VERIFY_WITH_TIMEOUT(
        m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_GetLoginLogInfo).has_value(), kWaitMs);
    QVERIFY(m_fx.log.matching(Msg_AppError, 1).isEmpty());
    // Still one copy: the repaired store was not taken for damaged a second time.
    QCOMPARE(asideCopies(path(file)).size(), 1);
}

void tst_KestrinStores::readableEntriesOfADamagedStoreStay_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("member");
    QTest::addRow("a user entry that is no object") << "clientusers.json"
                                                    << "users";
    QTest::addRow("a device entry that is no object") << "users/admin/devices.json"
                                                      << "devices";
    QTest::addRow("a group entry that is no object") << "users/admin/devices.json"
                                                     << "groups";
}

void tst_KestrinStores::readableEntriesOfADamagedStoreStay()
{
    QFETCH(QString, file);
    QFETCH(QString, member);
    fillStores();
    Kestrin_Client_UnInit();
    QJsonObject root = QJsonDocument::fromJson(readAll(path(file))).object();
    QJsonArray list = root.value(member).toArray();
    // Adds a plain string to a list of objects, so the document parses and just one entry is
    // unreadable.
    list.append(QStringLiteral("garbage"));
    root.insert(member, list);
    const QByteArray damaged = QJsonDocument(root).toJson();
    writeAll(path(file), damaged);

    // Damage to the user list is reported by Init itself with -9, as it concerns who may log in.
    // The device list belongs to a user, so Init still answers 1.
    QCOMPARE(restart(), file == QLatin1String("clientusers.json") ? -9 : 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(userNames(), (QList<QByteArray>{"admin", "op1"}));
    QCOMPARE(deviceCount(), 1);
    Kestrin_DeviceGroupInfo group{};
    QVERIFY(Kestrin_Client_GetGroupInfoByName("lobby", &group) > 0);
    QCOMPARE(asideCopies(path(file)).size(), 1);

    // What was read is in the new file at once: a second start keeps it all
    // without reading the damaged copy.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
    // op1 has logged in just before to show its password survived; the device list lies in admin's
    // folder, so admin must log in before it is counted.
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(deviceCount(), 1);
    QVERIFY(Kestrin_Client_GetGroupInfoByName("lobby", &group) > 0);
}

void tst_KestrinStores::noPasswordInClearAndOwnerOnlyModes()
{
    fillStores();
    // A record plan carries a device password of its own, which makes one more place where it
    // could end up in clear.
    tagKestrin_RecordPlanDevice planned{};
    planned.lID = 1;
    planned.lDeviceID = 1;
    std::strcpy(planned.szPassWord, kDevicePassword);
    QVERIFY(Kestrin_Client_AddRecordPlanDevice(planned) > 0);
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
    // Added while op1 is logged in, so that a second user's folder gets files too and the walk
    // below covers them.
    QVERIFY(m_fx.addNvr(kDevicePassword) > 0);
    QCOMPARE(restart(), 1);

    int files = 0;
    QDirIterator it(m_fx.dataFolder(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
        if (info.isDir()) {
            // Qt reports the current user's rights beside the owner's, so those bits are masked
            // out first. What remains must be exactly the owner's, and any right for group or
            // others fails the check.
            QCOMPARE(info.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     owner | QFile::ExeOwner);
            continue;
        }
        ++files;
        QVERIFY2((info.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser)) == owner,
                 qPrintable(info.filePath()));
        const QByteArray bytes = readAll(info.filePath());
        for (const QByteArray secret : {QByteArray(kUserPassword), QByteArray(kDevicePassword)})
            QVERIFY2(!bytes.contains(secret) && !bytes.contains(secret.toHex()) && !bytes.contains(secret.toBase64()),
                     qPrintable(info.filePath()));
    }
    // Without a lower bound, a walk that found no files would pass all the checks in the loop.
    QVERIFY(files >= 5);

    // What must be read back still is.
    QCOMPARE(Kestrin_Client_UserLogin("op1", "wrong", Account_Local, nullptr), -7);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    // A user's password is kept as a hash only: nothing hands it back.
    Kestrin_UserInfo user{};
    QVERIFY(Kestrin_Client_GetFirstUser(&user) > 0);
    // The administrator comes first in the list, so the second entry is op1; the same order puts
    // it at index 1 in the file.
    QVERIFY(Kestrin_Client_GetNextUser(&user) > 0);
    QCOMPARE(QByteArray(user.name), QByteArray("op1"));
    QCOMPARE(QByteArray(user.password), QByteArray());
    const QJsonObject op1 = QJsonDocument::fromJson(readAll(path("clientusers.json")))
                                .object().value("users").toArray().at(1).toObject();
    QVERIFY(op1.contains("passwordHash"));
    QVERIFY(!op1.contains("password"));
    Kestrin_DeviceInfo device;
    QVERIFY(Kestrin_Client_GetFirstDevice(&device, -1) > 0);
    // Unlike a user's password, this one has to come back in clear, because it is needed to log in
    // to the device.
    QCOMPARE(QByteArray(device.password), QByteArray(kDevicePassword));
    tagKestrin_RecordPlanDevice back{};
    QCOMPARE(Kestrin_Client_GetAllRecordPlanDevices(&back, 1), 1);
    QCOMPARE(QByteArray(back.szPassWord), QByteArray(kDevicePassword));
}

void tst_KestrinStores::clearStoresOfAnOlderBuildLoadAndAreUpgraded()
{
    Kestrin_Client_UnInit();
    // Empties the folder, including the files with the highest ids, so that only the two stores
    // written below exist.
    QDir(m_fx.dataFolder()).removeRecursively();
    writeAll(path("clientusers.json"),
             R"({"nextId": 3, "users": [
                 {"id": 1, "name": "admin", "password": "adm1n", "type": 0, "right": 1023},
                 {"id": 2, "name": "op1", "password": "s3cret!", "type": 1, "right": 0}]})");
    writeAll(path("users/admin/devices.json"),
             R"({"nextDeviceId": 2, "nextGroupId": 1, "groups": [], "devices": [
                 {"id": 1, "group": 0, "name": "old", "address": "10.0.0.10", "user": "admin",
                  "password": "dev-pass", "port": 34567, "deviceType": 1}]})");
    QCOMPARE(restart(), 1);
    // Shows that the password in the file was taken over: were the administrator made anew, the
    // empty password would be accepted.
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), -7);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "adm1n", Account_Local, nullptr), 1);
    Kestrin_DeviceInfo device;
    QCOMPARE(Kestrin_Client_GetDeviceInfo(1, &device), 1);
    QCOMPARE(QByteArray(device.password), QByteArray(kDevicePassword));
    // Clear passwords are an accepted form of the store, not damage, so no copy may be set aside.
    QVERIFY(asideCopies(path("clientusers.json")).isEmpty());

    // The next write of each store leaves no clear password behind.
    QVERIFY(Kestrin_Client_AddUser("op2", "x", 0) > 0);
    QVERIFY(Kestrin_Client_AddGroup("lobby") > 0);
    QVERIFY(!readAll(path("clientusers.json")).contains(kUserPassword));
    QVERIFY(!readAll(path("clientusers.json")).contains("adm1n"));
    QVERIFY(!readAll(path("users/admin/devices.json")).contains(kDevicePassword));
    // The values now come from the hashed and sealed forms, so the logins and the device password
    // have to work once more.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "adm1n", Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_GetDeviceInfo(1, &device), 1);
    QCOMPARE(QByteArray(device.password), QByteArray(kDevicePassword));
}

void tst_KestrinStores::lostKeyKeepsLoginsAndSealedValues()
{
    fillStores();
    Kestrin_Client_UnInit();
    const QString keyFile = keyFilePath();
    QVERIFY(QFile::exists(keyFile));
    QVERIFY(!QFile::exists(path("store.key")));
    // Kept in memory so the same key can be put back at the end of the test.
    const QByteArray key = readAll(keyFile);
    QVERIFY(QFile::remove(keyFile));
    // Picks out the sealed text of the first device's password, to recognise it after the store
    // has been rewritten.
    const QByteArray sealedDevice =
        QJsonDocument::fromJson(readAll(path("users/admin/devices.json"))).object().value("devices")[0]["password"]
            .toObject().value("sealed").toString().toLatin1();
    QVERIFY(!sealedDevice.isEmpty());

    // Logins are decided by the hashes; what only the old key opens reads as
    // nothing and is written back as it was.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("op1", "wrong", Account_Local, nullptr), -7);
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    Kestrin_DeviceInfo device;
    QVERIFY(Kestrin_Client_GetFirstDevice(&device, -1) > 0);
    // Empty rather than an error: the device stays in the list and can be given its password
    // again.
    QCOMPARE(QByteArray(device.password), QByteArray());
    // Forces the device list to be saved while the key is missing, the moment at which an
    // unreadable password could be lost.
    QVERIFY(Kestrin_Client_AddGroup("hall") > 0);
    QVERIFY(Kestrin_Client_AddUser("op2", "x", 0) > 0);
    QVERIFY(readAll(path("users/admin/devices.json")).contains(sealedDevice));

    // With the old key back, the old secrets open again.
    writeAll(keyFile, key);
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QVERIFY(Kestrin_Client_GetFirstDevice(&device, -1) > 0);
    QCOMPARE(QByteArray(device.password), QByteArray(kDevicePassword));
    Kestrin_UserInfo user{};
    QVERIFY(Kestrin_Client_GetFirstUser(&user) > 0);
    QVERIFY(Kestrin_Client_GetNextUser(&user) > 0);
    QCOMPARE(QByteArray(user.name), QByteArray("op1"));
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
}

void tst_KestrinStores::copiedDataFolderCannotOpenDevicePasswords()
{
    fillStores();
    Kestrin_Client_UnInit();
    // The key is not in the data folder, nor anywhere below it.
    const QString keyFile = keyFilePath();
    QVERIFY(QFile::exists(keyFile));
    // Anyone who copies the data folder must not get the key along with it, so the key's path may
    // not begin with the folder's.
    QVERIFY(!QFileInfo(keyFile).absoluteFilePath().startsWith(QFileInfo(m_fx.dataFolder()).absoluteFilePath()));
    QCOMPARE(QFileInfo(keyFile).permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray key = readAll(keyFile);
    QDirIterator it(m_fx.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QByteArray bytes = readAll(it.next());
        QVERIFY2(!bytes.contains(key) && !bytes.contains(key.toHex()) && !bytes.contains(key.toBase64()),
                 qPrintable(it.filePath()));
    }

    // The same data, as a backup copy elsewhere: users log in by their
    // hashes, device passwords stay shut.
    QTemporaryDir copy;
    for (QDirIterator files(m_fx.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString from = files.next();
        // The part after the data folder starts with a slash, so for example
        // "/users/admin/devices.json" is appended to the new root and the folder tree is kept.
        const QString to = copy.path() + from.mid(m_fx.dataFolder().size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        QVERIFY(QFile::copy(from, to));
    }
    // Set while the library is ended, so the next Init opens the copy.
    QCOMPARE(KestrinSim_SetDataFolder(copy.path().toLocal8Bit().constData()), 1);
    QCOMPARE(Kestrin_Client_Init(nullptr, &MessageLog::callback, &m_fx.log, 0), 1);
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    Kestrin_DeviceInfo device;
    QVERIFY(Kestrin_Client_GetFirstDevice(&device, -1) > 0);
    QCOMPARE(QByteArray(device.password), QByteArray());
    Kestrin_Client_UnInit();
    // Removed before the folder is switched back, because keyFilePath() follows the folder in use
    // and would then name the original's key.
    QVERIFY(QFile::remove(keyFilePath())); // the copy's own new key
    QCOMPARE(KestrinSim_SetDataFolder(m_fx.dataFolder().toLocal8Bit().constData()), 1);

    // Where it belongs, the key opens them.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QVERIFY(Kestrin_Client_GetFirstDevice(&device, -1) > 0);
    QCOMPARE(QByteArray(device.password), QByteArray(kDevicePassword));
}

void tst_KestrinStores::damagedKeyIsTold()
{
    fillStores();
    Kestrin_Client_UnInit();
    // Five bytes where the key has 32, so the file can be recognised as damaged by its length.
    writeAll(keyFilePath(), "short");
    // A damaged key does not stop the start, because logins are checked against hashes; it is told
    // at the login instead.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_AppError, 1).has_value(), kWaitMs);
    QCOMPARE(m_fx.log.first(Msg_AppError, 1)->p1, -9);
    const QByteArray text(reinterpret_cast<const char *>(m_fx.log.first(Msg_AppError, 1)->d1));
    QVERIFY2(text.contains(".key.damaged-"), text.constData());
}

void tst_KestrinStores::damagedDataLeftInPlaceIsNotSaidKept_data()
{
    QTest::addColumn<QString>("file"); // below the data folder; "key" for the key file
    QTest::addColumn<QString>("told");
    QTest::addRow("a store") << "users/admin/client.json" << "could not be moved aside and is left as it is";
    QTest::addRow("the user list") << "clientusers.json" << "could not be moved aside and is left as it is";
    QTest::addRow("the key file") << "key" << "was damaged and could not be kept aside";
}

// Damaged local data that cannot be moved aside (a file that may be neither
// moved nor written) stays where it is, untouched, and the notice says so:
// it names no copy, since none was made.
void tst_KestrinStores::damagedDataLeftInPlaceIsNotSaidKept()
{
    QFETCH(QString, file);
    QFETCH(QString, told);
    fillStores();
    Kestrin_Client_UnInit();
    KestrinSim_FlushStores();
    const QString damagedFile = file == QLatin1String("key") ? keyFilePath() : path(file);
    QByteArray damaged = readAll(damagedFile);
    QVERIFY(!damaged.isEmpty());
    // A key one byte short has the wrong length. From a JSON store two bytes go, so that more than
    // a final newline is lost.
    damaged.chop(file == QLatin1String("key") ? 1 : 2);
    writeAll(damagedFile, damaged);
    // Lives until the end of the function, so the file stays immovable through the start, the
    // login and the end of the library.
    const ZorvikTest::ImmutableFile immovable(damagedFile);
    if (!immovable.isSet())
        QSKIP("files cannot be made immutable here");

    m_fx.log.clear();
    (void)Kestrin_Client_Init(nullptr, &MessageLog::callback, &m_fx.log, 0);
    logInAsAdminAndSettle();
    // The checks inside the helper return only from the helper, so a failure there has to be
    // noticed here.
    if (QTest::currentTestFailed())
        return;
    const QString name = QFileInfo(damagedFile).fileName();
    QString notices;
    for (const Received &r : m_fx.log.matching(Msg_AppError, 1))
        notices += QString::fromLocal8Bit(reinterpret_cast<const char *>(r.d1)) + QLatin1Char('\n');
    QVERIFY2(notices.contains(name) && notices.contains(told), qPrintable(notices));
    // Only lines that name this file are held to the rule; a notice about something else may well
    // speak of a copy.
    for (const QString &line : notices.split(QLatin1Char('\n')))
        QVERIFY2(!line.contains(name) || (!line.contains("set aside;") && !line.contains("kept as ")), qPrintable(line));
    QVERIFY(asideCopies(damagedFile).isEmpty());
    Kestrin_Client_UnInit();
    KestrinSim_FlushStores();
    QCOMPARE(readAll(damagedFile), damaged);
}

void tst_KestrinStores::lostOrChangedKeyNamesTheDevices_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("cause"); // in the notice; empty: the passwords open, no notice
    QTest::addRow("key file removed") << "removed" << "was missing";
    QTest::addRow("key file damaged") << "damaged" << "was damaged (kept as ";
    QTest::addRow("same-length key, bytes flipped") << "flipped" << "not the key they were sealed with";
    // Nothing is wrong in this row: the key has to follow a folder that was renamed, and no notice
    // may come.
    QTest::addRow("data folder moved") << "moved" << "";
    QTest::addRow("data folder copied") << "copied" << "is a copy of";
}

// A key that no longer opens the device passwords is told once, with its
// cause and every device whose password must be entered again, and the
// cause stays the same at later starts while passwords remain to be
// entered; a data folder moved to another path keeps its passwords.
void tst_KestrinStores::lostOrChangedKeyNamesTheDevices()
{
    QFETCH(QString, change);
    QFETCH(QString, cause);
    fillStores();
    // A second device with its own address and password, so that one can be repaired later while
    // the other is still waiting.
    QVERIFY(m_fx.addNvr("second-pass", "192.168.1.99") > 0);
    QMap<QByteArray, QByteArray> before; // device name -> password
    Kestrin_DeviceInfo d;
    for (int r = Kestrin_Client_GetFirstDevice(&d, -1); r > 0; r = Kestrin_Client_GetNextDevice(&d, -1))
        before.insert(QByteArray(d.name), QByteArray(d.password));
    QCOMPARE(before.size(), 2);
    // The notice is searched for these names, and a search for an empty one would succeed in any
    // text.
    QVERIFY(!before.firstKey().isEmpty());
    Kestrin_Client_UnInit();
    KestrinSim_FlushStores();

    const QString keyFile = keyFilePath();
    const QString original = m_fx.dataFolder();
    const QString elsewhere = original + QStringLiteral("-elsewhere");
    // Runs on each way out, including a failed check. It ends the library first, then restores the
    // folder, so the fixture finds its data where it left it.
    const auto backHome = qScopeGuard([&] {
        Kestrin_Client_UnInit();
        if (change == QLatin1String("moved"))
            QDir().rename(elsewhere, original);
        else
            QDir(elsewhere).removeRecursively();
        KestrinSim_SetDataFolder(original.toLocal8Bit().constData());
    });
    if (change == QLatin1String("removed")) {
        QVERIFY(QFile::remove(keyFile));
    } else if (change == QLatin1String("damaged")) {
        writeAll(keyFile, "short");
    } else if (change == QLatin1String("flipped")) {
        QByteArray key = readAll(keyFile);
        QCOMPARE(key.size(), 32);
        // Changes bytes 0, 5, 10 and so on to 30, seven in all. The length stays 32, so only
        // trying the key on a sealed password can tell that it is the wrong one.
        for (qsizetype i = 0; i < key.size(); i += 5)
            key[i] = char(key[i] ^ 0x5A);
        writeAll(keyFile, key);
    } else if (change == QLatin1String("moved")) {
        QVERIFY(QDir().rename(original, elsewhere));
        QCOMPARE(KestrinSim_SetDataFolder(elsewhere.toLocal8Bit().constData()), 1);
    } else {
        // The original stays in place here, and that is what tells a copy from a moved folder.
        for (QDirIterator files(original, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             files.hasNext();) {
            const QString from = files.next();
            const QString to = elsewhere + from.mid(original.size());
            QDir().mkpath(QFileInfo(to).absolutePath());
            QVERIFY(QFile::copy(from, to));
        }
        QCOMPARE(KestrinSim_SetDataFolder(elsewhere.toLocal8Bit().constData()), 1);
    }

    QCOMPARE(restart(), 1);
    logInAsAdminAndSettle();
    if (QTest::currentTestFailed())
        return;
    QMap<QByteArray, QByteArray> after;
    for (int r = Kestrin_Client_GetFirstDevice(&d, -1); r > 0; r = Kestrin_Client_GetNextDevice(&d, -1))
        after.insert(QByteArray(d.name), QByteArray(d.password));
    const QList<Received> notices = m_fx.log.matching(Msg_AppError, 1);
    if (cause.isEmpty()) {
        // Names and passwords must both be equal to those read before the move.
        QCOMPARE(after, before);
        QCOMPARE(notices.size(), 0);
        // The key went along: nothing is left under the old path's name.
        QVERIFY(!QFile::exists(keyFile));
        return;
    }
    // The devices themselves are all still listed; only their passwords are shut.
    QCOMPARE(after.keys(), before.keys());
    for (const QByteArray &password : after)
        QCOMPARE(password, QByteArray());
    // One notice covers both devices, so the operator is not told once per password.
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().p1, -9);
    const QByteArray text(reinterpret_cast<const char *>(notices.first().d1));
    QVERIFY2(text.contains(cause.toLatin1()), text.constData());
    for (const QByteArray &name : before.keys())
        QVERIFY2(text.contains(name), text.constData());

    // A password entered again opens from then on; the other is still named.
    Kestrin_DeviceInfo first{};
    QVERIFY(Kestrin_Client_GetFirstDevice(&first, -1) > 0);
    // Puts back the password noted under this device's name; saving the edit seals it with the key
    // now in use.
    std::strcpy(first.password, before.value(QByteArray(first.name)).constData());
    QVERIFY(Kestrin_Client_EditDevice(first.ID, &first) > 0);
    QCOMPARE(restart(), 1);
    logInAsAdminAndSettle();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(firstDevicePassword(), before.value(QByteArray(first.name)));
    const QList<Received> again = m_fx.log.matching(Msg_AppError, 1);
    QCOMPARE(again.size(), 1);
    const QByteArray second(reinterpret_cast<const char *>(again.first().d1));
    // With one of two repaired, the notice must drop the first name and count a single device.
    QVERIFY2(!second.contains(QByteArray(first.name)) && second.contains("1 device"), second.constData());
    // By this start a new key is in place and works for the repaired device. The notice must still
    // give the first cause, so that cause has to be remembered.
    QVERIFY2(second.contains(cause.toLatin1()), second.constData());

    // Once the key made anew is replaced in turn, that is the cause.
    if (change == QLatin1String("removed")) {
        Kestrin_Client_UnInit();
        KestrinSim_FlushStores();
        QByteArray key = readAll(keyFile);
        QCOMPARE(key.size(), 32);
        // One changed byte is enough: the passwords sealed since the key was made anew no longer
        // open, so the earlier cause "was missing" no longer explains it.
        key[0] = char(key[0] ^ 0x5A);
        writeAll(keyFile, key);
        QCOMPARE(restart(), 1);
        logInAsAdminAndSettle();
        if (QTest::currentTestFailed())
            return;
        const QList<Received> replaced = m_fx.log.matching(Msg_AppError, 1);
        QVERIFY(!replaced.isEmpty());
        const QByteArray third(reinterpret_cast<const char *>(replaced.last().d1));
        QVERIFY2(third.contains("changed or replaced"), third.constData());
    }
}

void tst_KestrinStores::keyringKeepsTheKeyAndACopyCannotOpen()
{
    // Chosen before anything is sealed. Otherwise the key would already lie in a file, which is
    // the case that keyFileMovesIntoAKeyringThatAnswers() covers.
    QCOMPARE(KestrinSim_SetKeyring(KestrinSimKeyring_InMemory), 1);
    fillStores();
    Kestrin_Client_UnInit();

    // The key is in the keyring only: no key file, and no file of the data
    // folder or of the configuration folder holds it.
    const QByteArray key = keyringSecret();
    // Also guards the searches below, which would find an empty key in every file.
    QCOMPARE(key.size(), 32);
    const QString keyFile = keyFilePath();
    QVERIFY(!QFile::exists(keyFile));
    verifyNoFileHolds(m_fx.dataFolder(), key);
    // Starts one level above the key file's own folder, so files beside that folder are searched
    // too.
    verifyNoFileHolds(QFileInfo(keyFile).dir().absoluteFilePath(QStringLiteral("..")), key);
    QVERIFY(!readAll(path("users/admin/devices.json")).contains(kDevicePassword));

    // A restart reads it back from the keyring.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(firstDevicePassword(), QByteArray(kDevicePassword));
    Kestrin_Client_UnInit();

    // The data folder copied elsewhere, the same keyring answering: users
    // log in by their hashes, the device passwords stay shut.
    QTemporaryDir copy;
    for (QDirIterator files(m_fx.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString from = files.next();
        const QString to = copy.path() + from.mid(m_fx.dataFolder().size());
        QDir().mkpath(QFileInfo(to).absolutePath());
        QVERIFY(QFile::copy(from, to));
    }
    QCOMPARE(KestrinSim_SetDataFolder(copy.path().toLocal8Bit().constData()), 1);
    // The keyring still answers, so what keeps the passwords shut is the different data folder,
    // not a missing keyring.
    QCOMPARE(Kestrin_Client_Init(nullptr, &MessageLog::callback, &m_fx.log, 0), 1);
    QCOMPARE(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(firstDevicePassword(), QByteArray());
    QVERIFY(keyringSecret() != key); // the copy has a key of its own
    Kestrin_Client_UnInit();
    QCOMPARE(KestrinSim_SetDataFolder(m_fx.dataFolder().toLocal8Bit().constData()), 1);

    // With no keyring answering, a key file is made; it cannot open what
    // the keyring's key sealed, and that stays as it was in the store.
    const QByteArray sealedDevice = readAll(path("users/admin/devices.json"));
    QCOMPARE(KestrinSim_SetKeyring(KestrinSimKeyring_None), 1);
    // A start without the keyring still succeeds; the library falls back to a key file.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(firstDevicePassword(), QByteArray());
    QVERIFY(QFile::exists(keyFile));
    QVERIFY(readAll(keyFile) != key);
}

void tst_KestrinStores::keyFileMovesIntoAKeyringThatAnswers()
{
    // Sealed while no keyring answered: the key lies in its file.
    fillStores();
    Kestrin_Client_UnInit();
    const QString keyFile = keyFilePath();
    const QByteArray fileKey = readAll(keyFile);
    QCOMPARE(fileKey.size(), 32);

    // A keyring answers: it takes the key, the file goes, the passwords open.
    QCOMPARE(KestrinSim_SetKeyring(KestrinSimKeyring_InMemory), 1);
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(firstDevicePassword(), QByteArray(kDevicePassword));
    // The same bytes as in the file: the key was moved, not replaced, so what had been sealed
    // under it still opens.
    QCOMPARE(keyringSecret(), fileKey);
    QVERIFY(!QFile::exists(keyFile));

    // A device added in a session without the keyring is sealed under a new
    // key file; once the keyring is back both passwords open, and the next
    // save seals both under the keyring's key.
    Kestrin_Client_UnInit();
    // From here on the two devices are sealed under different keys: the first under the one in the
    // keyring, the second under the new key file.
    QCOMPARE(KestrinSim_SetKeyring(KestrinSimKeyring_None), 1);
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QVERIFY(m_fx.addNvr("second-pass", "192.168.1.99") > 0);
    QVERIFY(QFile::exists(keyFile));
    Kestrin_Client_UnInit();
    QCOMPARE(KestrinSim_SetKeyring(KestrinSimKeyring_InMemory), 1);
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QMap<QByteArray, QByteArray> passwords;
    Kestrin_DeviceInfo d;
    // Keyed by address, since the second device is looked up by the address it was added with.
    for (int r = Kestrin_Client_GetFirstDevice(&d, -1); r > 0; r = Kestrin_Client_GetNextDevice(&d, -1))
        passwords.insert(QByteArray(d.IP), QByteArray(d.password));
    QCOMPARE(passwords.size(), 2);
    QCOMPARE(passwords.value("192.168.1.99"), QByteArray("second-pass"));
    QVERIFY(passwords.values().contains(QByteArray(kDevicePassword)));
    // Any change to the device list would do; its save is what seals the second password again
    // under the keyring's key.
    QVERIFY(Kestrin_Client_AddGroup("hall") > 0);
    Kestrin_Client_UnInit();
    // The removal must succeed, so the key file was still there while the keyring answered. With
    // it gone, the second password can only open if the save above sealed it anew.
    QVERIFY(QFile::remove(keyFile));
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    passwords.clear();
    for (int r = Kestrin_Client_GetFirstDevice(&d, -1); r > 0; r = Kestrin_Client_GetNextDevice(&d, -1))
        passwords.insert(QByteArray(d.IP), QByteArray(d.password));
    QCOMPARE(passwords.value("192.168.1.99"), QByteArray("second-pass"));
}

// The desktop's keyring without a session bus to reach it: the key lies in
// its file, and the passwords open after a restart.
void tst_KestrinStores::noSessionBusMeansTheKeyFile()
{
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // Qt's macros return early on failure, so the environment is put back by a guard; later tests
    // in the same process would otherwise run without a bus.
    const auto restore = qScopeGuard([&] {
        if (!bus.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        if (!runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", runtime);
    });
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // Removed as well because D-Bus clients can find the user's bus below the runtime folder when
    // no address is set.
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(KestrinSim_SetKeyring(KestrinSimKeyring_Desktop), 1);
    fillStores();
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(firstDevicePassword(), QByteArray(kDevicePassword));
    // A file of 32 bytes shows that the fallback made a full key.
    QCOMPARE(readAll(keyFilePath()).size(), 32);
}

void tst_KestrinStores::damagedUserListFailsClosed_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QList<QByteArray>>("kept");
    QTest::addRow("cut by 2 bytes") << "cut" << QList<QByteArray>{"admin", "op1", "op2"};
    QTest::addRow("a byte flipped in the middle") << "flip" << QList<QByteArray>{"admin", "op2"};
    QTest::addRow("random bytes") << "random" << QList<QByteArray>{};
    QTest::addRow("empty") << "empty" << QList<QByteArray>{};
    // The administrator is dropped rather than kept without a hash, while the other users stay.
    QTest::addRow("administrator entry unreadable") << "admin" << QList<QByteArray>{"op1", "op2"};
}

void tst_KestrinStores::damagedUserListFailsClosed()
{
    QFETCH(QString, damage);
    QFETCH(QList<QByteArray>, kept);
    const QHash<QByteArray, QByteArray> passwords{{"admin", "adm1n"}, {"op1", kUserPassword}, {"op2", "other"}};
    // Gives the administrator a password, so that a login with an empty one can only succeed if
    // the account was made anew.
    QCOMPARE(Kestrin_Client_EditUser("admin", "admin", "adm1n", UserRight_DeviceManger), 1);
    QVERIFY(Kestrin_Client_AddUser("op1", kUserPassword, 1) > 0);
    QVERIFY(Kestrin_Client_AddUser("op2", "other", 1) > 0);
    QVERIFY(Kestrin_Client_AddUser("op3", "gone", 1) > 0);
    // op3 had the highest id, 4, and is gone from the list, so the list alone no longer shows that
    // 4 was given.
    QCOMPARE(Kestrin_Client_RemoveUser("op3"), 1);
    Kestrin_Client_UnInit();

    const QByteArray original = readAll(path("clientusers.json"));
    QByteArray damaged = original;
    if (damage == QLatin1String("cut")) {
        // Takes the end of the document but none of the user entries, so all three users can still
        // be read.
        damaged.chop(2);
    } else if (damage == QLatin1String("flip")) {
        // The quote that opens op1's name: its record no longer reads.
        const qsizetype at = damaged.indexOf("\"op1\"");
        // Keeps the row true to its name: the damage must lie between a quarter and three quarters
        // of the file, with readable entries on both sides.
        QVERIFY(at > damaged.size() / 4 && at < damaged.size() * 3 / 4);
        damaged[at] = '\x01';
    } else if (damage == QLatin1String("random")) {
        damaged.resize(512);
        QRandomGenerator rng(17);
        rng.fillRange(reinterpret_cast<quint32 *>(damaged.data()), damaged.size() / 4);
    } else if (damage == QLatin1String("empty")) {
        damaged.clear();
    } else {
        const qsizetype at = damaged.indexOf("\"passwordHash\"");
        // The first hash in the file belongs to the administrator only if it stands before op1's
        // name, which this checks.
        QVERIFY(at > 0 && at < damaged.indexOf("\"op1\""));
        // Turns the member's name into "pa{swordHash", so the administrator's entry is left
        // without a hash under the name the library looks for.
        damaged[at + 3] = '{';
    }
    writeAll(path("clientusers.json"), damaged);

    QCOMPARE(restart(), -9);
    QCOMPARE(userNames(), kept);
    // Each user that was kept has to be kept with its password, not only by name.
    for (const QByteArray &name : kept)
        QVERIFY2(Kestrin_Client_UserLogin(name, passwords.value(name), Account_Local, nullptr) == 1, name);
    // Never an administrator without a password.
    QVERIFY(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr) < 0);
    char keptAs[512] = {};
    const int state = Kestrin_Client_GetUserListDamage(keptAs, int(sizeof keptAs));
    // 1 means that users were lost or the file was damaged but the administrator is still there; 2
    // means that there is no administrator.
    QCOMPARE(state, kept.contains("admin") ? 1 : 2);
    QCOMPARE(asideCopies(path("clientusers.json")).size(), 1);
    QCOMPARE(QFileInfo(QString::fromLocal8Bit(keptAs)).fileName(), asideCopies(path("clientusers.json")).first());
    QCOMPARE(readAll(QString::fromLocal8Bit(keptAs)), damaged);

    // A new user never takes an id that was given before (op3 had 4).
    if (state == 2 || damage == QLatin1String("cut")) {
        const int id = Kestrin_Client_AddUser("op4", "x", 0);
        // The ids so far were 1 for admin, 2, 3 and 4. A reused 4 would hand op3's data to a new
        // user.
        QVERIFY2(id > 4, qPrintable(QString::number(id)));
    }

    // The next start still makes no administrator, and still names the copy.
    QCOMPARE(restart(), 1);
    QVERIFY(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr) < 0);
    // Without an administrator the state stays at 2 over restarts, since nobody can manage the
    // users. Otherwise the repaired list counts as whole again and gives 0.
    QCOMPARE(Kestrin_Client_GetUserListDamage(keptAs, int(sizeof keptAs)), state == 2 ? 2 : 0);
    if (state == 2)
        QCOMPARE(QFileInfo(QString::fromLocal8Bit(keptAs)).fileName(), asideCopies(path("clientusers.json")).first());
}

void tst_KestrinStores::removedUserListFailsClosed_data()
{
    // Each row but the last leaves some trace of earlier use, and any one trace has to be enough
    // to refuse a new administrator.
    QTest::addColumn<QStringList>("left"); // files of the earlier data that stay, below the data folder
    QTest::addColumn<bool>("userFolder");  // the user's folder stays (with those files only)
    QTest::addRow("id file left") << QStringList{"clientusers.json.ids"} << false;
    QTest::addRow("an empty user folder left") << QStringList{} << true;
    QTest::addRow("device list left") << QStringList{"users/admin/devices.json"} << true;
    QTest::addRow("nothing left: a first start") << QStringList{} << false;
}

void tst_KestrinStores::removedUserListFailsClosed()
{
    QFETCH(QStringList, left);
    QFETCH(bool, userFolder);
    fillStores();
    // After this the empty password is wrong for admin, so accepting it later would reveal a fresh
    // account.
    QCOMPARE(Kestrin_Client_EditUser("admin", "admin", "adm1n", UserRight_DeviceManger), 1);
    Kestrin_Client_UnInit();
    KestrinSim_FlushStores();
    QVERIFY(QFile::exists(path("users/admin/devices.json")));
    QVERIFY(QFile::exists(path("clientusers.json.ids")));
    for (QDirIterator it(m_fx.dataFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        // One is added to skip the slash, so the rest can be compared with relative paths such as
        // "users/admin/devices.json".
        if (!left.contains(file.mid(m_fx.dataFolder().size() + 1)))
            QVERIFY(QFile::remove(file));
    }
    // The files are already gone at this point; the empty folders themselves would still count as
    // a trace.
    if (!userFolder)
        QVERIFY(QDir(path("users")).removeRecursively());
    for (const QString &file : left)
        QVERIFY2(QFile::exists(path(file)), qPrintable(file));
    QVERIFY(!QFile::exists(path("clientusers.json")));

    // True for the last row only, where neither a file nor the user's folder is left.
    const bool firstStart = left.isEmpty() && !userFolder;
    // Started twice, because a first refusal that wrote a new list or removed the trace would let
    // the second start through.
    for (int start = 0; start < 2; ++start) {
        QCOMPARE(restart(), firstStart ? 1 : -9);
        char found[512] = {};
        const int state = Kestrin_Client_GetUserListDamage(found, int(sizeof found));
        if (firstStart) {
            // Only a start with no data at all makes the administrator.
            QCOMPARE(state, 0);
            QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
            return;
        }
        // No administrator without a password, nobody in, and the operator
        // is told what was found.
        QCOMPARE(state, 3);
        QVERIFY(QString::fromLocal8Bit(found).startsWith(m_fx.dataFolder() + QLatin1Char('/')));
        QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(found)));
        QCOMPARE(userNames(), QList<QByteArray>{});
        QVERIFY(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr) < 0);
        // The right passwords fail too: without the list there is nothing to check them against.
        QVERIFY(Kestrin_Client_UserLogin("admin", "adm1n", Account_Local, nullptr) < 0);
        QVERIFY(Kestrin_Client_UserLogin("op1", kUserPassword, Account_Local, nullptr) < 0);
        // Nothing is written in its place: the next start refuses as well.
        QVERIFY(!QFile::exists(path("clientusers.json")));
        for (const QString &file : left)
            QVERIFY2(QFile::exists(path(file)), qPrintable(file));
    }
}

void tst_KestrinStores::namesAreCutBeforeDuplicatesAreLookedFor()
{
    // Names longer than their fields: what the field keeps is one name.
    const QByteArray longName(100, 'A');
    const int first = Kestrin_Client_AddGroup(longName.constData());
    QVERIFY(first > 0);
    // The comparison has to use the name as it is stored. Comparing all 100 characters with the
    // stored 63 would find no match and allow a second group of the same name.
    QCOMPARE(Kestrin_Client_AddGroup(longName.constData()), -14);
    QCOMPARE(Kestrin_Client_AddGroup(QByteArray(longName + "B").constData()), -14);
    Kestrin_DeviceGroupInfo group{};
    QCOMPARE(Kestrin_Client_GetGroupInfoByName(longName.constData(), &group), 1);
    QCOMPARE(int(group.ID), first);
    // 63 characters and the terminator fill the name field.
    QCOMPARE(QByteArray(group.name), QByteArray(63, 'A'));
    QCOMPARE(Kestrin_Client_AddGroup(QByteArray(63, 'A').constData()), -14);
    // A two-byte character is never split by the cut.
    const QByteArray wide = QByteArray(62, 'B') + "\xb0\xa1" + QByteArray(10, 'C');
    QVERIFY(Kestrin_Client_AddGroup(wide.constData()) > 0);
    QCOMPARE(Kestrin_Client_GetGroupInfoByName(QByteArray(62, 'B').constData(), &group), 1);
    QCOMPARE(Kestrin_Client_AddGroup(QByteArray(62, 'B').constData()), -14);
    // Renaming follows the same rule as adding: first cut, then compare.
    QCOMPARE(Kestrin_Client_EditGroup(first, QByteArray(62, 'B').constData()), -14);

    const QByteArray deviceName = QByteArray(70, 'D');
    QVERIFY(Kestrin_Client_AddDeviceByIP("10.0.0.41", kPort, "admin", "", 0, QByteArray(deviceName + "1").constData(),
                                         0, 0, DeviceType_IPC, 0) > 0);
    // The address is new and the names differ only in their 71st character, past what the field
    // keeps, so the refusal comes from the name.
    QCOMPARE(Kestrin_Client_AddDeviceByIP("10.0.0.42", kPort, "admin", "", 0, QByteArray(deviceName + "2").constData(),
                                          0, 0, DeviceType_IPC, 0), -12);
    QCOMPARE(deviceCount(), 1);
}

void tst_KestrinStores::aDeviceBatchWritesTheListOnce()
{
    const QString file = path("users/admin/devices.json");
    QVERIFY(Kestrin_Client_AddGroup("lobby") > 0);
    // The exact bytes are kept, because the checks inside the batch ask for an unchanged file and
    // not just for the absence of a name.
    const QByteArray before = readAll(file);
    QVERIFY(before.contains("lobby"));
    const QByteArray idsBefore = readAll(file + ".ids");

    // Inside (nested) batches the library answers as always, and writes
    // nothing until the outermost one ends: neither the list nor the highest
    // ids given.
    QCOMPARE(Kestrin_Client_BeginDeviceBatch(), 1);
    QCOMPARE(Kestrin_Client_BeginDeviceBatch(), 1);
    const int yard = Kestrin_Client_AddGroup("yard");
    QVERIFY(yard > 0);
    // The duplicate is found although "yard" is not on disk yet, so the checks work on the list in
    // memory.
    QCOMPARE(Kestrin_Client_AddGroup("yard"), -14);
    const int nvr = m_fx.addNvr(kDevicePassword);
    QVERIFY(nvr > 0);
    // Its connect answer (the device's own details are stored) comes too.
    QTRY_VERIFY_WITH_TIMEOUT(m_fx.connectAnswer(nvr).has_value(), kWaitMs);
    QCOMPARE(deviceCount(), 1);
    // Ends the inner batch only. The files must stay as they were until the outer one ends too.
    QCOMPARE(Kestrin_Client_EndDeviceBatch(), 1);
    QCOMPARE(readAll(file), before);
    QCOMPARE(readAll(file + ".ids"), idsBefore);
    QCOMPARE(Kestrin_Client_EndDeviceBatch(), 1);
    QByteArray after = readAll(file);
    QVERIFY(after.contains("yard"));
    QVERIFY(after.contains(kNvrAddress));
    const QJsonObject ids = QJsonDocument::fromJson(readAll(file + ".ids")).object();
    // The file holds the next id to give, so it is one more than the last one given.
    QCOMPARE(ids.value("nextDeviceId").toInt(), nvr + 1);
    QCOMPARE(ids.value("nextGroupId").toInt(), yard + 1);
    QCOMPARE(Kestrin_Client_EndDeviceBatch(), 1); // none open: nothing happens

    // A batch the caller never ends is written when the library ends.
    QCOMPARE(Kestrin_Client_BeginDeviceBatch(), 1);
    QVERIFY(Kestrin_Client_RemoveDevice(nvr) >= 0);
    QVERIFY(Kestrin_Client_AddGroup("hall") > 0);
    // The batch is still open, so neither the removal nor the new group may be in the file.
    QCOMPARE(readAll(file), after);
    QCOMPARE(restart(), 1);
    QVERIFY(readAll(file).contains("hall"));
    QVERIFY(!readAll(file).contains(kNvrAddress));
    QCOMPARE(Kestrin_Client_BeginDeviceBatch(), -8); // nobody logged in
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    Kestrin_DeviceGroupInfo group{};
    QCOMPARE(Kestrin_Client_GetGroupInfoByName("hall", &group), 1);
    QCOMPARE(deviceCount(), 0);
}

void tst_KestrinStores::deviceListIsItsIndentedDocument()
{
    // Texts in every form the file keeps: plain, escaped, Chinese, and bytes
    // the code page cannot carry (kept as hexadecimal).
    const QList<QByteArray> names{"plain", "quote\"back\\slash\ttab\x01 ctl\x7f/", "\xD6\xD0\xCE\xC4",
                                  "cam\xFF\x80"};
    const int group = Kestrin_Client_AddGroup("\xB4\xF3\xCC\xFC \"hall\"");
    QVERIFY(group > 0);
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray address = "10.9.0." + QByteArray::number(i + 1);
        // The second device has no password, and the devices alternate between no group and the
        // new one, so those forms are in the file as well.
        QVERIFY(Kestrin_Client_AddDeviceByIP(address.constData(), kPort, "admin\\x", i == 1 ? "" : kDevicePassword,
                                             0, names[i].constData(), i % 2 ? group : 0, 0, DeviceType_IPC, 0)
                > 0);
    }
    Kestrin_Client_UnInit();
    // A password sealed with a key that is gone stays as it was written.
    const QString file = path("users/admin/devices.json");
    QJsonObject root = QJsonDocument::fromJson(readAll(file)).object();
    QJsonArray devices = root.value("devices").toArray();
    // Stands for a value no available key opens. The extra member "since" is there to show that
    // the object is kept whole and not only its sealed text.
    const QJsonObject lost{{"sealed", QString::fromLatin1(QByteArray(40, '\x5a').toBase64())}, {"since", 1.5}};
    devices.append(QJsonObject{{"id", 40}, {"name", "lost"}, {"address", "10.9.1.1"}, {"port", kPort},
                               {"password", lost}});
    root.insert("devices", devices);
    // One past the id 40 added above, so the next device does not collide with it.
    root.insert("nextDeviceId", 41);
    writeAll(file, QJsonDocument(root).toJson());

    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    // Adding a device makes the library write the whole list again; without a write the file would
    // still be the one made here.
    QVERIFY(Kestrin_Client_AddDeviceByIP("10.9.2.1", kPort, "admin", kDevicePassword, 0, "after", 0, 0,
                                         DeviceType_IPC, 0)
            > 0);
    const QByteArray bytes = readAll(file);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    QVERIFY(doc.isObject());
    // Byte equality with Qt's own output fixes the order of members, the indentation and the
    // escaping, so a change in the writer has to keep all three.
    QCOMPARE(bytes, doc.toJson(QJsonDocument::Indented));
    // The passwords read are written back as they were, not sealed anew.
    const QJsonArray written = doc.object().value("devices").toArray();
    // Four named devices, the one with the lost key and the one just added make 6.
    QCOMPARE(written.size(), names.size() + 2);
    // Runs over the five devices that were in the file before the restart; the sixth has no
    // earlier form to compare with.
    for (int i = 0; i < devices.size(); ++i)
        QCOMPARE(written.at(i).toObject().value("password"), devices.at(i).toObject().value("password"));
    QVERIFY(written.last().toObject().value("password").toObject().value("sealed").isString());

    // What was stored reads back as it was given.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    Kestrin_DeviceInfo d;
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(Kestrin_Client_GetDeviceInfo(written.at(i).toObject().value("id").toInt(), &d), 1);
        // Bytes outside the code page must come back too, so the comparison is on raw bytes rather
        // than on decoded text.
        QCOMPARE(QByteArray(d.name), names[i]);
        QCOMPARE(QByteArray(d.username), QByteArray("admin\\x"));
        QCOMPARE(QByteArray(d.password), QByteArray(i == 1 ? "" : kDevicePassword));
        QCOMPARE(int(d.lGroupID), i % 2 ? group : 0);
    }
    Kestrin_DeviceGroupInfo g{};
    QCOMPARE(Kestrin_Client_GetGroupInfo(group, &g), 1);
    QCOMPARE(QByteArray(g.name), QByteArray("\xB4\xF3\xCC\xFC \"hall\""));
}

void tst_KestrinStores::aLongDeviceListIsWrittenWhole()
{
    // A list whose text is several times the part it is written in: every
    // part in its place, none twice, the last one ending the document.
    constexpr int kDevices = 6000;
    const int group = Kestrin_Client_AddGroup("yard");
    QVERIFY(group > 0);
    // Without the batch each of the 6000 additions could set off a write of the whole growing
    // list.
    QCOMPARE(Kestrin_Client_BeginDeviceBatch(), 1);
    for (int i = 0; i < kDevices; ++i) {
        const QByteArray address = "10.2." + QByteArray::number(i / 250) + '.' + QByteArray::number(i % 250 + 1);
        const QByteArray name = "camera with a long name, number " + QByteArray::number(i);
        QVERIFY(Kestrin_Client_AddDeviceByIP(address.constData(), kPort, "admin", "", 0, name.constData(),
                                             i % 2 ? group : 0, 0, DeviceType_IPC, 0)
                > 0);
    }
    QCOMPARE(Kestrin_Client_EndDeviceBatch(), 1);
    Kestrin_Client_UnInit();
    const QByteArray bytes = readAll(path("users/admin/devices.json"));
    // Checks the premise: over 3 MiB, or more than 520 bytes for each device. A shorter text might
    // not need several parts.
    QVERIFY2(bytes.size() > 3 * (1 << 20), QByteArray::number(bytes.size()).constData());
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    QCOMPARE(doc.object().value("devices").toArray().size(), kDevices);
    QCOMPARE(doc.object().value("groups").toArray().size(), 1);
    // Reading the file back and writing it with Qt must give the same bytes, so a part that was
    // lost, doubled or misplaced shows up even where the JSON would still parse.
    QCOMPARE(bytes, doc.toJson(QJsonDocument::Indented));
}

void tst_KestrinStores::changesJustBeforeTheEndAreOnDisk()
{
    // A burst of changes, the library ended at once after the last: every
    // one of them is in the files, the last of each as it was made last.
    constexpr int kDevices = 150;
    const int group = Kestrin_Client_AddGroup("yard");
    QVERIFY(group > 0);
    QList<int> ids;
    for (int i = 0; i < kDevices; ++i) {
        const QByteArray address = "10.1." + QByteArray::number(i / 200) + '.' + QByteArray::number(i % 200 + 1);
        ids << Kestrin_Client_AddDeviceByIP(address.constData(), kPort, "admin", kDevicePassword, 0,
                                            QByteArray("cam" + QByteArray::number(i)).constData(), group, 0,
                                            DeviceType_IPC, 0);
        QVERIFY(ids.last() > 0);
    }
    // takeFirst() drops the id from the expected list in the same step as the library removes the
    // device.
    QCOMPARE(Kestrin_Client_RemoveDevice(ids.takeFirst()), 1);
    // A password entered again is written as entered last.
    Kestrin_DeviceInfo edited;
    QCOMPARE(Kestrin_Client_GetDeviceInfo(ids.first(), &edited), 1);
    std::strcpy(edited.password, "changed-1");
    QCOMPARE(Kestrin_Client_EditDevice(ids.first(), &edited), 1);
    // Follows the first edit at once, so a write that was begun for "changed-1" must not be the
    // one that lasts.
    std::strcpy(edited.password, "changed-2");
    QCOMPARE(Kestrin_Client_EditDevice(ids.first(), &edited), 1);
    // Forty renames in a row; the last one gives gate39, the only name that may be on disk.
    for (int i = 0; i < 40; ++i)
        QCOMPARE(Kestrin_Client_EditGroup(group, QByteArray("gate" + QByteArray::number(i)).constData()), 1);
    tagKestrin_RecordPlanTime plan{};
    plan.lDevID = ids.last();
    plan.nChannel = 3;
    plan.stRecordPanInfo[2].nPeriodNum = 1;
    QCOMPARE(Kestrin_Client_AddRecordPlanTime(&plan), 1);
    Kestrin_Client_UnInit();

    // Read as they lie, with no waiting.
    QFile file(path("users/admin/devices.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QList<int> stored;
    for (const QJsonValue &d : root.value("devices").toArray())
        stored << d["id"].toInt();
    // Compares the order as well as the ids, so the devices stand in the file in the order they
    // were added.
    QCOMPARE(stored, ids);
    QCOMPARE(root.value("groups")[0]["name"].toString(), QString("gate39"));

    // The next start reads them back, sealed passwords opened.
    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(deviceCount(), kDevices - 1);
    Kestrin_DeviceInfo last;
    QCOMPARE(Kestrin_Client_GetDeviceInfo(ids.last(), &last), 1);
    QCOMPARE(QByteArray(last.name), QByteArray("cam" + QByteArray::number(kDevices - 1)));
    QCOMPARE(QByteArray(last.password), QByteArray(kDevicePassword));
    QCOMPARE(Kestrin_Client_GetDeviceInfo(ids.first(), &edited), 1);
    QCOMPARE(QByteArray(edited.password), QByteArray("changed-2"));
    tagKestrin_RecordPlanTime back{};
    QCOMPARE(Kestrin_Client_GetRecordPlanTimeByIDandChannel(&back, ids.last(), 3), 1);
    QCOMPARE(back.stRecordPanInfo[2].nPeriodNum, 1);
}

void tst_KestrinStores::aSettingWhoseFileCannotBeWrittenFails()
{
    // A folder stands where the client's settings go.
    const QString file = path("users/admin/client.json");
    QFile::remove(file);
    // A folder under the file's name makes the write fail whatever rights the user has, so the
    // test also works when run as root.
    QVERIFY(QDir().mkpath(file));
    const QByteArray shots = m_fx.dataFolder().toLocal8Bit() + "/shots";
    QVERIFY(Kestrin_Client_SetCapturePath(shots.constData()) < 0);
    // The failed write is remembered, so a caller that only flushes at the end learns of it too.
    QCOMPARE(KestrinSim_FlushStores(), -1);

    QVERIFY(QDir(file).removeRecursively());
    // Another path than before, so that finding "shots2" in the file proves this call wrote it and
    // not a late retry of the first.
    QCOMPARE(Kestrin_Client_SetCapturePath(QByteArray(shots + "2").constData()), 1);
    QCOMPARE(KestrinSim_FlushStores(), 1);
    QVERIFY(readAll(file).contains("shots2"));
}

void tst_KestrinStores::damagedDeviceListKeepsDevicesAndNeverReusesIds_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("devices");
    QTest::addRow("cut by 2 bytes") << "cut" << 3;
    QTest::addRow("random bytes") << "random" << 0;
}

void tst_KestrinStores::damagedDeviceListKeepsDevicesAndNeverReusesIds()
{
    QFETCH(QString, damage);
    QFETCH(int, devices);
    QVERIFY(Kestrin_Client_AddGroup("lobby") > 0);
    QVERIFY(Kestrin_Client_AddGroup("yard") > 0);
    // "yard" had the highest group id, 2. Removing it leaves a gap that the new group at the end
    // of the test must not fill.
    QCOMPARE(Kestrin_Client_RemoveGroup(2), 1);
    int last = 0;
    for (const char *address : {"10.0.0.31", "10.0.0.32", "10.0.0.33", "10.0.0.34"})
        QVERIFY((last = Kestrin_Client_AddDeviceByIP(address, kPort, "admin", "", 0, nullptr, 0, 0,
                                                     DeviceType_IPC, 0)) > 0);
    // The highest id given belongs to a device that is gone.
    QCOMPARE(Kestrin_Client_RemoveDevice(last), 1);
    Kestrin_Client_UnInit();

    QByteArray bytes = readAll(path("users/admin/devices.json"));
    if (damage == QLatin1String("cut")) {
        bytes.chop(2);
    } else {
        QRandomGenerator rng(5);
        // Works in whole words, so up to three bytes at the end stay as they were; the rest of the
        // text is overwritten.
        rng.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    }
    writeAll(path("users/admin/devices.json"), bytes);

    QCOMPARE(restart(), 1);
    QCOMPARE(Kestrin_Client_UserLogin("admin", "", Account_Local, nullptr), 1);
    QCOMPARE(deviceCount(), devices);
    Kestrin_DeviceGroupInfo group{};
    // Compares two truth values: the group must be found exactly when the devices were kept, since
    // both are read from the same file.
    QCOMPARE(Kestrin_Client_GetGroupInfoByName("lobby", &group) > 0, devices > 0);
    const int next = Kestrin_Client_AddDeviceByIP("10.0.0.35", kPort, "admin", "", 0, nullptr, 0, 0,
                                                  DeviceType_IPC, 0);
    // Must hold even in the row where no device could be read, so the highest id has to come from
    // somewhere other than the damaged list.
    QVERIFY2(next > last, qPrintable(QString::number(next)));
    QVERIFY(Kestrin_Client_AddGroup("hall") > 2);
}

void tst_KestrinStores::toursAreNamedByTheirIds()
{
    const auto addGroup = [](const char *name) {
        Kestrin_TourGroupInfo g{};
        std::strcpy(g.name, name);
        g.ID = 77; // whatever the caller left there, the store gives the id
        const int result = Kestrin_Client_AppendTourGroup(&g);
        // A failure is moved below -99, for example -1 to -101, so it cannot be taken for an id,
        // of which 0 is a valid one.
        return result == 1 ? int(g.ID) : -100 + result;
    };
    QCOMPARE(addGroup("Hall"), 0);
    QCOMPARE(addGroup("Yard"), 1);
    QCOMPARE(addGroup("Gate"), 2);
    // Removing by id, not by place: group 1 is the second one.
    QCOMPARE(Kestrin_Client_RemoveTourGroup(1), 1);
    Kestrin_TourGroupInfo g{};
    // Asking for a removed id fails and does not give the group that moved up into its place.
    QVERIFY(Kestrin_Client_GetTourGroup(1, &g) <= 0);
    QCOMPARE(Kestrin_Client_GetTourGroup(2, &g), 1);
    QCOMPARE(QByteArray(g.name), QByteArray("Gate"));
    std::strcpy(g.name, "Front gate");
    QCOMPARE(Kestrin_Client_EditTourGroup(2, &g), 1);
    QCOMPARE(Kestrin_Client_GetTourGroup(2, &g), 1);
    QCOMPARE(QByteArray(g.name), QByteArray("Front gate"));
    QVERIFY(Kestrin_Client_EditTourGroup(1, &g) <= 0);
    // The next id is one past the largest in use.
    QCOMPARE(addGroup("Roof"), 3);

    const auto addTour = [](int group, const char *name) {
        tagKestrin_ProjectInfo t{};
        t.nGroupID = group;
        std::strcpy(t.name, name);
        t.nWindowMode = 4;
        t.nStayTime = 20;
        const int result = Kestrin_Client_AppendTourProject(&t);
        return result == 1 ? t.id : -100 + result;
    };
    // Tours count from 1 across all groups, while groups count from 0: the second tour gets 2
    // although it is the first in its group.
    QCOMPARE(addTour(0, "One"), 1);
    QCOMPARE(addTour(2, "Two"), 2);
    QCOMPARE(addTour(0, "Three"), 3);
    QCOMPARE(Kestrin_Client_RemoveTourProject(2), 1);
    QVERIFY(Kestrin_Client_RemoveTourProject(2) <= 0);
    tagKestrin_ProjectInfo t{};
    QCOMPARE(Kestrin_Client_GetTourProject(3, &t), 1);
    QCOMPARE(QByteArray(t.name), QByteArray("Three"));
    QCOMPARE(t.id, 3);
    t.nStayTime = 45;
    t.id = 99; // the id named in the call holds
    QCOMPARE(Kestrin_Client_EditTourProject(3, &t), 1);
    QCOMPARE(Kestrin_Client_GetTourProject(3, &t), 1);
    QCOMPARE(t.nStayTime, 45);
    // The 99 left in the record must not rename the tour, or the id used in the call would stop
    // working.
    QCOMPARE(t.id, 3);
    QVERIFY(Kestrin_Client_GetTourProject(2, &t) <= 0);
    // Tour 2 is gone but 3 is the largest in use, so the next is 4.
    QCOMPARE(addTour(0, "Four"), 4);
    // A group's tours go with it.
    QCOMPARE(Kestrin_Client_RemoveTourGroup(0), 1);
    // Tours 1, 3 and 4 were all in group 0, and tour 2 had been removed before.
    QCOMPARE(Kestrin_Client_GetTourProjectsCount(), 0);
    // With no tour left the count starts again at 1. Unlike device and user ids, tour ids can be
    // given a second time, so nothing should hold on to one after its tour is removed.
    QCOMPARE(addTour(3, "Again"), 1);
}

ZORVIK_TEST(tst_KestrinStores)

} // namespace tst_kestrinstores_cpp
#include "tst_kestrinstores.moc"
