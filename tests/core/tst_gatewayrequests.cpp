#include "testregistry.h"

#include "core/gatewayrequests.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace tst_gatewayrequests_cpp {

// The gateway's one door: every request is handed exactly one end, and an
// answer that comes after its request ended, or never comes, tells no newer
// request anything but its own result.
class tst_GatewayRequests : public QObject
{
    Q_OBJECT

    using Key = CGatewayRequests::Key;
    static constexpr Key kKey{CGatewayRequests::Reboot, 4, 0};
    static constexpr int kLimitMs = 150;
    static constexpr int kNone = -999;

    struct Asker {
        QList<CRequestEnd> ends;
        CGatewayRequests::Told told()
        {
            return [this](const CRequestEnd &end) { ends << end; };
        }
    };
    static quint64 sendTaken(CGatewayRequests &door, Asker &asker, Key key = kKey)
    {
        return door.send(key, [] { return 1; }, nullptr, asker.told());
    }
    static void waitEnded(CGatewayRequests &door, int count)
    {
        QSignalSpy ended(&door, &CGatewayRequests::ended);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), count, 5000);
    }

private slots:
    void init() { CAnswerWait::setTimeoutMs(kLimitMs); }
    void cleanup() { CAnswerWait::setTimeoutMs(0); }

    void eachRequestHasOneEnd_data()
    {
        QTest::addColumn<int>("atOnce");
        QTest::addColumn<int>("answer"); // kNone: no answer comes
        QTest::addColumn<int>("fate");
        QTest::addColumn<int>("result");
        QTest::newRow("taken") << 1 << (1) << int(CRequestEnd::Taken) << 1;
        QTest::newRow("taken after reboot") << 1 << (-100) << int(CRequestEnd::Taken) << -100;
        QTest::newRow("refused at once") << -3 << kNone << int(CRequestEnd::RefusedAtOnce) << -3;
        QTest::newRow("refused at once with 0") << 0 << kNone << int(CRequestEnd::RefusedAtOnce) << 0;
        QTest::newRow("refused in answer") << 1 << (-15) << int(CRequestEnd::RefusedInAnswer) << -15;
        QTest::newRow("answered 0") << 1 << (0) << int(CRequestEnd::RefusedInAnswer) << 0;
        QTest::newRow("not answered") << 1 << kNone << int(CRequestEnd::NotAnswered)
                                      << CAnswerWait::kTimeoutResult;
    }
    void eachRequestHasOneEnd()
    {
        QFETCH(int, atOnce);
        QFETCH(int, answer);
        QFETCH(int, fate);
        QFETCH(int, result);
        CGatewayRequests door;
        Asker asker;
        const quint64 number = door.send(kKey, [atOnce] { return atOnce; }, nullptr, asker.told());
        QCOMPARE(number != 0, atOnce > 0);
        if (answer != kNone)
            door.answer(kKey, answer);
        QTRY_COMPARE_WITH_TIMEOUT(asker.ends.size(), 1, 5000);
        QCOMPARE(int(asker.ends.first().fate), fate);
        QCOMPARE(asker.ends.first().result, result);
        // Nothing more: a second answer, or the limit passing, tells nobody.
        door.answer(kKey, 1);
        QTest::qWait(2 * kLimitMs);
        QCOMPARE(asker.ends.size(), 1);
        QCOMPARE(door.waitingCount(), 0);
    }

    // An answer that comes after its request ended is let go: the next
    // request is told its own answer, not the old one's.
    void lateAnswerBelongsToNoNewerRequest()
    {
        CGatewayRequests door;
        Asker first, second;
        sendTaken(door, first);
        waitEnded(door, 1);
        QCOMPARE(int(first.ends.first().fate), int(CRequestEnd::NotAnswered));
        sendTaken(door, second);
        QVERIFY(!door.answer(kKey, 1));  // the first one's, late
        QVERIFY(door.answer(kKey, -15)); // its own
        QCOMPARE(second.ends.size(), 1);
        QCOMPARE(second.ends.first().result, -15);
        QCOMPARE(first.ends.size(), 1);
    }

    // An answer that never comes spoils no later request: the request after
    // it ends with the one answer it saw, and the one after that is told
    // at once.
    void lostAnswerSpoilsNoChain()
    {
        CGatewayRequests door;
        Asker lost, next, third;
        sendTaken(door, lost);
        waitEnded(door, 1);
        sendTaken(door, next);
        door.answer(kKey, 1); // its own, though it cannot know
        QTRY_COMPARE_WITH_TIMEOUT(next.ends.size(), 1, 5000);
        QCOMPARE(int(next.ends.first().fate), int(CRequestEnd::Taken));
        sendTaken(door, third);
        QVERIFY(door.answer(kKey, 1));
        QCOMPARE(third.ends.size(), 1);
        QCOMPARE(int(third.ends.first().fate), int(CRequestEnd::Taken));
    }

    // A late search's rows are not a newer search's; each part of a
    // request's own answer gives it a new limit.
    void partsBelongToTheirOwnRequest()
    {
        CGatewayRequests door;
        Asker old, current;
        sendTaken(door, old);
        waitEnded(door, 1);
        sendTaken(door, current);
        QVERIFY(!door.part(kKey)); // the old search's rows
        QVERIFY(!door.answer(kKey, 1));
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(kLimitMs / 2);
            QVERIFY(door.part(kKey));
        }
        QVERIFY(current.ends.isEmpty());
        QVERIFY(door.answer(kKey, 1));
        QCOMPARE(int(current.ends.first().fate), int(CRequestEnd::Taken));
    }

    // While an older request's late answer is owed, a request cannot tell
    // the parts it sees from that answer's: each keeps it waiting, so an
    // answer of its own that comes in parts over several limits ends it
    // with what came, never as not answered.
    void partsKeepARequestWaitingWhileALateAnswerIsOwed()
    {
        CGatewayRequests door;
        Asker lost, current;
        sendTaken(door, lost);
        waitEnded(door, 1);
        sendTaken(door, current);
        int delivered = 0;
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(kLimitMs / 3);
            QVERIFY(!door.part(kKey, [&delivered] { ++delivered; }));
        }
        QVERIFY(current.ends.isEmpty());
        QVERIFY(!door.answer(kKey, 1));
        QTRY_COMPARE_WITH_TIMEOUT(current.ends.size(), 1, 5000);
        QCOMPARE(int(current.ends.first().fate), int(CRequestEnd::Taken));
        QCOMPARE(delivered, 6);
    }

    // Keys keep answers apart; an asker that is gone is not told; one that
    // ends its own request hears nothing more of it.
    void keysContextsAndOwnEnds()
    {
        CGatewayRequests door;
        Asker a, b;
        sendTaken(door, a, {CGatewayRequests::RecordQuery, 1, 0});
        sendTaken(door, b, {CGatewayRequests::RecordQuery, 1, 1});
        QVERIFY(door.answer({CGatewayRequests::RecordQuery, 1, 1}, 1));
        QVERIFY(a.ends.isEmpty());
        QCOMPARE(b.ends.size(), 1);

        auto context = std::make_unique<QObject>();
        Asker gone;
        door.send(kKey, [] { return 1; }, context.get(), gone.told());
        context.reset();
        QVERIFY(door.answer(kKey, 1));
        QVERIFY(gone.ends.isEmpty());

        Asker own;
        const quint64 number = sendTaken(door, own, {CGatewayRequests::DownloadFile, 9, 0});
        door.end(number);
        QVERIFY(!door.answer({CGatewayRequests::DownloadFile, 9, 0}, 1));
        QTest::qWait(2 * kLimitMs);
        QVERIFY(own.ends.isEmpty());
    }

    // A request known by what its call returned takes the answers that name
    // it, and only those.
    void rekeyedRequestTakesItsNewKeysAnswers()
    {
        CGatewayRequests door;
        Asker asker;
        const Key sent{CGatewayRequests::DownloadFile, 9, 0};
        const Key named{CGatewayRequests::DownloadFile, 9, 42};
        const quint64 number = door.send(sent, [] { return 42; }, nullptr, asker.told());
        door.rekey(number, named);
        QVERIFY(!door.part(sent));
        QVERIFY(!door.answer(sent, 1));
        QVERIFY(door.part(named));
        QVERIFY(door.answer(named, -2));
        QCOMPARE(asker.ends.size(), 1);
        QCOMPARE(int(asker.ends.first().fate), int(CRequestEnd::RefusedInAnswer));
        door.rekey(number, sent); // ended: nothing to rename
        QCOMPARE(door.waitingCount(), 0);
    }
};

ZORVIK_TEST(tst_GatewayRequests)

} // namespace tst_gatewayrequests_cpp
#include "tst_gatewayrequests.moc"
