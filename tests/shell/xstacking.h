// What the X server holds of the program's windows, read with the X
// utilities (xwininfo, xprop), and a window manager run for a test: the
// stacking tests look at the order a manager leaves the windows in.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <memory>

namespace XStacking {

constexpr int kWaitMs = 20000;

// The root's windows from the top of the stacking order down, each with
// every X window inside it (itself first), as the X server holds them.
inline QList<QList<quint64>> rootWindowsTopFirst()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    if (!tree.waitForFinished(kWaitMs))
        return {};
    static const QRegularExpression line(QStringLiteral("^( +)(0x[0-9a-fA-F]+) "));
    QList<QList<quint64>> windows;
    qsizetype topIndent = -1;
    for (const QByteArray &raw : tree.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(raw));
        if (!m.hasMatch())
            continue;
        const qsizetype indent = m.captured(1).size();
        const quint64 id = m.captured(2).toULongLong(nullptr, 16);
        if (topIndent < 0 || indent <= topIndent) {
            topIndent = indent;
            windows.append(QList<quint64>{id});
        } else if (!windows.isEmpty()) {
            windows.last().append(id);
        }
    }
    return windows;
}

// Position from the top (0) of the root's window that holds `id`; -1 when
// none does.
inline int stackPosition(const QList<QList<quint64>> &windows, WId id)
{
    for (int i = 0; i < windows.size(); ++i)
        if (windows[i].contains(quint64(id)))
            return i;
    return -1;
}

inline bool isViewable(WId id)
{
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(id)});
    return info.waitForFinished(kWaitMs) && info.readAllStandardOutput().contains("IsViewable");
}

// A window manager names a window of its own on the root, which lives as
// long as the manager runs.
inline bool windowManagerRuns()
{
    QProcess prop;
    prop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    if (!prop.waitForFinished(kWaitMs))
        return false;
    const QByteArray out = prop.readAllStandardOutput();
    const qsizetype at = out.indexOf("window id # ");
    if (at < 0)
        return false;
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::fromLatin1(out.mid(at + 12).trimmed())});
    return info.waitForFinished(kWaitMs) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
}

// Runs openbox, or no window manager at all (`manager` holds the one this
// test started).
inline void useWindowManager(std::unique_ptr<QProcess> &manager, bool on)
{
    if (!on && manager) {
        manager->terminate();
        QVERIFY(manager->waitForFinished(kWaitMs));
        manager.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!windowManagerRuns(), kWaitMs);
    }
    if (on && !manager) {
        manager = std::make_unique<QProcess>();
        manager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        QVERIFY(manager->waitForStarted(kWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(windowManagerRuns(), kWaitMs);
        // The manager names its window before it manages new ones: a
        // window mapped in between may never be shown. Wait until a probe
        // window comes up.
        bool managed = false;
        for (int attempt = 0; attempt < 10 && !managed; ++attempt) {
            QWidget probe;
            probe.setGeometry(0, 0, 40, 40);
            probe.show();
            managed = QTest::qWaitForWindowExposed(&probe, 2000);
        }
        QVERIFY2(managed, "the window manager never showed a window");
    }
}

// A click of the left button through the X server at `at` inside the X
// window `window`, as the operator's: the window manager sees it.
inline void clickThroughServer(WId window, const QPoint &at)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(window),
                       QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
}

} // namespace XStacking
