/*
 * Exercises CMapDocument against real map.xml files and checks both what the object reports and
 * what ends up on disk. Most tests open a UserFolder, change it through add, removeMap or save,
 * and then parse the file again with MapTest::onDisk or a second CMapDocument, so a change made
 * only in memory would be noticed. Refusals are checked from several sides: the return code, the
 * notices recorded by TestSeam, the setAddMapResult signal and an unchanged file. The recorded
 * notices are shared between tests, so they are cleared before and after each one.
 */
#include "testregistry.h"

#include "mapfixture.h"

#include "core/localtext.h"
#include "core/testseam.h"
#include "depend/kestrinclient.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_cmapdocument_cpp {

using MapTest::UserFolder;

// Qt Test runs the private slots one by one. A slot whose name ends in _data only fills a table;
// the slot of the same name without that ending then runs once per row, with init and cleanup
// around every row.
class tst_CMapDocument : public QObject
{
    Q_OBJECT

private slots:
    // Several tests compare the whole list of recorded notices, so entries left by an earlier test
    // or data row would make them fail. Recording has to be on before the action under test.
    void init()
    {
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
    }
    void cleanup() { TestSeam::clearQueues(); }

    void newUserGetsAnEmptyDocument()
    {
        UserFolder user;
        QVERIFY(user.open());
        // The two low hex digits of QFile's permission flags are the group and other bits, so an
        // empty result means that nobody but the owner may read, write or run the file. The owner
        // digits are masked out and not checked.
        QCOMPARE(QFile::permissions(user.mapXml()) & 0x0077, QFileDevice::Permissions());

        auto disk = MapTest::onDisk(user.mapXml());
        QVERIFY(disk);
        // ToDeclaration returns null when the first node is something else, so the check below has
        // to come before the pointer is used.
        const TiXmlDeclaration *decl = disk->FirstChild()->ToDeclaration();
        QVERIFY(decl);
        QCOMPARE(QByteArray(decl->Version()), QByteArray("1.0"));
        QCOMPARE(QByteArray(decl->Encoding()), QByteArray("UTF-8"));
        QCOMPARE(QByteArray(decl->Standalone()), QByteArray());
        const TiXmlElement *root = disk->RootElement();
        QCOMPARE(QByteArray(root->Value()), QByteArray("MapInfo"));
        const TiXmlElement *maps = root->FirstChildElement();
        QCOMPARE(QByteArray(maps->Value()), QByteArray("Maps"));
        QVERIFY(maps->NoChildren());
        const TiXmlElement *next = maps->NextSiblingElement();
        QCOMPARE(QByteArray(next->Value()), QByteArray("NextMap"));
        QCOMPARE(QByteArray(next->Attribute("id")), QByteArray("1"));
        // Together with the steps above this fixes the whole layout: Maps first, NextMap second,
        // no third element.
        QVERIFY(!next->NextSiblingElement());
    }

    // Ids come from NextMap, which only grows.
    void mapIdsAreNeverReused()
    {
        // The two adds take ids 1 and 2 and leave the counter at 3. After map 1 is removed, East
        // gets 3 rather than the freed 1, and the counter goes on to 4.
        UserFolder user;
        QVERIFY(user.open());
        QCOMPARE(user.add(QStringLiteral("North")), CMapDocument::MapAdded);
        QCOMPARE(user.add(QStringLiteral("South")), CMapDocument::MapAdded);
        auto disk = MapTest::onDisk(user.mapXml());
        QCOMPARE(MapTest::mapIds(disk->RootElement()->FirstChildElement("Maps")), QStringList({"1", "2"}));
        QCOMPARE(QByteArray(disk->RootElement()->FirstChildElement("NextMap")->Attribute("id")), QByteArray("3"));

        QVERIFY(user.doc.removeMap(QStringLiteral("1")));
        // The picture goes with the map; otherwise a later map called North would run into an
        // occupied target file.
        QVERIFY(!QFileInfo::exists(user.maps() + QStringLiteral("/North.png")));
        QCOMPARE(user.add(QStringLiteral("East")), CMapDocument::MapAdded);
        disk = MapTest::onDisk(user.mapXml());
        QCOMPARE(MapTest::mapIds(disk->RootElement()->FirstChildElement("Maps")), QStringList({"2", "3"}));
        QCOMPARE(QByteArray(disk->RootElement()->FirstChildElement("NextMap")->Attribute("id")), QByteArray("4"));
    }

