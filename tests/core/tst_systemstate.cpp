/*
 * Tests how processor and memory figures are read from /proc texts and shown in a small panel. The
 * first tests feed literal texts to the ProcStats parsers, let a ProcSource read a folder made for
 * the purpose, and measure the running process itself. The panel tests put a FakeSource behind a
 * CSystemState, change its fields, and let a timer refresh or a direct call turn the readings into
 * text. Load comes from the difference between two samples, memory from a single reading. In these
 * tests the source is declared before the panel, so it outlives the panel that reads from it. The
 * last tests check titles, sizes and row placement against the GUI scale from CMainIni.
 */
#include "testregistry.h"

#include "core/ini/cmainini.h"
#include "core/platform/procstats.h"
#include "core/systemstate.h"

#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace tst_systemstate_cpp {

namespace {
// Readings set by hand. The panel keeps reading the same object, so a field changed after
// construction shows up in its next sample. Resetting an optional field stands for a reading that
// failed.
class FakeSource : public ProcStats::Source
{
public:
    std::optional<qint64> cpuMs = 0;
    // Total first, then idle: going from {100, 50} to {200, 60} is 100 ticks, 10 of them idle,
    // hence 90 % load.
    std::optional<ProcStats::CpuTimes> machine = ProcStats::CpuTimes{0, 0};
    std::optional<qint64> resident = 0;
    int cpus = 1;
    // Time stands still until a test moves it, so the elapsed time behind a percentage is exact
    // however long the test really takes.
    qint64 now = 0;

    std::optional<qint64> processCpuMs() override { return cpuMs; }
    std::optional<ProcStats::CpuTimes> machineTimes() override { return machine; }
    std::optional<qint64> processResidentBytes() override { return resident; }
    int cpuCount() override { return cpus; }
    qint64 tickMs() override { return now; }
};

// Row r's value label (column 1 of the panel's grid).
QLabel *valueLabel(CSystemState &panel, int row)
{
    auto *grid = qobject_cast<QGridLayout *>(panel.layout());
    return grid ? qobject_cast<QLabel *>(grid->itemAtPosition(row, 1)->widget()) : nullptr;
}

// Whether the painted label shows red text.
bool paintsRed(QLabel *label)
{
    // grab() renders the widget itself, style and palette included, so this sees the colour that
    // is drawn and not just the one that was set.
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margins accept slightly blended text pixels, but not a half-blended edge: red
            // mixed equally with white is about (255, 128, 128) and fails the green and blue
            // limits.
            if (c.red() > 180 && c.green() < 90 && c.blue() < 90)
                return true;
        }
    return false;
}

// Grid rows of the panel. layoutAndTitles ties these numbers to the row titles, so a reordered
// panel fails there.
constexpr int kAppRow = 0;
constexpr int kMachineRow = 1;
constexpr int kMemoryRow = 2;
// For tests that wait for the panel's own timer. Tests that call the getters directly pass 60'000
// instead, which keeps timer refreshes out of their way.
constexpr int kFastRefreshMs = 1;
} // namespace

