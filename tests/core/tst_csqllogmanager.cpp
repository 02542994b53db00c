/*
 * Runs CSqlLogManager against a real SQLite file and looks at that file through a second
 * connection of its own. Rows get in through writeLog, which queues them for a writer thread, or
 * directly through FileView. They come back through the manager's signals, gathered by query, or
 * through FileView's selects. The manager is a singleton, so init sets its folder before a test
 * first asks for it and cleanup ends it before the folder is deleted. Storing is asynchronous, so
 * tests that write through the queue look at the file after a timed retry or after stop().
 */
#include "testregistry.h"
#include "queuedspy.h"
#include "core/threadjoin.h"
#include "simworld.h"

#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/testseam.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QRandomGenerator>

#include <atomic>
#include <memory>
#include <sys/stat.h>

namespace tst_csqllogmanager_cpp {

namespace {

// These two values are stored in the LogType column, passed as the log type of a search and used
// as the tens digit of step(), so the expected file contents depend on them.
constexpr int kOperation = 0;
constexpr int kAlarm = 1;
constexpr int kPageRows = 128;
// An upper limit and not a delay: the waits that use it return as soon as their condition holds.
constexpr int kWaitMs = 10'000;

// Has no milliseconds, because a log row carries whole seconds only; a time built as kT0 plus n
// seconds therefore compares equal after it has been stored and read back.
const QDateTime kT0(QDate(2024, 3, 5), QTime(10, 20, 30));

// Encodes one step of a paging script: log type and search type.
constexpr int step(int logType, int searchType) { return logType * 10 + searchType; }

// Builds a row from a moment and a few fields. Tests tell rows apart by dev and channel when order
// matters, and by info when the text itself is checked.
Kestrin_LogInfo makeRow(int type, int subType, const QDateTime &t, const QString &info = {}, int descrType = 0,
                        int dev = 7, int channel = 2, const QString &user = QStringLiteral("admin"))
{
    Kestrin_LogInfo log;
    // Clears every byte first, so that fields not set below are zero and the text fields have no
    // stray bytes after their text.
    std::memset(&log, 0, sizeof log);
    log.type = type;
    log.subType = subType;
    log.time.year = t.date().year();
    log.time.month = t.date().month();
    log.time.day = t.date().day();
    // Qt counts Monday as 1 and Sunday as 7, so kT0, a Tuesday, gives 2. The file has no column
    // for it, and operationAndAlarmRowsReadBack expects 0 on the way back.
    log.time.wday = t.date().dayOfWeek();
    log.time.hour = t.time().hour();
    log.time.minute = t.time().minute();
    log.time.second = t.time().second();
    log.lDevID = dev;
    log.nChannel = channel;
    LocalText::writeField(log.UserName, user);
    LocalText::writeField(log.DescrInfo, info);
    log.DescrType = descrType;
    return log;
}

// Anything other than kAlarm selects the operation table, so an unknown log type must not be
// passed here to mean "no table".
const char *tableOf(int logType) { return logType == kAlarm ? "alarmLogInfo" : "operateLogInfo"; }

// A search case: the log type and sub-type asked for, the window in seconds
// from kT0, and the ids of the rows delivered, in order.
struct FilterCase {
    // The member order is a contract: fetch() fills the members by position and the tests unpack
    // them by position, so a member moved here has to move in those places as well.
    int logType;
    int subType;
    int fromSecs;
    int toSecs;
    QList<int> ids;

    // Column names and types have to match the QFETCH calls in fetch(), since Qt Test looks a
    // column up by name and checks its type at run time.
    static void addColumns()
    {
        QTest::addColumn<int>("logType");
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("fromSecs");
        QTest::addColumn<int>("toSecs");
        QTest::addColumn<QList<int>>("ids");
    }
    // Works only while a data-driven test function is running, because QFETCH reads the current
    // data row. The names of the locals are the column names.
    static FilterCase fetch()
    {
        QFETCH(int, logType);
        QFETCH(int, subType);
        QFETCH(int, fromSecs);
        QFETCH(int, toSecs);
        QFETCH(QList<int>, ids);
        return {logType, subType, fromSecs, toSecs, ids};
    }
};

// The permission bits of a file or folder; -1 when it does not exist.
int modeOf(const QString &path)
{
    // encodeName turns the path into the bytes the file system uses, which matters for the folder
    // named in Chinese characters.
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    // The mask drops the file type bits, so a plain file and a folder can both be compared with a
    // bare octal mode such as 0600 or 0700.
    return int(st.st_mode & 0777);
}

// A connection of the test's own to the manager's file, for looking at what
// was written and for filling tables faster than the writer does.
class FileView
{
public:
    // Qt keeps connections in a table by name and replaces one that is added again under the same
    // name, so each view takes a new number. The counter is a plain int: two threads must not
    // construct views at the same moment. A connection may be used only in the thread that made
    // it.
    explicit FileView(const QString &path)
        : m_name(QStringLiteral("tst_view_%1").arg(++s_counter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    // Queries made from db() have to be gone before the view is, or removeDatabase finds the
    // connection still in use. Declaring the query after the view is enough, as locals are
    // destroyed in reverse order.
    ~FileView()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    // The false asks for the connection as it is, without opening it again if it is closed.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    // Returns -1 when the select fails, for instance while the table does not exist yet, so a
    // retry loop can tell that from an empty table.
    int count(int logType) const
    {
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("select count(*) from %1").arg(QLatin1String(tableOf(logType)))) || !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // The text in col goes into the statement unquoted, so it may be an expression: "Info is null"
    // gives 0 or 1 per row. Rows come in id order, which is the order of insertion. A failed
    // select gives an empty list, the same as an empty table.
    QVariantList column(int logType, const QString &col) const
    {
        QVariantList out;
        QSqlQuery q(db());
        q.exec(QStringLiteral("select %1 from %2 order by id").arg(col, QLatin1String(tableOf(logType))));
        while (q.next())
            out << q.value(0);
        return out;
    }
    // Rows as the writer stores them, in one transaction.
    bool insert(int logType, const QList<Kestrin_LogInfo> &rows)
    {
        // One transaction for the whole list avoids a commit per row and makes the list appear to
        // other connections at once. An empty list just commits nothing and gives true, which
        // paging and retention rely on.
        QSqlDatabase d = db();
        d.transaction();
        QSqlQuery q(d);
        q.prepare(QStringLiteral("INSERT INTO %1(time,DeviceID,ChannelID,LogType,SubLogType,DeviceName,Info,Status)"
                                 " VALUES (?,?,?,?,?,?,?,?)")
                      .arg(QLatin1String(tableOf(logType))));
        for (const Kestrin_LogInfo &r : rows) {
            // Bound as a QDateTime, which the SQLite driver stores as ISO text with milliseconds,
            // for example 2024-03-05T10:20:30.000. insertRaw is there for the form without them.
            q.addBindValue(QDateTime(QDate(r.time.year, r.time.month, r.time.day),
                                     QTime(r.time.hour, r.time.minute, r.time.second)));
            q.addBindValue(r.lDevID);
            q.addBindValue(r.nChannel);
            q.addBindValue(r.type);
            q.addBindValue(r.subType);
            q.addBindValue(LocalText::readField(r.UserName));
            // The text is fixed, whatever DescrInfo holds; tests that look at the text of a row go
            // through writeLog instead.
            q.addBindValue(QStringLiteral("row"));
            q.addBindValue(r.DescrType);
            // One refused row undoes the whole list, so the ids a test counts on are either all
            // there or the insert reports false.
            if (!q.exec()) {
                qWarning() << q.lastError().text();
                d.rollback();
                return false;
            }
        }
        return d.commit();
    }

    // A table as the program makes it, before the program opens the file.
    bool createTable(int logType)
    {
        QSqlQuery q(db());
        return q.exec(QStringLiteral("create table %1(id INTEGER primary key AUTOINCREMENT,time DateTime,"
                                     "DeviceID int,ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),"
                                     "Info varchar(256),Status int)")
                          .arg(QLatin1String(tableOf(logType))));
    }
    // One row with the time column exactly as given and a LogType of choice.
    bool insertRaw(int table, const QString &timeText, int logType, int subType)
    {
        // The table and the LogType value are separate arguments, so a row's LogType need not
        // agree with the table that holds it. The time is bound as text and reaches the file
        // unchanged.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("INSERT INTO %1(time,DeviceID,ChannelID,LogType,SubLogType,DeviceName,Info,Status)"
                                 " VALUES (?,1,1,?,?,'admin','row',0)")
                      .arg(QLatin1String(tableOf(table))));
        q.addBindValue(timeText);
        q.addBindValue(logType);
        q.addBindValue(subType);
        return q.exec();
    }

private:
    QString m_name;
    static inline int s_counter = 0;
};

} // namespace

// Qt Test calls init before and cleanup after each data row and not just once per function, so no
// row sees the file or the manager of the one before it.
class tst_CSqlLogManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A subfolder that does not exist at first: the manager makes it, or a test that needs a file
    // in place before the manager starts calls mkpath itself.
    QString dbFolder() const { return m_dir->path() + QStringLiteral("/db"); }
    QString dbPath() const { return dbFolder() + QStringLiteral("/logs.db"); }

