/*
 * Exercises the three jobs of the backup page by clicking its buttons and reading the notices it
 * gives. File dialogs and questions are answered from queues filled before each click, so no test
 * waits for a person. The user folder and its log database are set up once and shared by the
 * tests, while the page and the output folder are new for each. Copying and converting finish
 * after the click has returned, so those tests wait for a notice, signal or file before they look
 * at the results.
 */
#include "testregistry.h"
#include "simrecording.h"
#include "simworld.h"

#include "core/cappversioninfo.h"
#include "core/csqllogmanager.h"
#include "core/oplogrow.h"
#include "core/testseam.h"
#include "settings/cbackupwidget.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include "queuedspy.h"
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <sys/stat.h>

namespace tst_cbackupwidget_cpp {

// The backup page over the simulated library: the copy of the user folder,
// the hand-over to the restore program and the conversion of a record file.
class tst_CBackupWidget : public QObject
{
    Q_OBJECT
    ZorvikTest::SimWorld m_world;
    std::unique_ptr<CBackupWidget> m_page;
    std::unique_ptr<QTemporaryDir> m_out;
    // An upper limit only: the waits end as soon as their condition holds.
    static constexpr int kWaitMs = 10000;
    // Rows known to be stored before any test runs. Later tests add more to the same database, so
    // counts are compared with "at least".
    static constexpr int kLogRows = 40;

    QString userFolder() const { return CMainIni::userDir(QStringLiteral("admin")); }
    QList<QLineEdit *> fields() const { return m_page->findChildren<QLineEdit *>(); }
    QToolButton *button(const QString &text, int nth = 0) const
    {
        // The counter moves only on a caption match, so nth counts buttons of the same text from
        // 0. For "Browse", 0 is the backup folder, 1 the recovery folder, 2 the record file and 3
        // the AVI folder.
        int seen = 0;
        for (QToolButton *b : m_page->findChildren<QToolButton *>())
            if (b->text() == text && seen++ == nth)
                return b;
        return nullptr;
    }
    // Clicks a "Browse" button whose dialog answers `choice`.
    void browse(int nth, const QString &choice)
    {
        TestSeam::queueFileChoices({choice});
        QTest::mouseClick(button("Browse", nth), Qt::LeftButton);
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        // The marker keeps a file that can not be opened apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // A record file as the library writes them: a header, then frames.
    static void writeRecord(const QString &path) { QVERIFY(ZorvikTest::writeSimRecording(path)); }
    static int rowsIn(const QString &database)
    {
        // Stays -1 when the database does not open or the query fails, so a broken copy fails each
        // "at least" check.
        int n = -1;
        {
            // A named connection of its own leaves the default one alone. The inner block ends the
            // query and the database handle before the connection is removed, as Qt requires:
            // removing it while they live leaves them unusable.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "backup_check");
            db.setDatabaseName(database);
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec("select count(*) from operateLogInfo") && q.next())
                    n = q.value(0).toInt();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase("backup_check");
        return n;
    }
    // Whether the client was asked to quit: an event loop started after that
    // ends at once with -1.
    static bool clientQuit()
    {
        QEventLoop loop;
        // The 7 is this helper's own mark for a loop that ran normally. Any other result means
        // that the loop was ended from outside.
        QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
        return loop.exec() != 7;
    }
    static int storedRows()
    {
        int n = 0;
        CSqlLogManager *logs = CSqlLogManager::Instance();
        // Connected without a receiver object, so the lambda runs directly inside the emission and
        // the count is complete when the call returns. It holds a reference to a local, hence the
        // disconnect before leaving.
        const auto counter = QObject::connect(logs, &CSqlLogManager::emitGetBackupLogInfo, [&n] { ++n; });
        logs->BackupLogInfo(QDateTime::currentDateTime().addDays(-1), QDateTime::currentDateTime().addDays(1), 0, 0,
                            -1);
        QObject::disconnect(counter);
        return n;
    }

private slots:
    void initTestCase()
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        QVERIFY(m_world.setUp(ZorvikTest::SimWorld::TestCatalogue | ZorvikTest::SimWorld::UserLogFolder));
        writeFile(m_world.path() + "/version.txt", "[info]\nappname=Zorvik Test\nversion=V1.0.0.0.1\n");
        for (int i = 0; i < kLogRows; ++i)
            CSqlLogManager::Instance()->writeLog(OpLogRow::operation(16, -1, -1, QStringLiteral("row %1").arg(i)));
        // Log rows are written in the background, so the tests may start only once all 40 can be
        // read back. Otherwise a backup could rightly hold fewer.
        QTRY_VERIFY_WITH_TIMEOUT(storedRows() >= kLogRows, kWaitMs);
        QVERIFY(QFile::exists(userFolder() + "/logs.db"));
    }
    void cleanupTestCase()
    {
        CAppVersionInfo::Uninstance();
        m_world.tearDown();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }
    void init()
    {
        m_out = std::make_unique<QTemporaryDir>();
        m_page = std::make_unique<CBackupWidget>();
        m_page->resize(900, 500);
        m_page->show();
        // Tests compare the whole list of notices, so each must begin with none left from the one
        // before.
        TestSeam::recordNotices(true);
    }
    void cleanup()
    {
        m_page.reset();
        TestSeam::clearQueues();
        // The hand-over test puts a script there. Removing it keeps the test without a restore
        // program independent of the order in which tests run.
        QFile::remove(m_world.path() + "/Vormask");
    }

