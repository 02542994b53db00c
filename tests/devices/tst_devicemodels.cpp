/*
 * Drives the shared device models against a simulated device library and checks the resulting tree
 * items, list rows, icons and counters. Devices are added through CGlobalLogic and the fixture's
 * helpers; the library's reports and answers then travel back to CModelManager, whose items the
 * tests look up by model type, device id and channel number. What starts in the library arrives
 * later from its own thread, so those checks poll or process events, while handlers called
 * directly are checked straight away. Delays and dropped answers are set up before the request
 * they are meant for. Session, models and static counters are shared by the tests, so init()
 * zeroes two counters and cleanup() removes the devices.
 */
#include "testregistry.h"

#include "devicemodelfixture.h"

#include "core/globaldata.h"
#include "core/localtext.h"

#include <cstring>

namespace tst_devicemodels_cpp {

using namespace DeviceModelFixture;

namespace {
// A null item gives an empty list, so comparing a missing device with numbered(8) fails with a
// readable difference instead of crashing the run.
QStringList childTexts(const QStandardItem *item)
{
    QStringList texts;
    for (int r = 0; item && r < item->rowCount(); ++r)
        texts << item->child(r)->text();
    return texts;
}

// The default texts count from 1 while channel numbers count from 0: numbered(4) is Channel1 to
// Channel4, for channels 0 to 3.
QStringList numbered(int count)
{
    QStringList texts;
    for (int i = 1; i <= count; ++i)
        texts << QString("Channel%1").arg(i);
    return texts;
}

// Tells two cases apart: -1 means the model has no item for the device, 0 means the device is
// there without channels beneath it.
int childCount(int type, long id)
{
    const QStandardItem *item = models()->findDeviceItem(type, id);
    return item ? item->rowCount() : -1;
}
} // namespace

// The shared models against the simulated library: what adding, connecting,
// status reports and the answers of the devices make of them.
class tst_DeviceModels : public QObject
{
    Q_OBJECT
    Session m_session;

private slots:
    void initTestCase() { QVERIFY(m_session.start()); }
    void cleanupTestCase() { m_session.stop(); }
    // The counters are static and outlive a single test. Without this reset, absolute counts such
    // as "1 device" would depend on which tests ran before.
    void init()
    {
        CModelManager::m_nAllDevicesNum = 0;
        CModelManager::m_nOnlineNum = 0;
    }
    // Qt Test also runs this after a test that failed halfway, so devices left behind by an early
    // return do not reach the next test.
    void cleanup() { removeAllDevices(); }

    void modelsByType()
    {
        // A type outside the known models yields null, above the range as well as below it.
        QVERIFY(!models()->getModel(12));
        QVERIFY(!models()->getModel(-1));
        QVERIFY(models()->getModel(ModelType_DeviceTreeNoChannel));
        QCOMPARE(model(ModelType_DeviceListAdded)->columnCount(), int(AddedColumn_Count));
        QCOMPARE(model(ModelType_DeviceListAdded)->headerData(AddedColumn_Connect, Qt::Horizontal).toString(),
                 QString("Connect"));
        QCOMPARE(model(ModelType_BatchUpgrade)->columnCount(), int(UpgradeColumn_Count));
        QCOMPARE(model(ModelType_TourScheme)->columnCount(), 3);
        // The default group is in every tree and cannot be renamed.
        for (int type = ModelType_DeviceTreeNormal; type <= ModelType_DeviceTreeNoChannel; ++type) {
            // The loop steps through the type values, so it relies on the tree types being
            // numbered without a gap between the two ends.
            const QStandardItem *group = models()->findGroupItem(type, 0);
            QVERIFY(group);
            QCOMPARE(group->text(), QString("Default Group"));
            QVERIFY(!group->isEditable());
            // The boxes belong to the selection tree alone; in the other trees the group must not
            // show one.
            QCOMPARE(group->isCheckable(), type == ModelType_DeviceTreeSelect);
        }
        // The list of added devices is flat, so looking for a group there finds nothing, even for
        // the default group's id 0.
        QVERIFY(!models()->findGroupItem(ModelType_DeviceListAdded, 0));
    }

