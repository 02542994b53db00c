/*
 * Tests the map view against a real map document in a temporary folder and the simulated device
 * library. Maps builds four maps, saves them and shows a view on them; each test makes its own,
 * while the simulator session is shared by the class, so its window call log is cleared before
 * each test. Alarms, drops, clicks and wheel turns go in through the view. The results are read
 * from its scenes, camera items and preview frames, from map.xml on disk and from the library's
 * call log.
 */
#include "testregistry.h"

#include "mapfixture.h"
#include "mapworld.h"

#include "core/testseam.h"
#include "e-map/cemapview.h"
#include "e-map/cmaplabelitem.h"
#include "e-map/cmappreviewframe.h"
#include "e-map/cthumbnail.h"
#include "e-map/mymimedata.h"

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <memory>

namespace tst_cemapview_cpp {

namespace {

constexpr int kVendorQelt = DeviceVendor_Qelt;
// Alarms of this vendor switch maps and blink but open no preview.
constexpr int kOtherVendor = 3;
// No device is added for this number; it forms the camera keys and shows up in the expected start
// lines.
constexpr int kDevice = 100;

// The same key names a camera in the document, in its scene, in alarms and on its preview frame.
QString key(int channel)
{
    return CMapDocument::channelKey(kDevice, channel);
}

// North (id 1) holds cameras 0-16 and the link to Hall (2), Hall the link to
// Attic (3) and camera 20; South (4) holds camera 30.  Every map has a
// 400 x 300 picture.
struct Maps
{
    MapTest::UserFolder user;
    // Declared after user so that it is destroyed first: the view holds a pointer to the document
    // inside user.
    std::unique_ptr<CEMapView> view;

    // Gives false as soon as a step fails, so a test must check it before it touches view, which
    // is still null then.
    bool open()
    {
        // The picture is written before the first add(), which would otherwise make its own of 40
        // x 30 under the same name.
        if (!user.open() || !MapTest::writePicture(user.source(QStringLiteral("p.png")), QSize(400, 300)))
            return false;
        const auto add = [this](const char *name, const char *parent) {
            return user.add(QString::fromLatin1(name), QString::fromLatin1(parent), QStringLiteral("p.png"))
                   == CMapDocument::MapAdded;
        };
        // Ids are given in the order of adding, 1 to 4. The parents "1" and "2" rely on that, so
        // the calls can't be reordered.
        if (!add("North", "") || !add("Hall", "1") || !add("Attic", "2") || !add("South", ""))
            return false;
        // Camera c stands at (10 * c, 20), so camera 3 is at (30, 20), the point the alarm test
        // expects in the centre.
        for (int c = 0; c <= 16; ++c)
            CMapDocument::placeElement(user.doc.findMap("1"), CMapDocument::newCamera(key(c)), QPointF(10 * c, 20));
        CMapDocument::placeElement(user.doc.findMap("2"), CMapDocument::newCamera(key(20)), QPointF(50, 60));
        CMapDocument::placeElement(user.doc.findMap("4"), CMapDocument::newCamera(key(30)), QPointF(150, 100));
        // The cameras went straight into the document, so it is saved here to bring map.xml up to
        // the same state.
        if (!user.doc.save())
            return false;
        view = std::make_unique<CEMapView>(false);
        view->setDocument(&user.doc);
        view->resize(600, 400);
        view->initView(user.doc.mapsElement());
        view->show();
        // Previews depend on the view being visible, so the tests start once it is on screen.
        return QTest::qWaitForWindowExposed(view.get());
    }

    // Null if the map has no scene or the scene no such item. Asking makes the items of a map that
    // has not been shown yet, so tests that count items go to the scene directly.
    CMapLabelItem *item(const QString &mapId, const QString &k) const
    {
        CMapScene *scene = view->scene(mapId);
        return scene ? qobject_cast<CMapLabelItem *>(scene->item(k)) : nullptr;
    }

