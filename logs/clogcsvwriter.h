// One CSV export file of the log page: GBK text, every field in double
// quotes, CR LF after every line.  The file is opened once and rows are
// written as they come; nothing is collected in memory.  The first field of
// every row is its running number (1 for the first row after the header).
//
// No widgets: any thread may own a writer.  The calls are serialised by a
// lock of the writer's own, so library threads may take turns on one file.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

class CLogCsvWriter
{
public:
    CLogCsvWriter() = default;
    ~CLogCsvWriter();
    CLogCsvWriter(const CLogCsvWriter &) = delete;
    CLogCsvWriter &operator=(const CLogCsvWriter &) = delete;

    // Creates (or empties) the file and writes the header line, which is
    // given as GBK bytes without its line end.  False when the file cannot
    // be created or the header cannot be written; errorString() says why.
    bool open(const QString &path, const QByteArray &headerGbk);
    // Writes one row: its running number, then the fields.  False once a
    // write failed; later rows are refused.
    bool writeRow(const QStringList &fields);
    // Flushes and closes; false when the last bytes could not be written.
    bool close();
    // Gives the file up to a newer writer of the same path: closes it, and
    // a later discard() leaves the file alone.
    void release();
    // Closes the file for good and removes it (unless it was released):
    // every later row is refused, whichever thread writes it.
    void discard();

    bool isOpen() const;
    qint64 rowsWritten() const;
    QString path() const;
    QString errorString() const;

    // One line as the file holds it: each field escaped as a text cell
    // (CsvCell), in quotes, a quote inside a field doubled, the fields joined by commas, GBK, then CR LF.  A
    // character GBK cannot hold becomes "?".
    static QByteArray line(const QStringList &fields);
    // Text as GBK bytes, "?" for what GBK cannot hold.
    static QByteArray toGbk(const QString &text);

    // The fixed header lines (without line end), the same in every language:
    // number, time, user name, type, device, channel, remark for the client
    // log; number, time, user name, type, remark for a device's log.
    static QByteArray clientLogHeader();
    static QByteArray deviceLogHeader();

private:
    bool fail(const QString &why);

    mutable QMutex m_mutex;
    QFile m_file;
    qint64 m_rows = 0;
    bool m_failed = false;
    bool m_released = false;
    bool m_discarded = false;
    QString m_error;
};
