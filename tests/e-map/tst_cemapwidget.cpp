/*
 * Runs the e-map page against a simulated device library and checks its map tree, its view and the
 * map.xml it keeps. Tests that need maps call seedMaps() before newPage(), because the page reads
 * the file while it is being built. Devices, tree models and the page manager are process-wide
 * singletons: two devices are added once for the whole run, while init() and cleanup() reset the
 * user's files and the test hooks around each test. Alarms either travel from the simulator
 * through CGlobalLogic or are handed straight to the page's slots. Map ids in the expectations
 * rest on the order in which seedMaps() adds the maps.
 */
#include "testregistry.h"

#include "hometiles.h"
#include "mapfixture.h"
#include "mapworld.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/testseam.h"
#include "devices/cdevicetreeview.h"
#include "devices/cmodelmanager.h"
#include "e-map/ceditmapsources.h"
#include "e-map/cemapview.h"
#include "e-map/cemapwidget.h"
#include "e-map/cmaplabelitem.h"
#include "e-map/cmappreviewframe.h"
#include "shell/cbuttonpanel.h"
#include "shell/fancymessagebox.h"
#include "stayingnotices.h"
#include "shell/chomewidget.h"
#include "shell/czorvikmainwidget.h"
#include "shell/maintabbar.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDrag>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace tst_cemapwidget_cpp {

namespace {

// The model belongs to the singleton, not to a page, so each new page has to refill it and rows
// are read here without asking the page.
QStandardItemModel *mapModel()
{
    return CModelManager::Instance()->getModel(ModelType_EMap);
}

QStringList topTexts()
{
    QStringList texts;
    for (int r = 0; r < mapModel()->rowCount(); ++r)
        texts << mapModel()->item(r)->text();
    return texts;
}

// Gives an empty list both for a map without rows and for a missing top row, as item() returns
// null there. Where the difference matters, check rowCount() as well.
QStringList childTexts(int top)
{
    QStringList texts;
    QStandardItem *map = mapModel()->item(top);
    for (int r = 0; map && r < map->rowCount(); ++r)
        texts << map->child(r)->text();
    return texts;
}

// Drops a dragged payload onto the view, as the mouse would.
void dropOn(CEMapView *view, const QMimeData *payload, QPoint at)
{
    // Sent to the viewport because that is where a scroll area receives drag events, so the point
    // is in viewport coordinates. sendEvent() delivers before it returns: the payload may live on
    // the caller's stack and the outcome can be checked at once.
    QDragEnterEvent enter(at, Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, payload, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
}

} // namespace

// The devices in m_nvr and m_ipc must outlive each test. A test that really removes a device adds
// one of its own; the others pass a copied device info to the page's slot and leave the library as
// it was.
class tst_CEMapWidget : public QObject
{
    Q_OBJECT

    ZorvikTest::SimWorld m_world;
    // Library ids of the two shared devices, 0 until initTestCase() has added them. Channel keys
    // are built from them, so no test writes down a literal id for a device it relies on.
    long m_nvr = 0;
    long m_ipc = 0;

    // Fixed to admin whoever is logged in, so a test that logs in as another user must log back in
    // as admin before it ends.
    QString userFolder() const { return CMainIni::userDir(QStringLiteral("admin")); }
    QString mapXml() const { return userFolder() + QStringLiteral("/map.xml"); }
    QString picture() const { return m_world.path() + QStringLiteral("/pictures/floor.png"); }

    // North (1) with the NVR's channel 0, 40 and 63, a device-less key and
    // the link to Hall (2), which holds channel 1 of the NVR; South (3) with
    // the NVR's channel 0 too.
    void seedMaps()
    {
        // init() has deleted map.xml, so load() has to succeed without a file and give an empty
        // document.
        CMapDocument doc;
        QVERIFY(doc.load(mapXml()));
        QCOMPARE(doc.addMap({}, picture(), QStringLiteral("North"), {}), CMapDocument::MapAdded);
        // x is 20 + channel, so channel 0 stands at (20, 30), the centre mapTreeRowsAndRoles()
        // expects, and channel 40 at (60, 30). Channels 63 and 64 mark a boundary: removing the
        // device takes 63 off the map and leaves 64.
        for (int c : {0, 40, 63, 64})
            CMapDocument::placeElement(doc.findMap("1"), CMapDocument::newCamera(CMapDocument::channelKey(m_nvr, c)),
                                       QPointF(20 + c, 30));
        // Ids count up in the order of adding, whatever the parent: North 1, Hall 2, South 3, and
        // the next map a test adds gets 4. Changing the order here shifts the literal ids used
        // throughout the tests.
        QCOMPARE(doc.addMap(QStringLiteral("1"), picture(), QStringLiteral("Hall"), QPoint(5, 6)),
                 CMapDocument::MapAdded);
        QCOMPARE(doc.addMap({}, picture(), QStringLiteral("South"), {}), CMapDocument::MapAdded);
        CMapDocument::placeElement(doc.findMap("2"), CMapDocument::newCamera(CMapDocument::channelKey(m_nvr, 1)),
                                   QPointF(7, 8));
        CMapDocument::placeElement(doc.findMap("3"), CMapDocument::newCamera(CMapDocument::channelKey(m_nvr, 0)),
                                   QPointF(100, 90));
        // The page loads map.xml into a document of its own, so everything placed here must be on
        // disk before newPage() runs.
        QVERIFY(doc.save());
    }

