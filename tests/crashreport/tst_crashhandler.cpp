/*
 * Starts a separate probe program that crashes on request and checks what is left behind: a dump
 * file, text on standard error, an exit code and a reporter started with seven arguments. init()
 * gives each test and each data row a new folder with its own copy of the probe, while the
 * reporter script exists only once a test writes it. The script saves its arguments beside itself,
 * and the tests poll for that file because the reporter may still be running when the probe has
 * ended.
 */
#include "testregistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <memory>

namespace tst_crashhandler_cpp {

namespace {
// Stands in for Crashvane: records its arguments NUL-separated beside itself.
bool writeRecordingReporter(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // The list goes to a temporary name first and is then renamed, so a test that sees the .args
    // file finds it complete. NUL separators keep the newlines inside the crash text intact.
    f.write("#!/bin/sh\n"
            "out=\"$0.args\"\n"
            "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
    f.close();
    return QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
}

QStringList recordedArguments(const QString &reporter)
{
    QFile f(reporter + ".args");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Empty arguments survive the split: "a", NUL, NUL gives "a", "" and "", and dropping the last
    // piece leaves "a" and "".
    QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
    // Seven arguments give seven terminators: drop the empty piece after the last.
    if (!args.isEmpty())
        args.removeLast();
    return args;
}

// A process killed by a signal is reported by QProcess as CrashExit, so this code together with
// NormalExit shows that the probe ended by exiting.
constexpr int kCrashExitCode = 255;
// The pattern must cover the whole argument, all three lines of it. The first capture is the
// signal in hex, the second the parameter without its 0x.
const QRegularExpression kCrashText(QStringLiteral(
    "^Exception Code:0x([0-9a-f]+)\nException Address:0x[0-9a-f]+\nParam:0x([0-9a-f]+)$"));
} // namespace

// Runs a probe program that carries the client's crash handler from a private
// folder, with a recording stand-in for the crash reporter beside it.
class tst_CrashHandler : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_probe;
    // Only a path after init(); a test has no reporter until it calls writeRecordingReporter()
    // with it.
    QString m_reporter;

    // Returns without waiting, so callers use waitForFinished() before they read output or the
    // exit code. Values in `extra` replace inherited variables of the same name.
    std::unique_ptr<QProcess> runProbe(const QString &mode, const QProcessEnvironment &extra = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        p->setProcessEnvironment(env);
        p->start(m_probe, {mode});
        return p;
    }

    void writeVersionFile()
    {
        QFile f(m_dir->path() + "/version.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[info]\nappname=Probe\nversion=V2.20.1.3.45\nreleasedate=20240229\n");
    }

private slots:
    void init()
    {
        // Replacing the pointer deletes the previous QTemporaryDir and its folder, so no dump or
        // argument record carries over into the next row.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_probe = m_dir->path() + "/crashprobe";
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/tst_crashprobe", m_probe));
        QFile::setPermissions(m_probe, QFile::permissions(m_probe) | QFile::ExeOwner);
        m_reporter = m_dir->path() + "/Crashvane";
    }

    void crashWritesDumpAndStartsReporter_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("param"); // faulting address; empty: not checked
        QTest::newRow("invalid write") << "segv" << int(SIGSEGV) << "0";
        QTest::newRow("invalid write on a worker thread") << "thread" << int(SIGSEGV) << "0";
        QTest::newRow("abort") << "abort" << int(SIGABRT) << "0";
        QTest::newRow("trap instruction") << "ill" << int(SIGILL) << "";
        QTest::newRow("floating point") << "fpe" << int(SIGFPE) << "0";
        QTest::newRow("bus error") << "bus" << int(SIGBUS) << "0";
    }
    void crashWritesDumpAndStartsReporter()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(QString, param);
        writeVersionFile();
        QVERIFY(writeRecordingReporter(m_reporter));
        // An old dump is replaced, not appended to.
        {
            QFile old(m_dir->path() + "/CrashDumpFile.dmp");
            QVERIFY(old.open(QIODevice::WriteOnly));
            // Much longer than a new dump is expected to be: if the file were overwritten without
            // being cut, a run of x would remain at its end and fail the check below.
            old.write(QByteArray(100000, 'x'));
            old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }

        auto probe = runProbe(mode);
        QVERIFY(probe->waitForFinished(20000));
        const QByteArray err = probe->readAllStandardError();
        QCOMPARE(probe->exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe->exitCode() == kCrashExitCode, err.constData());

