#include "testregistry.h"

#include "devicemodelfixture.h"
#include "core/answerwait.h"
#include "core/gatewayrequests.h"
#include "devices/devicerequestledger.h"
#include "queuedspy.h"

#include <cstring>

namespace tst_devicemodelrefresh_cpp {

using namespace DeviceModelFixture;

namespace {
char *namesAnswer(const char *prefix, int channels)
{
    auto *names = new char[CModelManager::kChannelNamesBytes]{};
    for (int ch = 0; ch < channels; ++ch)
        std::snprintf(names + ch * Kestrin_ChannelNameSize, Kestrin_ChannelNameSize, "%s%d", prefix, ch + 1);
    return names;
}

// Every digital channel of the recorder without a source.
char *noSourceAnswer()
{
    auto *status = new char[CModelManager::kDecoderStatusBytes]{};
    auto *all = reinterpret_cast<tagKestrin_NetDecorderChnStatusAll *>(status);
    for (auto &entry : all->ChnStatusAll)
        std::strcpy(entry.pStatus, "NoSource");
    return status;
}

int countFor(const QueuedSpy &spy, long id)
{
    int n = 0;
    for (const QList<QVariant> &call : spy)
        n += call.at(0).value<long>() == id ? 1 : 0;
    return n;
}
} // namespace

// The status refresh: repeated answers, and requests that are already on
// their way.
class tst_DeviceModelRefresh : public QObject
{
    Q_OBJECT
    Session m_session;
    long m_id = 0;

    QStandardItem *channel(int type, int ch) const { return models()->findChannelItem(type, m_id, ch); }

    // The connection's own requests answered, nothing on its way.
    void settle()
    {
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }

    void runOneStatusCycle()
    {
        settle();
        QueuedSpy summaries(CGlobalLogic::Instance(), &CGlobalLogic::updateOemDeviceStatusInfo);
        models()->setJudgeDeviceStatusTiming(10, 1000);
        models()->StartJudgeDeviceStatusThread();
        QTRY_VERIFY_WITH_TIMEOUT(countFor(summaries, m_id) > 0, kWaitMs);
        models()->StopJudgeDeviceStatusThread();
        QVERIFY(models()->WaitJudgeDeviceStatusThread(kWaitMs));
    }

private slots:
    void initTestCase() { QVERIFY(m_session.start()); }
    void cleanupTestCase() { m_session.stop(); }
    void init()
    {
        m_id = addDevice(0, kRecorder, 0, DeviceType_HVR, 8);
        QVERIFY(m_id > 0);
        settle();
    }
    void cleanup()
    {
        KestrinSim_SetAnswerDelay("GetOemDeviceStatusInfo", 0);
        KestrinSim_DropAnswers("GetOemDeviceStatusInfo", 0);
        KestrinSim_RefuseAnswers("GetOemDeviceStatusInfo", 0, 0);
        KestrinSim_ForceResult("GetOemDeviceStatusInfo", 0, 0);
        CAnswerWait::setTimeoutMs(0);
        removeAllDevices();
    }

    // An answer like the last one changes nothing, unless the channel items
    // changed since: then it is applied again.
    void sameAnswerAfterAChangeOfTheChannels_data()
    {
        QTest::addColumn<QString>("between");
        QTest::newRow("connected again: channels made anew") << "connect";
        QTest::newRow("live video started on the channel") << "play";
        QTest::newRow("live video stopped on the channel") << "stop";
        QTest::newRow("channel removed by someone else") << "remove";
    }
    void sameAnswerAfterAChangeOfTheChannels()
    {
        QFETCH(QString, between);
        const int ch = 5; // digital
        models()->onUpdateChannelName(m_id, namesAnswer("Cam", 8), 1);
        models()->onUpdateDecoderStatus(m_id, noSourceAnswer(), 1);
        QCOMPARE(channel(ModelType_DeviceTreeSelect, ch)->text(), QString("Cam6"));
        QCOMPARE(iconKey(channel(ModelType_DeviceTreeNormal, ch)), iconKey("/icons/Channel_NoSource.png"));

        QueuedSpy changes(model(ModelType_DeviceTreeNormal), &QAbstractItemModel::dataChanged);
        models()->onUpdateChannelName(m_id, namesAnswer("Cam", 8), 1);
        models()->onUpdateDecoderStatus(m_id, noSourceAnswer(), 1);
        QCOMPARE(changes.count(), 0);

        if (between == "connect") {
            models()->onDeviceConnected(m_id);
            QCOMPARE(channel(ModelType_DeviceTreeSelect, ch)->text(), QString("Channel6"));
        } else if (between == "play") {
            models()->onRealPlayStarted(m_id, ch, 0);
        } else if (between == "stop") {
            models()->onRealPlayStarted(m_id, ch, 0);
            models()->onUpdateDecoderStatus(m_id, noSourceAnswer(), 1);
            models()->onRealPlayStoped(m_id, ch);
            QCOMPARE(iconKey(channel(ModelType_DeviceTreeNormal, ch)), iconKey("/icons/Channel_Disconnected.png"));
        } else {
            QStandardItem *device = models()->findDeviceItem(ModelType_DeviceTreeSelect, m_id);
            device->removeRow(ch);
            auto *plain = new QStandardItem(QString("Channel6"));
            plain->setData(NodeType_Channel, NodeTypeRole);
            plain->setData(ch, NIDRole);
            device->insertRow(ch, plain);
        }
        models()->onUpdateChannelName(m_id, namesAnswer("Cam", 8), 1);
        models()->onUpdateDecoderStatus(m_id, noSourceAnswer(), 1);
        QCOMPARE(channel(ModelType_DeviceTreeSelect, ch)->text(), QString("Cam6"));
        QCOMPARE(iconKey(channel(ModelType_DeviceTreeNormal, ch)), iconKey("/icons/Channel_NoSource.png"));
    }

