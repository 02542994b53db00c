// The library's asynchronous entry points: the list the library keeps of
// them, the end each call meets as the library counts it, and answers a
// test has the device turn down.  Four shapes of answer: a configuration
// write (one answer, its result word), a reboot (done at once, one answer),
// a record search (rows, then an end mark) and a download (progress from
// the library's own ticks, then an end state).
#include "kestrintestkit.h"
#include "testregistry.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

namespace tst_kestrinasynccalls_cpp {

using namespace KestrinTest;

namespace {

constexpr int kTypePlain = 73; // the blur check alarm: 2592 bytes
constexpr int kPlainSize = 2592;
constexpr int kChannel = 1;
constexpr int kRefusal = -25;

enum class Shape { ConfigWrite, Reboot, RecordSearch, Download };
enum class Fate { Answered, RefusedNegative, RefusedZero, RefusedInAnswer, Kept, Late };

const char *nameOf(Shape shape)
{
    switch (shape) {
    case Shape::ConfigWrite: return "SetDeviceConfig";
    case Shape::Reboot: return "RebootDevice";
    case Shape::RecordSearch: return "QueryDeviceRecord";
    case Shape::Download: return "StartDownloadRecordFile";
    }
    return "";
}

int fateCount(const KestrinSimEntryFates &f, Fate fate)
{
    switch (fate) {
    case Fate::Answered: return f.answered;
    case Fate::RefusedNegative: return f.refusedNegative;
    case Fate::RefusedZero: return f.refusedZero;
    case Fate::RefusedInAnswer: return f.refusedInAnswer;
    case Fate::Kept: return f.kept;
    case Fate::Late: return f.late;
    }
    return 0;
}

KestrinSimEntryFates fatesOf(const char *name)
{
    KestrinSimEntryFates f{};
    KestrinSim_GetEntryFates(name, &f);
    return f;
}

int ended(const KestrinSimEntryFates &f)
{
    return f.answered + f.refusedNegative + f.refusedZero + f.refusedInAnswer + f.kept + f.late;
}

} // namespace

class tst_KestrinAsyncCalls : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    int m_device = 0;
    QByteArray m_written;

    QStringList downloaded() const
    {
        return QDir(m_fx.dataFolder() + QStringLiteral("/download")).entryList(QDir::Files);
    }

    int call(Shape shape)
    {
        switch (shape) {
        case Shape::ConfigWrite:
            return Kestrin_Client_SetDeviceConfig(m_device, -1, kTypePlain, m_written.constData(), kPlainSize);
        case Shape::Reboot:
            return Kestrin_Client_RebootDevice(m_device);
        case Shape::RecordSearch: {
            const qint64 now = QDateTime::currentSecsSinceEpoch();
            return Kestrin_Client_QueryDeviceRecord(m_device, kChannel, now - 6 * 3600, now, 0, 1, 0);
        }
        case Shape::Download: {
            tagKestrin_RecordInfo record = deviceFile(m_device, kChannel, "/disk1/ch1.h264", 59);
            return Kestrin_Client_StartDownloadRecordFile(&record, nullptr, nullptr);
        }
        }
        return 0;
    }
    // The call's final answer, as the program receives it.
    std::optional<Received> finalAnswer(Shape shape) const
    {
        switch (shape) {
        case Shape::ConfigWrite:
            return m_fx.log.first(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device);
        case Shape::Reboot:
            return m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Reboot, m_device);
        case Shape::RecordSearch:
            for (const Received &r : m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord))
                if (r.p3 <= 0)
                    return r;
            return std::nullopt;
        case Shape::Download:
            return m_fx.log.first(Msg_VideoWindowControl, VideoWindowControlEvent_UpdateDownloadState);
        }
        return std::nullopt;
    }
    // Where the answer keeps its result.
    static int resultOf(Shape shape, const Received &r)
    {
        return shape == Shape::ConfigWrite ? int(r.d1) : r.p3;
    }
    // The device kept what it held: the record, the connection, the folder.
    bool untouched(Shape shape) const
    {
        switch (shape) {
        case Shape::ConfigWrite: {
            QByteArray held(kPlainSize, '\0');
            KestrinSim_ReadConfigRecord(m_device, 0, kTypePlain, held.data(), kPlainSize);
            return held != m_written;
        }
        case Shape::Reboot:
            return !m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Disconnent, m_device);
        case Shape::RecordSearch:
            return m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord).size() == 1;
        case Shape::Download:
            return downloaded().isEmpty();
        }
        return false;
    }

