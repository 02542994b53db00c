#include "testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>
#include <memory>

namespace tst_crashflow_cpp {

// The real client made to crash (a test-only trigger), the real crash
// reporter it starts, and the client started again from the reporter's
// "Restart The App".  Everything runs from a private program folder under a
// name of its own.
class tst_CrashFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_plan;
    std::unique_ptr<QProcess> m_xvfb;
    qint64 m_restartedPid = 0; // ended by cleanup() should the test fail

    QList<QByteArray> planLog() const
    {
        QFile f(m_plan + ".log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    bool copyFromBin(const QString &name, const QString &as = QString())
    {
        const QString target = m_dir->path() + "/" + (as.isEmpty() ? name : as);
        if (!QFile::copy(QCoreApplication::applicationDirPath() + "/" + name, target))
            return false;
        return QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner);
    }

    // Gone, or a zombie nobody has reaped yet.
    static bool processEnded(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray text = stat.readAll();
        return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
    }

    // Starts a private X server; its display name, or empty.
    QString startXvfb()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            return {};
        m_xvfb = std::make_unique<QProcess>();
        // -displayfd 1: the server picks a free display and prints it when ready.
        m_xvfb->start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        if (!m_xvfb->waitForStarted(10000))
            return {};
        QByteArray display;
        while (!display.contains('\n') && m_xvfb->waitForReadyRead(10000))
            display += m_xvfb->readAllStandardOutput();
        display = display.trimmed();
        return display.isEmpty() ? QString() : ":" + QString::fromLatin1(display);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_program = m_dir->path() + "/ZorvikC" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(copyFromBin("Zorvik", QFileInfo(m_program).fileName()));
        QVERIFY(copyFromBin("libKestrinClient.so"));
        QVERIFY(copyFromBin("Crashvane"));
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/version.txt", m_dir->path() + "/version.txt"));
        m_plan = m_dir->path() + "/plan";
        // No one at the login dialog: the saved login goes in by itself.
        QFile ini(m_dir->path() + "/config.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Login]\nautologin=true\n");
    }
    void cleanup()
    {
        if (m_restartedPid > 0 && !processEnded(m_restartedPid))
            ::kill(pid_t(m_restartedPid), SIGKILL);
        m_restartedPid = 0;
        // A crashed program leaves its single-instance key files behind;
        // the name is unique to this test run.
        const QString name = QFileInfo(m_program).fileName();
        const QStringList keys = QDir(QDir::tempPath()).entryList({"qipc_*" + name + "*"}, QDir::Files);
        for (const QString &key : keys)
            QFile::remove(QDir::tempPath() + "/" + key);
        if (m_xvfb) {
            m_xvfb->terminate();
            m_xvfb->waitForFinished(10000);
            m_xvfb.reset();
        }
    }

    void crashReportsAndRestarts_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::newRow("Xvfb") << "xcb";
        QTest::newRow("offscreen") << "offscreen";
    }
    void crashReportsAndRestarts()
    {
        QFETCH(QString, platform);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", platform);
        if (platform == "xcb") {
            const QString display = startXvfb();
            // Xvfb comes with scripts/install-deps.sh.
            QVERIFY2(!display.isEmpty(), "no virtual X server (Xvfb) could be started");
            env.insert("DISPLAY", display);
        }
        const QString crashFlag = m_dir->path() + "/crash-once";
        const QString grab = m_dir->path() + "/crashvane.png";
        {
            QFile flag(crashFlag);
            QVERIFY(flag.open(QIODevice::WriteOnly));
            QFile plan(m_plan);
            QVERIFY(plan.open(QIODevice::WriteOnly));
            plan.write("0\n0\n"); // whoever gets to run ends at once
        }
        env.insert("ZORVIK_TEST_AUTOANSWER", "1");
        env.insert("ZORVIK_TEST_STARTUP_SEARCH_MS", "0"); // a quick quit does not wait for the LAN search
        env.insert("ZORVIK_TEST_EXIT_PLAN", m_plan);
        env.insert("ZORVIK_TEST_CRASH", crashFlag);
        env.insert("ZORVIK_TEST_CRASHVANE_GRAB", grab);
        env.insert("ZORVIK_TEST_CRASHVANE_CLICK", "restart");

        QProcess client;
        client.setProcessEnvironment(env);
        client.start(m_program);
        QVERIFY(client.waitForStarted(30000));
        const qint64 crashedPid = client.processId();
        QVERIFY(client.waitForFinished(30000));
        // A client that ends without a dump did not crash through its handler.
        QVERIFY2(QFile::exists(m_dir->path() + "/CrashDumpFile.dmp"), "the client left no crash dump");
        QCOMPARE(client.exitCode(), 255);
        QVERIFY(QFile::exists(m_dir->path() + "/CrashDumpFile.dmp"));
        QVERIFY(!QFile::exists(crashFlag));

        // The reporter showed its window, then pressed "Restart The App".
        // The file appears before it is complete: wait until it reads whole.
        QTRY_VERIFY_WITH_TIMEOUT(!QImage(grab).isNull(), 30000);
        const QImage window(grab);
        QVERIFY(window.width() >= 300 && window.height() >= 300);

        // A new client process took a step of the plan.
        const auto restarted = [this, crashedPid] {
            for (const QByteArray &line : planLog()) {
                const qint64 pid = line.split(' ').value(0).toLongLong();
                if (pid != crashedPid)
                    m_restartedPid = pid;
            }
            return m_restartedPid != 0;
        };
        QTRY_VERIFY_WITH_TIMEOUT(restarted(), 30000);
        // It ends by its plan; let it go before its display does.
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(m_restartedPid), 30000);
    }
};

ZORVIK_TEST(tst_CrashFlow)

} // namespace tst_crashflow_cpp
#include "tst_crashflow.moc"
