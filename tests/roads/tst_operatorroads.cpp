/*
 * Drives the real login dialog and main window with simulated mouse input and checks the results
 * in the widgets, the shared models, the simulated devices and the files on disk. The test slots
 * form one chain, run by Qt Test in the order they are declared: the first logs in, builds the
 * main window and adds a recorder, and the later ones work on that same window and recorder. Much
 * of the program's work ends after the click that started it, so its outcome is polled with a time
 * limit, while plain checks cover what must hold as soon as the click returns.
 */
#include "simworld.h"
#include "hometiles.h"
#include "testregistry.h"

#include "core/cfuncwidgetmanager.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "core/testseam.h"
#include "core/ini/cmainini.h"
#include "decoder/cdeccofingpanel.h"
#include "decoder/cdecoderdisplaybox.h"
#include "decoder/cdecoderitem.h"
#include "decoder/cinputdialog.h"
#include "decoder/qtvwallscene.h"
#include "liveview/cmyfiltertreeview.h"
#include "shell/ctitlebar.h"
#include "shell/maintabbar.h"
#include "devices/cdevicetreewidget.h"
#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "devices/upgrade/cbatchupgradewidget.h"
#include "liveview/cdisplaywidget.h"
#include "liveview/crealplaywidget.h"
#include "liveview/cvtoolbtnpanel.h"
#include "liveview/tour/ctourinfolist.h"
#include "liveview/videownd/cvideowidget.h"
#include "liveview/videownd/cvideownd.h"
#include "playback/cplaybacklistbutton.h"
#include "playback/cplaybackrecordlist.h"
#include "playback/cplaybacksearchdevice.h"
#include "playback/cplaybackwidget.h"
#include "shell/clogindlg.h"
#include "shell/czorvikmainwidget.h"
#include "shell/fancymessagebox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QGroupBox>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace tst_operatorroads_cpp {

