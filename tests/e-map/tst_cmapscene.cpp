/*
 * Checks map scenes together with the XML document they are read from, the picture files beside it
 * and the host that keeps one scene per map. Most tests open the same three-level tree, North over
 * Hall over Attic, where reading the top scene makes the host set up the scenes below it. From
 * there they follow a change both ways: an edit in a scene must reach the document and the files,
 * and a removed element must leave no scene pointing at it. Items can be made at once or on first
 * demand, and both ways have to give the same result.
 */
#include "testregistry.h"

#include "mapfixture.h"
#include "simworld.h"

#include "e-map/cmaplabelitem.h"
#include "e-map/cmapscene.h"

#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>
#include <map>

namespace tst_cmapscene_cpp {

namespace {

// Stands in for the map view: one scene per map, made as the scenes ask.
class SceneKeeper : public QObject, public CMapSceneHost
{
public:
    // Keyed by map id. The map is destroyed before the QObject base, so scenes that are also
    // children of the keeper are gone before the base would delete its children.
    std::map<QString, std::unique_ptr<CMapScene>> scenes;
    QStringList removed;
    bool later = false; // items made when first asked for

    // Called by the test for the top map and through setUpLinkedMapScene() for each map linked
    // below, so one call fills the whole tree. A scene that already exists for the id is used
    // again.
    CMapScene *setUp(TiXmlElement *map, bool subMap)
    {
        const QString id = QString::fromLatin1(map->Attribute("id"));
        // This reference stays in use while initScene() comes back here for linked maps and adds
        // entries. Insertion leaves references into a std::map valid; a container that moves its
        // elements would break this.
        auto &scene = scenes[id];
        if (!scene)
            scene = std::make_unique<CMapScene>(this, this, false, subMap);
        scene->setID(id);
        scene->setMapPicture(CMapDocument::attribute(map, "image"));
        if (later)
            scene->initSceneLater(map);
        else
            scene->initScene(map);
        return scene.get();
    }
    void setUpLinkedMapScene(TiXmlElement *map) override { setUp(map, true); }
    // The elements of these maps go away with the removal, so each scene kept here must drop its
    // pointers to them. The scene objects themselves stay in the map, which lets a test look at
    // them afterwards.
    void linkedMapsRemoved(const QStringList &ids) override
    {
        removed << ids;
        for (const QString &id : ids)
            if (scenes.count(id))
                scenes[id]->detachXml();
    }
};

} // namespace

class tst_CMapScene : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

    // North (300 x 200) with three cameras and the link to Hall, Hall with
    // the link to Attic: every level has a picture of its own.  The keeper
    // has read North, and so every scene below it.
    struct North
    {
        // Declared before the keeper on purpose of order: members are destroyed in reverse, so the
        // scenes go first, while the document holding their elements still exists.
        MapTest::UserFolder user;
        SceneKeeper keeper;
        CMapScene *scene = nullptr;

        // Returns false as soon as a step fails, leaving scene null, so a test has to check the
        // result before it uses the scene.
        bool open(bool later = false)
        {
            keeper.later = later;
            if (!user.open() || !MapTest::writePicture(user.source(QStringLiteral("north.png")), QSize(300, 200))
                || user.add(QStringLiteral("North"), QString(), QStringLiteral("north.png")) != CMapDocument::MapAdded)
                return false;
            // Ids follow the order of adding: North is "1", Hall "2" and Attic "3". The tests rely
            // on these numbers.
            TiXmlElement *north = user.doc.findMap(QStringLiteral("1"));
            // The id is a device number and a channel joined by an underscore. No device 9999 is
            // added here, so the cameras have positions but no device name.
            CMapDocument::placeElement(north, CMapDocument::newCamera(QStringLiteral("9999_0")), QPointF(120, 45));
            CMapDocument::placeElement(north, CMapDocument::newCamera(QStringLiteral("9999_1")), QPointF(10, 10));
            if (user.add(QStringLiteral("Hall"), QStringLiteral("1")) != CMapDocument::MapAdded)
                return false;
            // Placed after Hall so that the link stands between cameras among North's children,
            // and with a negative x to see it brought to the picture's edge.
            CMapDocument::placeElement(north, CMapDocument::newCamera(QStringLiteral("9999_2")), QPointF(-3, 7));
            if (user.add(QStringLiteral("Attic"), QStringLiteral("2")) != CMapDocument::MapAdded || !user.doc.save())
                return false;
            // The tree is complete and saved before the first scene is read, so this one call
            // reaches all three levels.
            scene = keeper.setUp(north, false);
            return true;
        }
    };

