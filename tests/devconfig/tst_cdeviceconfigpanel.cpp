/*
 * Binds a device configuration window to simulated devices and checks which function buttons it
 * offers, which page it shows and where the pages' requests end up. Most tests log a device in
 * with addDevice() or take the harness's own, bind it through bindAndAnswer(), and then look at
 * the panel's groups, the page stack or the shared record CConfigPageBase::_commonInfo. Window,
 * panel and that record are reached through static access, so they are state common to the helpers
 * and the tests. Button checks have to come after the capability answer, because before it the
 * panel does not yet reflect the new binding.
 */
#include "devconfig/storage/csnapconfig.h"
#include "devconfig/storage/csnapscheduleconfig.h"
#include "devconfig/storage/aibox/caibox.h"
#include "devconfig/channels/cencodeconfig.h"
#include "devconfig/analysis/cvideoanalyseconfig.h"
#include "pageharness.h"
#include "queuedspy.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/ini/cmainini.h"
#include "core/platform/platformmetrics.h"
#include "shell/cstylemanager.h"
#include "devconfig/system/capabilityrules.h"
#include "devconfig/system/cdeviceconfigpanel.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "devconfig/system/cothertoolfunctionconfig.h"
#include "devconfig/system/cconfigtabcontainer.h"
#include "devconfig/system/standinpages.h"
#include "devconfig/channels/coutputmodeconfig.h"
#include "devconfig/network/cnetworkconfig.h"
#include "kestrinsim.h"
#include "devices/cdevicetree.h"
#include "devices/cdevicetreeview.h"
#include "devices/cdevicetreewidget.h"
#include "devices/devicemodelroles.h"
#include "shell/cbuttonpanel.h"
#include "shell/czorvikmainwidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QGroupBox>
#include <QMenu>
#include <QButtonGroup>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItem>
#include <QToolButton>
#include <QLabel>
#include <QTest>
#include <cstring>

