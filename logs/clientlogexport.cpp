/*
 * Runs one export at a time: start() opens the file on the caller's thread, run() pulls the rows
 * from the log manager on a worker thread, and onThreadFinished() closes the file and reports. The
 * log manager delivers each row as a signal, which a direct connection turns into a plain call on
 * the worker. m_thread doubles as the running flag, and m_readFailed is handed over by joining the
 * thread, not by a lock.
 */
#include "clientlogexport.h"
#include "core/threadjoin.h"

#include "clogcsvwriter.h"
#include "cloginfoclient.h"
#include "core/cgloballogic.h"
#include "core/csqllogmanager.h"
#include "core/localtext.h"
#include "logform.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>

namespace {
constexpr int kNoReserved = -1;
}

CClientLogExport::CClientLogExport(QObject *parent) : QObject(parent), m_writer(std::make_unique<CLogCsvWriter>())
{
}

CClientLogExport::~CClientLogExport()
{
    // The wait must come before the delete: destroying a QThread that still runs aborts the
    // program, and run() uses this object's members until it returns.
    if (m_thread) {
        m_thread->requestInterruption();
        ThreadJoin::wait(m_thread);
        delete m_thread;
        m_thread = nullptr;
    }
}

QStringList CClientLogExport::rowFields(const Kestrin_LogInfo &log, const QString &currentUser,
                                        const QString &deviceName)
{
    QString user = LocalText::readField(log.UserName);
    if (user.isEmpty())
        user = currentUser;
    // Channels are stored from 0 and shown from 1: 0 becomes "1", 3 becomes "4", and -1 becomes
    // "0".
    return {LogForm::timeText(log.time),
            user,
            CLogInfoClient::operationText(log.subType),
            deviceName,
            QString::number(log.nChannel < 0 ? 0 : log.nChannel + 1),
            CLogInfoClient::remarkText(LocalText::readField(log.DescrInfo))};
}

bool CClientLogExport::start(const QString &path, const Query &query, const QString &currentUser)
{
    if (m_thread) {
        m_error = tr("An export is running");
        return false;
    }
    m_error.clear();
    m_readFailed = false;
    if (!m_writer->open(path, CLogCsvWriter::clientLogHeader())) {
        m_error = m_writer->errorString();
        return false;
    }
    m_logs = CSqlLogManager::Instance();
    m_currentUser = currentUser;
    // The query is captured by value because the caller's object may be gone before the worker
    // reads it. The finished connection is made before start(), so even a very short run is
    // reported.
    m_thread = QThread::create([this, query] { run(query); });
    ThreadJoin::announceEnd(m_thread);
    connect(m_thread, &QThread::finished, this, &CClientLogExport::onThreadFinished);
    m_thread->start();
    return true;
}

void CClientLogExport::run(const Query &query)
{
    QThread *self = QThread::currentThread();
    // Each device is asked for its name once per export.
    QHash<long, QString> names;
    const auto deviceName = [&names](long id) {
        if (id <= 0)
            return QString();
        auto it = names.constFind(id);
        if (it != names.constEnd())
            return *it;
        Kestrin_DeviceInfo device{};
        const QString name = CGlobalLogic::Instance()->getDeviceInfo(id, &device) > 0
                                 ? LocalText::readField(device.name)
                                 : QString();
        // A failed lookup is stored too, as an empty name, so an unknown device is not asked for
        // again on every row.
        names.insert(id, name);
        return name;
    };
    QElapsedTimer sinceReport;
    sinceReport.start();
    QObject receiver; // the connection lives as long as this run
    connect(
        m_logs, &CSqlLogManager::emitGetBackupLogInfo, &receiver,
        [&](Kestrin_LogInfo log, int) {
            // Another reader's export on another thread is not ours.
            if (QThread::currentThread() != self)
                return;
            // After a failed write the interruption request is the only way to ask the reader to
            // stop; the writer refuses any rows that still arrive.
            if (!m_writer->writeRow(rowFields(log, m_currentUser, deviceName(log.lDevID)))) {
                self->requestInterruption();
                return;
            }
            if (sinceReport.elapsed() >= kProgressIntervalMs) {
                sinceReport.restart();
                const qint64 rows = m_writer->rowsWritten();
                // The count is copied into the queued call, which runs on this object's thread;
                // the worker never emits progress itself.
                QMetaObject::invokeMethod(this, [this, rows] { emit progress(rows); }, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
    // Read once the thread has ended (onThreadFinished waits for it).
    m_readFailed = !m_logs->BackupLogInfo(query.begin, query.end, query.logType, query.subType, kNoReserved);
}

void CClientLogExport::onThreadFinished()
{
    if (!m_thread)
        return;
    ThreadJoin::wait(m_thread);
    m_thread->deleteLater();
    // Cleared before finished is emitted, so a receiver that asks isRunning() gets false and may
    // start the next export. A write error takes precedence over a read error in the message.
    m_thread = nullptr;
    const bool written = m_writer->close();
    const bool ok = written && !m_readFailed;
    m_error = !written ? m_writer->errorString() : m_readFailed ? tr("The log database could not be read") : QString();
    emit finished(ok, m_writer->rowsWritten(), m_error);
}