    // The manager with its file open in dbFolder().
    CSqlLogManager *openManager()
    {
        // The file is not open at once after Instance(), hence the wait. A null result means it
        // did not open within kWaitMs; callers check it with QVERIFY before they use the pointer.
        CSqlLogManager *m = CSqlLogManager::Instance();
        if (!QTest::qWaitFor([m] { return m->isDatabaseOpen(); }, kWaitMs))
            return nullptr;
        return m;
    }

    // Collects the rows and the count of one query.
    struct Page {
        // result stays empty if the count signal is not sent and grows past four entries if it is
        // sent more than once, so comparing the whole list also checks that exactly one report
        // came.
        QList<Kestrin_LogInfo> rows;
        QList<int> result; // page, count, first id, last id
    };
    static Page query(CSqlLogManager *m, int nMax, int logType, int subType, int searchType,
                      const QDateTime &begin = kT0.addDays(-1), const QDateTime &end = kT0.addDays(1))
    {
        Page page;
        // Without a context object Qt calls the lambda directly in the thread that emits. The rows
        // are therefore in page by the time queryLogInfo returns, with no event loop needed.
        const auto rowConn = QObject::connect(m, &CSqlLogManager::queryLogInfoResult,
                                              [&page](Kestrin_LogInfo log) { page.rows << log; });
        const auto numConn = QObject::connect(m, &CSqlLogManager::getQueryLogInfoNumResult,
                                              [&page](int p, int count, int first, int last) {
                                                  page.result << p << count << first << last;
                                              });
        m->queryLogInfo(nMax, begin, end, logType, subType, -1, searchType);
        // Both lambdas refer to the local page, so they must be disconnected before this function
        // returns; a later query on the same manager would otherwise write to a dead object.
        QObject::disconnect(rowConn);
        QObject::disconnect(numConn);
        return page;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        CSqlLogManager::setDatabaseFolderForTest(dbFolder());
    }
    void cleanup()
    {
        // The order counts: the manager goes first, while its folder and the user provider still
        // stand, then the overrides are cleared, and the temporary folder is deleted last, with no
        // file in it still open. It also runs after a failed test, so nothing leaks into the next
        // one.
        CSqlLogManager::Uninstance();
        CSqlLogManager::setDatabaseFolderForTest({});
        CSqlLogManager::setUserProvider({});
        CMainIni::setProgramDirOverride({});
        m_dir.reset();
    }

