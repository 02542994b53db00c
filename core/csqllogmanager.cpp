#include "csqllogmanager.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "core/userpath.h"

#include <QDebug>
#include <QDir>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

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
// A long export on the reader's connection holds a read lock for its whole
// walk; the writer waits that long rather than dropping the row.
constexpr int kWriterBusyTimeoutMs = 30'000;

const char *const kCreateOperateTable =
    "create table operateLogInfo(id INTEGER primary key AUTOINCREMENT,time DateTime,DeviceID int,"
    "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
const char *const kCreateAlarmTable =
    "create table alarmLogInfo(id INTEGER primary key AUTOINCREMENT, time DateTime,DeviceID int,"
    "ChannelID int,LogType int,SubLogType int, DeviceName varchar(64),Info varchar(256),Status int)";
const char *const kInsertOperate =
    "INSERT INTO operateLogInfo(time,DeviceID,ChannelID,LogType,SubLogType, DeviceName,Info,Status)"
    "VALUES (:time,:DeviceID,:ChannelID,:LogType,:SubLogType, :DeviceName,:Info,:Status)";
const char *const kInsertAlarm =
    "INSERT INTO alarmLogInfo(time,DeviceID,ChannelID,LogType,SubLogType, DeviceName,Info,Status)"
    "VALUES (:time,:DeviceID,:ChannelID,:LogType,:SubLogType,:DeviceName,:Info,:Status)";
const char *const kSelectOperate = "select * from operateLogInfo ";
const char *const kSelectAlarm = "select * from alarmLogInfo ";
const char *const kDeleteOperate = "DELETE FROM operateLogInfo WHERE time < :time";
const char *const kDeleteAlarm = "DELETE FROM alarmLogInfo WHERE time < :time";

// Columns by position: readers of the file rely on this order.
enum Column { ColId, ColTime, ColDeviceId, ColChannelId, ColLogType, ColSubLogType, ColDeviceName, ColInfo, ColStatus };

const char *selectFor(int logType)
{
    switch (logType) {
    case kLogTypeOperation: return kSelectOperate;
    case kLogTypeAlarm: return kSelectAlarm;
    default: return nullptr;
    }
}

// The driver binds a null QString as NULL; the columns hold text, even when empty.
QString textOrEmpty(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QDateTime recordTime(const tagKestrin_Time &t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, 0));
}

// A row's local wall-clock time, compared in whole seconds.
struct RowTime {
    QDate date;
    QTime time;

    bool isValid() const { return date.isValid() && time.isValid(); }
    qint64 seconds() const { return date.toJulianDay() * 86400 + time.msecsSinceStartOfDay() / 1000; }
    QDateTime toDateTime() const { return QDateTime(date, time); }
};

// Rows hold the driver's text of a local date-time, "yyyy-MM-ddTHH:mm:ss.zzz".
// A search walks whole tables, so that text is read by position rather than
// through QDateTime's parser and time-zone lookup; other spellings still go
// through the parser.
RowTime rowTime(const QSqlQuery &q)
{
    const QString text = q.value(ColTime).toString();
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

// begin <= row time <= end in whole seconds of the local clock.
class TimeWindow
{
public:
    TimeWindow(const QDateTime &begin, const QDateTime &end)
        : m_valid(begin.isValid() && end.isValid()),
          m_from(m_valid ? RowTime{begin.toLocalTime().date(), begin.toLocalTime().time()}.seconds() : 0),
          m_to(m_valid ? RowTime{end.toLocalTime().date(), end.toLocalTime().time()}.seconds() : 0)
    {
    }
    bool contains(const RowTime &t) const
    {
        if (!m_valid || !t.isValid())
            return false;
        const qint64 s = t.seconds();
        return m_from <= s && s <= m_to;
    }

private:
    bool m_valid;
    qint64 m_from;
    qint64 m_to;
};

Kestrin_LogInfo readRow(const QSqlQuery &q)
{
    Kestrin_LogInfo log;
    std::memset(&log, 0, sizeof log);
    log.nNo = q.value(ColId).toInt();
    const RowTime t = rowTime(q);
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

} // namespace

std::atomic<CSqlLogManager *> CSqlLogManager::s_this{nullptr};

// --- singleton --------------------------------------------------------------

CSqlLogManager *CSqlLogManager::Instance()
{
    if (CSqlLogManager *p = s_this.load(std::memory_order_acquire))
        return p;
    // Meant to be first called on the GUI thread after the login; the lock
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
    std::fill(std::begin(nLogBeginNum), std::end(nLogBeginNum), 0);
    std::fill(std::begin(nLogEndNum), std::end(nLogEndNum), 0);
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
    }
    if (!wait(QDeadlineTimer(kStopNoticeMs))) {
        QMutexLocker lock(&m_mutexLog);
        qWarning() << "CSqlLogManager: still writing" << m_logList.size() << "queued log rows; waiting";
    }
    // The queue is drained before the thread ends, so waiting is bounded by
    // the rows already queued; destroying a running thread is never an option.
    wait();
}

