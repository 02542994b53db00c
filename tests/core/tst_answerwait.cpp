#include "testregistry.h"

#include "core/answerwait.h"

#include <QSignalSpy>
#include <QTest>

namespace tst_answerwait_cpp {

// The one shared wait: a write's answer names only device, type and channel,
// so an answer that comes after its write ended must never end a newer write
// of the same kind as its result.
class tst_AnswerWait : public QObject
{
    Q_OBJECT

    static CAnswerWait::Request key(int type = 7)
    {
        CAnswerWait::Request r;
        r.device = 3;
        r.channel = 1;
        r.type = type;
        return r;
    }
    // A write the library took on: it waits for its answer.
    static void send(CAnswerWait &wait, int type = 7)
    {
        QCOMPARE(wait.write(key(type), [] { return 1; }), 1);
    }
    // Lets the first write expire (its answer is then owed).
    static void expireOne(CAnswerWait &wait)
    {
        QSignalSpy expired(&wait, &CAnswerWait::expired);
        QVERIFY(expired.wait(5000));
        QCOMPARE(expired.size(), 1);
        QVERIFY(!wait.writePending());
    }
    // What the asker is told of an answer: nothing (nullopt) or the result.
    static std::optional<int> answer(CAnswerWait &wait, int result, int type = 7)
    {
        int told = result;
        if (!wait.takeWrite(&told, nullptr, [type](const CAnswerWait::Request &r) { return r.type == type; }))
            return std::nullopt;
        return told;
    }

private slots:
    void init() { CAnswerWait::setTimeoutMs(150); }
    void cleanup() { CAnswerWait::setTimeoutMs(0); }

    void answerInTimeIsTold()
    {
        CAnswerWait wait;
        send(wait);
        QCOMPARE(answer(wait, 0), std::optional<int>(0)); // 0 is the library's failure: told as it came
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
        QCOMPARE(answer(wait, 1), std::nullopt); // nobody's
    }

    // First write ends unanswered; a second is sent; the two answers come in
    // either order.  Whatever the order, the second is never told success
    // unless both answers say so.
    void lateAnswerBelongsToNoNewerWrite_data()
    {
        QTest::addColumn<int>("first");  // the answer that comes first
        QTest::addColumn<int>("second"); // then this one
        QTest::addColumn<int>("told");   // what the newer write is told
        QTest::newRow("both succeed") << 1 << 1 << 1;
        QTest::newRow("late success, own refusal") << 1 << -4 << -4;
        QTest::newRow("own refusal first, late success") << -4 << 1 << -4;
        QTest::newRow("late 0, own success") << 0 << 1 << -1;
        QTest::newRow("own success, late 0") << 1 << 0 << -1;
        QTest::newRow("after reboot") << 1 << -100 << -100;
    }
    void lateAnswerBelongsToNoNewerWrite()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, told);
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        send(wait);
        QCOMPARE(answer(wait, first), std::nullopt); // may be the late one: nothing told yet
        QVERIFY(wait.writePending());
        QCOMPARE(answer(wait, second), std::optional<int>(told));
        QVERIFY(!wait.writePending());
    }

    void lateAnswerAloneIsLetGo()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        QCOMPARE(answer(wait, 1), std::nullopt);
        // The next write is told its own answer, not held for another.
        send(wait);
        QCOMPARE(answer(wait, -5), std::optional<int>(-5));
    }

    // Another type's late answer is no concern of this write.
    void lateAnswerOfAnotherKindDoesNotHoldAWrite()
    {
        CAnswerWait wait;
        send(wait, 8);
        expireOne(wait);
        send(wait, 7);
        QCOMPARE(answer(wait, 1, 7), std::optional<int>(1));
        QCOMPARE(answer(wait, 1, 8), std::nullopt);
    }

    // A late answer that never comes holds no write for ever: the newer
    // write ends as failed (never success), and writes after the keeping
    // time are told their own answers again.
    void lostLateAnswerIsForgotten()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        send(wait);
        QCOMPARE(answer(wait, 1), std::nullopt);
        expireOne(wait); // told as failed by its expiry
        QTest::qWait(CLateWrites<CAnswerWait::Request>::kLateKeepFactor * CAnswerWait::timeoutMs() + 50);
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
    }

    void endedWritesLetTheirAnswersGo()
    {
        CAnswerWait wait;
        send(wait);
        wait.endWrites();
        QVERIFY(!wait.writePending());
        QCOMPARE(answer(wait, 1), std::nullopt);
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
    }
};

ZORVIK_TEST(tst_AnswerWait)

} // namespace tst_answerwait_cpp
#include "tst_answerwait.moc"
