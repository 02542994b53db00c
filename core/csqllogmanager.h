// The operation and alarm journal of the logged-in user: <user folder>/logs.db.
//
// Any thread hands a finished record to writeLog(), which only queues it; the
// manager's own thread takes the whole queue at a time and writes it in one
// transaction with one prepared statement per table (the file is in WAL mode,
// so readers never wait for the writer).  The queue is bounded: a caller that
// finds it full waits briefly for room; rows are never dropped silently.
//
// The manager may exist before anybody has logged in: the file belongs to the
// logged-in user, so the writer opens it once a user is known, and rows
// written until then wait in the queue.  A file SQLite calls damaged is moved
// aside ("logs.db.damaged-<time>") and a new one is made.
//
// Reads (queryLogInfo, BackupLogInfo, DeleteLogInfo) run on the caller's
// thread over a connection of their own, with the filters, the order and the
// page bounds in SQL; call queryLogInfo and DeleteLogInfo from one thread
// only.  BackupLogInfo opens a connection of its own for each call, so an
// export may run on a worker thread of its own; it stops early when that
// thread is asked to stop (QThread::requestInterruption).  Results of reads
// come back as signals emitted before the call returns.  The search type of
// queryLogInfo is a tagKestrin_SearchLogType.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QThread>
#include "cwaitcondition.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>


class CSqlLogManager : public QThread
{
    Q_OBJECT

public:
    // Search directions of queryLogInfo.
    static constexpr int kSearchFirst = 0;
    static constexpr int kSearchPrevious = 1;
    static constexpr int kSearchNext = 2;
    static constexpr int kDescrReadBytes = 64; // bytes of Info a reader gets back
    // Rows waiting for the writer at most; a writer of a further row waits for room.
    static constexpr int kMaxQueuedRows = 10'000;

    // Fills the logged-in user; false when nobody is logged in.
    using UserProvider = std::function<bool(Kestrin_UserInfo &)>;

    static CSqlLogManager *Instance();
    static void Uninstance();

    // An empty provider restores the client library's logged-in user.
    static void setUserProvider(UserProvider provider);
    // Puts the file in `folder` instead of the user's folder; empty undoes it.
    static void setDatabaseFolderForTest(const QString &folder);
    // The folder of the user's logs.db.
    static QString userFolder(const Kestrin_UserInfo &user);

    ~CSqlLogManager() override;

    // Writes every queued row, then ends the writer thread.  Later rows are
    // refused.
    void stop();

    // 1: the row is queued and the file is open or waits for the login;
    // -1: the row will not be stored (the file cannot be opened, the manager
    // is stopping, or the writer took no rows from a full queue for seconds).
    int writeLog(Kestrin_LogInfo log);
    void queryLogInfo(int nMax, const QDateTime &begin, const QDateTime &end, int logType, int subType,
                      int reserved, int searchType);
    // False when the database could not be read to the end (not open, or a
    // read failed): the rows delivered are then not the whole selection.
    bool BackupLogInfo(const QDateTime &begin, const QDateTime &end, int logType, int subType, int reserved);
    void SetLogMaxSaveDays(int days);
    int logMaxSaveDays() const { return m_nSaveDay; }
    void DeleteLogInfo();
    void instertLog(Kestrin_LogInfo log);

    // The writer has opened the file and made the tables.
    bool isDatabaseOpen() const { return m_bInit.load(); }
    // The file the writer opened (empty until then).
    QString databasePath() const;
    // Rows handed to writeLog that the writer has not taken yet.
    int queuedRows() const;

signals:
    void queryLogInfoResult(Kestrin_LogInfo log);
    void getQueryLogInfoNumResult(int page, int count, int firstId, int lastId);
    void emitGetBackupLogInfo(Kestrin_LogInfo log, int n);
    void emitBackupFinish();

protected:
    void run() override;

private:
    enum class OpenState { Closed, Opening, Open, Failed };
    enum class BatchResult { Written, Damaged };
    struct Statements;

    CSqlLogManager();

    OpenState initDB();
    bool openFile(const QString &path);
    bool prepareFile(QString &damage);
    void closeFile();
    BatchResult writeBatch(const QList<Kestrin_LogInfo> &batch);
    void storeBatch(const QList<Kestrin_LogInfo> &batch);
    // With m_mutexLog held: asks the writer to try to open the file when it
    // is not open yet, and waits for that try to end.
    void settleOpenLocked(QDeadlineTimer deadline);
    bool openReader(QSqlDatabase &reader);

    // The first and last row id of each page from the first to the one
    // shown: Next starts after the last page's last row, Previous goes back
    // to where a page began.  Two numbers a page, however many pages.
    struct PageBounds {
        int first = 0;
        int last = 0;
    };
    std::vector<PageBounds> m_pages{PageBounds{}};
    int nLastType = -1;
    int nNowPage = 0;
    std::atomic<bool> m_bInit{false};
    QSqlDatabase _db;
    bool m_bExit = false;                    // guarded by m_mutexLog
    QList<Kestrin_LogInfo> m_logList;        // guarded by m_mutexLog
    mutable QMutex m_mutexLog;
    std::atomic<int> m_nSaveDay{30};

    CWaitCondition m_logQueued;              // writer waits: a row came, an open or stop was asked
    CWaitCondition m_stateChanged;           // callers wait: an open try ended, the queue has room
    OpenState m_state = OpenState::Closed;   // guarded by m_mutexLog
    bool m_openWanted = true;                // guarded by m_mutexLog: try to open at the next turn
    quint64 m_openTries = 0;                 // guarded by m_mutexLog: open tries ended so far
    quint64 m_batchesTaken = 0;              // guarded by m_mutexLog: batches the writer took
    int m_generation = 0;                    // guarded by m_mutexLog: bumped when a new file is opened
    QString m_dbPath;                        // guarded by m_mutexLog
    std::unique_ptr<Statements> m_statements; // writer thread only

    int m_readerGeneration = -1;             // reading thread only

    static std::atomic<CSqlLogManager *> s_this;
};