    // Gives the whole document as text, so that comparing two results shows a change anywhere in
    // it.
    static QString printed(const TiXmlDocument *doc)
    {
        TiXmlPrinter printer;
        doc->Accept(&printer);
        return QString::fromLatin1(printer.CStr());
    }

private slots:
    void initTestCase() { QVERIFY(m_world.setUp()); }
    void cleanupTestCase() { m_world.tearDown(); }

    void itemsAndScenesOfEveryLevel()
    {
        North m;
        QVERIFY(m.open());
        CMapScene *north = m.scene;
        auto &user = m.user;
        auto &keeper = m.keeper;
        // The picture gets a margin of 500 on each side: 300 + 2 * 500 = 1300 wide and 200 + 2 *
        // 500 = 1200 high, starting at -500.
        QCOMPARE(north->sceneRect(), QRectF(-500, -500, 1300, 1200));
        QCOMPARE(north->getItems().size(), 4);
        int labels = 0, links = 0;
        for (QGraphicsWidget *w : north->getItems())
            (dynamic_cast<CMapImageItem *>(w) ? links : labels)++;
        QCOMPARE(labels, 3);
        QCOMPARE(links, 1);
        QCOMPARE(north->item(QStringLiteral("9999_0"))->pos(), QPointF(120, 45));
        // Written as (-3, 7): x is raised to 0 and y is left alone.
        QCOMPARE(north->item(QStringLiteral("9999_2"))->pos(), QPointF(0, 7));
        // Only the direct link counts. Attic hangs below Hall and so does not appear in North's
        // list.
        QCOMPARE(north->getSubScenes(), QStringList({"2"}));
        QCOMPARE(keeper.scenes.size(), size_t(3)); // North, Hall and Attic
        QVERIFY(keeper.scenes.at(QStringLiteral("3"))->isSubMap());

        // Reading again leaves one item per child.
        north->initScene(user.doc.findMap(QStringLiteral("1")));
        QCOMPARE(north->getItems().size(), 4);
        // The map picture is itself a graphics item and is left out of the count. Items left over
        // from the first reading would show up here even if getItems() had forgotten them.
        int shown = 0;
        for (QGraphicsItem *i : north->items())
            shown += qgraphicsitem_cast<QGraphicsPixmapItem *>(i) ? 0 : 1;
        QCOMPARE(shown, 4);
    }

    // Read for later, a scene holds no item but its picture, knows its
    // items' ids and sets up the maps below at once; what asks for an item
    // gets it as if read at once.
    void itemsReadForLater()
    {
        North m;
        QVERIFY(m.open(true));
        CMapScene *north = m.scene;
        QCOMPARE(m.keeper.scenes.size(), size_t(3));
        QCOMPARE(north->items().size(), 1);
        QVERIFY(north->hasItem(QStringLiteral("9999_1")));
        QVERIFY(north->hasItem(QStringLiteral("2")));
        QVERIFY(!north->hasItem(QStringLiteral("9999_7")));
        QVERIFY(!north->item(QStringLiteral("9999_7")));
        // Asking for an unknown id must not trigger the making of the items; only a request that
        // finds its id does.
        QVERIFY(!north->itemsMade());

        // A removal reaches an item not made yet, and its element.
        north->removeItem(QStringLiteral("9999_1"));
        // One request makes all the items, not just the one asked for.
        QVERIFY(north->itemsMade());
        QVERIFY(!printed(m.user.doc.document()).contains(QStringLiteral("9999_1")));
        QCOMPARE(north->getItems().size(), 3);
        QCOMPARE(north->item(QStringLiteral("9999_2"))->pos(), QPointF(0, 7));
        // Three remaining items and the picture.
        QCOMPARE(north->items().size(), 4);

        // The elements gone before the items were made: none ever is.
        CMapScene *hall = m.keeper.scenes.at(QStringLiteral("2")).get();
        QVERIFY(hall->hasItem(QStringLiteral("3")));
        hall->detachXml();
        // The ids known in advance must be dropped together with the elements, or a later request
        // would try to build an item from an element that is gone.
        QVERIFY(!hall->hasItem(QStringLiteral("3")));
        QVERIFY(!hall->item(QStringLiteral("3")));
        QVERIFY(hall->getItems().isEmpty());
    }

