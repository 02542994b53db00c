#include "csqllogmanager.h"
#include "privatefile.h"
#include "threadjoin.h"
#include "debuglog.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/userpath.h"
#include "shell/startupnotices.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstring>

namespace {

const QString kWriterConnection = QStringLiteral("logs");
const QString kReaderConnection = QStringLiteral("logs_reader");
const QString kDriver = QStringLiteral("QSQLITE");
const QString kFileName = QStringLiteral("logs.db");

constexpr int kLogTypeOperation = 0;
constexpr int kLogTypeAlarm = 1;
constexpr int kAccountCloud = 1;
constexpr unsigned long kIdlePollMs = 200;
constexpr unsigned long kStopNoticeMs = 2000;
// How long a caller waits for the writer to try the file, or for the writer
// to take rows from a full queue, before it is told the row will not be stored.
constexpr int kCallerWaitMs = 5000;
// A writer or reader that meets a lock waits this long before it gives up.
constexpr int kBusyTimeoutMs = 30'000;

// SQLite's result codes for a file it cannot use as a database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

const char *const kCreateOperateTable =
    "create table operateLogInfo(id INTEGER primary key AUTOINCREMENT,time DateTime,DeviceID int,"
    "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
const char *const kCreateAlarmTable =
    "create table alarmLogInfo(id INTEGER primary key AUTOINCREMENT, time DateTime,DeviceID int,"
    "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
// The page and export searches walk one type and sub-type in id order.
const char *const kIndexOperate =
    "CREATE INDEX IF NOT EXISTS operateLogInfo_type ON operateLogInfo(LogType,SubLogType,id)";
const char *const kIndexAlarm = "CREATE INDEX IF NOT EXISTS alarmLogInfo_type ON alarmLogInfo(LogType,SubLogType,id)";
const char *const kInsertOperate =
    "INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType, DeviceName,Info,Status)"
    "VALUES (:time,:DeviceID,:ChannelID,:LogType,:SubLogType, :DeviceName,:Info,:Status)";
const char *const kInsertAlarm =
    "INSERT INTO alarmLogInfo(time,DeviceID,ChannelID,LogType,SubLogType, DeviceName,Info,Status)"
    "VALUES (:time,:DeviceID,:ChannelID,:LogType,:SubLogType,:DeviceName,:Info,:Status)";
const char *const kDeleteOperate = "DELETE FROM operateLogInfo WHERE time < :time";
const char *const kDeleteAlarm = "DELETE FROM alarmLogInfo WHERE time < :time";

// Columns by position: readers of the file rely on this order.
enum Column { ColId, ColTime, ColDeviceId, ColChannelId, ColLogType, ColSubLogType, ColDeviceName, ColInfo, ColStatus };

QString tableFor(int logType)
{
    switch (logType) {
    case kLogTypeOperation: return QStringLiteral("operateLogInfo");
    case kLogTypeAlarm: return QStringLiteral("alarmLogInfo");
    default: return {};
    }
}

bool isDamage(const QSqlError &error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

// A fixed text field as the driver should store it: plain ASCII, the common
// case, skips the code-page decoder.
QString fieldText(const char *field, qsizetype size)
{
    qsizetype n = 0;
    bool ascii = true;
    while (n < size && field[n] != '\0') {
        ascii = ascii && static_cast<unsigned char>(field[n]) < 0x80;
        ++n;
    }
    if (n == 0)
        return QStringLiteral(""); // the columns hold text, even when empty: never NULL
    return ascii ? QString::fromLatin1(field, n) : LocalText::readField(field, size);
}

template <std::size_t N>
QString fieldText(const char (&field)[N])
{
    return fieldText(field, qsizetype(N));
}

// The record's time as the driver stores a local date-time of second
// precision: "yyyy-MM-ddTHH:mm:ss.000".  Built by hand, as the writer does
// this for every row; a time that is no valid date and time goes through the
// driver's own conversion.
QVariant recordTime(const tagKestrin_Time &t)
{
    if (t.year < 1000 || t.year > 9999 || !QDate::isValid(t.year, t.month, t.day)
        || !QTime::isValid(t.hour, t.minute, t.second))
        return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, 0));
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.000", int(t.year), int(t.month), int(t.day),
                  int(t.hour), int(t.minute), int(t.second));
    return QString::fromLatin1(text, 23);
}