    void tablesAndColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("createSql");
        QTest::newRow("operation")
            << "operateLogInfo"
            << "create table operateLogInfo(id INTEGER primary key AUTOINCREMENT,time DateTime,DeviceID int,"
               "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
        // Differs from the operation table by one blank after AUTOINCREMENT and its comma. The
        // comparison is exact, so the blank has to stay.
        QTest::newRow("alarm")
            << "alarmLogInfo"
            << "create table alarmLogInfo(id INTEGER primary key AUTOINCREMENT, time DateTime,DeviceID int,"
               "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
    }
    void tablesAndColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, createSql);
        QVERIFY(openManager());
        FileView file(dbPath());

        QSqlQuery q(file.db());
        QVERIFY(q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)));
        QStringList names, types;
        while (q.next()) {
            // In a table_info row column 0 is the position, 1 the name and 2 the declared type.
            names << q.value(1).toString();
            types << q.value(2).toString().toUpper(); // SQLite reports some type names upper-cased
        }
        // Readers take the columns by position.
        QCOMPARE(names, QStringList({"id", "time", "DeviceID", "ChannelID", "LogType", "SubLogType", "DeviceName",
                                     "Info", "Status"}));
        QCOMPARE(types, QStringList({"INTEGER", "DATETIME", "INT", "INT", "INT", "INT", "VARCHAR(64)",
                                     "VARCHAR(256)", "INT"}));

        QVERIFY(q.prepare(QStringLiteral("select sql from sqlite_master where name = ?")));
        q.addBindValue(table);
        QVERIFY(q.exec() && q.next());
        // SQLite keeps the statement as given, only its leading keywords upper-cased.
        const QString stored = q.value(0).toString();
        // "create table " is 13 characters long. Those 13 are compared in lower case and the rest
        // exactly, so a change in the blanks or the letter case of a column fails the test.
        const qsizetype keywords = QStringLiteral("create table ").size();
        QCOMPARE(stored.left(keywords).toLower(), createSql.left(keywords));
        QCOMPARE(stored.mid(keywords), createSql.mid(keywords));
    }

    // Where logs.db goes for each kind of account; the folder is made.
    void databaseInUserFolder_data()
    {
        QTest::addColumn<int>("accountType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("local") << 0 << "admin" << "data/users/admin";
        QTest::newRow("cloud") << 1 << "bob" << "data/cloudusers/bob";
        QTest::newRow("platform uses the local folder") << 2 << "carol" << "data/users/carol";
        QTest::newRow("other type uses the local folder") << 3 << "dave" << "data/users/dave";
        // The slashes in the name are escaped as %2F, so "../x/y" stays a single folder name
        // inside cloudusers and does not climb out of it.
        QTest::newRow("cloud name escaped") << 1 << "../x/y" << "data/cloudusers/..%2Fx%2Fy";
        QTest::newRow("local CJK name") << 0 << QString::fromUtf8("操作员") << QString::fromUtf8("data/users/操作员");
    }
    void databaseInUserFolder()
    {
        QFETCH(int, accountType);
        QFETCH(QString, name);
        QFETCH(QString, folder);
        // Undoes what init set, as a folder set for the test would be used in place of the one
        // worked out from the user. The program folder and the user have to be set before
        // openManager creates the manager.
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride(m_dir->path());
        CSqlLogManager::setUserProvider([accountType, name](Kestrin_UserInfo &user) {
            LocalText::writeField(user.name, name);
            user.accountType = accountType;
            return true;
        });

        CSqlLogManager *m = openManager();
        QVERIFY(m);
        const QString expected = m_dir->path() + QLatin1Char('/') + folder + QStringLiteral("/logs.db");
        QCOMPARE(m->databasePath(), expected);
        QVERIFY(QFileInfo::exists(expected));
        // Other local users read neither the journal nor the folder made for it.
        QCOMPARE(modeOf(expected), 0600);
        QCOMPARE(modeOf(QFileInfo(expected).path()), 0700);
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0)), 1);
        // After stop() the side files may be gone, since SQLite removes them when the last
        // connection closes cleanly. A mode of -1 therefore passes, and a file that is still there
        // must be 0600.
        m->stop();
        for (const char *side : {"-wal", "-shm"}) {
            const int mode = modeOf(expected + side);
            QVERIFY2(mode == -1 || mode == 0600, side);
        }
    }

    void operationAndAlarmRowsReadBack()
    {
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        const QString user = QString::fromUtf8("值班员");
        // A result of 1 says that the row was accepted into the queue, not that it is in the file;
        // the retry below waits for that.
        QCOMPARE(m->writeLog(makeRow(kOperation, 9, kT0, "Local Playback", 55, 7, 2, user)), 1);
        // An alarm row keeps no text; its DescrType goes to Status.
        QCOMPARE(m->writeLog(makeRow(kAlarm, 3, kT0.addSecs(1), "ignored", 4, 8, 5, user)), 1);
        FileView file(dbPath());
        QTRY_VERIFY_WITH_TIMEOUT(file.count(kOperation) == 1 && file.count(kAlarm) == 1, kWaitMs);

        // What the file holds.
        QCOMPARE(file.column(kOperation, "Info"), QVariantList{QString("Local Playback")});
        // The row went in with DescrType 55, yet an operation row stores 0 in Status and reads
        // back 0. Only the alarm row keeps its value, 4.
        QCOMPARE(file.column(kOperation, "Status").value(0).toInt(), 0);
        // The dropped text is stored as an empty string and not as NULL; the next line alone would
        // not show the difference clearly.
        QCOMPARE(file.column(kAlarm, "Info is null").value(0).toInt(), 0);
        QCOMPARE(file.column(kAlarm, "Info"), QVariantList{QString("")});
        QCOMPARE(file.column(kAlarm, "Status").value(0).toInt(), 4);
        QCOMPARE(file.column(kAlarm, "DeviceName"), QVariantList{user});

        const Page op = query(m, kPageRows, kOperation, 0, CSqlLogManager::kSearchFirst);
        QCOMPARE(op.rows.size(), 1);
        const Kestrin_LogInfo &o = op.rows.first();
        // nNo is the id of the row in its table, so the first row of a new file is number 1. The
        // paging and filter tests identify rows by it.
        QCOMPARE(o.nNo, 1);
        QCOMPARE(o.type, kOperation);
        QCOMPARE(o.subType, 9);
        QCOMPARE(o.lDevID, 7);
        QCOMPARE(o.nChannel, 2);
        QCOMPARE(QDateTime(QDate(o.time.year, o.time.month, o.time.day), QTime(o.time.hour, o.time.minute, o.time.second)),
                 kT0);
        QCOMPARE(o.time.wday, 0);
        QCOMPARE(o.time.isdst, 0);
        QCOMPARE(LocalText::readField(o.UserName), user);
        QCOMPARE(LocalText::readField(o.DescrInfo), QString("Local Playback"));
        QCOMPARE(o.DescrType, 0);
        // Page 0, one row, and 1 as both the first and the last id.
        QCOMPARE(op.result, QList<int>({0, 1, 1, 1}));

        const Page al = query(m, kPageRows, kAlarm, 0, CSqlLogManager::kSearchFirst);
        QCOMPARE(al.rows.size(), 1);
        const Kestrin_LogInfo &a = al.rows.first();
        // Both tables number their rows on their own, so the alarm row is told from the operation
        // row by its type and not by its id.
        QCOMPARE(a.type, kAlarm);
        QCOMPARE(a.subType, 3);
        QCOMPARE(a.lDevID, 8);
        QCOMPARE(a.nChannel, 5);
        QCOMPARE(a.time.second, kT0.time().second() + 1);
        QCOMPARE(LocalText::readField(a.DescrInfo), QString());
        QCOMPARE(a.DescrType, 4);
        QCOMPARE(LocalText::readField(a.UserName), user);
    }

    void longInfoStoredWholeReadAs64Bytes_data()
    {
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("readBack");
        // The expected text has 1 + 2*31 = 63 bytes. A 32nd character would take bytes 64 and 65,
        // so it is dropped and the last byte stays zero.
        QTest::newRow("ascii") << QString(100, 'x') << QString(64, 'x');
        // 1 + 2*40 bytes: byte 64 falls inside a character, which is left out whole.
        QTest::newRow("cjk") << "a" + QString::fromUtf8("中").repeated(40) << "a" + QString::fromUtf8("中").repeated(31);
    }
    void longInfoStoredWholeReadAs64Bytes()
    {
        QFETCH(QString, info);
        QFETCH(QString, readBack);
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0, info)), 1);
        FileView file(dbPath());
        QTRY_COMPARE_WITH_TIMEOUT(file.count(kOperation), 1, kWaitMs);
        // The file keeps the whole text; it is cut only when a query copies it into the fixed
        // field of the log record.
        QCOMPARE(file.column(kOperation, "Info"), QVariantList{info});

        const Page page = query(m, kPageRows, kOperation, 0, CSqlLogManager::kSearchFirst);
        QCOMPARE(page.rows.size(), 1);
        const Kestrin_LogInfo &log = page.rows.first();
        QCOMPARE(LocalText::readField(log.DescrInfo), readBack);
        // Bytes after the text must be zero. In the cjk case this starts at 63 and finds the half
        // character if one was copied; in the ascii case the 64 bytes of text leave nothing in a
        // 64-byte field to check.
        for (qsizetype i = LocalText::toLocal8(readBack).size(); i < qsizetype(sizeof log.DescrInfo); ++i)
            QCOMPARE(log.DescrInfo[i], '\0');
    }

    // A file that cannot be opened stores nothing, so no row is reported as
    // stored, not even the first; reads answer with nothing.
    void rowsRefusedWhenDatabaseCannotOpen_data()
    {
        QTest::addColumn<bool>("folderIsFile");
        QTest::newRow("folder cannot be made") << true;
        QTest::newRow("logs.db is a folder") << false;
    }
    void rowsRefusedWhenDatabaseCannotOpen()
    {
        QFETCH(bool, folderIsFile);
        if (folderIsFile) {
            // A plain file stands where a parent folder is needed, so making the folder below it
            // fails. This also holds for an account that ignores permission bits.
            QFile blocker(m_dir->path() + QStringLiteral("/file"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            CSqlLogManager::setDatabaseFolderForTest(blocker.fileName() + QStringLiteral("/db"));
        } else {
            // Makes a folder with the very name of the database file, so the parent is fine and
            // only the opening fails.
            QVERIFY(QDir().mkpath(dbPath()));
        }
        // Not openManager, which would wait the full kWaitMs here and then give null.
        CSqlLogManager *m = CSqlLogManager::Instance();
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0)), -1);
        QCOMPARE(m->writeLog(makeRow(kOperation, 2, kT0)), -1);
        QVERIFY(!m->isDatabaseOpen());

        const Page page = query(m, kPageRows, kOperation, 0, CSqlLogManager::kSearchFirst);
        QVERIFY(page.rows.isEmpty());
        // A report still comes, with zeros, so a caller waiting for the count signal is not left
        // hanging. The export likewise sends its finish signal once.
        QCOMPARE(page.result, QList<int>({0, 0, 0, 0}));
        QueuedSpy finished(m, &CSqlLogManager::emitBackupFinish);
        m->BackupLogInfo(kT0.addDays(-1), kT0.addDays(1), kOperation, 0, -1);
        QCOMPARE(finished.size(), 1);
        m->stop();
        QVERIFY(m->isFinished());
    }

    // The writer exists before the login; rows written until somebody has
    // logged in wait in the queue and go to that user's file.
    void rowsBeforeLoginWaitForTheUser()
    {
        CSqlLogManager::setDatabaseFolderForTest({});
        CMainIni::setProgramDirOverride(m_dir->path());
        // Shared and atomic because the manager keeps the provider until cleanup replaces it,
        // after this function has returned, and may ask it from another thread than the one that
        // sets the flag.
        auto loggedIn = std::make_shared<std::atomic<bool>>(false);
        CSqlLogManager::setUserProvider([loggedIn](Kestrin_UserInfo &user) {
            if (!loggedIn->load())
                return false;
            LocalText::writeField(user.name, QStringLiteral("op1"));
            return true;
        });
        CSqlLogManager *m = CSqlLogManager::Instance();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0, QString::number(i))), 1);
        // The three rows were accepted with 1 although no file is open: waiting for a login is not
        // a failure, unlike the refused rows of the test above.
        QVERIFY(!m->isDatabaseOpen());
        QCOMPARE(query(m, kPageRows, kOperation, 0, CSqlLogManager::kSearchFirst).result, QList<int>({0, 0, 0, 0}));

        loggedIn->store(true);
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0, "3")), 1);
        // Ends the writer after it has stored the queue, so the file can be read without a retry.
        // The order 0 to 3 shows that the row written after the login did not overtake the waiting
        // ones.
        m->stop();
        const QString path = m_dir->path() + QStringLiteral("/data/users/op1/logs.db");
        QCOMPARE(m->databasePath(), path);
        FileView file(path);
        QCOMPARE(file.column(kOperation, "Info"), QVariantList({"0", "1", "2", "3"}));
    }

    // What SQLite finds wrong with a logs.db: it is set aside whole and the
    // rows go to a new file.
    void damagedFileIsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("header kept, pages overwritten") << "pages";
        QTest::newRow("schema page overwritten") << "schema";
        QTest::newRow("8 KB of random bytes mid-file") << "middle";
        QTest::newRow("cut in half") << "cut";
    }
    void damagedFileIsSetAside()
    {
        QFETCH(QString, damage);
        // SQLite makes a missing file but not a missing folder. The view lives in its own block so
        // that its connection is closed before the bytes are changed.
        QVERIFY(QDir().mkpath(dbFolder()));
        {
            // A file with rows, as an earlier run leaves it.
            FileView file(dbPath());
            QVERIFY(file.createTable(kOperation) && file.createTable(kAlarm));
            QList<Kestrin_LogInfo> rows;
            for (int i = 0; i < 500; ++i)
                rows << makeRow(kOperation, 1, kT0.addSecs(i), QString(200, 'x'));
            QVERIFY(file.insert(kOperation, rows));
        }
        QFile raw(dbPath());
        QVERIFY(raw.open(QIODevice::ReadWrite));
        QByteArray bytes = raw.readAll();
        // With 4096-byte pages this means at least three pages, enough for the overwritten 8 KB to
        // fit: at 12288 bytes middle is 4096, and 4096 + 8192 ends exactly at the end of the file.
        QVERIFY(bytes.size() > 8192);
        // The fixed seed gives the same damage on every run, so a failure can be repeated.
        QRandomGenerator rng(42);
        // The first page (4096 bytes) holds the header and the schema.
        const qsizetype middle = bytes.size() / 2 / 4096 * 4096;
        // The SQLite header is the first 100 bytes, so "schema" leaves it alone and ruins bytes
        // 100 to 1023, while "pages" keeps the first page whole and ruins everything after it.
        // "cut" does not use these bounds.
        const qsizetype from = damage == "random" ? 0 : damage == "pages" ? 4096 : damage == "middle" ? middle : 100;
        const qsizetype to = damage == "schema" ? 1024 : damage == "middle" ? middle + 8192 : bytes.size();
        if (damage == "cut")
            bytes.truncate(bytes.size() / 2);
        else
            for (qsizetype i = from; i < to; ++i)
                bytes[i] = char(rng.bounded(256));
        // Emptied before writing, or the cut file would keep its old second half behind the new
        // bytes.
        QVERIFY(raw.resize(0));
        QCOMPARE(raw.write(bytes), bytes.size());
        raw.close();

        // Recording and the expected warning have to be set up before the manager starts, because
        // the damage is found while the file is being opened.
        TestSeam::recordNotices(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is damaged.*kept as"));
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        // The operator is told, with both places.
        QTRY_COMPARE_WITH_TIMEOUT(TestSeam::recordedNotices().size(), 1, 5000);
        QVERIFY(TestSeam::recordedNotices().first().contains(dbPath()));
        QVERIFY(TestSeam::recordedNotices().first().contains(".damaged-"));
        TestSeam::recordNotices(false);
        const QStringList aside = QDir(dbFolder()).entryList({"logs.db.damaged-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        QFile kept(dbFolder() + QLatin1Char('/') + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // Byte for byte the damaged contents, so setting a file aside neither repairs nor shortens
        // it.
        QCOMPARE(kept.readAll(), bytes);

        QCOMPARE(m->writeLog(makeRow(kOperation, 4, kT0, "new")), 1);
        m->stop();
        FileView file(dbPath());
        QCOMPARE(file.column(kOperation, "Info"), QVariantList({"new"}));
        QCOMPARE(modeOf(dbPath()), 0600);
    }

    // steps: step(logType, searchType); per step the reported page, count and
    // the id of the first row delivered (-1: none).
    void paging_data()
    {
        QTest::addColumn<int>("matching");
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("alarms");
        QTest::addColumn<int>("nMax");
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("firstIds");

        // With more rows to come, the reported count is one above the page size: 129 for a page of
        // 128. That extra row is counted but not delivered, so a count above nMax tells the caller
        // that there is a next page.
        const int S = CSqlLogManager::kSearchFirst, P = CSqlLogManager::kSearchPrevious, N = CSqlLogManager::kSearchNext;
        const int op = kOperation, al = kAlarm;
        QTest::newRow("129 matching: 128 then 1")
            << 129 << 0 << 0 << kPageRows << QList<int>{step(op, S), step(op, N)}
            << QList<int>{0, 1} << QList<int>{129, 1} << QList<int>{1, 129};
        QTest::newRow("exactly 128: one page")
            << 128 << 0 << 0 << kPageRows << QList<int>{step(op, S)} << QList<int>{0} << QList<int>{128}
            << QList<int>{1};
        // The count reaches 129 through a row that the sub-type filter then leaves out. Next is
        // therefore offered and leads to an empty page 1.
        QTest::newRow("128 matching and a further non-matching row")
            << 128 << 1 << 0 << kPageRows << QList<int>{step(op, S), step(op, N)} << QList<int>{0, 1}
            << QList<int>{129, 0} << QList<int>{1, -1};
        QTest::newRow("previous on page 0 stays on page 0")
            << 129 << 0 << 0 << kPageRows << QList<int>{step(op, S), step(op, P), step(op, P)}
            << QList<int>{0, 0, 0} << QList<int>{129, 129, 129} << QList<int>{1, 1, 1};
        // The page number moves on to 2 even though nothing is there, so one Previous leads back
        // to page 1 and its single row.
        QTest::newRow("next past the end gives nothing")
            << 129 << 0 << 0 << kPageRows << QList<int>{step(op, S), step(op, N), step(op, N), step(op, P)}
            << QList<int>{0, 1, 2, 1} << QList<int>{129, 1, 0, 1} << QList<int>{1, 129, -1, 129};
        // 300 rows make two full pages and 300 - 256 = 44 rows on page 2.
        QTest::newRow("forwards and back")
            << 300 << 0 << 0 << kPageRows
            << QList<int>{step(op, S), step(op, N), step(op, N), step(op, P), step(op, P)}
            << QList<int>{0, 1, 2, 1, 0} << QList<int>{129, 129, 44, 129, 129} << QList<int>{1, 129, 257, 129, 1};
        // Next on the other log type gives its page 0 and not page 2. Coming back to the operation
        // log starts at page 0 too, as the position reached there earlier is not kept.
        QTest::newRow("switching log type restarts at page 0")
            << 200 << 0 << 5 << kPageRows
            << QList<int>{step(op, S), step(op, N), step(al, N), step(op, N)}
            << QList<int>{0, 1, 0, 0} << QList<int>{129, 72, 5, 129} << QList<int>{1, 129, 1, 1};

        // Two rows a page, past 128 pages: every page is reached, the last
        // row on page 128, and Previous steps back from there.
        QList<int> steps{step(op, S)}, pages{0}, counts{3}, firstIds{1};
        // With two rows a page, page p starts at id 2p + 1 and reports 3 while rows follow. Page
        // 127 holds ids 255 and 256 and still reports 3 because of row 257, which stands alone on
        // page 128.
        for (int p = 1; p < 128; ++p) {
            steps << step(op, N);
            pages << p;
            counts << 3;
            firstIds << 2 * p + 1;
        }
        // One step beyond the last row gives the empty page 129; the two steps back then have to
        // land on 128 and 127 with their usual contents.
        steps << step(op, N) << step(op, N) << step(op, P) << step(op, P);
        pages << 128 << 129 << 128 << 127;
        counts << 1 << 0 << 1 << 3;
        firstIds << 257 << -1 << 257 << 255;
        QTest::newRow("more than 128 pages") << 257 << 0 << 0 << 2 << steps << pages << counts << firstIds;
    }
    void paging()
    {
        QFETCH(int, matching);
        QFETCH(int, others);
        QFETCH(int, alarms);
        QFETCH(int, nMax);
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, pages);
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, firstIds);
        constexpr int kMatchingSubType = 5;

        CSqlLogManager *m = openManager();
        QVERIFY(m);
        {
            QList<Kestrin_LogInfo> opRows, alarmRows;
            for (int i = 0; i < matching; ++i)
                opRows << makeRow(kOperation, kMatchingSubType, kT0.addSecs(i));
            for (int i = 0; i < others; ++i)
                opRows << makeRow(kOperation, kMatchingSubType + 1, kT0);
            for (int i = 0; i < alarms; ++i)
                alarmRows << makeRow(kAlarm, 1, kT0);
            // The tables are new and the matching rows go in first, so they have ids 1 to
            // matching, which is what firstIds counts on. The view is closed before the first
            // query.
            FileView file(dbPath());
            QVERIFY(file.insert(kOperation, opRows));
            QVERIFY(file.insert(kAlarm, alarmRows));
        }

        for (int i = 0; i < steps.size(); ++i) {
            // Takes step() apart again, which works only while the search types are single digits.
            const int logType = steps[i] / 10;
            const int searchType = steps[i] % 10;
            const Page page = query(m, nMax, logType, logType == kOperation ? kMatchingSubType : 0, searchType);
            const QByteArray where = "step " + QByteArray::number(i);
            QVERIFY2(page.result.size() == 4, where);
            QVERIFY2(page.result[0] == pages[i], where + " page " + QByteArray::number(page.result[0]));
            QVERIFY2(page.result[1] == counts[i], where + " count " + QByteArray::number(page.result[1]));
            // A count of 129 with nMax 128 means 128 rows delivered; a count of 44 means 44.
            QVERIFY2(page.rows.size() == qMin(counts[i], nMax), where);
            QVERIFY2((page.rows.isEmpty() ? -1 : page.rows.first().nNo) == firstIds[i], where);
            // The first and last id of the report are compared only when rows came, since an empty
            // page has no row to compare them with.
            if (!page.rows.isEmpty()) {
                QVERIFY2(page.result[2] == page.rows.first().nNo, where);
                QVERIFY2(page.result[3] == page.rows.last().nNo, where);
            }
        }
    }

    // ids: the rows delivered, in order; the operation table holds one row of
    // the day before (id 1) and ids 2..5 at kT0 + 0..3 s with sub-types 1, 5,
    // 5, 7; the alarm table ids 1..4 at kT0 + 0..3 s with sub-types 0, 1, 3, 3.
    void exportRows_data()
    {
        FilterCase::addColumns();
        QTest::newRow("operation, all") << kOperation << 0 << 0 << 3 << QList<int>{2, 3, 4, 5};
        QTest::newRow("operation, sub-type 5") << kOperation << 5 << 0 << 3 << QList<int>{3, 4};
        // 86400 seconds is exactly one day, so the window opens at the very second of row 1, and
        // row 1 is in it.
        QTest::newRow("operation, from the day before") << kOperation << 5 << -86400 << 3 << QList<int>{1, 3, 4};
        QTest::newRow("operation, both ends inclusive") << kOperation << 0 << 1 << 2 << QList<int>{3, 4};
        QTest::newRow("alarm, all") << kAlarm << 0 << 0 << 3 << QList<int>{1, 2, 3, 4};
        // For alarms the export takes the position in a list where 0 stands for all, so a stored
        // sub-type is asked for by its value plus one. Operation sub-types are used as they are.
        QTest::newRow("alarm, list value 4 is stored 3") << kAlarm << 4 << 0 << 3 << QList<int>{3, 4};
        QTest::newRow("alarm, list value 1 is stored 0") << kAlarm << 1 << 0 << 3 << QList<int>{1};
        QTest::newRow("alarm, list value 2 is stored 1") << kAlarm << 2 << 0 << 3 << QList<int>{2};
        QTest::newRow("unknown log type") << 2 << 0 << 0 << 3 << QList<int>{};
    }
    void exportRows()
    {
        const auto [logType, subType, fromSecs, toSecs, ids] = FilterCase::fetch();

        CSqlLogManager *m = openManager();
        QVERIFY(m);
        QList<Kestrin_LogInfo> opRows{makeRow(kOperation, 5, kT0.addDays(-1))}, alarmRows;
        const int opSubTypes[] = {1, 5, 5, 7};
        const int alarmSubTypes[] = {0, 1, 3, 3};
        for (int i = 0; i < 4; ++i) {
            opRows << makeRow(kOperation, opSubTypes[i], kT0.addSecs(i));
            alarmRows << makeRow(kAlarm, alarmSubTypes[i], kT0.addSecs(i), {}, 1);
        }
        FileView file(dbPath());
        QVERIFY(file.insert(kOperation, opRows));
        QVERIFY(file.insert(kAlarm, alarmRows));

        // No row has this id. Added to the same list as the ids, it shows that the finish signal
        // comes once and after the last row.
        constexpr int kFinished = -1;
        QList<int> delivered, numbers;
        connect(m, &CSqlLogManager::emitGetBackupLogInfo, this, [&](Kestrin_LogInfo log, int n) {
            delivered << log.nNo;
            numbers << n;
        });
        connect(m, &CSqlLogManager::emitBackupFinish, this, [&] { delivered << kFinished; });
        m->BackupLogInfo(kT0.addSecs(fromSecs), kT0.addSecs(toSecs), logType, subType, -1);
        // The lambdas refer to locals of this function, so they are cut off before any check can
        // return early.
        disconnect(m, nullptr, this, nullptr);

        QCOMPARE(delivered, QList<int>(ids) << kFinished);
        QList<int> expectedNumbers;
        for (int n = 1; n <= ids.size(); ++n)
            expectedNumbers << n;
        // The number sent with a row counts the delivered rows from 1 and is independent of the
        // id: ids 3 and 4 come with 1 and 2.
        QCOMPARE(numbers, expectedNumbers);
    }

    void failedInsertDoesNotStopWriter()
    {
        // A table that refuses one row: the file exists before the manager
        // opens it, and its create statements leave it alone.
        QVERIFY(QDir().mkpath(dbFolder()));
        {
            FileView file(dbPath());
            QSqlQuery q(file.db());
            QVERIFY(file.createTable(kOperation));
            // The abort fails just the one insert, so the rows around it can still be stored. Only
            // the operation table exists at this point; the alarm table is left for the manager to
            // make.
            QVERIFY(q.exec("create trigger refuse before insert on operateLogInfo when NEW.Info = 'refused' "
                           "begin select raise(abort, 'refused row'); end"));
        }
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dropped a log row.*refused row"));
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0, "first")), 1);
        // Accepted with 1 all the same, as the refusal happens later in the writer and shows only
        // as the warning announced above.
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0, "refused")), 1);
        QCOMPARE(m->writeLog(makeRow(kOperation, 1, kT0, "after")), 1);
        QCOMPARE(m->writeLog(makeRow(kAlarm, 1, kT0)), 1);
        FileView file(dbPath());
        // The alarm row was queued last, so its arrival shows that the writer went on past the
        // refused one.
        QTRY_VERIFY_WITH_TIMEOUT(file.count(kOperation) == 2 && file.count(kAlarm) == 1, kWaitMs);
        QCOMPARE(file.column(kOperation, "Info"), QVariantList({QString("first"), QString("after")}));
        QVERIFY(m->isRunning());
    }

    void stopWritesQueuedRows()
    {
        // Enough rows that the writer is still busy when stop() comes.
        constexpr int kRows = 40;
        constexpr int kLogoutSubType = 2;
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        for (int i = 0; i < kRows - 1; ++i)
            QCOMPARE(m->writeLog(makeRow(kOperation, 5, kT0, QString::number(i))), 1);
        // Queued last on purpose: if stop() dropped the end of the queue, this is the row that
        // would be missing.
        QCOMPARE(m->writeLog(makeRow(kOperation, kLogoutSubType, kT0, "logout")), 1);
        m->stop();
        QVERIFY(m->isFinished());
        // Once stopped, the manager refuses rows instead of queueing them for a writer that no
        // longer runs.
        QCOMPARE(m->writeLog(makeRow(kOperation, 5, kT0)), -1);

        FileView file(dbPath());
        QCOMPARE(file.count(kOperation), kRows);
        QCOMPARE(file.column(kOperation, "SubLogType").last().toInt(), kLogoutSubType);
        QCOMPARE(file.column(kOperation, "Info").last().toString(), QString("logout"));
    }

    void rowsFromSeveralThreadsAllArrive()
    {
        constexpr int kThreads = 4;
        constexpr int kRowsEach = 10;
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        std::atomic<int> refused{0};
        std::vector<std::unique_ptr<QThread>> writers;
        for (int t = 0; t < kThreads; ++t) {
            // t is copied because the loop changes it while the threads run; refused is shared and
            // therefore atomic. Each row carries its thread in dev and its sequence number in
            // channel, which is how the order is checked below.
            writers.emplace_back(QThread::create([m, t, &refused] {
                for (int i = 0; i < kRowsEach; ++i)
                    if (m->writeLog(makeRow(kOperation, 5, kT0, {}, 0, t, i)) != 1)
                        ++refused;
            }));
            ThreadJoin::announceEnd(writers.back().get());
            writers.back()->start();
        }
        // The threads have to be done before stop(), since a row offered after it is refused.
        for (auto &w : writers)
            QVERIFY(ThreadJoin::wait(w.get(), QDeadlineTimer(kWaitMs)));
        QCOMPARE(refused.load(), 0);
        m->stop();

        FileView file(dbPath());
        const QVariantList devices = file.column(kOperation, "DeviceID");
        const QVariantList channels = file.column(kOperation, "ChannelID");
        QCOMPARE(devices.size(), kThreads * kRowsEach);
        // Each writer's rows arrive whole and in the order it queued them.
        QList<int> next(kThreads, 0);
        // Rows of different threads may be mixed in any way, but for one thread the channels must
        // run 0, 1, 2 and so on. Devices 0, 1, 0 with channels 0, 0, 1 pass; device 0 with channel
        // 1 first fails.
        for (int i = 0; i < devices.size(); ++i) {
            const int t = devices[i].toInt();
            QVERIFY(t >= 0 && t < kThreads);
            QCOMPARE(channels[i].toInt(), next[t]++);
        }
        QCOMPARE(next, QList<int>(kThreads, kRowsEach));
    }

    // A full queue makes writers wait for the writer; no row is refused or lost.
    void fullQueueMakesWritersWait()
    {
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        FileView file(dbPath());
        QSqlQuery lock(file.db());
        // Holding the write lock keeps the writer busy with its first batch.
        QVERIFY(lock.exec("BEGIN IMMEDIATE"));

        // One row more than two full queues. Even if the writer has taken one queue's worth and as
        // many have filled up behind it, the last row finds no room and its call has to wait.
        constexpr int kRows = 2 * CSqlLogManager::kMaxQueuedRows + 1;
        std::atomic<int> returned{0};
        std::atomic<int> refused{0};
        std::unique_ptr<QThread> writer(QThread::create([m, &returned, &refused] {
            for (int i = 0; i < kRows; ++i) {
                if (m->writeLog(makeRow(kOperation, 5, kT0, {}, 0, 1, i)) != 1)
                    ++refused;
                ++returned;
            }
        }));
        ThreadJoin::announceEnd(writer.get());
        writer->start();
        // The queue fills up and the writing thread waits for room.
        QTRY_VERIFY_WITH_TIMEOUT(returned.load() >= CSqlLogManager::kMaxQueuedRows, kWaitMs);
        // The thread must still be running after a further 100 ms; together with the next check
        // this shows it is held up inside writeLog and has not finished.
        QVERIFY(!writer->wait(100));
        QVERIFY(returned.load() < kRows);

        // Must come before the join: with the lock still held the queue would not drain and the
        // writing thread would not end.
        QVERIFY(lock.exec("COMMIT"));
        QVERIFY(ThreadJoin::wait(writer.get(), QDeadlineTimer(kWaitMs)));
        QCOMPARE(refused.load(), 0);
        m->stop();
        QCOMPARE(file.count(kOperation), kRows);
    }

    // The program's own order: the writer made before the gateway and the
    // login, rows written up to the shutdown, then the gateway's teardown
    // ends the writer.  Every row is in the user's logs.db, the login row first.
    void shutdownStoresEveryQueuedRow()
    {
        constexpr int kRows = 10'000;
        constexpr int kLoginSubType = 1;
        ZorvikTest::SimWorld world;
        // A shared_ptr runs its deleter even for a null pointer, unlike unique_ptr, so this serves
        // as a scope guard. It is made before setUp so that a setup that fails halfway is torn
        // down too, and after world so that world still exists when it runs.
        const std::shared_ptr<void> tearDown(nullptr, [&world](void *) { world.tearDown(); });
        QVERIFY(world.setUp(ZorvikTest::SimWorld::NoCatalogue | ZorvikTest::SimWorld::UserLogFolder));
        CSqlLogManager *m = CSqlLogManager::Instance();
        const QString path = world.path() + QStringLiteral("/data/users/admin/logs.db");
        QTRY_COMPARE_WITH_TIMEOUT(m->databasePath(), path, kWaitMs); // opened for the user the login named
        // The manager object belongs to the thread that made it, even though its rows are stored
        // by another.
        QCOMPARE(m->thread(), QThread::currentThread());
        {
            FileView file(path);
            // Waits for the login row to be stored before the lock is taken, so that it gets the
            // first id, which the last check relies on.
            QTRY_COMPARE_WITH_TIMEOUT(file.count(kOperation), 1, kWaitMs); // the library's login row
        }

        // Another connection holds the write lock, so the rows are still
        // queued when the shutdown begins; it lets go shortly after.
        QSemaphore locked, release;
        std::unique_ptr<QThread> holder(QThread::create([&path, &locked, &release] {
            // Made inside the thread because a Qt database connection must stay in the thread that
            // opened it.
            FileView file(path);
            QSqlQuery lock(file.db());
            lock.exec("BEGIN IMMEDIATE");
            locked.release();
            release.acquire();
            // Keeps the lock a little longer, so that Uninstance() starts while rows are still
            // queued and has to wait for them.
            QThread::msleep(200);
            lock.exec("COMMIT");
        }));
        ThreadJoin::announceEnd(holder.get());
        holder->start();
        // Not one row is written before the lock is known to be held; otherwise the writer could
        // have emptied the queue before the shutdown.
        QVERIFY(locked.tryAcquire(1, kWaitMs));
        std::unique_ptr<QThread> writer(QThread::create([m] {
            for (int i = 0; i < kRows / 2; ++i)
                m->writeLog(makeRow(kOperation, 5, kT0, {}, 0, 1, i));
        }));
        ThreadJoin::announceEnd(writer.get());
        writer->start();
        int refused = 0;
        // Both loops have to end while the lock is held, and a full queue makes writeLog wait.
        // kRows must therefore stay within what the queue and the writer's batch can take, or this
        // blocks before the lock is released.
        for (int i = 0; i < kRows / 2; ++i)
            refused += m->writeLog(makeRow(kOperation, 5, kT0, {}, 0, 2, i)) != 1;
        QVERIFY(ThreadJoin::wait(writer.get(), QDeadlineTimer(kWaitMs)));
        QCOMPARE(refused, 0);
        // Has to precede Uninstance(), which waits for the writer while the writer waits for the
        // lock.
        release.release();
        CGlobalLogic::Uninstance();
        QVERIFY(ThreadJoin::wait(holder.get(), QDeadlineTimer(kWaitMs)));

        FileView file(path);
        // The 5,000 rows of each loop and the login row make 10,001. The other thread does not
        // check its results, so this count is what covers its rows.
        QCOMPARE(file.count(kOperation), kRows + 1);
        QCOMPARE(file.column(kOperation, "SubLogType").first().toInt(), kLoginSubType);
    }

    // The page search's filters: ids delivered for rows of the operation
    // table (ids 1..6) and the alarm table (ids 1..3).
    void queryFilters_data()
    {
        FilterCase::addColumns();
        // Operation rows: 1 at -1 s sub 5; 2 at 0 s sub 5; 3 at 1 s sub 7;
        // 4 at 2 s sub 5 with LogType 1; 5 at 2 s sub 5 stored without
        // milliseconds; 6 at 3 s sub 5.
        QTest::newRow("operation, all in the window") << kOperation << 0 << 0 << 3 << QList<int>{2, 3, 5, 6};
        QTest::newRow("operation, sub-type 5") << kOperation << 5 << 0 << 3 << QList<int>{2, 5, 6};
        QTest::newRow("operation, both ends inclusive") << kOperation << 0 << -1 << 2 << QList<int>{1, 2, 3, 5};
        // Row 5 is stored as 10:20:32 without milliseconds. As text that sorts before
        // 10:20:32.000, so a plain text comparison with the start of the window would lose it.
        QTest::newRow("operation, one second") << kOperation << 0 << 2 << 2 << QList<int>{5};
        QTest::newRow("operation, end before begin") << kOperation << 0 << 3 << 0 << QList<int>{};
        // Alarm rows 1..3 at 0..2 s with sub-types 0, 3, 8: the sub-type is not applied.
        QTest::newRow("alarm, sub-type ignored") << kAlarm << 4 << 0 << 2 << QList<int>{1, 2, 3};
        QTest::newRow("alarm, window") << kAlarm << 0 << 1 << 5 << QList<int>{2, 3};
        QTest::newRow("unknown log type") << 2 << 0 << 0 << 3 << QList<int>{};
    }
    void queryFilters()
    {
        const auto [logType, subType, fromSecs, toSecs, ids] = FilterCase::fetch();
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        FileView file(dbPath());
        // The rows go in through several calls because their order fixes their ids, and the raw
        // row has to be number 5.
        QVERIFY(file.insert(kOperation, {makeRow(kOperation, 5, kT0.addSecs(-1)), makeRow(kOperation, 5, kT0),
                                         makeRow(kOperation, 7, kT0.addSecs(1))}));
        // An operation table row with LogType 1. No case expects id 4, even where the window
        // covers it, so the search must look at LogType as well as at the table.
        QVERIFY(file.insert(kOperation, {makeRow(kAlarm, 5, kT0.addSecs(2))}));
        QVERIFY(file.insertRaw(kOperation, kT0.addSecs(2).toString("yyyy-MM-ddTHH:mm:ss"), kOperation, 5));
        QVERIFY(file.insert(kOperation, {makeRow(kOperation, 5, kT0.addSecs(3))}));
        QVERIFY(file.insert(kAlarm, {makeRow(kAlarm, 0, kT0), makeRow(kAlarm, 3, kT0.addSecs(1)),
                                     makeRow(kAlarm, 8, kT0.addSecs(2))}));

        const Page page = query(m, kPageRows, logType, subType, CSqlLogManager::kSearchFirst, kT0.addSecs(fromSecs),
                                kT0.addSecs(toSecs));
        QList<int> delivered;
        for (const Kestrin_LogInfo &log : page.rows)
            delivered << log.nNo;
        QCOMPARE(delivered, ids);
        // Equal to the rows delivered, as the few rows here stay far below the page size and leave
        // no extra one to count.
        QCOMPARE(page.result.value(1), int(ids.size()));
        // The row stored without milliseconds reads back with its time.
        const qsizetype stored = logType == kOperation ? ids.indexOf(5) : -1;
        if (stored >= 0)
            QCOMPARE(page.rows.at(stored).time.second, kT0.addSecs(2).time().second());
    }

    // days: offsets from kT0 of the rows of each table.
    void retention_data()
    {
        QTest::addColumn<QList<int>>("operationDays");
        QTest::addColumn<QList<int>>("alarmDays");
        QTest::addColumn<int>("keepDays");
        QTest::addColumn<int>("operationLeft");
        QTest::addColumn<int>("alarmLeft");
        // Age is counted back from the newest row and not from today. With 30 days kept and the
        // newest operation row at day 40, the limit is day 10: that row stays and day 0 goes,
        // which leaves 2.
        QTest::newRow("both trimmed") << QList<int>{0, 10, 40} << QList<int>{0, 35} << 30 << 2 << 1;
        // Each table goes by its own newest row. The operation rows span exactly 30 days and both
        // stay, while the alarm row at day 0 is 40 days older than the newest alarm and is
        // removed.
        QTest::newRow("span within the keep days") << QList<int>{0, 30} << QList<int>{0, 40} << 30 << 2 << 1;
        // An empty operation table ends the clean-up before the alarm table is touched, so the
        // alarm row 40 days back stays.
        QTest::newRow("no operation rows: nothing removed") << QList<int>{} << QList<int>{0, 40} << 30 << 0 << 2;
        QTest::newRow("longer keep days") << QList<int>{0, 10, 40} << QList<int>{0, 35} << 45 << 3 << 2;
    }
    void retention()
    {
        QFETCH(QList<int>, operationDays);
        QFETCH(QList<int>, alarmDays);
        QFETCH(int, keepDays);
        QFETCH(int, operationLeft);
        QFETCH(int, alarmLeft);
        CSqlLogManager *m = openManager();
        QVERIFY(m);
        FileView file(dbPath());
        QList<Kestrin_LogInfo> opRows, alarmRows;
        for (int d : operationDays)
            opRows << makeRow(kOperation, 1, kT0.addDays(d));
        for (int d : alarmDays)
            alarmRows << makeRow(kAlarm, 1, kT0.addDays(d));
        QVERIFY(file.insert(kOperation, opRows));
        QVERIFY(file.insert(kAlarm, alarmRows));

        // 30 days is the value a new manager starts with; it is checked before the test sets its
        // own.
        QCOMPARE(m->logMaxSaveDays(), 30);
        m->SetLogMaxSaveDays(keepDays);
        QCOMPARE(m->logMaxSaveDays(), keepDays);
        // Works in the calling thread and is done when it returns, so the counts below need no
        // retry.
        m->DeleteLogInfo();
        QCOMPARE(file.count(kOperation), operationLeft);
        QCOMPARE(file.count(kAlarm), alarmLeft);
    }
};

ZORVIK_TEST(tst_CSqlLogManager)

} // namespace tst_csqllogmanager_cpp
#include "tst_csqllogmanager.moc"
