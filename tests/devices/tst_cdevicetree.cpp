/*
 * Drives CDeviceTree through its context menus, mouse events and filter field and checks the
 * signals it emits, with devices served by the simulated library. initTestCase logs in once, adds
 * a group and five devices and marks one recorder channel as playing; the tests share these
 * models, and each builds its own tree with makeTree, which cleanup destroys. As the models
 * outlive a test, one that alters a check state or a channel status puts it back. Ids are known
 * only at run time, so the tables name items by keys and ids by negative placeholders, which
 * itemOf and resolve translate when a row runs.
 */
#include "testregistry.h"

#include "devicemodelfixture.h"

#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "liveview/filterwidget.h"
#include "shell/cmessagebox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

namespace tst_cdevicetree_cpp {

using namespace DeviceModelFixture;

namespace {
// Both lie among the recorder's four analogue channels, 0 to 3, and so have a source; the channel
// without a camera is 5. initTestCase reports the first as playing, and the second stays idle
// throughout.
constexpr int kPlayingChannel = 3;
constexpr int kIdleChannel = 2;

// Differs from the fixture's addDevice in giving the device a display name of its own, on which
// the filter and ordering tests rely. The id comes back even when the wait runs out, so a positive
// id proves that the device was added, not that it is connected.
long addNamed(long group, const char *address, const QString &name, int vendor = DeviceVendor_Qelt)
{
    const int id = CGlobalLogic::Instance()->addDevice(group, DeviceLoginType_Addr, address, kPort, {}, "admin", "",
                                                       name, vendor, 0, 0, 0);
    if (id > 0) {
        (void)QTest::qWaitFor(
            [id] {
                // Looked up anew on each poll, because the item may not exist yet when the first
                // poll runs.
                const QStandardItem *item = models()->findDeviceItem(ModelType_DeviceTreeNoChannel, id);
                return item && item->data(CommandRole).toInt() == 1;
            },
            kWaitMs);
    }
    return id;
}

// Finds a signal by its text, so that one table column can name signals with different parameters.
// The signature is normalised first, as the lookup wants Qt's exact spelling. Gives null for an
// unknown signal; the caller owns the spy.
QSignalSpy *spyOn(QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
    return index < 0 ? nullptr : new QSignalSpy(object, meta->method(index));
}

// Keeps the order of the menu. A separator would show up as an empty string, so the expected lists
// also state that there is none.
QStringList texts(const QMenu *menu)
{
    QStringList list;
    for (const QAction *action : menu->actions())
        list << action->text();
    return list;
}

// Matches the whole text and gives the first hit, or null when the menu lacks the entry.
QAction *actionNamed(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Runs `answer` on the message box once it shows; the static call meanwhile
// runs its own event loop.
void whenBoxShown(std::function<void(CMessageBox *)> answer)
{
    // Has to be armed before the action is triggered, since the trigger does not return until the
    // box is closed. The timer then polls from inside the box's own event loop.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<CMessageBox *>(w);
            if (box && box->isVisible()) {
                // Stopped before answering, so that an event loop run by the answer cannot fire it
                // again and answer twice. It is deleted later, not at once, because its own
                // timeout is still being handled here.
                timer->stop();
                timer->deleteLater();
                answer(box);
                return;
            }
        }
    });
    timer->start();
}
} // namespace

// The device tree: menus by tree type and item, commands, clicks and
// double-clicks, checks, ordering and filtering, on the shared models.
class tst_CDeviceTree : public QObject
{
    Q_OBJECT
    Session m_session;
    // Ids handed out by the gateway, set once in initTestCase. The analogue recorder goes into
    // this added group, the other four devices into the default group, whose id is 0.
    long m_group = 0;
    long m_recorder = 0;
    long m_camera = 0;
    long m_other = 0;
    long m_analogue = 0;
    long m_offline = 0;
    std::unique_ptr<CDeviceTree> m_tree;

