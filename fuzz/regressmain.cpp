// The fuzz target without a fuzzing engine: runs every file of the folders
// given on the command line once.  A file named "<outcome>__<what>" must make
// the target report that outcome; any other file only has to run clean.
#include "fuzztarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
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