        // Qt reports the current user's rights as ReadUser and WriteUser besides the owner's bits,
        // so those two are masked out before the modes are compared.
        QFile dump(m_dir->path() + "/CrashDumpFile.dmp");
        // Its owner's only, whatever mode the old one had.
        QCOMPARE(dump.permissions() & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(dump.open(QIODevice::ReadOnly));
        const QByteArray dumpText = dump.readAll();
        QVERIFY(!dumpText.contains("xxxx"));
        // The blank and bracket end the number, so an expected signal 1 would not be satisfied by
        // "Signal: 11 (".
        QVERIFY2(dumpText.contains("Signal: " + QByteArray::number(signal) + " ("), dumpText.constData());
        QVERIFY2(dumpText.contains("Version: V2.20.1.3.45"), dumpText.constData());
        QVERIFY2(QRegularExpression("Time: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d UTC").match(QString::fromUtf8(dumpText)).hasMatch(),
                 dumpText.constData());
        QVERIFY2(dumpText.contains("Backtrace:\n") && dumpText.count('\n') > 10, dumpText.constData());

        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_reporter + ".args"), 10000);
        const QStringList args = recordedArguments(m_reporter);
        QCOMPARE(args.size(), 7);
        // "$@" leaves out the script's own name, so index 0 is the first argument passed. From
        // V2.20.1.3.45 the handler is expected to pass 20, the whole text and 45 at indexes 2 to
        // 4.
        QCOMPARE(args.at(0), m_probe);
        QCOMPARE(args.at(1), QStringLiteral("crashprobe"));
        QCOMPARE(args.at(2), QStringLiteral("20"));
        QCOMPARE(args.at(3), QStringLiteral("V2.20.1.3.45"));
        QCOMPARE(args.at(4), QStringLiteral("45"));
        QCOMPARE(args.at(5), QStringLiteral("20240229"));
        const QRegularExpressionMatch text = kCrashText.match(args.at(6));
        QVERIFY2(text.hasMatch(), qPrintable(args.at(6)));
        // Read back as hex: SIGSEGV, 11 on Linux, arrives as "b".
        QCOMPARE(text.captured(1).toInt(nullptr, 16), signal);
        if (!param.isEmpty())
            QCOMPARE(text.captured(2), param);
        QVERIFY(args.at(6).size() < 128);

        QVERIFY2(err.contains("App crashprobe Crashed, Report Error Exception Code:0x"), err.constData());
        QVERIFY(!err.contains("still alive"));
    }

    void laterHandlersDoNotReplaceIt()
    {
        QVERIFY(writeRecordingReporter(m_reporter));
        auto probe = runProbe("relock");
        QVERIFY(probe->waitForFinished(20000));
        const QByteArray out = probe->readAllStandardOutput();
        QVERIFY2(out.contains("sigaction=0 old=null signal=null"), out.constData());
        QVERIFY2(out.contains("usr1=installed"), out.constData());
        // The crash after the attempt still went through our handler.
        QCOMPARE(probe->exitCode(), kCrashExitCode);
        QVERIFY(QFile::exists(m_dir->path() + "/CrashDumpFile.dmp"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_reporter + ".args"), 10000);
    }

    void withoutVersionFileOrReporterItStillEnds()
    {
        // No version.txt, no reporter: the dump is written, the process ends.
        auto probe = runProbe("segv");
        QVERIFY(probe->waitForFinished(20000));
        QCOMPARE(probe->exitCode(), kCrashExitCode);
        QVERIFY(QFile::exists(m_dir->path() + "/CrashDumpFile.dmp"));

        // With the reporter back, the arguments are still all seven.
        QVERIFY(writeRecordingReporter(m_reporter));
        // The second run uses the same folder, so the dump of the first is already there. The
        // assignment drops the first QProcess, which has finished by now.
        probe = runProbe("segv");
        QVERIFY(probe->waitForFinished(20000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_reporter + ".args"), 10000);
        const QStringList args = recordedArguments(m_reporter);
        QCOMPARE(args.size(), 7);
        QCOMPARE(args.at(3), QString());   // no version text
        // Without a version file the build number falls back to 0, while the texts are passed as
        // empty arguments instead of being left out, which keeps the later positions fixed.
        QCOMPARE(args.at(4), QStringLiteral("0"));
        QCOMPARE(args.at(5), QString());   // no release date
    }

    void testCrashRequestIsTakenOnce()
    {
        QVERIFY(writeRecordingReporter(m_reporter));
        const QString flag = m_dir->path() + "/crash-now";
        {
            QFile f(flag);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QProcessEnvironment env;
        // The variable carries the path of the flag file; the file itself is empty, so its
        // existence is the whole request.
        env.insert("ZORVIK_TEST_CRASH", flag);
        auto probe = runProbe("loop", env);
        QVERIFY(probe->waitForFinished(20000));
        QCOMPARE(probe->exitCode(), kCrashExitCode);
        QVERIFY(!QFile::exists(flag)); // a restarted program runs normally
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_reporter + ".args"), 10000);
    }
};

ZORVIK_TEST(tst_CrashHandler)

} // namespace tst_crashhandler_cpp
#include "tst_crashhandler.moc"
