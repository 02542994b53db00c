/*
 * Exercises the device panel widget against the shared device models and the simulated gateway
 * library. One session, one group and three devices are set up once and reused, while each test
 * builds its own panel through makePanel. The check states live in the shared
 * ModelType_DeviceTreeSelect model rather than in the panel, so cleanup has to clear them before
 * the next test. Tests drive the panel through check states, mouse events or direct slot calls,
 * then compare the signals caught by QSignalSpy and the text left in the FancyMessageBox
 * singleton.
 */
#include "testregistry.h"

#include "devicemodelfixture.h"

#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "shell/cmylistview.h"
#include "shell/fancymessagebox.h"

#include <QMenu>
#include <QToolButton>

using namespace DeviceModelFixture;

Q_DECLARE_METATYPE(QList<SELECT_CHANNEL>)

namespace {
// Turns each recorded emission into a device/channel pair, so that one QCOMPARE against resolve()
// checks number, order and content together. The spied signal must carry the device id as its
// first argument and the channel as its second.
QList<SELECT_CHANNEL> pairsOf(const QSignalSpy &spy)
{
    QList<SELECT_CHANNEL> list;
    for (const auto &args : spy)
        list.append({args.at(0).value<long>(), args.at(1).toInt()});
    return list;
}
// The message box is a singleton and init() empties its text, so an empty result means that the
// current test has raised no notice.
QString notice()
{
    return FancyMessageBox::Instance()->text();
}
} // namespace

namespace QTest {
// QCOMPARE prints mismatching lists through this specialization, for instance "(7,2) (7,5)" for
// channels 2 and 5 of device 7. QTest releases the returned text with delete[], which is why it
// has to come from qstrdup.
template <>
char *toString(const QList<SELECT_CHANNEL> &list)
{
    QStringList parts;
    for (const SELECT_CHANNEL &pick : list)
        parts << QString("(%1,%2)").arg(pick.lDeviceID).arg(pick.nChannel);
    return qstrdup(parts.join(' ').toUtf8().constData());
}
} // namespace QTest

// The device panel: tree and view list, picked channels, check changes and
// the view-project commands.
class tst_CDeviceTreeWidget : public QObject
{
    Q_OBJECT
    Session m_session;
    // Filled in by initTestCase, as are the device ids below. The recorder and the camera are
    // added to group 0, not to this group.
    long m_group = 0;
    long m_recorder = 0; // 8 channels
    long m_camera = 0;
    long m_analogue = 0; // 4 channels, in m_group
    // Rebuilt by makePanel and released in cleanup, so no panel is left watching the models when
    // the check states are reset.
    std::unique_ptr<CDeviceTreeWidget> m_panel;

