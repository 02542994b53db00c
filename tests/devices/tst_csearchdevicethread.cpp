/*
 * Runs CSearchDeviceThread against the simulator's device catalogue and checks what the thread and
 * the CGlobalLogic gateway announce during a search. A Recorder turns the signals of both into one
 * list of strings. Direct connections show the order in which the signals are emitted, queued ones
 * what the GUI thread receives. The catalogue is loaded again before each test, because a test may
 * empty it.
 */
#include "testregistry.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "devices/cmodelmanager.h"
#include "devices/csearchdevicethread.h"
#include "kestrinsim.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace tst_csearchdevicethread_cpp {

namespace {
// Both devices must be in the catalogue file. The tests expect both to answer an IPv4 search, but
// only kIpc an IPv6 one.
constexpr const char *kNvr = "10.0.0.10";
constexpr const char *kIpc = "10.0.0.20";
constexpr int kPort = 34567;
// Has to stay far below kWaitMs, the longest time the tests wait for a search to finish.
constexpr int kShortSearchMs = 150;
constexpr int kWaitMs = 5000;

QString catalogueFile()
{
    return QCoreApplication::applicationDirPath() + "/simulator/testdevices.txt";
}

// What a search announced, in the order it arrived, from any thread.
class Recorder
{
public:
    // With direct connections this runs on the search thread while the test may be reading the
    // list, hence the lock.
    void add(const QString &event)
    {
        QMutexLocker lock(&m_mutex);
        m_events << event;
    }
    QStringList events() const
    {
        QMutexLocker lock(&m_mutex);
        QStringList copy = m_events;
        copy.detach(); // the caller reads it unlocked while the search appends
        return copy;
    }

    // With a context object on the GUI thread the connections are queued, as
    // they are for the device models and the device manager page.
    void listen(CSearchDeviceThread *thread, QObject *context, Qt::ConnectionType type)
    {
        // The lambdas hold a pointer to this Recorder, and the context decides how long they stay
        // connected to the gateway, which outlives the test. The context must therefore be
        // destroyed first, so tests declare it after the Recorder.
        auto *g = CGlobalLogic::Instance();
        QObject::connect(thread, &CSearchDeviceThread::searchStateChanged, context,
                         [this](bool on) { add(on ? "searching" : "idle"); }, type);
        QObject::connect(thread, &CSearchDeviceThread::searchStarted, context, [this] { add("started"); }, type);
        QObject::connect(thread, &CSearchDeviceThread::searchEnded, context, [this] { add("ended"); }, type);
        QObject::connect(g, &CGlobalLogic::searchDeviceStarted, context, [this] { add("gateway started"); }, type);
        QObject::connect(g, &CGlobalLogic::searchedOneDevice, context,
                         [this](Kestrin_LanDeviceInfo info, int kind) {
                             // Tests filter on the words "found " and "kind", so a change of this
                             // text has to be made in their expectations too.
                             add(QString("found %1 kind %2").arg(LocalText::readField(info.IP)).arg(kind));
                         },
                         type);
        QObject::connect(g, &CGlobalLogic::searchDeviceEnded, context, [this] { add("gateway ended"); }, type);
    }

private:
    mutable QMutex m_mutex;
    QStringList m_events;
};
} // namespace