// --- writing ----------------------------------------------------------------

int CSqlLogManager::writeLog(Kestrin_LogInfo log)
{
    // The first row (the login row) may arrive before the thread has opened the
    // file; every later one needs the open file.
    const bool first = m_bFirstLogin.load(std::memory_order_relaxed) && m_bFirstLogin.exchange(false);
    if (!first && !m_bInit.load())
        return -1;
    QMutexLocker lock(&m_mutexLog);
    if (m_bExit)
        return -1; // nobody would write it any more
    m_logList.append(log);
    // The writer only waits on an empty list; while rows are pending it needs no wake.
    if (m_logList.size() == 1)
        m_logQueued.wakeOne();
    return 1;
}

void CSqlLogManager::instertLog(Kestrin_LogInfo)
{
}

int CSqlLogManager::initDB()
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
        if (!known) {
            qWarning() << "CSqlLogManager: no logged-in user; the log database stays closed";
            return -2;
        }
        folder = userFolder(user);
    }
    if (!QDir().mkpath(folder))
        qWarning() << "CSqlLogManager: cannot create" << folder;

    const QString path = folder + QLatin1Char('/') + kFileName;
    _db = QSqlDatabase::addDatabase(kDriver, kWriterConnection);
    _db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kWriterBusyTimeoutMs));
    _db.setDatabaseName(path);
    if (!_db.open()) {
        qWarning() << "CSqlLogManager: cannot open" << path << _db.lastError().text();
        return -2;
    }
    // An existing table makes these fail; that is expected and harmless.
    QSqlQuery create(_db);
    create.exec(QString::fromLatin1(kCreateOperateTable));
    create.exec(QString::fromLatin1(kCreateAlarmTable));
    {
        QMutexLocker lock(&m_mutexLog);
        m_dbPath = path;
    }
    m_bInit = true;
    return 1;
}

bool CSqlLogManager::insertRecord(const Kestrin_LogInfo &log)
{
    const char *statement = nullptr;
    if (log.type == kLogTypeOperation)
        statement = kInsertOperate;
    else if (log.type == kLogTypeAlarm)
        statement = kInsertAlarm;
    else {
        qDebug() << "CSqlLogManager: dropped a log row of unknown type" << log.type;
        return true;
    }
    if (!_db.isOpen()) {
        qWarning() << "CSqlLogManager: log database not open; dropped a row of type" << log.type;
        return false;
    }

    const bool alarm = log.type == kLogTypeAlarm;
    QSqlQuery q(_db);
    if (!q.prepare(QString::fromLatin1(statement))) {
        qWarning() << "CSqlLogManager: cannot prepare insert:" << q.lastError().text();
        return false;
    }
    q.bindValue(QStringLiteral(":time"), recordTime(log.time));
    q.bindValue(QStringLiteral(":DeviceID"), log.lDevID);
    q.bindValue(QStringLiteral(":ChannelID"), log.nChannel);
    q.bindValue(QStringLiteral(":LogType"), log.type);
    q.bindValue(QStringLiteral(":SubLogType"), log.subType);
    q.bindValue(QStringLiteral(":DeviceName"), textOrEmpty(LocalText::readField(log.UserName)));
    q.bindValue(QStringLiteral(":Info"), alarm ? QStringLiteral("") : textOrEmpty(LocalText::readField(log.DescrInfo)));
    q.bindValue(QStringLiteral(":Status"), alarm ? log.DescrType : 0);
    if (!q.exec()) {
        qWarning() << "CSqlLogManager: dropped a log row of type" << log.type << "sub-type" << log.subType << ":"
                   << q.lastError().text();
        return false;
    }
    return true;
}

