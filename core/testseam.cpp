#include "testseam.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace TestSeam {

bool autoAnswerModals()
{
    static const bool on = qEnvironmentVariableIntValue("ZORVIK_TEST_AUTOANSWER") != 0;
    return on;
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

} // namespace TestSeam
