/*
 * Runs CGlobalLogic against a simulated device library and checks its return values together with
 * the signals it sends. One simulated world is built before the first test and serves them all,
 * and CGlobalLogic and CGlobalData are single instances, so the tests take out the groups, devices
 * and users they add. Some results are there when a call returns, others come later through the
 * event loop, which is why some checks are immediate and others wait. Failures are staged with the
 * KestrinSim_ functions, which force a result, drop or delay an answer, or cut a connection.
 */
#include "simworld.h"
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/globaldata.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/security.h"
#include "kestrinsim.h"
#include "shell/fancymessagebox.h"

#include <QRegularExpression>
#include <tinyxml.h>

#include <QSignalSpy>

#include "queuedspy.h"
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

namespace tst_gatewaydevices_cpp {

namespace {
// The first device needs kNvrPassword and reports status -7 for a wrong one; the other two are
// added with an empty password.
constexpr const char *kNvr = "10.0.0.10";
constexpr const char *kNvrPassword = "secret";
constexpr const char *kIpc = "10.0.0.20";
constexpr const char *kHiddenIpc = "10.0.0.30";
constexpr int kPort = 34567;
constexpr int kWaitMs = 5000;
} // namespace

// The gateway's device, group, user and live-view families against the
// simulated library and its test catalogue.
class tst_GatewayDevices : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;

    CGlobalLogic *g() { return CGlobalLogic::Instance(); }