// A row's local wall-clock time.
struct RowTime {
    QDate date;
    QTime time;

    bool isValid() const { return date.isValid() && time.isValid(); }
    QDateTime toDateTime() const { return QDateTime(date, time); }
};

// Rows hold the driver's text of a local date-time, "yyyy-MM-ddTHH:mm:ss.zzz";
// other spellings go through the parser.
RowTime rowTime(const QVariant &value)
{
    const QString text = value.toString();
    const QStringView s(text);
    if (s.size() >= 19 && s[4] == u'-' && s[7] == u'-' && (s[10] == u'T' || s[10] == u' ') && s[13] == u':'
        && s[16] == u':') {
        const RowTime t{QDate(s.mid(0, 4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()),
                        QTime(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt())};
        if (t.isValid())
            return t;
    }
    const QDateTime t = QDateTime::fromString(text, Qt::ISODate).toLocalTime();
    return {t.date(), t.time()};
}

// begin <= row time <= end in whole seconds of the local clock, as bounds on
// the stored text: time >= from and time < the second after end.
struct TimeWindow {
    bool valid = false;
    QString from;
    QString toNext;

    TimeWindow(const QDateTime &begin, const QDateTime &end)
    {
        if (!begin.isValid() || !end.isValid())
            return;
        // Wall-clock arithmetic: the local fields stepped as if no zone applied.
        const auto wallClock = [](const QDateTime &t) {
            const QDateTime local = t.toLocalTime();
            return QDateTime(local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()),
                             Qt::UTC);
        };
        const QDateTime a = wallClock(begin);
        const QDateTime b = wallClock(end).addSecs(1);
        if (a.date().year() < 1000 || b.date().year() > 9999 || a >= b)
            return;
        const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
        from = a.toString(format);
        toNext = b.toString(format);
        valid = true;
    }
};

Kestrin_LogInfo readRow(const QSqlQuery &q)
{
    Kestrin_LogInfo log;
    std::memset(&log, 0, sizeof log);
    log.nNo = q.value(ColId).toInt();
    const RowTime t = rowTime(q.value(ColTime));
    if (t.isValid()) {
        log.time.year = t.date.year();
        log.time.month = t.date.month();
        log.time.day = t.date.day();
        log.time.hour = t.time.hour();
        log.time.minute = t.time.minute();
        log.time.second = t.time.second();
    }
    log.lDevID = q.value(ColDeviceId).toInt();
    log.nChannel = q.value(ColChannelId).toInt();
    log.type = q.value(ColLogType).toInt();
    log.subType = q.value(ColSubLogType).toInt();
    LocalText::writeField(log.UserName, q.value(ColDeviceName).toString());
    // The field holds 256 bytes but readers get the first 64, cut on a character boundary.
    LocalText::writeField(log.DescrInfo, CSqlLogManager::kDescrReadBytes, q.value(ColInfo).toString(), false);
    log.DescrType = q.value(ColStatus).toInt();
    return log;
}

struct Seams {
    QMutex mutex;
    CSqlLogManager::UserProvider userProvider;
    QString folderOverride;
};

Seams &seams()
{
    static Seams s;
    return s;
}

bool loggedInUser(Kestrin_UserInfo &user)
{
    return Kestrin_Client_GetLoginedUser(&user) > 0;
}

QMutex &instanceMutex()
{
    static QMutex m;
    return m;
}

constexpr QFile::Permissions kOwnerFile = QFile::ReadOwner | QFile::WriteOwner;

// logs.db and the journal files SQLite keeps beside it are the owner's alone.
// SQLite gives its side files the mode of the database file, so making the
// file first with that mode covers them too.
bool restrictFile(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return false;
        file.close();
    }
    return QFile::setPermissions(path, kOwnerFile);
}