    void makeTree(int type)
    {
        m_tree = std::make_unique<CDeviceTree>(nullptr, DeviceTreeType(type));
        // Clicks are aimed at rectangles asked from the view, so the tree needs a known size and
        // must be on screen before a test uses it.
        m_tree->resize(300, 800);
        m_tree->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tree.get()));
    }
    CDeviceTreeView *view() const { return m_tree->treeView(); }

    // The items the tables name.
    QStandardItem *itemOf(const QString &key, int modelType = ModelType_DeviceTreeNormal) const
    {
        // The same device has a separate item in each model, so an index fits only a view on the
        // model it was looked up in. An unknown key gives null, which indexOf turns into an
        // invalid index.
        CModelManager *m = models();
        if (key == "default group")
            return m->findGroupItem(modelType, 0);
        if (key == "other group")
            return m->findGroupItem(modelType, m_group);
        if (key == "recorder")
            return m->findDeviceItem(modelType, m_recorder);
        if (key == "camera")
            return m->findDeviceItem(modelType, m_camera);
        if (key == "other vendor")
            return m->findDeviceItem(modelType, m_other);
        if (key == "not connected")
            return m->findDeviceItem(modelType, m_offline);
        if (key == "idle channel")
            return m->findChannelItem(modelType, m_recorder, kIdleChannel);
        if (key == "playing channel")
            return m->findChannelItem(modelType, m_recorder, kPlayingChannel);
        return nullptr;
    }
    QModelIndex indexOf(const QString &key, int modelType = ModelType_DeviceTreeNormal) const
    {
        const QStandardItem *item = itemOf(key, modelType);
        return item ? item->index() : QModelIndex();
    }
    // Placeholders in expected arguments: -1001 recorder, -1002 camera,
    // -1003 not connected, -1004 other group, -1005 the idle channel's text.
    QVariantList resolve(QVariantList args) const
    {
        // Works on a copy, so the table row keeps its placeholders. They lie far below -1, which
        // the signals use for "no channel", so real arguments such as -1, 0 and 1 fall through to
        // the default case. Texts are passed over by the type check.
        for (QVariant &arg : args) {
            if (arg.typeId() != QMetaType::Int)
                continue;
            switch (arg.toInt()) {
            case -1001: arg = QVariant::fromValue(m_recorder); break;
            case -1002: arg = QVariant::fromValue(m_camera); break;
            case -1003: arg = QVariant::fromValue(m_offline); break;
            case -1004: arg = QVariant::fromValue(m_group); break;
            case -1005: arg = itemOf("idle channel")->text(); break;
            default: break;
            }
        }
        return args;
    }
    // The tables hold int where the signals carry long, so both sides are compared as text: an int
    // 0 and a long 0 both become "0".
    static QStringList asStrings(const QVariantList &args)
    {
        QStringList list;
        for (const QVariant &v : args)
            list << v.toString();
        return list;
    }
    // 60 pixels in from the row's left edge lands on the text and not on the check box, which
    // checkChange hits at 10 pixels.
    QPoint textPoint(const QModelIndex &index) const
    {
        const QRect rect = view()->visualRect(index);
        return QPoint(rect.left() + 60, rect.center().y());
    }
    // A widget double-click as the platform delivers it: a click, then the
    // double-click event and its release.
    void doubleClickOn(const QModelIndex &index)
    {
        // Computed once, so that all the events hit the same spot even if the first click moves
        // the view.
        const QPoint pos = textPoint(index);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(view()->viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, pos);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_group = CGlobalLogic::Instance()->addGroup("Outdoor");
        QVERIFY(m_group > 0);
        // The group reaches the model some time after addGroup returns, and the analogue recorder
        // is placed in it further down.
        QTRY_VERIFY_WITH_TIMEOUT(models()->findGroupItem(ModelType_DeviceTreeNormal, m_group), kWaitMs);
        // The names matter later: "cam" must match IPCAM and Camera 1 but not Recorder or Gate,
        // and the default group must sort into a known order.
        m_recorder = addNamed(0, kRecorder, "Recorder");
        m_camera = addNamed(0, kCamera, "IPCAM");
        m_other = addNamed(0, kYuShi, "Gate", DeviceVendor_YuShi);
        m_analogue = addNamed(m_group, kAnalogue, "Camera 1");
        // The catalogue has no device at this address, so waiting for a connection would use up
        // the whole time limit.
        m_offline = addDevice(0, kUnreachable, 0, 0, 0, "", false);
        QVERIFY(m_recorder > 0 && m_camera > 0 && m_other > 0 && m_analogue > 0 && m_offline > 0);
        // Channel items come after the connection itself. The two waits cover both models in use:
        // the normal one for the recorder and the selection one for the last of the analogue
        // recorder's four channels.
        QTRY_VERIFY_WITH_TIMEOUT(itemOf("playing channel"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(models()->findChannelItem(ModelType_DeviceTreeSelect, m_analogue, 3), kWaitMs);
        // Let the connections and their first answers settle before states are set.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        // Tells the models that stream 0 of this channel is playing, without opening a stream. The
        // state lasts for the whole class; the "Close" entry, the ticked main stream and the
        // closing double-click depend on it.
        models()->onRealPlayStarted(m_recorder, kPlayingChannel, 0);
        QCOMPARE(itemOf("playing channel")->data(MyDataRolePlayStatus).toInt(), 1);
    }
    void cleanupTestCase()
    {
        // The tree goes first, because it shows models that stop() destroys.
        m_tree.reset();
        removeAllDevices();
        m_session.stop();
    }
    // Runs after each table row, so no earlier tree stays attached to the shared models while the
    // next one is tested.
    void cleanup() { m_tree.reset(); }

    // The tree types split between two models. The types listed second use the selection model,
    // whose items checkChange ticks; the others share the normal model, where play states are
    // shown.
    void construction_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("modelType");
        for (int type : {0, 3, 7, 8, 9})
            QTest::addRow("type %d", type) << type << int(ModelType_DeviceTreeNormal);
        for (int type : {1, 2, 4, 5, 6})
            QTest::addRow("type %d", type) << type << int(ModelType_DeviceTreeSelect);
    }
    void construction()
    {
        QFETCH(int, type);
        QFETCH(int, modelType);
        makeTree(type);
        QCOMPARE(m_tree->objectName(), QString("DeviceTreeFrame"));
        QCOMPARE(m_tree->treeType(), DeviceTreeType(type));
        QCOMPARE(view()->model(), model(modelType));
        QCOMPARE(view()->treeType(), type);
        QCOMPARE(view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(view()->indentation(), 15);
        QVERIFY(view()->isHeaderHidden());
        // The mouse tests need the devices of the default group visible without opening it first.
        QVERIFY(view()->isExpanded(indexOf("default group", modelType)));
        // The scaled height is cut to a whole number, not rounded: a scale of 1.5 would give 37.
        QCOMPARE(m_tree->filterWidget()->height(), int(25 * CMainIni::GetGuiScale()));
    }

    // Entries are compared in full and in order, so adding, removing or moving a menu entry means
    // changing the matching rows here.
    void contextMenu_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("entries");
        const QStringList groupTail{"AscendingOrder", "DescendingOrder", "Sync all device System Time",
                                    "Auto Realplay Main Stream", "Auto Realplay Sub Stream"};
        // Both groups share these five entries; the default group lacks "Remove" and "Edit Group
        // Name", which an added group has in front of them.
        QTest::newRow("default group") << 0 << "default group" << groupTail;
        QTest::newRow("other group") << 0 << "other group"
                                     << (QStringList{"Remove", "Edit Group Name"} + groupTail);
        QTest::newRow("connected recorder, vendor 0")
            << 0 << "recorder"
            << QStringList{"OpenAll By Main Stream", "OpenAll By Sub Stream", "CloseAll Channels",
                           "Edit Device Name", "Reboot Device", "Sync The System Time", "Talk", "Config",
                           "Reset Config", "Logout", "Delete Device"};
        // The same list as for vendor 0 but without "Talk".
        QTest::newRow("connected recorder, other vendor")
            << 0 << "other vendor"
            << QStringList{"OpenAll By Main Stream", "OpenAll By Sub Stream", "CloseAll Channels",
                           "Edit Device Name", "Reboot Device", "Sync The System Time", "Config",
                           "Reset Config", "Logout", "Delete Device"};
        QTest::newRow("connected camera")
            << 0 << "camera"
            << QStringList{"Main Stream", "Extra Stream", "Reboot Device", "Edit Device Name",
                           "Sync The System Time", "Talk", "Config", "Reset Config", "Logout",
                           "Delete Device"};
        // Without a connection neither streams nor settings are offered, whatever kind of device
        // it would turn out to be.
        QTest::newRow("not connected") << 0 << "not connected" << QStringList{"Login", "Delete Device"};
        QTest::newRow("idle channel") << 0 << "idle channel" << QStringList{"Main Stream", "Extra Stream", "Talk"};
        QTest::newRow("playing channel")
            << 0 << "playing channel" << QStringList{"Main Stream", "Extra Stream", "Close", "Talk"};
        // The tour tree offers the two streams for a channel or a camera and nothing for a
        // recorder or a group. Even a playing channel gets no "Close" there.
        QTest::newRow("tour: channel") << 7 << "playing channel" << QStringList{"Main Stream", "Extra Stream"};
        QTest::newRow("tour: camera") << 7 << "camera" << QStringList{"Main Stream", "Extra Stream"};
        QTest::newRow("tour: recorder") << 7 << "recorder" << QStringList{};
        QTest::newRow("tour: group") << 7 << "default group" << QStringList{};
        QTest::newRow("configuration tree") << 8 << "recorder" << QStringList{};
        QTest::newRow("record plan tree") << 9 << "idle channel" << QStringList{};
    }
    void contextMenu()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QStringList, entries);
        makeTree(type);
        const QModelIndex index = indexOf(key);
        QVERIFY(index.isValid());
        // The caller owns the menu that createContextMenu returns.
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(index));
        QCOMPARE(texts(menu.get()), entries);
        // Making the menu also makes its item the current one. onCommand later acts on the item
        // that the last menu was made for, as commandsOnInvalidItemAreDropped shows.
        QCOMPARE(m_tree->currentIndex(), index);
    }

    // The channel plays stream 0, so in the live tree "Main Stream" is ticked and "Extra Stream"
    // is not. The tour tree leaves both unticked for the same playing channel.
    void streamEntriesShowPlayState_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("mainChecked");
        QTest::addColumn<bool>("subChecked");
        QTest::newRow("playing main") << 0 << "playing channel" << true << false;
        QTest::newRow("not playing") << 0 << "idle channel" << false << false;
        QTest::newRow("tour tree never checks") << 7 << "playing channel" << false << false;
    }
    void streamEntriesShowPlayState()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(bool, mainChecked);
        QFETCH(bool, subChecked);
        makeTree(type);
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf(key)));
        QAction *main = actionNamed(menu.get(), "Main Stream");
        QAction *sub = actionNamed(menu.get(), "Extra Stream");
        QVERIFY(main && sub);
        QVERIFY(main->isCheckable() && sub->isCheckable());
        QCOMPARE(main->isChecked(), mainChecked);
        QCOMPARE(sub->isChecked(), subChecked);
    }

    // Each row names the item, the entry, the one signal expected and its arguments. The signals
    // carry the device or group id first; the default group is 0.
    void menuCommands_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("open all main") << "recorder" << "OpenAll By Main Stream" << QByteArray("playDevice(long,int)")
                                       << QVariantList{-1001, 0};
        QTest::newRow("open all sub") << "recorder" << "OpenAll By Sub Stream" << QByteArray("playDevice(long,int)")
                                      << QVariantList{-1001, 1};
        QTest::newRow("close all") << "recorder" << "CloseAll Channels" << QByteArray("stopDevice(long)")
                                   << QVariantList{-1001};
        QTest::newRow("reboot") << "recorder" << "Reboot Device" << QByteArray("rebootDevice(long)")
                                << QVariantList{-1001};
        QTest::newRow("sync time") << "recorder" << "Sync The System Time" << QByteArray("synDeviceTime(long)")
                                   << QVariantList{-1001};
        // The second argument is the channel to talk to: -1 addresses a recorder as a whole, a
        // camera counts as its channel 0, and a channel sends its own number.
        QTest::newRow("talk to recorder") << "recorder" << "Talk" << QByteArray("talk(long,int)")
                                          << QVariantList{-1001, -1};
        QTest::newRow("talk to camera") << "camera" << "Talk" << QByteArray("talk(long,int)")
                                        << QVariantList{-1002, 0};
        QTest::newRow("talk to channel") << "idle channel" << "Talk" << QByteArray("talk(long,int)")
                                         << QVariantList{-1001, kIdleChannel};
        QTest::newRow("reset") << "recorder" << "Reset Config" << QByteArray("resetConfig(long)")
                               << QVariantList{-1001};
        QTest::newRow("own config") << "recorder" << "Config" << QByteArray("config(long)") << QVariantList{-1001};
        QTest::newRow("logout") << "recorder" << "Logout" << QByteArray("logoutDevice(long)") << QVariantList{-1001};
        QTest::newRow("login") << "not connected" << "Login" << QByteArray("loginDevice(long)")
                               << QVariantList{-1003};
        // Device, channel and stream, where 0 is main and 1 is extra. The last argument is 1 from
        // the menu and 0 from a double-click, as the doubleClick rows show.
        QTest::newRow("main stream") << "idle channel" << "Main Stream" << QByteArray("realPlay(long,int,int,int)")
                                     << QVariantList{-1001, kIdleChannel, 0, 1};
        QTest::newRow("extra stream") << "idle channel" << "Extra Stream"
                                      << QByteArray("realPlay(long,int,int,int)")
                                      << QVariantList{-1001, kIdleChannel, 1, 1};
        QTest::newRow("camera stream") << "camera" << "Extra Stream" << QByteArray("realPlay(long,int,int,int)")
                                       << QVariantList{-1002, 0, 1, 1};
        QTest::newRow("close") << "playing channel" << "Close" << QByteArray("stopRealPlay(long,int)")
                               << QVariantList{-1001, kPlayingChannel};
        QTest::newRow("remove group") << "other group" << "Remove" << QByteArray("removeGroup(long)")
                                      << QVariantList{-1004};
        QTest::newRow("group time") << "default group" << "Sync all device System Time"
                                    << QByteArray("syncDeviceTimeByGroup(long)") << QVariantList{0};
        QTest::newRow("group main") << "other group" << "Auto Realplay Main Stream"
                                    << QByteArray("autoRealPlayByGroup(long,int)") << QVariantList{-1004, 0};
        QTest::newRow("group sub") << "default group" << "Auto Realplay Sub Stream"
                                   << QByteArray("autoRealPlayByGroup(long,int)") << QVariantList{0, 1};
    }
    void menuCommands()
    {
        QFETCH(QString, key);
        QFETCH(QString, entry);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        makeTree(0);
        const std::unique_ptr<QSignalSpy> spy(spyOn(m_tree.get(), signal.constData()));
        // A null spy means that the signature in the table matches no signal of the tree.
        QVERIFY(spy);
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf(key)));
        QAction *action = actionNamed(menu.get(), entry);
        QVERIFY(action);
        // The signal is emitted before trigger() returns, so the count can be checked at once
        // without waiting.
        action->trigger();
        QCOMPARE(spy->count(), 1);
        QCOMPARE(asStrings(spy->at(0)), asStrings(resolve(args)));
    }

    void otherVendorConfigOpensItsWebPage()
    {
        makeTree(0);
        QList<QUrl> opened;
        // Replaces the real opener, so no browser starts and the address can be compared. The
        // lambda refers to a local list, which is fine as long as the tree is not used again;
        // cleanup destroys it after this test.
        m_tree->setUrlOpener([&opened](const QUrl &url) { opened << url; });
        QSignalSpy config(m_tree.get(), &CDeviceTree::config);
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf("other vendor")));
        actionNamed(menu.get(), "Config")->trigger();
        QCOMPARE(opened, QList<QUrl>{QUrl(QString("http://") + kYuShi)});
        // The web page takes the place of the config signal, which must not be emitted as well.
        QCOMPARE(config.count(), 0);
    }

    void commandsOnInvalidItemAreDropped()
    {
        makeTree(0);
        QSignalSpy spy(m_tree.get(), &CDeviceTree::rebootDevice);
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf("recorder")));
        QAction *reboot = actionNamed(menu.get(), "Reboot Device");
        // Making a menu for an invalid index replaces the recorder as the target of commands,
        // while the first menu and its action stay alive.
        m_tree->createContextMenu(QModelIndex())->deleteLater();
        // Called directly with the older action: it still carries a real command, but there is no
        // item left to apply it to, so no signal may come.
        m_tree->onCommand(reboot);
        QCOMPARE(spy.count(), 0);
    }

    void alarmOutputCommand()
    {
        makeTree(0);
        QSignalSpy spy(m_tree.get(), &CDeviceTree::devAlarmOut);
        // Needed for its side effect alone: it makes the recorder the target of the command below.
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf("recorder")));
        QAction action;
        // The output number travels as an offset on the command value: AlarmOut + 2 must arrive as
        // output 2. The recorder's menu has no such entry here, so the action is made by hand.
        action.setData(int(DeviceTreeCommand_AlarmOut) + 2);
        m_tree->onCommand(&action);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<long>(), m_recorder);
        QCOMPARE(spy.at(0).at(1).toInt(), 2);
    }

    void removingAsksFirst()
    {
        makeTree(0);
        QString asked;
        // Armed before the trigger below, which blocks until the box is answered. By the time it
        // returns, the question has been stored and "No" clicked.
        whenBoxShown([&asked](CMessageBox *box) {
            asked = box->text();
            box->buttons().at(1)->click(); // "No"
        });
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf("not connected")));
        actionNamed(menu.get(), "Delete Device")->trigger();
        QCOMPARE(asked, QString("Are you sure to remove device:dev %1 ?").arg(kUnreachable));
        // After "No" the device must still be in the model.
        QVERIFY(itemOf("not connected"));
    }

    // An empty signal means that none of the four watched signals may be emitted. In the live tree
    // a double-click closes a playing channel, opens an idle one on the main stream and logs a
    // disconnected device in; a connected recorder gives nothing.
    void doubleClick_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        QTest::newRow("live: playing channel closes") << 0 << "playing channel"
                                                      << QByteArray("stopRealPlay(long,int)")
                                                      << QVariantList{-1001, kPlayingChannel};
        QTest::newRow("live: idle channel opens main") << 0 << "idle channel"
                                                       << QByteArray("realPlay(long,int,int,int)")
                                                       << QVariantList{-1001, kIdleChannel, 0, 0};
        QTest::newRow("live: camera opens main") << 0 << "camera" << QByteArray("realPlay(long,int,int,int)")
                                                 << QVariantList{-1002, 0, 0, 0};
        QTest::newRow("live: not connected logs in") << 0 << "not connected" << QByteArray("loginDevice(long)")
                                                     << QVariantList{-1003};
        QTest::newRow("live: connected recorder") << 0 << "recorder" << QByteArray() << QVariantList{};
        // Unlike the live tree, the tour tree opens the channel although it is already playing.
        QTest::newRow("tour: playing channel opens") << 7 << "playing channel"
                                                     << QByteArray("realPlay(long,int,int,int)")
                                                     << QVariantList{-1001, kPlayingChannel, 0, 0};
        // The third argument is the text of the channel item; a camera is added as channel 0 with
        // an empty text.
        QTest::newRow("record plan: channel") << 9 << "idle channel"
                                              << QByteArray("addDeviceToRecordPlan(long,int,QString)")
                                              << QVariantList{-1001, kIdleChannel, -1005};
        QTest::newRow("record plan: camera") << 9 << "camera"
                                             << QByteArray("addDeviceToRecordPlan(long,int,QString)")
                                             << QVariantList{-1002, 0, ""};
        QTest::newRow("record plan: recorder") << 9 << "recorder" << QByteArray() << QVariantList{};
        QTest::newRow("alarm set tree") << 3 << "idle channel" << QByteArray() << QVariantList{};
    }
    void doubleClick()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        makeTree(type);
        // All four are watched in each row, so a wrong signal beside the expected one is caught
        // too.
        const char *all[] = {"realPlay(long,int,int,int)", "stopRealPlay(long,int)", "loginDevice(long)",
                             "addDeviceToRecordPlan(long,int,QString)"};
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char *s : all)
            spies.emplace_back(spyOn(m_tree.get(), s));
        const QModelIndex index = indexOf(key);
        QVERIFY(index.isValid());
        doubleClickOn(index);
        for (size_t i = 0; i < spies.size(); ++i) {
            // Compares the characters of the signature, not the pointers, since one side is a
            // QByteArray.
            const bool expected = signal == all[i];
            // One command for the whole gesture: the plain click that comes before the
            // double-click must not cause a second one.
            QCOMPARE(spies[i]->count(), expected ? 1 : 0);
            if (expected)
                QCOMPARE(asStrings(spies[i]->at(0)), asStrings(resolve(args)));
        }
    }

    void doubleClickOnChannelWithoutSourceDoesNothing()
    {
        makeTree(0);
        QStandardItem *channel = itemOf("idle channel");
        // Status 0 marks a channel without a source. The item belongs to the shared model, so the
        // change would be seen by later tests.
        channel->setData(0, MyDataRoleChannelStatus);
        QSignalSpy spy(m_tree.get(), &CDeviceTree::realPlay);
        doubleClickOn(channel->index());
        // Put back before the comparison, because a failing QCOMPARE returns at once and would
        // leave the channel without a source for the tests that follow.
        channel->setData(1, MyDataRoleChannelStatus);
        QCOMPARE(spy.count(), 0);
    }

    // A click reports device and channel. A recorder gives -1 as channel and a camera 0. Groups
    // have no device to report and give 0 and -1, and so does a device that is not connected,
    // instead of its own id.
    void leftClick_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QVariantList>("args");
        const QByteArray clicked("channelClicked(long,int)");
        QTest::newRow("live: channel") << 0 << "idle channel" << clicked << QVariantList{-1001, kIdleChannel};
        QTest::newRow("live: recorder") << 0 << "recorder" << clicked << QVariantList{-1001, -1};
        QTest::newRow("live: camera") << 0 << "camera" << clicked << QVariantList{-1002, 0};
        QTest::newRow("live: group") << 0 << "default group" << clicked << QVariantList{0, -1};
        QTest::newRow("live: not connected") << 0 << "not connected" << clicked << QVariantList{0, -1};
        QTest::newRow("config tree: channel") << 8 << "idle channel" << clicked
                                              << QVariantList{-1001, kIdleChannel};
        // The record trees announce clicks through signals of their own; the record plan tree
        // shares the one for local records.
        QTest::newRow("device records") << 1 << "idle channel" << QByteArray("GetRecordDevice(long,int)")
                                        << QVariantList{-1001, kIdleChannel};
        QTest::newRow("local records") << 2 << "idle channel" << QByteArray("GetRecordLocal(long,int)")
                                       << QVariantList{-1001, kIdleChannel};
        QTest::newRow("record plan") << 9 << "idle channel" << QByteArray("GetRecordLocal(long,int)")
                                     << QVariantList{-1001, kIdleChannel};
    }
    void leftClick()
    {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(QByteArray, signal);
        QFETCH(QVariantList, args);
        makeTree(type);
        const std::unique_ptr<QSignalSpy> spy(spyOn(m_tree.get(), signal.constData()));
        QVERIFY(spy);
        // Types 1 and 2 show the selection model and the others here the normal one. An index from
        // the wrong model would have no rectangle in this view, and the click would miss.
        const QModelIndex index = indexOf(key, view()->model() == model(ModelType_DeviceTreeSelect)
                                                   ? ModelType_DeviceTreeSelect
                                                   : ModelType_DeviceTreeNormal);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, textPoint(index));
        QCOMPARE(spy->count(), 1);
        QCOMPARE(asStrings(spy->at(0)), asStrings(resolve(args)));
        QCOMPARE(m_tree->currentIndex(), index);
    }

    // The three alarm trees announce a changed tick; the playback tree changes the tick just the
    // same but stays silent.
    void checkChange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("announced");
        QTest::newRow("alarm source") << 4 << true;
        QTest::newRow("alarm channel linkage") << 5 << true;
        QTest::newRow("alarm output linkage") << 6 << true;
        QTest::newRow("playback") << 1 << false;
    }
    void checkChange()
    {
        QFETCH(int, type);
        QFETCH(bool, announced);
        makeTree(type);
        QStandardItem *device = models()->findDeviceItem(ModelType_DeviceTreeSelect, m_analogue);
        QVERIFY(device);
        // Collects both signals in one list, so that their sequence is checked and not just their
        // number: the table must be cleared before the new tick is reported.
        QStringList order;
        connect(m_tree.get(), &CDeviceTree::clearSourcetable, this, [&order] { order << "clear"; });
        connect(m_tree.get(), &CDeviceTree::changedCheck, this, [&order, device](const QModelIndex &index) {
            order << (index == device->index() ? "changed" : "changed elsewhere");
        });
        const QRect rect = view()->visualRect(device->index());
        // A release on its own is enough to toggle the box, and 10 pixels from the row's left edge
        // lies on it.
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(device->checkState(), Qt::Checked);
        QCOMPARE(order, (announced ? QStringList{"clear", "changed"} : QStringList{}));
        // Back to unchecked for the next row.
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(device->checkState(), Qt::Unchecked);
    }

    void dragIsRelayed()
    {
        makeTree(0);
        QSignalSpy spy(m_tree.get(), &CDeviceTree::dragStart);
        const QPoint start = textPoint(indexOf("idle channel"));
        QTest::mousePress(view()->viewport(), Qt::LeftButton, {}, start);
        // The move has to exceed Qt's drag distance, or it would still count as part of a click.
        QTest::mouseMove(view()->viewport(), start + QPoint(QApplication::startDragDistance() + 2, 0));
        QTest::mouseRelease(view()->viewport(), Qt::LeftButton, {}, start);
        // The number of announcements during the move is left open; the first one is examined.
        QVERIFY(spy.count() >= 1);
        QCOMPARE(spy.at(0).at(0).value<long>(), m_recorder);
        QCOMPARE(spy.at(0).at(1).toInt(), kIdleChannel);
        QCOMPARE(spy.at(0).at(2).toInt(), 0);
    }

    void orderingSortsOneGroup_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("names");
        // Capitals sort before lower-case letters, so the device named "dev ..." comes after
        // "Recorder" when ascending and leads the list when descending.
        QTest::newRow("descending") << "DescendingOrder"
                                    << QStringList{QString("dev %1").arg(kUnreachable), "Recorder", "IPCAM", "Gate"};
        QTest::newRow("ascending") << "AscendingOrder"
                                   << QStringList{"Gate", "IPCAM", "Recorder", QString("dev %1").arg(kUnreachable)};
    }
    void orderingSortsOneGroup()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, names);
        makeTree(0);
        const std::unique_ptr<QMenu> menu(m_tree->createContextMenu(indexOf("default group")));
        actionNamed(menu.get(), entry)->trigger();
        // Reads the children of the default group alone. The sorting changes the shared model and
        // is not undone, so later tests must not count on an order of rows.
        QStandardItem *group = itemOf("default group");
        QStringList seen;
        for (int r = 0; r < group->rowCount(); ++r)
            seen << group->child(r)->text();
        QCOMPARE(seen, names);
    }

    // The typed text may stand anywhere in the name, in any case. The configuration and alarm set
    // trees also hide the device of the other vendor, "Gate", even when nothing is typed.
    void filter_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QString offline = QString("dev %1").arg(kUnreachable);
        QTest::newRow("cam, any case") << 0 << "cam" << QStringList{"IPCAM", "Camera 1"};
        QTest::newRow("nothing typed") << 0 << "" << QStringList{"Recorder", "IPCAM", "Gate", offline, "Camera 1"};
        QTest::newRow("configuration tree hides other vendors")
            << 8 << "" << QStringList{"Recorder", "IPCAM", offline, "Camera 1"};
        // Three names contain an "a": IPCAM, Gate and Camera 1. Gate drops out for its vendor,
        // which leaves two.
        QTest::newRow("alarm set tree hides other vendors") << 3 << "a" << QStringList{"IPCAM", "Camera 1"};
    }
    void filter()
    {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        makeTree(type);
        if (!typed.isEmpty())
            QTest::keyClicks(m_tree->filterWidget()->editor(), typed);
        // Hiding belongs to the view while the model keeps all rows, so each row of the model is
        // checked against the view.
        QStandardItemModel *m = model(ModelType_DeviceTreeNormal);
        QStringList seen;
        for (int g = 0; g < m->rowCount(); ++g) {
            QVERIFY(!view()->isRowHidden(g, QModelIndex())); // groups stay
            const QStandardItem *group = m->item(g);
            for (int r = 0; r < group->rowCount(); ++r) {
                if (!view()->isRowHidden(r, group->index()))
                    seen << group->child(r)->text();
            }
        }
        // Both lists are sorted because the rows stand in whatever order the ordering test left
        // them.
        seen.sort();
        shown.sort();
        QCOMPARE(seen, shown);
    }

    void clearingFilterShowsAll()
    {
        makeTree(0);
        QTest::keyClicks(m_tree->filterWidget()->editor(), "zzz");
        const QStandardItem *group = itemOf("default group");
        // No device name contains "zzz", so whichever device comes first must be hidden. This
        // makes sure that the clear button has something to undo.
        QVERIFY(view()->isRowHidden(0, group->index()));
        QTest::mouseClick(m_tree->filterWidget()->clearButton(), Qt::LeftButton);
        for (int r = 0; r < group->rowCount(); ++r)
            QVERIFY(!view()->isRowHidden(r, group->index()));
    }
};

ZORVIK_TEST(tst_CDeviceTree)

} // namespace tst_cdevicetree_cpp
#include "tst_cdevicetree.moc"
