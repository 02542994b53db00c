#include "sanitized.h"
#include "testregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <csignal>
#include <sys/inotify.h>
#include <unistd.h>

namespace tst_zorvikprocess_cpp {

namespace {
// Limits for the program's start, its steps and its end: bounds against a
// program that never gets there, not times to meet.  The sanitizer builds
// run the program several times slower, and a machine busy with a second
// build slower again.
int limitMs(int ms)
{
    const int slowdown = ZorvikTest::underThreadSanitizer() ? 4 : ZorvikTest::underAddressSanitizer() ? 2 : 1;
    return ms * slowdown;
}

// Counts the files put in place in a folder from now on, by name: each
// atomic replacement of a file is one (a rename over it, or the link that
// makes it when it was not there yet).
class ReplacedFiles
{
public:
    explicit ReplacedFiles(const QString &folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        m_watching = m_fd >= 0 && inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE) >= 0;
    }
    ~ReplacedFiles()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ReplacedFiles(const ReplacedFiles &) = delete;
    ReplacedFiles &operator=(const ReplacedFiles &) = delete;

    // The counts so far; empty with `*whole` false when the folder could not
    // be watched or events were lost.
    QHash<QByteArray, int> counts(bool *whole)
    {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char *p = buffer; p < buffer + n;) {
                const auto *e = reinterpret_cast<const inotify_event *>(p);
                if (e->mask & IN_Q_OVERFLOW)
                    m_watching = false;
                else if (e->len > 0)
                    ++m_counts[QByteArray(e->name)];
                p += sizeof(inotify_event) + e->len;
            }
        }
        *whole = m_watching;
        return m_watching ? m_counts : QHash<QByteArray, int>();
    }

private:
    int m_fd;
    bool m_watching = false;
    QHash<QByteArray, int> m_counts;
};
} // namespace

