// The fuzz target without a fuzzing engine: runs every file of the folders
// given on the command line once.  A file named "<outcome>__<what>" must make
// the target report that outcome; any other file only has to run clean.
#include "fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {
// The support code's own check: warnings come from other threads (the
// library's workers) while the driver starts the next input's run; every
// one is kept and none breaks the list.
int warningsFromThreads()
{
    constexpr int kWarnings = 20000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kWarnings; ++i)
            qWarning("warning %d from a library thread", i);
        done = true;
    });
    int rounds = 0;
    while (!done) {
        Fuzz::resetRun();
        (void)Fuzz::warned("from a library thread");
        ++rounds;
    }
    worker.join();
    Fuzz::resetRun();
    std::thread last([] {
        for (int i = 0; i < kWarnings; ++i)
            qWarning("warning %d kept", i);
    });
    qsizetype seen = 0;
    while (seen < kWarnings)
        seen = Fuzz::warnings().size();
    last.join();
    const qsizetype kept = Fuzz::warnings().size();
    std::printf("%d rounds beside the first thread; %lld of %d warnings kept\n", rounds, qlonglong(kept), kWarnings);
    return kept == kWarnings ? 0 : 1;
}
} // namespace

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    if (argc == 2 && qstrcmp(argv[1], "--warnings-from-threads") == 0)
        std::_Exit(warningsFromThreads());
    int failures = 0;
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        const QDir dir(QString::fromLocal8Bit(argv[i]));
        if (!dir.exists()) {
            std::fprintf(stderr, "no folder %s\n", argv[i]);
            ++failures;
            continue;
        }
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(info.filePath()));
                ++failures;
                continue;
            }
            const QByteArray bytes = file.readAll();
            Fuzz::resetRun();
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
            ++runs;
            const QString name = info.fileName();
            const qsizetype cut = name.indexOf(QLatin1String("__"));
            if (cut <= 0)
                continue;
            const QByteArray expected = name.left(cut).toLatin1();
            if (Fuzz::outcome() != expected) {
                std::fprintf(stderr, "FAIL %s: expected %s, the target reported %s\n", qPrintable(info.filePath()),
                             expected.constData(), Fuzz::outcome().constData());
                for (const QString &w : Fuzz::warnings())
                    std::fprintf(stderr, "  warning: %s\n", qPrintable(w));
                ++failures;
            }
        }
    }
    std::printf("%d inputs, %d failures\n", runs, failures);
    std::fflush(stdout);
    std::fflush(stderr);
    // Leave without running static destructors: the targets' windows and
    // library threads stay up to the end.
    std::_Exit(failures == 0 && runs > 0 ? 0 : 1);
}