    // A connection and the status cycle close together ask once; after the
    // answer each asks again.
    // A status answer is read on the library's thread as it arrives: the
    // models apply it on the GUI thread without asking the library again.
    void statusAnswerIsAppliedWithoutAskingTheLibraryAgain()
    {
        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        QTRY_COMPARE_WITH_TIMEOUT(added->item(0, AddedColumn_Version)->text(), QString("V1.2.3"), kWaitMs);
        models()->onDeviceStatusChanged(m_id, 0); // hides the version
        QCOMPARE(added->item(0, AddedColumn_Version)->text(), QString());

        // Hold the answer's delivery to the models until the library refuses
        // every read: the library has delivered it (and it was read there),
        // its hand-over to the GUI thread is still queued.
        // (No event processing while waiting.)
        CGlobalLogic::Instance()->getOemDeviceStatusInfo(m_id);
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        KestrinSim_ForceResult("GetDeviceInfo", -1, -1);
        QCoreApplication::processEvents();
        KestrinSim_ForceResult("GetDeviceInfo", 0, 0);
        QCOMPARE(added->item(0, AddedColumn_Version)->text(), QString("V1.2.3"));
        QCOMPARE(added->item(0, AddedColumn_Connections)->text(), QString("1"));

        // Taken once: a later call with no answer waiting reads the library.
        CGlobalLogic::OemStatus left;
        QVERIFY(!CGlobalLogic::Instance()->takeOemStatus(m_id, &left));
    }

    // The status summary asked for: a request refused, never answered or
    // answered after its limit leaves the summary shown as it was, and no
    // request waits beyond the limit: while one is on its way no other is
    // sent, after it the next is, and shows its answer.
    void statusSummaryNotTakenKeepsWhatWasShown_data()
    {
        QTest::addColumn<QString>("fate");
        QTest::newRow("refused at once (-3)") << "-3";
        QTest::newRow("refused at once (0)") << "0";
        QTest::newRow("refused in its answer") << "answer";
        QTest::newRow("kept") << "kept";
        QTest::newRow("late") << "late";
    }
    void statusSummaryNotTakenKeepsWhatWasShown()
    {
        QFETCH(QString, fate);
        const char *tag = "GetOemDeviceStatusInfo";
        QStandardItemModel *added = model(ModelType_DeviceListAdded);
        const auto version = [added] { return added->item(0, AddedColumn_Version)->text(); };
        QTRY_COMPARE_WITH_TIMEOUT(version(), QString("V1.2.3"), kWaitMs);
        settle();
        models()->onDeviceStatusChanged(m_id, 0); // hides the version
        QCOMPARE(version(), QString());
        constexpr int kLimitMs = 200;
        CAnswerWait::setTimeoutMs(kLimitMs);
        if (fate == "-3" || fate == "0")
            KestrinSim_ForceResult(tag, fate.toInt(), 1);
        else if (fate == "answer")
            KestrinSim_RefuseAnswers(tag, -25, 1);
        else if (fate == "kept")
            KestrinSim_DropAnswers(tag, 1);
        else
            KestrinSim_SetAnswerDelay(tag, 2 * kLimitMs);
        QList<CRequestEnd> ends;
        QObject context;
        connect(CGlobalLogic::Instance()->requests(), &CGatewayRequests::ended, &context,
                [&](const CGatewayRequests::Key &key, const CRequestEnd &end) {
                    if (key.kind == CGatewayRequests::OemStatus && key.device == m_id)
                        ends << end;
                });
        KestrinSimEntryFates before{}, after{};
        KestrinSim_GetEntryFates(tag, &before);
        CGlobalLogic::Instance()->getOemDeviceStatusInfo(m_id);
        if (fate != "-3" && fate != "0")
            CGlobalLogic::Instance()->getOemDeviceStatusInfo(m_id); // one on its way: not sent again
        QTRY_COMPARE_WITH_TIMEOUT(ends.size(), 1, kWaitMs);
        QVERIFY(!ends.first().taken());
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1); // the late answer, too
        QTest::qWait(50);
        KestrinSim_GetEntryFates(tag, &after);
        QCOMPARE(after.called - before.called, 1);
        QCOMPARE(version(), QString());
        QCOMPARE(ends.size(), 1);

