/*
 * Checks saving the device list to an XML file and importing such a file through the device
 * manager page. Tests write a file, or let the page write one, choose it through a queued file
 * choice and wait in import() until the page has finished. The result is compared in up to three
 * places: the models behind the lists and trees, the library's records, and the library's stored
 * devices.json, which must be flushed before it is read. Notices are part of the result, since
 * duplicates are passed over silently while a stopped import must say so.
 */
#include "testregistry.h"

#include "managerfixture.h"

#include "core/localtext.h"
#include "core/security.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/manager/devicelistimport.h"
#include "kestrinsimstores.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressBar>
#include <QPushButton>
#include <cstring>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>

namespace tst_devicebackup_cpp {

using namespace ManagerFixture;
using DeviceModelFixture::model;

class tst_DeviceBackup : public QObject
{
    Q_OBJECT
    World m_world;
    // Holds the files of one test; made anew in init(), and deleted with its contents in
    // cleanup().
    std::unique_ptr<QTemporaryDir> m_dir;

    static QStandardItemModel *added() { return model(ModelType_DeviceListAdded); }
    QString file(const QString &name) const { return m_dir->path() + QLatin1Char('/') + name; }
    // Gives the full path, or an empty string if the file could not be opened or was not written
    // whole. The bytes are on disk for the caller because f is closed when it goes out of scope.
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    }
    // Imports the file and waits until the import has ended.
    static void import(CDeviceManagerWidget &page, const QString &path)
    {
        // The choice is queued first because the click opens the file dialog at once. The import
        // goes on after the click has returned, so the event loop has to run until isImporting()
        // turns false.
        TestSeam::queueFileChoices({path});
        buttonWithText(&page, "Import")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isImporting(), 30000);
    }
    // Records of the list by name.
    static QMap<QString, Kestrin_DeviceInfo> devicesByName()
    {
        // The name is the key, so two devices of one name would count once; tests that care about
        // the number of rows ask the model as well.
        QMap<QString, Kestrin_DeviceInfo> out;
        for (int r = 0; r < added()->rowCount(); ++r) {
            Kestrin_DeviceInfo info;
            CGlobalLogic::Instance()->getDeviceInfo(long(added()->item(r, 0)->data(NIDRole).toLongLong()), &info);
            out.insert(LocalText::readField(info.name), info);
        }
        return out;
    }
    static long groupId(const QString &name)
    {
        // Gives -1 for an unknown name, because 0 is the id of the default group and would look
        // like a find.
        Kestrin_DeviceGroupInfo g;
        std::memset(&g, 0, sizeof g);
        return CGlobalLogic::Instance()->getGroupInfo(name, &g) > 0 ? g.ID : -1;
    }
    static QByteArray device(const QByteArray &attributes)
    {
        return "<Device " + attributes + " />";
    }
    // The root element can be replaced to build a well-formed document that is not a device list.
    static QByteArray document(const QByteArray &body, const QByteArray &root = "DeviceManager")
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<" + root + ">" + body + "</" + root + ">\n";
    }
    // A complete camera entry without group and password; the caller adds those, or passes an
    // empty text to leave them out.
    static QByteArray cameraAttributes(const QByteArray &more)
    {
        return "Name=\"Porch\" IP=\"10.2.0.2\" Port=\"34567\" UserName=\"admin\" LoginType=\"0\" Vendor=\"0\" "
               "DevcType=\"2\" ChanNum=\"1\" "
               + more;
    }

    static QString storePath()
    {
        return CMainIni::userDir(QStringLiteral("admin")) + QStringLiteral("/devices.json");
    }
    // The stored list as the library last wrote it.
    static QByteArray storedList()
    {
        // The library may still hold changes in memory, so they are written out before the file is
        // read. A missing file gives an empty array.
        KestrinSim_FlushStores();
        QFile f(storePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The names of the stored devices, in the stored order.
    static QStringList storedNames()
    {
        QStringList names;
        // An empty or unreadable store ends up as an empty array here, and so as an empty list of
        // names.
        const QJsonArray devices = QJsonDocument::fromJson(storedList()).object().value("devices").toArray();
        for (const QJsonValue &v : devices)
            names << v.toObject().value("name").toString();
        return names;
    }
    // Devices named <prefix>0, <prefix>1, ... at addresses of their own.
    static QByteArray numberedDevices(const QByteArray &prefix, int count)
    {
        QByteArray body;
        for (int i = 0; i < count; ++i)
            body += device("Name=\"" + prefix + QByteArray::number(i) + "\" IP=\"10.61." + QByteArray::number(i / 250)
                           + "." + QByteArray::number(i % 250 + 1) + "\" Port=\"34567\" UserName=\"admin\"");
        return body;
    }
    static QStringList numberedNames(const QString &prefix, int count)
    {
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << prefix + QString::number(i);
        return names;
    }

private slots:
    void init()
    {
        QVERIFY(m_world.start());
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        m_dir.reset();
        m_world.stop();
    }

    void backupAndImportRestoreTheList()
    {
        // One device lies in a group and one in the default group, so the round trip has to bring
        // back both kinds.
        const int yard = CGlobalLogic::Instance()->addGroup("Yard");
        QVERIFY(yard > 0);
        const long recorder = DeviceModelFixture::addDevice(yard, kRecorder);
        const long camera = DeviceModelFixture::addDevice(0, kCamera);
        // A name beyond ASCII, kept in the local 8-bit form, and a file name
        // beyond ASCII as well.
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(camera, &info) > 0);
        LocalText::writeField(info.name, QStringLiteral("前门"));
        QVERIFY(CGlobalLogic::Instance()->editDevice(camera, &info) >= 0);
        CDeviceManagerWidget page;
        const QString path = file(QStringLiteral("设备_backup.xml"));
        TestSeam::queueFileChoices({path});
        buttonWithText(&page, "BackUp")->click();
        // The user must be told that the file holds the passwords in a form that can be turned
        // back.
        QVERIFY2(lastNotice().startsWith("Successfully exported device congfig file! ")
                     && lastNotice().contains("device passwords in a reversible form"),
                 qPrintable(lastNotice()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
        // For the same reason neither the group nor others may read the file.
        QCOMPARE(f.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // The pattern fixes the order of the attributes as well as their form. Captures used
        // below: 1 is the group name, 3 the address, 4 the serial, 7 the group id and 8 the
        // password, which must be a non-empty multiple of 16 capital hexadecimal digits.
        const QRegularExpression element(
            "<Device GroupName=\"([^\"]*)\" Name=\"([^\"]*)\" IP=\"([^\"]*)\" SN=\"([^\"]*)\" Port=\"(\\d+)\" UserName=\"([^\"]*)\" GroupID=\"(\\d+)\" Password=\"([0-9A-F]*)\" LoginType=\"(-?\\d+)\" Vendor=\"(\\d+)\" DevcType=\"(\\d+)\" ChanNum=\"(\\d+)\" />");
        // Latin-1 maps each byte to one character, so the names beyond ASCII cannot disturb the
        // match, whatever their encoding.
        auto it = element.globalMatch(QString::fromLatin1(xml));
        int count = 0;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            ++count;
            QVERIFY(m.captured(8).size() % 16 == 0 && !m.captured(8).isEmpty());
            if (m.captured(3) == QLatin1String(kRecorder)) {
                QCOMPARE(m.captured(1), QString("Yard"));
                QCOMPARE(m.captured(4), QString("RECSN0000001"));
                QCOMPARE(m.captured(7).toLong(), long(yard));
            }
        }
        // An element that does not fit the pattern is passed over by the search, so the count is
        // what proves that both devices were written in this form.
        QCOMPARE(count, 2);
        Q_UNUSED(recorder)

        DeviceModelFixture::removeAllDevices();
        QCOMPARE(added()->rowCount(), 0);
        TestSeam::recordNotices(true);
        import(page, path);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Successfully imported device config file!"});
        const auto devices = devicesByName();
        QCOMPARE(devices.size(), 2);
        // Only the devices were removed. The group Yard is still there, so the device must return
        // to the same group id.
        QCOMPARE(devices.value(QString("dev %1").arg(kRecorder)).lGroupID, long(yard));
        QCOMPARE(devices.value(QStringLiteral("前门")).lGroupID, 0L);
        QCOMPARE(LocalText::readField(devices.value(QString("dev %1").arg(kRecorder)).IP), QString(kRecorder));

        // Everything already there: nothing more, the same notice.
        import(page, path);
        // Both devices are refused as duplicates this time, and that does not turn the notice into
        // a failure.
        QCOMPARE(lastNotice(), QString("Successfully imported device config file!"));
        QCOMPARE(added()->rowCount(), 2);
    }

    // With no devices the root is written as a self-closing element, and the import must take it
    // as a valid list of none.
    void emptyListRoundTrip()
    {
        CDeviceManagerWidget page;
        const QString path = file("empty.xml");
        TestSeam::queueFileChoices({path});
        buttonWithText(&page, "BackUp")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("<DeviceManager />"));
        import(page, path);
        QCOMPARE(lastNotice(), QString("Successfully imported device config file!"));
        QCOMPARE(added()->rowCount(), 0);
    }

    void backupFailuresAndCancels()
    {
        CDeviceManagerWidget page;
        // An empty path stands for a cancelled file dialog: nothing is written and no notice
        // appears.
        TestSeam::queueFileChoices({QString()});
        buttonWithText(&page, "BackUp")->click();
        QCOMPARE(lastNotice(), QString());
        TestSeam::queueFileChoices({file("no-such-folder/backup.xml")});
        buttonWithText(&page, "BackUp")->click();
        QCOMPARE(lastNotice(), QString("Failure exported device congfig file!"));
        // The backup reports the missing folder and does not create it.
        QVERIFY(!QFile::exists(file("no-such-folder")));
        // Starts a new record of notices; otherwise the failure above would still be the last one.
        TestSeam::recordNotices(true);
        TestSeam::queueFileChoices({QString()});
        buttonWithText(&page, "Import")->click();
        QCOMPARE(lastNotice(), QString());
    }

    // A backup over an earlier file replaces it whole and leaves no
    // temporary file beside it.
    void backupReplacesAnEarlierFile()
    {
        DeviceModelFixture::addDevice(0, kCamera);
        // Much longer than the new backup, so a tail of the old content would remain if the file
        // were overwritten in place without being cut.
        const QString path = writeFile("backup.xml", QByteArray(100000, 'x'));
        QVERIFY(!path.isEmpty());
        CDeviceManagerWidget page;
        TestSeam::queueFileChoices({path});
        buttonWithText(&page, "BackUp")->click();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray xml = f.readAll();
        // Four letters in a row are looked for because a single x also occurs in the XML
        // declaration.
        QVERIFY(!xml.contains('x' + QByteArray("xxx")));
        QVERIFY(xml.contains("IP=\"10.2.0.2\""));
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{"backup.xml"});
    }

    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("notice");
        // The document is well-formed and its device is complete, so the root name alone decides.
        // It has a notice of its own, apart from the one for files that cannot be parsed.
        QTest::newRow("another root") << document(device(cameraAttributes("")), "Devices")
                                      << "The file is not a device list.";
        // The first 55 bytes are the declaration and the root tag, so a cut at 150 falls inside
        // the first Device element and no device is complete.
        QTest::newRow("damaged") << document(device(cameraAttributes("")) + device(cameraAttributes(""))).left(150)
                                 << "Import failed!";
        QTest::newRow("not XML") << QByteArray("\x01\x02 not xml <<<") << "Import failed!";
        QTest::newRow("empty") << QByteArray() << "Import failed!";
    }
    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        CDeviceManagerWidget page;
        TestSeam::recordNotices(true);
        import(page, writeFile("bad.xml", content));
        QCOMPARE(lastNotice(), notice);
        QCOMPARE(added()->rowCount(), 0);
        import(page, file("missing.xml"));
        // A file that does not exist must leave the list alone too; which notice appears is not
        // checked.
        QCOMPARE(added()->rowCount(), 0);
    }

    // A list saved again by an editor as UTF-16 with its byte-order mark is
    // read as the text it holds; names reach the library in the local code
    // page as from any other list.
    void utf16List_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("little-endian") << true;
        QTest::newRow("big-endian") << false;
    }
    void utf16List()
    {
        QFETCH(bool, littleEndian);
        const QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\" ?>\n<DeviceManager>"
                                            "<Device Name=\"前门\" IP=\"10.2.0.2\" Port=\"34567\" UserName=\"admin\" "
                                            "GroupID=\"1\" GroupName=\"大厅\" />\n</DeviceManager>\n");
        // The mark at the start of the file tells the two byte orders apart, as the declaration
        // says UTF-16 in both rows.
        QStringEncoder encoder(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                               QStringEncoder::Flag::WriteBom);
        const QByteArray bytes = encoder.encode(text);
        QVERIFY(bytes.startsWith(littleEndian ? "\xFF\xFE" : "\xFE\xFF"));
        CDeviceManagerWidget page;
        TestSeam::recordNotices(true);
        import(page, writeFile("utf16.xml", bytes));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Successfully imported device config file!"});
        const auto devices = devicesByName();
        QCOMPARE(devices.keys(), QStringList{QStringLiteral("前门")});
        QCOMPARE(LocalText::readField(devices.first().IP), QString("10.2.0.2"));
        // The group is not there beforehand, so the import has to make it under its decoded name.
        // Had the name been garbled, groupId() would give -1 and the comparison would fail.
        QCOMPARE(devices.first().lGroupID, groupId(QStringLiteral("大厅")));

        // Cut short in the middle of a character: nothing added.
        DeviceModelFixture::removeAllDevices();
        // A new record, so that the success of the first half is not counted with this failure.
        TestSeam::recordNotices(true);
        import(page, writeFile("cut.xml", bytes.left(bytes.size() / 2 + 1)));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Import failed!"});
        QCOMPARE(added()->rowCount(), 0);
    }

    void passwords_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QString>("expected");
        // Should the cipher fail, the secret is empty and the first row fails, since it expects
        // the password back.
        const QByteArray secret = encryptPasswordText("abc123").value_or(QString()).toLatin1();
        QTest::newRow("enciphered") << secret << "abc123";
        // The digits A to F are accepted as capitals only, the form in which a backup writes them.
        QTest::newRow("lower-case digits") << secret.toLower() << "";
        QTest::newRow("odd length") << secret.left(secret.size() - 1) << "";
        QTest::newRow("300 digits") << QByteArray(300, 'A') << "";
        // A text the cipher reads, but longer than a backup ever holds.
        const QByteArray long240 = encryptPasswordText(QString(119, 'p')).value_or(QString()).toLatin1();
        QTest::newRow("240 digits") << long240 << "";
        QTest::newRow("missing") << QByteArray() << "";
    }
    void passwords()
    {
        QFETCH(QByteArray, password);
        QFETCH(QString, expected);
        // The function is checked by itself first, then through a whole import, where the same
        // text arrives as an XML attribute.
        QCOMPARE(CDeviceManagerWidget::decipherPassword(password), expected);
        CDeviceManagerWidget page;
        import(page, writeFile("p.xml", document(device(cameraAttributes("GroupID=\"0\" Password=\"" + password
                                                                           + "\"")))));
        const auto devices = devicesByName();
        // A password that cannot be read does not keep the device out: it is added with an empty
        // password.
        QVERIFY2(devices.size() == 1, qPrintable(TestSeam::recordedNotices().join(" | ")));
        QCOMPARE(LocalText::readField(devices.first().password), expected);
    }

    void groups()
    {
        const int yard = CGlobalLogic::Instance()->addGroup("Yard");
        CDeviceManagerWidget page;
        // The number only says whether the device has a group, and the name says which. A finds
        // the existing Yard; B carries the same 7 but gets a new group Gate. C has 0 and goes into
        // the default group in spite of its name. D's " +3x" is read as 3, so it joins the Gate
        // made for B.
        const QByteArray body =
            device("Name=\"A\" IP=\"10.2.0.1\" Port=\"34567\" GroupID=\"7\" GroupName=\"Yard\"")
            + device("Name=\"B\" IP=\"10.2.0.2\" Port=\"34567\" GroupID=\"7\" GroupName=\"Gate\"")
            + device("Name=\"C\" IP=\"10.2.0.3\" Port=\"34567\" GroupID=\"0\" GroupName=\"Yard\"")
            + device("Name=\"D\" IP=\"10.2.0.4\" Port=\"34567\" GroupID=\" +3x\" GroupName=\"Gate\"");
        import(page, writeFile("g.xml", document(body)));
        const auto devices = devicesByName();
        QCOMPARE(devices.size(), 4);
        QCOMPARE(devices.value("A").lGroupID, long(yard));
        const long gate = groupId("Gate");
        QVERIFY(gate > 0 && gate != yard);
        QCOMPARE(devices.value("B").lGroupID, gate);
        QCOMPARE(devices.value("C").lGroupID, 0L);
        QCOMPARE(devices.value("D").lGroupID, gate);
    }

    // A group the library will not make: the device goes into the default
    // group instead of being sent with the error code as its group.
    void refusedGroupFallsBackToTheDefault()
    {
        CDeviceManagerWidget page;
        // Fails the next AddGroup call once. The loss of the group is not reported: the notice is
        // still the one for success.
        KestrinSim_ForceResult("AddGroup", -14, 1);
        import(page, writeFile("g.xml", document(device(cameraAttributes("GroupID=\"3\" GroupName=\"Gate\"")))));
        const auto devices = devicesByName();
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().lGroupID, 0L);
        QCOMPARE(lastNotice(), QString("Successfully imported device config file!"));
    }

    void cloudSerialAndElementOrder()
    {
        CDeviceManagerWidget page;
        // Other is passed over although its attributes are complete, while Camera is read just
        // like Device. The cloud entry has no address, and its login type 2 makes the serial count
        // instead.
        const QByteArray body = "<Other Name=\"Skipped\" IP=\"10.2.0.4\" Port=\"34567\" />"
                                + device("Name=\"Cloud\" SN=\"XYZ123\" LoginType=\"2\" Port=\"34567\"")
                                + "<Camera Name=\"Read\" IP=\"10.2.0.2\" Port=\"34567\" />"
                                + device("Name=\"NoPort\" IP=\"10.2.0.3\"");
        TestSeam::recordNotices(true);
        import(page, writeFile("o.xml", document(body)));
        const auto devices = devicesByName();
        QVERIFY(!devices.contains("Skipped"));
        QVERIFY(devices.contains("Read"));
        QVERIFY(!devices.contains("NoPort")); // port 0 is refused by the library, silently
        // The serial from the file is stored with an underscore and twelve zeros added.
        QCOMPARE(LocalText::readField(devices.value("Cloud").cloudSn), QString("XYZ123_000000000000"));
        QCOMPARE(devices.value("Cloud").loginType, int(DeviceLoginType_CloudSN));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Successfully imported device config file!"});
    }

    // The devices are added one by one as by hand (each row shows as it is
    // added), but the library writes the list once, after the last one.
    void importWritesTheListOnce()
    {
        CDeviceManagerWidget page;
        QByteArray body;
        for (int i = 1; i <= 3; ++i)
            body += device(QByteArray("Name=\"Imp") + QByteArray::number(i) + "\" IP=\"10.2.0." + QByteArray::number(i)
                           + "\" Port=\"34567\" GroupID=\"1\" GroupName=\"Annex\"");
        const QString path = writeFile("once.xml", document(body));
        const QString store = CMainIni::userDir(QStringLiteral("admin")) + QStringLiteral("/devices.json");
        // Flushes before reading, so an unchanged file means that the library is holding the list
        // back, not that a write was merely pending.
        const auto stored = [&] {
            KestrinSim_FlushStores();
            QFile f(store);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = stored();
        QList<bool> storedSoFar;
        // Runs after each added device and notes whether the file has changed since the start.
        // Three entries, all false, show that three devices came in before the first write.
        QMetaObject::Connection c = connect(CGlobalLogic::Instance(), &CGlobalLogic::deviceAdded, this, [&] {
            storedSoFar << (stored() != before);
        });
        TestSeam::recordNotices(true);
        import(page, path);
        // The lambda refers to local variables and the sender outlives this function, so the
        // connection must end here.
        disconnect(c);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Successfully imported device config file!"});
        QCOMPARE(storedSoFar, QList<bool>({false, false, false}));
        const QByteArray after = stored();
        // The group made on the way belongs to the held-back changes too and must be stored with
        // the devices.
        for (const char *name : {"Imp1", "Imp2", "Imp3", "Annex"})
            QVERIFY2(after.contains(name), name);
        QCOMPARE(devicesByName().size(), 3);
    }

    void libraryAbortStopsTheImport()
    {
        CDeviceManagerWidget page;
        const QByteArray body = device("Name=\"A\" IP=\"10.2.0.1\" Port=\"34567\"")
                                + device("Name=\"B\" IP=\"10.2.0.2\" Port=\"34567\"")
                                + device("Name=\"C\" IP=\"10.2.0.3\" Port=\"34567\"");
        const QString path = writeFile("a.xml", document(body));
        // The second device is refused with -100: the first stays, the third is not tried.
        TestSeam::recordNotices(true);
        int calls = 0;
        // The refusal is set while the first device is being reported, so it meets the next add,
        // that of B. It holds for one call, and C would have been accepted: its absence shows that
        // the import stopped. Other refusals, such as a duplicate, only skip the device.
        QMetaObject::Connection c = connect(CGlobalLogic::Instance(), &CGlobalLogic::deviceAdded, this, [&] {
            if (++calls == 1)
                KestrinSim_ForceResult("AddDeviceByIP", -100, 1);
        });
        import(page, path);
        disconnect(c);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Import failed!"});
        const auto devices = devicesByName();
        QVERIFY(devices.contains("A"));
        QVERIFY(!devices.contains("B"));
        QVERIFY(!devices.contains("C"));
        // What was added before the stop is written.
        QFile store(CMainIni::userDir(QStringLiteral("admin")) + QStringLiteral("/devices.json"));
        KestrinSim_FlushStores();
        QVERIFY(store.open(QIODevice::ReadOnly));
        QVERIFY(store.readAll().contains("10.2.0.1"));
    }

    // A list of some thousands: the lists and trees hold exactly the devices
    // the library took, in the file's order and in their groups, each row
    // whole; those it refused (an address or a name given again) are left
    // out without a word; the stored list holds the same.
    void largeListImportsAsTheFileSays()
    {
        constexpr int kInFile = 3000;
        const int north = CGlobalLogic::Instance()->addGroup("North");
        QByteArray body;
        QStringList names;
        QStringList addresses;
        QList<long> groups;
        for (int i = 0; i < kInFile; ++i) {
            QByteArray name = "Imp" + QByteArray::number(i);
            QByteArray ip = "10.60." + QByteArray::number(i / 250) + "." + QByteArray::number(i % 250 + 1);
            // Among 3000 entries, 499, 999 and so on up to 2999 repeat the address of entry 0, and
            // 250, 750 and so on up to 2750 repeat its name. That is 6 of each, so 2988 devices
            // are expected.
            const bool sameAddress = i % 500 == 499;
            const bool sameName = i % 500 == 250;
            if (sameAddress)
                ip = "10.60.0.1";
            if (sameName)
                name = "Imp0";
            // Default group, a group there already, a group the import makes.
            const QByteArray group = i % 3 == 0 ? "GroupID=\"0\"" : i % 3 == 1 ? "GroupID=\"1\" GroupName=\"North\""
                                                                          : "GroupID=\"2\" GroupName=\"South\"";
            body += device("Name=\"" + name + "\" IP=\"" + ip + "\" Port=\"34567\" UserName=\"admin\" " + group);
            if (sameAddress || sameName)
                continue;
            names << QString::fromLatin1(name);
            addresses << QString::fromLatin1(ip) + ":34567";
            groups << i % 3;
        }
        CDeviceManagerWidget page;
        TestSeam::recordNotices(true);
        import(page, writeFile("big.xml", document(body)));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Successfully imported device config file!"});
        // This id is known only after the import, which is why the expected groups were kept as 0,
        // 1 and 2.
        const long south = groupId("South");
        QVERIFY(south > 0 && south != north);

        QCOMPARE(added()->rowCount(), names.size());
        QCOMPARE(model(ModelType_BatchUpgrade)->rowCount(), names.size());
        for (int r = 0; r < names.size(); ++r) {
            const long id = long(added()->item(r, AddedColumn_Check)->data(NIDRole).toLongLong());
            const long group = groups.at(r) == 0 ? 0 : groups.at(r) == 1 ? north : south;
            QCOMPARE(added()->item(r, AddedColumn_Name)->text(), names.at(r));
            QCOMPARE(added()->item(r, AddedColumn_Address)->text(), addresses.at(r));
            QCOMPARE(added()->item(r, AddedColumn_Check)->data(MyDataRoleGroupID).toLongLong(), qlonglong(group));
            QVERIFY(added()->item(r, AddedColumn_Operation));
            // The lookup by id must agree with the real row; an index gone stale during the
            // insertion would show here.
            QCOMPARE(CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, id)->row(), r);
            // In each of the three trees the device must hang under the item of its own group, not
            // merely exist.
            for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNoChannel}) {
                const QStandardItem *item = CModelManager::Instance()->findDeviceItem(type, id);
                QVERIFY2(item && item->parent() == CModelManager::Instance()->findGroupItem(type, group),
                         qPrintable(names.at(r)));
            }
            QVERIFY(page.rowButton(CDeviceManagerWidget::RowEdit, id));
        }
        QCOMPARE(page.findChild<QLabel *>("labelAllDevicesNum")->text(), QString::number(names.size()));
        // Comparing the whole list of names checks number, order and content of the store at once.
        QCOMPARE(storedNames(), names);
    }

    // Cancel stops the import where it is: the devices in by then stay,
    // nothing more is added, no notice is shown, and the stored list, which
    // the import did not write device by device, holds exactly those devices.
    void cancelKeepsWhatWasAdded()
    {
        // The cancel needs a point at which some devices are in and some are not.
        const int inFile = CDeviceListImport::kSliceDevices * 3 / 2; // more than one slice
        const QString path = writeFile("cancel.xml", document(numberedDevices("Can", inFile)));
        const QByteArray before = storedList();
        CDeviceManagerWidget page;
        auto *bar = page.findChild<QProgressBar *>("importProgress");
        auto *cancel = page.findChild<QPushButton *>("ImportCancelBtn");
        QVERIFY(bar && cancel);
        QVERIFY(bar->isHidden() && cancel->isHidden());
        int rowsAtCancel = -1;
        QByteArray storedAtCancel;
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            // Acts on the first real progress only. The check of rowsAtCancel also lets the second
            // import at the end of this test run through, as the connection is still there.
            if (value <= 0 || rowsAtCancel >= 0)
                return;
            QVERIFY(!cancel->isHidden() && !bar->isHidden());
            // Import is disabled while one is running, so a second one cannot be started in
            // between.
            QVERIFY(!buttonWithText(&page, "Import")->isEnabled());
            // Taken before the cancel and with a flush: the file must still equal the one from
            // before the import, although devices are already in the list.
            storedAtCancel = storedList();
            rowsAtCancel = added()->rowCount();
            cancel->click();
        });
        TestSeam::recordNotices(true);
        import(page, path);
        // With -1 no progress was reported, and with the full number there was nothing left to
        // cancel; in both cases the checks below would prove nothing.
        QVERIFY2(rowsAtCancel > 0 && rowsAtCancel < inFile, qPrintable(QString::number(rowsAtCancel)));
        QCOMPARE(storedAtCancel, before);
        QCOMPARE(added()->rowCount(), rowsAtCancel);
        QCOMPARE(TestSeam::recordedNotices(), QStringList());
        QVERIFY(bar->isHidden() && cancel->isHidden());
        QVERIFY(buttonWithText(&page, "Import")->isEnabled());
        const QStringList kept = numberedNames("Can", rowsAtCancel);
        // Ending by cancel must write the held-back list just as a normal end does.
        QCOMPARE(storedNames(), kept);
        QStringList shown;
        for (int r = 0; r < added()->rowCount(); ++r)
            shown << added()->item(r, AddedColumn_Name)->text();
        QCOMPARE(shown, kept);

        // The same file again: the rest is added, the first ones are refused
        // as already there.
        import(page, path);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Successfully imported device config file!"});
        // The kept devices are the first ones of the file, so adding the rest behind them gives
        // the complete file order.
        QCOMPARE(storedNames(), numberedNames("Can", inFile));
    }

    void leadingNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QByteArray("34567") << 34567;
        // Leading blanks and a sign are accepted, and reading stops at the first character that is
        // not a digit, so "  -12abc" gives -12.
        QTest::newRow("blanks and sign") << QByteArray("  -12abc") << -12;
        QTest::newRow("plus") << QByteArray("+7") << 7;
        QTest::newRow("no number") << QByteArray("abc") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
        // Values out of range stop at the limits of int instead of wrapping round.
        QTest::newRow("huge") << QByteArray("99999999999999999999") << INT_MAX;
        QTest::newRow("huge negative") << QByteArray("-99999999999999999999") << INT_MIN;
    }
    void leadingNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, value);
        QCOMPARE(CDeviceManagerWidget::leadingInt(text.constData()), value);
        // A null pointer is read as 0, the same as an empty text.
        QCOMPARE(CDeviceManagerWidget::leadingInt(nullptr), 0);
    }
};

ZORVIK_TEST(tst_DeviceBackup)

} // namespace tst_devicebackup_cpp
#include "tst_devicebackup.moc"