// Moves a damaged file (and its journal) to "<file>.damaged-<time>", keeping
// whatever was there before.
QString moveAside(const QString &path)
{
    const QString target = PrivateFile::keepAside(path);
    if (target.isEmpty())
        return {};
    if (QFileInfo::exists(path + QStringLiteral("-wal")))
        QFile::rename(path + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return target;
}

} // namespace

// The writer's prepared inserts, one per table.
struct CSqlLogManager::Statements {
    explicit Statements(const QSqlDatabase &db) : operate(db), alarm(db) {}
    QSqlQuery operate;
    QSqlQuery alarm;
};

std::atomic<CSqlLogManager *> CSqlLogManager::s_this{nullptr};

// --- singleton --------------------------------------------------------------

CSqlLogManager *CSqlLogManager::Instance()
{
    if (CSqlLogManager *p = s_this.load(std::memory_order_acquire))
        return p;
    // Meant to be first called on the GUI thread by the start-up; the lock
    // only keeps a stray early call from another thread from making two.
    QMutexLocker lock(&instanceMutex());
    if (!s_this.load(std::memory_order_relaxed))
        s_this.store(new CSqlLogManager, std::memory_order_release);
    return s_this.load(std::memory_order_relaxed);
}

void CSqlLogManager::Uninstance()
{
    QMutexLocker lock(&instanceMutex());
    delete s_this.exchange(nullptr);
}

void CSqlLogManager::setUserProvider(UserProvider provider)
{
    QMutexLocker lock(&seams().mutex);
    seams().userProvider = std::move(provider);
}

void CSqlLogManager::setDatabaseFolderForTest(const QString &folder)
{
    QMutexLocker lock(&seams().mutex);
    seams().folderOverride = folder;
}

QString CSqlLogManager::userFolder(const Kestrin_UserInfo &user)
{
    const QString name = LocalText::readField(user.name);
    if (user.accountType == kAccountCloud)
        return CMainIni::programDir() + QLatin1String("/data/cloudusers/") + UserPath::safeFolderName(name);
    // Local accounts, and every other kind, keep their journal in the local user's folder.
    return CMainIni::userDir(name);
}

CSqlLogManager::CSqlLogManager()
{
    qRegisterMetaType<Kestrin_LogInfo>("Kestrin_LogInfo");
    ThreadJoin::announceEnd(this);
    start(QThread::InheritPriority);
}

CSqlLogManager::~CSqlLogManager()
{
    stop();
    if (QSqlDatabase::contains(kReaderConnection)) {
        QSqlDatabase::database(kReaderConnection, false).close();
        QSqlDatabase::removeDatabase(kReaderConnection);
    }
}

void CSqlLogManager::stop()
{
    {
        QMutexLocker lock(&m_mutexLog);
        m_bExit = true;
        m_logQueued.wakeAll();
        m_stateChanged.wakeAll();
    }
    if (!ThreadJoin::wait(this, QDeadlineTimer(kStopNoticeMs))) {
        QMutexLocker lock(&m_mutexLog);
        qWarning() << "CSqlLogManager: still writing" << m_logList.size() << "queued log rows; waiting";
    }
    // The queue is drained before the thread ends, so waiting is bounded by
    // the rows already queued; destroying a running thread is never an option.
    ThreadJoin::wait(this);
}

// --- writing ----------------------------------------------------------------

void CSqlLogManager::settleOpenLocked(QDeadlineTimer deadline)
{
    if (m_bExit || (m_state != OpenState::Closed && m_state != OpenState::Opening))
        return;
    if (m_state == OpenState::Closed) {
        m_openWanted = true;
        m_logQueued.wakeOne();
    }
    const quint64 tries = m_openTries;
    while (m_openTries == tries && !m_bExit && !deadline.hasExpired())
        m_stateChanged.wait(&m_mutexLog, deadline);
}