    void placingTheSameKeyTwiceIsRefused()
    {
        North m;
        QVERIFY(m.open());
        CMapScene *north = m.scene;
        auto &user = m.user;
        QSignalSpy updates(north, &CMapScene::updateItems);
        TiXmlElement *camera = CMapDocument::newCamera(QStringLiteral("7_3"));
        // On success the element becomes part of the document, which then owns it; that is why
        // this pointer is raw and is not deleted here.
        QVERIFY(north->setMapitem(camera, 40, -12));
        QCOMPARE(updates.size(), 1);
        // Stored as x:y, with the negative y kept as it was given.
        QCOMPARE(QByteArray(camera->Attribute("pos")), QByteArray("40:-12"));
        QCOMPARE(north->mapElement()->LastChild(), static_cast<TiXmlNode *>(camera));

        const QString before = printed(user.doc.document());
        // A refused element stays with the caller, so the unique_ptr has to free it. Had the scene
        // taken it, it would be deleted twice.
        std::unique_ptr<TiXmlElement> again(CMapDocument::newCamera(QStringLiteral("7_3")));
        QVERIFY(!north->setMapitem(again.get(), 80, 80));
        // An element without an id has no key to be found by and is refused like a duplicate.
        std::unique_ptr<TiXmlElement> noId(new TiXmlElement("Camera"));
        QVERIFY(!north->setMapitem(noId.get(), 80, 80));
        QCOMPARE(printed(user.doc.document()), before);
        QCOMPARE(updates.size(), 1);
    }