    // Drops a payload at a point given in viewport pixels. Both events are handled before
    // sendEvent() returns, so the local payload lives long enough and the outcome can be checked
    // right after the call.
    void drop(const QByteArray &payloadKey, QPoint at = QPoint(100, 100))
    {
        MyMimeData payload;
        payload.setData(QStringLiteral("id"), payloadKey);
        // As a drag would: it enters the view, then drops.
        QDragEnterEvent enter(at, Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent event(QPointF(at), Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &event);
    }
};

} // namespace

class tst_CEMapView : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;

private slots:
    void initTestCase() { QVERIFY(m_world.setUp(ZorvikTest::SimWorld::NoCatalogue)); }
    void cleanupTestCase() { m_world.tearDown(); }
    void init()
    {
        // Clears the logs of the preview windows together; the checks compare a window's whole
        // log, so calls left from an earlier test would break them.
        KestrinSim_ClearWindowCalls(-1);
        TestSeam::recordNotices(true);
    }
    void cleanup() { TestSeam::recordNotices(false); }

    // Opening the view decodes no picture: a scene takes its extent from its
    // picture's header, and the picture itself when it is first shown.
    void picturesAreDecodedWhenShown()
    {
        Maps m;
        QVERIFY(m.open());
        CMapScene *south = m.view->scene("4");
        QVERIFY(south->getMapPicture()->isNull());
        // The picture's 400 x 300 with a margin of 500 on each side: 400 + 2 * 500 = 1400 wide and
        // 300 + 2 * 500 = 1300 high.
        QCOMPARE(south->sceneRect(), QRectF(-500, -500, 1400, 1300));
        m.view->setMapScene(QStringLiteral("4"));
        QCOMPARE(m.view->currentScene(), south);
        QCOMPARE(south->getMapPicture()->size(), QSize(400, 300));
        // Decoding leaves the extent alone, so the header and the picture agree on the size.
        QCOMPARE(south->sceneRect(), QRectF(-500, -500, 1400, 1300));
        QVERIFY(m.view->scene("1")->getMapPicture()->isNull());
        // Read again while on show: the shown scene keeps its picture.
        m.view->initView(m.user.doc.mapsElement());
        m.view->setMapScene(QStringLiteral("4"));
        // Fetched by id again, since reading the document anew may have replaced the scene behind
        // south.
        QCOMPARE(m.view->scene("4")->getMapPicture()->size(), QSize(400, 300));
    }

    // Opening the view makes no map's items, only every map's scene: a
    // map's items are made when it is first shown (or looked into).
    void itemsAreMadeWhenShown()
    {
        Maps m;
        QVERIFY(m.open());
        QCOMPARE(m.view->sceneIds(), QStringList({"1", "2", "3", "4"}));
        for (const QString &id : m.view->sceneIds())
            QVERIFY2(m.view->scene(id)->items().isEmpty(), qPrintable(id));
        m.view->setMapScene(QStringLiteral("1"));
        // 17 cameras, the link to Hall and the picture.
        QCOMPARE(m.view->scene("1")->items().size(), 19);
        for (const char *id : {"2", "3", "4"})
            QVERIFY2(m.view->scene(id)->items().isEmpty(), id);
        m.view->setMapScene(QStringLiteral("4"));
        // Camera 30 and the picture.
        QCOMPARE(m.view->scene("4")->items().size(), 2);
        // Leaving a map keeps the items it has made.
        QCOMPARE(m.view->scene("1")->items().size(), 19);
    }