    // The caller owns the page, which is destroyed even when a failed check leaves the test early.
    // show() returns before the window is exposed, so the tests that wait for a preview first call
    // qWaitForWindowExposed().
    std::unique_ptr<CEMapWidget> newPage()
    {
        auto page = std::make_unique<CEMapWidget>();
        page->resize(1000, 700);
        page->show();
        return page;
    }

    // Answers the next add-map dialog with a name.
    static void answerAddMap(const QString &name)
    {
        // Must be set up before the action that opens the dialog, since that call returns only
        // when the dialog closes; the zero timer fires inside the dialog's own event loop. The
        // name is captured by copy because this function has returned by then.
        QTimer::singleShot(0, [name] {
            auto *dialog = qobject_cast<CEditMapSources *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("mapName"))->setText(name);
            for (QPushButton *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QLatin1String("OK"))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_world.setUp());
        // The alarm tests raise both motion and alarm input. These switches are set once for the
        // run; init() does not set them again.
        CMainIni::EnableMotionDetect(true);
        CMainIni::EnableIOAlarm(true);
        // The device trees the page drags from follow the devices.
        CModelManager::Instance();
        // The model manager has to exist before the list is updated and the devices are added, so
        // that its trees take up both.
        CGlobalLogic::Instance()->updateDeviceList();
        m_nvr = MapTest::addNamedDevice("10.0.0.10", QStringLiteral("Gate"), "secret");
        m_ipc = MapTest::addNamedDevice("10.0.0.20", QStringLiteral("Yard"));
        QVERIFY(m_nvr > 0 && m_ipc > 0);
        // The rows arrive through the event loop, hence the wait of up to 10 seconds. Later tests
        // fetch channel rows and device rows without waiting, relying on this check.
        QTRY_VERIFY_WITH_TIMEOUT(CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 2)
                                     && CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, m_ipc),
                                 10000);
        // The one picture shared by the maps added in these tests. The seeded positions, up to
        // (200, 100), lie inside its 400 by 300 pixels.
        QVERIFY(MapTest::writePicture(picture(), QSize(400, 300)));
    }
    void cleanupTestCase()
    {
        // Pages go before the models they show, with a pause between for the simulator to become
        // idle, and the world that holds the data folder goes last.
        CEMapWidget::setDragRunner({});
        CFuncWidgetManager::Uninstance();
        KestrinSim_WaitIdle(5000);
        CModelManager::Uninstance();
        m_world.tearDown();
    }
    void init()
    {
        // Each test starts without a map file, without map pictures and with the preview switch
        // unset. The devices stay, and so do the copies kept of damaged map files, which the test
        // that counts them deletes itself.
        QFile::remove(mapXml());
        QDir(userFolder() + QStringLiteral("/maps")).removeRecursively();
        QFile::remove(userFolder() + QStringLiteral("/config.ini"));
        // A stream start recorded during an earlier test would otherwise satisfy a later
        // windowCalls() check.
        KestrinSim_ClearWindowCalls(-1);
        // A notice an earlier function left waiting (the same damage read
        // again within the same second names the same copy) is not this one's.
        StartupNotices::reset();
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        TestSeam::recordNotices(false);
        // A file choice that a failed test never used would answer the next test's dialog.
        TestSeam::clearQueues();
        // Runs after a failed test too. The runners capture local variables or a view of their
        // test, so none may stay set once that test has returned.
        CEMapWidget::setDragRunner({});
    }

    // With no map.xml the page creates the file and the maps folder itself, shows no rows, and has
    // preview on alarm switched on by default.
    void startsWithoutAMapFile()
    {
        auto page = newPage();
        QCOMPARE(page->objectName(), QStringLiteral("MainWidget_CEMapWidget"));
        auto *tabs = page->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("Maps"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("All Channels"));
        // The scaled width is cut to a whole number, not rounded: a scale of 1.25 gives 275.
        QCOMPARE(tabs->width(), int(220 * CMainIni::GetGuiScale()));
        QVERIFY(QFileInfo::exists(mapXml()));
        QVERIFY(QFileInfo(userFolder() + QStringLiteral("/maps")).isDir());
        QCOMPARE(mapModel()->rowCount(), 0);
        QVERIFY(page->showPreviewWhenAlarm());
    }

    void mapTreeRowsAndRoles()
    {
        seedMaps();
        auto page = newPage();
        QCOMPARE(topTexts(), QStringList({"North", "South"}));
        const QString gate = QStringLiteral("Gate:%1");
        // Labels count channels from 1 while keys count from 0, so channel 40 reads "Gate:41". The
        // link to Hall was added after the four cameras and is therefore child 4.
        QCOMPARE(childTexts(0), QStringList({gate.arg(1), gate.arg(41), gate.arg(64), "Gate:65", "Hall"}));
        QStandardItem *north = mapModel()->item(0);
        QStandardItem *hall = north->child(4);
        QCOMPARE(north->data(IDRole).toString(), QStringLiteral("1"));
        QCOMPARE(north->data(NodeTypeRole).toString(), QStringLiteral("Map"));
        QCOMPARE(hall->data(IDRole).toString(), QStringLiteral("2"));
        QCOMPARE(hall->data(MyDataRoleFileName).toString(), QStringLiteral("Hall"));
        // The position stored on a sub-map's row is that of its link on the parent map, the (5, 6)
        // given to addMap() for Hall.
        QCOMPARE(hall->data(MyDataRolePosX).toUInt(), 5u);
        QCOMPARE(hall->data(MyDataRolePosY).toUInt(), 6u);
        QCOMPARE(hall->child(0)->text(), QStringLiteral("Gate:2"));
        QStandardItem *camera = north->child(0);
        QCOMPARE(camera->data(IDRole).toString(), CMapDocument::channelKey(m_nvr, 0));
        QCOMPARE(camera->data(NodeTypeRole).toString(), QStringLiteral("Camera"));
        QCOMPARE(camera->data(MyDataRolePosX).toUInt(), 20u);
        QVERIFY(!camera->isEditable());

        // Clicking a camera shows its map centred on it.
        page->onViewItemLClicked(camera->index());
        QCOMPARE(page->mapView()->currentMapId(), QStringLiteral("1"));
        QCOMPARE(page->mapView()->centerPoint(), QPoint(20, 30));
        // Right click offers Remove and Add Map; empty space only Add Map.
        page->onViewItemRClicked(camera->index());
        // The right-click slot returns with the menu still open, so the test closes it. Both slots
        // fill the same menu, and the shorter list below shows that the earlier actions are taken
        // out first.
        QCOMPARE(page->treeMenu()->actions(), QList<QAction *>({page->removeAction(), page->addMapAction()}));
        page->treeMenu()->close();
        page->onTriggerTreeBackContex();
        QCOMPARE(page->treeMenu()->actions(), QList<QAction *>({page->addMapAction()}));
        page->treeMenu()->close();
    }

    // Each alarm type's start and end in the words the library sends: the
    // alarm input starts with 1 and ends with 0, the others start with 0 and
    // end with 1.
    void alarmOfTheLibrarySwitchesAndPreviews_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("startWord");
        QTest::addColumn<int>("endWord");
        QTest::newRow("motion") << int(AlarmType_Motion) << 0 << 1;
        QTest::newRow("alarm input") << int(AlarmType_Sensor) << 1 << 0;
    }
    void alarmOfTheLibrarySwitchesAndPreviews()
    {
        QFETCH(int, type);
        QFETCH(int, startWord);
        QFETCH(int, endWord);
        seedMaps();
        auto page = newPage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Starts on South so that the switch to North can be seen; the alarm's channel must not
        // stand on the map being shown.
        page->onViewItemLClicked(mapModel()->item(1)->index());
        QCOMPARE(page->mapView()->currentMapId(), QStringLiteral("3"));
        // South is quiet; channel 40 stands only on North.
        QCOMPARE(KestrinSim_RaiseAlarm(m_nvr, 40, type, startWord, 0), 1);
        // The alarm reaches the page through the event loop. The 5 seconds are an upper limit, not
        // a delay.
        QTRY_COMPARE_WITH_TIMEOUT(page->mapView()->currentMapId(), QStringLiteral("1"), 5000);
        auto *item = qobject_cast<CMapLabelItem *>(page->mapView()->currentScene()->item(CMapDocument::channelKey(m_nvr, 40)));
        QVERIFY(item && item->isBlinking());
        QCOMPARE(page->mapView()->currentScene()->alarmCount(), 1);
        CMapPreviewFrame *frame = page->mapView()->previewFrames().value(0);
        QVERIFY(frame);
        QCOMPARE(frame->pos(), QPoint(0, 0));
        // An alarm preview plays the extra stream, and the first frame uses library window 1024.
        // Maximising it moves to the main stream, as the next test shows.
        QVERIFY(MapTest::windowCalls(1024).contains(MapTest::startLine(m_nvr, 40, StreamType_Extra)));

        // The end stops the blinking after the tail.  The tail is read as
        // the map takes the end (a probe after the page's own slot), not by
        // polling: it lasts less than a loaded machine may stall.
        std::optional<bool> tailAtTheEnd;
        // Receivers of a signal are called in the order they were connected, so the probe sees the
        // item just after the page has handled the end. The optional tells "not arrived yet" from
        // "tail not running". The probe is declared after it and so destroyed first, which cuts
        // the connection before the captured variable goes.
        QObject probe;
        connect(CGlobalLogic::Instance(), &CGlobalLogic::alarmInfo, &probe,
                [&](Kestrin_LogInfo) { tailAtTheEnd = item->blinkTail().isActive(); });
        QCOMPARE(KestrinSim_RaiseAlarm(m_nvr, 40, type, endWord, 0), 1);
        QTRY_VERIFY_WITH_TIMEOUT(tailAtTheEnd.has_value(), 5000);
        QVERIFY(*tailAtTheEnd);
        // The alarm stops counting as soon as its end is taken, while the blink tail is still
        // running.
        QCOMPARE(page->mapView()->currentScene()->alarmCount(), 0);

        // The page manager's "close all previews" reaches the map.
        CFuncWidgetManager::Instance()->closeAlarmPreviewFrame();
        QVERIFY(page->mapView()->previewFrames().size() == 1); // a page the manager did not make
        // The manager does not know a page built by newPage(), so the page is told directly.
        // mapTileEndToEnd() covers a page that the manager made.
        page->closeAllPopWidget();
        QVERIFY(page->mapView()->previewFrames().isEmpty());
    }

    // A preview maximised and dismissed with Escape comes back with the
    // camera's next alarm at its normal size, its title bar saying so: the
    // first press of maximise maximises it, on the main stream.
    void aPreviewOpenedAgainIsAsItsTitleBarSays()
    {
        seedMaps();
        auto page = newPage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Null both when there is no frame and when the frame is hidden, so it serves as the wait
        // condition and as the way to fetch the frame.
        const auto previewShown = [&page] {
            CMapPreviewFrame *frame = page->mapView()->previewFrames().value(0);
            return frame && frame->isVisible() ? frame : nullptr;
        };
        QCOMPARE(KestrinSim_RaiseAlarm(m_nvr, 40, AlarmType_Motion, 0, 0), 1);
        QTRY_VERIFY_WITH_TIMEOUT(previewShown(), 5000);
        CMapPreviewFrame *frame = previewShown();
        const QSize normal = frame->size();
        const QRect whole = frame->screen()->availableGeometry();
        QTest::mouseClick(frame->titleBar()->maxNormalButton(), Qt::LeftButton);
        QVERIFY(frame->titleBar()->isMaximized());
        QCOMPARE(frame->geometry(), whole);
        QTest::keyClick(frame, Qt::Key_Escape);
        QTRY_VERIFY(!frame->isVisible());

        // Motion starts with 0 and ends with 1. The first alarm is still on, so it is ended before
        // the next start, which then counts as a new alarm.
        QCOMPARE(KestrinSim_RaiseAlarm(m_nvr, 40, AlarmType_Motion, 1, 0), 1);
        QCOMPARE(KestrinSim_RaiseAlarm(m_nvr, 40, AlarmType_Motion, 0, 0), 1);
        QTRY_VERIFY_WITH_TIMEOUT(previewShown(), 5000);
        // Fetched again, because nothing here promises that the second alarm reuses the same frame
        // object.
        frame = previewShown();
        QCOMPARE(frame->size(), normal);
        QVERIFY(!frame->titleBar()->isMaximized());
        // The first maximise may have left a main stream start on record. With the calls cleared,
        // the one found below can only come from this click.
        KestrinSim_ClearWindowCalls(-1);
        QTest::mouseClick(frame->titleBar()->maxNormalButton(), Qt::LeftButton);
        QCOMPARE(frame->geometry(), whole);
        QVERIFY(frame->titleBar()->isMaximized());
        QVERIFY(MapTest::windowCalls(frame->libraryWindow()).contains(MapTest::startLine(m_nvr, 40, StreamType_Main)));
        page->closeAllPopWidget();
    }

    // A device removed from the list takes its previews with it.
    void aRemovedDevicesPreviewCloses()
    {
        seedMaps();
        // A device of its own, because the removal below is real and the other tests still need
        // the NVR.
        const long door = MapTest::addNamedDevice("10.0.0.30", QStringLiteral("Door"));
        QVERIFY(door > 0);
        {
            // The camera is added to the seeded file through a second document, saved before the
            // page is built and reads it.
            CMapDocument doc;
            QVERIFY(doc.load(mapXml()));
            CMapDocument::placeElement(doc.findMap("1"), CMapDocument::newCamera(CMapDocument::channelKey(door, 0)),
                                       QPointF(200, 100));
            QVERIFY(doc.save());
        }
        auto page = newPage();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        QCOMPARE(KestrinSim_RaiseAlarm(door, 0, AlarmType_Motion, 0, 0), 1);
        // Removing the device may delete the frame. The guarded pointer then turns null, and the
        // wait below accepts a deleted frame as well as a hidden one.
        QPointer<CMapPreviewFrame> frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = page->mapView()->previewFrames().value(0)) && frame->isVisible(), 5000);
        QCOMPARE(frame->id(), CMapDocument::channelKey(door, 0));

        QCOMPARE(CGlobalLogic::Instance()->removeDevice(door), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!frame || !frame->isVisible(), 5000);
        QVERIFY(page->mapView()->previewFrames().isEmpty());
    }

    void subMapsAndLinks()
    {
        seedMaps();
        auto page = newPage();
        page->onViewItemLClicked(mapModel()->item(1)->index());
        QCOMPARE(page->mapView()->currentMapId(), QStringLiteral("3"));
        // "Add Map" of the view's context menu: a map below the current one.
        QSignalSpy result(page.get(), &CEMapWidget::setAddMapResult);
        // Calls the slot directly with South as the parent, so no dialog is involved. A map that
        // is added raises no setAddMapResult; a refusal raises it with 0.
        page->onMapAdded(QStringLiteral("3"), picture(), QStringLiteral("Cellar"), QPoint(40, 50));
        QVERIFY(result.isEmpty());
        QCOMPARE(childTexts(1), QStringList({"Gate:1", "Cellar"}));
        QStandardItem *cellar = mapModel()->item(1)->child(1);
        QCOMPARE(cellar->data(IDRole).toString(), QStringLiteral("4"));
        QCOMPARE(cellar->data(MyDataRolePosX).toUInt(), 40u);
        // A sub-map shows up twice: as a link item with its id in the parent's scene, and as a
        // scene of its own, which becomes the current one.
        QVERIFY(page->mapView()->scene("3")->item("4"));
        QVERIFY(page->mapView()->scene("4"));
        QCOMPARE(page->mapView()->currentMapId(), QStringLiteral("4"));

        // A name that exists is refused and the dialog hears of it.
        page->onMapAdded(QString(), picture(), QStringLiteral("North"), QPoint());
        // North is refused although the new map would have no parent. The signal still counts one
        // entry in all, so the success above sent nothing.
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.at(0).at(0).toInt(), 0);
        QCOMPARE(TestSeam::recordedNotices().last(), QStringLiteral("Map name is exist!"));

        // Double-clicking a link item shows that map and selects its row.
        page->onViewItemDoubleClicked(QStringLiteral("2"));
        QCOMPARE(page->mapView()->currentMapId(), QStringLiteral("2"));
        QCOMPARE(page->mapTree()->currentIndex().data(IDRole).toString(), QStringLiteral("2"));
    }

    void previewSwitchIsKeptPerUser()
    {
        {
            auto page = newPage();
            auto *box = page->findChild<QCheckBox *>(QStringLiteral("checkBoxShowPriviewWhenAlarm"));
            QCOMPARE(box->text(), QStringLiteral("Show Priview When Alarm"));
            QVERIFY(box->isChecked());
            // Showing the default must not write it; the file appears only once the operator
            // changes the switch.
            QVERIFY(!QFileInfo::exists(userFolder() + QStringLiteral("/config.ini")));
            QTest::mouseClick(box, Qt::LeftButton);
            QVERIFY(!box->isChecked());
        }
        const QByteArray ini = MapTest::readFile(userFolder() + QStringLiteral("/config.ini"));
        QVERIFY2(ini.contains("[Monitor]") && ini.contains("ShowPriviewWhenAlarm=false"), ini.constData());
        // The first page is gone by now, so the second can only know the choice from config.ini.
        auto again = newPage();
        QVERIFY(!again->showPreviewWhenAlarm());
    }

    void renameFollowsFirstLevelRowsOnly()
    {
        seedMaps();
        auto page = newPage();
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_nvr, &info) > 0);
        // Only this copy carries the new name, and only the page receives it. The library still
        // calls the device Gate, which later tests expect in their rows.
        std::strcpy(info.name, "NewName");
        page->onUpdateDeviceInfo(info);
        QCOMPARE(childTexts(0).first(), QStringLiteral("NewName:1"));
        // South's camera is a direct child of a top map and is renamed. Hall's camera lies one
        // level deeper, under North, and keeps its text.
        QCOMPARE(childTexts(1), QStringList({"NewName:1"}));
        // Below a map below a map the old text stays.
        QCOMPARE(mapModel()->item(0)->child(4)->child(0)->text(), QStringLiteral("Gate:2"));
    }

    void removedDeviceLeavesEveryMap()
    {
        seedMaps();
        auto page = newPage();
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_nvr, &info) > 0);
        // The copy is handed over as logged out. The device stays in the library, so the tests
        // that follow can still use it.
        info.loginHandle = 0;
        page->onDeviceRemoved(info);
        const QByteArray xml = MapTest::readFile(mapXml());
        // The quotes make only a whole attribute value match, not part of a longer key. Channel 1
        // stands on Hall, so this also proves that sub-maps are cleaned.
        for (int c : {0, 1, 40, 63})
            QVERIFY2(!xml.contains("\"" + CMapDocument::channelKey(m_nvr, c).toLatin1() + "\""), xml.constData());
        QVERIFY(xml.contains("\"" + CMapDocument::channelKey(m_nvr, 64).toLatin1() + "\""));
        QCOMPARE(childTexts(0), QStringList({"Gate:65", "Hall"}));
        QCOMPARE(childTexts(1), QStringList());
    }

    void removeFromTheTreeTakesTheCameraOffEveryMap()
    {
        seedMaps();
        auto page = newPage();
        // The right click picks the row that the remove action works on; the action itself is
        // given no row, so the order of these calls matters.
        page->onViewItemRClicked(mapModel()->item(0)->child(0)->index());
        page->treeMenu()->close();
        page->removeAction()->trigger();
        const QByteArray key = "\"" + CMapDocument::channelKey(m_nvr, 0).toLatin1() + "\"";
        QVERIFY(!MapTest::readFile(mapXml()).contains(key));
        // North goes from five rows to four. South held only this channel and ends up empty,
        // though the click was made on North.
        QCOMPARE(childTexts(0).size(), 4);
        QCOMPARE(childTexts(1), QStringList());
    }

    // A map file that cannot be read is named in a notice with the copy kept
    // beside it, and nothing is ever written over it.
    void damagedMapFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addRow("cut") << QByteArray("<MapInfo><Maps><Map id=\"1\" name=\"North\"");
        QTest::addRow("nested too deep") << "<MapInfo><Maps>" + QByteArray("<Map>").repeated(5000)
                                                + QByteArray("</Map>").repeated(5000) + "</Maps></MapInfo>";
        // The length is given because the seventh byte is zero, where a plain C string would end.
        // Seven bytes up to and including it plus the seven of "garbage" make 14.
        QTest::addRow("random bytes") << QByteArray("\x01\xff<\x80\x02>\x00garbage", 14);
    }
    void damagedMapFileChangesNothing()
    {
        QFETCH(QByteArray, damaged);
        FancyMessageBox::Instance()->hide(); // what an earlier function left fading
        QDir().mkpath(userFolder());
        // init() leaves these copies alone, and one from an earlier data row would upset the count
        // of exactly one below.
        for (const QString &old : QDir(userFolder()).entryList({"map.xml.damaged-*"}, QDir::Files))
            QVERIFY(QFile::remove(userFolder() + QLatin1Char('/') + old));
        {
            // The block closes the file, so all bytes are on disk before the page reads them.
            QFile f(mapXml());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(damaged);
        }
        auto page = newPage();
        QCOMPARE(mapModel()->rowCount(), 0);
        QVERIFY(page->mapView()->sceneIds().isEmpty());
        const QStringList copies = QDir(userFolder()).entryList({"map.xml.damaged-*"}, QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(MapTest::readFile(userFolder() + QLatin1Char('/') + copies.first()), damaged);
        // Told in a box that stays until the operator acknowledges it (the
        // paths are too long to read on a fading notice).
        QVERIFY(!FancyMessageBox::Instance()->isVisible());
        // The copy's file name picks out the notice about this damage; it must appear once and
        // also name the original path.
        const QStringList told = ZorvikTest::acknowledgedNotices().filter(copies.first());
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(mapXml()), qPrintable(told.first()));
        // An alarm, a removal, a rename and a drop each look up or change maps when the file is
        // readable. With none loaded they must all pass without saving, which the byte comparison
        // after them checks.
        page->onEmapAlarm([this] {
            Kestrin_LogInfo alarm{};
            alarm.lDevID = m_nvr;
            alarm.subType = 1;
            return alarm;
        }());
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_nvr, &info) > 0);
        page->onDeviceRemoved(info);
        page->onUpdateDeviceInfo(info);
        QMimeData payload;
        payload.setData(QStringLiteral("id"), "5_0");
        dropOn(page->mapView(), &payload, QPoint(50, 50));
        QCOMPARE(MapTest::readFile(mapXml()), damaged);
        QCOMPARE(mapModel()->rowCount(), 0);
        // Reading the same damage again keeps no second copy.
        QCOMPARE(QDir(userFolder()).entryList({"map.xml.damaged-*"}, QDir::Files), copies);
    }

    void reloadOfADamagedFileClearsTheView()
    {
        seedMaps();
        auto page = newPage();
        page->onViewItemLClicked(mapModel()->item(0)->index());
        // Each map has a scene, nested or not: North, Hall and South.
        QCOMPARE(page->mapView()->sceneIds().size(), 3);
        const QByteArray damaged = "<MapInfo><Maps><Map id=";
        {
            QFile f(mapXml());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(damaged);
        }
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(m_ipc, &info) > 0);
        // The IPC stands on no seeded map, so the cleared view and tree come from reading the file
        // again, not from taking a camera off.
        page->onDeviceRemoved(info);
        QVERIFY(page->mapView()->sceneIds().isEmpty());
        QVERIFY(!page->mapView()->currentScene());
        QCOMPARE(mapModel()->rowCount(), 0);
        // Nothing of the freed tree is reached, and the file stays as it was.
        Kestrin_LogInfo alarm{};
        alarm.lDevID = m_nvr;
        alarm.nChannel = 40;
        alarm.subType = AlarmType_Motion;
        page->onEmapAlarm(alarm);
        page->mapView()->updateItem(CMapDocument::channelKey(m_nvr, 0), QStringLiteral("x"));
        page->mapView()->removeItem(CMapDocument::channelKey(m_nvr, 0));
        QCOMPARE(MapTest::readFile(mapXml()), damaged);
    }

    void channelDragsCarryTheChannelKey()
    {
        auto page = newPage();
        QStringList carried;
        // The runner is handed the finished drag, so its payload can be read without a mouse. It
        // captures a local list and is reset in cleanup().
        CEMapWidget::setDragRunner([&carried](QDrag *drag) { carried << QString::fromLatin1(drag->mimeData()->data("id")); });
        CModelManager *models = CModelManager::Instance();
        QStandardItem *channel = models->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 2);
        QStandardItem *nvr = models->findDeviceItem(ModelType_DeviceTreeNormal, m_nvr);
        QStandardItem *ipc = models->findDeviceItem(ModelType_DeviceTreeNormal, m_ipc);
        QVERIFY(channel && nvr && ipc);
        // The arguments name the NVR each time, yet the key follows the row clicked last. Three
        // rows give two drags: the channel row carries its own key, the NVR's device row starts
        // none, and the IPC's device row carries its channel 0.
        for (QStandardItem *row : {channel, nvr, ipc}) {
            page->onChannelItemLClicked(row->index());
            page->onChannelDraged(m_nvr, 0, 0);
        }
        QCOMPARE(carried, QStringList({CMapDocument::channelKey(m_nvr, 2), CMapDocument::channelKey(m_ipc, 0)}));
        // Other trees start no map drag.
        page->onChannelDraged(m_nvr, 0, 3);
        QCOMPARE(carried.size(), 2);
    }

    void userFolderStaysInsideTheUsersFolder()
    {
        const QString name = QStringLiteral("../../outside");
        if (CGlobalLogic::Instance()->addUser(name, QStringLiteral("pw"), 0x3ff) <= 0)
            QSKIP("the library refuses such a user name");
        QCOMPARE(CGlobalLogic::Instance()->userLogin(name, QStringLiteral("pw"), 0, nullptr), 1);
        {
            auto page = newPage();
            // Canonical paths have ".." and links resolved, so the prefix test compares real
            // places. The slash added below keeps a sibling such as "users2" from passing. A file
            // that does not exist gives an empty path and fails the check.
            const QString users = QDir(m_world.path() + QStringLiteral("/data/users")).canonicalPath();
            const QString file = QFileInfo(page->document()->path()).canonicalFilePath();
            QVERIFY2(file.startsWith(users + QLatin1Char('/')), qPrintable(file));
            // Appended unchanged to data/users, the name would lead two levels up, to "outside" in
            // the world's folder. The next line looks one level higher still.
            QVERIFY(!QFileInfo::exists(m_world.path() + QStringLiteral("/outside")));
            QVERIFY(!QFileInfo::exists(QFileInfo(m_world.path()).dir().path() + QStringLiteral("/outside")));
        }
        // The page is already destroyed here. The tests' paths are fixed to admin, so the login
        // has to go back before the next test.
        QCOMPARE(CGlobalLogic::Instance()->userLogin(QStringLiteral("admin"), QString(), 0, nullptr), 1);
    }

    void mapTileEndToEnd()
    {
        CZorvikMainWidget w(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        w.resize(1400, 900);
        w.show();
        QAbstractButton *tile = ZorvikTest::homeButton(w.homeWidget(), QStringLiteral("Map"));
        QVERIFY(tile);
        // Opened through the tile, the page is made by the page manager, unlike those from
        // newPage(). The last check of this test depends on it.
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(w.tabBar()->hasTab(Widget_Map));
        auto *page = qobject_cast<CEMapWidget *>(w.currentPage());
        QVERIFY(page);
        QVERIFY(QFileInfo::exists(userFolder() + QStringLiteral("/map.xml")));
        QVERIFY(QFileInfo(userFolder() + QStringLiteral("/maps")).isDir());

        // Add Map: the picture through the file seam, the name in the dialog.
        TestSeam::queueFileChoices({picture()});
        answerAddMap(QStringLiteral("North"));
        page->addMapAction()->trigger();
        QCOMPARE(topTexts(), QStringList({"North"}));
        QCOMPARE(page->mapView()->currentMapId(), QStringLiteral("1"));

        // A channel of "All Channels" dragged onto the map in edit mode.
        page->mapView()->setEditble(true);
        CEMapView *view = page->mapView();
        // The runner drops at once, while the drag still holds its payload. The point is in
        // viewport coordinates, not a position on the map.
        CEMapWidget::setDragRunner([view](QDrag *drag) { dropOn(view, drag->mimeData(), QPoint(200, 150)); });
        QStandardItem *channel = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_nvr, 0);
        QVERIFY(channel);
        // As a press on the row does: current row, its device and channel.
        page->channelTree()->currentIndexChanged(channel->index());
        page->channelTree()->getCurrentIndexData(channel->index());
        page->channelTree()->startDrag();
        QCOMPARE(childTexts(0), QStringList({"Gate:1"}));
        QVERIFY(MapTest::readFile(mapXml()).contains("id=\"" + CMapDocument::channelKey(m_nvr, 0).toLatin1() + "\""));

        // Outside edit mode a double click on the camera previews it.
        page->mapView()->setEditble(false);
        // Makes sure that the stream start found below comes from the double click.
        KestrinSim_ClearWindowCalls(-1);
        CMapLabelItem *item = qobject_cast<CMapLabelItem *>(view->currentScene()->item(CMapDocument::channelKey(m_nvr, 0)));
        QVERIFY(item);
        // The item's centre is taken through the scene to viewport coordinates, because the camera
        // need not be centred on the drop point and the view may be scrolled or scaled.
        const QPoint at = view->mapFromScene(item->mapToScene(item->boundingRect().center()));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY_WITH_TIMEOUT(MapTest::windowCalls(1024).contains(MapTest::startLine(m_nvr, 0, StreamType_Extra)), 5000);

        // The manager's "close all previews" closes the map's too.
        QCOMPARE(view->previewFrames().size(), 1);
        // The manager made this page, so its call reaches the map and closes the preview without
        // closeAllPopWidget().
        CFuncWidgetManager::Instance()->closeAlarmPreviewFrame();
        QVERIFY(view->previewFrames().isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// below, after the class.
ZORVIK_TEST(tst_CEMapWidget)

} // namespace tst_cemapwidget_cpp
#include "tst_cemapwidget.moc"
