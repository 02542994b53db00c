// The client log export: every entry of a selection of the log database
// written to a CSV file as the rows come, on a worker thread of its own, so
// the window stays responsive whatever the size of the log.  The GUI thread
// hears a progress count now and then and the end once.
#pragma once

#include "core/kestrinmetatypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class CLogCsvWriter;
class CSqlLogManager;
class QThread;

class CClientLogExport : public QObject
{
    Q_OBJECT

public:
    struct Query {
        QDateTime begin;
        QDateTime end;
        int logType = 0;
        int subType = 0;
    };
    // The GUI thread hears the count of rows written at most this often.
    static constexpr int kProgressIntervalMs = 100;

    explicit CClientLogExport(QObject *parent = nullptr);
    // Stops a running export and waits for its thread.
    ~CClientLogExport() override;

    // Creates the file and writes its header on the calling thread, then
    // writes the rows on a worker thread.  False when an export runs already
    // or the file cannot be written (errorString() says why; no rows follow).
    bool start(const QString &path, const Query &query, const QString &currentUser);
    bool isRunning() const { return m_thread != nullptr; }
    QString errorString() const { return m_error; }

    // The fields of a row after its number: time, user, type, device,
    // channel, remark.  An empty user name stands for the current user; a
    // negative channel is written as 0.
    static QStringList rowFields(const Kestrin_LogInfo &log, const QString &currentUser, const QString &deviceName);

signals:
    void progress(qint64 rowsWritten);
    void finished(bool ok, qint64 rowsWritten, const QString &error);

private:
    void run(const Query &query);
    void onThreadFinished();

    CSqlLogManager *m_logs = nullptr;
    std::unique_ptr<CLogCsvWriter> m_writer;
    QThread *m_thread = nullptr;
    QString m_currentUser;
    QString m_error;
    bool m_readFailed = false; // set by the worker thread before it ends
};