    void everyMapHasItsScene()
    {
        Maps m;
        QVERIFY(m.open());
        QCOMPARE(m.view->sceneIds(), QStringList({"1", "2", "3", "4"}));
        // initView() builds the scenes but chooses none of them.
        QVERIFY(!m.view->currentScene());
        QVERIFY(m.view->scene("2")->isSubMap());
        QCOMPARE(m.view->controlPanel()->objectName(), QStringLiteral("ContralPanel"));
        QCOMPARE(m.view->editButton()->text(), QStringLiteral("Enter the edit mode"));
        // The starting value on the zoom scale; the wheel test counts its steps from here.
        QCOMPARE(m.view->zoom(), 50.0);

        // Without a current map the edit button stays up.
        QTest::mouseClick(m.view->editButton(), Qt::LeftButton);
        QVERIFY(!m.view->isEditable());
        QVERIFY(!m.view->editButton()->isChecked());
    }

    void alarmOnAQuietMapSwitchesBlinksAndPreviews()
    {
        Maps m;
        QVERIFY(m.open());
        // South has no alarm running, which is what allows an alarm elsewhere to take the view
        // away from it.
        m.view->setMapScene(QStringLiteral("4"));
        QCOMPARE(m.view->currentMapId(), QStringLiteral("4"));
        // The third argument is 1 when an alarm starts and 0 when it ends; the last one asks for a
        // preview.
        m.view->on_emapAlarm(key(3), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->currentMapId(), QStringLiteral("1"));
        QVERIFY(m.item("1", key(3))->isBlinking());
        QCOMPARE(m.view->currentScene()->alarmCount(), 1);
        QCOMPARE(m.view->centerPoint(), QPoint(30, 20));
        const auto frames = m.view->previewFrames();
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.value(0)->pos(), QPoint(0, 0));
        QVERIFY(frames.value(0)->isVisible());
        // Slot 0 plays in window 1024. The window is created first and then started with the
        // camera's extra stream.
        QCOMPARE(MapTest::windowCalls(1024), "create type=0\n" + MapTest::startLine(kDevice, 3, StreamType_Extra));

        // The current map has an alarm running: another map's camera neither
        // switches nor blinks.
        m.view->on_emapAlarm(key(30), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->currentMapId(), QStringLiteral("1"));
        QVERIFY(!m.item("4", key(30))->isBlinking());
        QCOMPARE(m.view->previewFrames().size(), 1);

        // The end stops the blinking after the tail, and the map is quiet again.
        m.view->on_emapAlarm(key(3), 1, 0, kVendorQelt, true);
        // The count drops at once, while the camera blinks on until its tail timer runs out.
        QCOMPARE(m.view->currentScene()->alarmCount(), 0);
        QVERIFY(m.item("1", key(3))->blinkTail().isActive());
        QCOMPARE(m.item("1", key(3))->blinkTail().interval(), CMapLabelItem::kBlinkTailMs);
        QVERIFY(m.item("1", key(3))->isBlinking());
    }

    // An alarm that ends while another map is shown still stops its
    // camera's blink and quiets its own map, so the next alarm switches.
    void alarmEndReachesTheCameraOnAnyMap()
    {
        Maps m;
        QVERIFY(m.open());
        // No map has been chosen yet, so the alarm itself brings up map 1. No preview is asked
        // for, which keeps this test to blinks and counts.
        m.view->on_emapAlarm(key(3), 1, 1, kVendorQelt, false);
        QCOMPARE(m.view->currentMapId(), QStringLiteral("1"));
        QCOMPARE(m.view->scene("1")->alarmCount(), 1);

        m.view->setMapScene(QStringLiteral("4"));
        m.view->on_emapAlarm(key(3), 1, 0, kVendorQelt, false);
        QVERIFY(m.item("1", key(3))->blinkTail().isActive());
        // The end is booked on the map that holds the camera, not on the one being shown.
        QCOMPARE(m.view->scene("1")->alarmCount(), 0);
        QCOMPARE(m.view->scene("4")->alarmCount(), 0);

        // A second end, and an end of a camera not on the shown map, never
        // push a count below 0.
        m.view->on_emapAlarm(key(3), 1, 0, kVendorQelt, false);
        m.view->on_emapAlarm(key(30), 1, 0, kVendorQelt, false);
        QCOMPARE(m.view->scene("1")->alarmCount(), 0);
        QCOMPARE(m.view->scene("4")->alarmCount(), 0);

        // Map 1 is quiet again: an alarm of its camera switches back to it.
        m.view->setMapScene(QStringLiteral("1"));
        m.view->setMapScene(QStringLiteral("4"));
        m.view->on_emapAlarm(key(5), 1, 1, kVendorQelt, false);
        QCOMPARE(m.view->currentMapId(), QStringLiteral("1"));
        QCOMPARE(m.view->scene("1")->alarmCount(), 1);
        // Camera 30 has no alarm running, so its end must neither use up the alarm of camera 5 on
        // map 1 nor take map 4 below 0.
        m.view->on_emapAlarm(key(30), 1, 0, kVendorQelt, false);
        QCOMPARE(m.view->scene("1")->alarmCount(), 1);
        QCOMPARE(m.view->scene("4")->alarmCount(), 0);
    }

