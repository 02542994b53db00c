// Where a secret typed into a page must never appear: the diagnostic lines
// written while a test ran (debug output on) and the files of the program's
// folder.
#pragma once

#include "core/ini/cmainini.h"

#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

namespace ZorvikTest {

// Records every diagnostic line, debug output of the program's categories
// on, from construction to destruction.
class LogCapture
{
public:
    LogCapture()
    {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("zorvik.*.debug=true"));
        previous() = qInstallMessageHandler(capture);
    }
    ~LogCapture() { stop(); }
    void stop()
    {
        if (!m_running)
            return;
        m_running = false;
        qInstallMessageHandler(previous());
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList &lines()
    {
        static QStringList captured;
        return captured;
    }

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        lines() << message;
        if (previous())
            previous()(type, context, message);
    }
    bool m_running = true;
};

// The first captured line holding `secret`, or an empty text.
inline QString lineWith(const QString &secret)
{
    for (const QString &line : std::as_const(LogCapture::lines()))
        if (line.contains(secret))
            return line;
    return {};
}

// The first file of the program's folder holding `secret`, or an empty
// text; `seen` counts the files read.
inline QString fileWith(const QByteArray &secret, int *seen)
{
    QDirIterator files(CMainIni::programDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly) || file.readAll().contains(secret))
            return file.fileName();
        ++*seen;
    }
    return {};
}

} // namespace ZorvikTest