namespace tst_cdeviceconfigpanel_cpp {

using namespace CapabilityRules;
using ZorvikTest::PageHarness;
using ZorvikTest::SimWorld;

namespace {

// Logins and the calls that cut or restore a connection use the same port, so that both mean the
// same simulated device.
constexpr int kPort = 34567;
// Three device sections, and init() compares the simulator's result with 3, so a section added
// here needs that number changed too. Tests pick the devices by address and rely on details such
// as the four analog channels of the first.
const char *const kExtraDevices = "[device]\nname = Analog DVR\naddress = 10.0.0.41\ntype = DVR\nanalog = 4\n"
                                  "alarmIn = 4\nalarmOut = 1\ncapabilities = aibox, ptz, snap, snapschedule\n"
                                  "[device]\nname = No Disk\naddress = 10.0.0.42\ntype = IPC\n"
                                  "capabilityBytes = 133, 2\n"
                                  "[device]\nname = Other Maker\naddress = 10.0.0.43\ntype = DVR\nanalog = 4\n";

CDeviceConfigWidget *window()
{
    return PageHarness::window();
}

CDeviceConfigPanel *panel()
{
    return window()->configPanel();
}

// Button ids are looked up across all four groups and the first match wins, so an id must not
// occur in two groups. An id found in none of them gives null.
QAbstractButton *button(int id)
{
    for (int g : {GroupGeneral, GroupAlarm, GroupStorage, GroupSystemTools})
        if (QAbstractButton *b = panel()->group(g)->buttons()->button(id))
            return b;
    return nullptr;
}

// Asks isHidden() and not isVisible(), because a button inside a window that is not on screen is
// never visible, whatever the panel decided about it. A missing button counts as not shown, so
// !shown(id) also holds for an id the panel does not have.
bool shown(int id)
{
    QAbstractButton *b = button(id);
    return b && !b->isHidden();
}

// The four groups are expected to switch together. Both flags start true and each group clears one
// of them, so a mixed state leaves both false and trips the assertion in builds that have it
// enabled.
bool groupsEnabled()
{
    bool all = true;
    bool none = true;
    for (int g : {GroupGeneral, GroupAlarm, GroupStorage, GroupSystemTools}) {
        all = all && panel()->group(g)->isEnabled();
        none = none && !panel()->group(g)->isEnabled();
    }
    Q_ASSERT(all || none);
    return all;
}

// Binds as the window's tree does and waits for the capability answer the
// panel takes.  A binding of a channel of a larger device may ask twice (the
// window binds the panel itself, then the tree's signal does): the panel
// takes only the answer to the last, so the first answer alone is not it.
bool bindAndAnswer(long device, int channel)
{
    // The spy has to exist before the signal is emitted, or an answer that arrives early would not
    // be recorded.
    QSignalSpy answers(window(), &CDeviceConfigWidget::updateConfig);
    emit window()->bindDeviceChannel(device, channel);
    return QTest::qWaitFor(
        [&] {
            // While a read is still pending, an answer already recorded belongs to an earlier
            // request, so the list is not even looked at.
            if (panel()->readPending())
                return false;
            // Arguments 1 and 2 must name the device and channel just bound, argument 0 must be 0
            // and argument 4 must be 1. After binding channel 2, for example, a late answer for
            // channel -1 is passed over and the wait goes on.
            for (const QList<QVariant> &a : answers)
                if (a.at(0).toInt() == 0 && a.at(1).value<long>() == device && a.at(2).toInt() == channel
                    && a.at(4).toInt() == 1)
                    return true;
            return false;
        },
        PageHarness::kWaitMs);
}

// Logs a device in and gives back its id, or 0 on failure, which callers can test with device > 0.
// The spy is made before the login starts so that a quick announcement from the other thread is
// not lost.
long addDevice(const char *address, int vendor = DeviceVendor_Qelt)
{
    // Logins are announced on the library's thread.
    QueuedSpy connected(CGlobalLogic::Instance(), &CGlobalLogic::deviceConnected);
    const int id = CGlobalLogic::Instance()->addDevice(0, DeviceLoginType_Addr, QString::fromLatin1(address), kPort,
                                                       {}, QStringLiteral("admin"), QString(),
                                                       QString::fromLatin1(address), vendor, 0, 0, 0);
    // Binding asks a logged-in device only and takes its channel counts from
    // the record its login filled in: wait until the library holds it logged
    // in and the GUI thread has heard of this device's login (other devices
    // of the world may log in meanwhile).  0 when it never logs in.
    const auto loggedIn = [&] {
        Kestrin_DeviceInfo info;
        // A record alone is not enough: the login handle in it must be positive as well, which
        // tells a finished login from a device that is merely known.
        if (CGlobalLogic::Instance()->getDeviceInfo(id, &info) <= 0 || info.loginHandle <= 0)
            return false;
        for (const QList<QVariant> &c : connected)
            if (c.at(0).value<long>() == id)
                return true;
        return false;
    };
    // A non-positive id skips the wait altogether. Otherwise the login gets six times the usual
    // harness wait before 0 is returned.
    return id > 0 && QTest::qWaitFor(loggedIn, 6 * PageHarness::kWaitMs) ? id : 0;
}

// The device models know which digital channels are connected (the test
// recorder's channel 6 is, 7 is not).
bool channelStatesKnown(long device)
{
    CModelManager *models = CModelManager::Instance();
    // Channel items start as connected: only the answer marks 7 as offline.
    const auto known = [&] {
        // Both channels are checked because 6 alone proves nothing: a channel item reads as
        // connected before any answer has come, while 7 turns to 0 through the answer.
        return models->getDecoderStatusByIDAndChannelNo(device, 6) == 1
               && models->getDecoderStatusByIDAndChannelNo(device, 7) == 0;
    };
    // Asked again now and then: on a busy machine an answer may come late.
    for (int attempt = 0; attempt < 10 && !known(); ++attempt) {
        // Each round waits at most a fifth of kWaitMs, so ten rounds take up to about twice
        // kWaitMs. The result of the wait is dropped because the loop condition and the final
        // return ask known() again.
        models->getDecoderStatusByDevice(device);
        (void)QTest::qWaitFor(known, PageHarness::kWaitMs / 5);
    }
    return known();
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. init() and cleanup() surround each test and each row, so a device added
// in one row has to be added again in the next.
class tst_CDeviceConfigPanel : public QObject
{
    Q_OBJECT
    PageHarness m_h;

private slots:
    // A failed check here keeps Qt Test from running the test function that follows, so the tests
    // can count on the harness device and the three extra ones being set up.
    void init()
    {
        QVERIFY(m_h.setUp("10.0.0.10", "secret", true));
        QCOMPARE(KestrinSim_AddDevices(kExtraDevices), 3);
    }
    void cleanup() { m_h.tearDown(); }

    void buttonsInTheirGroupsAndDisabledUntilBound()
    {
        QCOMPARE(window()->objectName(), QString("MainWidget_CDeviceConfigWidget"));
        QCOMPARE(panel()->objectName(), QString("DeviceConfigPanel"));
        // The outer index is added to GroupGeneral, so the four group constants must be
        // consecutive and in this order. With g = 2 the storage group must hold 30, 31, 32 and 53,
        // in just that sequence; a button appended elsewhere in the group fails the comparison.
        const QList<QList<int>> order{{33, 17, 18, 20, 44, 19, 21, 34},
                                      {23, 52, 22, 24, 55, 25, 26, 27, 28},
                                      {30, 31, 32, 53},
                                      {40, 41, 42, 36, 37, 38, 43}};
        const QStringList titles{"General Config", "Alarm Config", "Storage Config", "System Tool"};
        for (int g = 0; g < 4; ++g) {
            QList<int> ids;
            for (QAbstractButton *b : panel()->group(GroupGeneral + g)->buttons()->buttons())
                ids << panel()->group(GroupGeneral + g)->buttons()->id(b);
            QCOMPARE(ids, order.at(g));
            QCOMPARE(panel()->group(GroupGeneral + g)->findChild<QGroupBox *>()->title(), titles.at(g));
        }
        QCOMPARE(button(22)->whatsThis(), QString("Exception Handling"));
        // Nothing is bound yet at this point, so the groups must be disabled. Binding the whole
        // device, channel -1, enables them once the answer is in.
        QVERIFY(!groupsEnabled());
        QVERIFY(bindAndAnswer(m_h.device(), -1));
        QVERIFY(groupsEnabled());
        // The capability record is the program's.
        QCOMPARE(reinterpret_cast<char *>(CConfigPageBase::_commonInfo.deviceFunction), panel()->configBuffer());
    }

    // Channel -1 stands for the whole device, other values for a channel counted from 0. Each row
    // names just the buttons that matter to its case; ids in neither list are not checked.
    void visibilityAfterTheAnswer_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QList<int>>("shownIds");
        QTest::addColumn<QList<int>>("hiddenIds");
        QTest::newRow("camera, whole device")
            << "10.0.0.20" << -1 << QList<int>{Func_Encode, Func_Network, Func_System}
            << QList<int>{Func_CameraParam, Func_DigitalChannel, Func_ChannelMode};
        // This row and the next use one recorder from two sides: a single analog channel offers
        // PTZ but no device-wide functions such as network, and the whole device the reverse.
        QTest::newRow("analog channel 0 of a recorder")
            << "10.0.0.41" << 0 << QList<int>{Func_PTZ, Func_Encode, Func_SnapSchedule}
            << QList<int>{Func_Network, Func_System, Func_Version, Func_Exception, Func_UserManager, Func_Default,
                          Func_More, Func_AIBox, Func_Snap};
        QTest::newRow("the recorder as a whole") << "10.0.0.41" << -1
                                                 << QList<int>{Func_Network, Func_AIBox, Func_UserManager}
                                                 << QList<int>{Func_PTZ};
        QTest::newRow("no recording disk")
            << "10.0.0.42" << 0 << QList<int>{Func_CameraParam}
            << QList<int>{Func_Disk, Func_Record, Func_Snap, Func_SnapSchedule};
        // Channels 6 and 7 belong to the same recorder and differ in whether a camera is
        // connected, so the overlay button must appear for 6 and be hidden for 7.
        QTest::newRow("connected digital channel") << "10.0.0.10" << 6 << QList<int>{Func_Overlay}
                                                   << QList<int>{Func_Network};
        QTest::newRow("offline digital channel") << "10.0.0.10" << 7 << QList<int>{Func_DigitalChannel}
                                                 << QList<int>{Func_Overlay, Func_Network};
    }
    void visibilityAfterTheAnswer()
    {
        QFETCH(QString, address);
        QFETCH(int, channel);
        QFETCH(QList<int>, shownIds);
        QFETCH(QList<int>, hiddenIds);
        // The harness has already logged its own device in, so that id is reused; other addresses
        // are added and logged in first.
        const long device = address == "10.0.0.10" ? m_h.device() : addDevice(qPrintable(address));
        QVERIFY(device > 0);
        // Buttons of a digital channel depend on the connection state the models hold, so that
        // state is settled before binding. The rows on other devices do not use digital channels
        // and skip this.
        if (device == m_h.device())
            QVERIFY(channelStatesKnown(device));
        QVERIFY(bindAndAnswer(device, channel));
        // The buttons follow the answer and the channel states the models
        // hold; on a busy machine a state report may still be on its way.
        for (int id : shownIds)
            QTRY_VERIFY2_WITH_TIMEOUT(shown(id), qPrintable(QString("id %1 hidden").arg(id)), PageHarness::kWaitMs);
        for (int id : hiddenIds)
            QTRY_VERIFY2_WITH_TIMEOUT(!shown(id), qPrintable(QString("id %1 shown").arg(id)), PageHarness::kWaitMs);
    }

    // Follows a user's way into the configuration: the context menu of an ordinary tree opens the
    // window with the recorder selected, then a click in the window's own tree binds one of its
    // channels.
    void configFromADeviceTree()
    {
        CZorvikMainWidget mainWindow(nullptr, Qt::FramelessWindowHint, Zorvik_MainWidgetType_Sub);
        mainWindow.resize(1400, 900);
        mainWindow.show();
        QApplication::setActiveWindow(&mainWindow);
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        QVERIFY(channelStatesKnown(m_h.device()));

        // "Config" in an ordinary device tree.
        CDeviceTree liveTree(nullptr, DeviceTreeType_RealPlay);
        QStandardItem *nvr = CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, m_h.device());
        QVERIFY(nvr);
        // The menu is owned here and, being declared after liveTree, is destroyed before the tree
        // that created it.
        const std::unique_ptr<QMenu> menu(liveTree.createContextMenu(nvr->index()));
        QAction *config = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == "Config")
                config = a;
        QVERIFY(config);
        // Triggering the action runs its handlers at once, so the page switch and the selection
        // can be checked without waiting.
        config->trigger();
        QCOMPARE(mainWindow.currentPage(), window());
        CDeviceTree *tree = window()->treeWidget()->deviceTree();
        // Model indexes are equal only within one model, so this also shows that the window's tree
        // works on the same model as the item looked up above.
        QCOMPARE(tree->treeView()->currentIndex(), nvr->index());