int CSqlLogManager::writeLog(Kestrin_LogInfo log)
{
    const QDeadlineTimer deadline(kCallerWaitMs);
    QMutexLocker lock(&m_mutexLog);
    // Whether the row can be stored is known once the writer has tried the
    // file; until somebody is logged in the row waits in the queue.
    settleOpenLocked(deadline);
    // A full queue: wait for room as long as the writer keeps taking rows;
    // only a writer that takes nothing for the whole wait gets the row refused.
    QDeadlineTimer roomDeadline = deadline;
    while (m_logList.size() >= kMaxQueuedRows && !m_bExit && m_state != OpenState::Failed
           && !roomDeadline.hasExpired()) {
        const quint64 taken = m_batchesTaken;
        m_stateChanged.wait(&m_mutexLog, roomDeadline);
        if (m_batchesTaken != taken)
            roomDeadline.setRemainingTime(kCallerWaitMs);
    }
    if (m_bExit || m_state == OpenState::Failed)
        return -1; // nobody would write it
    if (m_logList.size() >= kMaxQueuedRows) {
        qWarning() << "CSqlLogManager: the log queue stayed full; a row of type" << log.type << "is not stored";
        return -1;
    }
    m_logList.append(log);
    // The writer only waits on an empty list; while rows are pending it needs no wake.
    if (m_logList.size() == 1)
        m_logQueued.wakeOne();
    return 1;
}

void CSqlLogManager::instertLog(Kestrin_LogInfo)
{
}

CSqlLogManager::OpenState CSqlLogManager::initDB()
{
    QString folder;
    UserProvider provider;
    {
        QMutexLocker lock(&seams().mutex);
        folder = seams().folderOverride;
        provider = seams().userProvider;
    }
    if (folder.isEmpty()) {
        Kestrin_UserInfo user;
        std::memset(&user, 0, sizeof user);
        const bool known = provider ? provider(user) : loggedInUser(user);
        if (!known)
            return OpenState::Closed; // opened once somebody has logged in
        folder = userFolder(user);
    }
    if (!PrivateFile::makeFolder(folder)) {
        qWarning() << "CSqlLogManager: cannot create" << folder << "; log rows are not stored";
        return OpenState::Failed;
    }

    const QString path = folder + QLatin1Char('/') + kFileName;
    QString damage;
    if (!openFile(path) || (!prepareFile(damage) && damage.isEmpty())) {
        closeFile();
        return OpenState::Failed;
    }
    if (!damage.isEmpty()) {
        // Keep the damaged file for whoever wants to look at it; rows go to a new one.
        closeFile();
        const QString aside = moveAside(path);
        qWarning() << "CSqlLogManager:" << path << "is damaged (" << damage << "); kept as" << aside
                   << "and a new log database made";
        StartupNotices::post(
            aside.isEmpty()
                ? tr("The log database %1 is damaged and could not be moved aside; log rows are not stored.").arg(path)
                : tr("The log database %1 was damaged; it was kept as %2 and a new one was made.").arg(path, aside));
        if (aside.isEmpty() || !openFile(path) || !prepareFile(damage)) {
            qWarning() << "CSqlLogManager: cannot make a new" << path << "; log rows are not stored";
            closeFile();
            return OpenState::Failed;
        }
    }
    {
        QMutexLocker lock(&m_mutexLog);
        m_dbPath = path;
        ++m_generation;
    }
    m_bInit = true;
    return OpenState::Open;
}

bool CSqlLogManager::openFile(const QString &path)
{
    if (!restrictFile(path))
        qWarning() << "CSqlLogManager: cannot make" << path << "private to its owner";
    if (!QSqlDatabase::contains(kWriterConnection))
        _db = QSqlDatabase::addDatabase(kDriver, kWriterConnection);
    else
        _db = QSqlDatabase::database(kWriterConnection, false);
    _db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    _db.setDatabaseName(path);
    if (!_db.open()) {
        qWarning() << "CSqlLogManager: cannot open" << path << _db.lastError().text();
        return false;
    }
    return true;
}