    // The link's picture and its whole subtree go; the keeper hears which
    // maps went with it.
    void removingALinkRemovesTheSubMap()
    {
        North m;
        QVERIFY(m.open());
        CMapScene *north = m.scene;
        auto &user = m.user;
        auto &keeper = m.keeper;
        QSignalSpy removed(north, &CMapScene::itemRemove);
        QSignalSpy changed(north, &CMapScene::itemChanged);
        QVERIFY(QFileInfo::exists(user.maps() + QStringLiteral("/Hall.png")));
        north->removeItem(QStringLiteral("2"));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toString(), QStringLiteral("2"));
        // One removal gives one change signal, although two maps disappear with it.
        QCOMPARE(changed.size(), 1);
        QVERIFY(!north->item(QStringLiteral("2")));
        QVERIFY(!QFileInfo::exists(user.maps() + QStringLiteral("/Hall.png")));
        QVERIFY(!user.doc.findMap(QStringLiteral("2")));
        QVERIFY(!user.doc.findMap(QStringLiteral("3")));
        // The linked map comes first, then the one below it.
        QCOMPARE(keeper.removed, QStringList({"2", "3"}));
        // The scene still exists in the keeper but no longer points into the document.
        QVERIFY(!keeper.scenes.at(QStringLiteral("2"))->mapElement());
        QCOMPARE(north->getItems().size(), 3);
    }

    // The close button asks for the removal; the scene carries it out once
    // the press is over.
    void closeButtonRemovesTheItem()
    {
        North m;
        QVERIFY(m.open());
        CMapScene *north = m.scene;
        auto &user = m.user;
        // The close button belongs to editing, so the scene is made editable before the item is
        // pressed.
        north->setEditble(true);
        QGraphicsView view(north);
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *item = static_cast<CMapLabelItem *>(north->item(QStringLiteral("9999_0")));
        QVERIFY(item->isEditable());
        QSignalSpy removed(north, &CMapScene::itemRemove);
        // The button's centre is in item coordinates and goes through the scene to the viewport,
        // which is where the mouse events are sent. The view must be shown first for this mapping
        // to hold.
        const QPoint close = view.mapFromScene(item->mapToScene(item->closeBtnPosition().center()));
        QTest::mousePress(view.viewport(), Qt::LeftButton, {}, close);
        // Not while the item is still handling its own press.
        QVERIFY(north->item(QStringLiteral("9999_0")));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, close);
        // The removal is carried out from the event loop, not inside the release, so the test has
        // to wait for it.
        QTRY_COMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toString(), QStringLiteral("9999_0"));
        QVERIFY(!north->item(QStringLiteral("9999_0")));
        const TiXmlElement *map = user.doc.findMap(QStringLiteral("1"));
        // The element must be gone too, or the camera would come back with the next reading of the
        // map.
        for (const TiXmlElement *c = map->FirstChildElement("Camera"); c; c = c->NextSiblingElement("Camera"))
            QVERIFY(QByteArray(c->Attribute("id")) != "9999_0");
    }

    // The item signals reach the scene's, as the map view hears them.
    void itemSignalsReachTheScene()
    {
        North m;
        QVERIFY(m.open());
        CMapScene *north = m.scene;
        auto *item = static_cast<CMapLabelItem *>(north->item(QStringLiteral("9999_1")));
        // itemClicked exists with a string and with a pointer argument, so the overload has to be
        // named for the spy.
        QSignalSpy clicked(north, qOverload<QString>(&CMapScene::itemClicked));
        QSignalSpy clickedItem(north, qOverload<void *>(&CMapScene::itemClicked));
        QSignalSpy rclicked(north, qOverload<QString>(&CMapScene::itemRClicked));
        QSignalSpy doubled(north, qOverload<QString>(&CMapScene::itemDoubleClicked));
        QSignalSpy changed(north, &CMapScene::itemChanged);
        QSignalSpy info(north, &CMapScene::itemDeviceInfo);
        QSignalSpy preview(north, &CMapScene::emitMouseDoubleEvent);
        emit item->Clicked(QStringLiteral("9999_1"));
        emit item->RClicked(QStringLiteral("9999_1"));
        emit item->RClicked(static_cast<void *>(item)); // reported as a click
        emit item->DoubleClicked(QStringLiteral("9999_1"));
        emit item->itemMoved();
        emit item->itemMoveDeviceInfo(QStringLiteral("9999_1"), QPoint(10, 10));
        emit item->emitMouseDoubleEvent(QStringLiteral("9999_1"), QPoint(10, 10));
        // Exactly one each: the pointer form of RClicked must not show up in the string signals as
        // well.
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clickedItem.size(), 1);
        QCOMPARE(clickedItem.first().first().value<void *>(), static_cast<void *>(item));
        QCOMPARE(rclicked.size(), 1);
        QCOMPARE(doubled.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(info.size(), 1);
        QCOMPARE(preview.size(), 1);
    }

    // A device's new name reaches its cameras' texts.
    void updateItemReadsTheElementAgain()
    {
        North m;
        QVERIFY(m.open());
        CMapScene *north = m.scene;
        // A real device is needed because the label takes its name from the device with the number
        // in the element's id.
        const long gate = CGlobalLogic::Instance()->addDevice(
            0, DeviceLoginType_Addr, QStringLiteral("10.0.0.20"), ZorvikTest::SimWorld::kPort, {},
            QStringLiteral("admin"), QString(), QStringLiteral("Gate"), 0, 0, 0, 0);
        QVERIFY(gate > 0);
        auto *item = static_cast<CMapLabelItem *>(north->item(QStringLiteral("9999_0")));
        // Without a known device the name part is empty, and channel 0 is shown as Channel1.
        QCOMPARE(item->mark(), QStringLiteral(":Channel1"));
        item->getNodeInfo()->SetAttribute("id", QStringLiteral("%1_0").arg(gate).toLatin1().constData());
        // The element now carries the new id, but the scene still knows the item by the old one,
        // so the old key is passed. The text comes from the element and not from the second
        // argument.
        north->updateItem(QStringLiteral("9999_0"), QStringLiteral("not used"));
        QCOMPARE(item->mark(), QStringLiteral("Gate:Channel1"));
        CGlobalLogic::Instance()->removeDevice(gate);
    }

    void clearXmlTakesMapAndPicture()
    {
        North m;
        QVERIFY(m.open());
        auto &user = m.user;
        auto &keeper = m.keeper;
        CMapScene *attic = keeper.scenes.at(QStringLiteral("3")).get();
        QVERIFY(QFileInfo::exists(user.maps() + QStringLiteral("/Attic.png")));
        attic->clearXml();
        QVERIFY(!attic->mapElement());
        QVERIFY(!user.doc.findMap(QStringLiteral("3")));
        // Clearing a scene takes its own map only; Hall, the map above, has to stay.
        QVERIFY(user.doc.findMap(QStringLiteral("2")));
        QVERIFY(!QFileInfo::exists(user.maps() + QStringLiteral("/Attic.png")));
    }

    void pictureThatDoesNotLoad()
    {
        North m;
        QVERIFY(m.open());
        auto &user = m.user;
        // Made without a host, so the link to Hall has nobody to set up the scene below, and its
        // item must still be made.
        CMapScene scene(nullptr, nullptr, false, false);
        QVERIFY(!scene.setMapPicture(user.dir.path() + QStringLiteral("/nowhere.png")));
        scene.initScene(user.doc.findMap(QStringLiteral("1")));
        QCOMPARE(scene.getItems().size(), 4);
        // The picture stays under the items when it comes later.
        QVERIFY(scene.setMapPicture(user.maps() + QStringLiteral("/North.png")));
        QCOMPARE(scene.sceneRect(), QRectF(-500, -500, 1300, 1200));
        // items() lists the topmost item first. At least two lie under this point, close to the
        // camera at (120, 45), and the check after this one asks that the first is not the
        // picture.
        QVERIFY(scene.items(QPointF(125, 40)).first() != scene.items(QPointF(125, 40)).last());
        QVERIFY(!qgraphicsitem_cast<QGraphicsPixmapItem *>(scene.items(QPointF(125, 40)).first()));
    }
};

ZORVIK_TEST(tst_CMapScene)

} // namespace tst_cmapscene_cpp
#include "tst_cmapscene.moc"