        // A click on its channel 8, whose camera is not connected.
        QStandardItem *channel = CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeNormal, m_h.device(), 7);
        QVERIFY(channel);
        CDeviceTreeView *view = tree->treeView();
        // visualRect() gives an empty rectangle for an item under a collapsed parent, and one
        // outside the viewport for an item scrolled away. Without these two steps the click below
        // would miss the channel.
        view->expand(nvr->index());
        view->scrollTo(channel->index());
        QSignalSpy answers(window(), &CDeviceConfigWidget::updateConfig);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(channel->index()).center());
        // The click binds before it returns, so device and channel are checked right away; the
        // capability answer comes later and is waited for separately.
        QCOMPARE(window()->boundDevice(), m_h.device());
        QCOMPARE(window()->boundChannel(), 7);
        QVERIFY(QTest::qWaitFor([&] { return !answers.isEmpty(); }, PageHarness::kWaitMs));
        // The panel follows each of the binding's answers: look once the
        // last one is in.
        QVERIFY(KestrinSim_WaitIdle(PageHarness::kWaitMs));
        // An idle simulator may still have left answers queued for this thread. They must be
        // delivered before the buttons are looked at, or the checks would see the state from
        // before the last answer.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(!shown(Func_Overlay));
        QVERIFY(!shown(Func_Network));
        QVERIFY(shown(Func_ChannelStatus));
    }

    // Checks 25 names in 3 states for 5 scales, 375 pictures in all. A new button picture needs
    // its name added to the list, and a new scale folder the expected count of 5 raised.
    void buttonPicturesInEveryScale()
    {
        const QStringList names{"SystemConfig", "Network", "EncodeConfig", "CameraParam", "OutputMode",
                                "PTZConfig", "VersionInfo", "VideoDetect", "ExceptionHandling",
                                "AlarmInfoVideoAnalyse", "HumanMotionDetect", "FaceMotionDetect",
                                "LicensePlateDetect", "AlarmIn", "AlarmOut", "DiskManager", "RecordSettings",
                                "Pictures", "DigitalChannel", "ChannelMode", "ChannelStatus", "DeviceUserManager",
                                "Default", "MoreFunction", "AIBOX"};
        const QDir skin(QCoreApplication::applicationDirPath() + "/skin");
        const QStringList scales = skin.entryList({"default*"}, QDir::Dirs);
        QCOMPARE(scales.size(), 5);
        for (const QString &scale : scales) {
            for (const QString &name : names) {
                for (const char *state : {"_normal", "_press", "_dis"}) {
                    // For the name Network and the pressed state, the path ends in
                    // /buttons/Network_press.png below the folder of the scale.
                    const QString path = skin.filePath(scale + "/buttons/" + name + state + ".png");
                    QImage picture(path);
                    QVERIFY2(!picture.isNull(), qPrintable(path));
                    // Not an empty tile: the glyph leaves light pixels on it.
                    int light = 0;
                    // Every second pixel in both directions is sampled, about 2500 for a picture
                    // of 100 by 100. A sample counts when it is both bright and nearly opaque, so
                    // transparent white does not pass for a glyph; at least six are needed.
                    for (int y = 0; y < picture.height(); y += 2)
                        for (int x = 0; x < picture.width(); x += 2)
                            light += qGray(picture.pixel(x, y)) > 200 && qAlpha(picture.pixel(x, y)) > 200;
                    QVERIFY2(light > 5, qPrintable(path));
                }
            }
        }
    }

    // The number picks the case of the switch in the test, and the text is the name of the request
    // the bound device must have received last.
    void pagesRequestsGoToTheBoundDevice_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("sent");
        QTest::newRow("wifi search") << 0 << "SearchWifiDevices";
        QTest::newRow("push numbers cleared") << 1 << "SetDeviceConfig";
        QTest::newRow("firmware upgrade") << 2 << "StartDeviceUpgrade";
        QTest::newRow("rule snapshot with a PTZ order") << 3 << "CaptureByChannel";
    }
    void pagesRequestsGoToTheBoundDevice()
    {
        QFETCH(int, request);
        QFETCH(QString, sent);
        const long dvr = addDevice("10.0.0.41");
        QVERIFY(bindAndAnswer(dvr, 2));
        // Being static, the buffer stays valid even for an answer written after the function
        // returns. It also keeps the bytes of the previous row, hence the memset on the next line.
        static char buffer[8192];
        std::memset(buffer, 0, sizeof buffer);
        QByteArray firmware("/tmp/firmware.bin");
        // Each case emits a page's signal as the page itself would, so what is tested is the
        // window's forwarding. The casts are unchecked: the function id given to pageOf() must
        // match the page class.
        switch (request) {
        case 0:
            emit static_cast<CNetworkConfig *>(window()->pageOf(Func_Network))->emitSearchWifiDevices(buffer);
            break;
        case 1:
            emit static_cast<CNetworkConfig *>(window()->pageOf(Func_Network))->emitclearPhoneInfoNum(25, buffer, 4);
            break;
        case 2:
            emit static_cast<COtherToolFunctionConfig *>(window()->pageOf(Func_More))
                ->startUpgrade(firmware.data(), int(firmware.size()), 0);
            break;
        default:
            emit static_cast<CVideoAnalyseConfig *>(window()->pageOf(Func_VideoAnalyse))->ptzControllOrder(1, 0, 0, 4, 2);
            break;
        }
        QCOMPARE(PageHarness::lastSent(dvr), sent);
        // Lets the request finish and its queued events arrive before cleanup() takes the world
        // down.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
    }

    void bitRatesReachTheEncodePage()
    {
        const long device = addDevice("10.0.0.41");
        QVERIFY(bindAndAnswer(device, 0));
        auto *encode = static_cast<CEncodeConfig *>(window()->pageOf(Func_Encode));
        QSignalSpy rates(encode, &CEncodeConfig::updateEncodeBitRateValue);
        // The device reads the whole record it is handed: its main stream
        // of channel 0 at 1080P, quality 4.
        QByteArray record(int(sizeof(tagKestrin_EncodeMediaConfig)), '\0');
        // Fills the record with the simulator's own configuration of channel 0, since an all-zero
        // record would not describe a real stream to ask the rates for.
        QCOMPARE(KestrinSim_ReadConfigRecord(device, 0, DeviceConfig_EncodeConfig, record.data(), int(record.size())),
                 1);
        int values[32] = {};
        emit encode->getCodeStearmValue(record.data(), 0, StreamType_Main, values);
        QVERIFY(QTest::qWaitFor([&] { return !rates.isEmpty(); }, PageHarness::kWaitMs));
        QCOMPARE(rates.at(0).at(0).toInt(), int(StreamType_Main));
        // The rates travel as raw bytes of an int array. Comparing the first six entries needs at
        // least 24 bytes with four-byte ints.
        const QByteArray bytes = rates.at(0).at(1).toByteArray();
        const auto *list = reinterpret_cast<const int *>(bytes.constData());
        QCOMPARE(QList<int>(list, list + 6), QList<int>({1024, 2048, 3072, 4096, 6144, 8192}));
        // The third argument is a single rate, here the fourth entry of the list above.
        QCOMPARE(rates.at(0).at(2).toInt(), 4096);
    }

    void aPageChangesTheChannel()
    {
        // Binding channel 1 first makes the later move to channel 4 a real change.
        QVERIFY(bindAndAnswer(m_h.device(), 1));
        auto *snap = static_cast<CSnapConfig *>(window()->pageOf(Func_Snap));
        QSignalSpy changed(window(), &CDeviceConfigWidget::deviceChanged);
        QSignalSpy asked(panel(), &CConfigPageBase::getConfig);
        // The page's signal must move the whole window: its bound channel, the shared record, one
        // new read by the panel and one announcement to the pages.
        emit snap->updateConfigByChannelChanged(m_h.device(), 4);
        QCOMPARE(window()->boundChannel(), 4);
        QCOMPARE(CConfigPageBase::_commonInfo.nChannelNo, 4);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(1).toInt(), 4);
        // The same channel again is only announced.
        emit snap->updateConfigByChannelChanged(m_h.device(), 4);
        QCOMPARE(asked.count(), 1);
        QCOMPARE(changed.count(), 2);
        // The channel change has started a read, so its answer is taken in before the test ends.
        KestrinSim_WaitIdle(PageHarness::kWaitMs);
        QCoreApplication::processEvents();
    }

    void buttonsTakeTheirPictureSizeUnderTheShippedSkin()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The temporary directory holds nothing but a link to the skin, so the styles come from
        // the shipped pictures and no other file of the program directory is picked up.
        QVERIFY(QFile::link(QCoreApplication::applicationDirPath() + "/skin", dir.path() + "/skin"));
        // The cached state is dropped first, then the directory and the screen size are
        // overridden, and the styles are loaded last so that they are read under these settings.
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(dir.path());
        PlatformMetrics::setPrimaryScreenSizeOverride(QSize(1440, 900));
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        {
            // The inner scope destroys the styled panel before the overrides below it are taken
            // back.
            CDeviceConfigPanel styled;
            styled.setStyleSheet(CStyleManager::applicationStyleSheet());
            QCOMPARE(styled.appendButton(GroupStorage, "Disk Manager", "Disk Manager", QIcon(), Func_Disk,
                                         "DiskManager"),
                     int(Func_Disk));
            // Group 7 does not exist, so nothing is added and the result is -1, where a successful
            // call returns the button's id.
            QCOMPARE(styled.appendButton(7, "Nothing", "Nothing", QIcon(), 99, "DiskManager"), -1);
            // A picture name without a file is no error: the button is added with its id and, as
            // checked below, gets a size of 100 by 100.
            QCOMPARE(styled.appendButton(GroupStorage, "No Picture", "No Picture", QIcon(), 98, "NoSuchPicture"), 98);
            // The expected size is read from the picture itself, so the check holds for whichever
            // scale folder was chosen.
            const QSize picture = QImageReader(CStyleManager::styleDir + "/buttons/DiskManager_normal.png").size();
            QVERIFY(picture.isValid());
            QCOMPARE(styled.group(GroupStorage)->buttons()->button(Func_Disk)->size(), picture);
            QCOMPARE(styled.group(GroupStorage)->buttons()->button(98)->size(), QSize(100, 100));
            styled.resize(900, 600);
            styled.show();
            QVERIFY(QTest::qWaitForWindowExposed(&styled));
            // Rendering the panel must also work. grab() measures in device pixels, so the two
            // sizes agree at a device pixel ratio of 1.
            QCOMPARE(styled.grab().size(), styled.size());
        }
        PlatformMetrics::setPrimaryScreenSizeOverride({});
        CStyleManager::resetForTest();
        CMainIni::resetForTest();
    }

    void bindingTakesTheDevicesTexts()
    {
        const long camera = addDevice("10.0.0.20");
        QVERIFY(bindAndAnswer(camera, -1));
        // A reference to the shared record and not a copy, so after the second binding below the
        // same name shows the recorder's values: 8 digital channels, 4 alarm inputs and 2 outputs.
        const DeviceConfigCommonInfo &info = CConfigPageBase::_commonInfo;
        QCOMPARE(info.lDeviceID, camera);
        QCOMPARE(info.nChannelNo, -1);
        QCOMPARE(info.nDeviceType, int(DeviceType_IPC));
        QCOMPARE(info.nByChanNum, 1);
        QCOMPARE(info.cloudId(), QString("TESTSN0001"));
        QCOMPARE(info.hardware(), QString("IPC-SIM-1080"));
        QVERIFY(bindAndAnswer(m_h.device(), 2));
        QCOMPARE(info.nDigChanNum, 8);
        QCOMPARE(info.nAlarmInNum, 4);
        QCOMPARE(info.nAlarmOutNum, 2);
    }

    void fullFieldsReadNoFurther()
    {
        Kestrin_DeviceInfo device;
        // Both texts fill their arrays to the last byte with no terminating zero, the case in
        // which a reader looking for one would run on into whatever follows.
        std::memset(device.cloudSn, 'C', sizeof device.cloudSn);
        std::memset(device.sHardWare, 'H', sizeof device.sHardWare);
        device.devcType = 0x41414141; // text-like bytes right behind the serial number's copy
        // Text-like bytes right behind the hardware text's copy too.
        struct {
            DeviceConfigCommonInfo info;
            char after[16];
        } held;
        // Everything, the bytes after the record included, starts out as X, so a read that goes
        // too far shows up as extra characters in the comparison.
        std::memset(&held, 'X', sizeof held);
        held.info.bind(5, 0, device);
        // Exactly 64 characters are expected: a shorter text would mean a lost last character, a
        // longer one that the reader ran past the field.
        QCOMPARE(held.info.cloudId(), QString(64, 'C'));
        QCOMPARE(held.info.hardware(), QString(64, 'H'));
    }

    void functionButtonsShowTheirPages_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("page");
        QTest::newRow("AI box") << int(Func_AIBox) << "CAIBox";
        QTest::newRow("snapshot schedule") << int(Func_SnapSchedule) << "CSnapScheduleConfig";
        QTest::newRow("smart alert") << int(Func_SmartAlert) << "CVideoDetectConfig";
    }
    void functionButtonsShowTheirPages()
    {
        QFETCH(int, id);
        QFETCH(QString, page);
        // The window has to be on screen here, because childAt() and the simulated mouse click
        // below work on visible widgets.
        window()->resize(1400, 900);
        window()->show();
        QCOMPARE(window()->stack()->currentWidget(), panel());
        QVERIFY(bindAndAnswer(addDevice("10.0.0.41"), -1));
        QAbstractButton *b = button(id);
        QVERIFY(b);
        // The page behind the button is the subject here, so the button is shown whatever the
        // capability answer decided about it.
        b->setHidden(false);
        b->click();
        QWidget *current = window()->stack()->currentWidget();
        QCOMPARE(current->metaObject()->className(), page.toLatin1());
        // No loading overlay over it: its Cancel is what a click there hits,
        // and goes back to the panel.
        QAbstractButton *cancel = nullptr;
        // Each kind of page has its own way to hand out its Cancel button. A class that is none of
        // the three named falls to the last branch, whose cast is unchecked, so a row for another
        // kind of page needs a branch of its own.
        if (auto *box = qobject_cast<CAIBox *>(current)) {
            cancel = box->cancelButton();
        } else if (auto *snap = qobject_cast<CSnapScheduleConfig *>(current)) {
            // The schedule page may still be disabled when it opens, and a disabled page ignores
            // clicks, so its Cancel is pressed only after it is enabled.
            QTRY_VERIFY_WITH_TIMEOUT(snap->isEnabled(), PageHarness::kWaitMs);
            cancel = snap->cancelButton();
        } else if (auto *tabs = qobject_cast<CConfigTabContainer *>(current)) {
            QCOMPARE(current->objectName(), "DeviceConfigWidget_" + page);
            cancel = tabs->cancelButton();
        } else {
            QCOMPARE(current->objectName(), "DeviceConfigWidget_" + page);
            auto *standIn = static_cast<CStandInPage *>(current);
            cancel = standIn->cancelButton();
            QVERIFY(!standIn->findChild<QLabel *>("PageDisabledForwordPic")->isVisible());
        }
        // childAt() returns the topmost child at that point, so an overlay covering Cancel would
        // be found in its place. The button's geometry is relative to its parent, so this expects
        // Cancel to sit directly on the page.
        QCOMPARE(current->childAt(cancel->geometry().center()), static_cast<QWidget *>(cancel));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QCOMPARE(window()->stack()->currentWidget(), panel());
        // Showing the window again opens it on the panel.
        window()->onFunctionSelected(id);
        window()->hide();
        window()->show();
        QCOMPARE(window()->stack()->currentWidget(), panel());
    }

    void bindingAgainAndWholeDevice()
    {
        QVERIFY(bindAndAnswer(m_h.device(), 2));
        window()->onFunctionSelected(Func_System);
        QSignalSpy changed(window(), &CDeviceConfigWidget::deviceChanged);
        QSignalSpy asked(panel(), &CConfigPageBase::getConfig);
        // The slot is called directly with the binding already in force: it must announce it once
        // more, but neither read again nor leave the open page.
        window()->onBindDeviceChannel(m_h.device(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(asked.count(), 0);
        QCOMPARE(window()->stack()->currentWidget()->metaObject()->className(), "CSystemConfig");
        // Moving from a channel to the whole device does leave the page and return to the panel,
        // with -1 passed on as the channel.
        window()->onBindDeviceChannel(m_h.device(), -1);
        QCOMPARE(window()->stack()->currentWidget(), panel());
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(1).toInt(), -1);
    }

    // When the binding moves to a channel of another device, the open page decides together with
    // that device: the system page stays for the camera but not for the recorder, and the snapshot
    // page is left.
    void channelOfAnotherDevice_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("staysOnPage");
        QTest::newRow("snapshot page") << int(Func_Snap) << "10.0.0.20" << false;
        QTest::newRow("system page, camera") << int(Func_System) << "10.0.0.20" << true;
        QTest::newRow("system page, recorder") << int(Func_System) << "10.0.0.41" << false;
    }
    void channelOfAnotherDevice()
    {
        QFETCH(int, page);
        QFETCH(QString, address);
        QFETCH(bool, staysOnPage);
        // The other device is logged in before the first binding, so the later call is a plain
        // switch between two ready devices.
        const long other = addDevice(qPrintable(address));
        QVERIFY(bindAndAnswer(m_h.device(), 2));
        window()->onFunctionSelected(page);
        window()->onBindDeviceChannel(other, 0);
        // The two comparisons together pin down the result: if the page is not kept, the window
        // must be on the panel and not on some third page.
        QCOMPARE(window()->stack()->currentWidget() == window()->pageOf(page), staysOnPage);
        QCOMPARE(window()->stack()->currentWidget() == panel(), !staysOnPage);
    }

    void otherMakersDeviceStaysOnThePanel()
    {
        const long other = addDevice("10.0.0.43", DeviceVendor_DH);
        QVERIFY(other > 0);
        // A page is opened first, so that ending up on the panel shows the binding really went
        // back there.
        window()->onFunctionSelected(Func_System);
        QVERIFY(bindAndAnswer(other, 1));
        QCOMPARE(window()->stack()->currentWidget(), panel());
        // The capability answer did arrive, yet the groups stay disabled for a device added under
        // this other vendor.
        QVERIFY(!groupsEnabled());
    }

    void lostConnectionUnbindsAndComesBack()
    {
        const long dvr = addDevice("10.0.0.41");
        const long camera = addDevice("10.0.0.20");
        QVERIFY(bindAndAnswer(dvr, 3));
        QVERIFY(groupsEnabled());
        QSignalSpy changed(window(), &CDeviceConfigWidget::deviceChanged);

        // Another device's connection is none of the window's business.
        QCOMPARE(KestrinSim_CutConnection("10.0.0.20", kPort), 1);
        // Waits until the camera's tree item has lost its CommandRole value, the sign that the GUI
        // side has handled the loss. Without this the checks below would pass simply because
        // nothing had happened yet.
        QVERIFY(QTest::qWaitFor([&] { return !CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeNormal, camera)
                                                 ->data(CommandRole).toInt(); },
                                PageHarness::kWaitMs));
        QVERIFY(groupsEnabled());
        QCOMPARE(window()->boundDevice(), dvr);
        QCOMPARE(changed.count(), 0);

        QCOMPARE(KestrinSim_CutConnection("10.0.0.41", kPort), 1);
        QVERIFY(QTest::qWaitFor([] { return !groupsEnabled(); }, PageHarness::kWaitMs));
        // Losing the bound device resets the binding to 0, not just the buttons.
        QCOMPARE(window()->boundDevice(), 0L);

        QCOMPARE(KestrinSim_RestoreConnection("10.0.0.41", kPort), 1);
        // Both conditions are awaited together, since the binding and the enabled buttons need not
        // come back in the same step.
        QVERIFY(QTest::qWaitFor([&] { return window()->boundDevice() == dvr && groupsEnabled(); },
                                PageHarness::kWaitMs));
        // Channel 3 was bound before the cut, so the window must have remembered it while it had
        // no device.
        QCOMPARE(window()->boundChannel(), 3);
        QCOMPARE(CConfigPageBase::_commonInfo.nChannelNo, 3);
    }

    void snapshotsGoToTheirAsker()
    {
        QVERIFY(bindAndAnswer(m_h.device(), 2));
        QSignalSpy rule(window(), &CDeviceConfigWidget::updateRuleCapturePic);
        QSignalSpy plain(window(), &CDeviceConfigWidget::updateCapturePic);
        window()->onCatchRulePicture(3);
        QVERIFY(rule.wait(PageHarness::kWaitMs));
        // Argument 1 carries the rule the snapshot was asked for, argument 0 the path of the
        // stored picture.
        QCOMPARE(rule.at(0).at(1).toInt(), 3);
        QFile picture(rule.at(0).at(0).toString());
        QVERIFY(picture.open(QIODevice::ReadOnly));
        // A BMP file starts with the letters BM, so this shows that a picture was really written
        // to that path.
        QCOMPARE(picture.read(2), QByteArray("BM"));
        QCOMPARE(plain.count(), 0);

        // A page's own capture, without a rule, reaches the overlay page too.
        auto *overlay = static_cast<COutputModeConfig *>(window()->pageOf(Func_Overlay));
        emit overlay->capture();
        QVERIFY(plain.wait(PageHarness::kWaitMs));
        // The plain capture must not be reported as a rule snapshot as well, so that count stays
        // at 1.
        QCOMPARE(rule.count(), 1);
        QCOMPARE(overlay->lastCapturePic(), plain.at(0).at(0).toString());
        // The two snapshots use different files, so the later one does not overwrite the picture
        // the first asker was given.
        QVERIFY(plain.at(0).at(0).toString() != rule.at(0).at(0).toString());
    }

    void upgradeReportsDisableTheBoundDevicesGroups()
    {
        QVERIFY(bindAndAnswer(m_h.device(), -1));
        // The id after the bound one is not the bound device, so its upgrade report must leave the
        // groups enabled; the same report with the bound id disables them.
        emit CGlobalLogic::Instance()->updateDeviceUpgradeProgress(m_h.device() + 1, 0, 0, 0, 10, 1);
        QVERIFY(groupsEnabled());
        emit CGlobalLogic::Instance()->updateDeviceUpgradeProgress(m_h.device(), 0, 0, 0, 10, 1);
        QVERIFY(!groupsEnabled());
        // The next binding enables them again.
        QVERIFY(bindAndAnswer(m_h.device(), 1));
        QVERIFY(groupsEnabled());
    }

    void badCapabilityAnswers()
    {
        // Starts from an analog channel, with PTZ shown and network hidden, so that each later
        // step has a visible state to keep or to change.
        QVERIFY(bindAndAnswer(addDevice("10.0.0.41"), 0));
        QVERIFY(shown(Func_PTZ));
        QVERIFY(!shown(Func_Network));
        // A record of another size never reaches the panel.
        QByteArray zeros(222, '\0');
        // Handed straight to the window's slot, with the bound device and a success value, so that
        // the size of 222 is what should keep it from the panel.
        window()->onDeviceConfigUpdate(window()->boundDevice(), 0, 0, zeros.constData(), 222, 1);
        QVERIFY(shown(Func_PTZ));
        // A failed read keeps the binding's buttons.
        KestrinSim_SetConfigResult(0, 0, -3);
        TestSeam::recordNotices(true);
        QSignalSpy failed(window(), &CDeviceConfigWidget::notifyUpdateConfigResult);
        // Rebinding the whole device while its read fails shows what the binding decides by
        // itself: network and AI box appear and PTZ goes, without any capability record.
        emit window()->bindDeviceChannel(window()->boundDevice(), -1);
        QVERIFY(failed.wait(PageHarness::kWaitMs));
        QVERIFY(shown(Func_Network));
        QVERIFY(shown(Func_AIBox));
        QVERIFY(!shown(Func_PTZ));
        QVERIFY(shown(Func_SnapSchedule)); // the answer would hide it without a channel
    }
};

ZORVIK_TEST(tst_CDeviceConfigPanel)

} // namespace tst_cdeviceconfigpanel_cpp
#include "tst_cdeviceconfigpanel.moc"