// Journal mode, tables and indexes.  False with `damage` set when SQLite
// calls the file damaged; false with it empty on any other failure.
bool CSqlLogManager::prepareFile(QString &damage)
{
    damage.clear();
    QSqlQuery q(_db);
    const auto failed = [&] {
        if (isDamage(q.lastError()))
            damage = q.lastError().text();
        else
            qWarning() << "CSqlLogManager: cannot use" << _db.databaseName() << q.lastError().text();
        return false;
    };
    // The schema is read first, and nothing is written before the tables
    // have been read whole for their indexes: a damaged file is set aside as
    // it was found.
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master")))
        return failed();
    q.finish();
    // Damage in the middle of the file passes the schema read: the quick
    // check reads every page once (a third of a second for 40 MB).
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return failed();
    if (!q.next()) {
        damage = QStringLiteral("the integrity check gave no answer");
        return false;
    }
    if (const QString answer = q.value(0).toString(); answer != QLatin1String("ok")) {
        damage = answer;
        return false;
    }
    q.finish();
    // An existing table makes these fail; that is expected and harmless.
    q.exec(QString::fromLatin1(kCreateOperateTable));
    q.exec(QString::fromLatin1(kCreateAlarmTable));
    for (const char *index : {kIndexOperate, kIndexAlarm}) {
        if (!q.exec(QString::fromLatin1(index))) {
            if (isDamage(q.lastError()))
                return failed();
            // The searches still answer, only slower.
            qWarning() << "CSqlLogManager: cannot index the log tables:" << q.lastError().text();
        }
    }
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return failed();
    q.finish();
    m_statements = std::make_unique<Statements>(_db);
    if (!m_statements->operate.prepare(QString::fromLatin1(kInsertOperate))
        || !m_statements->alarm.prepare(QString::fromLatin1(kInsertAlarm))) {
        const QSqlError error = m_statements->operate.lastError().isValid() ? m_statements->operate.lastError()
                                                                            : m_statements->alarm.lastError();
        m_statements.reset();
        if (isDamage(error))
            damage = error.text();
        else
            qWarning() << "CSqlLogManager: cannot prepare the inserts:" << error.text();
        return false;
    }
    return true;
}

void CSqlLogManager::closeFile()
{
    m_statements.reset();
    if (_db.isOpen())
        _db.close();
}

CSqlLogManager::BatchResult CSqlLogManager::writeBatch(const QList<Kestrin_LogInfo> &batch)
{
    const bool inTransaction = _db.transaction();
    if (!inTransaction && isDamage(_db.lastError()))
        return BatchResult::Damaged;
    int dropped = 0;
    for (const Kestrin_LogInfo &log : batch) {
        QSqlQuery *q = nullptr;
        if (log.type == kLogTypeOperation)
            q = &m_statements->operate;
        else if (log.type == kLogTypeAlarm)
            q = &m_statements->alarm;
        else {
            qCDebug(lcCore) << "CSqlLogManager: dropped a log row of unknown type" << log.type;
            continue;
        }
        const bool alarm = log.type == kLogTypeAlarm;
        q->bindValue(0, recordTime(log.time));
        q->bindValue(1, log.lDevID);
        q->bindValue(2, log.nChannel);
        q->bindValue(3, log.type);
        q->bindValue(4, log.subType);
        q->bindValue(5, fieldText(log.UserName));
        q->bindValue(6, alarm ? QStringLiteral("") : fieldText(log.DescrInfo));
        q->bindValue(7, alarm ? log.DescrType : 0);
        if (!q->exec()) {
            const QSqlError error = q->lastError();
            if (isDamage(error)) {
                if (inTransaction)
                    _db.rollback();
                return BatchResult::Damaged;
            }
            ++dropped;
            qWarning() << "CSqlLogManager: dropped a log row of type" << log.type << "sub-type" << log.subType
                       << ":" << error.text();
        }
    }
    if (inTransaction && !_db.commit()) {
        const QSqlError error = _db.lastError();
        _db.rollback();
        if (isDamage(error))
            return BatchResult::Damaged;
        qWarning() << "CSqlLogManager:" << batch.size() - dropped << "log rows were not stored:" << error.text();
    }
    return BatchResult::Written;
}