// The operator's roads through the program as it starts: the login dialog,
// then the real main window, its home tiles and the pages they open.
class tst_OperatorRoads : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    // Null until loginThroughTheDialog() has built it; every later test checks it first, so a
    // failed login ends them with a failed check and not with a null pointer.
    std::unique_ptr<CZorvikMainWidget> m_main;
    // Holds the firmware file of the batch upgrade test and is removed with its contents when the
    // test object goes.
    QTemporaryDir m_files;
    // The id of the recorder added after the login, 0 until then. The playback, volume, device
    // list and upgrade tests all use it.
    long m_recorder = 0;
    static constexpr int kWaitMs = 10000;

    // The message box is one shared object that keeps its last text, so a wait for a text that may
    // already stand there needs it cleared first, as the volume test does.
    static QString notice() { return FancyMessageBox::Instance()->text(); }
    // Searches all descendants, not only direct children, and takes the first whose text matches
    // exactly; null if there is none.
    static QAbstractButton *buttonWithText(QWidget *parent, const QString &text)
    {
        for (QAbstractButton *b : parent->findChildren<QAbstractButton *>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
    // Clicks the home tile and returns the page it brought up.
    QWidget *openFromHome(const QString &caption)
    {
        // Each road starts from the home page, whichever page the test before left open. A missing
        // tile and a page that did not become visible both give null, which the callers'
        // qobject_cast passes on to their QVERIFY.
        m_main->onSelectedFuction(0); // the "Home" tab
        QAbstractButton *tile = ZorvikTest::homeButton(m_main->homeWidget(), caption);
        if (!tile)
            return nullptr;
        QTest::mouseClick(tile, Qt::LeftButton);
        QWidget *page = m_main->currentPage();
        return page && page->isVisible() ? page : nullptr;
    }
    // A time on one fixed day, so that the record and the search range do not depend on the day
    // the test runs.
    static QDateTime at(int h, int m = 0, int s = 0) { return QDateTime(QDate(2024, 3, 5), QTime(h, m, s)); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        // The world is set up without a login because the first test makes it through the dialog.
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::TestCatalogue | ZorvikTest::SimWorld::NoLogin));
        TestSeam::recordNotices(true);
    }
    void cleanupTestCase()
    {
        // The window goes first, while the simulated world it works with still stands. Left to the
        // member's destructor, it would go only after tearDown().
        m_main.reset();
        TestSeam::recordNotices(false);
        TestSeam::clearQueues();
        m_world.tearDown();
    }

    // Typed into the login dialog and accepted with its Login button, then
    // the main window the program shows after it.
    void loginThroughTheDialog()
    {
        CLoginDlg login;
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // The two fields are found by object name, so these names in the dialog are part of what
        // the test relies on.
        login.findChild<QLineEdit *>(QStringLiteral("UserName"))->setText(QStringLiteral("admin"));
        login.findChild<QLineEdit *>(QStringLiteral("Password"))->clear();
        QTest::mouseClick(buttonWithText(&login, QStringLiteral("Login")), Qt::LeftButton);
        // Read right after the click with no wait, so the button must accept the dialog within its
        // own click handling. A dialog not accepted still has the result 0, which is Rejected.
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(CGlobalData::_User, QStringLiteral("admin"));

        m_main = std::make_unique<CZorvikMainWidget>(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Main);
        m_main->resize(1400, 900);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        // As the program does once its main window stands.
        CGlobalLogic::Instance()->updateDeviceList();
        m_recorder = ZorvikTest::SimWorld::addDevice(0, "10.0.0.10", "secret");
        QVERIFY(m_recorder > 0);
    }

    // Search, play and download on the page the "Playback" tile opens.
    void playbackFromItsTile()
    {
        QVERIFY(m_main);
        auto *page = qobject_cast<CPlaybackWidget *>(openFromHome(QStringLiteral("Playback")));
        QVERIFY(page);
        // The tile must bring up the page the manager already hands out for this id, not a second
        // one.
        QCOMPARE(page, CFuncWidgetManager::Instance()->getFuncWidget(Widget_Playback));
        KestrinSimPace pace{0, 600, 0, 0, 0};
        KestrinSim_SetPace(&pace);
        const QDateTime now = QDateTime::currentDateTime();
        tagKestrin_RecordInfo record{};
        record.lDevID = m_recorder;
        record.nChannelNo = 0;
        record.nType = 3;
        // The only record runs from 10:00:00 to 10:59:59, in seconds since the epoch. The search
        // below covers 00:00:00 to 23:59:59 of the same day, so exactly one row is expected.
        record.stBeginTime = at(10).toSecsSinceEpoch();
        record.stEndTime = at(10, 59, 59).toSecsSinceEpoch();
        QVERIFY(KestrinSim_SetDeviceRecords(m_recorder, 0, &record, 1) > 0);
        Q_UNUSED(now)

        QStandardItem *channel = nullptr;
        // The assignment sits inside the condition so that each retry looks the item up again;
        // once the wait succeeds, channel points to the found item.
        QTRY_VERIFY_WITH_TIMEOUT(
            (channel = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeSelect, m_recorder, 0)), kWaitMs);
        channel->setCheckState(Qt::Checked);
        CPlaybackSearchDevice *panel = page->deviceSearch();
        panel->beginEdit()->setDateTime(at(0));
        panel->endEdit()->setDateTime(at(23, 59, 59));
        // The spy is in place before the click, so that a state sent during the click is recorded
        // too.
        QSignalSpy searching(page, &CPlaybackWidget::searchStateChanged);
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        // The search is over when the latest signal carries false; one that carries true keeps the
        // wait going. The isEmpty() test comes first because last() must not be called on an empty
        // list.
        QTRY_VERIFY_WITH_TIMEOUT(!searching.isEmpty() && !searching.last()[0].toBool(), kWaitMs);
        CPlaybackRecordList *list = page->listView();
        QCOMPARE(list->model()->rowCount(), 1);

        list->onDoubleClickedRow(list->model()->index(0, 3));
        int type = 0;
        QTRY_COMPARE_WITH_TIMEOUT(CGlobalLogic::Instance()->getPlaybackStaus(page->GetBaseWndID(), &type),
                                  int(PlayState_Playing), kWaitMs);

        // The row's download button is found by the id kept in the device column's item, not by
        // the row number, since the button group is keyed by that id.
        QStandardItem *row = list->model()->item(0, CPlaybackRecordList::Column_Device);
        QTest::mouseClick(list->fileButtons()->button(row->data(MyDataRolePort).toInt()), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QStringLiteral("Download Finished"), kWaitMs);
        // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
        // missing and an empty download.
        QVERIFY(QFileInfo(row->data(MyDataRoleDownloadName).toString()).size() > 0);
        // Stops the playback and unticks the channel, so that neither carries over into the tests
        // that follow.
        CGlobalLogic::Instance()->stopPlaybackByWnd(page->GetBaseWndID());
        channel->setCheckState(Qt::Unchecked);
    }

    // The live page: a channel played in a pane, the pane clicked, the
    // device's volume shown on the tool panel, the slider dragged and let go:
    // the device keeps the new volume and the operator reads "Save Success !".
    void liveVolumeOfTheActivePane()
    {
        QVERIFY(m_main);
        m_main->onSelectedFuction(Widget_Monitor1);
        auto *live = qobject_cast<CRealPlayWidget *>(m_main->currentPage());
        QVERIFY(live && live->isVisible());
        emit live->deviceTreeWidget()->realPlay(m_recorder, 0, 0, 0);
        CVideoWnd *grid = live->displayWidget()->videoWindow();
        // The first pane's parameter turns positive once the channel plays there; the clicks below
        // need that pane in use.
        QTRY_VERIFY_WITH_TIMEOUT(grid->GetWndParam(grid->GetHWND(0)) > 0, kWaitMs);
        // Once the channel's motion region is in, the active mark moves on to
        // the next pane, ready for the next channel; the operator then clicks
        // the pane that plays.
        QTRY_COMPARE_WITH_TIMEOUT(grid->GetCurrentWnd(), grid->GetHWND(1), kWaitMs);

        CVToolBtnPanel *panel = live->toolPanel();
        QWidget *pane = grid->GetVideoWidget(grid->GetHWND(0));
        QVERIFY(pane);
        // The click lands on what the operator sees in the middle: the video.
        QWidget *video = pane->childAt(pane->rect().center());
        QVERIFY(video);
        // The click goes straight to the child, so the pane's centre has to be converted to the
        // child's own coordinates.
        QTest::mouseClick(video, Qt::LeftButton, {}, video->mapFrom(pane, pane->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(panel->volumeGroup()->isVisible(), kWaitMs);
        QSlider *slider = panel->volumeSlider();
        QCOMPARE(slider->value(), 50); // the device's factory volume

        // Drag the handle to the right end and let go.
        QStyleOptionSlider option;
        // initFrom() copies only what every widget has, such as state and rectangle. Range,
        // orientation and position are set by hand, otherwise the style would place the handle for
        // a default slider.
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->value();
        option.sliderValue = slider->value();
        const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        // Pressed on the handle itself, because only then does QSlider drag; a press beside it
        // would be taken as a click on the groove.
        QTest::mousePress(slider, Qt::LeftButton, {}, handle.center());
        // A move has no button of its own, so the held left button is given in the buttons
        // argument. The handle is held at its centre, so the last pixel of the slider asks for a
        // place beyond its end and the value stops at the maximum.
        QMouseEvent move(QEvent::MouseMove, QPointF(slider->width() - 1, handle.center().y()),
                         slider->mapToGlobal(QPointF(slider->width() - 1, handle.center().y())), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
        // Cleared just before the release, so that the text awaited below can only come from this
        // save.
        FancyMessageBox::Instance()->setText({});
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, handle.center().y()));
        QCOMPARE(slider->value(), slider->maximum());
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QStringLiteral("Save Success !"), kWaitMs);

        tagKestrin_ALL_Volume stored{};
        // Read back from the simulated device rather than from the page, to show that the new
        // volume really arrived there.
        QVERIFY(KestrinSim_ReadConfigRecord(m_recorder, 0, DeviceConfig_Volume1, reinterpret_cast<char *>(&stored),
                                            int(sizeof stored)) > 0);
        QCOMPARE(stored.vVolume[0].nLeftVolume, slider->maximum());
        QCOMPARE(stored.vVolume[0].nRightVolume, slider->maximum());
        QCOMPARE(stored.vVolume[1].nLeftVolume, 50); // the other inputs as read
        CGlobalLogic::Instance()->stopDevice(m_recorder);
    }

    // "Tour Config" opens the tour groups; Add makes a stored group.
    void tourConfigFromItsTile()
    {
        QVERIFY(m_main);
        auto *page = qobject_cast<CTourInfoList *>(openFromHome(QStringLiteral("Tour Config")));
        QVERIFY(page);
        // Both counts are compared with their values before the click, so groups already present
        // do no harm: with 2 before, 3 are expected. The list and the stored groups are checked
        // separately, as either could change without the other.
        const int before = page->rootItem()->rowCount();
        const int stored = CGlobalLogic::Instance()->getTourGroupCount();
        QTest::mouseClick(page->addButton(), Qt::LeftButton);
        QCOMPARE(page->rootItem()->rowCount(), before + 1);
        QCOMPARE(CGlobalLogic::Instance()->getTourGroupCount(), stored + 1);
    }

    // "Device Manager" lists the device added after the login.
    void deviceManagerFromItsTile()
    {
        QVERIFY(m_main);
        auto *page = qobject_cast<CDeviceManagerWidget *>(openFromHome(QStringLiteral("Device Manager")));
        QVERIFY(page);
        QVERIFY(CModelManager::Instance()->findDeviceItem(ModelType_DeviceListAdded, m_recorder));
        bool shown = false;
        // The model check above shows that the recorder is listed; this one shows that the page
        // has a visible view with at least one row. Hidden views do not count.
        for (QAbstractItemView *view : page->findChildren<QAbstractItemView *>())
            shown = shown || (view->isVisible() && view->model() && view->model()->rowCount() > 0);
        QVERIFY(shown);
    }

    // "Decoder": the test decoder listed, a new scheme with it on the wall
    // saved to the user's file, its screens opened by a double-click with
    // labelled panes, and closing the box stops its previews.
    void decoderFromItsTile()
    {
        QVERIFY(m_main);
        const long decoder = ZorvikTest::SimWorld::addDevice(0, "10.0.0.80");
        QVERIFY(decoder > 0);
        auto *page = qobject_cast<CDecCofingPanel *>(openFromHome(QStringLiteral("Decoder")));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("MainWidget_CDecCofingPanel"));
        QCOMPARE(page, CFuncWidgetManager::Instance()->getFuncWidget(Widget_DecodeTVWall));
        QStandardItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNVR, decoder)),
                                 kWaitMs);
        // A filter model gives an invalid index for a row it hides, so this proves that the
        // decoder can be seen in the page's tree, not only that the source model has it.
        QVERIFY(page->decoderTree()->filterModel()->mapFromSource(row->index()).isValid());

        // The New button's dialog is modal and holds up the click until it closes. The accept is
        // therefore queued before the click and runs in the dialog's own event loop.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<CInputDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        QTest::mouseClick(page->newButton(), Qt::LeftButton);
        QVERIFY(page->saveButton()->isVisible());

        // The data comes from the model, as in a real drag from the tree. The caller owns it and
        // the events only point to it, so it must outlive both of them.
        std::unique_ptr<QMimeData> data(row->model()->mimeData({row->index()}));
        QTVWallScene *scene = page->wallScene();
        for (QEvent::Type type : {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDrop}) {
            QGraphicsSceneDragDropEvent e(type);
            e.setScenePos(QPointF(50, 60));
            e.setMimeData(data.get());
            e.setProposedAction(Qt::CopyAction);
            e.setPossibleActions(Qt::CopyAction);
            QCoreApplication::sendEvent(scene, &e);
        }
        CDecoderItem *item = scene->decoderItem(decoder);
        QVERIFY(item);
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        // The path contains the user name, so it depends on the login as admin in the first test.
        // The file is opened right after the click, so saving must be done by then.
        QFile file(CMainIni::programDir() + QLatin1String("/data/users/admin/DecoderXml.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        // The closing quote is part of the match, so id 7 is not found in devID="70". On failure
        // the whole file is printed.
        QVERIFY2(xml.contains("<WND devID=\"" + QByteArray::number(qlonglong(decoder)) + "\""), xml.constData());

        QGraphicsSceneMouseEvent click(QEvent::GraphicsSceneMouseDoubleClick);
        click.setScenePos(item->sceneBoundingRect().center());
        click.setButton(Qt::LeftButton);
        click.setButtons(Qt::LeftButton);
        QCoreApplication::sendEvent(scene, &click);
        CDecoderDisplayBox *box = page->displayBox();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->paneLabel(0), QStringLiteral("Analog Channel"));
        QCOMPARE(box->paneLabel(1), QStringLiteral("192.168.1.101:1"));

        // Stands in for showing the context menu, which would wait for a choice: it triggers
        // "Preview" itself and returns that action, or null if the menu has no such entry. It is
        // taken out again right after use, so that later menus are not answered by it.
        MainTabBar::setMenuRunner([](QMenu *menu, const QPoint &) -> QAction * {
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("Preview")) {
                    a->trigger();
                    return a;
                }
            return nullptr;
        });
        box->videoWnd()->SetActiveWnd(1);
        box->onRightMenu(box->videoWnd()->GetHWND(1));
        MainTabBar::setMenuRunner({});
        KestrinSimWindowInfo info{};
        // The simulator numbers the box's panes from kFirstWindow, so pane 1 is kFirstWindow + 1.
        // The info is looked at only when the query returned 1.
        QTRY_VERIFY_WITH_TIMEOUT(KestrinSim_GetWindowInfo(CDecoderDisplayBox::kFirstWindow + 1, &info) == 1
                                     && info.playing,
                                 kWaitMs);
        box->titleBar()->onClose();
        QVERIFY(!box->isVisible());
        // The query must still succeed here, so that a failed one is not taken for a stopped
        // preview.
        QTRY_VERIFY_WITH_TIMEOUT(KestrinSim_GetWindowInfo(CDecoderDisplayBox::kFirstWindow + 1, &info) == 1
                                     && !info.playing,
                                 kWaitMs);
    }

    // "Batch Upgrade" upgrades the ticked recorder to the end.
    void batchUpgradeFromItsTile()
    {
        QVERIFY(m_main);
        auto *page = qobject_cast<CBatchUpgradeWidget *>(openFromHome(QStringLiteral("Batch Upgrade")));
        QVERIFY(page);
        QStandardItemModel *rows = CModelManager::Instance()->getModel(ModelType_BatchUpgrade);
        const QStandardItem *first = CModelManager::Instance()->findDeviceItem(ModelType_BatchUpgrade, m_recorder);
        QVERIFY(first);
        // Ticks only the recorder's row and clears every other, since devices such as the decoder
        // of the test before must not be upgraded with it.
        for (int r = 0; r < rows->rowCount(); ++r)
            rows->item(r, UpgradeColumn_Check)->setCheckState(r == first->row() ? Qt::Checked : Qt::Unchecked);
        const QString firmware = m_files.filePath(QStringLiteral("fw.bin"));
        QFile f(firmware);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("firmware");
        // Closed before the page is given the path, so that the bytes are written out when the
        // upgrade reads the file.
        f.close();
        // Queued before the Browse click, which takes this path in place of a choice in a file
        // dialog.
        TestSeam::queueFileChoices({firmware});
        QTest::mouseClick(buttonWithText(page, QStringLiteral("Browse")), Qt::LeftButton);
        QAbstractButton *upgrade = buttonWithText(page, QStringLiteral("Upgrade"));
        QTest::mouseClick(upgrade, Qt::LeftButton);
        QCOMPARE(page->upgradeDevices(), QList<long>{m_recorder});
        // The button is enabled again when the run ends, which may take longer than the usual
        // limit. That alone does not mean success, so the row's progress text is checked after it.
        QTRY_VERIFY_WITH_TIMEOUT(upgrade->isEnabled(), 20000);
        QCOMPARE(rows->item(first->row(), UpgradeColumn_Progress)->text(), QStringLiteral("Upgrade Success"));
    }
};

ZORVIK_TEST(tst_OperatorRoads)

} // namespace tst_operatorroads_cpp
#include "tst_operatorroads.moc"
