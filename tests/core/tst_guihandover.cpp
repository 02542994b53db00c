#include "testregistry.h"

#include "core/guihandover.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <thread>

namespace tst_guihandover_cpp {

// What the gateway's callbacks hand from the library's threads to the GUI
// thread: it runs there, in the order handed over, what the handing thread
// wrote before is what the GUI thread reads (under the thread sanitizer the
// build tells it so), and nothing runs for a context that has gone.
class tst_GuiHandOver : public QObject
{
    Q_OBJECT

private slots:
    void runsOnTheGuiThreadInOrder()
    {
        QObject context;
        QList<int> ran;
        bool onGui = true;
        constexpr int kWorks = 500;
        std::thread library([&] {
            for (int i = 0; i < kWorks; ++i)
                GuiHandOver::post(&context, [&, i] {
                    onGui = onGui && QThread::currentThread() == QCoreApplication::instance()->thread();
                    ran << i;
                });
        });
        library.join();
        QTRY_COMPARE(ran.size(), kWorks);
        QVERIFY(onGui);
        for (int i = 0; i < kWorks; ++i)
            QCOMPARE(ran.at(i), i);
    }

    // A record written by a library thread, then handed over: the GUI
    // thread reads it whole.  The hand-over's order is the event queue's;
    // the thread sanitizer is told it on every hand-over (a run under it
    // reports the read as a race otherwise, on the rounds where the GUI
    // thread was awake already and read no wake-up).
    void whatTheLibraryThreadWroteIsRead()
    {
        QObject context;
        struct Record {
            int device = 0;
            char text[32] = {};
        };
        constexpr int kRounds = 300;
        QList<Record *> records;
        for (int i = 0; i < kRounds; ++i)
            records << new Record;
        int good = 0;
        int ran = 0;
        std::thread library([&] {
            for (int i = 0; i < kRounds; ++i) {
                Record *r = records.at(i);
                r->device = i + 1;
                std::snprintf(r->text, sizeof r->text, "device %d", i + 1);
                GuiHandOver::post(&context, [&, r, i] {
                    good += r->device == i + 1 && QByteArray(r->text) == "device " + QByteArray::number(i + 1);
                    ++ran;
                });
                // The GUI thread is kept busy by the rounds before: it is
                // awake when most hand-overs come.
                if (i % 16 == 0)
                    std::this_thread::yield();
            }
        });
        // Busy on the GUI thread meanwhile, taking what comes as it comes.
        QElapsedTimer guard;
        guard.start();
        while (ran < kRounds && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        library.join();
        QCOMPARE(ran, kRounds);
        QCOMPARE(good, kRounds);
        qDeleteAll(records);
    }

    void aGoneContextRunsNothing()
    {
        auto *gone = new QObject;
        QObject stays;
        bool ranForGone = false, ranAfter = false;
        GuiHandOver::post(gone, [&] { ranForGone = true; });
        delete gone;
        GuiHandOver::post(&stays, [&] { ranAfter = true; });
        QTRY_VERIFY(ranAfter);
        QVERIFY(!ranForGone);
    }
};

ZORVIK_TEST(tst_GuiHandOver)

} // namespace tst_guihandover_cpp
#include "tst_guihandover.moc"
