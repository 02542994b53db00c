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
    // its way holds the turn no longer: nobody is left to see its answer.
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

    // What a write that took answers any of which may have been an older
    // write's ends with: a read-back showing the device holds what it sent
    // is a success; otherwise never a success: a refusal among them is
    // told, else it was not answered.
    void keptAnswersAreNeverToldAsSuccess_data()
    {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("held"); // RecordHeld; -1: no read-back came (the device dropped)
        QTest::addColumn<int>("told");
        const int no = CAnswerWait::kTimeoutResult;
        QTest::newRow("refusal, no read-back") << QList<int>{-25} << -1 << -25;
        QTest::newRow("0, no read-back") << QList<int>{0} << -1 << -1;
        QTest::newRow("success, no read-back") << QList<int>{1} << -1 << no;
        QTest::newRow("success after a restart, no read-back") << QList<int>{-100} << -1 << no;
        QTest::newRow("success, refusal, no read-back") << QList<int>{1, -15} << -1 << -15;
        QTest::newRow("held, answered success") << QList<int>{1} << int(RecordHeld::Yes) << 1;
        QTest::newRow("held, answered a failure") << QList<int>{-15} << int(RecordHeld::Yes) << 1;
        QTest::newRow("not held, answered its refusal") << QList<int>{-15} << int(RecordHeld::No) << -15;
        QTest::newRow("not held, answered success") << QList<int>{1} << int(RecordHeld::No) << no;
        QTest::newRow("cannot tell, answered success") << QList<int>{1} << int(RecordHeld::CannotTell) << no;
        QTest::newRow("cannot tell, answered 0") << QList<int>{0} << int(RecordHeld::CannotTell) << -1;
    }
    void keptAnswersAreNeverToldAsSuccess()
    {
        QFETCH(QList<int>, answers);
        QFETCH(int, held);
        QFETCH(int, told);
        CPooledAnswers pooled;
        for (int a : answers)
            pooled.absorb(a);
        QCOMPARE(held < 0 ? pooled.unanswered() : pooled.settledWithoutGuess(RecordHeld(held)), told);
    }

    // A late answer that never comes holds the next write of its key one
    // limit, no longer; then it is taken as lost: the next write's answer
    // is its own, told at once, and the writes after it go at once.
    void aLostLateAnswerHoldsTheNextWriteOneLimit()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        CAnswerWait::setTimeoutMs(2000);
        int calls = 0;
        send(wait, 7, &calls);
        QCOMPARE(calls, 0);
        QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 2000);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
        int next = 0;
        send(wait, 7, &next);
        QCOMPARE(next, 1);
        QCOMPARE(answer(wait, -15), std::optional<int>(-15));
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