    void form()
    {
        QCOMPARE(m_page->objectName(), QString("MainWidget_CBackupWidget"));
        QCOMPARE(fields().size(), 4);
        for (QLineEdit *f : fields()) {
            // Disabled fields can not be typed into, so a user's path gets in only through a
            // Browse button and its checks.
            QVERIFY(!f->isEnabled());
            QVERIFY(f->text().isEmpty());
        }
        QCOMPARE(button("Backup")->size(), QSize(75, 25));
        QCOMPARE(button("H26x to avi Convert")->size(), QSize(150, 25));
    }

    void backupCopiesTheUserData()
    {
        const QString user = userFolder();
        // A mix of what belongs in a backup and what does not: the map file, the picture in maps
        // and the top-level databases are copied, while the text files and the other subfolder are
        // left out.
        writeFile(user + "/Map.XML", "<map/>");
        writeFile(user + "/maps/a.png", "png");
        writeFile(user + "/maps/notes.txt", "no");
        writeFile(user + "/sub/x.db", "sub");
        writeFile(user + "/other.txt", "no");
        const QString out = m_out->path();
        // The target is not empty: one file has to be replaced by the newer copy, and one that the
        // backup knows nothing about has to survive.
        writeFile(out + "/Map.XML", "old");
        writeFile(out + "/keep.me", "kept");

        browse(0, out);
        QCOMPARE(fields().at(0)->text(), out);
        // The log writer goes on writing while the copy is made.
        for (int i = 0; i < 200; ++i)
            CSqlLogManager::Instance()->writeLog(OpLogRow::operation(16, -1, -1, QStringLiteral("late %1").arg(i)));
        QTest::mouseClick(button("Backup"), Qt::LeftButton);
        // The copy runs beside the window: the click returns at once.
        QVERIFY(!button("Backup")->isEnabled());
        QVERIFY(TestSeam::recordedNotices().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Backup data succeed"}, kWaitMs);
        QVERIFY(button("Backup")->isEnabled());

        QCOMPARE(readFile(out + "/Map.XML"), QByteArray("<map/>"));
        // This test does not write config.ini itself, so the copy is compared with the live file.
        QCOMPARE(readFile(out + "/config.ini"), readFile(user + "/config.ini"));
        QCOMPARE(readFile(out + "/maps/a.png"), QByteArray("png"));
        QCOMPARE(readFile(out + "/keep.me"), QByteArray("kept"));
        QVERIFY(!QFile::exists(out + "/maps/notes.txt"));
        QVERIFY(!QFile::exists(out + "/sub"));
        QVERIFY(!QFile::exists(out + "/x.db"));
        QVERIFY(!QFile::exists(out + "/other.txt"));
        // A whole database with every row written before the backup.
        QVERIFY(rowsIn(out + "/logs.db") >= kLogRows);
        // Copies are built under temporary names. None may remain after success, and hidden files
        // are listed too so that none is missed.
        QCOMPARE(QDir(out).entryList(QStringList{"*.part-*"}, QDir::Files | QDir::Hidden), QStringList());
        // The user folder outlives this test, so the picture is taken out again.
        QFile::remove(user + "/maps/a.png");
    }

    void backupWithoutMapsMakesAnEmptyMapsFolder()
    {
        // With no source folder at all, the backup still has to make its maps folder.
        QDir(userFolder() + "/maps").removeRecursively();
        browse(0, m_out->path());
        QTest::mouseClick(button("Backup"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Backup data succeed"}, kWaitMs);
        QVERIFY(QFileInfo(m_out->path() + "/maps").isDir());
        QVERIFY(QDir(m_out->path() + "/maps").isEmpty());
    }

    void failedCopyIsReported()
    {
        // A folder where the backup's maps folder should be made: a file.
        writeFile(m_out->path() + "/maps", "in the way");
        browse(0, m_out->path());
        QTest::mouseClick(button("Backup"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices().size(), 1, kWaitMs);
        QVERIFY2(TestSeam::recordedNotices().first().startsWith("Backup data failed: "),
                 qPrintable(TestSeam::recordedNotices().first()));
        // The notice has to say what failed, not only that something did.
        QVERIFY(TestSeam::recordedNotices().first().contains("maps"));
    }

    // A database SQLite cannot copy is reported by name; its bytes are not
    // copied in its place.
    void failedDatabaseCopyIsReported()
    {
        const QString broken = userFolder() + "/broken.db";
        // 16 bytes of header and 4080 of filler make 4096 bytes that begin like a database but
        // hold no valid one. The explicit length keeps the zero byte that ends the header.
        writeFile(broken, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\x5a'));
        browse(0, m_out->path());
        QTest::mouseClick(button("Backup"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices(), QStringList{"Backup data failed: broken.db"}, kWaitMs);
        // Removed before the remaining checks, since a failed check leaves the test at once and
        // the broken file would then spoil every later backup.
        QFile::remove(broken);
        QVERIFY(!QFile::exists(m_out->path() + "/broken.db"));
        // One bad database does not stop the others: the log database is still copied whole.
        QVERIFY(rowsIn(m_out->path() + "/logs.db") >= kLogRows);
    }

    // A backup into the user's own folder would rename copies over the open
    // log database: it is refused, and the database goes on taking rows.
    void backupIntoTheUserFolderIsRefused_data()
    {
        QTest::addColumn<QString>("inside");
        QTest::newRow("the user folder") << QString();
        QTest::newRow("a folder in it") << QStringLiteral("/keep");
        // "link" is a mark for the test body, not a path to append. The body makes a link outside
        // the user folder that leads into it, so comparing path texts alone would let it through.
        QTest::newRow("a link to it") << QStringLiteral("link");
    }
    void backupIntoTheUserFolderIsRefused()
    {
        QFETCH(QString, inside);
        QString target = userFolder() + inside;
        if (inside == "link") {
            target = m_out->path() + "/link";
            QVERIFY(QFile::link(userFolder(), target));
        }
        QDir().mkpath(target);
        // The inode number identifies the file itself. A copy renamed over the database would keep
        // the name but bring another inode, so equal numbers before and after show that the file
        // was not replaced.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(userFolder() + "/logs.db").constData(), &before), 0);
        const int rows = rowsIn(userFolder() + "/logs.db");
        browse(0, target);
        QTest::mouseClick(button("Backup"), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(),
                 QStringList{"The backup folder can not be the user data folder or a folder in it!"});
        // Gives waiting events a turn, so that a second notice from a copy started anyway would
        // show up in the count.
        QTest::qWait(0);
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
        struct stat after {};
        QCOMPARE(::stat(QFile::encodeName(userFolder() + "/logs.db").constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        // In the rows that make no such folder, a missing folder counts as empty as well.
        QVERIFY(QDir(userFolder() + "/keep").isEmpty());
        QDir(userFolder() + "/keep").removeRecursively();
        CSqlLogManager::Instance()->writeLog(OpLogRow::operation(16, -1, -1, QStringLiteral("after")));
        // The row arrives in the background, so the count is polled until it passes the earlier
        // one.
        QTRY_VERIFY_WITH_TIMEOUT(rowsIn(userFolder() + "/logs.db") > rows, kWaitMs);
    }

    void pathRules_data()
    {
        QTest::addColumn<int>("browse");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("notice");
        QTest::newRow("backup, cancelled") << 0 << "" << "Backup" << "please select file path";
        // A folder that does not exist gets the same notice as no choice at all.
        QTest::newRow("backup, missing") << 0 << "/no/such/folder" << "Backup" << "please select file path";
        QTest::newRow("recovery, cancelled") << 1 << "" << "Recovery" << "please select file path";
        QTest::newRow("convert, no file") << 2 << "" << "H26x to avi Convert"
                                          << "Please select record file format in h264 or h265";
        // The ending is matched by case: .H264 is refused although .h264 is accepted.
        QTest::newRow("convert, upper-case kind") << 2 << "/x/x.H264" << "H26x to avi Convert"
                                                  << "Please select record file format in h264 or h265";
    }
    void pathRules()
    {
        QFETCH(int, browse);
        QFETCH(QString, choice);
        QFETCH(QString, action);
        // The fetched column hides the method of the same name, so the call needs "this".
        this->browse(browse, choice);
        QTest::mouseClick(button(action), Qt::LeftButton);
        // Without any notice, value(0) gives an empty text and the comparison fails cleanly
        // instead of reading past the end of the list.
        QTEST(TestSeam::recordedNotices().value(0), "notice");
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
    }

    void singleQuoteIsRefused()
    {
        // A good path is chosen first, so the last check can tell a refused choice that leaves the
        // field alone from one that clears it.
        browse(0, m_out->path());
        browse(0, m_out->path() + "/it's");
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"path name can't contains American single quotes!"});
        QCOMPARE(fields().at(0)->text(), m_out->path());
    }

    void aviTarget_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("target");
        QTest::newRow("h264") << "/r/a.h264" << "D/a.avi";
        QTest::newRow("h265") << "/r/a.h265" << "D/a.avi";
        QTest::newRow("h265x") << "/r/a.h265x" << "D/a.avi";
        // Only the last ending is replaced: ch1.x.h264 becomes ch1.x.avi, not ch1.avi. An ending
        // that is not accepted gives an empty target.
        QTest::newRow("dots in the name") << "/r/ch1.x.h264" << "D/ch1.x.avi";
        QTest::newRow("upper case") << "/r/a.H264" << "";
        QTest::newRow("other kind") << "/r/a.mp4" << "";
    }
    void aviTarget()
    {
        QFETCH(QString, file);
        QTEST(CBackupWidget::aviTarget(file, "D"), "target");
    }

    void convertsWithoutTouchingTheChosenFile()
    {
        const QString source = m_out->path() + "/rec/a.h265x";
        writeRecord(source);
        const QString folder = m_out->path() + "/D";
        QDir().mkpath(folder);
        browse(2, source);
        browse(3, folder);
        // Both come from the library's thread: recorded on this one.
        QueuedSpy removals(CGlobalLogic::Instance(), &CGlobalLogic::emitRemoveConverFile);
        // Both spies have to be in place before the click, or a quick conversion could finish
        // unseen.
        QueuedSpy done(CGlobalLogic::Instance(), &CGlobalLogic::emitConverSuccess);
        QTest::mouseClick(button("H26x to avi Convert"), Qt::LeftButton);
        QVERIFY(done.wait(kWaitMs));
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Convert finish"});
        QVERIFY(QFileInfo(folder + "/a.avi").size() > 0);
        QVERIFY(QFile::exists(source));
        // The user picked this file, so no request to remove it may be sent.
        QCOMPARE(removals.count(), 0);
    }

    void missingAviFolder()
    {
        const QString source = m_out->path() + "/a.h264";
        // A real record file, so that the missing folder is the only thing left to complain about.
        writeRecord(source);
        browse(2, source);
        browse(3, m_out->path() + "/gone");
        QTest::mouseClick(button("H26x to avi Convert"), Qt::LeftButton);
        QCOMPARE(TestSeam::recordedNotices(), QStringList{"Directory does not exist"});
    }

    // The gateway removes only files it passed as made by the program, even
    // when the library names another: the user's file is reported first, the
    // downloaded one after, and once the downloaded one is gone the user's
    // is still there.
    void gatewayRemovesOnlyProgramMadeSources()
    {
        const QString users = m_out->path() + "/mine.h264";
        const QString downloaded = m_out->path() + "/download.h264";
        writeRecord(users);
        writeRecord(downloaded);
        const QByteArray named = QFile::encodeName(users);
        // The length is one more than the name, so the closing zero goes along with it.
        QVERIFY(KestrinSim_InjectMessage(Msg_VideoWindowControl, VideoWindowControlEvent_ConverFinish, 0, 0, 1,
                                         named.constData(), int(named.size() + 1), 0, 0)
                >= 0);
        // That report in before the conversion is asked: it is nobody's.
        QCOMPARE(KestrinSim_WaitIdle(kWaitMs), 1);
        // The library may be idle while its report still waits in this thread's event queue.
        // Handling it now keeps it from being taken for the end of the conversion asked for next.
        QCoreApplication::processEvents();
        // Shared with the callback, so the result still has a place to go if the test has already
        // been left when the callback runs.
        auto told = std::make_shared<CRequestEnd>();
        CGlobalLogic::Instance()->ChangedRecordFormH264ToAVI(downloaded, m_out->path() + "/download.avi", 1, nullptr,
                                                             [told](const CRequestEnd &end) { *told = end; });
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(downloaded), kWaitMs);
        QVERIFY(told->taken());
        QVERIFY(QFile::exists(users));
    }

    void recoveryWithoutTheRestoreProgramKeepsRunning()
    {
        browse(1, m_out->path());
        QTest::mouseClick(button("Recovery"), Qt::LeftButton);
        // This check also runs an event loop, which gives a quit that was posted by the click the
        // chance to take effect.
        QVERIFY(!clientQuit());
        QCOMPARE(TestSeam::recordedNotices().size(), 2);
        QVERIFY(TestSeam::recordedNotices().at(0).contains("Recovery data need reboot"));
        QVERIFY(TestSeam::recordedNotices().at(1).contains("Vormask"));
    }

    void recoveryAnsweredNo()
    {
        browse(1, m_out->path());
        // Answer 1 is "No". The question is then the only notice: the page does not go on to look
        // for the restore program.
        TestSeam::queueQuestionAnswers({1});
        QTest::mouseClick(button("Recovery"), Qt::LeftButton);
        QVERIFY(!clientQuit());
        QCOMPARE(TestSeam::recordedNotices().size(), 1);
    }

    void recoveryHandsOverAndQuits()
    {
        const QString program = m_world.path() + "/Vormask";
        const QString argsFile = m_world.path() + "/vormask-args.txt";
        // The script prints its arguments one per line into a .tmp file and then renames it. The
        // test waits for the final name to exist, so it can never read a half-written list.
        writeFile(program, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"") + QFile::encodeName(argsFile)
                               + ".tmp\" && mv \"" + QFile::encodeName(argsFile) + ".tmp\" \""
                               + QFile::encodeName(argsFile) + "\"\n");
        // A newly written file is not executable, and the page could not start it without this.
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        browse(1, m_out->path());

        // The application's own loop: the client's quit ends it, and once it
        // has returned, later loops of this process run as before.
        QTimer::singleShot(0, this, [this] { QTest::mouseClick(button("Recovery"), Qt::LeftButton); });
        QTimer guard; // the client did not quit
        guard.setSingleShot(true);
        // Exit code 7 marks a timeout, while the client's own quit gives 0.
        connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        guard.start(kWaitMs);
        const int code = QCoreApplication::exec();
        guard.stop();
        QCOMPARE(code, 0);
        QVERIFY(!clientQuit());
        // The restore program runs as a process of its own and may still be writing after the
        // client's loop has ended.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(argsFile), kWaitMs);
        // The order is what the restore program receives: the backup folder, the user folder to
        // restore into, then the application name. The script ends each one with a newline, hence
        // the extra one after the join.
        const QString expected = QStringList{m_out->path(), userFolder(),
                                             CAppVersionInfo::Instance()->versionInfo().strAppName}
                                     .join('\n')
                                 + '\n';
        QCOMPARE(QString::fromLocal8Bit(readFile(argsFile)), expected);
    }
};

ZORVIK_TEST(tst_CBackupWidget)

} // namespace tst_cbackupwidget_cpp
#include "tst_cbackupwidget.moc"