    // A new map's id is one no map of the file uses, whatever NextMap says;
    // a missing or broken NextMap is written again.
    void newIdIsFreeWhateverNextMapSays_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("newId");
        // The highest number here is 7, and it sits on a nested map, while x is no number at all.
        // A search of the top level alone would find 1 and offer 2, so the rows that expect 8 also
        // prove that the search goes down into sub-maps.
        const QByteArray maps("<Map id=\"1\" name=\"A\"><Map id=\"7\" name=\"S\"/></Map><Map id=\"x\" name=\"B\"/>");
        // Id 2 is in fact unused, but the new map still gets 8: a counter that lags is lifted past
        // the highest id instead of filling gaps.
        QTest::newRow("NextMap behind")
            << "<MapInfo><Maps>" + maps + "</Maps><NextMap id=\"2\"/></MapInfo>" << QByteArray("8");
        // A counter beyond the highest id is taken as it is, so 8 to 11 are skipped.
        QTest::newRow("NextMap ahead")
            << "<MapInfo><Maps>" + maps + "</Maps><NextMap id=\"12\"/></MapInfo>" << QByteArray("12");
        QTest::newRow("NextMap missing") << "<MapInfo><Maps>" + maps + "</Maps></MapInfo>" << QByteArray("8");
        QTest::newRow("NextMap without id") << "<MapInfo><Maps>" + maps + "</Maps><NextMap/></MapInfo>" << QByteArray("8");
        QTest::newRow("NextMap not a number")
            << "<MapInfo><Maps>" + maps + "</Maps><NextMap id=\"abc\"/></MapInfo>" << QByteArray("8");
        // With no map and an empty counter the numbering starts at 1.
        QTest::newRow("empty document") << QByteArray("<MapInfo><Maps/><NextMap id=\"\"/></MapInfo>") << QByteArray("1");
    }
    void newIdIsFreeWhateverNextMapSays()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, newId);
        UserFolder user;
        // The file has to be in place before open, so that the document reads this content instead
        // of starting with an empty one.
        QFile out(user.mapXml());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        QVERIFY(user.open());
        QCOMPARE(user.add(QStringLiteral("New")), CMapDocument::MapAdded);
        QCOMPARE(user.add(QStringLiteral("Newer")), CMapDocument::MapAdded);
        auto disk = MapTest::onDisk(user.mapXml());
        const QStringList ids = MapTest::mapIds(disk->RootElement()->FirstChildElement("Maps"));
        // New maps are appended, so the last two ids belong to the two adds whatever the row
        // started with. For the row with NextMap 2 they are 8 and 9, and the counter checked next
        // is 10. The second add shows that the repaired counter is used again.
        QCOMPARE(ids.mid(ids.size() - 2), QStringList({QString::fromLatin1(newId), QString::number(newId.toInt() + 1)}));
        QCOMPARE(QByteArray(disk->RootElement()->FirstChildElement("NextMap")->Attribute("id")),
                 QByteArray::number(newId.toInt() + 2));
    }

    // A map.xml nested far too deep is not read (the parser would overflow
    // the stack) and stays as it was.
    void deepFileIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/map.xml");
        // Every tag is closed, so the markup itself is well formed and the depth of 50000 levels
        // is what gets it refused.
        const QByteArray deep = "<MapInfo><Maps>" + QByteArray("<Map>").repeated(50000) + QByteArray("</Map>").repeated(50000)
                                + "</Maps></MapInfo>";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(deep);
        file.close();
        CMapDocument doc;
        QVERIFY(!doc.load(path));
        QVERIFY(!doc.mapsElement());
        // After a refused load there is no tree to write. If save went ahead regardless, it would
        // replace the user's file, which the byte comparison below would show.
        QVERIFY(!doc.save());
        QCOMPARE(MapTest::readFile(path), deep);
    }

    // Only top-level names must be unique; the refusal reports result 0.
    void nameCheckCoversTopLevelMapsOnly()
    {
        // Cellar goes below map 1, so its name is still free on the top level, while North is
        // taken there.
        UserFolder user;
        QVERIFY(user.open());
        QCOMPARE(user.add(QStringLiteral("North")), CMapDocument::MapAdded);
        QCOMPARE(user.add(QStringLiteral("Cellar"), QStringLiteral("1")), CMapDocument::MapAdded);
        const QByteArray before = MapTest::readFile(user.mapXml());

        // Both spies are created after the two setup adds, so their counts cover only the refused
        // add and the one after it.
        QSignalSpy result(&user.doc, &CMapDocument::setAddMapResult);
        QSignalSpy added(&user.doc, &CMapDocument::mapAdded);
        TestSeam::recordNotices(true);
        QCOMPARE(user.add(QStringLiteral("North")), CMapDocument::NameExists);
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"Map name is exist!"}));
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().first().toInt(), 0);
        QCOMPARE(MapTest::readFile(user.mapXml()), before);

        // Cellar.png exists already, so the top-level Cellar takes a jpg.
        MapTest::writePicture(user.source(QStringLiteral("cellar.jpg")), QSize(20, 20));
        QCOMPARE(user.add(QStringLiteral("Cellar"), QString(), QStringLiteral("cellar.jpg")), CMapDocument::MapAdded);
        QCOMPARE(added.size(), 1);
        // A successful add announces itself with mapAdded and emits no setAddMapResult, so the
        // count stays at the 1 from the refusal.
        QCOMPARE(result.size(), 1);
    }

    void pictureIsCopiedUnderTheMapName()
    {
        UserFolder user;
        QVERIFY(user.open());
        MapTest::writePicture(user.source(QStringLiteral("floor.JPG")), QSize(64, 48));
        QCOMPARE(user.add(QStringLiteral("Plan"), QString(), QStringLiteral("floor.JPG")), CMapDocument::MapAdded);
        // The suffix is carried over with its case unchanged: floor.JPG becomes Plan.JPG, not
        // Plan.jpg.
        const QString target = user.maps() + QStringLiteral("/Plan.JPG");
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(MapTest::readFile(target), MapTest::readFile(user.source(QStringLiteral("floor.JPG"))));
        auto disk = MapTest::onDisk(user.mapXml());
        const TiXmlElement *plan = disk->RootElement()->FirstChildElement("Maps")->FirstChildElement("Map");
        // The image attribute holds the path of the copy in the picture folder, not that of the
        // source the user picked.
        QCOMPARE(QString::fromLatin1(plan->Attribute("image")), target);
        QCOMPARE(QByteArray(plan->Attribute("pos")), QByteArray("0:0"));
        QCOMPARE(QByteArray(plan->Attribute("name")), QByteArray("Plan"));
    }

    // An occupied target (left from a removed deeper map) changes nothing
    // and reports no result.
    void occupiedTargetChangesNothing()
    {
        UserFolder user;
        QVERIFY(user.open());
        // The picture lies in the folder without any entry in map.xml, so the name check passes
        // and the occupied file is what stops the add.
        MapTest::writePicture(user.maps() + QStringLiteral("/Plan.png"), QSize(5, 5), Qt::red);
        const QByteArray picture = MapTest::readFile(user.maps() + QStringLiteral("/Plan.png"));
        const QByteArray before = MapTest::readFile(user.mapXml());
        QSignalSpy result(&user.doc, &CMapDocument::setAddMapResult);
        QCOMPARE(user.add(QStringLiteral("Plan")), CMapDocument::FileExists);
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"File is Exist!"}));
        // This differs from the other refusals tested here: a taken name, a failed copy and a
        // missing parent each report a result, an occupied target does not.
        QCOMPARE(result.size(), 0);
        QCOMPARE(MapTest::readFile(user.mapXml()), before);
        QCOMPARE(MapTest::readFile(user.maps() + QStringLiteral("/Plan.png")), picture);
    }

    void badPictureNamesCopyNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::newRow("no dot") << "floor";
        // The suffix must be looked for in the file name alone. A search for the last dot in the
        // whole path would find the one in plans.d and take "d/floor" for a suffix.
        QTest::newRow("dot in the folder only") << "plans.d/floor";
        QTest::newRow("missing file") << "gone.png";
    }
    void badPictureNamesCopyNothing()
    {
        QFETCH(QString, source);
        UserFolder user;
        QVERIFY(user.open());
        // For the two names without a suffix a real file is put in place, so that the name causes
        // the refusal and not a missing source. The content does not matter. Only gone.png is left
        // absent.
        if (source != QLatin1String("gone.png")) {
            QDir().mkpath(QFileInfo(user.source(source)).absolutePath());
            QFile::copy(QFINDTESTDATA("CMakeLists.txt"), user.source(source));
            QVERIFY(QFileInfo::exists(user.source(source)));
        }
        const QByteArray before = MapTest::readFile(user.mapXml());
        QSignalSpy result(&user.doc, &CMapDocument::setAddMapResult);
        QCOMPARE(user.doc.addMap(QString(), user.source(source), QStringLiteral("Plan"), QPoint()),
                 CMapDocument::CopyFailed);
        // The missing source gives the same notice as the bad names, so the text alone does not
        // tell the two cases apart.
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"FileName error, can not contain .[ ]%/\\*?<>|"}));
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first().first().toInt(), 0);
        QCOMPARE(QDir(user.maps()).entryList(QDir::Files), QStringList());
        QCOMPARE(MapTest::readFile(user.mapXml()), before);
    }

    void subMapIsLinkedBelowItsParent()
    {
        UserFolder user;
        QVERIFY(user.open());
        QCOMPARE(user.add(QStringLiteral("North")), CMapDocument::MapAdded);
        QSignalSpy added(&user.doc, &CMapDocument::mapAdded);
        QCOMPARE(user.doc.addMap(QStringLiteral("1"), user.source(QStringLiteral("floor.png")), QStringLiteral("Hall"),
                                 QPoint(120, 45)),
                 CMapDocument::MapAdded);
        QCOMPARE(added.size(), 1);
        auto disk = MapTest::onDisk(user.mapXml());
        const TiXmlElement *north = disk->RootElement()->FirstChildElement("Maps")->FirstChildElement("Map");
        // The sub-map is a Map element directly inside its parent's Map element; that nesting is
        // the only link between the two that is checked here.
        const TiXmlElement *hall = north->FirstChildElement("Map");
        QVERIFY(hall);
        QCOMPARE(QByteArray(hall->Attribute("id")), QByteArray("2"));
        QCOMPARE(QByteArray(hall->Attribute("pos")), QByteArray("120:45"));

        // The parent is gone: nothing copied, nothing added, result 0.
        QSignalSpy result(&user.doc, &CMapDocument::setAddMapResult);
        QCOMPARE(user.add(QStringLiteral("Attic"), QStringLiteral("99")), CMapDocument::ParentMissing);
        QCOMPARE(result.size(), 1);
        QVERIFY(!QFileInfo::exists(user.maps() + QStringLiteral("/Attic.png")));
    }

    // Each half is read on its own, and a half that is missing, negative or no number becomes 0
    // without spoiling the other.
    void posReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<uint>("x");
        QTest::addColumn<uint>("y");
        QTest::newRow("both") << QByteArray("120:45") << 120u << 45u;
        QTest::newRow("negative x") << QByteArray("-3:7") << 0u << 7u;
        QTest::newRow("not a number") << QByteArray("x") << 0u << 0u;
        QTest::newRow("no colon") << QByteArray("5") << 5u << 0u;
        QTest::newRow("empty y") << QByteArray("7:") << 7u << 0u;
        QTest::newRow("empty") << QByteArray() << 0u << 0u;
        // What follows the first colon is "5:6", which is not cut down to 5, so y falls back to 0
        // while x keeps its 4.
        QTest::newRow("second colon") << QByteArray("4:5:6") << 4u << 0u;
    }
    void posReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(uint, x);
        QFETCH(uint, y);
        const CMapDocument::MapPos pos = CMapDocument::parsePos(text);
        QCOMPARE(pos.x, x);
        QCOMPARE(pos.y, y);
    }

    void posIsWrittenRounded()
    {
        TiXmlElement camera("Camera");
        // 12.6 rounds to 13 and -3.4 to -3. The minus sign is written to the file, but reading
        // turns negative values into 0, so such a position does not survive a round trip.
        CMapDocument::writePos(&camera, QPointF(12.6, -3.4));
        QCOMPARE(QByteArray(camera.Attribute("pos")), QByteArray("13:-3"));
        QCOMPARE(CMapDocument::readPos(&camera), (CMapDocument::MapPos{13, 0}));
    }

    // Names are local 8-bit bytes in a file that declares UTF-8; a byte that
    // would open a UTF-8 sequence must not swallow the closing quote.
    void localNamesSurviveTheFile()
    {
        UserFolder user;
        QVERIFY(user.open());
        const QString name = QString::fromUtf8("\xE6\xB5\x8B"); // GB18030 B2 E2
        // Makes sure the local encoding gives the bytes this test depends on. E2 would open a
        // three-byte UTF-8 sequence, and in the name attribute the closing quote comes right after
        // it.
        QCOMPARE(LocalText::toLocal8(name), QByteArray("\xB2\xE2"));
        QCOMPARE(user.add(name), CMapDocument::MapAdded);
        // A second document reads the file from disk, so the names compared below have gone
        // through both writing and parsing.
        CMapDocument again;
        QVERIFY(again.load(user.mapXml()));
        const TiXmlElement *map = again.mapsElement()->FirstChildElement("Map");
        QCOMPARE(CMapDocument::attribute(map, "name"), name);
        QCOMPARE(CMapDocument::attribute(map, "image"), user.maps() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // map.xml is a plain file of the user: removals delete pictures inside
    // the picture folder only, and take the element out in every case.
    void removalDeletesOnlyPicturesOfTheFolder()
    {
        UserFolder user;
        QVERIFY(user.open());
        QCOMPARE(user.add(QStringLiteral("North")), CMapDocument::MapAdded);
        const QString outside = user.dir.path() + QStringLiteral("/precious.png");
        MapTest::writePicture(outside, QSize(3, 3));
        TiXmlElement *north = user.doc.findMap(QStringLiteral("1"));
        auto *link = new TiXmlElement("Map");
        link->SetAttribute("id", "7");
        // The path begins with the picture folder but leaves it again through "..", so a plain
        // comparison of the leading text would accept it and delete the outside file.
        link->SetAttribute("image", QFile::encodeName(user.maps() + QStringLiteral("/../precious.png")).constData());
        // LinkEndChild hands the new element to its parent, which deletes it later; it must not be
        // deleted here.
        north->LinkEndChild(link);
        QVERIFY(user.doc.save());

        // Removing North takes the nested link along, so one call covers both a picture that must
        // go and one that must stay.
        QVERIFY(user.doc.removeMap(QStringLiteral("1")));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(!QFileInfo::exists(user.maps() + QStringLiteral("/North.png")));
        auto disk = MapTest::onDisk(user.mapXml());
        QVERIFY(disk->RootElement()->FirstChildElement("Maps")->NoChildren());
    }

    // A file that does not parse is never replaced.
    void damagedFileIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/map.xml");
        // The text breaks off inside an attribute, so the parser fails before any element is
        // complete.
        const QByteArray damaged("<MapInfo><Maps><Map id=\"1\" name=");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(damaged);
        file.close();
        CMapDocument doc;
        QVERIFY(!doc.load(path));
        QVERIFY(!doc.mapsElement());
        QVERIFY(!doc.save());
        QCOMPARE(MapTest::readFile(path), damaged);
    }

    void failedSaveNamesThePath()
    {
        UserFolder user;
        QVERIFY(user.open());
        // Something that is not a file stands where map.xml was.
        QVERIFY(QFile::remove(user.mapXml()));
        // A folder with content can neither be opened for writing nor be replaced by renaming a
        // file over it, so the save has to fail.
        QVERIFY(QDir().mkpath(user.mapXml() + QStringLiteral("/inside")));
        TestSeam::recordNotices(true);
        QVERIFY(!user.doc.save());
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
        QVERIFY(TestSeam::recordedNotices().first().contains(user.mapXml()));
        QVERIFY(QFileInfo(user.mapXml() + QStringLiteral("/inside")).isDir());
    }

    void removedDeviceLeavesEveryMap()
    {
        UserFolder user;
        QVERIFY(user.open());
        QCOMPARE(user.add(QStringLiteral("North")), CMapDocument::MapAdded);
        QCOMPARE(user.add(QStringLiteral("Hall"), QStringLiteral("1")), CMapDocument::MapAdded);
        // Camera keys are the device id, an underscore and the channel. Map 2 lies inside map 1,
        // so the removal has to work on nested maps as well. 55_0 is there because its key also
        // begins with 5: matching on the bare device number would take it away too.
        CMapDocument::placeElement(user.doc.findMap("1"), CMapDocument::newCamera("5_0"), QPointF(1, 1));
        CMapDocument::placeElement(user.doc.findMap("2"), CMapDocument::newCamera("5_3"), QPointF(2, 2));
        CMapDocument::placeElement(user.doc.findMap("2"), CMapDocument::newCamera("6_0"), QPointF(3, 3));
        CMapDocument::placeElement(user.doc.findMap("2"), CMapDocument::newCamera("55_0"), QPointF(4, 4));
        QVERIFY(user.doc.save());

        Kestrin_DeviceInfo device;
        device.ID = 5;
        device.loginHandle = 0; // offline: all 64 channel keys
        QSignalSpy reload(&user.doc, &CMapDocument::aboutToReload);
        QCOMPARE(user.doc.removeDeviceCameras(device), 2);
        // The signal comes once for the whole removal, not once per camera.
        QCOMPARE(reload.size(), 1);
        QStringList left;
        for (const TiXmlElement *m : {user.doc.findMap("1"), user.doc.findMap("2")})
            for (const TiXmlElement *c = m->FirstChildElement("Camera"); c; c = c->NextSiblingElement("Camera"))
                left << QString::fromLatin1(c->Attribute("id"));
        QCOMPARE(left, QStringList({"6_0", "55_0"}));
    }
};

ZORVIK_TEST(tst_CMapDocument)

} // namespace tst_cmapdocument_cpp
#include "tst_cmapdocument.moc"
