// The operation and alarm journal of the logged-in user: <user folder>/logs.db.
//
// Any thread hands a finished record to writeLog(), which only queues it; the
// manager's own thread inserts the queued records one by one.  Reads
// (queryLogInfo, BackupLogInfo, DeleteLogInfo) run on the caller's thread (the
// GUI thread) over a connection of their own, so they never share the
// writer's connection; call them from one thread only.  Results of reads come
// back as signals emitted before the call returns.  The search type of
// queryLogInfo is a tagKestrin_SearchLogType.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>


class CSqlLogManager : public QThread
{
    Q_OBJECT

public:
    static constexpr int kPageSlots = 128;
    // Search directions of queryLogInfo.
    static constexpr int kSearchFirst = 0;
    static constexpr int kSearchPrevious = 1;
    static constexpr int kSearchNext = 2;
    static constexpr int kDescrReadBytes = 64; // bytes of Info a reader gets back

    // Fills the logged-in user; false when nobody is logged in.
    using UserProvider = std::function<bool(Kestrin_UserInfo &)>;

    static CSqlLogManager *Instance();
    static void Uninstance();

    // An empty provider restores the client library's logged-in user.
    static void setUserProvider(UserProvider provider);
    // Puts the file in `folder` instead of the user's folder; empty undoes it.
    static void setDatabaseFolderForTest(const QString &folder);
    // The folder of the user's logs.db (not created here).
    static QString userFolder(const Kestrin_UserInfo &user);

    ~CSqlLogManager() override;

    // Writes every queued record, then ends the writer thread.  Later records
    // are refused.
    void stop();

    int writeLog(Kestrin_LogInfo log);
    void queryLogInfo(int nMax, const QDateTime &begin, const QDateTime &end, int logType, int subType,
                      int reserved, int searchType);
    void BackupLogInfo(const QDateTime &begin, const QDateTime &end, int logType, int subType, int reserved);
    void SetLogMaxSaveDays(int days);
    int logMaxSaveDays() const { return m_nSaveDay; }
    void DeleteLogInfo();
    void instertLog(Kestrin_LogInfo log);

    // The writer has opened the file and made the tables.
    bool isDatabaseOpen() const { return m_bInit.load(); }
    // The file the writer opened (empty until then).
    QString databasePath() const;

signals:
    void queryLogInfoResult(Kestrin_LogInfo log);
    void getQueryLogInfoNumResult(int page, int count, int firstId, int lastId);
    void emitGetBackupLogInfo(Kestrin_LogInfo log, int n);
    void emitBackupFinish();

protected:
    void run() override;

private:
    CSqlLogManager();

    int initDB();
    bool insertRecord(const Kestrin_LogInfo &log);
    bool openReader(QSqlDatabase &reader) const;

    int nLogBeginNum[kPageSlots];
    int nLogEndNum[kPageSlots];
    int nLastType = -1;
    int nNowPage = 0;
    std::atomic<bool> m_bInit{false};
    QSqlDatabase _db;
    bool m_bExit = false;                    // guarded by m_mutexLog
    std::atomic<bool> m_bFirstLogin{true};
    QList<Kestrin_LogInfo> m_logList;        // guarded by m_mutexLog
    mutable QMutex m_mutexLog;
    std::atomic<int> m_nSaveDay{30};

    QWaitCondition m_logQueued;              // with m_mutexLog: a record came or stop was asked
    // Next was asked on the last page slot: the caller sees an empty page
    // after it, and Previous brings it back to that last slot.
    bool m_bPastLastSlot = false;
    QString m_dbPath;                        // guarded by m_mutexLog

    static std::atomic<CSqlLogManager *> s_this;
};