// Runs the real program from a private program folder under a name of its
// own, so its single-instance keys never meet a developer's running copy.
class tst_ZorvikProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_plan;
    QString m_runtime;

    void writePlan(const QByteArray &plan)
    {
        QFile f(m_plan);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(plan);
    }
    QList<QByteArray> planLog() const
    {
        QFile f(m_plan + ".log");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }
    // runtime: the user's runtime folder (one per user session); the test's
    // own unless given.
    // extra: more environment, set last.
    std::unique_ptr<QProcess> start(const QString &runtime = QString(), const QProcessEnvironment &extra = {})
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.isEmpty() ? m_runtime : runtime);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("ZORVIK_TEST_AUTOANSWER", "1");
        // The start-up LAN search would hold every quit for its whole time.
        env.insert("ZORVIK_TEST_STARTUP_SEARCH_MS", "0");
        env.insert(extra);
        env.insert("ZORVIK_TEST_EXIT_PLAN", m_plan);
        p->setProcessEnvironment(env);
        p->setProgram(m_program);
        p->start();
        return p;
    }

    // A start whose boxes really show (or, with `answerYes`, answer their
    // first button by themselves) and each print a line on standard error.
    std::unique_ptr<QProcess> startReportingBoxes(bool answerYes = false)
    {
        QProcessEnvironment env;
        env.insert("ZORVIK_TEST_REPORT_MODALS", "1");
        env.insert("ZORVIK_TEST_AUTOANSWER", answerYes ? "1" : "0");
        return start(QString(), env);
    }

    QString adminFolder() const { return m_dir->path() + "/data/users/admin"; }

    // A session that resumes its preview and has queued `rows` rows.
    std::unique_ptr<QProcess> startBusySession(int rows, const QProcessEnvironment &extra = {})
    {
        QDir().mkpath(adminFolder());
        QFile ini(adminFolder() + "/config.ini");
        if (!ini.open(QIODevice::WriteOnly))
            return {};
        ini.write("[Monitor]\nResumePreview=true\n");
        ini.close();
        writePlan("run\n");
        QProcessEnvironment env = extra;
        env.insert("ZORVIK_TEST_LOG_ROWS", QString::number(rows));
        return start(QString(), env);
    }

    // The test rows (numbered descriptions) and the logout rows in the
    // session's logs.db.
    void checkStored(int rows)
    {
        const QString connection = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
            db.setDatabaseName(adminFolder() + "/logs.db");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("select count(*) from operateLogInfo where SubLogType = 1 and Info glob '[0-9]*'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), rows);
            QVERIFY(q.exec("select count(*) from operateLogInfo where SubLogType = 2"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        QSqlDatabase::removeDatabase(connection);
        QVERIFY(QFile::exists(adminFolder() + "/preview.xml"));
    }

    // The admin's device list as stored: by default ids 1 and 2, on this
    // machine.
    void writeDeviceList(const QByteArray &contents = R"({"nextDeviceId": 3, "nextGroupId": 2, "groups": [], "devices": [
            {"id": 1, "name": "Gate", "address": "127.0.0.1", "port": 34567, "user": "admin"},
            {"id": 2, "name": "Yard", "address": "127.0.0.1", "port": 34568, "user": "admin"}]})")
    {
        QDir().mkpath(adminFolder());
        QFile f(adminFolder() + "/devices.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(contents), contents.size());
    }
    QList<int> storedDeviceIds() const
    {
        QFile f(adminFolder() + "/devices.json");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QList<int> ids;
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).object().value("devices").toArray())
            ids << v.toObject().value("id").toInt();
        return ids;
    }

    QStringList storedDeviceNames() const
    {
        QFile f(adminFolder() + "/devices.json");
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList names;
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).object().value("devices").toArray())
            names << v.toObject().value("name").toString();
        return names;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QString bin = QCoreApplication::applicationDirPath();
        m_program = m_dir->path() + "/ZorvikT" + QUuid::createUuid().toString(QUuid::Id128).left(12);
        QVERIFY(QFile::copy(bin + "/Zorvik", m_program));
        QVERIFY(QFile::copy(bin + "/libKestrinClient.so", m_dir->path() + "/libKestrinClient.so"));
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFile::ExeOwner);
        m_plan = m_dir->path() + "/plan";
        m_runtime = m_dir->path() + "/run-user";
        QVERIFY(QDir().mkdir(m_runtime));
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Log in with the saved login ("admin", no password on a fresh store)
        // so no dialog waits for a person.
        QFile ini(m_dir->path() + "/config.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Login]\nautologin=true\n");
        ini.close();
        // A data folder as the first start leaves it (the user list made),
        // before a test lays files in the admin's folder: a user folder with
        // no user list is refused as the remains of a removed one.
        writePlan("0\n");
        auto first = start();
        QVERIFY(first->waitForFinished(limitMs(60000)));
        QVERIFY(QFile::exists(m_dir->path() + "/data/clientusers.json"));
        QVERIFY(QFile::remove(m_plan + ".log"));
    }

    void secondInstanceIsRefusedAndCrashLeavesNoLock()
    {
        writePlan("run\n");
        auto first = start();
        QVERIFY(first->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(planLog().size(), 1, limitMs(20000));

        auto second = start();
        QVERIFY(second->waitForFinished(limitMs(20000)));
        QCOMPARE(second->exitCode(), 0);
        const QByteArray err = second->readAllStandardError();
        const QString name = QFileInfo(m_program).fileName();
        QVERIFY2(err.contains((name + " is running").toUtf8()), err.constData());
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(planLog().size(), 1); // the second never got past the guard

        // Another user's session on the same machine runs beside the first.
        const QString otherUser = m_dir->path() + "/run-other";
        QVERIFY(QDir().mkdir(otherUser));
        QFile::setPermissions(otherUser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writePlan("0\n");
        auto other = start(otherUser);
        QVERIFY(other->waitForFinished(limitMs(20000)));
        QCOMPARE(planLog().size(), 2); // it got past the guard and ran
        QVERIFY(!other->readAllStandardError().contains("is running"));
        QCOMPARE(first->state(), QProcess::Running);

        // Kill the first without any clean-up, as a crash would.
        ::kill(pid_t(first->processId()), SIGKILL);
        QVERIFY(first->waitForFinished(limitMs(10000)));

        writePlan("0\n");
        auto third = start();
        QVERIFY(third->waitForFinished(limitMs(20000)));
        QCOMPARE(planLog().size(), 3);
        QCOMPARE(planLog().last().split(' ').value(1), QByteArray("0"));
    }

    // A second start while the first runs changes no file of the program
    // folder, also when it finds config.ini damaged: keeping that file aside
    // is the running program's business, not the start that goes away.
    void secondStartChangesNoFileOfTheRunningProgram()
    {
        writePlan("run\n");
        auto first = start();
        QVERIFY(first->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(planLog().size(), 1, limitMs(20000));

        // The program folder as the first leaves it, with config.ini damaged
        // (control bytes no editor writes).
        const QString ini = m_dir->path() + "/config.ini";
        const QByteArray damaged("[Login]\nautologin=true\n[GUI]\ntheme=\x01\x02\x00x", 39);
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(damaged), damaged.size());
        }
        const auto folder = [this] {
            QStringList names = QDir(m_dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
            names.sort();
            return names;
        };
        const QStringList before = folder();

        auto second = start();
        QVERIFY(second->waitForFinished(limitMs(20000)));
        QCOMPARE(second->exitCode(), 0);
        QVERIFY(second->readAllStandardError().contains(" is running"));
        QCOMPARE(folder(), before);
        QFile f(ini);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), damaged);
        QCOMPARE(first->state(), QProcess::Running);
        ::kill(pid_t(first->processId()), SIGTERM);
        QVERIFY(first->waitForFinished(limitMs(30000)));
    }

    // A box shown before the event loop runs (the second instance's "is
    // running") is ended by a signal too: the process does not stay.
    void signalEndsABoxBeforeTheEventLoop()
    {
        writePlan("run\n");
        auto first = start();
        QVERIFY(first->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(planLog().size(), 1, limitMs(20000));

        auto second = startReportingBoxes();
        QVERIFY(second->waitForStarted());
        QByteArray err;
        QTRY_VERIFY2_WITH_TIMEOUT((err += second->readAllStandardError()).contains("shown information: [] "),
                                  err.constData(), limitMs(30000));
        QVERIFY2(err.contains(" is running"), err.constData());
        ::kill(pid_t(second->processId()), SIGTERM);
        QVERIFY(second->waitForFinished(limitMs(30000)));
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);
        ::kill(pid_t(first->processId()), SIGTERM);
        QVERIFY(first->waitForFinished(limitMs(30000)));
    }

    void signalRunsTheNormalShutdown_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("rows");
        QTest::addRow("SIGTERM") << int(SIGTERM) << 10000;
        QTest::addRow("SIGHUP") << int(SIGHUP) << 100;
        QTest::addRow("SIGINT") << int(SIGINT) << 100;
    }

    void signalRunsTheNormalShutdown()
    {
        QFETCH(int, signal);
        QFETCH(int, rows);
        auto p = startBusySession(rows);
        QVERIFY(p && p->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(planLog().size(), 1, limitMs(30000));
        ::kill(pid_t(p->processId()), signal);
        QVERIFY(p->waitForFinished(limitMs(30000)));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        checkStored(rows);
    }

    // A signal while a question waits ends the program as a "No" would: the
    // devices stay.  Answered "Yes", the same question removes them, so the
    // plan step really reaches the removal.
    void signalNeverAnswersAPendingQuestion_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QByteArray>("step");
        QTest::addColumn<QByteArray>("question");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<QList<int>>("kept");
        const QByteArray manager = "ask-remove-devices";
        const QByteArray managerText = "Are you sure to remove the devices?";
        const QByteArray tree = "ask-remove-device";
        const QByteArray treeText = "Are you sure to remove device:Gate ?";
        QTest::addRow("manager, SIGTERM") << int(SIGTERM) << manager << managerText << false << QList<int>{1, 2};
        QTest::addRow("manager, SIGHUP") << int(SIGHUP) << manager << managerText << false << QList<int>{1, 2};
        QTest::addRow("manager, SIGINT") << int(SIGINT) << manager << managerText << false << QList<int>{1, 2};
        QTest::addRow("tree, SIGTERM") << int(SIGTERM) << tree << treeText << false << QList<int>{1, 2};
        QTest::addRow("tree, SIGINT") << int(SIGINT) << tree << treeText << false << QList<int>{1, 2};
        QTest::addRow("manager answered Yes") << int(SIGTERM) << manager << managerText << true << QList<int>{};
        QTest::addRow("tree answered Yes") << int(SIGTERM) << tree << treeText << true << QList<int>{2};
    }
    void signalNeverAnswersAPendingQuestion()
    {
        QFETCH(int, signal);
        QFETCH(QByteArray, step);
        QFETCH(QByteArray, question);
        QFETCH(bool, answerYes);
        QFETCH(QList<int>, kept);
        writeDeviceList();
        QCOMPARE(storedDeviceIds(), (QList<int>{1, 2}));
        writePlan(step + "\n");
        // Boxes answer their first button ("Yes") by themselves, or really show.
        auto p = startReportingBoxes(answerYes);
        QVERIFY(p->waitForStarted());
        QByteArray err;
        const QByteArray asked = (answerYes ? "question: [Prompt] " : "shown question: [Prompt] ") + question;
        QTRY_VERIFY2_WITH_TIMEOUT((err += p->readAllStandardError()).contains(asked), err.constData(), limitMs(30000));
        ::kill(pid_t(p->processId()), signal);
        QVERIFY(p->waitForFinished(limitMs(30000)));
        err += p->readAllStandardError();
        QVERIFY2(p->exitStatus() == QProcess::NormalExit, err.right(4000).constData());
        QCOMPARE(storedDeviceIds(), kept);
    }

    // A device list with a record that cannot be used: the readable devices
    // stay, and a box that waits for the operator says, over the main window,
    // how many were kept and how many set aside.
    void damagedDeviceListIsToldUntilAcknowledged_data()
    {
        QTest::addColumn<QByteArray>("contents");
        const QJsonArray readable{QJsonObject{{"id", 1}, {"name", "Gate"}, {"address", "127.0.0.1"}},
                                  QJsonObject{{"id", 2}, {"name", "Yard"}, {"address", "127.0.0.1"}}};
        QJsonArray withUnusable = readable;
        withUnusable.append(QJsonObject{{"name", "No id"}, {"address", "127.0.0.1"}});
        QTest::addRow("record without an id")
            << QJsonDocument(QJsonObject{{"devices", withUnusable}}).toJson(QJsonDocument::Indented);
        QJsonArray three = readable;
        three.append(QJsonObject{{"id", 3}, {"name", "Door"}, {"address", "127.0.0.1"}});
        const QByteArray whole = QJsonDocument(QJsonObject{{"devices", three}}).toJson(QJsonDocument::Indented);
        QTest::addRow("cut in its last record") << whole.left(whole.indexOf("Door"));
    }
    void damagedDeviceListIsToldUntilAcknowledged()
    {
        QFETCH(QByteArray, contents);
        QDir().mkpath(adminFolder());
        QFile f(adminFolder() + "/devices.json");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
        f.close();
        writePlan("run\n");
        auto p = startReportingBoxes();
        QVERIFY(p->waitForStarted());
        QByteArray err;
        QTRY_VERIFY2_WITH_TIMEOUT((err += p->readAllStandardError()).contains("shown warning: [Prompt] "), err.constData(),
                                  limitMs(30000));
        const QByteArray told = err.mid(err.indexOf("shown warning: [Prompt] "));
        QVERIFY2(told.contains("devices.json (2 devices kept, 1 set aside)"), told.constData());
        ::kill(pid_t(p->processId()), SIGTERM);
        QVERIFY(p->waitForFinished(limitMs(30000)));
        QCOMPARE(storedDeviceIds(), (QList<int>{1, 2}));
    }

    // A signal during an import of a long list ends the program at once, as
    // Cancel would end the import: the devices added by then are stored (the
    // file's first ones), the rest are not tried.
    void signalStopsAnImport()
    {
        constexpr int kInFile = 20000;
        const QString list = m_dir->path() + "/list.xml";
        {
            QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DeviceManager>\n";
            for (int i = 0; i < kInFile; ++i)
                xml += "<Device Name=\"Sig" + QByteArray::number(i) + "\" IP=\"10.62." + QByteArray::number(i / 250) + "."
                       + QByteArray::number(i % 250 + 1) + "\" Port=\"34567\" UserName=\"admin\" GroupID=\"0\" />\n";
            xml += "</DeviceManager>\n";
            QFile f(list);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(xml), xml.size());
        }
        writePlan("import-devices " + list.toLocal8Bit() + "\n");
        QVERIFY(QDir().mkpath(adminFolder()));
        // The other stores are kept too: the log rows queued before the
        // signal, the logout row, the preview and the settings.
        {
            QFile ini(adminFolder() + "/config.ini");
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Monitor]\nResumePreview=true\n");
        }
        constexpr int kLogRows = 1000;
        QProcessEnvironment rows;
        rows.insert("ZORVIK_TEST_LOG_ROWS", QString::number(kLogRows));
        ReplacedFiles replaced(adminFolder());
        auto p = start(QString(), rows);
        QVERIFY(p->waitForStarted());
        QByteArray err;
        QTRY_VERIFY2_WITH_TIMEOUT((err += p->readAllStandardError()).contains("importing: "), err.constData(), limitMs(30000));
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(pid_t(p->processId()), SIGTERM);
        // An upper bound only (the program ends within about two seconds of
        // the signal, in the thread-sanitizer build on a busy machine too);
        // the time is the bench's to judge.
        QVERIFY(p->waitForFinished(limitMs(120000)));
        qInfo("the program ended %lld ms after the signal", sinceSignal.elapsed());
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // What the program said, a sanitizer's report among it, with a failure.
        QVERIFY2(p->exitCode() == 0, (err += p->readAllStandardError()).constData());
        const QStringList stored = storedDeviceNames();
        QVERIFY2(!stored.isEmpty() && stored.size() < kInFile, qPrintable(QString::number(stored.size())));
        for (int i = 0; i < stored.size(); ++i)
            QCOMPARE(stored.at(i), QStringLiteral("Sig%1").arg(i));
        // The list and the highest ids given beside it are each written
        // once, when the import stopped.
        bool whole = false;
        const QHash<QByteArray, int> writes = replaced.counts(&whole);
        QVERIFY(whole);
        QCOMPARE(writes.value("devices.json"), 1);
        QCOMPARE(writes.value("devices.json.ids"), 1);
        checkStored(kLogRows);
        const QSettings settings(m_dir->path() + "/config.ini", QSettings::IniFormat);
        QCOMPARE(settings.status(), QSettings::NoError);
        QCOMPARE(settings.value("Login/autologin").toString(), QStringLiteral("true"));
    }

    void lostDisplayRunsTheShutdown()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("no Xvfb");
        QProcess server;
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        QVERIFY(server.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(server.canReadLine(), limitMs(20000));
        const QByteArray display = server.readLine().trimmed();
        QVERIFY(!display.isEmpty());

        QProcessEnvironment env;
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", ":" + QString::fromLatin1(display));
        auto p = startBusySession(10000, env);
        QVERIFY(p && p->waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(planLog().size(), 1, limitMs(30000));
        server.kill();
        QVERIFY(server.waitForFinished(limitMs(10000)));
        QVERIFY(p->waitForFinished(limitMs(30000)));
        checkStored(10000);
    }

    // Stored devices the simulated library holds online are shown online in
    // the device manager after the start, and again after a quit and start:
    // the library reports their logins before the program's lists exist.
    void storedDevicesAreShownOnline()
    {
        // Two demo recorders that let "admin" in without a password, and the
        // shop recorder, whose password is not stored.
        writeDeviceList(R"({"nextDeviceId": 4, "nextGroupId": 2, "groups": [], "devices": [
            {"id": 1, "name": "Main Hall", "address": "192.168.1.10", "port": 34567, "user": "admin"},
            {"id": 2, "name": "Car Park", "address": "192.168.1.11", "port": 34567, "user": "admin"},
            {"id": 3, "name": "Shop", "address": "192.168.1.12", "port": 34567, "user": "admin"}]})");
        // The demo devices answer, and the skin's splash shows while the main
        // window is made: its paint runs the library's login reports before
        // the device lists are filled, as on an operator's desktop.
        const QString bin = QCoreApplication::applicationDirPath();
        QVERIFY(QDir().mkpath(m_dir->path() + "/simulator"));
        QVERIFY(QFile::copy(bin + "/simulator/catalogue.txt", m_dir->path() + "/simulator/catalogue.txt"));
        QVERIFY(QFile::link(bin + "/skin", m_dir->path() + "/skin"));
        for (int run = 0; run < 2; ++run) {
            writePlan("report-online\n");
            auto p = start();
            QVERIFY(p->waitForStarted());
            QByteArray err;
            QTRY_VERIFY2_WITH_TIMEOUT((err += p->readAllStandardError()).contains("device manager: all 3, online 2\n"),
                                      err.constData(), limitMs(30000));
            ::kill(pid_t(p->processId()), SIGTERM);
            QVERIFY(p->waitForFinished(limitMs(30000)));
            QCOMPARE(storedDeviceIds(), (QList<int>{1, 2, 3}));
        }
    }

    // A list of more groups, and a group of more devices, than one read of
    // the library's lists takes: after a start, and after a quit and start,
    // the device manager shows every stored device.
    void everyStoredDeviceIsShownAtAnyCount()
    {
        // Group 1 holds 600 devices, the groups 2 to 140 one each.
        constexpr int kGroups = 140;
        constexpr int kLargeGroup = 600;
        QJsonArray groups;
        for (int id = 1; id <= kGroups; ++id)
            groups.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Site %1").arg(id)}});
        QJsonArray devices;
        const auto addDevice = [&devices](int group) {
            const int id = int(devices.size()) + 1;
            devices.append(QJsonObject{{"id", id},
                                       {"name", QStringLiteral("Camera %1").arg(id)},
                                       {"address", QStringLiteral("10.73.%1.%2").arg(id / 250).arg(id % 250 + 1)},
                                       {"user", "admin"},
                                       {"group", group}});
        };
        for (int i = 0; i < kLargeGroup; ++i)
            addDevice(1);
        for (int group = 2; group <= kGroups; ++group)
            addDevice(group);
        const int stored = int(devices.size());
        writeDeviceList(QJsonDocument(QJsonObject{{"nextDeviceId", stored + 1},
                                                  {"nextGroupId", kGroups + 1},
                                                  {"groups", groups},
                                                  {"devices", devices}})
                            .toJson(QJsonDocument::Compact));
        const QByteArray shown = "device manager: all " + QByteArray::number(stored) + ",";
        for (int run = 0; run < 2; ++run) {
            writePlan("report-online\n");
            auto p = start();
            QVERIFY(p->waitForStarted());
            QByteArray err;
            QTRY_VERIFY2_WITH_TIMEOUT((err += p->readAllStandardError()).contains(shown), err.right(2000).constData(),
                                      limitMs(30000));
            ::kill(pid_t(p->processId()), SIGTERM);
            QVERIFY(p->waitForFinished(limitMs(30000)));
            QCOMPARE(storedDeviceIds().size(), stored);
        }
    }

    void exit799Restarts()
    {
        writePlan("799\n0\n");
        auto first = start();
        QVERIFY(first->waitForFinished(limitMs(20000)));
        QCOMPARE(first->exitCode(), 0); // main returns 0 on every path
        // The restarted process takes the next step of the plan.
        QTRY_COMPARE_WITH_TIMEOUT(planLog().size(), 2, limitMs(20000));
        const QList<QByteArray> log = planLog();
        QVERIFY(log[0].split(' ')[0] != log[1].split(' ')[0]);
        QCOMPARE(log[1].split(' ')[1], QByteArray("0"));
    }

    void otherExitCodeJustEnds()
    {
        writePlan("3\n0\n");
        auto first = start();
        QVERIFY(first->waitForFinished(limitMs(20000)));
        QCOMPARE(first->exitCode(), 0);
        QCOMPARE(planLog().size(), 1);
    }
};

ZORVIK_TEST(tst_ZorvikProcess)

} // namespace tst_zorvikprocess_cpp
#include "tst_zorvikprocess.moc"