        KestrinSim_SetAnswerDelay(tag, 0);
        CGlobalLogic::Instance()->getOemDeviceStatusInfo(m_id);
        QTRY_COMPARE_WITH_TIMEOUT(version(), QString("V1.2.3"), kWaitMs);
        QCOMPARE(ends.size(), 2);
        QVERIFY(ends.last().taken());
    }

    void requestOnItsWayIsNotSentTwice_data()
    {
        QTest::addColumn<bool>("cycleFirst");
        QTest::newRow("status cycle, then a connection") << true;
        QTest::newRow("connection, then the status cycle") << false;
    }
    void requestOnItsWayIsNotSentTwice()
    {
        QFETCH(bool, cycleFirst);
        QueuedSpy names(models(), &CModelManager::getChannelName);
        QueuedSpy decoder(models(), &CModelManager::getDecoderStatus);
        // The first answers never come: the first requests stay on their way.
        KestrinSim_DropAnswers("GetChannelName", 1);
        KestrinSim_DropAnswers("GetDecoderStatus", 1);
        const auto first = [&] { cycleFirst ? runOneStatusCycle() : models()->onDeviceConnected(m_id); };
        const auto second = [&] { cycleFirst ? models()->onDeviceConnected(m_id) : runOneStatusCycle(); };

        first();
        QCOMPARE(countFor(names, m_id), 1);
        QCOMPARE(countFor(decoder, m_id), 1);
        second();
        QCOMPARE(countFor(names, m_id), 1);
        QCOMPARE(countFor(decoder, m_id), 1);

        // The answers arrive (here by hand, standing in for the dropped ones).
        models()->onUpdateChannelName(m_id, namesAnswer("Cam", 8), 1);
        models()->onUpdateDecoderStatus(m_id, noSourceAnswer(), 1);
        second();
        QCOMPARE(countFor(names, m_id), 2);
        QCOMPARE(countFor(decoder, m_id), 2);
        settle();
    }

    void ledger_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<bool>("mayAsk");
        QTest::newRow("never asked") << "" << true;
        QTest::newRow("asked, no answer yet") << "ask" << false;
        QTest::newRow("asked, answered") << "ask answer" << true;
        QTest::newRow("asked, answer overdue") << "ask late" << true;
        QTest::newRow("asked for the other kind") << "other" << true;
        QTest::newRow("asked, device removed") << "ask forget" << true;
    }
    void ledger()
    {
        QFETCH(QString, history);
        QFETCH(bool, mayAsk);
        CDeviceRequestLedger ledger;
        const long id = 7;
        qint64 now = 1000;
        for (const QString &step : history.split(' ', Qt::SkipEmptyParts)) {
            if (step == "ask")
                QVERIFY(ledger.begin(id, CDeviceRequestLedger::ChannelNames, now));
            else if (step == "answer")
                ledger.finish(id, CDeviceRequestLedger::ChannelNames);
            else if (step == "late")
                now += CDeviceRequestLedger::kAnswerTimeoutMs;
            else if (step == "other")
                QVERIFY(ledger.begin(id, CDeviceRequestLedger::DecoderStatus, now));
            else if (step == "forget")
                ledger.forget(id);
        }
        QCOMPARE(ledger.begin(id, CDeviceRequestLedger::ChannelNames, now), mayAsk);
        QVERIFY(ledger.begin(id + 1, CDeviceRequestLedger::ChannelNames, now)); // another device
    }
};

ZORVIK_TEST(tst_DeviceModelRefresh)

} // namespace tst_devicemodelrefresh_cpp
#include "tst_devicemodelrefresh.moc"
