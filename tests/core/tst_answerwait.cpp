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
    // A write that kept an answer ends at its limit with it.
    static void settleOne(CAnswerWait &wait, int result)
    {
        QSignalSpy settled(&wait, &CAnswerWait::settled);
        QVERIFY(settled.wait(5000));
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.at(0).at(1).toInt(), result);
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

    // First write ends unanswered; a second is sent; the late answer comes
    // first (a device answers in order), then the second's own, which is
    // what it is told: never the late one's result.
    void lateAnswerBelongsToNoNewerWrite_data()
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
    // write ends at its limit with the answer it kept, and writes after the
    // keeping time are told their own answers again.
    void lostLateAnswerIsForgotten()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        send(wait);
        QCOMPARE(answer(wait, 1), std::nullopt);
        settleOne(wait, 1);
        QTest::qWait(CLateWrites<CAnswerWait::Request>::kLateKeepFactor * CAnswerWait::timeoutMs() + 50);
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
    }

    // The late answer never comes: a newer write that kept an answer ends
    // at its limit with it (a device answers in order: it was its own),
    // never as not answered.
    void keptAnswerEndsAWriteThatGetsNoOther_data()
    {
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("settles"); // else it expires
        QTest::newRow("refusal") << -25 << true;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("success") << 1 << true;
        QTest::newRow("success after a restart") << -100 << true;
    }
    void keptAnswerEndsAWriteThatGetsNoOther()
    {
        QFETCH(int, kept);
        QFETCH(bool, settles);
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        send(wait);
        QCOMPARE(answer(wait, kept), std::nullopt);
        QSignalSpy expired(&wait, &CAnswerWait::expired);
        QSignalSpy settled(&wait, &CAnswerWait::settled);
        QTRY_VERIFY_WITH_TIMEOUT(!wait.writePending(), 5000);
        QTest::qWait(20);
        QCOMPARE(settled.size(), settles ? 1 : 0);
        QCOMPARE(expired.size(), settles ? 0 : 1);
        if (settles)
            QCOMPARE(settled.at(0).at(1).toInt(), kept);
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
    // remembered as owing one itself: the write after it is told its own
    // answer at once, however many limits later.
    void aWriteThatTookAnAnswerOwesNone()
    {
        CAnswerWait wait;
        send(wait);
        expireOne(wait);
        send(wait);
        QCOMPARE(answer(wait, 1), std::nullopt); // its own, or the lost one's
        settleOne(wait, 1);
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
        send(wait);
        QCOMPARE(answer(wait, -15), std::optional<int>(-15));
    }

    // Where the asker reads its record back, a write that cannot tell its
    // answer from a lost one's is told what the device holds, at once:
    // success when it holds what the write changed, whatever the answer
    // said; else the failure an answer gave, or the time-out result when
    // none did.  A record the write did not change leaves it to the answer.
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
        QTest::newRow("unchanged, answered success") << 1 << QByteArray("old") << QByteArray("old") << 1;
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
        send(wait);
        expireOne(wait);
        QSignalSpy settled(&wait, &CAnswerWait::settled);
        QCOMPARE(wait.write(key(), [] { return 1; }, sent, QByteArray("old")), 1);
        QCOMPARE(answer(wait, answered), std::nullopt);
        QVERIFY(lent);
        QVERIFY(settled.isEmpty());
        // The device answers the read-back with what it holds.
        std::memcpy(lent, held.constData(), size_t(held.size()));
        CAnswerBuffers::answer(lent, [] {});
        QVERIFY(wait.takeReadBack(lent, 1));
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.at(0).at(1).toInt(), told);
        QVERIFY(!wait.writePending());
        // Nothing is owed after it.
        send(wait);
        QCOMPARE(answer(wait, 1), std::optional<int>(1));
    }

    // A read-back that fails leaves the write to its answers: it ends with
    // its own once in, never waiting for the lost one.
    void aFailedReadBackLeavesTheAnswers()
    {
        CAnswerWait wait;
        char *lent = nullptr;
        readBackInto(wait, &lent);
        send(wait);
        expireOne(wait);
        QSignalSpy settled(&wait, &CAnswerWait::settled);
        QCOMPARE(wait.write(key(), [] { return 1; }, QByteArray("new")), 1);
        QCOMPARE(answer(wait, 1), std::nullopt);
        QCOMPARE(answer(wait, -15), std::nullopt); // the read-back will tell
        QVERIFY(lent);
        CAnswerBuffers::answer(lent, [] {});
        QVERIFY(wait.takeReadBack(lent, -3));
        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.at(0).at(1).toInt(), -15);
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