    void makePanel(int type)
    {
        m_panel = std::make_unique<CDeviceTreeWidget>(nullptr, DeviceTreeType(type));
        m_panel->resize(300, 900);
        m_panel->show();
        // Visibility checks, row rectangles and mouse events all need a window that is really on
        // screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    // A negative channel asks for the device row itself. The result is null as long as the model
    // has no such row, which initTestCase relies on while it waits.
    QStandardItem *selectItem(long device, int channel = -1) const
    {
        return channel < 0 ? models()->findDeviceItem(ModelType_DeviceTreeSelect, device)
                           : models()->findChannelItem(ModelType_DeviceTreeSelect, device, channel);
    }
    // "recorder:2" checks channel 2 of the recorder, "camera" the camera,
    // "group" the analogue device's group, "analogue" that device.
    void check(const QString &what)
    {
        // Without a colon there is no second part, so value() supplies "-1" and selectItem returns
        // the device row. "recorder:2" splits into "recorder" and "2" and yields the channel row.
        const QStringList parts = what.split(':');
        QStandardItem *item = nullptr;
        if (parts[0] == "recorder")
            item = selectItem(m_recorder, parts.value(1, "-1").toInt());
        else if (parts[0] == "camera")
            item = selectItem(m_camera);
        else if (parts[0] == "analogue")
            item = selectItem(m_analogue, parts.value(1, "-1").toInt());
        else if (parts[0] == "group")
            item = models()->findGroupItem(ModelType_DeviceTreeSelect, m_group);
        // Catches both an unknown word and a row missing from the model, and prints the text that
        // was asked for.
        QVERIFY2(item, qPrintable(what));
        item->setCheckState(Qt::Checked);
    }
    // Lets data rows name devices by word although their ids are only given out by addDevice.
    // "camera:0" becomes {m_camera, 0}. The colon is required here, unlike in check(), and a word
    // other than "recorder" or "camera" means the analogue device.
    QList<SELECT_CHANNEL> resolve(const QStringList &pairs) const
    {
        QList<SELECT_CHANNEL> list;
        for (const QString &pair : pairs) {
            const QStringList parts = pair.split(':');
            const long id = parts[0] == "recorder" ? m_recorder : parts[0] == "camera" ? m_camera : m_analogue;
            list.append({id, parts[1].toInt()});
        }
        return list;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_group = CGlobalLogic::Instance()->addGroup("Outdoor");
        QVERIFY(m_group > 0);
        // The group row does not have to be there as soon as addGroup returns, so the test waits
        // for it before a device is added below it.
        QTRY_VERIFY_WITH_TIMEOUT(models()->findGroupItem(ModelType_DeviceTreeSelect, m_group), kWaitMs);
        m_recorder = addDevice(0, kRecorder);
        m_camera = addDevice(0, kCamera);
        m_analogue = addDevice(m_group, kAnalogue);
        QVERIFY(m_recorder > 0 && m_camera > 0 && m_analogue > 0);
        // The channel rows may come later than their device row. The first half of the condition
        // guards against a null item while the device is still missing.
        QTRY_VERIFY_WITH_TIMEOUT(selectItem(m_recorder) && selectItem(m_recorder)->rowCount() == 8, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(selectItem(m_analogue) && selectItem(m_analogue)->rowCount() == 4, kWaitMs);
        // Lets the simulator finish and delivers what is still queued, so that a late model change
        // does not land in the middle of the first test.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
    void cleanupTestCase()
    {
        // The panel goes first, then the devices, and the session they were added through last.
        m_panel.reset();
        removeAllDevices();
        m_session.stop();
    }
    // The text would otherwise survive from an earlier test and break the comparisons that expect
    // no notice.
    void init() { FancyMessageBox::Instance()->setText({}); }
    void cleanup()
    {
        m_panel.reset();
        // Unchecking the groups unchecks everything below them.
        QStandardItemModel *m = model(ModelType_DeviceTreeSelect);
        for (int g = 0; g < m->rowCount(); ++g) {
            // Setting a state that an item already has changes nothing and sends no signal.
            // Checking first makes the unchecking a real change even for a group that was
            // unchecked itself.
            m->item(g)->setCheckState(Qt::Checked);
            m->item(g)->setCheckState(Qt::Unchecked);
        }
    }

    // Types 0 to 9 are each covered once: 0 and 4 to 7 show the two title buttons, the others do
    // not.
    void layoutByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("titles");
        for (int type : {0, 4, 5, 6, 7})
            QTest::addRow("type %d", type) << type << true;
        for (int type : {1, 2, 3, 8, 9})
            QTest::addRow("type %d", type) << type << false;
    }
    void layoutByType()
    {
        QFETCH(int, type);
        QFETCH(bool, titles);
        makePanel(type);
        QCOMPARE(m_panel->objectName(), QString("DeviceTreeWidget"));
        QCOMPARE(m_panel->deviceTree()->objectName(), QString("DeviceProjectTable"));
        QCOMPARE(m_panel->viewList()->objectName(), QString("ViewProjectTable"));
        QCOMPARE(m_panel->devicesButton()->objectName(), QString("DeviceTreeTitleButton"));
        QCOMPARE(m_panel->devicesButton()->text(), QString("Devices"));
        QCOMPARE(m_panel->viewButton()->text(), QString("View"));
        // Whatever the type, the panel opens on the tree with the view list hidden. Only the
        // visibility of the title buttons differs, while their texts are set in either case.
        QVERIFY(m_panel->deviceTree()->isVisible());
        QCOMPARE(m_panel->devicesButton()->isVisible(), titles);
        QCOMPARE(m_panel->viewButton()->isVisible(), titles);
        QVERIFY(!m_panel->viewList()->isVisible());
    }

    // After each click exactly one of the two lists may be visible, so both are checked every
    // time.
    void titleButtonsSwitch()
    {
        makePanel(0);
        QTest::mouseClick(m_panel->viewButton(), Qt::LeftButton);
        QVERIFY(!m_panel->deviceTree()->isVisible());
        QVERIFY(m_panel->viewList()->isVisible());
        QTest::mouseClick(m_panel->devicesButton(), Qt::LeftButton);
        QVERIFY(m_panel->deviceTree()->isVisible());
        QVERIFY(!m_panel->viewList()->isVisible());
    }

    // "checked" is the order in which rows are checked, "picks" the order in which the channels
    // must be reported.
    void selectedChannels_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("picks");
        // Channel 5 is checked before channel 2 but reported after it: the result follows the
        // tree, not the order of checking.
        QTest::newRow("two channels") << QStringList{"recorder:5", "recorder:2"}
                                      << QStringList{"recorder:2", "recorder:5"};
        // A camera is checked by its device row and still counts as one pick, with channel 0.
        QTest::newRow("camera") << QStringList{"camera"} << QStringList{"camera:0"};
        QTest::newRow("whole device") << QStringList{"analogue"}
                                      << QStringList{"analogue:0", "analogue:1", "analogue:2", "analogue:3"};
        // Recorder and camera sit in group 0, ahead of the analogue device in the "Outdoor" group,
        // so the reverse order of checking must not show.
        QTest::newRow("in tree order") << QStringList{"analogue:1", "camera", "recorder:7"}
                                       << QStringList{"recorder:7", "camera:0", "analogue:1"};
    }
    void selectedChannels()
    {
        QFETCH(QStringList, checked);
        QFETCH(QStringList, picks);
        makePanel(1);
        for (const QString &what : checked)
            check(what);
        QCOMPARE(m_panel->getSelectedChannels(), resolve(picks));

        // The slot has to emit the same pairs that the getter returned, plus a single
        // noticeHasSelectedChannels(true), and must leave the message box alone.
        QSignalSpy selected(m_panel.get(), &CDeviceTreeWidget::channelSelected);
        QSignalSpy has(m_panel.get(), &CDeviceTreeWidget::noticeHasSelectedChannels);
        m_panel->onGetSelectedChannels();
        QCOMPARE(pairsOf(selected), resolve(picks));
        QCOMPARE(has.count(), 1);
        QCOMPARE(has.at(0).at(0).toBool(), true);
        QCOMPARE(notice(), QString());
    }

    // With no check set, the slot emits neither signal, not even noticeHasSelectedChannels(false).
    // The user gets the message instead.
    void nothingSelected()
    {
        makePanel(2);
        QVERIFY(m_panel->getSelectedChannels().isEmpty());
        QSignalSpy selected(m_panel.get(), &CDeviceTreeWidget::channelSelected);
        QSignalSpy has(m_panel.get(), &CDeviceTreeWidget::noticeHasSelectedChannels);
        m_panel->onGetSelectedChannels();
        QCOMPARE(selected.count(), 0);
        QCOMPARE(has.count(), 0);
        QCOMPARE(notice(), QString("Select Some Channels Please!"));
    }

    void clearingUnchecksEverything()
    {
        makePanel(1);
        // One channel, a camera and a whole device cover both partly and fully checked branches.
        check("recorder:1");
        check("camera");
        check("analogue");
        m_panel->onChangeDeviceTreeStatue(0);
        QVERIFY(m_panel->getSelectedChannels().isEmpty());
        // The list of channels alone would not reveal a device row that stayed checked or partly
        // checked.
        QCOMPARE(selectItem(m_analogue)->checkState(), Qt::Unchecked);
        QCOMPARE(selectItem(m_recorder)->checkState(), Qt::Unchecked);
    }

    // Each case starts with everything unchecked and names the one row that is clicked. The
    // expected pairs are all channels below that row, or the row's own channel.
    void checkChangeTakesWholeBranches_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("pairs");
        QTest::newRow("group") << "group" << QStringList{"analogue:0", "analogue:1", "analogue:2", "analogue:3"};
        QTest::newRow("device") << "recorder"
                                << QStringList{"recorder:0", "recorder:1", "recorder:2", "recorder:3",
                                               "recorder:4", "recorder:5", "recorder:6", "recorder:7"};
        QTest::newRow("channel") << "analogue:2" << QStringList{"analogue:2"};
        QTest::newRow("camera") << "camera" << QStringList{"camera:0"};
    }
    void checkChangeTakesWholeBranches()
    {
        QFETCH(QString, clicked);
        QFETCH(QStringList, pairs);
        makePanel(4);
        QStandardItem *item = nullptr;
        const QStringList parts = clicked.split(':');
        if (parts[0] == "group")
            item = models()->findGroupItem(ModelType_DeviceTreeSelect, m_group);
        else if (parts[0] == "recorder")
            item = selectItem(m_recorder);
        else if (parts[0] == "camera")
            item = selectItem(m_camera);
        else
            item = selectItem(m_analogue, parts[1].toInt());
        QVERIFY(item);
        QSignalSpy changed(m_panel.get(), &CDeviceTreeWidget::changedChannelCheck);
        QSignalSpy clear(m_panel.get(), &CDeviceTreeWidget::clearSourcetable);
        QSignalSpy has(m_panel.get(), &CDeviceTreeWidget::noticeHasSelectedChannels);
        CDeviceTreeView *view = m_panel->deviceTree()->treeView();
        const QRect rect = view->visualRect(item->index());
        // Only a release is sent, without a press, so the view has to react to the release itself.
        // The point lies ten pixels in from the row's left edge, at half its height.
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(clear.count(), 1);
        QCOMPARE(pairsOf(changed), resolve(pairs));
        QCOMPARE(has.count(), 1);
    }

