/*
 * Feeds made-up timelines of CPU use and event-loop lag to CStartupProbe::settledAt() and checks
 * the moment, in milliseconds, from which the GUI thread counts as settled, or -1 if it does not
 * settle. The samples() helper expands a few busy stretches into evenly spaced samples, which each
 * table row pairs with the expected time.
 */
#include "testregistry.h"

#include "core/startupprobe.h"

#include <QTest>

using Sample = CStartupProbe::Sample;
// Lets a list of samples be a test column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<CStartupProbe::Sample>)

namespace {
// 10 ms samples: `busy` lists {from ms, to ms, cpu ms per sample, lag ms}.
struct Busy
{
    qint64 from, to, cpuMs, lagMs;
};
QList<Sample> samples(qint64 untilMs, std::initializer_list<Busy> busy)
{
    QList<Sample> list;
    for (qint64 t = 10; t <= untilMs; t += 10) {
        Sample s{t, 0, 0};
        for (const Busy &b : busy) {
            // A sample stands for the 10 ms before its time, so {0, 800} marks the 80 samples from
            // 10 to 800. Where stretches overlap, the later entry wins.
            if (t > b.from && t <= b.to) {
                s.cpuNs = b.cpuMs * 1000000;
                s.lagMs = b.lagMs;
            }
        }
        list << s;
    }
    return list;
}
} // namespace

// When the start-up benchmark counts the GUI thread as settled.
class tst_StartupProbe : public QObject
{
    Q_OBJECT
private slots:
    void settledAfterTheLastBusyStretch_data()
    {
        QTest::addColumn<QList<Sample>>("samples");
        QTest::addColumn<qint64>("settled");
        QTest::newRow("idle from the start") << samples(1000, {}) << qint64(0);
        QTest::newRow("busy for 800 ms") << samples(2000, {{0, 800, 10, 0}}) << qint64(800);
        QTest::newRow("blocked event loop without CPU") << samples(2000, {{0, 300, 0, 200}}) << qint64(300);
        // 5 % of the 500 ms window is 25 ms. From 620 on it still holds two bursts, 40 ms of CPU;
        // from 720 on only one, 20 ms, so 720 is the answer.
        QTest::newRow("bursts above 5% of the window push it past them")
            << samples(3000, {{0, 500, 10, 0}, {600, 620, 10, 0}, {700, 720, 10, 0}, {800, 820, 10, 0}})
            << qint64(720);
        QTest::newRow("a late ping ends the quiet") << samples(2000, {{0, 400, 10, 0}, {600, 610, 0, 60}})
                                                   << qint64(610);
        QTest::newRow("light periodic work is quiet")
            << samples(2000, {{0, 400, 10, 0}, {600, 610, 5, 0}, {800, 810, 5, 0}}) << qint64(400);
        // The samples end 400 ms after the busy stretch, too early to fill a quiet window.
        QTest::newRow("never quiet for half a second")
            << samples(1200, {{0, 800, 10, 0}}) << qint64(-1);
        QTest::newRow("no samples") << QList<Sample>() << qint64(-1);
    }
    void settledAfterTheLastBusyStretch()
    {
        QFETCH(QList<Sample>, samples);
        QFETCH(qint64, settled);
        QCOMPARE(CStartupProbe::settledAt(samples), settled);
    }
};

ZORVIK_TEST(tst_StartupProbe)
#include "tst_startupprobe.moc"