    // The tests treat 0 as failure. They pass group 0 when they make no group of their own.
    static long addByAddress(long group, const char *address, const char *password = "")
    {
        return ZorvikTest::SimWorld::addDevice(group, address, password, kWaitMs);
    }

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the tests of the class, so none of them runs
        // against a half-built world.
        QVERIFY(m_world.setUp());
        m_world.addPanes(0, 8);
    }
    void cleanupTestCase()
    {
        m_world.tearDown();
    }

    void addDeviceAnnouncesAndConnects()
    {
        // A spy records only what is sent after its creation, so it has to stand before the call
        // it watches.
        QueuedSpy groups(g(), &CGlobalLogic::groupAdded);
        const int group = g()->addGroup(QString::fromUtf8("前门"));
        QVERIFY(group > 0);
        QCOMPARE(groups.count(), 1);
        // The name sits in a fixed byte field of the library's structure. Reading it back through
        // LocalText checks that non-ASCII text survives the trip.
        QCOMPARE(LocalText::readField(groups[0][0].value<Kestrin_DeviceGroupInfo>().name), QString::fromUtf8("前门"));
        QueuedSpy added(g(), &CGlobalLogic::deviceAdded);
        QueuedSpy status(g(), &CGlobalLogic::updateDeviceStatus);
        const long id = addByAddress(group, kNvr, kNvrPassword);
        QVERIFY(id > 0);
        QCOMPARE(added.count(), 1);
        QCOMPARE(added[0][0].value<Kestrin_DeviceInfo>().ID, int(id));
        // The add call returns before the login result is known, so the status is waited for. The
        // last entry is read because earlier states may have been reported first.
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), kWaitMs);
        QCOMPARE(status.last()[1].toInt(), 1);
        g()->removeGroup(group);
    }

    void wrongPasswordIsReportedAsStatus()
    {
        QueuedSpy status(g(), &CGlobalLogic::updateDeviceStatus);
        QueuedSpy disconnected(g(), &CGlobalLogic::deviceDisconected);
        const int id = g()->addDevice(0, DeviceLoginType_Addr, kNvr, kPort, {}, "admin", "wrong", "nvr", 0, 0, 0, 0);
        // A wrong password does not make the add call fail: the device is registered and gets an
        // id, and the login failure follows as a status.
        QVERIFY(id > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!status.isEmpty(), kWaitMs);
        QCOMPARE(status.last()[1].toInt(), -7);
        QTRY_COMPARE(disconnected.count(), 1);
        QCOMPARE(CGlobalLogic::parseError(status.last()[1].toInt()), QString("Invalid Password"));
        g()->removeDevice(id);
    }

    void removeGroupRemovesItsDevicesFirst()
    {
        const int group = g()->addGroup("three");
        QVERIFY(group > 0);
        QList<long> ids{addByAddress(group, kNvr, kNvrPassword), addByAddress(group, kIpc),
                        addByAddress(group, kHiddenIpc)};
        QVERIFY(!ids.contains(0));
        QStringList order;
        // The gateway outlives the test, and the lambdas hold references to local variables. This
        // object ends their connections when the test returns, and being declared after the list
        // it is destroyed before it.
        QObject context;
        connect(g(), &CGlobalLogic::deviceRemoved, &context, [&](Kestrin_DeviceInfo d) { order << QString::number(d.ID); });
        connect(g(), &CGlobalLogic::groupRemoved, &context, [&](long id) { order << QString("group %1").arg(id); });
        QVERIFY(g()->removeGroup(group) > 0);
        // Three devices and one group make four entries. The devices may come in any order as long
        // as the group is last.
        QCOMPARE(order.size(), 4);
        QCOMPARE(order.last(), QString("group %1").arg(group));
    }

    // A group of more devices than one read of a group's devices takes:
    // every device leaves the library and is announced, none is left behind
    // under the removed group's id.
    void removeGroupRemovesEveryDeviceOfALargeGroup()
    {
        constexpr int kDevices = CGlobalLogic::kGroupDeviceRecords + 88;
        const int group = g()->addGroup("large");
        QVERIFY(group > 0);
        QList<long> ids;
        for (int i = 0; i < kDevices; ++i) {
            const QString address = QStringLiteral("10.71.%1.%2").arg(i / 250).arg(i % 250 + 1);
            // Only the registration matters here, so the id is checked and no login is awaited.
            ids << g()->addDevice(group, DeviceLoginType_Addr, address, kPort, {}, "admin", "", address, 0, 0, 0, 0);
            QVERIFY(ids.last() > 0);
        }
        QueuedSpy removed(g(), &CGlobalLogic::deviceRemoved);
        QVERIFY(g()->removeGroup(group) > 0);
        QCOMPARE(removed.count(), kDevices);
        std::vector<Kestrin_DeviceInfo> left(4);
        // The count goes in as the room in the buffer and comes back as the number of devices
        // found. Room for four is enough to reveal a leftover.
        int count = int(left.size());
        QCOMPARE(Kestrin_Client_GetLocalDeviceList(group, left.data(), &count), 1);
        QCOMPARE(count, 0);
        Kestrin_DeviceInfo info;
        QVERIFY(g()->getDeviceInfo(ids.last(), &info) <= 0);
    }

    void refusedGroupRemovalEmitsNothing()
    {
        const int group = g()->addGroup("kept");
        const long id = addByAddress(group, kIpc);
        QueuedSpy removed(g(), &CGlobalLogic::deviceRemoved);
        QueuedSpy groupRemoved(g(), &CGlobalLogic::groupRemoved);
        // The forced result holds for one call, so the clean-up at the end of the test gets
        // through to the library.
        KestrinSim_ForceResult("RemoveGroup", -6, 1);
        QCOMPARE(g()->removeGroup(group), -6);
        // Devices are announced before their group when a removal succeeds, yet a refusal must
        // announce none, so no signal may go out before the library has accepted.
        QCOMPARE(removed.count(), 0);
        QCOMPARE(groupRemoved.count(), 0);
        Kestrin_DeviceInfo info;
        QVERIFY(g()->getDeviceInfo(id, &info) > 0);
        g()->removeGroup(group);
    }

    void updateDeviceListRebuildsGroupByGroup()
    {
        const int group = g()->addGroup("listed");
        const long id = addByAddress(group, kIpc);
        QStringList order;
        QObject context;
        connect(g(), &CGlobalLogic::clearAddedDevice, &context, [&] { order << "clear"; });
        connect(g(), &CGlobalLogic::groupAdded, &context, [&](Kestrin_DeviceGroupInfo gi) { order << QString("g%1").arg(gi.ID); });
        connect(g(), &CGlobalLogic::deviceAdded, &context, [&](Kestrin_DeviceInfo d) { order << QString("d%1").arg(d.ID); });
        // Success is 0 here, unlike the removal calls, which return a positive number.
        QCOMPARE(g()->updateDeviceList(), 0);
        QCOMPARE(order.first(), QString("clear"));
        const qsizetype gi = order.indexOf(QString("g%1").arg(group));
        // Index 0 belongs to "clear" and -1 means not found, so a valid position is above 0.
        QVERIFY(gi > 0);
        // The device has to follow its own group directly. value() yields an empty string past the
        // end, so a missing entry fails the comparison instead of stopping the program.
        QCOMPARE(order.value(gi + 1), QString("d%1").arg(id));
        g()->removeGroup(group);
    }

    void playDeviceFillsWindowsInOrder()
    {
        const int group = g()->addGroup("live");
        const long nvr = addByAddress(group, kNvr, kNvrPassword);
        QVERIFY(nvr > 0);
        QueuedSpy shown(g(), &CGlobalLogic::showVideoRsp);
        // The return value is the number of windows started, here all four that were asked for.
        QCOMPARE(g()->playDevice(nvr, 0, 0, 4, 0, 4), 4);
        // The list of playing windows is filled by the time the call returns, while the
        // showVideoRsp signals are waited for further down.
        const QList<REAL_PLAY_INFO> playing = CGlobalData::Instance()->GetRealPlayingList();
        QCOMPARE(playing.size(), 4);
        for (int w = 0; w < 4; ++w) {
            QCOMPARE(playing[w].nWndNo, w);
            QCOMPARE(playing[w].lDeviceID, nvr);
        }
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 4, kWaitMs);
        QCOMPARE(g()->stopDevice(nvr) > 0, true);
        QCOMPARE(CGlobalData::Instance()->GetRealPlayingList().size(), 0);
        g()->removeGroup(group);
    }

    void lostDeviceReopensItsWindowWhenBack()
    {
        const int group = g()->addGroup("reconnect");
        const long ipc = addByAddress(group, kIpc);
        QueuedSpy shown(g(), &CGlobalLogic::showVideoRsp);
        // Window 5 and stream 1 differ from the defaults a lost record might give, so finding them
        // again later shows that they were really kept.
        g()->startRealPlay(ipc, 0, 5, 1);
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, kWaitMs);

        QueuedSpy disconnected(g(), &CGlobalLogic::deviceDisconected);
        QueuedSpy connected(g(), &CGlobalLogic::deviceConnected);
        KestrinSim_CutConnection(kIpc, kPort);
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.count(), 1, kWaitMs);
        int window = -1, stream = -1;
        // The record for reopening may appear after the disconnect signal, so it is polled. Both
        // variables start at -1, which no kept record would hold here.
        QTRY_VERIFY_WITH_TIMEOUT(CGlobalData::Instance()->IsRealPlayReconnectItem(ipc, 0, &window, &stream), kWaitMs);
        QCOMPARE(window, 5);
        QCOMPARE(stream, 1);

        KestrinSim_RestoreConnection(kIpc, kPort);
        QTRY_COMPARE_WITH_TIMEOUT(connected.count(), 1, kWaitMs);
        // The count includes the first opening, so 2 means that the window was reopened once,
        // without a new request from the test.
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 2, kWaitMs);
        QCOMPARE(shown.last()[0].toInt(), 5);
        // Reopening uses up the record; were it still there, the window would count as waiting for
        // its device.
        QVERIFY(!CGlobalData::Instance()->IsRealPlayReconnectItem(ipc, 0, &window, &stream));
        g()->stopRealPlayByWnd(5, 0);
        g()->removeGroup(group);
    }

    void backupListsDevicesWithEncipheredPasswords()
    {
        const int group = g()->addGroup("backup");
        const long nvr = addByAddress(group, kNvr, kNvrPassword);
        // CGlobalData has a device list of its own, so the device is entered there by hand for the
        // backup and taken out again at the end.
        CGlobalData::Instance()->AddDevice({0, nvr, false});
        const QString path = m_world.path() + "/backup.xml";
        QVERIFY(CGlobalData::Instance()->BackupDeviceInfo(path));
        TiXmlDocument doc;
        // TinyXML takes a narrow path, so the name is converted to the encoding of the file
        // system.
        QVERIFY(doc.LoadFile(QFile::encodeName(path).constData()));
        const TiXmlElement *device = doc.FirstChildElement("DeviceManager")->FirstChildElement("Device");
        QVERIFY(device);
        QStringList names;
        // The attributes are walked in the order of the file, so the comparison fixes their order
        // as well as their names.
        for (const TiXmlAttribute *a = device->FirstAttribute(); a; a = a->Next())
            names << a->Name();
        QCOMPARE(names, (QStringList{"GroupName", "Name", "IP", "SN", "Port", "UserName", "GroupID", "Password",
                                     "LoginType", "Vendor", "DevcType", "ChanNum"}));
        QCOMPARE(QByteArray(device->Attribute("IP")), QByteArray(kNvr));
        QCOMPARE(QByteArray(device->Attribute("GroupName")), QByteArray("backup"));
        const QString password = QString::fromLatin1(device->Attribute("Password"));
        // "secret" has letters outside A to F, so a password written in plain text could not
        // match.
        QVERIFY(password.contains(QRegularExpression("^[0-9A-F]+$")));
        // Text that cannot be decrypted becomes an empty string here, which then fails the
        // comparison.
        QCOMPARE(decryptPasswordText(password).value_or(QString()), QString(kNvrPassword));
        CGlobalData::Instance()->RemoveDevice(nvr);
        g()->removeGroup(group);
    }

    void failedRemovalKeepsTheDevice()
    {
        const long ipc = addByAddress(0, kIpc);
        QueuedSpy removed(g(), &CGlobalLogic::deviceRemoved);
        KestrinSim_ForceResult("RemoveDevice", 0, 1);
        // A result of 0 counts as a failure, so nothing is announced. The second call succeeds
        // only because the device was kept.
        QCOMPARE(g()->removeDevice(ipc), 0);
        QCOMPARE(removed.count(), 0);
        QVERIFY(g()->removeDevice(ipc) > 0);
        QCOMPARE(removed.count(), 1);
    }

    void requestBuffersAreNotLost_data()
    {
        QTest::addColumn<QString>("fate");
        QTest::addColumn<bool>("decoder");
        QTest::addColumn<int>("heldAfter"); // buffers still held once the library is idle
        // Two kinds of request with four fates each make eight rows.
        for (const bool decoder : {false, true}) {
            const char *kind = decoder ? "decoder status" : "channel names";
            QTest::addRow("%s answered", kind) << "answered" << decoder << 0;
            QTest::addRow("%s refused", kind) << "refused" << decoder << 0;
            QTest::addRow("%s device removed", kind) << "removed" << decoder << 0;
            // Never answered: held until the library stops, then freed.
            QTest::addRow("%s answer lost", kind) << "dropped" << decoder << 1;
        }
    }
    void requestBuffersAreNotLost()
    {
        QFETCH(QString, fate);
        QFETCH(bool, decoder);
        QFETCH(int, heldAfter);
        // A row with a lost answer leaves its buffer held until the library stops, so later rows
        // start above zero and the count must be taken relative to this value.
        const int before = g()->unansweredBufferCount();
        const long id = addByAddress(0, kNvr, kNvrPassword);
        QVERIFY(id > 0);
        const char *tag = decoder ? "GetDecoderStatus" : "GetChannelName";
        // The fate has to be arranged before the request goes out, because it applies to the next
        // call or answer with this tag.
        if (fate == "refused")
            KestrinSim_ForceResult(tag, -3, 1);
        if (fate == "dropped")
            KestrinSim_DropAnswers(tag, 1);
        // The delay leaves time to remove the device while its answer is still on the way.
        if (fate == "removed")
            KestrinSim_SetAnswerDelay(tag, 200);
        // One buffer serves either request, so it takes the larger of the two sizes, and the
        // braces set it to zero. It is not deleted here because the gateway takes it over with the
        // request.
        auto *buffer = new char[std::max<size_t>(sizeof(tagKestrin_NetDecorderChnStatusAll),
                                                 Kestrin_ChannelNameSize * Kestrin_MaxChannelNames)]{};
        if (decoder)
            g()->onGetDecoderStatus(id, buffer);
        else
            g()->onGetChannelName(id, buffer);
        if (fate == "removed") {
            // Held while the answer is on its way (the models may have asked
            // for the new device's names too).
            QVERIFY(g()->unansweredBufferCount() >= before + 1);
            QVERIFY(g()->removeDevice(id) > 0);
        }
        // The count is final only when the library has nothing left to deliver. The delay is reset
        // afterwards so that it does not carry over into the next row.
        QVERIFY(KestrinSim_WaitIdle(kWaitMs) == 1);
        KestrinSim_SetAnswerDelay(tag, 0);
        // Answers reach the listeners through the event loop.
        QTRY_COMPARE(g()->unansweredBufferCount(), before + heldAfter);
        // The "removed" row took its device out earlier, so a second removal would fail.
        if (fate != "removed")
            QVERIFY(g()->removeDevice(id) > 0);
    }

    void ptzNoticesFollowTheResult_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("notice");
        // A success text depends on the command, and command 3 has none and stays silent. An error
        // text depends on the result alone, as the two -25 rows show, and 0 counts as an error
        // too.
        QTest::newRow("preset added") << 17 << 1 << "Add Point Success";
        QTest::newRow("preset refused") << 17 << -25 << "Function is not supported";
        QTest::newRow("tour deleted") << 30 << 1 << "Delete Tour Success";
        QTest::newRow("other command") << 3 << 1 << "";
        QTest::newRow("other command refused") << 3 << -25 << "Function is not supported";
        QTest::newRow("preset go answered 0") << 19 << 0 << "Unknow Error";
        QTest::newRow("tour point added") << 26 << 1 << "Add preset succeed";
        QTest::newRow("tour point removed") << 27 << 1 << "Delete preset succeed";
    }
    void ptzNoticesFollowTheResult()
    {
        QFETCH(int, command);
        QFETCH(int, result);
        QFETCH(QString, notice);
        // The box keeps its text between rows, so without this the silent row would see the notice
        // of the row before.
        FancyMessageBox::Instance()->setText({});
        g()->onUpdatePtzCtrResult(command, result);
        QCOMPARE(FancyMessageBox::Instance()->text(), notice);
    }

    void lanSearchAnnouncesEachDevice()
    {
        QStringList order;
        QObject context;
        connect(g(), &CGlobalLogic::searchDeviceStarted, &context, [&] { order << "start"; });
        connect(g(), &CGlobalLogic::searchedOneDevice, &context, [&] { order << "one"; });
        connect(g(), &CGlobalLogic::searchDeviceEnded, &context, [&] { order << "end"; });
        g()->searchDevices(20, true, 0);
        // The list is checked with no wait, so the whole search must have been announced by the
        // time the call returns. Three entries mean a start, an end and at least one device.
        QVERIFY(order.size() >= 3);
        QCOMPARE(order.first(), QString("start"));
        QCOMPARE(order.last(), QString("end"));
        // Apart from the start and the end, every entry has to be a device.
        QCOMPARE(order.count("one"), order.size() - 2);
    }

    void usersAreAnnouncedAsOperators()
    {
        QueuedSpy added(g(), &CGlobalLogic::userAdded);
        // Only the right is passed in; the operator type checked below is set by the gateway.
        const int id = g()->addUser("guard", "pw1!A", UserRight_Playback);
        QVERIFY(id > 0);
        QCOMPARE(added.count(), 1);
        const auto user = added[0][0].value<Kestrin_UserInfo>();
        QCOMPARE(user.id, id);
        QCOMPARE(QByteArray(user.name), QByteArray("guard"));
        QCOMPARE(user.type, int(UserType_Operator));
        QCOMPARE(user.right, int(UserRight_Playback));
        // Listing the users sends the same signal again for each user, so the entry from adding
        // has to go first.
        added.clear();
        QCOMPARE(g()->getUserList(), 1);
        QVERIFY(added.count() >= 2); // admin and guard
        QVERIFY(g()->removeUser("guard"));
    }

    void nameRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("rules"); // results of rules 0..3
        // Rule 0 turns down the blank, the question mark, the apostrophe, non-ASCII text and 300
        // bytes but takes an empty text; rule 1 turns down the empty text alone. Of these rows
        // only the mixed one passes all four.
        QTest::newRow("mixed") << "Ab1!" << QList<int>{1, 1, 1, 1};
        QTest::newRow("letters only") << "abc" << QList<int>{1, 1, 0, 0};
        QTest::newRow("blank") << "a b" << QList<int>{0, 1, 0, 0};
        QTest::newRow("question mark") << "a?1" << QList<int>{0, 1, 0, 1};
        QTest::newRow("apostrophe") << "a'1" << QList<int>{0, 1, 0, 1};
        QTest::newRow("non-ascii") << QString::fromUtf8("ab中") << QList<int>{0, 1, 0, 0};
        QTest::newRow("empty") << "" << QList<int>{1, 0, 0, 0};
        // This row and the next pin down the length limit of rule 0: 299 bytes pass and 300 do
        // not, while the other rules give the same results for both.
        QTest::newRow("300 bytes") << QString(300, 'a') << QList<int>{0, 1, 0, 0};
        QTest::newRow("299 bytes") << QString(299, 'a') << QList<int>{1, 1, 0, 0};
    }
    void nameRules()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, rules);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(CGlobalLogic::isNameMeetRules(text, r), rules[r]);
        // A rule number past the last one gives 0 for every row, even for text that meets all four
        // rules.
        QCOMPARE(CGlobalLogic::isNameMeetRules(text, 4), 0);
    }
};

ZORVIK_TEST(tst_GatewayDevices)

} // namespace tst_gatewaydevices_cpp
#include "tst_gatewaydevices.moc"
