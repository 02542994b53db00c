#include "testregistry.h"

#include "devicemodelfixture.h"

#include <QMutex>
#include <QSet>

namespace tst_devicestatusthread_cpp {

using namespace DeviceModelFixture;

namespace {
constexpr int kTickMs = 10;

// The requests of one status cycle, gathered on the GUI thread.
struct Requests
{
    QSet<long> names;
    QSet<long> decoder;
    QSet<long> summaries;
};
} // namespace

// The device-status thread: what it asks of which device, and how it stops.
class tst_DeviceStatusThread : public QObject
{
    Q_OBJECT
    Session m_session;
    QHash<QString, long> m_ids;

private slots:
    void initTestCase()
    {
        QVERIFY(m_session.start());
        m_ids["recorder"] = addDevice(0, kRecorder, 0, DeviceType_DVR, 8);
        m_ids["camera"] = addDevice(0, kCamera, 0, DeviceType_IPC, 1);
        m_ids["yushi"] = addDevice(0, kYuShi, DeviceVendor_YuShi, DeviceType_DVR, 4);
        m_ids["analogue"] = addDevice(0, kAnalogue, DeviceVendor_Havrin, DeviceType_DVR, 4);
        m_ids["unreachable"] = addDevice(0, kUnreachable, 0, DeviceType_DVR, 4, "", false);
        for (long id : std::as_const(m_ids))
            QVERIFY(id > 0);
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
    void cleanupTestCase() { m_session.stop(); }

    void firstCycleAtOnceWithTheRequestsOfEachVendor_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("decoder");
        QTest::addColumn<bool>("summary");
        QTest::newRow("recorder with digital channels") << "recorder" << true << true << true;
        QTest::newRow("camera") << "camera" << false << false << true;
        QTest::newRow("vendor 7, analogue only") << "yushi" << false << true << false;
        QTest::newRow("other vendor, analogue only") << "analogue" << true << false << true;
        QTest::newRow("not logged in") << "unreachable" << false << false << false;
    }
    void firstCycleAtOnceWithTheRequestsOfEachVendor()
    {
        QFETCH(QString, device);
        QFETCH(bool, names);
        QFETCH(bool, decoder);
        QFETCH(bool, summary);
        const long id = m_ids.value(device);

        Requests seen;
        QObject context; // queued: the thread emits, the GUI thread records
        connect(models(), &CModelManager::getChannelName, &context, [&](long d, char *) { seen.names << d; },
                Qt::QueuedConnection);
        connect(models(), &CModelManager::getDecoderStatus, &context, [&](long d, char *) { seen.decoder << d; },
                Qt::QueuedConnection);
        connect(CGlobalLogic::Instance(), &CGlobalLogic::updateOemDeviceStatusInfo, &context,
                [&](long d) { seen.summaries << d; });

        // A cycle every 1000 ticks: only the first one can run during the test.
        models()->setJudgeDeviceStatusTiming(kTickMs, 1000);
        models()->StartJudgeDeviceStatusThread();
        // The recorder gets every request: once it has them the cycle is through.
        QTRY_VERIFY_WITH_TIMEOUT(seen.names.contains(m_ids["analogue"]) && seen.decoder.contains(m_ids["yushi"])
                                     && seen.summaries.contains(m_ids["analogue"]),
                                 kWaitMs);
        QVERIFY(models()->StopJudgeDeviceStatusThread() || models()->WaitJudgeDeviceStatusThread(kWaitMs));
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();

        QCOMPARE(seen.names.contains(id), names);
        QCOMPARE(seen.decoder.contains(id), decoder);
        QCOMPARE(seen.summaries.contains(id), summary);
    }

    void cyclesRepeatAndTheStopIsPrompt()
    {
        int cycles = 0;
        QObject context;
        connect(models(), &CModelManager::getChannelName, &context,
                [&](long d, char *) { cycles += d == m_ids["recorder"] ? 1 : 0; }, Qt::QueuedConnection);
        models()->setJudgeDeviceStatusTiming(kTickMs, 3);
        models()->StartJudgeDeviceStatusThread();
        QTRY_VERIFY_WITH_TIMEOUT(cycles >= 3, kWaitMs);
        // A long tick: the stop must wake the sleeping thread.
        models()->setJudgeDeviceStatusTiming(60'000, 30);
        QTest::qWait(3 * kTickMs);
        // It ends within the wait, far inside the minute it would sleep.
        models()->StopJudgeDeviceStatusThread();
        QVERIFY(models()->WaitJudgeDeviceStatusThread(kWaitMs));
        QVERIFY(!models()->isStatusThreadRunning());
        // Started again after a stop, it runs again.
        const int before = cycles;
        models()->setJudgeDeviceStatusTiming(kTickMs, 1000);
        models()->StartJudgeDeviceStatusThread();
        QTRY_VERIFY_WITH_TIMEOUT(cycles > before, kWaitMs);
        models()->StopJudgeDeviceStatusThread();
        QVERIFY(models()->WaitJudgeDeviceStatusThread(kWaitMs));
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
};

ZORVIK_TEST(tst_DeviceStatusThread)

} // namespace tst_devicestatusthread_cpp
#include "tst_devicestatusthread.moc"
