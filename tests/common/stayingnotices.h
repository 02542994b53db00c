// The notices that stay until the operator acknowledges them, as a test sees
// them: shown over a main window of the test's own, each box answering by
// itself, recorded as "warning: [Prompt] <text>".
#pragma once

#include "core/testseam.h"
#include "shell/startupnotices.h"

#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace ZorvikTest {

// The boxes the waiting notices showed over a main window, their texts in
// the order shown; the notices that wait are shown and forgotten.  Needs
// the notices recorded (TestSeam::recordNotices).
inline QStringList acknowledgedNotices()
{
    const QByteArray answering = qgetenv("ZORVIK_TEST_AUTOANSWER");
    qputenv("ZORVIK_TEST_AUTOANSWER", "1");
    const auto restore = qScopeGuard([answering] {
        StartupNotices::reset();
        if (answering.isNull())
            qunsetenv("ZORVIK_TEST_AUTOANSWER");
        else
            qputenv("ZORVIK_TEST_AUTOANSWER", answering);
    });
    QWidget mainWindow;
    mainWindow.show();
    StartupNotices::showOver(&mainWindow);
    // The boxes show from the window's event loop, one after the other.
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    const QString box = QStringLiteral("warning: [Prompt] ");
    QStringList out;
    for (const QString &notice : TestSeam::recordedNotices())
        if (notice.startsWith(box))
            out << notice.mid(box.size());
    return out;
}

} // namespace ZorvikTest