    void alarmsThatOpenNoPreview_data()
    {
        QTest::addColumn<int>("vendor");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("visible");
        // Each row breaks one condition for a preview and leaves the others met, so the map still
        // switches and the camera still blinks.
        QTest::newRow("preview switched off") << kVendorQelt << false << true;
        QTest::newRow("other vendor") << kOtherVendor << true << true;
        QTest::newRow("view hidden") << kVendorQelt << true << false;
    }
    void alarmsThatOpenNoPreview()
    {
        QFETCH(int, vendor);
        QFETCH(bool, show);
        QFETCH(bool, visible);
        Maps m;
        QVERIFY(m.open());
        m.view->setVisible(visible);
        m.view->on_emapAlarm(key(30), 1, 1, vendor, show);
        QCOMPARE(m.view->currentMapId(), QStringLiteral("4"));
        QVERIFY(m.item("4", key(30))->isBlinking());
        QVERIFY(m.view->previewFrames().isEmpty());
    }

    void alarmsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("edit");
        QTest::newRow("edit mode") << key(30) << 1 << true;
        // The type is looked at before the camera: this key is on map 4 and would otherwise switch
        // to it.
        QTest::newRow("type -1") << key(30) << -1 << false;
        QTest::newRow("no key") << QString() << 1 << false;
        QTest::newRow("key on no map") << key(55) << 1 << false;
    }
    void alarmsThatChangeNothing()
    {
        QFETCH(QString, id);
        QFETCH(int, type);
        QFETCH(bool, edit);
        Maps m;
        QVERIFY(m.open());
        // A different map from that of camera 30, so a wrong switch would show.
        m.view->setMapScene(QStringLiteral("1"));
        m.view->setEditble(edit);
        m.view->on_emapAlarm(id, type, 1, kVendorQelt, true);
        QCOMPARE(m.view->currentMapId(), QStringLiteral("1"));
        QVERIFY(!m.item("4", key(30))->isBlinking());
        QCOMPARE(m.view->currentScene()->alarmCount(), 0);
        QVERIFY(m.view->previewFrames().isEmpty());
    }

    void alarmPreviewsFillTheSlotsColumnByColumn()
    {
        Maps m;
        QVERIFY(m.open());
        // The cameras are on one map, so the first alarm brings it up and the later ones find
        // theirs already current.
        for (int c = 0; c < 6; ++c)
            m.view->on_emapAlarm(key(c), 1, 1, kVendorQelt, true);
        // Four frames to a column, 210 apart downwards and 320 across. Slot 5 is 4 * 1 + 1, second
        // column and second row, so it lies at (320, 210).
        const QList<QPoint> expected{{0, 0}, {0, 210}, {0, 420}, {0, 630}, {320, 0}, {320, 210}};
        for (int slot = 0; slot < 6; ++slot) {
            CMapPreviewFrame *frame = m.view->previewFrames().value(slot);
            QVERIFY(frame);
            QCOMPARE(frame->pos(), expected.at(slot));
            QCOMPARE(frame->id(), key(slot));
        }
        // Ten more alarms bring the frames to 16, slots 0 to 15, and leave none free.
        for (int c = 6; c < 16; ++c)
            m.view->on_emapAlarm(key(c), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->previewFrames().size(), 16);
        CMapPreviewFrame *first = m.view->previewFrames().value(0);
        QSignalSpy gone(first, &QObject::destroyed);

        // The seventeenth closes the frame in slot 0 and takes its place.
        KestrinSim_ClearWindowCalls(-1);
        m.view->on_emapAlarm(key(16), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->previewFrames().size(), 16);
        CMapPreviewFrame *seventeenth = m.view->previewFrames().value(0);
        QCOMPARE(seventeenth->id(), key(16));
        QCOMPARE(seventeenth->pos(), QPoint(0, 0));
        // The old stream is stopped before the window is created again and started for camera 16.
        // Both frames use window 1024, so a later stop would hit the new picture.
        QCOMPARE(MapTest::windowCalls(1024),
                 "stop source=0\ncreate type=0\n" + MapTest::startLine(kDevice, 16, StreamType_Extra));
        // The old frame is already destroyed when the alarm call returns, without a turn of the
        // event loop.
        QCOMPARE(gone.size(), 1);
    }

    void hiddenPlayingFrameKeepsItsSlot()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->on_emapAlarm(key(0), 1, 1, kVendorQelt, true);
        m.view->on_emapAlarm(key(1), 1, 1, kVendorQelt, true);
        CMapPreviewFrame *second = m.view->previewFrames().value(1);
        QVERIFY(second);
        // Dismissed with Escape: hidden, still playing.
        QTest::keyClick(second, Qt::Key_Escape);
        QVERIFY(!second->isVisible());
        // The playing state, not visibility, decides whether a slot is taken.
        QVERIFY(second->windowStatusDisapley());

        KestrinSim_ClearWindowCalls(-1);
        m.view->on_emapAlarm(key(1), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->previewFrames().size(), 2);
        // A new alarm of a camera that has a frame shows that same frame again instead of opening
        // another.
        QCOMPARE(m.view->previewFrames().value(1), second);
        QVERIFY(second->isVisible());
        QCOMPARE(second->pos(), QPoint(0, 210));
        // Slot 1 plays in window 1025. The log holds a start but no create, as the window already
        // exists.
        QCOMPARE(MapTest::windowCalls(1025), MapTest::startLine(kDevice, 1, StreamType_Extra));

        // The next preview takes the next free slot, not the hidden frame's.
        m.view->on_emapAlarm(key(2), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->previewFrames().value(2)->id(), key(2));
        QCOMPARE(m.view->previewFrames().value(1), second);
    }

    void titleBarCloseFreesTheSlot()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->on_emapAlarm(key(0), 1, 1, kVendorQelt, true);
        CMapPreviewFrame *frame = m.view->previewFrames().value(0);
        // What the close button of the title bar calls. Unlike Escape, which just hides the frame,
        // it gives up the slot.
        frame->onClosed();
        QVERIFY(m.view->previewFrames().isEmpty());
        // Slot 0 is the first free one again.
        QCOMPARE(m.view->getUnuseWndID(), 0);
    }

    void wheelAndButtonsZoomAndPan()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("1"));
        QSignalSpy zoomed(m.view.get(), &CEMapView::zoomChanged);
        // A turn of 120 is one step. Away from the user makes the map smaller: the zoom goes from
        // 50 to 49 and the scale to 1 / 1.125.
        QWheelEvent away(QPointF(50, 50), m.view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m.view->viewport(), &away);
        QCOMPARE(m.view->zoom(), 49.0);
        QCOMPARE(zoomed.size(), 1);
        QVERIFY(qFuzzyCompare(m.view->transform().m11(), 1 / 1.125));
        // -240 makes two steps back: the zoom goes from 49 to 51 and the scale is 1 / 1.125 *
        // 1.125 * 1.125 = 1.125.
        QWheelEvent toward(QPointF(50, 50), m.view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -240),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m.view->viewport(), &toward);
        QCOMPARE(m.view->zoom(), 51.0);
        QVERIFY(qFuzzyCompare(m.view->transform().m11(), 1.125));

        const QList<QToolButton *> buttons = m.view->controlPanel()->findChildren<QToolButton *>();
        // The clicks below pick buttons by position, so the number and the order of the panel's
        // buttons matter.
        QCOMPARE(buttons.size(), 6); // up, left, right, down, larger, smaller
        const QPoint start = m.view->centerPoint();
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        // The up button moves the centre 50 down the scene, so the picture itself moves up.
        QCOMPARE(m.view->centerPoint(), start + QPoint(0, 50));
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        // Measured from the same start: the 50 to the right come on top of the 50 down from the
        // first click.
        QCOMPARE(m.view->centerPoint(), start + QPoint(50, 50));
        QTest::mouseClick(buttons.at(4), Qt::LeftButton);
        QCOMPARE(m.view->zoom(), 52.0);
    }

    void thumbnailStaysInTheCornerAndRightClickAddsBelow()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("1"));
        m.view->resize(700, 500);
        // Retries for a while, as the thumbnail may follow the new size a little later.
        QTRY_COMPARE(m.view->thumbnail()->geometry().bottomRight(), m.view->rect().bottomRight());

        // A right click on the map opens the menu there; a map added from it
        // is linked below the current map at the clicked point.
        const QPoint at(150, 120);
        // The click returns with the menu still open, so the menu must not block; the loop at the
        // end closes it.
        QTest::mouseClick(m.view->viewport(), Qt::RightButton, Qt::NoModifier, at);
        QList<QAction *> visible;
        for (QAction *a : m.view->contextActions())
            visible << a;
        QCOMPARE(visible.size(), 4);
        QSignalSpy added(m.view.get(), &CEMapView::addMap);
        // The event works in viewport pixels, the new map's link in scene coordinates, so the
        // point is converted for the comparison.
        const QPoint scenePoint = m.view->mapToScene(at).toPoint();
        // Stands in for the answer of the dialog. The view adds the current map's id and the
        // clicked point and passes them on through addMap.
        m.view->onMapAdded(QStringLiteral("f.png"), QStringLiteral("Annex"));
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("1"));
        QCOMPARE(added.at(0).at(2).toString(), QStringLiteral("Annex"));
        QCOMPARE(added.at(0).at(3).toPoint(), scenePoint);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu *>(w))
                w->close();
    }

    void choosingAnotherMapClosesPreviewsAndLeavesEditMode()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("1"));
        m.view->on_emapAlarm(key(0), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->previewFrames().size(), 1);
        m.view->on_emapAlarm(key(0), 1, 0, kVendorQelt, true);
        QTest::mouseClick(m.view->editButton(), Qt::LeftButton);
        QVERIFY(m.view->isEditable());
        QCOMPARE(m.view->editButton()->text(), QStringLiteral("Cancel the editor"));
        // An edit the scene has not saved yet.
        CMapDocument::writePos(m.user.doc.findMap("1")->FirstChildElement("Camera"), QPointF(77, 88));

        // Leaving the map has to write the pending edit, drop the previews and end the edit mode.
        m.view->setMapScene(QStringLiteral("4"));
        QVERIFY(m.view->previewFrames().isEmpty());
        QVERIFY(!m.view->isEditable());
        QCOMPARE(m.view->editButton()->text(), QStringLiteral("Enter the edit mode"));
        QVERIFY(!m.view->editButton()->isChecked());
        // The document in memory has the new position in any case, so just the file can show that
        // it was saved.
        const auto disk = MapTest::onDisk(m.user.mapXml());
        QVERIFY(disk);
        QCOMPARE(QByteArray(disk->RootElement()->FirstChildElement("Maps")->FirstChildElement("Map")
                                ->FirstChildElement("Camera")->Attribute("pos")),
                 QByteArray("77:88"));
    }

    void dropsPlaceChannelsOnlyInEditModeAndOnlyOnce()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("4"));
        QSignalSpy added(m.view.get(), &CEMapView::addItem);
        // Outside edit mode the drop is refused with a notice and addItem stays silent.
        m.drop("5_0");
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList({"Not edit mode are not allowed to drag and drop the device"}));
        QVERIFY(added.isEmpty());

        m.view->setEditble(true);
        QSignalSpy changed(m.view.get(), &CEMapView::mapChanged);
        // In this test the receiver of mapChanged writes the file; the view's signal alone is not
        // what the check of map.xml relies on.
        QObject::connect(m.view.get(), &CEMapView::mapChanged, &m.user.doc, [&m] { m.user.doc.save(); });
        const QPoint at(120, 90);
        // The camera is stored at the scene point under the cursor, not at the pixel of the drop.
        const QPoint scenePoint = m.view->mapToScene(at).toPoint();
        m.drop("5_0", at);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added.at(0).at(0).toString(), QStringLiteral("4"));
        QCOMPARE(added.at(0).at(1).toString(), QStringLiteral("5_0"));
        QCOMPARE(added.at(0).at(2).toPoint(), scenePoint);
        QCOMPARE(changed.size(), 1);
        QVERIFY(m.view->currentScene()->item("5_0"));
        // Compared as text, so the attributes' names, order and spacing are fixed as well as their
        // values.
        const QByteArray expected = QStringLiteral("<Camera id=\"5_0\" type=\"1\" direction=\"0\" pos=\"%1:%2\" />")
                                        .arg(scenePoint.x()).arg(scenePoint.y()).toLatin1();
        QVERIFY2(MapTest::readFile(m.user.mapXml()).contains(expected), MapTest::readFile(m.user.mapXml()).constData());

        // Placed already, on this map or on another.
        TestSeam::recordNotices(true);
        // Starting the recording again also empties it; otherwise the refusal from above would
        // still head the list.
        m.drop("5_0");
        // Camera 20 is on Hall, which is not shown, so the search for duplicates has to cover the
        // whole document.
        m.drop(key(20).toLatin1());
        QCOMPARE(TestSeam::recordedNotices(), QStringList({"Channel has been placed!", "Channel has been placed!"}));
        QCOMPARE(added.size(), 1);
        // A payload that names no channel places nothing.
        m.drop("nonsense");
        m.drop("");
        // Neither a malformed nor an empty key reaches addItem; the count is still that of the one
        // good drop.
        QCOMPARE(added.size(), 1);
    }

    void doubleClickPreviewsOutsideEditMode()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("4"));
        m.view->setEditble(true);
        // In edit mode a double click must not start a preview.
        m.view->onMouseDoubleEvent(key(30), QPoint());
        QVERIFY(m.view->previewFrames().isEmpty());
        m.view->setEditble(false);
        m.view->onMouseDoubleEvent(key(30), QPoint());
        QCOMPARE(m.view->previewFrames().size(), 1);
        // The double click also makes the camera the selected channel, and the context menu goes
        // by that.
        QCOMPARE(m.view->GetCurSelectDeviceChannel(), key(30));
        // The context menu offers no second preview of a playing camera.
        QCOMPARE(m.view->contextActions().size(), 3);
        // A link item's id names no channel.
        m.view->onMouseDoubleEvent(QStringLiteral("2"), QPoint());
        QCOMPARE(m.view->previewFrames().size(), 1);
        // With the link clicked last, the playing camera no longer takes the preview entry away,
        // so the menu is back to four.
        QCOMPARE(m.view->contextActions().size(), 4);
    }

    // Previews go with the map page: hidden with it, shown again with it;
    // an alarm while another page is shown opens none.
    void previewsStayWithTheMapPage()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("4"));
        m.view->onMouseDoubleEvent(key(30), QPoint());
        QCOMPARE(m.view->previewFrames().size(), 1);
        CMapPreviewFrame *manual = m.view->previewFrames().first();
        QVERIFY(manual->isVisible());
        m.view->hide();
        QVERIFY(!manual->isVisible());
        // Camera 3 is on another map than the one shown, yet the open preview stays, unlike when
        // another map is chosen with setMapScene().
        m.view->on_emapAlarm(key(3), 1, 1, kVendorQelt, true);
        QCOMPARE(m.view->previewFrames().size(), 1);
        m.view->show();
        QVERIFY(manual->isVisible());
    }

    void removedLinkTakesTheScenesBelowWithIt()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("1"));
        QSignalSpy removed(m.view.get(), &CEMapView::itemRemove);
        // The link item's own close button asks its scene to remove it.
        m.view->scene("1")->removeItem(QStringLiteral("2"));
        // Attic hangs below Hall and goes too, although only the link to Hall was removed.
        QCOMPARE(m.view->sceneIds(), QStringList({"1", "4"}));
        QStringList ids;
        // Checks that both ids were announced, in whatever order and among whatever other
        // removals.
        for (const auto &args : removed)
            ids << args.at(0).toString();
        QVERIFY(ids.contains("2") && ids.contains("3"));
        // Alarms, renames and removals for Hall's camera reach nothing freed.
        m.view->on_emapAlarm(key(20), 1, 1, kVendorQelt, true);
        m.view->updateItem(key(20), QStringLiteral("x"));
        m.view->removeItem(key(20));
        // Hall's camera is gone from the view's lookup, so its alarm finds no map to switch to.
        QCOMPARE(m.view->currentMapId(), QStringLiteral("1"));
        // The map leaves the document as well, not just the view.
        QVERIFY(!m.user.doc.findMap("2"));
    }

    void removingAMapTakesEveryLevelBelow()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("1"));
        const QStringList pictures = QDir(m.user.maps()).entryList(QDir::Files);
        // Each map has a picture file of its own, although the four were added from the same
        // source.
        QCOMPARE(pictures.size(), 4);
        QSignalSpy removed(m.view.get(), &CEMapView::itemRemove);
        m.view->removeScene(QStringLiteral("1"));
        QCOMPARE(m.view->sceneIds(), QStringList({"4"}));
        // The current map was among those removed, and no other is chosen in its place.
        QVERIFY(!m.view->currentScene());
        // One signal for each removed map: North, Hall and Attic.
        QCOMPARE(removed.size(), 3);
        // The picture files of the removed maps are deleted, while South keeps its own.
        QCOMPARE(QDir(m.user.maps()).entryList(QDir::Files), QStringList({"South.png"}));
        QVERIFY(!m.user.doc.findMap("3"));
    }

    void failedReloadClearsEveryScene()
    {
        Maps m;
        QVERIFY(m.open());
        m.view->setMapScene(QStringLiteral("1"));
        // Null takes the place of the maps element that a failed load can't supply.
        m.view->initView(nullptr);
        QVERIFY(m.view->sceneIds().isEmpty());
        QVERIFY(!m.view->currentScene());
        // With no scenes left, an alarm, a removal and a drop must each find nothing to work on
        // and return quietly.
        m.view->on_emapAlarm(key(3), 1, 1, kVendorQelt, true);
        m.view->removeItem(key(3));
        m.drop("5_0");
        QVERIFY(m.view->previewFrames().isEmpty());
    }
};

ZORVIK_TEST(tst_CEMapView)

} // namespace tst_cemapview_cpp
#include "tst_cemapview.moc"