class tst_CSearchDeviceThread : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    static CGlobalLogic *g() { return CGlobalLogic::Instance(); }

    // Applies the settings before the start and blocks until the thread has finished. No event
    // loop runs meanwhile, so queued signals are still undelivered when this returns.
    static void runSearch(CSearchDeviceThread &thread, int timeoutMs, tagKestrin_SearchDeviceType type)
    {
        thread.setTimeOut(timeoutMs);
        thread.setSearchType(type);
        thread.start(QThread::InheritPriority);
        QVERIFY(thread.wait(kWaitMs));
    }

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The program folder, the simulator's data and the log database are all pointed at the
        // temporary folder before the login.
        CMainIni::setProgramDirOverride(m_dir->path());
        KestrinSim_Reset();
        KestrinSim_SetDataFolder(QFile::encodeName(m_dir->path() + "/data").constData());
        KestrinSim_SetLatency(1);
        CSqlLogManager::setDatabaseFolderForTest(m_dir->path());
        QCOMPARE(g()->userLogin("admin", "", 0, nullptr), 1);
    }
    void init()
    {
        // Needed for every test, since emptySearchStillAnnouncesEveryStep removes all devices from
        // the simulator.
        QVERIFY(KestrinSim_LoadCatalogue(QFile::encodeName(catalogueFile()).constData()) > 0);
    }
    void cleanupTestCase()
    {
        // The singletons are destroyed while the folder overrides still apply. The overrides are
        // set through static functions and would otherwise outlast this test class.
        CModelManager::Uninstance();
        CGlobalLogic::Uninstance();
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride({});
        KestrinSim_Reset();
    }

    void defaultsAndSetters()
    {
        CSearchDeviceThread thread;
        QCOMPARE(thread.timeOut(), 5000);
        QCOMPARE(thread.searchType(), SearchDeviceType_IPV4);
        QVERIFY(!thread.searchAddedDevice());
        thread.setTimeOut(4000);
        thread.setSearchType(SearchDeviceType_IPV6);
        thread.enableSearchAddedDevice(true);
        QCOMPARE(thread.timeOut(), 4000);
        QCOMPARE(thread.searchType(), SearchDeviceType_IPV6);
        QVERIFY(thread.searchAddedDevice());
        // The device models empty their searched list when a search starts.
        QVERIFY(QObject::disconnect(&thread, &CSearchDeviceThread::searchStarted, CModelManager::Instance(),
                                    &CModelManager::onStartSearchDevice));
    }

    void emptySearchStillAnnouncesEveryStep()
    {
        KestrinSim_ClearDevices();
        CSearchDeviceThread thread;
        Recorder direct;
        QObject context;
        // The lambdas run directly on the emitting thread, so the list is in order of emission and
        // complete once the thread has ended.
        direct.listen(&thread, &context, Qt::DirectConnection);
        runSearch(thread, kShortSearchMs, SearchDeviceType_IPV4);
        // Even with no device to find, each start has its matching end. The gateway's pair lies
        // inside the thread's own, and "idle" comes before "ended".
        QCOMPARE(direct.events(), QStringList({"searching", "started", "gateway started", "gateway ended", "idle",
                                               "ended"}));
    }

    // The expected kind is 0 for an IPv4 search and 1 for IPv6. The lists are written in sorted
    // order because the test sorts what it found.
    void findsWhatTheNetworkAnswers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("includeAdded");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("ipv4") << int(SearchDeviceType_IPV4) << false << QString()
                              << QStringList{QString("found %1 kind 0").arg(kNvr), QString("found %1 kind 0").arg(kIpc)};
        QTest::newRow("ipv6") << int(SearchDeviceType_IPV6) << false << QString()
                              << QStringList{QString("found %1 kind 1").arg(kIpc)};
        QTest::newRow("added device left out") << int(SearchDeviceType_IPV4) << false << QString(kIpc)
                                               << QStringList{QString("found %1 kind 0").arg(kNvr)};
        QTest::newRow("added device included")
            << int(SearchDeviceType_IPV4) << true << QString(kIpc)
            << QStringList{QString("found %1 kind 0").arg(kNvr), QString("found %1 kind 0").arg(kIpc)};
    }
    void findsWhatTheNetworkAnswers()
    {
        QFETCH(int, type);
        QFETCH(bool, includeAdded);
        QFETCH(QString, added);
        QFETCH(QStringList, found);

        int addedId = 0;
        if (!added.isEmpty()) {
            addedId = g()->addDevice(0, DeviceLoginType_Addr, added, kPort, {}, "admin", "", "added", 0, 0, 0, 0);
            QVERIFY(addedId > 0);
        }
        CSearchDeviceThread thread;
        thread.enableSearchAddedDevice(includeAdded);
        Recorder direct;
        QObject context;
        direct.listen(&thread, &context, Qt::DirectConnection);
        runSearch(thread, kShortSearchMs, tagKestrin_SearchDeviceType(type));
        // Removed before the comparison, since a failing QCOMPARE would leave the test and keep
        // the device registered for the following cases.
        if (addedId > 0)
            g()->removeDevice(addedId);

        QStringList devices = direct.events().filter("found ");
        // The order in which devices answer is not part of what is tested.
        devices.sort();
        QCOMPARE(devices, found);
    }

    void guiReceivesRowsQueuedAfterTheStart()
    {
        CSearchDeviceThread thread;
        Recorder queued;
        QObject context;
        QList<QThread *> threads;
        connect(&thread, &CSearchDeviceThread::searchStarted, &context,
                [&threads] { threads << QThread::currentThread(); });
        connect(g(), &CGlobalLogic::searchedOneDevice, &context, [&threads] { threads << QThread::currentThread(); });
        // The context lives on the test's thread and the signals come from the search thread, so
        // AutoConnection queues them.
        queued.listen(&thread, &context, Qt::AutoConnection);
        runSearch(thread, kShortSearchMs, SearchDeviceType_IPV4);
        // Nothing has been delivered yet when runSearch returns. This wait runs the event loop,
        // and "ended" is the last event, so the list is complete once it appears.
        QTRY_VERIFY_WITH_TIMEOUT(queued.events().contains("ended"), kWaitMs);

        const QStringList events = queued.events();
        // Three opening events, one for each of the two devices, and three closing ones: 3 + 2 + 3
        // = 8. The devices may come in either order, so the positions between are left unchecked.
        QCOMPARE(events.size(), 8);
        QCOMPARE(events.mid(0, 3), QStringList({"searching", "started", "gateway started"}));
        QCOMPARE(events.mid(5), QStringList({"gateway ended", "idle", "ended"}));
        // One entry from searchStarted and two from the devices found, all of which must have run
        // on the test's own thread.
        QCOMPARE(threads.size(), 3);
        for (QThread *t : threads)
            QCOMPARE(t, QThread::currentThread());
    }

    void startWhileSearchingIsIgnoredAndKeepsSettingsForNextSearch()
    {
        CSearchDeviceThread thread;
        Recorder direct;
        QObject context;
        direct.listen(&thread, &context, Qt::DirectConnection);
        thread.setTimeOut(kShortSearchMs);
        thread.setSearchType(SearchDeviceType_IPV4);
        thread.start();
        // The first search must be under way before the type is changed, or the new type could
        // still apply to it.
        QTRY_VERIFY_WITH_TIMEOUT(direct.events().contains("started"), kWaitMs);

        thread.setSearchType(SearchDeviceType_IPV6);
        thread.start();
        QVERIFY(thread.wait(kWaitMs));
        QCOMPARE(direct.events().count("searching"), 1);
        QCOMPARE(direct.events().filter("kind 1").size(), 0);
        // Both IPv4 answers and no IPv6 one show that the running search kept its type and that
        // the second start() did not launch another.
        QCOMPARE(direct.events().filter("kind 0").size(), 2);

        thread.start();
        QVERIFY(thread.wait(kWaitMs));
        QCOMPARE(direct.events().count("searching"), 2);
        // The type set during the first search takes effect now, and only kIpc answers to it.
        QCOMPARE(direct.events().filter("kind 1"), QStringList{QString("found %1 kind 1").arg(kIpc)});
    }

    void destroyingWaitsForTheBlockedSearch_data()
    {
        QTest::addColumn<int>("laterTimeoutMs");
        QTest::addColumn<bool>("outlastsWait");
        // The time-out stays at the 300 ms the search was started with, so no warning is expected.
        QTest::newRow("same time-out") << kShortSearchMs * 2 << false;
        // The destructor's own wait runs out at once; the search must still
        // be allowed to return from the library first.
        QTest::newRow("time-out lowered while searching") << 0 << true;
    }
    void destroyingWaitsForTheBlockedSearch()
    {
        QFETCH(int, laterTimeoutMs);
        QFETCH(bool, outlastsWait);
        auto thread = std::make_unique<CSearchDeviceThread>();
        Recorder direct;
        QObject context;
        direct.listen(thread.get(), &context, Qt::DirectConnection);
        thread->setTimeOut(kShortSearchMs * 2);
        thread->start();
        QTRY_VERIFY_WITH_TIMEOUT(direct.events().contains("started"), kWaitMs);
        thread->setTimeOut(laterTimeoutMs);
        // Makes sure that the destructor really meets a search in progress.
        QVERIFY(thread->isRunning());

        if (outlastsWait)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("outlasts its wait"));
        thread.reset();
        // The closing events must be there as soon as reset() returns. Direct connections record
        // them on the search thread, so the destructor has waited for the search to run to its
        // end.
        QCOMPARE(direct.events().mid(direct.events().size() - 3), QStringList({"gateway ended", "idle", "ended"}));
    }
};

ZORVIK_TEST(tst_CSearchDeviceThread)

} // namespace tst_csearchdevicethread_cpp
#include "tst_csearchdevicethread.moc"