void CSqlLogManager::storeBatch(const QList<Kestrin_LogInfo> &batch)
{
    if (writeBatch(batch) == BatchResult::Written)
        return;
    // The file went bad under us: set it aside and write the rows to a new one.
    const QString path = _db.databaseName();
    closeFile();
    m_bInit = false;
    const QString aside = moveAside(path);
    qWarning() << "CSqlLogManager:" << path << "is damaged; kept as" << aside << "and a new log database made";
    QString damage;
    if (!aside.isEmpty() && openFile(path) && prepareFile(damage)) {
        {
            QMutexLocker lock(&m_mutexLog);
            ++m_generation;
        }
        m_bInit = true;
        if (writeBatch(batch) == BatchResult::Written)
            return;
    }
    closeFile();
    qWarning() << "CSqlLogManager: cannot make a new" << path << ";" << batch.size() << "log rows are not stored";
    QMutexLocker lock(&m_mutexLog);
    m_state = OpenState::Failed;
    m_stateChanged.wakeAll();
}

void CSqlLogManager::run()
{
    bool lastTry = false;
    for (;;) {
        QList<Kestrin_LogInfo> batch;
        bool tryOpen = false;
        {
            QMutexLocker lock(&m_mutexLog);
            for (;;) {
                const bool pending = !m_logList.isEmpty();
                if (m_state == OpenState::Closed && !lastTry
                    && (m_openWanted || pending || (m_bExit && pending))) {
                    // Once stopping, the file gets one last try for the rows that wait for it.
                    lastTry = m_bExit;
                    tryOpen = true;
                    m_openWanted = false;
                    m_state = OpenState::Opening;
                    break;
                }
                if (m_state == OpenState::Open && pending) {
                    batch.swap(m_logList);
                    ++m_batchesTaken;
                    m_stateChanged.wakeAll(); // room in the queue again
                    break;
                }
                if (m_bExit)
                    break;
                m_logQueued.wait(&m_mutexLog, kIdlePollMs);
            }
        }
        if (tryOpen) {
            const OpenState result = initDB();
            QMutexLocker lock(&m_mutexLog);
            m_state = result;
            ++m_openTries;
            m_stateChanged.wakeAll();
            if (result == OpenState::Closed && !m_logList.isEmpty() && !m_bExit) {
                // Rows wait for the login; look again after a while.
                m_logQueued.wait(&m_mutexLog, kIdlePollMs);
            }
            continue;
        }
        if (batch.isEmpty())
            break;
        storeBatch(batch);
    }

    {
        QMutexLocker lock(&m_mutexLog);
        if (!m_logList.isEmpty()) {
            qWarning() << "CSqlLogManager:" << m_logList.size()
                       << "log rows are not stored: the log database never opened";
            m_logList.clear();
        }
    }
    closeFile();
    // The connection belongs to this thread, which ends here; a later manager
    // (only tests make one) adds its own under the same name.
    _db = QSqlDatabase();
    if (QSqlDatabase::contains(kWriterConnection))
        QSqlDatabase::removeDatabase(kWriterConnection);
}

// --- reading (caller's thread) -----------------------------------------------

QString CSqlLogManager::databasePath() const
{
    QMutexLocker lock(&m_mutexLog);
    return m_dbPath;
}

int CSqlLogManager::queuedRows() const
{
    QMutexLocker lock(&m_mutexLog);
    return int(m_logList.size());
}

bool CSqlLogManager::openReader(QSqlDatabase &reader)
{
    QString path;
    int generation = 0;
    {
        QMutexLocker lock(&m_mutexLog);
        settleOpenLocked(QDeadlineTimer(kCallerWaitMs));
        if (m_state != OpenState::Open)
            return false;
        path = m_dbPath;
        generation = m_generation;
    }
    QSqlDatabase db = QSqlDatabase::contains(kReaderConnection)
                          ? QSqlDatabase::database(kReaderConnection, false)
                          : QSqlDatabase::addDatabase(kDriver, kReaderConnection);
    if (generation != m_readerGeneration) {
        // A new file (another manager, or a damaged one set aside): start over.
        db.close();
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        db.setDatabaseName(path);
        m_readerGeneration = generation;
    }
    if (!db.isOpen() && !db.open()) {
        qWarning() << "CSqlLogManager: cannot open" << path << "for reading:" << db.lastError().text();
        return false;
    }
    reader = db;
    return true;
}