void CSqlLogManager::run()
{
    if (!m_bInit.load())
        initDB();

    for (;;) {
        Kestrin_LogInfo log;
        {
            QMutexLocker lock(&m_mutexLog);
            while (m_logList.isEmpty() && !m_bExit)
                m_logQueued.wait(&m_mutexLog, kIdlePollMs);
            // writeLog refuses rows once m_bExit is set, so an empty list here
            // means every accepted row has been written.
            if (m_logList.isEmpty())
                break;
            log = m_logList.takeFirst();
        }
        // A row that cannot be written is dropped (insertRecord says why);
        // the rows behind it still go in.
        insertRecord(log);
    }

    if (_db.isOpen())
        _db.close();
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

bool CSqlLogManager::openReader(QSqlDatabase &reader) const
{
    if (!m_bInit.load())
        return false;
    const QString path = databasePath();
    QSqlDatabase db = QSqlDatabase::contains(kReaderConnection)
                          ? QSqlDatabase::database(kReaderConnection, false)
                          : QSqlDatabase::addDatabase(kDriver, kReaderConnection);
    if (db.databaseName() != path) {
        db.close();
        db.setDatabaseName(path);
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
        std::fill(std::begin(nLogBeginNum), std::end(nLogBeginNum), 0);
        std::fill(std::begin(nLogEndNum), std::end(nLogEndNum), 0);
        nNowPage = 0;
        m_bPastLastSlot = false;
    };

    if (logType != nLastType) {
        clearPages();
        nLastType = logType;
    } else if (searchType == CSqlLogManager::kSearchFirst) {
        clearPages();
    } else if (searchType == CSqlLogManager::kSearchNext) {
        if (m_bPastLastSlot || nNowPage + 1 >= kPageSlots) {
            // No slot is left to remember a further page by.
            m_bPastLastSlot = true;
            emit getQueryLogInfoNumResult(kPageSlots, 0, 0, 0);
            return;
        }
        ++nNowPage;
        nLogBeginNum[nNowPage] = nLogBeginNum[nNowPage - 1];
        nLogEndNum[nNowPage] = nLogEndNum[nNowPage - 1];
    } else if (searchType == CSqlLogManager::kSearchPrevious) {
        if (m_bPastLastSlot) {
            // Back from the empty page past the last slot: the last slot again.
            m_bPastLastSlot = false;
        } else if (nNowPage > 0) {
            --nNowPage;
            nLogBeginNum[nNowPage + 1] = 0;
            nLogEndNum[nNowPage + 1] = 0;
        }
    }

    int k = 1;
    const TimeWindow window(begin, end);
    QSqlDatabase reader;
    const char *select = selectFor(logType);
    if (select && openReader(reader)) {
        QSqlQuery q(reader);
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(select))) {
            qWarning() << "CSqlLogManager: log query failed:" << q.lastError().text();
        } else {
            while (q.next()) {
                // One row beyond a full page is enough to tell the caller that more follow.
                if (k > nMax) {
                    ++k;
                    break;
                }
                const int id = q.value(ColId).toInt();
                if (searchType == CSqlLogManager::kSearchNext && id <= nLogEndNum[nNowPage])
                    continue;
                if (searchType == CSqlLogManager::kSearchPrevious && id < nLogBeginNum[nNowPage])
                    continue;
                // The cheap column tests come first; a row is read only when it is kept.
                if (q.value(ColLogType).toInt() != logType)
                    continue;
                // Alarm rows store the library's alarm type, which the viewer's
                // list does not match one to one; the page shows them all.
                if (logType == kLogTypeOperation && subType != 0 && q.value(ColSubLogType).toInt() != subType)
                    continue;
                if (!window.contains(rowTime(q)))
                    continue;
                const Kestrin_LogInfo log = readRow(q);
                if (k == 1)
                    nLogBeginNum[nNowPage] = id;
                nLogEndNum[nNowPage] = id;
                emit queryLogInfoResult(log);
                ++k;
            }
        }
    }
    emit getQueryLogInfoNumResult(nNowPage, k - 1, nLogBeginNum[nNowPage], nLogEndNum[nNowPage]);
}

void CSqlLogManager::BackupLogInfo(const QDateTime &begin, const QDateTime &end, int logType, int subType,
                                   int /*reserved*/)
{
    QSqlDatabase reader;
    const char *select = selectFor(logType);
    if (select && openReader(reader)) {
        QSqlQuery q(reader);
        q.setForwardOnly(true);
        if (!q.exec(QString::fromLatin1(select))) {
            qWarning() << "CSqlLogManager: log export failed:" << q.lastError().text();
        } else {
            // The viewer's alarm list starts one above the library's alarm types.
            const int wantedSubType = logType == kLogTypeAlarm ? subType - 1 : subType;
            const TimeWindow window(begin, end);
            int n = 0;
            while (q.next()) {
                if (q.value(ColLogType).toInt() != logType)
                    continue;
                if (subType != 0 && q.value(ColSubLogType).toInt() != wantedSubType)
                    continue;
                if (!window.contains(rowTime(q)))
                    continue;
                const Kestrin_LogInfo log = readRow(q);
                emit emitGetBackupLogInfo(log, ++n);
            }
        }
    }
    emit emitBackupFinish();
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
    const struct { const char *select; const char *remove; } tables[] = {
        {kSelectOperate, kDeleteOperate},
        {kSelectAlarm, kDeleteAlarm},
    };
    for (const auto &table : tables) {
        RowTime first, last;
        {
            QSqlQuery q(reader);
            q.setForwardOnly(true);
            if (q.exec(QString::fromLatin1(table.select)) && q.next()) {
                first = last = rowTime(q);
                while (q.next())
                    last = rowTime(q);
            }
        }
        const QDateTime oldest = first.toDateTime();
        const QDateTime newest = last.toDateTime();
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
        qDebug() << "CSqlLogManager: removed rows older than" << keepDays << "days:" << ok
                 << remove.numRowsAffected() << remove.lastError().text();
    }
}
