#include "testseam.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace TestSeam {

bool autoAnswerModals()
{
    // Read each time: tests switch it on and off within one process.
    return qEnvironmentVariableIntValue("ZORVIK_TEST_AUTOANSWER") != 0;
}

void reportModal(const char *kind, const QString &title, const QString &text)
{
    std::fprintf(stderr, "%s: [%s] %s\n", kind, qPrintable(title), qPrintable(text));
    std::fflush(stderr);
}

bool takeExitPlan(int &exitCode)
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

bool takeCrashRequest()
{
    const QString flag = qEnvironmentVariable("ZORVIK_TEST_CRASH");
    if (flag.isEmpty() || !QFile::exists(flag))
        return false;
    return QFile::remove(flag);
}

void crashWithInvalidWrite()
{
    // Read through a volatile so the compiler cannot see the null address
    // and replace the write with a trap instruction.
    static volatile quintptr invalidAddress = 0;
    *reinterpret_cast<volatile int *>(invalidAddress) = 1;
}

} // namespace TestSeam