void CSqlLogManager::queryLogInfo(int nMax, const QDateTime &begin, const QDateTime &end, int logType,
                                  int subType, int /*reserved*/, int searchType)
{
    const auto clearPages = [this] {
        m_pages.assign(1, PageBounds{});
        nNowPage = 0;
    };

    bool positioned = true;
    if (logType != nLastType) {
        clearPages();
        nLastType = logType;
    } else if (searchType == CSqlLogManager::kSearchFirst) {
        clearPages();
    } else if (searchType == CSqlLogManager::kSearchNext) {
        // Every page can be reached: the next page starts where this one ended.
        const PageBounds previous = m_pages[size_t(nNowPage)];
        ++nNowPage;
        m_pages.resize(size_t(nNowPage) + 1);
        m_pages[size_t(nNowPage)] = previous;
    } else if (searchType == CSqlLogManager::kSearchPrevious) {
        if (nNowPage > 0) {
            --nNowPage;
            m_pages.resize(size_t(nNowPage) + 1);
        }
    } else {
        positioned = false;
    }

    // The page starts after the previous page's last row (Next) or at this
    // page's first row (Previous); it holds the next nMax matching rows in id
    // order.  A count of nMax + 1 tells the caller that the table goes on
    // after the page's last row, whether or not a further row matches.
    qint64 firstId = 0;
    if (positioned && searchType == CSqlLogManager::kSearchNext)
        firstId = qint64(m_pages[size_t(nNowPage)].last) + 1;
    else if (positioned && searchType == CSqlLogManager::kSearchPrevious)
        firstId = m_pages[size_t(nNowPage)].first;
    const int limit = std::max(nMax, 0);
    int kept = 0;
    bool more = false;
    const QString table = tableFor(logType);
    QSqlDatabase reader;
    if (!table.isEmpty() && openReader(reader)) {
        const TimeWindow window(begin, end);
        qint64 lastKept = 0;
        if (window.valid && limit > 0) {
            // Alarm rows store the library's alarm type, which the viewer's
            // list does not match one to one; the page shows them all.
            const bool bySubType = logType == kLogTypeOperation && subType != 0;
            // With a sub-type the index walks the matching rows in id order;
            // without one the table itself is walked by id ("+" keeps the
            // index out, which would have to be sorted).
            const QString sql =
                QStringLiteral("select * from %1 where %2 and id >= ? and time >= ? and time < ? order by id limit ?")
                    .arg(table, bySubType ? QStringLiteral("LogType = ? and SubLogType = ?")
                                          : QStringLiteral("+LogType = ?"));
            QSqlQuery q(reader);
            q.setForwardOnly(true);
            q.prepare(sql);
            q.addBindValue(logType);
            if (bySubType)
                q.addBindValue(subType);
            q.addBindValue(firstId);
            q.addBindValue(window.from);
            q.addBindValue(window.toNext);
            q.addBindValue(limit);
            if (!q.exec())
                qWarning() << "CSqlLogManager: log query failed:" << q.lastError().text();
            while (q.next()) {
                const int id = q.value(ColId).toInt();
                PageBounds &page = m_pages[size_t(nNowPage)];
                if (kept == 0)
                    page.first = id;
                page.last = id;
                lastKept = id;
                emit queryLogInfoResult(readRow(q));
                ++kept;
            }
        }
        if (kept >= limit) {
            QSqlQuery last(reader);
            if (last.exec(QStringLiteral("select max(id) from %1").arg(table)) && last.next())
                more = last.value(0).toLongLong() > lastKept;
        }
    }
    emit getQueryLogInfoNumResult(nNowPage, kept + (more ? 1 : 0), m_pages[size_t(nNowPage)].first,
                                  m_pages[size_t(nNowPage)].last);
}

