#include "testregistry.h"

#include "core/platform/crashhandler.h"

#include <QScopeGuard>
#include <QTest>
#include <atomic>
#include <csignal>
#include <cstring>
#include <sys/syscall.h>
#include <unistd.h>

namespace tst_crashtext_cpp {

namespace {
constexpr bool kThreadSanitizer =
#if defined(__SANITIZE_THREAD__)
    true;
#else
    false;
#endif

std::atomic<int> g_caught{0};

void onProbeSignal(int)
{
    ++g_caught;
}

// The kernel's record of a handler; its first word is the handler on every
// architecture, the rest is room to spare.
struct KernelSigaction {
    void *handler;
    unsigned long words[8];
};
} // namespace

// The pieces of the crash handler that run without a crash.  The handler
// itself is watched from outside in tests/crashreport.
class tst_CrashText : public QObject
{
    Q_OBJECT

private slots:
    void crashText_data()
    {
        QTest::addColumn<qulonglong>("code");
        QTest::addColumn<qulonglong>("address");
        QTest::addColumn<qulonglong>("param");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("null write") << 11ULL << 0x401a2bULL << 0ULL
                                    << QByteArray("Exception Code:0xb\nException Address:0x401a2b\nParam:0x0");
        QTest::newRow("64-bit addresses in full")
            << 7ULL << 0x7f12deadbeefULL << 0xffffffffffffffffULL
            << QByteArray("Exception Code:0x7\nException Address:0x7f12deadbeef\nParam:0xffffffffffffffff");
    }
    void crashText()
    {
        QFETCH(qulonglong, code);
        QFETCH(qulonglong, address);
        QFETCH(qulonglong, param);
        QFETCH(QByteArray, text);
        char out[NSDumpFile::kCrashTextBytes];
        const std::size_t n = NSDumpFile::FormatCrashText(out, sizeof out, code, address, param);
        QCOMPARE(QByteArray(out), text);
        QCOMPARE(n, std::size_t(text.size()));
    }

    void crashTextIsCutToItsBuffer()
    {
        char out[20];
        std::memset(out, 'z', sizeof out);
        const std::size_t n = NSDumpFile::FormatCrashText(out, sizeof out, 11, 0x401a2b, 0);
        QCOMPARE(n, sizeof out - 1);
        QCOMPARE(QByteArray(out), QByteArray("Exception Code:0xb\n"));
    }

    void dumpPath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("dump");
        QTest::newRow("beside the program") << "/opt/zorvik/Zorvik" << "/opt/zorvik/CrashDumpFile.dmp";
        QTest::newRow("root folder") << "/Zorvik" << "/CrashDumpFile.dmp";
        QTest::newRow("no folder, no dump") << "Zorvik" << "";
    }
    void dumpPath()
    {
        QFETCH(QString, program);
        QFETCH(QString, dump);
        QCOMPARE(NSDumpFile::dumpPathFor(program), dump);
    }

    // The program's own sigaction() and signal() (which keep the crash
    // signals' handlers) pass every other handler on to the next layer: the
    // kernel, or in a thread-sanitizer build the sanitizer, which installs a
    // handler of its own there and holds a signal back while the interrupted
    // thread is inside the sanitizer (a handler run there waits for ever).
    void otherHandlersPassThroughTheNextLayer_data()
    {
        QTest::addColumn<bool>("viaSignal");
        QTest::newRow("sigaction") << false;
        QTest::newRow("signal") << true;
    }
    void otherHandlersPassThroughTheNextLayer()
    {
        QFETCH(bool, viaSignal);
        struct sigaction before {};
        QCOMPARE(::sigaction(SIGUSR2, nullptr, &before), 0);
        const auto restore = qScopeGuard([&before] { ::sigaction(SIGUSR2, &before, nullptr); });
        if (viaSignal) {
            QVERIFY(::signal(SIGUSR2, &onProbeSignal) != SIG_ERR);
        } else {
            struct sigaction action {};
            action.sa_handler = &onProbeSignal;
            sigemptyset(&action.sa_mask);
            QCOMPARE(::sigaction(SIGUSR2, &action, nullptr), 0);
        }
        struct sigaction seen {};
        QCOMPARE(::sigaction(SIGUSR2, nullptr, &seen), 0);
        QVERIFY(seen.sa_handler == &onProbeSignal);
        KernelSigaction kernel{};
        QCOMPARE(::syscall(SYS_rt_sigaction, SIGUSR2, nullptr, &kernel, sizeof(unsigned long)), 0L);
        QCOMPARE(kernel.handler == reinterpret_cast<void *>(&onProbeSignal), !kThreadSanitizer);
        g_caught = 0;
        QCOMPARE(::raise(SIGUSR2), 0);
        QTRY_COMPARE(g_caught.load(), 1);
    }
};

ZORVIK_TEST(tst_CrashText)

} // namespace tst_crashtext_cpp
#include "tst_crashtext.moc"
