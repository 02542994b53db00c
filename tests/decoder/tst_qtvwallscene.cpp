/*
 * Drives a decoder wall scene with synthetic Qt events and checks what it shows against the window
 * records of the scheme it edits. Rows of a temporary item model become mime data, the drop and
 * mouse helpers send events straight to the scene without a view, and the tests then read both the
 * CDecoderItem and its DECODER_WND. Each test starts with a new scene on a new, empty scheme, and
 * many go on from one selected decoder dropped in edit mode. The scene keeps a plain pointer to
 * the scheme, so the scheme must outlive it or be forgotten first.
 */
#include "testregistry.h"

#include "core/testseam.h"
#include "decoder/cdecoderitem.h"
#include "decoder/cxmldecoderpreprogrammanager.h"
#include "decoder/qtvwallscene.h"
#include "devices/devicemodelroles.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <limits>
#include <memory>

namespace tst_qtvwallscene_cpp {

namespace {

// The defaults describe a row the scene accepts in edit mode; the refusal tests change the device
// type, tree type or id away from them.
struct Dragged
{
    int deviceType = 3;
    long id = 7;
    int treeType = 2;
    QString name = QStringLiteral("D1");
};

// What the decoder tree hands over when its rows are dragged.
std::unique_ptr<QMimeData> payload(const QList<Dragged> &rows)
{
    // A local model is enough, because mimeData() serialises the items' role values; the result
    // does not refer back to the model.
    QStandardItemModel model;
    QModelIndexList indexes;
    for (const Dragged &d : rows) {
        auto *item = new QStandardItem(d.name);
        item->setData(d.deviceType, DeviceTypeRole);
        // QVariant has no unambiguous conversion from a plain long, hence the cast.
        item->setData(qlonglong(d.id), NIDRole);
        item->setData(d.treeType, TreeTypeRole);
        item->setData(d.name, IDRole);
        // The model takes ownership of the item here, and only from now on does item->index() give
        // a valid index.
        model.appendRow(item);
        indexes << item->index();
    }
    return std::unique_ptr<QMimeData>(model.mimeData(indexes));
}

// Sends an enter and then a drop at the same point, in the order of a real drag. sendEvent()
// delivers at once, so the events can live on the stack and the caller keeps the mime data.
void drop(QGraphicsScene &scene, const QMimeData *data, QPointF at)
{
    QGraphicsSceneDragDropEvent enter(QEvent::GraphicsSceneDragEnter);
    enter.setScenePos(at);
    enter.setMimeData(data);
    enter.setProposedAction(Qt::CopyAction);
    enter.setPossibleActions(Qt::CopyAction);
    QCoreApplication::sendEvent(&scene, &enter);
    QGraphicsSceneDragDropEvent dropped(QEvent::GraphicsSceneDrop);
    dropped.setScenePos(at);
    dropped.setMimeData(data);
    dropped.setProposedAction(Qt::CopyAction);
    dropped.setPossibleActions(Qt::CopyAction);
    QCoreApplication::sendEvent(&scene, &dropped);
}

// `button` is the one that changed and `held` are those down during the event: a left drag's move
// has NoButton with left held, its release has left with nothing held.
void mouse(QGraphicsScene &scene, QEvent::Type type, QPointF at, Qt::MouseButton button,
           Qt::MouseButtons held = Qt::NoButton)
{
    QGraphicsSceneMouseEvent e(type);
    e.setScenePos(at);
    e.setScreenPos(at.toPoint());
    e.setButton(button);
    e.setButtons(held);
    e.setButtonDownScenePos(button, at);
    QCoreApplication::sendEvent(&scene, &e);
}

// With an empty path the release falls on the starting point, which makes it a plain click.
void drag(QGraphicsScene &scene, QPointF from, const QList<QPointF> &path)
{
    mouse(scene, QEvent::GraphicsSceneMousePress, from, Qt::LeftButton, Qt::LeftButton);
    // Each point is a move event of its own, so one drag can hold an accepted step followed by a
    // refused one.
    for (QPointF p : path)
        mouse(scene, QEvent::GraphicsSceneMouseMove, p, Qt::NoButton, Qt::LeftButton);
    mouse(scene, QEvent::GraphicsSceneMouseRelease, path.isEmpty() ? from : path.last(), Qt::LeftButton);
}

int decoderItems(const QGraphicsScene &scene)
{
    int n = 0;
    // scene.items() also returns child items such as resize handles, so only the type tells the
    // decoders apart.
    for (const QGraphicsItem *i : scene.items())
        n += i->type() == CDecoderItem::Type ? 1 : 0;
    return n;
}

// Renders the 2000 by 1000 wall at scale 1, so a scene point is also the pixel to read. `at` must
// lie inside that area; points no item covers stay black unless the scene paints a background.
QColor centreColour(QGraphicsScene &scene, QPointF at)
{
    QImage image(2000, 1000, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 2000, 1000), QRectF(0, 0, 2000, 1000));
    painter.end();
    return image.pixelColor(at.toPoint());
}

} // namespace

