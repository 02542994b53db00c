/*
 * Lets tests steer the running program in two ways. Environment variables, read anew at each call,
 * switch single behaviours on; queues inside the process hold prepared answers and file choices
 * and collect the notices raised. A test fills the queues before the code under test takes from
 * them, first in, first out. What is not taken stays until clearQueues().
 */
#include "testseam.h"
#include "testplan.h"

#include "core/csqllogmanager.h"
#include "core/oplogrow.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QSaveFile>
#include <cstdio>

namespace TestSeam {

bool autoAnswerModals()
{
    // Read each time: tests switch it on and off within one process.
    return qEnvironmentVariableIntValue("ZORVIK_TEST_AUTOANSWER") != 0;
}

// Prints the box and also passes it to noteNotice(), so a test can check it from outside through
// standard error or from inside through recordedNotices().
void reportModal(const char *kind, const QString &title, const QString &text)
{
    std::fprintf(stderr, "%s: [%s] %s\n", kind, qPrintable(title), qPrintable(text));
    std::fflush(stderr);
    noteNotice(QStringLiteral("%1: [%2] %3").arg(QLatin1String(kind), title, text));
}

void reportShownModal(const char *kind, const QString &title, const QString &text)
{
    if (qEnvironmentVariableIntValue("ZORVIK_TEST_REPORT_MODALS") == 0)
        return;
    std::fprintf(stderr, "shown %s: [%s] %s\n", kind, qPrintable(title), qPrintable(text));
    std::fflush(stderr);
}

int startupSearchMs(int normalMs)
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ZORVIK_TEST_STARTUP_SEARCH_MS", &ok);
    // 0 is a valid setting; an unset, non-numeric or negative value falls back to normalMs.
    return ok && ms >= 0 ? ms : normalMs;
}

// With the lines "run", "3" and "foo", the first start returns false and leaves stepOut alone, the
// second returns true with exitCode 3, and the third returns false with "foo" in stepOut. exitCode
// is also overwritten, with 0, when the line is not a number, so it counts only when the result is
// true.
bool takePlanStep(int &exitCode, QByteArray &stepOut)
{
    const QString path = qEnvironmentVariable("ZORVIK_TEST_EXIT_PLAN");
    if (path.isEmpty())
        return false;
    QFile plan(path);
    if (!plan.open(QIODevice::ReadOnly))
        return false;
    QList<QByteArray> lines = plan.readAll().split('\n');
    plan.close();
    while (!lines.isEmpty() && lines.first().trimmed().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return false;
    const QByteArray step = lines.takeFirst().trimmed();
    bool ok = false;
    exitCode = step.toInt(&ok);
    if (!ok && step != "run")
        stepOut = step;
    // The remaining lines are written back before the step is carried out, so the next start finds
    // the following line first.
    QSaveFile rest(path);
    if (rest.open(QIODevice::WriteOnly)) {
        rest.write(lines.join('\n'));
        rest.commit();
    }
    QFile log(path + QLatin1String(".log"));
    if (log.open(QIODevice::Append)) {
        log.write(QByteArray::number(QCoreApplication::applicationPid()) + ' ' + step + '\n');
    }
    return ok;
}

void writeTestLogRows()
{
    bool ok = false;
    const int rows = qEnvironmentVariableIntValue("ZORVIK_TEST_LOG_ROWS", &ok);
    if (!ok)
        return;
    // Each row's text is its own number: a setting of 3 writes "0", "1" and "2".
    for (int n = 0; n < rows; ++n)
        CSqlLogManager::Instance()->writeLog(OpLogRow::operation(1, -1, -1, QString::number(n)));
}

bool takeCrashRequest()
{
    const QString flag = qEnvironmentVariable("ZORVIK_TEST_CRASH");
    if (flag.isEmpty() || !QFile::exists(flag))
        return false;
    // True only once the flag file is gone, so one request causes one crash and a restarted
    // program does not crash on it again.
    return QFile::remove(flag);
}

void crashWithInvalidWrite()
{
    // Read through a volatile so the compiler cannot see the null address
    // and replace the write with a trap instruction.
    static volatile quintptr invalidAddress = 0;
    *reinterpret_cast<volatile int *>(invalidAddress) = 1;
}

namespace {

// Tests fill these on the GUI thread; notices may be raised from library
// threads, so everything goes through one lock.
struct Queues {
    QMutex mutex;
    QList<int> answers;
    bool recording = false;
    QStringList notices;
    QStringList files;
};

Queues &queues()
{
    static Queues q;
    return q;
}

} // namespace

void queueQuestionAnswers(const QList<int> &answers)
{
    QMutexLocker lock(&queues().mutex);
    queues().answers += answers;
}

int takeQuestionAnswer()
{
    QMutexLocker lock(&queues().mutex);
    // An empty queue answers 0, which looks the same as a queued 0.
    return queues().answers.isEmpty() ? 0 : queues().answers.takeFirst();
}

// Switching either way empties the list, so read recordedNotices() before switching recording off.
void recordNotices(bool on)
{
    QMutexLocker lock(&queues().mutex);
    queues().recording = on;
    queues().notices.clear();
}

// Takes the lock itself, and QMutex is not recursive by default: calling this with the lock held
// would deadlock.
void noteNotice(const QString &text)
{
    QMutexLocker lock(&queues().mutex);
    if (queues().recording)
        queues().notices << text;
}

QStringList recordedNotices()
{
    QMutexLocker lock(&queues().mutex);
    return queues().notices;
}

void queueFileChoices(const QStringList &paths)
{
    QMutexLocker lock(&queues().mutex);
    queues().files += paths;
}

std::optional<QString> takeFileChoice()
{
    QMutexLocker lock(&queues().mutex);
    // nullopt means nothing was queued; a queued empty path is still returned as a choice.
    if (queues().files.isEmpty())
        return std::nullopt;
    return queues().files.takeFirst();
}

// Also stops the recording, so nothing from one test carries over into the next.
void clearQueues()
{
    QMutexLocker lock(&queues().mutex);
    queues().answers.clear();
    queues().recording = false;
    queues().notices.clear();
    queues().files.clear();
}

} // namespace TestSeam
