#include "testregistry.h"

#include "core/gatewayrequests.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace tst_gatewayrequests_cpp {

// The gateway's one door: every request is handed exactly one end, requests
// of one key go one at a time, and an answer that comes after its request
// ended, or never comes, is never told to a newer request as its success.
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

    // Requests whose answers name the same thing go one at a time: a newer
    // one is sent when the older one's answer came, and each is told its
    // own end whichever way round the device answers them.
    void oneRequestOfAKeyOnItsWay_data()
    {
        QTest::addColumn<int>("firstAnswer");
        QTest::addColumn<int>("secondAnswer");
        QTest::newRow("first refused, second taken") << -25 << 1;
        QTest::newRow("first taken, second refused") << 1 << -25;
    }
    void oneRequestOfAKeyOnItsWay()
    {
        QFETCH(int, firstAnswer);
        QFETCH(int, secondAnswer);
        CGatewayRequests door;
        Asker first, second;
        int calls = 0;
        const auto call = [&calls] {
            ++calls;
            return 1;
        };
        QVERIFY(door.send(kKey, call, nullptr, first.told()) != 0);
        QVERIFY(door.send(kKey, call, nullptr, second.told()) != 0);
        QCOMPARE(calls, 1); // the second waits its turn, unsent
        QVERIFY(door.answer(kKey, firstAnswer));
        QCOMPARE(calls, 2);
        QVERIFY(door.answer(kKey, secondAnswer));
        QCOMPARE(first.ends.size(), 1);
        QCOMPARE(second.ends.size(), 1);
        QCOMPARE(first.ends.first().result, firstAnswer);
        QCOMPARE(second.ends.first().result, secondAnswer);
        QCOMPARE(first.ends.first().taken(), CRequestEnd::good(firstAnswer));
        QCOMPARE(second.ends.first().taken(), CRequestEnd::good(secondAnswer));
    }

    // A device slower than the limit: the press after a request ended
    // unanswered waits for that late answer, which is let go, and is then
    // sent; its own refusal is what it is told, never the late success.
    // A refusal at once when its turn comes is told then.
    void slowDeviceRetryWaitsForTheLateAnswer()
    {
        CGatewayRequests door;
        Asker first, second, third;
        int calls = 0;
        const auto call = [&calls] { return ++calls == 3 ? -3 : 1; };
        door.send(kKey, call, nullptr, first.told());
        waitEnded(door, 1);
        QCOMPARE(int(first.ends.first().fate), int(CRequestEnd::NotAnswered));
        QVERIFY(door.send(kKey, call, nullptr, second.told()) != 0);
        QCOMPARE(calls, 1);
        QVERIFY(!door.answer(kKey, 1)); // the first one's, late
        QCOMPARE(calls, 2);
        QVERIFY(second.ends.isEmpty());
        QVERIFY(door.send(kKey, call, nullptr, third.told()) != 0);
        QVERIFY(door.answer(kKey, -25));
        QCOMPARE(second.ends.size(), 1);
        QCOMPARE(int(second.ends.first().fate), int(CRequestEnd::RefusedInAnswer));
        QCOMPARE(second.ends.first().result, -25);
        QCOMPARE(third.ends.size(), 1);
        QCOMPARE(int(third.ends.first().fate), int(CRequestEnd::RefusedAtOnce));
        QCOMPARE(first.ends.size(), 1);
    }

    // A late answer that never comes holds the queue one more limit; it is
    // lost then, and the request sent next is told its own answer.
    void lostAnswerHoldsTheQueueOneMoreLimit()
    {
        CGatewayRequests door;
        Asker lost, next;
        int calls = 0;
        const auto call = [&calls] {
            ++calls;
            return 1;
        };
        door.send(kKey, call, nullptr, lost.told());
        waitEnded(door, 1);
        door.send(kKey, call, nullptr, next.told());
        QCOMPARE(calls, 1);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 2, 5000);
        QVERIFY(next.ends.isEmpty());
        QVERIFY(door.answer(kKey, 1));
        QCOMPARE(int(next.ends.first().fate), int(CRequestEnd::Taken));
    }

    // A request that cannot wait its turn, sent while a late answer is owed,
    // cannot tell the first answer it sees from that late one: it is never
    // told success on it; a refusal is told, anything else as not answered,
    // and what it delivered is dropped.  A second answer is its own.  It
    // owes nothing: the request after it is told its own answer.
    void answerThatMayBeAnotherIsNeverToldAsSuccess_data()
    {
        QTest::addColumn<int>("seen");
        QTest::addColumn<int>("second"); // kNone: none comes
        QTest::addColumn<int>("fate");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("delivered");
        QTest::newRow("success seen") << 1 << kNone << int(CRequestEnd::NotAnswered) << CAnswerWait::kTimeoutResult
                                      << 0;
        QTest::newRow("refusal seen") << -25 << kNone << int(CRequestEnd::RefusedInAnswer) << -25 << 0;
        QTest::newRow("success, then its own refusal") << 1 << -25 << int(CRequestEnd::RefusedInAnswer) << -25 << 1;
        QTest::newRow("refusal, then its own success") << -25 << 1 << int(CRequestEnd::Taken) << 1 << 1;
    }
    void answerThatMayBeAnotherIsNeverToldAsSuccess()
    {
        QFETCH(int, seen);
        QFETCH(int, second);
        QFETCH(int, fate);
        QFETCH(int, result);
        QFETCH(int, delivered);
        CGatewayRequests door;
        Asker lost, now, after;
        int shown = 0;
        const auto call = [] { return 1; };
        door.send(kKey, call, nullptr, lost.told());
        waitEnded(door, 1);
        door.send(kKey, call, nullptr, now.told(), CGatewayRequests::Turn::Now);
        QVERIFY(!door.answer(kKey, seen, [&shown] { ++shown; }));
        if (second != kNone)
            QVERIFY(door.answer(kKey, second, [&shown] { ++shown; }));
        QTRY_COMPARE_WITH_TIMEOUT(now.ends.size(), 1, 5000);
        QCOMPARE(int(now.ends.first().fate), fate);
        QCOMPARE(now.ends.first().result, result);
        QCOMPARE(shown, delivered);
        door.send(kKey, call, nullptr, after.told());
        QVERIFY(door.answer(kKey, 1));
        QCOMPARE(int(after.ends.first().fate), int(CRequestEnd::Taken));
    }

    // A request that waits its turn longer than its limit is told it was
    // not answered and never sent; a device's drop lets the queue go on at
    // once, since no late answer comes over a connection that went.
    void turnsEndWithTheLimitOrTheDrop()
    {
        CGatewayRequests door;
        Asker first, waiting;
        int calls = 0;
        const auto call = [&calls] {
            ++calls;
            return 1;
        };
        door.send(kKey, call, nullptr, first.told());
        QTest::qWait(kLimitMs / 2);
        door.send(kKey, call, nullptr, waiting.told());
        waitEnded(door, 2);
        QCOMPARE(int(first.ends.first().fate), int(CRequestEnd::NotAnswered));
        QCOMPARE(int(waiting.ends.first().fate), int(CRequestEnd::NotAnswered));
        QCOMPARE(calls, 1);

        CGatewayRequests dropping;
        Asker lostOwn, lostOther, afterDrop, otherDevice;
        const Key other{CGatewayRequests::Reboot, 5, 0};
        dropping.send(kKey, call, nullptr, lostOwn.told());
        dropping.send(other, call, nullptr, lostOther.told());
        waitEnded(dropping, 2);
        dropping.send(kKey, call, nullptr, afterDrop.told());
        dropping.send(other, call, nullptr, otherDevice.told());
        QCOMPARE(calls, 3);
        dropping.dropped(kKey.device);
        QCOMPARE(calls, 4); // its own device's queue only
        QVERIFY(dropping.answer(kKey, 1));
        QCOMPARE(int(afterDrop.ends.first().fate), int(CRequestEnd::Taken));
        QVERIFY(otherDevice.ends.isEmpty());
    }

    // The parts of a late answer are let go and keep the queue waiting
    // while they come; the request sent after its end takes its own parts.
    void latePartsHoldTheQueue()
    {
        CGatewayRequests door;
        Asker lost, current;
        int calls = 0, delivered = 0;
        const auto call = [&calls] {
            ++calls;
            return 1;
        };
        door.send(kKey, call, nullptr, lost.told());
        waitEnded(door, 1);
        door.send(kKey, call, nullptr, current.told());
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(kLimitMs / 2);
            QVERIFY(!door.part(kKey, [&delivered] { ++delivered; }));
        }
        QCOMPARE(calls, 1);
        QVERIFY(!door.answer(kKey, 1));
        QCOMPARE(calls, 2);
        QVERIFY(door.part(kKey, [&delivered] { ++delivered; }));
        QVERIFY(door.answer(kKey, 1));
        QCOMPARE(delivered, 1);
        QCOMPARE(int(current.ends.first().fate), int(CRequestEnd::Taken));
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