class tst_QTVWallScene : public QObject
{
    Q_OBJECT
    std::unique_ptr<PREPROGRAM> m_scheme;
    // Declared after the scheme so that it is destroyed before it.
    std::unique_ptr<QTVWallScene> m_scene;

    // A decoder 7 placed at (10, 20) in edit mode, selected.
    CDecoderItem *placed()
    {
        // Edit mode has to come first, as a drop in view mode is refused. It stays on afterwards,
        // so view mode tests must switch it off again.
        m_scene->setEditable(true);
        const auto data = payload({Dragged{}});
        drop(*m_scene, data.get(), {10, 20});
        CDecoderItem *item = m_scene->decoderItem(7);
        if (item)
            item->setSelected(true);
        // Null when the drop placed nothing.
        return item;
    }

private slots:
    void init()
    {
        m_scheme = std::make_unique<PREPROGRAM>();
        m_scheme->nID = 1;
        m_scheme->chName = QStringLiteral("Hall");
        m_scene = std::make_unique<QTVWallScene>();
        // This rectangle is the wall whose edges the move tests run into.
        m_scene->setSceneRect(0, 0, 2000, 1000);
        m_scene->initScene(m_scheme.get());
        TestSeam::clearQueues();
        // Recording goes on for each test and off again in cleanup(), so it does not stay on for
        // whatever runs next.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        // The scene goes first, while the scheme it points to still exists.
        m_scene.reset();
        m_scheme.reset();
        TestSeam::recordNotices(false);
    }

    void dropPlacesTheDecoderAndItsWindow()
    {
        CDecoderItem *item = placed();
        QVERIFY(item);
        QCOMPARE(m_scheme->wnd.size(), 1);
        const DECODER_WND *w = m_scheme->wnd.first();
        QCOMPARE(w->lDeviceID, 7L);
        QCOMPARE(w->strName, QString("D1"));
        // QRect takes inclusive corners: 10 to 109 is 100 wide and 20 to 99 is 80 high, the size a
        // dropped decoder gets.
        QCOMPARE(w->rtWnd, QRect(QPoint(10, 20), QPoint(109, 99)));
        QCOMPARE(item->window(), w);
        QCOMPARE(item->pos(), QPointF(10, 20));
        QVERIFY(item->isEditable());
        // QGraphicsItem::UserType is 65536; the decoder uses 100 above it and its handles 1 above
        // it.
        QCOMPARE(item->type(), 65636);
        QCOMPARE(item->handles().size(), 8);
        QCOMPARE(item->handles().first()->type(), 65537);
        // The middle of the item: 10 + 50 and 20 + 40.
        QCOMPARE(centreColour(*m_scene, {60, 60}), QColor(49, 135, 194));
    }