bool CSqlLogManager::BackupLogInfo(const QDateTime &begin, const QDateTime &end, int logType, int subType,
                                   int /*reserved*/)
{
    bool readAll = true;
    const QString table = tableFor(logType);
    const TimeWindow window(begin, end);
    QString path;
    {
        QMutexLocker lock(&m_mutexLog);
        settleOpenLocked(QDeadlineTimer(kCallerWaitMs));
        if (m_state == OpenState::Open)
            path = m_dbPath;
    }
    if (path.isEmpty())
        readAll = false;
    if (!table.isEmpty() && window.valid && !path.isEmpty()) {
        // A connection of the export's own: an export may run on a worker
        // thread while the viewer pages on the GUI thread.
        static std::atomic<int> exports{0};
        const QString name = QStringLiteral("logs_export_%1").arg(++exports);
        {
            QSqlDatabase reader = QSqlDatabase::addDatabase(kDriver, name);
            reader.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
            reader.setDatabaseName(path);
            if (!reader.open()) {
                qWarning() << "CSqlLogManager: cannot open" << path << "for the export:" << reader.lastError().text();
                readAll = false;
            } else {
                // Rows are read one at a time as they are delivered, never the whole table at once.
                QSqlQuery q(reader);
                q.setForwardOnly(true);
                q.prepare(QStringLiteral("select * from %1 where %2 time >= ? and time < ? order by id")
                              .arg(table, subType != 0 ? QStringLiteral("LogType = ? and SubLogType = ? and")
                                                       : QStringLiteral("+LogType = ? and")));
                q.addBindValue(logType);
                // The viewer's alarm list starts one above the library's alarm types.
                if (subType != 0)
                    q.addBindValue(logType == kLogTypeAlarm ? subType - 1 : subType);
                q.addBindValue(window.from);
                q.addBindValue(window.toNext);
                if (!q.exec()) {
                    qWarning() << "CSqlLogManager: log export failed:" << q.lastError().text();
                    readAll = false;
                } else {
                    // An export on a worker thread stops when its thread is asked to.
                    QThread *thread = QThread::currentThread();
                    int n = 0;
                    while (!thread->isInterruptionRequested() && q.next())
                        emit emitGetBackupLogInfo(readRow(q), ++n);
                    if (q.lastError().isValid()) {
                        qWarning() << "CSqlLogManager: log export stopped:" << q.lastError().text();
                        readAll = false;
                    }
                }
            }
            reader.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    emit emitBackupFinish();
    return readAll;
}

void CSqlLogManager::SetLogMaxSaveDays(int days)
{
    m_nSaveDay = days;
}

void CSqlLogManager::DeleteLogInfo()
{
    QSqlDatabase reader;
    if (!openReader(reader))
        return;
    const int keepDays = m_nSaveDay.load();
    const struct { const char *table; const char *remove; } tables[] = {
        {"operateLogInfo", kDeleteOperate},
        {"alarmLogInfo", kDeleteAlarm},
    };
    for (const auto &table : tables) {
        // The first and the last row by id carry the oldest and the newest time.
        const auto timeOf = [&](const char *which) {
            QSqlQuery q(reader);
            if (q.exec(QStringLiteral("select time from %1 where id = (select %2(id) from %1)")
                           .arg(QLatin1String(table.table), QLatin1String(which)))
                && q.next())
                return rowTime(q.value(0)).toDateTime();
            return QDateTime();
        };
        const QDateTime oldest = timeOf("min");
        const QDateTime newest = timeOf("max");
        // Without a dated first and last operation row nothing is removed at all.
        if (!oldest.isValid() || !newest.isValid())
            return;
        const qint64 span = oldest.daysTo(newest);
        if (span <= keepDays)
            continue;
        QSqlQuery remove(reader);
        remove.prepare(QString::fromLatin1(table.remove));
        remove.bindValue(QStringLiteral(":time"), oldest.addDays(span - keepDays));
        const bool ok = remove.exec();
        qCDebug(lcCore) << "CSqlLogManager: removed rows older than" << keepDays << "days:" << ok
                 << remove.numRowsAffected() << remove.lastError().text();
    }
}
