#include "fuzztarget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
// Library threads warn too (a store writer, a device's worker): the list is
// touched under its lock only.
QMutex g_warningsLock;
QStringList g_warnings;
QByteArray g_outcome;
std::unique_ptr<QTemporaryDir> g_root;
int g_dirNo = 0;
QString g_current;

void collect(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    {
        QMutexLocker lock(&g_warningsLock);
        g_warnings.append(text);
    }
    if (qEnvironmentVariableIsSet("ZORVIK_FUZZ_VERBOSE"))
        std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtFatalMsg)
        std::abort();
}
} // namespace

namespace Fuzz {

QString freshDir()
{
    resetRun();
    if (!g_current.isEmpty())
        QDir(g_current).removeRecursively();
    g_current = g_root->filePath(QString::number(++g_dirNo));
    QDir().mkpath(g_current);
    return g_current;
}

void writeFile(const QString &path, const uint8_t *data, size_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fail("cannot write the input file");
    file.write(reinterpret_cast<const char *>(data), qint64(size));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesStartingWith(const QString &dir, const QString &prefix)
{
    return QDir(dir).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

void setOutcome(const char *outcome)
{
    g_outcome = outcome;
}

QByteArray outcome()
{
    return g_outcome;
}

QStringList warnings()
{
    QMutexLocker lock(&g_warningsLock);
    return g_warnings;
}

bool warned(const char *fragment)
{
    for (const QString &w : warnings())
        if (w.contains(QLatin1String(fragment)))
            return true;
    return false;
}

void resetRun()
{
    {
        QMutexLocker lock(&g_warningsLock);
        g_warnings.clear();
    }
    g_outcome.clear();
}

void fail(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace Fuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZORVIK_TESTING", "1");
    qputenv("ZORVIK_TEST_AUTOANSWER", "1");
    static int qtArgc = 1;
    static char name[] = "fuzz";
    static char *qtArgv[] = {name, nullptr};
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    // Never destroyed: targets keep windows and library threads for the
    // whole run, which must not outlive the application object.
    new QApplication(qtArgc, qtArgv);
    qInstallMessageHandler(collect);
    g_root = std::make_unique<QTemporaryDir>();
    // Slow set-up (a whole window) is done here, outside the time limit of
    // the first input.
    if (FuzzTargetInitialize)
        FuzzTargetInitialize();
    return 0;
}