    void severalDecodersAtOnceShareTheDropPoint()
    {
        m_scene->setEditable(true);
        Dragged second;
        second.id = 8;
        second.name = QStringLiteral("D2");
        const auto data = payload({Dragged{}, second});
        drop(*m_scene, data.get(), {1950.7, 990.2}); // partly outside: only moves stay inside
        QCOMPARE(m_scheme->wnd.size(), 2);
        // The drop point is cut to whole numbers, not rounded: 1950.7 becomes 1950. The window
        // ends at 2049 and 1069, beyond the wall, and is still accepted.
        QCOMPARE(m_scheme->wnd.at(1)->rtWnd, QRect(1950, 990, 100, 80));
        QCOMPARE(m_scheme->wnd.at(0)->rtWnd.topLeft(), m_scheme->wnd.at(1)->rtWnd.topLeft());
    }

    void refusedDrops_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("treeType");
        QTest::addColumn<long>("id");
        QTest::addColumn<QString>("notice");
        // QTest checks the type of each value against its column, so the ids need the L suffix. Id
        // 9 is not on the wall, which leaves one reason for refusal per row; an empty notice means
        // that none was recorded.
        QTest::newRow("not editing") << false << 3 << 2 << 9L << "Not Edit Status!";
        QTest::newRow("already on the wall") << true << 3 << 2 << 7L << "";
        QTest::newRow("from another tree") << true << 3 << 3 << 9L << "";
        QTest::newRow("not a decoder") << true << 2 << 2 << 9L << "";
    }
    void refusedDrops()
    {
        QFETCH(bool, editing);
        QFETCH(int, deviceType);
        QFETCH(int, treeType);
        QFETCH(long, id);
        QFETCH(QString, notice);
        QVERIFY(placed());
        // Set after placed(), which turns edit mode on for its own drop.
        m_scene->setEditable(editing);
        Dragged d;
        d.deviceType = deviceType;
        d.treeType = treeType;
        d.id = id;
        const auto data = payload({d});
        drop(*m_scene, data.get(), {500, 500});
        // A refused drop may leave neither a window in the scheme nor an item in the scene; the
        // one counted is from placed().
        QCOMPARE(m_scheme->wnd.size(), 1);
        QCOMPARE(decoderItems(*m_scene), 1);
        const QStringList notices = TestSeam::recordedNotices();
        QCOMPARE(notices.isEmpty() ? QString() : notices.last(), notice);
    }

    void resizeStopsAtTheSmallestSize()
    {
        CDecoderItem *item = placed();
        item->showResizeFocus(true);
        // The south-east handle sits at (87, 67) in the item, 6 wide.
        const QPointF handle(10 + 90, 20 + 70);
        mouse(*m_scene, QEvent::GraphicsSceneMousePress, handle, Qt::LeftButton, Qt::LeftButton);
        // The outline exists only from press to release; the item itself keeps its size until
        // then.
        QVERIFY(item->dragOutline());
        mouse(*m_scene, QEvent::GraphicsSceneMouseMove, handle + QPointF(-60, -40), Qt::NoButton, Qt::LeftButton);
        // The outline is the item less a margin of 6 on each side, so it starts as 88 by 68.
        // Dragging by (-60, -40) leaves 28 by 28, which is still allowed.
        QCOMPARE(item->dragOutline()->rect(), QRectF(6, 6, 28, 28));
        // 18 wide is below the smallest side: the outline stays as it was.
        mouse(*m_scene, QEvent::GraphicsSceneMouseMove, handle + QPointF(-70, -40), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(item->dragOutline()->rect(), QRectF(6, 6, 28, 28));
        mouse(*m_scene, QEvent::GraphicsSceneMouseRelease, handle + QPointF(-70, -40), Qt::LeftButton);
        QVERIFY(!item->dragOutline());
        // The release applies the last accepted outline, not the point it happens at: 28 plus two
        // margins of 6 is 40.
        QCOMPARE(item->outerSize(), QSizeF(40, 40));
        QCOMPARE(m_scheme->wnd.first()->rtWnd, QRect(10, 20, 40, 40));
    }

    void movesStayOnTheWall()
    {
        CDecoderItem *item = placed();
        // The outline spans 16..104 in x: 1896 further touches 2000.
        drag(*m_scene, {60, 60}, {{60 + 1896, 60}, {60 + 1897, 60}});
        // The second move would put the outline at 2001 and is dropped, leaving the first in
        // force. The limit holds for the outline, so the item's own frame may reach 2006.
        QCOMPARE(item->pos(), QPointF(10 + 1896, 20));
        QCOMPARE(m_scheme->wnd.first()->rtWnd, QRect(1906, 20, 100, 80));
        // The outline's top is at 26: up past the top edge is refused as a
        // whole, up to it is allowed.
        drag(*m_scene, {1950, 60}, {{1950, 60 - 27}});
        QCOMPARE(item->pos(), QPointF(1906, 20));
        // The refused move left the item where it was, so the same press point still hits it.
        drag(*m_scene, {1950, 60}, {{1950, 60 - 26}});
        // The outline's top is now exactly 0 and the item's is 20 - 26 = -6, so a window may be
        // stored with a negative coordinate.
        QCOMPARE(item->pos(), QPointF(1906, -6));
        QCOMPARE(m_scheme->wnd.first()->rtWnd.topLeft(), QPoint(1906, -6));
    }

    // A hand-edited scheme whose window spans more than an int: the item's
    // size is worked out wide, it paints, and a press that moves nothing
    // leaves the window as the file held it.
    void windowWiderThanAnInt_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<double>("width");
        // Both corners count, so the width is right - left + 1: 2147483647 - 0 + 1 is one more
        // than an int holds.
        QTest::newRow("0 to the largest int") << 0 << std::numeric_limits<int>::max() << 2147483648.0;
        QTest::newRow("smallest to largest") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max()
                                            << 4294967296.0;
    }
    void windowWiderThanAnInt()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(double, width);
        auto *window = new DECODER_WND;
        window->lDeviceID = 9;
        window->strName = QStringLiteral("Wide");
        // Only the corners can describe this window, since its width does not fit the int that a
        // QRect size takes.
        window->rtWnd.setCoords(left, 0, right, 99);
        m_scheme->wnd.append(window);
        // The window was added to the scheme directly, so the scene has to be built again to get
        // an item for it.
        m_scene->initScene(m_scheme.get());
        m_scene->setEditable(true);
        CDecoderItem *item = m_scene->decoderItem(9);
        QVERIFY(item);
        QCOMPARE(item->outerSize(), QSizeF(width, 100));
        item->setSelected(true);
        QCOMPARE(centreColour(*m_scene, {500, 50}), QColor(49, 135, 194));
        // A move of an item that leaves the wall anyway is refused.
        drag(*m_scene, {500, 50}, {{520, 60}});
        // Compared by corners, as rtWnd.width() would overflow here.
        QCOMPARE(window->rtWnd, QRect(QPoint(left, 0), QPoint(right, 99)));
        QCOMPARE(item->outerSize(), QSizeF(width, 100));
    }

    void viewModeKeepsItemsInPlaceButClicksStillReachThePage()
    {
        CDecoderItem *item = placed();
        m_scene->setEditable(false);
        // The spies exist before the drag, so the single signals counted below also show that the
        // left drag raised neither.
        QSignalSpy right(m_scene.get(), &QTVWallScene::rightClicked);
        QSignalSpy twice(m_scene.get(), &QTVWallScene::doubleClicked);
        drag(*m_scene, {60, 60}, {{300, 300}});
        QCOMPARE(item->pos(), QPointF(10, 20));
        mouse(*m_scene, QEvent::GraphicsSceneMousePress, {60, 60}, Qt::RightButton, Qt::RightButton);
        mouse(*m_scene, QEvent::GraphicsSceneMouseRelease, {60, 60}, Qt::RightButton);
        // One press and release pair gives exactly one signal, carrying the decoder's id.
        QCOMPARE(right.size(), 1);
        QCOMPARE(right.first().first().value<long>(), 7L);
        mouse(*m_scene, QEvent::GraphicsSceneMouseDoubleClick, {60, 60}, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(twice.size(), 1);
        QCOMPARE(twice.first().first().value<long>(), 7L);
    }

    void connectionStateColoursTheDecoder()
    {
        CDecoderItem *item = placed();
        // Deselected, so the colours are those of a plain item.
        item->setSelected(false);
        m_scene->onDeviceDisconnect(7);
        // The colour the item reports and the pixel it paints are checked separately, so a missing
        // repaint rule would show.
        QCOMPARE(item->fillRgb(), qRgb(127, 127, 127));
        QCOMPARE(centreColour(*m_scene, {60, 60}), QColor(127, 127, 127));
        m_scene->onDeviceDisconnect(99); // not on the wall
        m_scene->onDeviceConnect(7);
        QCOMPARE(centreColour(*m_scene, {60, 60}), QColor(49, 135, 194));
    }

    // A hand-edited file may place one decoder twice.
    void aDecoderPlacedTwice()
    {
        auto first = new DECODER_WND{0, 7, QRect(0, 0, 100, 80), QStringLiteral("D1")};
        auto second = new DECODER_WND{0, 7, QRect(300, 0, 100, 80), QStringLiteral("D1")};
        auto other = new DECODER_WND{0, 8, QRect(600, 0, 100, 80), QStringLiteral("D2")};
        m_scheme->wnd << first << second << other;
        m_scene->initScene(m_scheme.get());
        QCOMPARE(decoderItems(*m_scene), 3);
        // With two windows of one id the lookup gives the later one in the scheme's list.
        QCOMPARE(m_scene->decoderItem(7)->window(), second);
        // Removal by id takes both windows and both items, so 3 items become 1; a second call
        // finds nothing and returns false.
        QVERIFY(m_scene->removeItem(7));
        QCOMPARE(decoderItems(*m_scene), 1);
        QCOMPARE(m_scheme->wnd, QList<DECODER_WND *>{other});
        QVERIFY(!m_scene->removeItem(7));
        m_scene->initScene(m_scheme.get());
        m_scheme->wnd << new DECODER_WND{0, 8, QRect(0, 300, 100, 80), QStringLiteral("D2")};
        m_scene->initScene(m_scheme.get());
        // initScene() replaces the items instead of adding to them: after two more calls there is
        // still one item per window.
        QCOMPARE(decoderItems(*m_scene), 2);
        m_scene->clear();
        QCOMPARE(decoderItems(*m_scene), 0);
        // clear() empties the scene but keeps the scheme attached, unlike forgetScheme().
        QCOMPARE(m_scene->scheme(), m_scheme.get());
    }

    void aDeletedSchemeIsForgotten()
    {
        QVERIFY(placed());
        // Has to happen before the scheme is deleted, as the scene's items still refer to its
        // windows.
        m_scene->forgetScheme(m_scheme.get());
        m_scheme.reset();
        QCOMPARE(m_scene->scheme(), nullptr);
        QCOMPARE(decoderItems(*m_scene), 0);
        // A later drop has no scheme to write into and places nothing.
        const auto data = payload({Dragged{}});
        // Edit mode is still on and decoder 7 is no longer on the wall, so the missing scheme is
        // the only reason left to refuse.
        drop(*m_scene, data.get(), {10, 20});
        QCOMPARE(decoderItems(*m_scene), 0);
    }
};

ZORVIK_TEST(tst_QTVWallScene)

} // namespace tst_qtvwallscene_cpp
#include "tst_qtvwallscene.moc"
