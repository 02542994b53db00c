#include "testregistry.h"

#include "core/answerbuffers.h"
#include "core/answerwait.h"

#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <optional>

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
    // A write the library takes on when its call is made (counted in
    // *calls): it waits for its answer, or for its turn.
    static void send(CAnswerWait &wait, int type = 7, int *calls = nullptr, int result = 1)
    {
        QCOMPARE(wait.write(key(type), [calls, result] {
            if (calls)
                ++*calls;
            return result;
        }),
                 1);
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
    // How a request ended: told not answered (expired, -4) or settled.
    struct Ends {
        explicit Ends(CAnswerWait &wait)
        {
            QObject::connect(&wait, &CAnswerWait::expired, &wait,
                             [this](const CAnswerWait::Request &) { told << CAnswerWait::kTimeoutResult; });
            QObject::connect(&wait, &CAnswerWait::settled, &wait,
                             [this](const CAnswerWait::Request &, int result) { told << result; });
        }
        QList<int> told;
    };
    // A write sent while an older write's late answer may still come: the
    // older one ends unanswered at a short limit, the newer, with a longer
    // one, is sent when the older's turn is over (its late answer is then
    // still remembered).
    static void sendWhileOwed(CAnswerWait &wait, const QByteArray &sent = {}, const QByteArray &known = {})
    {
        send(wait);
        expireOne(wait);
        CAnswerWait::setTimeoutMs(2000);
        int calls = 0;
        QCOMPARE(wait.write(key(), [&calls] { return ++calls, 1; }, sent, known), 1);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
    }

    // Reads back as the library would: `*lent` is the buffer it fills.
    static void readBackInto(CAnswerWait &wait, char **lent)
    {
        wait.setReadBack({[lent](const CAnswerWait::Request &, char *buffer) {
                              *lent = buffer;
                              return 1;
                          },
                          {}});
    }

private slots:
    void init() { CAnswerWait::setTimeoutMs(150); }
    void cleanup()
    {
        CAnswerWait::setTimeoutMs(0);
        // The turns are the program's: a late answer a case left owed holds
        // no write of the next.
        CAnswerWait::deviceDropped(3);
    }

    void answerInTimeIsTold()
    {
        CAnswerWait wait;
        send(wait);
        QCOMPARE(answer(wait, 0), std::optional<int>(0)); // 0 is the library's failure: told as it came
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
        QCOMPARE(answer(wait, 1), std::nullopt); // nobody's
    }

    // First write ends unanswered; a second is pressed at once: it waits
    // for its turn (its call is not made, it is pending) until the late
    // answer came, and is sent from the event loop after it, never inside
    // that answer.  Its own answer is what it is told.
    void aNewerWriteWaitsForTheLateAnswer_data()
    {
        QTest::addColumn<int>("first");  // the late answer
        QTest::addColumn<int>("second"); // then the newer write's own
        QTest::addColumn<int>("told");   // what the newer write is told
        QTest::newRow("both succeed") << 1 << 1 << 1;
        QTest::newRow("late success, own refusal") << 1 << -4 << -4;
        QTest::newRow("late refusal, own success") << -25 << 1 << 1;
        QTest::newRow("late 0, own success") << 0 << 1 << 1;
        QTest::newRow("late success, own 0") << 1 << 0 << 0;
        QTest::newRow("after reboot") << 1 << -100 << -100;
    }
    void aNewerWriteWaitsForTheLateAnswer()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, told);
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        int calls = 0;
        send(wait, 7, &calls);
        QCOMPARE(calls, 0);
        QVERIFY(wait.writePending());
        QCOMPARE(answer(wait, first), std::nullopt); // the late one: let go
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(answer(wait, second), std::optional<int>(told));
        QVERIFY(!wait.writePending());
    }

    void lateAnswerAloneIsLetGo()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        QCOMPARE(answer(wait, 1), std::nullopt);
        // The next write is sent at once and told its own answer.
        int calls = 0;
        send(wait, 7, &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(answer(wait, -5), std::optional<int>(-5));
    }

    // Another type's late answer is no concern of this write.
    void lateAnswerOfAnotherKindDoesNotHoldAWrite()
    {
        CAnswerWait wait;
        send(wait, 8);
        expireOne(wait);
        int calls = 0;
        send(wait, 7, &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(answer(wait, 1, 7), std::optional<int>(1));
        QCOMPARE(answer(wait, 1, 8), std::nullopt);
    }

    // Two writes of one key are never on their way together: the newer
    // one waits behind the older, and its limit runs out while the older
    // one's late answer is held for: it is told not answered and never
    // sent.
    void aWriteWhoseLimitRunsOutInTheQueueIsNeverSent()
    {
        CAnswerWait wait;
        Ends ends(wait);
        int first = 0, second = 0;
        send(wait, 7, &first);
        send(wait, 7, &second);
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
        QTRY_COMPARE_WITH_TIMEOUT(ends.told.size(), 2, 5000);
        QCOMPARE(ends.told, QList<int>({CAnswerWait::kTimeoutResult, CAnswerWait::kTimeoutResult}));
        QVERIFY(!wait.writePending());
        QCOMPARE(second, 0);
        // Its answer never comes (the device dropped): the turn is free.
        CAnswerWait::deviceDropped(3);
        int third = 0;
        send(wait, 7, &third);
        QTRY_COMPARE(third, 1);
    }

    // A device that drops owes no late answer: the write waiting behind
    // one is sent, and what it is told is its own answer.
    void aDropSendsTheWriteWaitingForATurn()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        int calls = 0;
        send(wait, 7, &calls);
        CAnswerWait::deviceDropped(4); // another device
        QTest::qWait(20);
        QCOMPARE(calls, 0);
        CAnswerWait::deviceDropped(3);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(answer(wait, -25), std::optional<int>(-25));
    }

    // Refused at once when its turn comes: that refusal is its end.
    void aWriteRefusedAtItsTurnIsToldTheRefusal()
    {
        CAnswerWait wait;
        Ends ends(wait);
        send(wait);
        expireOne(wait);
        ends.told.clear();
        int calls = 0;
        QCOMPARE(wait.write(key(), [&calls] { return ++calls, -3; }), 1);
        QVERIFY(wait.writePending());
        QCOMPARE(answer(wait, 1), std::nullopt);
        QTRY_COMPARE(ends.told, QList<int>({-3}));
        QCOMPARE(calls, 1);
        QVERIFY(!wait.writePending());
    }

    // Two waits (two pages open on one device and record) share the turns:
    // the second page's write goes once the first page's is answered, and
    // each page is told only its own answer.
    void twoWaitsOfOneKeyTakeTurns()
    {
        CAnswerWait page1, page2;
        int first = 0, second = 0;
        send(page1, 7, &first);
        send(page2, 7, &second);
        QCOMPARE(first, 1);
        QCOMPARE(second, 0);
        QVERIFY(page2.writePending());
        // The device answers the first: both pages hear it.
        QCOMPARE(answer(page2, 1), std::nullopt);
        QCOMPARE(answer(page1, 1), std::optional<int>(1));
        QCOMPARE(second, 0);
        QTRY_COMPARE(second, 1);
        QCOMPARE(answer(page1, -25), std::nullopt);
        QCOMPARE(answer(page2, -25), std::optional<int>(-25));
    }

    // A page that goes takes its waiting writes with it, and its write on
    // its way holds the turn for its late answer no longer than a limit.
    void aWaitThatGoesFreesItsTurns()
    {
        CAnswerWait page2;
        int second = 0;
        {
            CAnswerWait page1;
            int queued = 0;
            send(page1);
            send(page1, 7, &queued);
            QCOMPARE(queued, 0);
        }
        CAnswerWait::setTimeoutMs(2000);
        send(page2, 7, &second);
        QTRY_COMPARE_WITH_TIMEOUT(second, 1, 2000);
        QCOMPARE(answer(page2, 1), std::optional<int>(1));
    }

    // A write that kept an answer while an older write's late one was
    // owed, and got no other within its limit, cannot tell whose it was:
    // it is never told success; a refusal it kept is told, anything else
    // is not answered.
    void aKeptAnswerIsNeverToldAsSuccess_data()
    {
        QTest::addColumn<int>("kept");
        QTest::addColumn<int>("told");
        QTest::newRow("refusal") << -25 << -25;
        QTest::newRow("0") << 0 << -1;
        QTest::newRow("success") << 1 << int(CAnswerWait::kTimeoutResult);
        QTest::newRow("success after a restart") << -100 << int(CAnswerWait::kTimeoutResult);
    }
    void aKeptAnswerIsNeverToldAsSuccess()
    {
        QFETCH(int, kept);
        QFETCH(int, told);
        CAnswerWait wait;
        sendWhileOwed(wait);
        QCOMPARE(answer(wait, kept), std::nullopt);
        Ends ends(wait);
        QTRY_VERIFY_WITH_TIMEOUT(!wait.writePending(), 5000);
        QTRY_COMPARE(ends.told, QList<int>({told}));
    }

    // Reads whose answers reach the asker naming only their key: a read that
    // ended unanswered (or was forgotten for a newer one) owes an answer,
    // which the library writes into that read's buffer; an answer of the
    // key that came so is the late one's, any other the newer read's own.
    // Each row: the late answer (0: the late buffer's answer taken by its
    // buffer; below 0: a failure by key; 1: none), then the newer read's
    // own (1: its record; below 0: a failure by key; 0: none), and how the
    // newer read ends.
    void lateReadAnswerIsNoNewerReadsOwn_data()
    {
        QTest::addColumn<bool>("forgotten"); // the first read forgotten, not expired
        QTest::addColumn<int>("late");
        QTest::addColumn<int>("own");
        QTest::addColumn<QString>("ends");
        QTest::newRow("late refusal, own record") << false << -25 << 1 << "record";
        QTest::newRow("late refusal, own refusal") << false << -25 << -3 << "answer -3";
        QTest::newRow("late record, own refusal") << false << 0 << -3 << "answer -3";
        QTest::newRow("late lost, own refusal") << false << 1 << -3 << "answer -3";
        QTest::newRow("forgotten, late refusal, own record") << true << -25 << 1 << "record";
        QTest::newRow("late refusal, own lost") << false << -25 << 0 << "expired";
    }
    void lateReadAnswerIsNoNewerReadsOwn()
    {
        QFETCH(bool, forgotten);
        QFETCH(int, late);
        QFETCH(int, own);
        QFETCH(QString, ends);
        CAnswerWait wait;
        QSignalSpy expired(&wait, &CAnswerWait::expired);
        const CAnswerWait::Request asked{3, 1, 22, 8, false};
        char *first = nullptr, *second = nullptr;
        QCOMPARE(wait.read(asked, nullptr, [&first](char *b) { first = b; return 1; }), 1);
        if (forgotten) {
            wait.forgetReads();
        } else {
            QVERIFY(expired.wait(5000));
            expired.clear();
        }
        QCOMPARE(wait.read(asked, nullptr, [&second](char *b) { second = b; return 1; }), 1);
        // The library answers into the buffer it was lent, whatever the result.
        if (late == 0)
            CAnswerBuffers::answer(first, [&] { QVERIFY(!wait.takeRead(first)); });
        else if (late < 0)
            CAnswerBuffers::answer(first, [&] { QVERIFY(!wait.ownReadAnswer(3, 1, 22, late)); });
        QVERIFY(wait.readPending());
        QString ended;
        if (own == 1) {
            CAnswerBuffers::answer(second, [&] {
                if (wait.ownReadAnswer(3, 1, 22, 1) && wait.takeRead(second))
                    ended = QStringLiteral("record");
            });
        } else if (own < 0) {
            CAnswerBuffers::answer(second, [&] {
                if (wait.ownReadAnswer(3, 1, 22, own))
                    ended = QStringLiteral("answer %1").arg(own);
            });
        }
        if (ended.isEmpty() && expired.wait(5000))
            ended = QStringLiteral("expired");
        QCOMPARE(ended, ends);
        QVERIFY(!wait.readPending());
    }

    // A write that took an answer an older write might have owed is never
    // remembered as owing one itself: the write after it is sent at once and
    // told its own answer.
    void aWriteThatTookAnAnswerOwesNone()
    {
        CAnswerWait wait;
        sendWhileOwed(wait);
        Ends ends(wait);
        QCOMPARE(answer(wait, 1), std::nullopt); // its own, or the lost one's
        QTRY_COMPARE_WITH_TIMEOUT(ends.told, QList<int>({CAnswerWait::kTimeoutResult}), 5000);
        int calls = 0;
        send(wait, 7, &calls);
        QCOMPARE(calls, 1);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
        send(wait);
        QCOMPARE(answer(wait, -15), std::optional<int>(-15));
    }

    // Where the asker reads its record back, a write that cannot tell its
    // answer from a lost one's is told what the device holds, at once:
    // success when it holds what the write changed, whatever the answer
    // said; else the failure an answer gave, or not answered when none did.
    // A record the write did not change cannot tell: never success.
    void readBackSettlesAWriteThatCannotTellItsAnswer_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QByteArray>("held");
        QTest::addColumn<int>("told");
        QTest::newRow("held, answered success") << 1 << QByteArray("new") << QByteArray("new") << 1;
        QTest::newRow("held, answered a failure") << -15 << QByteArray("new") << QByteArray("new") << 1;
        QTest::newRow("not held, answered its refusal") << -15 << QByteArray("new") << QByteArray("old") << -15;
        QTest::newRow("not held, answered success") << 1 << QByteArray("new") << QByteArray("old") << -4;
        QTest::newRow("unchanged, answered success") << 1 << QByteArray("old") << QByteArray("old") << -4;
        QTest::newRow("unchanged, answered 0") << 0 << QByteArray("old") << QByteArray("old") << -1;
    }
    void readBackSettlesAWriteThatCannotTellItsAnswer()
    {
        QFETCH(int, answered);
        QFETCH(QByteArray, sent);
        QFETCH(QByteArray, held);
        QFETCH(int, told);
        CAnswerWait wait;
        char *lent = nullptr;
        readBackInto(wait, &lent);
        sendWhileOwed(wait, sent, QByteArray("old"));
        Ends ends(wait);
        QCOMPARE(answer(wait, answered), std::nullopt);
        QVERIFY(lent);
        QVERIFY(ends.told.isEmpty());
        // The device answers the read-back with what it holds.
        std::memcpy(lent, held.constData(), size_t(held.size()));
        CAnswerBuffers::answer(lent, [] {});
        QVERIFY(wait.takeReadBack(lent, 1));
        QCOMPARE(ends.told, QList<int>({told}));
        QVERIFY(!wait.writePending());
        // Nothing is owed after it.
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
    }

    // A read-back that fails (the device dropped) cannot settle: the
    // answers kept are never told as success; a refusal among them is.
    void aFailedReadBackIsNeverASuccess_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("told");
        QTest::newRow("success, refusal") << QList<int>{1, -15} << -15;
        QTest::newRow("success alone") << QList<int>{1} << int(CAnswerWait::kTimeoutResult);
        QTest::newRow("success, success") << QList<int>{1, 1} << int(CAnswerWait::kTimeoutResult);
    }
    void aFailedReadBackIsNeverASuccess()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, told);
        CAnswerWait wait;
        char *lent = nullptr;
        readBackInto(wait, &lent);
        sendWhileOwed(wait, QByteArray("new"));
        Ends ends(wait);
        for (int a : answers)
            QCOMPARE(answer(wait, a), std::nullopt); // the read-back will tell
        QVERIFY(lent);
        CAnswerBuffers::answer(lent, [] {});
        QVERIFY(wait.takeReadBack(lent, -3));
        QTRY_COMPARE_WITH_TIMEOUT(ends.told, QList<int>({told}), 5000);
        QVERIFY(!wait.writePending());
    }

    void endedWritesLetTheirAnswersGo()
    {
        CAnswerWait wait;
        send(wait);
        wait.endWrites();
        QVERIFY(!wait.writePending());
        QCOMPARE(answer(wait, 1), std::nullopt);
        int calls = 0;
        send(wait, 7, &calls);
        QTRY_COMPARE(calls, 1);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
    }

    // A write waiting for its turn that ends untold is never sent.
    void anEndedQueuedWriteIsNeverSent()
    {
        CAnswerWait wait;
        send(wait);
        int calls = 0;
        send(wait, 7, &calls);
        wait.endWrites();
        QCOMPARE(answer(wait, 1), std::nullopt); // the first one's: let go
        int later = 0;
        send(wait, 7, &later);
        QTRY_COMPARE(later, 1);
        QCOMPARE(calls, 0);
    }
};

ZORVIK_TEST(tst_AnswerWait)

} // namespace tst_answerwait_cpp
#include "tst_answerwait.moc"
