#include "testregistry.h"

#include "core/answerbuffers.h"

#include <QCoreApplication>
#include <QTest>

namespace tst_canswerbuffers_cpp {

// The keeper of request buffers, driven as the gateway and a page drive it.
class tst_CAnswerBuffers : public QObject
{
    Q_OBJECT
private slots:
    void answeredBufferGoesBackToItsOwner()
    {
        const int before = CAnswerBuffers::count();
        char *buffer = CAnswerBuffers::make(16);
        QCOMPARE(CAnswerBuffers::count(), before + 1);
        bool claimedInSlot = false;
        CAnswerBuffers::answer(buffer, [&] { claimedInSlot = CAnswerBuffers::claim(buffer); });
        QVERIFY(claimedInSlot);
        delete[] buffer;
        QCOMPARE(CAnswerBuffers::count(), before);
    }

    // A signal naming a buffer before the library answered must not hand it
    // over: the library may still write it, and its answer frees it.
    void earlyClaimLeavesItToTheLibrary()
    {
        const int before = CAnswerBuffers::count();
        char *buffer = CAnswerBuffers::make(16);
        QVERIFY(!CAnswerBuffers::claim(buffer));
        QCOMPARE(CAnswerBuffers::count(), before + 1);
        CAnswerBuffers::answer(buffer, [] {});
        QTRY_COMPARE(CAnswerBuffers::count(), before);
    }

    void ownerGoneBeforeOrAfterTheAnswer()
    {
        const int before = CAnswerBuffers::count();
        char *first = CAnswerBuffers::make(16);
        char *second = CAnswerBuffers::make(16);
        CAnswerBuffers::drop(first);
        CAnswerBuffers::answer(first, [] {});
        CAnswerBuffers::answer(second, [] {});
        CAnswerBuffers::drop(second);
        // Freed behind whatever the event loop holds for the answers.
        QCOMPARE(CAnswerBuffers::count(), before + 2);
        QCoreApplication::processEvents();
        QCOMPARE(CAnswerBuffers::count(), before);
    }

    void refusedAndStoppedLibrary()
    {
        char *refused = CAnswerBuffers::make(8);
        QVERIFY(CAnswerBuffers::take(refused));
        delete[] refused;

        char *pending = CAnswerBuffers::make(8);
        char *orphan = CAnswerBuffers::make(8);
        CAnswerBuffers::drop(orphan);
        CAnswerBuffers::freeAll();
        QCOMPARE(CAnswerBuffers::count(), 0);
        // The owner still there learns the buffer is gone.
        QVERIFY(!CAnswerBuffers::claim(pending));
        CAnswerBuffers::forgetFreed();
    }
};

ZORVIK_TEST(tst_CAnswerBuffers)

} // namespace tst_canswerbuffers_cpp
#include "tst_canswerbuffers.moc"