    // Announces the same list twice over existing rows. A reload that appended would show 4 rows
    // after the first round and 6 after the second, instead of 2.
    void reloadingTheListKeepsEachDeviceOnce()
    {
        const long a = addDevice(0, "10.1.0.1");
        const long b = addDevice(0, "10.1.0.2");
        QVERIFY(a > 0 && b > 0);
        for (int reload = 0; reload < 2; ++reload) {
            CGlobalLogic::Instance()->updateDeviceList();
            QCoreApplication::processEvents();
            QCOMPARE(model(ModelType_DeviceListAdded)->rowCount(), 2);
            QCOMPARE(CModelManager::m_nAllDevicesNum, 2);
            for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNoChannel}) {
                QCOMPARE(model(type)->rowCount(), 1); // the default group, once
                QCOMPARE(models()->findGroupItem(type, 0)->rowCount(), 2);
            }
        }
    }

    // Follows one recorder through its stages: added but not logged in, connected, its answers
    // taken in, and disconnected. The trees differ in when they show channels: the selection tree
    // has them from the start, the normal tree only while the device is connected.
    void recorderChannelsBeforeAndAfterItsConnection()
    {
        // Hold the names and decoder answers back so the connection alone is seen.
        KestrinSim_DropAnswers("GetChannelName", 1);
        // The count of 1 uses up the answer to the connection's own request; requests made later
        // in this test are answered again.
        KestrinSim_DropAnswers("GetDecoderStatus", 1);
        // Both spies exist before the device is added, so a request sent too early, before the
        // connection, would also be counted.
        QSignalSpy names(models(), &CModelManager::getChannelName);
        QSignalSpy decoder(models(), &CModelManager::getDecoderStatus);
        // Added as an 8-channel recorder of unknown kind: the device says what it is on connection.
        // The login's answer comes late: a login finished before the new
        // row is made would show the connected device at once.
        KestrinSim_SetAnswerDelay("Connect", 3000);
        const long id = addDevice(0, kRecorder, 0, DeviceType_DVR, 8, "", false);
        // Put back at once, because just the login started by addDevice is meant to be late.
        KestrinSim_SetAnswerDelay("Connect", 0);
        QVERIFY(id > 0);
        QCOMPARE(CModelManager::m_nAllDevicesNum, 1);
        // These eight channels come from the number given when adding, as the device has not
        // answered yet.
        QCOMPARE(childTexts(models()->findDeviceItem(ModelType_DeviceTreeSelect, id)), numbered(8));
        QCOMPARE(childCount(ModelType_DeviceTreeNormal, id), 0);
        QCOMPARE(childCount(ModelType_DeviceTreeNoChannel, id), 0);
        // Not even the device item is in these two trees: where it belongs is settled once the
        // device has said what kind it is.
        QCOMPARE(childCount(ModelType_DeviceTreeNVR, id), -1);
        QCOMPARE(childCount(ModelType_DeviceTreeIPCAndDVR, id), -1);
        const QStandardItem *normal = models()->findDeviceItem(ModelType_DeviceTreeNormal, id);
        QCOMPARE(iconKey(normal), iconKey("/icons/DVR_Disconnected.png"));
        // Devices can be renamed in the normal tree but not in the selection tree.
        QVERIFY(normal->isEditable());
        QVERIFY(!models()->findDeviceItem(ModelType_DeviceTreeSelect, id)->isEditable());
        QVERIFY(CGlobalData::Instance()->GetDevice(id));

        // On a device item CommandRole holds the connection state, 1 or 0. The macro repeats the
        // whole lookup at each poll, so no item pointer is kept while the tree changes.
        QTRY_COMPARE_WITH_TIMEOUT(models()->findDeviceItem(ModelType_DeviceTreeNormal, id)->data(CommandRole).toInt(), 1,
                                  kWaitMs);
        QCOMPARE(childTexts(models()->findDeviceItem(ModelType_DeviceTreeNormal, id)), numbered(8));
        QCOMPARE(childTexts(models()->findDeviceItem(ModelType_DeviceTreeSelect, id)), numbered(8));
        // This tree takes part of the recorder's channels: of eight, the first four.
        QCOMPARE(childTexts(models()->findDeviceItem(ModelType_DeviceTreeIPCAndDVR, id)), numbered(4));
        QCOMPARE(childCount(ModelType_DeviceTreeNVR, id), 0); // a recorder of type HVR
        QCOMPARE(childCount(ModelType_DeviceTreeNoChannel, id), 0);
        QCOMPARE(iconKey(models()->findDeviceItem(ModelType_DeviceTreeNormal, id)), iconKey("/icons/DVR_Connected.png"));
        const QStandardItem *channel = models()->findChannelItem(ModelType_DeviceTreeNormal, id, 6);
        QVERIFY(channel);
        // On a channel item the same CommandRole holds the id of the owning device, not a
        // connection state.
        QCOMPARE(channel->data(CommandRole).toLongLong(), qlonglong(id));
        QCOMPARE(channel->data(MyDataRoleStreamType).toInt(), 2);
        // One connection sends one request for the names and one for the decoder states. Their
        // answers are dropped, which is why the default texts are still shown above.
        QCOMPARE(names.count(), 1);
        QCOMPARE(decoder.count(), 1);

        // The next answers come: the device's own names and its camera states.
        emit CGlobalLogic::Instance()->outputModeConfigChanged(id, 0);
        models()->getDecoderStatusByDevice(id);
        // Names and decoder states are separate answers that may arrive in either order, so each
        // has its own wait before the values are compared.
        QTRY_COMPARE_WITH_TIMEOUT(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 0)->text(), QString("CAM01"),
                                  kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(models()->getDecoderStatusByIDAndChannelNo(id, 5), 0, kWaitMs);
        QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeSelect, id, 7)->text(), QString("CAM08"));
        QCOMPARE(models()->GetChannelNameByIDAndChannelNo(id, 2), QString("CAM03"));
        // A channel that does not exist still gets a name, built from its number plus one: 99
        // becomes Channel100.
        QCOMPARE(models()->GetChannelNameByIDAndChannelNo(id, 99), QString("Channel100"));
        QCOMPARE(iconKey(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 5)),
                 iconKey("/icons/Channel_NoSource.png"));
        // This icon stands for a channel without live video, not for a lost camera: channel 4
        // shows it although its decoder state, checked below, is 1. A missing source has the icon
        // checked for channel 5.
        QCOMPARE(iconKey(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 4)),
                 iconKey("/icons/Channel_Disconnected.png"));
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 0), 1);
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 4), 1);
        // Channel 8 is one past the last of the eight, and a channel without an item reads as
        // state 0.
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 8), 0);
        // Channel 5 is the one without a source, so 8 channels leave 7 online.
        QCOMPARE(CGlobalLogic::Instance()->getDevChannelOnLineNum(id), 7);

        // Disconnected: model 0 loses its channels, the selection tree keeps them.
        QVERIFY(KestrinSim_CutConnection(kRecorder, kPort) >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(models()->findDeviceItem(ModelType_DeviceTreeNormal, id)->data(CommandRole).toInt(), 0,
                                  kWaitMs);
        QCOMPARE(childCount(ModelType_DeviceTreeNormal, id), 0);
        QCOMPARE(childCount(ModelType_DeviceTreeSelect, id), 8);
        QCOMPARE(iconKey(models()->findDeviceItem(ModelType_DeviceTreeSelect, id)),
                 iconKey("/icons/DVR_Disconnected.png"));
        // Other tests log in to the same simulated recorder, so the cut is undone here.
        KestrinSim_RestoreConnection(kRecorder, kPort);
    }

    // A camera has no channel rows: its device item stands for its single channel, carrying the
    // live video marks and answering channel lookups.
    void cameraHasNoChannelsAndAsksForNoNames()
    {
        // The spies are set up before the device is added, so that the counts of 0 at the end
        // cover the connection as well.
        QSignalSpy names(models(), &CModelManager::getChannelName);
        QSignalSpy decoder(models(), &CModelManager::getDecoderStatus);
        // Without the final false argument the test counts on addDevice returning once the login
        // is done; the connected icon is checked below without waiting.
        const long id = addDevice(0, kCamera, 0, DeviceType_IPC, 1);
        QVERIFY(id > 0);
        for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect, ModelType_DeviceTreeNoChannel,
                         ModelType_DeviceTreeIPCAndDVR})
            QCOMPARE(childCount(type, id), 0);
        QCOMPARE(childCount(ModelType_DeviceTreeNVR, id), -1);
        const QStandardItem *item = models()->findDeviceItem(ModelType_DeviceTreeIPCAndDVR, id);
        QCOMPARE(iconKey(item), iconKey("/icons/IPC_Connected.png"));
        QCOMPARE(item->data(NodeSubTypeRole).toInt(), 1);
        // The channel number plays no part for a camera: even channel 3 leads to the device item
        // itself.
        QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 3),
                 models()->findDeviceItem(ModelType_DeviceTreeNormal, id));
        // The name is the default built from the channel number, not the camera's own name, since
        // no names were asked for.
        QCOMPARE(models()->GetChannelNameByIDAndChannelNo(id, 0), QString("Channel1"));
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 0), 1);
        QCOMPARE(names.count(), 0);
        QCOMPARE(decoder.count(), 0);

        // Live video marks the camera item itself.
        models()->onRealPlayStarted(id, 0, 1);
        // The pointer is kept over start and stop, so both must change the item in place and not
        // replace it.
        const QStandardItem *normal = models()->findDeviceItem(ModelType_DeviceTreeNormal, id);
        QCOMPARE(normal->data(MyDataRolePlayStatus).toInt(), 1);
        QCOMPARE(normal->data(MyDataRoleStreamType).toInt(), 1);
        QCOMPARE(iconKey(normal), iconKey("/icons/IPC_RealPlayed.png"));
        models()->onRealPlayStoped(id, 0);
        QCOMPARE(normal->data(MyDataRolePlayStatus).toInt(), 0);
        // Stopping does more than clear the play mark: the stream type goes from the 1 of the
        // started stream back to 2, the value a recorder's idle channel also has.
        QCOMPARE(normal->data(MyDataRoleStreamType).toInt(), 2);
        QCOMPARE(iconKey(normal), iconKey("/icons/IPC_Connected.png"));
    }

    // Each row gives a status code and what it must lead to: the text, its colour and the online
    // counter. Only status 1 counts as online; 0 and -7 share the red and differ in their text.
    void addedRowAndItsStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("online");
        // Connected in the default skin's online colour, a light blue that
        // reads on its dark tables (the plain blue is for the light skin).
        QTest::newRow("connected") << 1 << "Connected" << QColor(0x6C, 0xB6, 0xFF) << 1;
        QTest::newRow("offline") << 0 << "Offline" << QColor(255, 0, 0) << 0;
        QTest::newRow("wrong password") << -7 << "Invalid Password" << QColor(255, 0, 0) << 0;
    }
    // Passes a status straight to the models and follows it through the added list, the upgrade
    // list and the counters, then removes the device and checks that nothing of it stays.
    void addedRowAndItsStatus()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        QFETCH(int, online);
        // The test gives the status itself; the login is held back so the
        // new row cannot start from a finished one.
        KestrinSim_DropAnswers("Connect", 1);
        KestrinSim_SetAnswerDelay("Connect", 300);
        const long id = addDevice(0, kAnalogue, 0, DeviceType_DVR, 4, "", false);
        KestrinSim_SetAnswerDelay("Connect", 0);
        QVERIFY(id > 0);
        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        QCOMPARE(added->rowCount(), 1);
        // The text before the first report differs from the Offline shown for status 0: nothing is
        // known yet about this device.
        QCOMPARE(added->item(0, AddedColumn_Connect)->text(), QString("Not Connected"));
        QCOMPARE(added->item(0, AddedColumn_Address)->text(), QString("%1:%2").arg(kAnalogue).arg(kPort));
        QCOMPARE(added->item(0, AddedColumn_Group)->text(), QString("Default Group"));
        QCOMPARE(added->item(0, 0)->data(MyDataRoleIP).toString(), QString(kAnalogue));
        QCOMPARE(added->item(0, 0)->data(MyDataRoleNetwork).toInt(), -1);
        QCOMPARE(model(ModelType_BatchUpgrade)->item(0, UpgradeColumn_Type)->text(), QString("DVR"));

        // Created after the device was added, so it counts the signals of the status change alone.
        QSignalSpy pswd(models(), &CModelManager::updateDevicePswdStatusInfo);
        models()->onDeviceStatusChanged(id, status);
        QCOMPARE(added->item(0, AddedColumn_Connect)->text(), text);
        QCOMPARE(added->item(0, AddedColumn_Connect)->foreground().color(), colour);
        QCOMPARE(added->item(0, 0)->data(MyDataRoleStatus).toInt(), status);
        QCOMPARE(added->item(0, 0)->toolTip(), text);
        QCOMPARE(model(ModelType_BatchUpgrade)->item(0, UpgradeColumn_Status)->text(), text);
        QCOMPARE(CModelManager::m_nOnlineNum, online);
        QCOMPARE(pswd.count(), 1);
        // The same status again counts nothing twice; removal lowers the counters.
        models()->onDeviceStatusChanged(id, status);
        // The counter follows changes of state, not reports: a second status 1 leaves it at 1, and
        // a second status 0 does not pull it below 0.
        QCOMPARE(CModelManager::m_nOnlineNum, online);
        QSignalSpy removed(models(), &CModelManager::removeDevice);
        QVERIFY(CGlobalLogic::Instance()->removeDevice(id) >= 0);
        QCOMPARE(removed.count(), 1);
        // Removal takes a device off the online count only if it was counted. The connected row
        // goes from 1 to 0; the offline and wrong password rows must stay at 0 and not reach -1.
        QCOMPARE(CModelManager::m_nOnlineNum, 0);
        QCOMPARE(CModelManager::m_nAllDevicesNum, 0);
        QCOMPARE(added->rowCount(), 0);
        QCOMPARE(model(ModelType_BatchUpgrade)->rowCount(), 0);
        QVERIFY(!models()->findDeviceItem(ModelType_DeviceTreeSelect, id));
        QVERIFY(!CGlobalData::Instance()->GetDevice(id));
    }

    // Unlike the table above, the failure here comes from a real login attempt with a bad
    // password, so the text is waited for until the library's report has reached the models.
    void wrongPasswordReportedByTheLibrary()
    {
        const long id = addDevice(0, kAnalogue, 0, DeviceType_DVR, 4, "wrong", false);
        QVERIFY(id > 0);
        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        QTRY_COMPARE_WITH_TIMEOUT(added->item(0, AddedColumn_Connect)->text(), QString("Invalid Password"), kWaitMs);
        QCOMPARE(added->item(0, AddedColumn_Connect)->foreground().color(), QColor(255, 0, 0));
        QCOMPARE(CModelManager::m_nOnlineNum, 0);
    }

    // The library logs every stored device in as soon as the user logs in and
    // reports each once; at a start those reports come before the program
    // announces its device list.  The rows still show what the library holds.
    void reportsBeforeTheListIsAnnounced()
    {
        const long recorder = addDevice(0, kRecorder, 0, DeviceType_DVR, 8);
        const long camera = addDevice(0, kCamera, 0, DeviceType_IPC, 1);
        // The last argument is false because this address never connects; waiting for its login
        // would not end well.
        const long lost = addDevice(0, kUnreachable, 0, DeviceType_DVR, 4, "", false);
        QVERIFY(recorder > 0 && camera > 0 && lost > 0);
        // Nothing from the first session may still be on its way, or a late answer could be
        // mistaken for one of the new start.
        KestrinSim_WaitIdle(kWaitMs);

        // A new start: new models, the login, the library's reports, and
        // only then the program's own list.
        CModelManager::Uninstance();
        // The new models are made before the login, so they receive the reports while they have no
        // rows to apply them to. Made after it, they would miss the very case under test.
        CModelManager::Instance();
        // The reports come from the library's thread: they are taken in on
        // this thread, as the models take them.
        QObject sink;
        QList<std::pair<long, int>> reports;
        // Using sink as the context makes the function run on this thread and ends the connection
        // when sink goes, so the reference to reports is not used after the test.
        connect(CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceStatus, &sink,
                [&reports](long device, int status) { reports.append({device, status}); });
        QCOMPARE(CGlobalLogic::Instance()->userLogin("admin", "", 0, nullptr), 1);
        // Three devices were stored, one of them unreachable, and a failed login is reported like
        // a successful one; hence three reports.
        QTRY_COMPARE_WITH_TIMEOUT(reports.count(), 3, kWaitMs);
        // Gives the models the chance to handle their own queued copies of the reports before the
        // rows are made.
        QCoreApplication::processEvents();
        CGlobalLogic::Instance()->updateDeviceList();

        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        QStandardItemModel *upgrade = model(ModelType_BatchUpgrade);
        QCOMPARE(added->rowCount(), 3);
        QCOMPARE(CModelManager::m_nAllDevicesNum, 3);
        QCOMPARE(CModelManager::m_nOnlineNum, 2);
        // The expected text is taken from the status the library reported, so the test does not
        // fix which error an unreachable address gives.
        QString unreachable;
        for (const auto &[device, status] : std::as_const(reports)) {
            if (device == lost)
                unreachable = CGlobalLogic::parseError(status);
        }
        // An empty text would make the row comparison below meaningless, as a row never filled in
        // would match it.
        QVERIFY(!unreachable.isEmpty());
        const QList<std::pair<long, QString>> expected{
            {recorder, "Connected"}, {camera, "Connected"}, {lost, unreachable}};
        for (const auto &[id, text] : expected) {
            // The lookup gives the item whose row number leads to the other columns; the rows need
            // not stand in the order the devices were added.
            const QStandardItem *first = models()->findDeviceItem(ModelType_DeviceListAdded, id);
            QVERIFY(first);
            QCOMPARE(added->item(first->row(), AddedColumn_Connect)->text(), text);
            const QStandardItem *up = models()->findDeviceItem(ModelType_BatchUpgrade, id);
            QVERIFY(up);
            QCOMPARE(upgrade->item(up->row(), UpgradeColumn_Status)->text(), text);
            const QStandardItem *tree = models()->findDeviceItem(ModelType_DeviceTreeNormal, id);
            QVERIFY(tree);
            // The device that could not be reached stays at 0 in the tree as well, while the two
            // others are shown connected.
            QCOMPARE(tree->data(CommandRole).toInt(), id == lost ? 0 : 1);
        }
        // The recorder's channels are there to open, its camera tree entry too.
        QCOMPARE(childCount(ModelType_DeviceTreeNormal, recorder), 8);
        QVERIFY(models()->findDeviceItem(ModelType_DeviceTreeIPCAndDVR, camera));
        QCOMPARE(iconKey(models()->findDeviceItem(ModelType_DeviceTreeNormal, camera)),
                 iconKey("/icons/IPC_Connected.png"));

        // A report arriving after the rows changes no count.
        emit CGlobalLogic::Instance()->updateDeviceStatus(recorder, 1);
        // The recorder was counted when its row was made, so a repeated status 1 leaves 2 online
        // rather than 3.
        QCOMPARE(CModelManager::m_nOnlineNum, 2);
        QCOMPARE(childCount(ModelType_DeviceTreeNormal, recorder), 8);
    }

    // Going offline blanks the version and connection cells only in the display; the summary kept
    // by the library must still hold the version, so that it can be shown again.
    void versionOfAnOfflineDeviceIsHiddenNotErased()
    {
        const long id = addDevice(0, kRecorder, 0, DeviceType_DVR, 8);
        QVERIFY(id > 0);
        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        QTRY_COMPARE_WITH_TIMEOUT(added->item(0, AddedColumn_Version)->text(), QString("V1.2.3"), kWaitMs);
        // Set up after the version has arrived, so the single signal counted belongs to the change
        // to offline.
        QSignalSpy oem(models(), &CModelManager::updateOemDeviceStatusInfo);
        models()->onDeviceStatusChanged(id, 0);
        QCOMPARE(added->item(0, AddedColumn_Version)->text(), QString());
        QCOMPARE(added->item(0, AddedColumn_Connections)->text(), QString("0"));
        QCOMPARE(oem.count(), 1);
        // The library's own summary is left alone.
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(id, &info) > 0);
        QVERIFY(info.devStatusInfo());
        QCOMPARE(LocalText::readField(info.devStatusInfo()->cVersion), QString("V1.2.3"));

        // A record without a summary reads as no version and no connections.
        info.pDevStatusInfo = 0;
        // Only the local copy of the record lost its summary. Passing it on checks that the models
        // cope with a null summary by clearing the cells.
        models()->onUpdateDeviceInfo(info);
        QCOMPARE(added->item(0, AddedColumn_Version)->text(), QString());
        QCOMPARE(added->item(0, AddedColumn_Connections)->text(), QString("0"));
    }

    // Hands the models answers that are full to the brim or shorter than the channel list, to show
    // that reading stops at each field's end and at the answer's last entry.
    void answersAreReadWithinTheirBuffers()
    {
        // 80 channels, but an answer holds 64 names and 64 states.
        const long id = addDevice(0, kBig, 0, DeviceType_NVS, 80);
        QVERIFY(id > 0);
        QTRY_COMPARE_WITH_TIMEOUT(childCount(ModelType_DeviceTreeNormal, id), 80, kWaitMs);
        // The connection's own names and states must be in before the hand-made ones; arriving
        // later they would overwrite them.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();

        // The handler takes the buffer over and releases it, so it has to come from new[] and must
        // not be touched after the call.
        char *names = new char[CModelManager::kChannelNamesBytes];
        std::memset(names, 'N', CModelManager::kChannelNamesBytes); // no terminators anywhere
        models()->onUpdateChannelName(id, names, 1);
        // With no terminator the read has to stop at the field's 64 characters. Reading on would
        // run into the next name and, from the last entry, past the array.
        QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 0)->text(), QString(64, QChar('N')));
        QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 63)->text(), QString(64, QChar('N')));
        // Channel 64 is the 65th, the first one the answer has no name for, so it keeps its
        // default.
        QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 64)->text(), QString("Channel65"));

        char *states = new char[CModelManager::kDecoderStatusBytes]{};
        auto *all = reinterpret_cast<tagKestrin_NetDecorderChnStatusAll *>(states);
        std::strcpy(all->ChnStatusAll[0].pStatus, "connected"); // only the exact text counts
        std::strcpy(all->ChnStatusAll[1].pStatus, "Connected");
        models()->onUpdateDecoderStatus(id, states, 1);
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 0), 0);
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 1), 1);
        // Channel 70 lies past the 64 states, so its value must not be taken from memory behind
        // the buffer.
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id, 70), 1); // beyond the answer: untouched
        QCOMPARE(iconKey(models()->findChannelItem(ModelType_DeviceTreeSelect, id, 0)),
                 iconKey("/icons/Channel_NoSource.png"));

        // Error answers and unknown devices only release the buffer.
        models()->onUpdateChannelName(id, new char[CModelManager::kChannelNamesBytes]{}, 0);
        models()->onUpdateDecoderStatus(999999, new char[CModelManager::kDecoderStatusBytes]{}, 1);
        // The refused answer was all zeros; had it been applied, the name would no longer be the
        // 64 letters.
        QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeNormal, id, 0)->text(), QString(64, QChar('N')));
    }

    // The device has four channels, 0 to 3, so 4 and -1 are the nearest numbers outside on either
    // side.
    void liveVideoMarksExistingChannelsOnly_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("exists");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 3 << true;
        QTest::newRow("past the end") << 4 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void liveVideoMarksExistingChannelsOnly()
    {
        QFETCH(int, channel);
        QFETCH(bool, exists);
        const long id = addDevice(0, kAnalogue, 0, DeviceType_DVR, 4);
        QVERIFY(id > 0);
        models()->onRealPlayStarted(id, channel, 0);
        for (int type : {ModelType_DeviceTreeNormal, ModelType_DeviceTreeSelect}) {
            const QStandardItem *device = models()->findDeviceItem(type, id);
            // The play mark is 0 or 1, so the sum counts the playing channels; it also shows a
            // mark that landed on a wrong row.
            int playing = 0;
            for (int r = 0; r < device->rowCount(); ++r)
                playing += device->child(r)->data(MyDataRolePlayStatus).toInt();
            QCOMPARE(playing, exists ? 1 : 0);
            if (exists) {
                QCOMPARE(device->child(channel)->data(MyDataRoleStreamType).toInt(), 0);
                QCOMPARE(iconKey(device->child(channel)), iconKey("/icons/Channel_Connected.png"));
            }
        }
        // Called for the channels that do not exist too: stopping one must do as little as
        // starting it.
        models()->onRealPlayStoped(id, channel);
        const QStandardItem *device = models()->findDeviceItem(ModelType_DeviceTreeNormal, id);
        for (int r = 0; r < device->rowCount(); ++r)
            QCOMPARE(device->child(r)->data(MyDataRolePlayStatus).toInt(), 0);
    }

    // Ticks travel both ways in the selection tree: a device's box sets its channels and a group's
    // box its devices, while a parent follows its children once they all agree. A mix leaves the
    // parent as it was, and a parent changed that way must not push its state down again.
    void checkStatesOfTheSelectionTree()
    {
        const int group = CGlobalLogic::Instance()->addGroup("checks");
        QVERIFY(group > 0);
        const long id = addDevice(group, kAnalogue, 0, DeviceType_DVR, 4);
        QVERIFY(id > 0);
        QStandardItem *device = models()->findDeviceItem(ModelType_DeviceTreeSelect, id);
        QStandardItem *groupItem = models()->findGroupItem(ModelType_DeviceTreeSelect, group);
        QVERIFY(device && groupItem);
        device->setCheckState(Qt::Checked);
        // checkSibling gives the state the item shares with its siblings, or PartiallyChecked if
        // they differ.
        QCOMPARE(models()->checkSibling(device->child(0)), Qt::Checked);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(device->child(r)->checkState(), Qt::Checked);
        device->child(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(device->checkState(), Qt::Checked); // mixed channels leave the device as it was
        QCOMPARE(models()->checkSibling(device->child(1)), Qt::PartiallyChecked);
        // A new name or icon is not a change of the ticks.
        models()->onDeviceConnected(id);
        // Qt signals a changed text in the same way as a changed tick. Treated as a tick, the
        // renaming could set channels again from their device's box.
        models()->findChannelItem(ModelType_DeviceTreeSelect, id, 2)->setText("renamed");
        // Channel 1 is left out because it was unticked by hand before; the other three show that
        // the channels were made anew.
        for (int r : {0, 2, 3})
            QCOMPARE(models()->findChannelItem(ModelType_DeviceTreeSelect, id, r)->checkState(), Qt::Unchecked);
        device = models()->findDeviceItem(ModelType_DeviceTreeSelect, id); // rebuilt, unchecked
        // From the bottom up: after three ticks the channels are still mixed, and the fourth makes
        // them agree.
        for (int r = 0; r < 4; ++r)
            device->child(r)->setCheckState(Qt::Checked);
        QCOMPARE(device->checkState(), Qt::Checked);
        for (int r = 0; r < 4; ++r)
            device->child(r)->setCheckState(Qt::Unchecked);
        QCOMPARE(device->checkState(), Qt::Unchecked);
        // From the top down over two levels: the group sets the device, and the device its
        // channels.
        groupItem->setCheckState(Qt::Checked);
        QCOMPARE(device->checkState(), Qt::Checked);
        QCOMPARE(device->child(3)->checkState(), Qt::Checked);
        // The group's box follows its devices, without pushing back down.
        device->setCheckState(Qt::Unchecked);
        // The device is the only one in this group, so its state alone decides the group's.
        QCOMPARE(groupItem->checkState(), Qt::Unchecked);
        device->child(2)->setCheckState(Qt::Checked);
        QCOMPARE(device->checkState(), Qt::Unchecked); // one of four channels: a mix
        for (int r : {0, 1, 3})
            device->child(r)->setCheckState(Qt::Checked);
        QCOMPARE(device->checkState(), Qt::Checked);
        QCOMPARE(groupItem->checkState(), Qt::Checked);
        // A second device is needed for a mix among devices; with one, the group could not
        // disagree with itself.
        const long second = addDevice(group, "10.1.0.1", 0, DeviceType_HVR, 8);
        QVERIFY(second > 0);
        QStandardItem *other = models()->findDeviceItem(ModelType_DeviceTreeSelect, second);
        QVERIFY(other);
        other->setCheckState(Qt::Unchecked); // devices mixed: the group stays
        QCOMPARE(groupItem->checkState(), Qt::Checked);
        QCOMPARE(device->child(0)->checkState(), Qt::Checked);
        // Three steps with a trace: both devices ticked, then a mix that leaves the group ticked,
        // then both unticked, and only there does the group's box clear.
        other->setCheckState(Qt::Checked);
        device->setCheckState(Qt::Unchecked);
        other->setCheckState(Qt::Unchecked);
        QCOMPARE(groupItem->checkState(), Qt::Unchecked);
        QCOMPARE(other->child(0)->checkState(), Qt::Unchecked);
        // Gone before the move, so the group must end with 0 rows and row 0 of the upgrade list is
        // the remaining device.
        CGlobalLogic::Instance()->removeDevice(second);

        // Moving the device to the default group takes its channels along.
        Kestrin_DeviceInfo info;
        QVERIFY(CGlobalLogic::Instance()->getDeviceInfo(id, &info) > 0);
        // Changes the local record only; the models learn of the new group through the call that
        // follows.
        info.lGroupID = 0;
        models()->onUpdateDeviceInfo(info);
        QCOMPARE(groupItem->rowCount(), 0);
        QCOMPARE(childCount(ModelType_DeviceTreeSelect, id), 4);
        QCOMPARE(models()->findDeviceItem(ModelType_DeviceTreeSelect, id)->parent(),
                 models()->findGroupItem(ModelType_DeviceTreeSelect, 0));
        // Moving the device must not lose its connection state, which is still 1.
        QCOMPARE(model(ModelType_BatchUpgrade)->item(0, 0)->data(MyDataRoleStatus).toInt(), 1);
        CGlobalLogic::Instance()->removeGroup(group);
        QVERIFY(!models()->findGroupItem(ModelType_DeviceTreeNormal, group));
    }

    void lookupsOutsideTheirModels()
    {
        const long id = addDevice(0, kAnalogue, 0, DeviceType_DVR, 4);
        QVERIFY(id > 0);
        QVERIFY(models()->findDeviceItem(ModelType_DeviceListAdded, id));
        QVERIFY(models()->findDeviceItem(ModelType_BatchUpgrade, id));
        // The searched list and the alarm list are valid models, but an added device is not in
        // them; 42 is no model type at all. All three cases give null.
        QVERIFY(!models()->findDeviceItem(ModelType_DeviceListSearched, id));
        QVERIFY(!models()->findDeviceItem(ModelType_AlarmInfo, id));
        QVERIFY(!models()->findDeviceItem(42, id));
        QVERIFY(!models()->findChannelItem(ModelType_DeviceTreeNormal, id + 1000, 0));
        // An unknown device gets the same fallback as an unknown channel: a name from the number
        // plus one, and state 0.
        QCOMPARE(models()->GetChannelNameByIDAndChannelNo(id + 1000, 1), QString("Channel2"));
        QCOMPARE(models()->getDecoderStatusByIDAndChannelNo(id + 1000, 0), 0);
        // The casts pick the overload, since a bare nullptr would fit both the model and the item
        // version. Each returns 0 when there is nothing to remove.
        QCOMPARE(CModelManager::removeModelRow(static_cast<QStandardItemModel *>(nullptr), -1), 0);
        QCOMPARE(CModelManager::removeModelRow(static_cast<QStandardItem *>(nullptr), 0), 0);
    }

    void viewProjectRows()
    {
        models()->onViewProjectAdded(7, "Lobby");
        QStandardItemModel *views = model(ModelType_ViewProjectList);
        // The new view is looked for in the last row, because the list may already hold others.
        const QStandardItem *row = views->item(views->rowCount() - 1);
        QCOMPARE(row->text(), QString("Lobby"));
        QCOMPARE(row->data(MyDataRole).toInt(), 7);
        QVERIFY(!row->isEditable());
        QCOMPARE(iconKey(row), iconKey("/icons/View.png"));
    }

    // A delta of 0 is a reset, not "no change": 10 added devices become 0. Mind the similar names:
    // DeviceNum_Type_OnlineDevices moves the searched count, DeviceNum_Type_Online the count of
    // connected devices.
    void deviceCounters_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QList<int>>("expected"); // searched, added, online
        QTest::newRow("searched +1") << int(DeviceNum_Type_OnlineDevices) << 1 << QList<int>{6, 10, 3};
        QTest::newRow("added reset") << int(DeviceNum_Type_AllDevices) << 0 << QList<int>{5, 0, 3};
        QTest::newRow("online -1") << int(DeviceNum_Type_Online) << -1 << QList<int>{5, 10, 2};
        QTest::newRow("unknown type") << 5 << 1 << QList<int>{5, 10, 3};
    }
    void deviceCounters()
    {
        QFETCH(int, type);
        QFETCH(int, delta);
        QFETCH(QList<int>, expected);
        // Three different start values, so a change made to the wrong counter shows up in the
        // comparison.
        CModelManager::m_nOnlineDevicesNum = 5;
        CModelManager::m_nAllDevicesNum = 10;
        CModelManager::m_nOnlineNum = 3;
        QSignalSpy changed(models(), &CModelManager::updateAllDevicesNum);
        models()->setTheDeviceNum(type, delta);
        // The signal is sent once in every row of the table, even for the unknown type that
        // changes no counter.
        QCOMPARE(changed.count(), 1);
        QCOMPARE((QList<int>{CModelManager::m_nOnlineDevicesNum, CModelManager::m_nAllDevicesNum,
                             CModelManager::m_nOnlineNum}),
                 expected);
    }
};

ZORVIK_TEST(tst_DeviceModels)

} // namespace tst_devicemodels_cpp
#include "tst_devicemodels.moc"