class tst_CSystemState : public QObject
{
    Q_OBJECT

private slots:
    // --- /proc texts ---------------------------------------------------------
    void residentBytes_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<qint64>("bytes"); // -1: none
        // VmPeak comes first with another kB figure, so taking the first number found would give 9
        // kB. The right line gives 20480 * 1024 = 20971520 bytes.
        QTest::newRow("kB") << QByteArray("Name:\tZorvik\nVmPeak:\t 9 kB\nVmRSS:\t  20480 kB\nThreads: 3\n")
                            << qint64(20480) * 1024;
        QTest::newRow("no VmRSS line (kernel thread)") << QByteArray("Name:\tkthreadd\nState:\tS\n") << qint64(-1);
        QTest::newRow("garbage value") << QByteArray("VmRSS:\t lots kB\n") << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
    }
    void residentBytes()
    {
        QFETCH(QByteArray, status);
        QFETCH(qint64, bytes);
        // -1 stands for "no value", which keeps an unreadable text apart from a genuine 0.
        QCOMPARE(ProcStats::parseResidentBytes(status).value_or(-1), bytes);
    }

    void processTicks_data()
    {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<qint64>("ticks");
        // User and system time are the 14th and 15th fields: 150 + 25 = 175 ticks.
        QTest::newRow("plain") << QByteArray("4242 (Zorvik) S 1 4242 4242 0 -1 4194560 100 0 0 0 150 25 0 0 20 0 9 0")
                               << qint64(175);
        // The process name may itself hold blanks and parentheses, so fields can only be counted
        // from the last ")". From there the two times are 7 and 3, together 10.
        QTest::newRow("name with blanks and parentheses")
            << QByteArray("77 (a) b (c) R 1 77 77 0 -1 0 0 0 0 0 7 3 0 0 20 0 1 0") << qint64(10);
        QTest::newRow("cut short") << QByteArray("77 (x) R 1 2 3") << qint64(-1);
        QTest::newRow("no name") << QByteArray("77 x R") << qint64(-1);
    }
    void processTicks()
    {
        QFETCH(QByteArray, stat);
        QFETCH(qint64, ticks);
        QCOMPARE(ProcStats::parseProcessTicks(stat).value_or(-1), ticks);
    }

    void machineTimes_data()
    {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<qint64>("total"); // -1: none
        QTest::addColumn<qint64>("idle");
        // guest times (fields 9, 10) are already inside user and nice
        QTest::newRow("ten fields") << QByteArray("cpu  10 2 30 400 5 6 7 8 90 90\ncpu0 1 1 1 1 1 1 1 1 0 0\n")
                                    << qint64(468) << qint64(405);
        // Without the later fields the total is 1 + 2 + 3 + 4 = 10, and idle is the fourth value
        // alone. In the row above, idle also takes in the fifth: 400 + 5 = 405, out of 10 + 2 + 30
        // + 400 + 5 + 6 + 7 + 8 = 468.
        QTest::newRow("four fields") << QByteArray("cpu 1 2 3 4\n") << qint64(10) << qint64(4);
        // "cpu0" begins with the same letters as the summary line but covers one processor, so it
        // must not be taken for the whole machine.
        QTest::newRow("per-processor line only") << QByteArray("cpu0 1 2 3 4\n") << qint64(-1) << qint64(-1);
        QTest::newRow("too few") << QByteArray("cpu 1 2 3\n") << qint64(-1) << qint64(-1);
    }
    void machineTimes()
    {
        QFETCH(QByteArray, stat);
        QFETCH(qint64, total);
        QFETCH(qint64, idle);
        const auto times = ProcStats::parseMachineTimes(stat);
        QCOMPARE(times.has_value(), total >= 0);
        if (times) {
            QCOMPARE(times->total, total);
            QCOMPARE(times->idle, idle);
        }
    }

    void procSourceReadsItsRoot()
    {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath("self"));
        // The file is local to the lambda, so it is flushed and closed on return, before the
        // source reads it.
        const auto write = [&root](const QString &name, const QByteArray &text) {
            QFile f(root.path() + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        };
        write("self/status", "VmRSS:\t 2048 kB\n");
        // Both time fields are 0, so the expected milliseconds do not depend on the system's clock
        // tick rate.
        write("self/stat", "1 (x) S 1 1 1 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0");
        write("stat", "cpu 1 0 1 8\n");
        ProcStats::ProcSource source(root.path());
        QCOMPARE(source.processResidentBytes().value_or(-1), qint64(2048) * 1024);
        QCOMPARE(source.processCpuMs().value_or(-1), qint64(0));
        QCOMPARE(source.machineTimes().value_or(ProcStats::CpuTimes{}).total, qint64(10));
        QCOMPARE(CSystemState::GetMemoryStatus(source), 2);

        // A root that does not exist makes the reading fail, and GetMemoryStatus reports that as
        // 0.
        ProcStats::ProcSource missing(root.path() + "/nothing");
        QCOMPARE(CSystemState::GetMemoryStatus(missing), 0);
    }

    void memoryGuardMeasuresThisProcess()
    {
        const int before = CSystemState::GetMemoryStatus();
        QVERIFY(before > 0);
        // Touch every page so the memory is really held.
        constexpr std::size_t kExtraMB = 128;
        std::vector<char> block(kExtraMB << 20);
        for (std::size_t i = 0; i < block.size(); i += 4096)
            block[i] = char(i);
        const int after = CSystemState::GetMemoryStatus();
        // 128 * 3 / 4 = 96: the figure may fall up to 32 MB short of the block, since other pages
        // of the process can leave memory between the two readings.
        QVERIFY2(after - before >= int(kExtraMB) * 3 / 4, qPrintable(QString("%1 -> %2").arg(before).arg(after)));
        // Reads the block after the second measurement, so it is still in use while that is taken.
        QVERIFY(block[4096] == char(4096));
    }

    // --- the panel -------------------------------------------------------------
    void machineLoadColour_data()
    {
        QTest::addColumn<qint64>("busyTicks"); // of 1000
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("95 % red") << qint64(950) << "   95%" << true;
        QTest::newRow("90 % red") << qint64(900) << "   90%" << true;
        QTest::newRow("89 % normal") << qint64(890) << "   89%" << false;
        QTest::newRow("idle") << qint64(0) << "   0%" << false;
        QTest::newRow("full") << qint64(1000) << "   100%" << true;
    }
    void machineLoadColour()
    {
        QFETCH(qint64, busyTicks);
        QFETCH(QString, text);
        QFETCH(bool, red);
        FakeSource source;
        CSystemState panel(QStringLiteral("Zorvik"), source, kFastRefreshMs);
        // Set after construction, when the panel has already sampled {0, 0}. For 950 busy ticks
        // the next refresh sees 1000 more in total and 50 more idle, which is 95 %. Later
        // refreshes find no new ticks and leave the text alone, so the polling below can catch it.
        source.machine = ProcStats::CpuTimes{1000, 1000 - busyTicks};
        QLabel *value = valueLabel(panel, kMachineRow);
        QVERIFY(value);
        QTRY_COMPARE_WITH_TIMEOUT(value->text(), text, 5000);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        // The palette alone does not prove the colour on screen, as a style sheet can override it,
        // so the painted pixels are checked as well. Red starts at exactly 90 %.
        QCOMPARE(value->palette().color(QPalette::WindowText) == QColor(255, 0, 0), red);
        QCOMPARE(paintsRed(value), red);
    }

    void machineRowKeepsItsTextWithoutNewTime()
    {
        FakeSource source;
        // The panel takes this as its baseline when it is built. Counted from zero, the later
        // {200, 60} would give 70 %, not 90 %.
        source.machine = ProcStats::CpuTimes{100, 50};
        CSystemState panel(QStringLiteral("Zorvik"), source, kFastRefreshMs);
        QLabel *value = valueLabel(panel, kMachineRow);
        source.machine = ProcStats::CpuTimes{200, 60};
        QTRY_COMPARE_WITH_TIMEOUT(value->text(), QStringLiteral("   90%"), 5000);
        // No time has passed since: the row stays as it is.
        QCOMPARE(panel.GetComputerCpuState(), QStringLiteral("   90%"));
        // An unreadable source is treated like one without new ticks: the last text stays.
        source.machine.reset();
        QCOMPARE(panel.GetComputerCpuState(), QStringLiteral("   90%"));
    }

    void memoryRow_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("exactly 1 GiB red") << (qint64(1) << 30) << "   1024MB" << true;
        // Bytes are cut down to whole MB, not rounded, so one byte less than 1 GiB shows 1023 and
        // stays below the red limit of 1024.
        QTest::newRow("just below") << (qint64(1) << 30) - 1 << "   1023MB" << false;
        QTest::newRow("small") << qint64(300) << "   0MB" << false;
    }
    void memoryRow()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QFETCH(bool, red);
        FakeSource source;
        // Set before the panel is built; memory is an absolute figure and needs no earlier sample.
        source.resident = bytes;
        CSystemState panel(QStringLiteral("Zorvik"), source, kFastRefreshMs);
        QLabel *value = valueLabel(panel, kMemoryRow);
        QTRY_COMPARE_WITH_TIMEOUT(value->text(), text, 5000);
        QCOMPARE(value->palette().color(QPalette::WindowText) == QColor(255, 0, 0), red);
        QCOMPARE(CSystemState::GetMemoryStatus(source), int(bytes >> 20));
    }

    void unreadableMemoryEmptiesTheRow()
    {
        FakeSource source;
        source.resident.reset();
        CSystemState panel(QStringLiteral("Zorvik"), source, 60'000);
        // GetMemoryStatus gives 0 both here and for less than 1 MB. Only the row tells them apart:
        // empty when unreadable, "   0MB" when small.
        QVERIFY(panel.GetMemoryState().isEmpty());
        QCOMPARE(CSystemState::GetMemoryStatus(source), 0);
    }

    void programCpu_data()
    {
        QTest::addColumn<qint64>("firstCpuMs");
        QTest::addColumn<qint64>("secondCpuMs");
        QTest::addColumn<int>("cpus");
        QTest::addColumn<QString>("firstText");
        QTest::addColumn<QString>("secondText");
        // 800 ms between samples.
        QTest::newRow("half of one processor") << qint64(200) << qint64(600) << 1 << "   25%" << "   50%";
        // The time available is multiplied by the processor count: 800 ms used out of 4 * 800 ms
        // is 25 %.
        QTest::newRow("shared by four") << qint64(0) << qint64(800) << 4 << "   0%" << "   25%";
        // 5000 of 800 ms would be 625 %, which is shown as 0. The sample still becomes the new
        // baseline, so the next one is (5720 - 5000) / 800 = 90 %.
        QTest::newRow("first sample counts the whole run, above 100 shows 0")
            << qint64(5000) << qint64(5720) << 1 << "   0%" << "   90%";
    }
    void programCpu()
    {
        QFETCH(qint64, firstCpuMs);
        QFETCH(qint64, secondCpuMs);
        QFETCH(int, cpus);
        QFETCH(QString, firstText);
        QFETCH(QString, secondText);
        FakeSource source;
        source.cpus = cpus;
        CSystemState panel(QStringLiteral("Zorvik"), source, 60'000);
        source.now = 800;
        source.cpuMs = firstCpuMs;
        // This call moves the baseline as well as returning text, so the order of the two calls
        // and of the fields set before them matters.
        QCOMPARE(panel.GetAppCpuState(), firstText);
        source.now = 1600;
        source.cpuMs = secondCpuMs;
        QCOMPARE(panel.GetAppCpuState(), secondText);
    }

    void programCpuKeepsItsTextWhenUnreadable()
    {
        FakeSource source;
        // Already set when the panel is built, yet the first refresh counts all 400 ms: processor
        // time is measured from zero, not from a reading taken at construction.
        source.cpuMs = 400;
        CSystemState panel(QStringLiteral("Zorvik"), source, kFastRefreshMs);
        QLabel *value = valueLabel(panel, kAppRow);
        source.now = 800; // one refresh: 400 ms of 800
        QTRY_COMPARE_WITH_TIMEOUT(value->text(), QStringLiteral("   50%"), 5000);
        source.cpuMs.reset();
        source.now = 1600;
        QCOMPARE(panel.GetAppCpuState(), QStringLiteral("   50%"));
        // The number itself reports the failure as -1; GetAppCpuState above hides it behind the
        // previous text.
        QCOMPARE(panel.GetProcessCpuPercent(800), -1);
    }

    void layoutAndTitles()
    {
        FakeSource source;
        CSystemState panel(QStringLiteral("Zorvik"), source, 60'000);
        auto *grid = qobject_cast<QGridLayout *>(panel.layout());
        QVERIFY(grid);
        QCOMPARE(grid->spacing(), 0);
        const auto title = [grid](int row) { return qobject_cast<QLabel *>(grid->itemAtPosition(row, 0)->widget())->text(); };
        QCOMPARE(title(kAppRow), QStringLiteral("Zorvik CPU State: "));
        QCOMPARE(title(kMachineRow), QStringLiteral("ALL CPU State: "));
        QCOMPARE(title(kMemoryRow), QStringLiteral("Memory State: "));
        const float scale = CMainIni::GetGuiScale();
        // Sizes are truncated after scaling, and the test must do the same: at a scale of 1.25 the
        // panel is 287 by 87 and a value label 22 high.
        QCOMPARE(panel.size(), QSize(int(230 * scale), int(70 * scale)));
        QCOMPARE(valueLabel(panel, kMemoryRow)->height(), int(18 * scale));
    }

    // At every GUI zoom the three rows lie one under the other inside the
    // panel, none over its neighbour.
    void rowsLieApart_data()
    {
        QTest::addColumn<int>("zoom");
        for (int zoom = 0; zoom <= 4; ++zoom)
            QTest::addRow("zoom step %d", zoom) << zoom;
    }

    void rowsLieApart()
    {
        QFETCH(int, zoom);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile config(dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[GUI]\nCustomZoom=true\nZoomMultiple=" + QByteArray::number(zoom) + "\n");
        // Closed before the settings are reset and pointed at this folder, so that the complete
        // file is there to be read.
        config.close();
        CMainIni::resetForTest();
        CMainIni::setProgramDirOverride(dir.path());
        // Runs on an early return from a failed check too, so later tests do not inherit this
        // zoom. Declared after the folder, it restores the settings before the folder is deleted.
        auto restore = qScopeGuard([] {
            CMainIni::setProgramDirOverride({});
            CMainIni::resetForTest();
        });
        // Confirms that the zoom took effect, since otherwise each data row would test the same
        // layout. Steps 0 to 4 give scales 1.0 to 2.0.
        QCOMPARE(CMainIni::GetGuiScale(), 1.0f + 0.25f * float(zoom));

        FakeSource source;
        CSystemState panel(QStringLiteral("Zorvik"), source, 60'000);
        panel.show();
        // Geometry is settled by the layout once the window is shown, so it is read only after
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto *grid = qobject_cast<QGridLayout *>(panel.layout());
        QVERIFY(grid);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column) {
                const QRect at = grid->itemAtPosition(row, column)->widget()->geometry();
                QVERIFY2(panel.rect().contains(at), qPrintable(QStringLiteral("row %1 outside").arg(row)));
                if (row > 0) {
                    const QRect above = grid->itemAtPosition(row - 1, column)->widget()->geometry();
                    // QRect::bottom() is the last pixel row inside the rectangle. A label 18 high
                    // at top 0 ends at 17, so a neighbour starting at 18 touches it without
                    // overlapping and passes.
                    QVERIFY2(above.bottom() < at.top(),
                             qPrintable(QStringLiteral("row %1 ends at %2, row %3 starts at %4")
                                            .arg(row - 1).arg(above.bottom()).arg(row).arg(at.top())));
                }
            }
    }
};

ZORVIK_TEST(tst_CSystemState)

} // namespace tst_systemstate_cpp
#include "tst_systemstate.moc"