private slots:
    void init()
    {
        m_device = m_fx.startWithNvr();
        QVERIFY(m_device > 0);
        m_written = QByteArray(kPlainSize, '\x5a');
        m_fx.log.clear();
        KestrinSim_ClearEntryFates();
    }
    void cleanup() { m_fx.stop(); }

    // Each shape driven to each end: the call counts once, in that end only;
    // a refusal in the answer is carried where the answer keeps its result
    // and the device does nothing.
    void eachCallCountsOneEnd_data()
    {
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<Fate>("fate");
        const std::pair<const char *, Shape> shapes[] = {{"write", Shape::ConfigWrite},
                                                        {"reboot", Shape::Reboot},
                                                        {"search", Shape::RecordSearch},
                                                        {"download", Shape::Download}};
        const std::pair<const char *, Fate> fates[] = {{"answered", Fate::Answered},
                                                      {"refused at once -3", Fate::RefusedNegative},
                                                      {"refused at once 0", Fate::RefusedZero},
                                                      {"refused in its answer", Fate::RefusedInAnswer},
                                                      {"kept", Fate::Kept},
                                                      {"late", Fate::Late}};
        for (const auto &[shapeName, shape] : shapes)
            for (const auto &[fateName, fate] : fates)
                QTest::addRow("%s %s", shapeName, fateName) << shape << fate;
    }
    void eachCallCountsOneEnd()
    {
        QFETCH(Shape, shape);
        QFETCH(Fate, fate);
        const char *name = nameOf(shape);
        switch (fate) {
        case Fate::RefusedNegative: KestrinSim_ForceResult(name, -3, 1); break;
        case Fate::RefusedZero: KestrinSim_ForceResult(name, 0, 1); break;
        case Fate::RefusedInAnswer: QCOMPARE(KestrinSim_RefuseAnswers(name, kRefusal, 1), 1); break;
        case Fate::Kept: KestrinSim_DropAnswers(name, 1); break;
        case Fate::Late: KestrinSim_SetAnswerDelay(name, 50); break;
        case Fate::Answered: break;
        }
        const int immediate = call(shape);
        QCOMPARE(immediate > 0, fate != Fate::RefusedNegative && fate != Fate::RefusedZero);

        QTRY_COMPARE_WITH_TIMEOUT(ended(fatesOf(name)), 1, kWaitMs);
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        const KestrinSimEntryFates f = fatesOf(name);
        QCOMPARE(f.called, 1);
        QCOMPARE(fateCount(f, fate), 1);
        QCOMPARE(ended(f), 1);

        const std::optional<Received> answer = finalAnswer(shape);
        QCOMPARE(answer.has_value(), fate == Fate::Answered || fate == Fate::RefusedInAnswer || fate == Fate::Late);
        if (fate == Fate::RefusedInAnswer) {
            QCOMPARE(resultOf(shape, *answer), kRefusal);
            QVERIFY(untouched(shape));
        }
    }

    // The refusals count the answers of a tag: the next ones, or those after
    // some given as usual, or all until cleared.
    void refusalsCountAnswers_data()
    {
        QTest::addColumn<QByteArray>("how");
        QTest::addColumn<QList<int>>("results");
        QTest::newRow("next two") << QByteArray("next two") << QList<int>{kRefusal, kRefusal, 1};
        QTest::newRow("after one") << QByteArray("after one") << QList<int>{1, -912, -912};
        QTest::newRow("every one, with 0") << QByteArray("every one") << QList<int>{0, 0, 0};
    }
    void refusalsCountAnswers()
    {
        QFETCH(QByteArray, how);
        QFETCH(QList<int>, results);
        if (how == "next two")
            QCOMPARE(KestrinSim_RefuseAnswers("SetDeviceConfig", kRefusal, 2), 1);
        else if (how == "after one")
            QCOMPARE(KestrinSim_RefuseWritesAfter("SetDeviceConfig", 1, -912), 1);
        else
            QCOMPARE(KestrinSim_RefuseAnswers("SetDeviceConfig", 0, -1), 1);
        for (int i = 0; i < results.size(); ++i)
            QCOMPARE(call(Shape::ConfigWrite), 1);
        QTRY_COMPARE_WITH_TIMEOUT(
            m_fx.log.matching(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device).size(),
            results.size(), kWaitMs);
        QList<int> told;
        for (const Received &r : m_fx.log.matching(Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, m_device))
            told << int(r.d1);
        QCOMPARE(told, results);
        const KestrinSimEntryFates f = fatesOf("SetDeviceConfig");
        QCOMPARE(f.answered, int(results.count(1)));
        QCOMPARE(f.refusedInAnswer, int(results.size() - results.count(1)));
    }

    // One call whose answers come as rows and an end counts once, by its end;
    // a call refused at once that still sends its end counts as refused at
    // once.  A call whose answer is not there yet counts as called only.
    void aCallCountsByItsEnd()
    {
        QCOMPARE(call(Shape::RecordSearch), 1);
        QTRY_COMPARE_WITH_TIMEOUT(ended(fatesOf("QueryDeviceRecord")), 1, kWaitMs);
        QVERIFY(m_fx.log.matching(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord).size() > 2);
        QCOMPARE(fatesOf("QueryDeviceRecord").answered, 1);

        // Offline: refused at once (-3), its end mark sent all the same.
        QCOMPARE(Kestrin_Client_DeviceLoginOrLogout(m_device, false), 1);
        m_fx.log.clear();
        QCOMPARE(call(Shape::RecordSearch), int(-3));
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord), kWaitMs);
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        KestrinSimEntryFates f = fatesOf("QueryDeviceRecord");
        QCOMPARE(f.called, 2);
        QCOMPARE(f.refusedNegative, 1);
        QCOMPARE(ended(f), 2);

        KestrinSim_SetAnswerDelay("SycDeviceTime", 60000);
        QCOMPARE(Kestrin_Client_DeviceLoginOrLogout(m_device, true), 1);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.log.first(Msg_DeviceControl, DeviceControlEvent_Connect, m_device), kWaitMs);
        QCOMPARE(Kestrin_Client_SycDeviceTime(m_device), 1);
        f = fatesOf("SycDeviceTime");
        QCOMPARE(f.called, 1);
        QCOMPARE(ended(f), 0);
    }

    // The counts outlive a reset of the world and go with their own clearing.
    void countsOutliveReset()
    {
        QCOMPARE(call(Shape::Reboot), 1);
        QTRY_COMPARE_WITH_TIMEOUT(fatesOf("RebootDevice").answered, 1, kWaitMs);
        m_fx.stop();
        KestrinSim_Reset();
        QCOMPARE(fatesOf("RebootDevice").called, 1);
        QCOMPARE(fatesOf("RebootDevice").answered, 1);
        KestrinSim_ClearEntryFates();
        QCOMPARE(fatesOf("RebootDevice").called, 0);
        QCOMPARE(fatesOf("RebootDevice").answered, 0);
    }

    // The list names the functions whose outcome comes later; others, and
    // a refusal that would be a success, are turned away.
    void theListNamesTheEntryPoints()
    {
        const int length = KestrinSim_AsyncEntryPoints(nullptr, 0);
        QByteArray names(length + 1, '\xff');
        QCOMPARE(KestrinSim_AsyncEntryPoints(names.data(), int(names.size())), length);
        names.chop(1);
        const QList<QByteArray> list = names.split('\n');
        QCOMPARE(list.last(), QByteArray()); // one a line, the last one ended too
        for (const char *async : {"SetDeviceConfig", "RebootDevice", "QueryDeviceRecord", "StartDownloadRecordFile",
                                  "StartTalk", "PlaybackByFile", "ExportDeviceLogInfo", "SendPTZCtrl"})
            QVERIFY2(list.contains(async), async);
        for (const char *atOnce : {"EditDevice", "StopPlayback", "PasuePlayback", "GetDeviceConfig_V2", "SearchDevice"})
            QVERIFY2(!list.contains(atOnce), atOnce);

        char cut[8];
        QCOMPARE(KestrinSim_AsyncEntryPoints(cut, int(sizeof cut)), length);
        QCOMPARE(QByteArray(cut), names.left(7));

        KestrinSimEntryFates f{};
        QCOMPARE(KestrinSim_GetEntryFates("EditDevice", &f), -1);
        QCOMPARE(KestrinSim_RefuseAnswers("EditDevice", -1, 1), -1);
        QCOMPARE(KestrinSim_RefuseAnswers("RebootDevice", 1, 1), -1);
        QCOMPARE(KestrinSim_RefuseAnswers("RebootDevice", -100, 1), -1);
    }
};

ZORVIK_TEST(tst_KestrinAsyncCalls)

} // namespace tst_kestrinasynccalls_cpp
#include "tst_kestrinasynccalls.moc"
