/*
 * Checks the text, geometry, mouse handling and blinking of CMapLabelItem and its sub-map variant
 * CMapImageItem. Items are mostly built from a TiXmlElement, which gives them their key and
 * receives the new position after a drag. The mouse tests put an item into ItemOnScreen, send
 * events to the view's viewport and then look at the signals and the pos attribute. Camera labels
 * also need a known device, which initTestCase adds once to the shared SimWorld. An element is
 * declared before the item that uses it, so it outlives the item.
 */
#include "testregistry.h"

#include "mapfixture.h"
#include "simworld.h"

#include "core/ini/cmainini.h"
#include "e-map/cmaplabelitem.h"
#include "e-map/cmapscene.h"

#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>

namespace tst_cmaplabelitem_cpp {

namespace {

// A view showing one item at (120, 45) of a scene, for real mouse input.
struct ItemOnScreen
{
    // Members are destroyed in reverse order, so the view goes before the scene it shows; the
    // scene must stay declared first.
    QGraphicsScene scene;
    QGraphicsView view{&scene};
    CMapLabelItem *item = nullptr;

    // addItem makes the scene the owner, so callers pass a freshly created item and must not
    // delete it themselves.
    explicit ItemOnScreen(CMapLabelItem *labelItem)
        : item(labelItem)
    {
        scene.setSceneRect(0, 0, 400, 300);
        item->setPos(QPointF(120, 45));
        scene.addItem(item);
        // The view is larger than the 400 by 300 scene and is not scaled, so a mouse move of 30
        // pixels is also 30 scene units.
        view.resize(500, 400);
        view.show();
    }
    // Call this before sending mouse events, so that the window is really on screen and laid out
    // when the points are computed.
    bool shown() { return QTest::qWaitForWindowExposed(&view); }
    // A point in item coordinates, on the viewport.
    QPoint at(QPointF itemPos) const
    {
        // This only fits an unscaled view: the item ignores view transformations, so after a zoom
        // its inner points would no longer lie where mapToScene puts them.
        return view.mapFromScene(item->mapToScene(itemPos));
    }
};

} // namespace

class tst_CMapLabelItem : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    // The id is only known at run time, which is why the data rows carry the placeholder $gate
    // instead of a number.
    long m_gate = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        m_gate = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, QStringLiteral("10.0.0.20"),
                                                     ZorvikTest::SimWorld::kPort, {}, QStringLiteral("admin"),
                                                     QString(), QStringLiteral("Gate"), 0, 0, 0, 0);
        // A failure here makes Qt Test skip the test functions, so no row runs with an invalid
        // device id in its key.
        QVERIFY(m_gate > 0);
    }
    void cleanupTestCase() { m_world.tearDown(); }

    void kindAndText_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("id");   // "$gate" stands for Gate's device id
        QTest::addColumn<QByteArray>("name"); // the name attribute, when not empty
        QTest::addColumn<bool>("link");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("mark");
        QTest::newRow("camera of Gate") << QByteArray("Camera") << QByteArray("$gate_0") << QByteArray() << false
                                        << 1 << "Gate:Channel1";
        // Channels count from 0 in the key and from 1 in the label, so a key ending in _2 reads
        // Channel3.
        QTest::newRow("third channel") << QByteArray("Camera") << QByteArray("$gate_2") << QByteArray() << false << 1
                                       << "Gate:Channel3";
        // An unknown device leaves its name empty, but the colon and the channel are still shown.
        QTest::newRow("unknown device") << QByteArray("Camera") << QByteArray("9999_0") << QByteArray() << false
                                        << 1 << ":Channel1";
        // This is the one row with kind 0. The text does not tell it from the Device row, as both
        // read "new item".
        QTest::newRow("alarm device") << QByteArray("AlarmDev") << QByteArray("3") << QByteArray() << false << 0
                                      << "new item";
        QTest::newRow("device") << QByteArray("Device") << QByteArray("4") << QByteArray() << false << 1
                                << "new item";
        QTest::newRow("sub-map") << QByteArray("Map") << QByteArray("2") << QByteArray("Floor") << true << 1
                                 << "Map:Floor";
        QTest::newRow("sub-map without name") << QByteArray("Map") << QByteArray("2") << QByteArray() << true << 1
                                              << "Map:";
    }
    void kindAndText()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, id);
        QFETCH(QByteArray, name);
        QFETCH(bool, link);
        QFETCH(int, kind);
        QFETCH(QString, mark);
        TiXmlElement element(tag.constData());
        // With a device id of 1, "$gate_2" becomes "1_2". Ids without the placeholder pass through
        // unchanged.
        element.SetAttribute("id", id.replace("$gate", QByteArray::number(qlonglong(m_gate))).constData());
        if (!name.isEmpty())
            element.SetAttribute("name", name.constData());
        std::unique_ptr<CMapLabelItem> item(link ? new CMapImageItem(&element, false)
                                                 : new CMapLabelItem(&element, false));
        QCOMPARE(item->mark(), mark);
        QCOMPARE(item->kind(), kind);
        // Ignoring the view's transformations is what keeps the label readable at every zoom
        // level. The item was built with editing off, so it must not be movable.
        QVERIFY(item->flags() & QGraphicsItem::ItemIgnoresTransformations);
        QVERIFY(!(item->flags() & QGraphicsItem::ItemIsMovable));
        QCOMPARE(item->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    }

    void geometryFollowsTheText()
    {
        TiXmlElement element("Device");
        CMapLabelItem item(&element, true);
        // The layout depends on the text width w and the GUI scale s. With s = 1 and w = 60 the
        // box is 100 by 26 from (-10, -21), the text starts at x 12 and the close button at x 76.
        const qreal s = CMainIni::GetGuiScale();
        const int w = QFontMetrics(item.font()).horizontalAdvance(item.mark());
        QCOMPARE(item.boundingRect(), QRectF(-10, -21, w + 40 * s, 26 * s));
        QCOMPARE(item.textPosition(), QRect(int(12 * s), -20, w, int(21 * s)));
        QCOMPARE(item.closeBtnPosition(), QRect(int(w + 16 * s), -20, int(16 * s), int(16 * s)));
        // Without editing the button's rectangle is empty, so a hit test fails at every point, the
        // origin included.
        item.setEditble(false);
        QVERIFY(item.closeBtnPosition().isEmpty());
        QVERIFY(!item.closeBtnPosition().contains(QPoint(0, 0)));
    }

    // Which press reaches the item, and what it says.
    void pressAreas_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("clicked");
        QTest::newRow("edit, close button") << true << "close" << 1 << 0;
        QTest::newRow("edit, middle") << true << "middle" << 0 << 1;
        // The same spot that removes the item in edit mode is an ordinary click in view mode,
        // where there is no close button.
        QTest::newRow("view, close button spot") << false << "close" << 0 << 1;
        // The corner lies inside the bounding box but outside the item's shape, and the scene
        // delivers a press by shape, so neither signal comes.
        QTest::newRow("edit, corner outside the ellipse") << true << "corner" << 0 << 0;
    }
    void pressAreas()
    {
        QFETCH(bool, edit);
        QFETCH(QString, where);
        QFETCH(int, removed);
        QFETCH(int, clicked);
        TiXmlElement element("Device");
        element.SetAttribute("id", "4");
        ItemOnScreen screen(new CMapLabelItem(&element, edit));
        screen.item->setIndex(QStringLiteral("4"));
        QVERIFY(screen.shown());
        const qreal s = CMainIni::GetGuiScale();
        const int w = QFontMetrics(screen.item->font()).horizontalAdvance(screen.item->mark());
        const QRectF box = screen.item->boundingRect();
        QPointF point = box.center();
        // The spot is worked out from the text width because closeBtnPosition is empty in view
        // mode, and that row needs the same point. It lies 4 to the right of and 8 below the
        // button's top left corner.
        if (where == QLatin1String("close"))
            point = QPointF(int(w + 16 * s) + 4, -20 + 8);
        else if (where == QLatin1String("corner"))
            point = box.topLeft() + QPointF(1, 1);

        QSignalSpy removedSpy(screen.item, &CMapLabelItem::itemRmoved);
        QSignalSpy clickedSpy(screen.item, qOverload<QString>(&CMapLabelItem::Clicked));
        const QPointF before = screen.item->pos();
        QTest::mousePress(screen.view.viewport(), Qt::LeftButton, {}, screen.at(point));
        QCOMPARE(removedSpy.size(), removed);
        QCOMPARE(clickedSpy.size(), clicked);
        if (removed)
            QCOMPARE(removedSpy.first().first().toString(), QStringLiteral("4"));
        if (clicked)
            QCOMPARE(clickedSpy.first().first().toString(), QStringLiteral("4"));
        // No drag follows a press on the close button.
        QTest::mouseMove(screen.view.viewport(), screen.at(point) + QPoint(30, 10));
        // A press on the middle in edit mode may start a real drag, so the position is compared
        // only for the close button and for view mode.
        if (removed || !edit)
            QCOMPARE(screen.item->pos(), before);
        QTest::mouseRelease(screen.view.viewport(), Qt::LeftButton, {}, screen.at(point) + QPoint(30, 10));
    }

    // Every left release in edit mode writes pos, moved or not.
    void releaseWritesThePosition()
    {
        TiXmlElement element("Camera");
        element.SetAttribute("id", "9999_0");
        // The attribute starts out different from the item's real place at (120, 45), so a click
        // without movement still leaves a visible trace when it writes.
        element.SetAttribute("pos", "1:1");
        ItemOnScreen screen(new CMapLabelItem(&element, true));
        QVERIFY(screen.shown());
        QSignalSpy moved(screen.item, &CMapLabelItem::itemMoved);
        const QPoint middle = screen.at(screen.item->boundingRect().center());
        QTest::mouseClick(screen.view.viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(moved.size(), 1);
        QCOMPARE(QByteArray(element.Attribute("pos")), QByteArray("120:45"));

        QTest::mousePress(screen.view.viewport(), Qt::LeftButton, {}, middle);
        QTest::mouseMove(screen.view.viewport(), middle + QPoint(30, 10));
        QTest::mouseRelease(screen.view.viewport(), Qt::LeftButton, {}, middle + QPoint(30, 10));
        QCOMPARE(moved.size(), 2);
        // The drag adds its offset to the item's position: 120 + 30 and 45 + 10.
        QCOMPARE(QByteArray(element.Attribute("pos")), QByteArray("150:55"));
    }

    void viewModeReportsInsteadOfMoving()
    {
        TiXmlElement element("Camera");
        element.SetAttribute("id", "9999_1");
        element.SetAttribute("pos", "1:1");
        ItemOnScreen screen(new CMapLabelItem(&element, false));
        QVERIFY(screen.shown());
        QSignalSpy moved(screen.item, &CMapLabelItem::itemMoved);
        QSignalSpy info(screen.item, &CMapLabelItem::itemMoveDeviceInfo);
        QSignalSpy twice(screen.item, &CMapLabelItem::emitMouseDoubleEvent);
        const QPoint middle = screen.at(screen.item->boundingRect().center());
        QTest::mousePress(screen.view.viewport(), Qt::RightButton, {}, middle);
        QTest::mouseRelease(screen.view.viewport(), Qt::RightButton, {}, middle);
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().at(0).toString(), QStringLiteral("9999_1"));
        // The signal carries the item's own position, not the point of the press, which was the
        // middle of the label.
        QCOMPARE(info.first().at(1).toPoint(), QPoint(120, 45));
        QTest::mouseDClick(screen.view.viewport(), Qt::LeftButton, {}, middle);
        QCOMPARE(twice.size(), 1);
        QCOMPARE(twice.first().at(0).toString(), QStringLiteral("9999_1"));
        QCOMPARE(moved.size(), 0);
        // Neither the right click nor the double click may write in view mode, so the attribute
        // keeps its first value.
        QCOMPARE(QByteArray(element.Attribute("pos")), QByteArray("1:1"));
    }

    // A text-built item has no element: an empty key and no position kept.
    void textItemKeepsNoPosition()
    {
        ItemOnScreen screen(new CMapLabelItem(QStringLiteral("loose"), true));
        QVERIFY(screen.shown());
        QSignalSpy moved(screen.item, &CMapLabelItem::itemMoved);
        QTest::mouseClick(screen.view.viewport(), Qt::LeftButton, {}, screen.at(screen.item->boundingRect().center()));
        // The item is in edit mode, where a release would normally store the position and emit
        // itemMoved; without an element neither happens.
        QCOMPARE(moved.size(), 0);
        screen.item->setEditble(false);
        QSignalSpy info(screen.item, &CMapLabelItem::itemMoveDeviceInfo);
        QTest::mouseClick(screen.view.viewport(), Qt::LeftButton, {}, screen.at(screen.item->boundingRect().center()));
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().first().toString(), QString());
        QCOMPARE(CMapImageItem(QStringLiteral("Floor"), false).mark(), QStringLiteral("Map:Floor"));
    }

    void itemKeepsItsSizeWhenZoomed()
    {
        ItemOnScreen screen(new CMapLabelItem(QStringLiteral("zoom"), false));
        // deviceTransform takes the ignored view scale into account, which a plain mapping to the
        // scene would not. No window has to be shown for it.
        const QRect before = screen.item->deviceTransform(screen.view.viewportTransform())
                                 .mapRect(screen.item->boundingRect())
                                 .toRect();
        screen.view.scale(3, 3);
        const QRect after = screen.item->deviceTransform(screen.view.viewportTransform())
                                .mapRect(screen.item->boundingRect())
                                .toRect();
        // Only the size is compared, because the item's place in the view does move when the scene
        // is scaled.
        QCOMPARE(after.size(), before.size());
    }

    // Ticks alternate green and red, starting from white.
    void blinkTicks()
    {
        CMapLabelItem item(QStringLiteral("alarm"), false);
        item.start();
        QVERIFY(item.isBlinking());
        const int timer = item.blinkTimerId();
        item.start(); // a running blink is kept
        // An unchanged timer id shows that the second start did not create another timer, which
        // would have made the colours change twice as often.
        QCOMPARE(item.blinkTimerId(), timer);
        QCOMPARE(item.textColor(), Qt::white);
        QTRY_COMPARE_WITH_TIMEOUT(item.textColor(), Qt::green, 2000);
        // The first tick is awaited for real; the next ones are sent by hand with the blink
        // timer's id, so the colour changes at once and without waiting.
        QTimerEvent tick(timer);
        QCoreApplication::sendEvent(&item, &tick);
        QCOMPARE(item.textColor(), Qt::red);
        QCoreApplication::sendEvent(&item, &tick);
        QCOMPARE(item.textColor(), Qt::green);
    }

    // stop arms a 3 s tail; a start within it neither restarts nor cancels
    // the tail, so the text turns white 3 s after the stop all the same.
    void startWithinTheTailKeepsTheTail()
    {
        CMapLabelItem item(QStringLiteral("alarm"), false);
        item.start();
        item.stop();
        QVERIFY(item.blinkTail().isActive());
        QCOMPARE(item.blinkTail().interval(), CMapLabelItem::kBlinkTailMs);
        // The remaining time is noted before the second start. A restarted tail would begin again
        // at the full interval, so it may only be equal or lower afterwards.
        const int left = item.blinkTail().remainingTime();
        item.start();
        QVERIFY(item.blinkTail().isActive());
        QVERIFY(item.blinkTail().remainingTime() <= left);
        QVERIFY(item.isBlinking());
        // Calling the slot directly saves the 3 s wait. It has to end the blinking, stop the tail
        // and reset the colour, even though start was called again in between.
        item.onTimeOut(); // what the tail's expiry runs
        QVERIFY(!item.isBlinking());
        QVERIFY(!item.blinkTail().isActive());
        QCOMPARE(item.textColor(), Qt::white);

        // stop alone only arms the tail.
        CMapLabelItem idle(QStringLiteral("idle"), false);
        // The tail is armed even though nothing was blinking, and its expiry then simply leaves
        // the text white.
        idle.stop();
        QVERIFY(idle.blinkTail().isActive());
        QVERIFY(!idle.isBlinking());
        idle.onTimeOut();
        QCOMPARE(idle.textColor(), Qt::white);
    }
};

ZORVIK_TEST(tst_CMapLabelItem)

} // namespace tst_cmaplabelitem_cpp
#include "tst_cmaplabelitem.moc"