    // The channel starts out checked, so the release on its row unchecks it and no channel
    // remains. The panel must then show the notice rather than emit changedChannelCheck.
    void checkChangeWithNothingLeft()
    {
        makePanel(5);
        QStandardItem *channel = selectItem(m_analogue, 0);
        channel->setCheckState(Qt::Checked);
        QSignalSpy changed(m_panel.get(), &CDeviceTreeWidget::changedChannelCheck);
        CDeviceTreeView *view = m_panel->deviceTree()->treeView();
        const QRect rect = view->visualRect(channel->index());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(notice(), QString("Select Some Channels Please!"));
    }

    // Selecting through onSelectDeviceChannel only moves the current row and must not look like a
    // click, whereas seleteDevice does emit channelClicked.
    void selectDeviceChannelFromOutside()
    {
        makePanel(0);
        CDeviceTreeView *view = m_panel->deviceTree()->treeView();
        QSignalSpy clicked(m_panel.get(), &CDeviceTreeWidget::channelClicked);
        m_panel->onSelectDeviceChannel(m_recorder, 4);
        const QStandardItem *channel = models()->findChannelItem(ModelType_DeviceTreeNormal, m_recorder, 4);
        QCOMPARE(view->currentIndex(), channel->index());
        // The current row for channel 0 of the camera is its device row, unlike the recorder,
        // where channel 4 has a row of its own.
        m_panel->onSelectDeviceChannel(m_camera, 0);
        QCOMPARE(view->currentIndex(), models()->findDeviceItem(ModelType_DeviceTreeNormal, m_camera)->index());
        // An id that no device has must leave the current row where it was, here on the camera.
        m_panel->onSelectDeviceChannel(987654, 0);
        QCOMPARE(view->currentIndex(), models()->findDeviceItem(ModelType_DeviceTreeNormal, m_camera)->index());
        QCOMPARE(clicked.count(), 0);

        m_panel->seleteDevice(m_recorder);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).value<long>(), m_recorder);
        // -1 stands for the device as a whole, the same convention as in selectItem.
        QCOMPARE(clicked.at(0).at(1).toInt(), -1);
    }

    void treeSignalsAreRelayed()
    {
        makePanel(0);
        QSignalSpy play(m_panel.get(), &CDeviceTreeWidget::realPlay);
        QSignalSpy login(m_panel.get(), &CDeviceTreeWidget::loginDevice);
        m_panel->deviceTree()->onDeviceOperation(DeviceTreeCommand_RealPlay_SubStream, m_recorder, 3,
                                                 Triggered_Source_RightMenu);
        m_panel->deviceTree()->onDeviceOperation(DeviceTreeCommand_Login, m_camera, 0, Triggered_Source_DoubleClick);
        QCOMPARE(play.count(), 1);
        // The sub-stream command arrives as the ordinary realPlay signal with 1 as its third
        // argument.
        QCOMPARE(play.at(0).at(2).toInt(), 1);
        QCOMPARE(login.count(), 1);
    }

    // View rows arrive as the gateway announces them; the library's answer
    // to the removal is forced, since a stored view needs playing windows.
    QModelIndex addViewRow(int id, const QString &name)
    {
        // Although it stands among the private slots, QTest does not run this helper as a test,
        // because it takes arguments.
        models()->onViewProjectAdded(id, name);
        QStandardItemModel *views = model(ModelType_ViewProjectList);
        // Relies on new views being appended. The index is not persistent, so it must be used
        // before other rows are added or removed.
        return views->index(views->rowCount() - 1, 0);
    }

    void viewProjects()
    {
        constexpr int kViewId = 4242;
        makePanel(0);
        const QModelIndex index = addViewRow(kViewId, "Lobby");
        // The list is hidden at first and has to be shown before its row rectangle is taken and
        // clicked.
        QTest::mouseClick(m_panel->viewButton(), Qt::LeftButton);
        CMyListView *list = m_panel->viewList();
        const QPoint pos = list->visualRect(index).center();

        QSignalSpy opened(m_panel.get(), &CDeviceTreeWidget::doubleClickedView);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, pos);
        // The whole series of mouse events may open the view only once, and it must report the
        // view's id, not its row.
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).toInt(), kViewId);

        QStandardItemModel *views = model(ModelType_ViewProjectList);
        const int rows = views->rowCount();
        // The caller owns the returned menu, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(m_panel->createViewMenu(index));
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().at(0)->text(), QString("Remove"));
        // A result of 1 counts as accepted, in contrast to the 0 and -1 of the refused case. The
        // row count is compared right after trigger(), so the row must be gone by the time the
        // action returns.
        KestrinSim_ForceResult("RemoveViewProject", 1, 1);
        menu->actions().at(0)->trigger();
        QCOMPARE(views->rowCount(), rows - 1);
    }

    void refusedViewRemovalKeepsRow_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -1;
    }
    void refusedViewRemovalKeepsRow()
    {
        QFETCH(int, code);
        makePanel(0);
        const QModelIndex index = addViewRow(4343, "Hall");
        QStandardItemModel *views = model(ModelType_ViewProjectList);
        const int rows = views->rowCount();
        KestrinSim_ForceResult("RemoveViewProject", code, 1);
        const std::unique_ptr<QMenu> menu(m_panel->createViewMenu(index));
        menu->actions().at(0)->trigger();
        // Stands before the comparison because a failing QCOMPARE leaves the test at once and
        // would skip it.
        KestrinSim_ForceResult("RemoveViewProject", 0, 0);
        QCOMPARE(views->rowCount(), rows);
        // The refused removal left the row in the shared model, so it is taken out by hand before
        // the next case adds its own.
        views->removeRow(index.row());
    }
};

ZORVIK_TEST(tst_CDeviceTreeWidget)
#include "tst_cdevicetreewidget.moc"
