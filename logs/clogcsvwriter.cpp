/*
 * Turns rows into quoted GBK lines and appends them to one file. open() resets the state and
 * writes the header, writeRow() numbers and writes each row, and close() flushes and gives the
 * final verdict. The first failure closes the file and sticks in m_failed until the next open(),
 * so a caller may check the result once at the end. Each public call on the file takes m_mutex,
 * while the static encoding functions touch no member.
 */
#include "clogcsvwriter.h"

#include "core/csvcell.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QStringEncoder>

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr char kUnmappable = '?';

QString tr(const char *text)
{
    // The class is no QObject and has no tr() of its own, so the translation context is named
    // here.
    return QCoreApplication::translate("CLogCsvWriter", text);
}

} // namespace

CLogCsvWriter::~CLogCsvWriter()
{
    close();
}

QByteArray CLogCsvWriter::toGbk(const QString &text)
{
    // One converter per thread: making one costs more than a row.
    thread_local QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    // The 0x1A test is needed as well because some converters put that substitute byte in place of
    // an unknown character without reporting an error.
    if (!encoder.hasError() && !bytes.contains('\x1a'))
        return bytes;
    // A converter that met an error stays unusable: the next text gets a new one.
    encoder = QStringEncoder("GBK");
    // Something GBK cannot hold: encode character by character so only that
    // character turns into "?".
    bytes.clear();
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is one character in two units and must be encoded together: "a", an
        // emoji and "b" come out as "a?b", with one "?" for the pair.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView one = QStringView(text).mid(i, n);
        QStringEncoder single("GBK");
        const QByteArray encoded = single.encode(one);
        // A real 0x1A in the text is kept; only one that the converter put in for another
        // character counts as a substitute.
        const bool substituted = encoded == QByteArray(1, '\x1a') && one != QStringView(u"\x1a");
        bytes += single.hasError() || encoded.isEmpty() || substituted ? QByteArray(1, kUnmappable) : encoded;
        i += n;
    }
    return bytes;
}

QByteArray CLogCsvWriter::line(const QStringList &fields)
{
    // The whole line is encoded at once; quotes and commas are ASCII in GBK.
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        // A spreadsheet reads every cell as text, never as a formula.
        QString field = CsvCell::escape(fields.at(i));
        // Quotes are doubled after the escape, so that whatever it adds is quoted too: say "hi" is
        // written as "say ""hi""".
        text += QLatin1Char('"') + field.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
    }
    return toGbk(text) + kLineEnd;
}

QByteArray CLogCsvWriter::clientLogHeader()
{
    // These bytes are GBK already and must not go through toGbk(). The seven columns match the
    // running number plus the six fields of CClientLogExport::rowFields().
    return QByteArrayLiteral("\"\xD0\xF2\xBA\xC5\",\"\xCA\xB1\xBC\xE4\",\"\xD3\xC3\xBB\xA7\xC3\xFB\",\"\xC0\xE0\xD0\xCD\","
                             "\"\xC9\xE8\xB1\xB8\",\"\xCD\xA8\xB5\xC0\",\"\xB1\xB8\xD7\xA2\"");
}

QByteArray CLogCsvWriter::deviceLogHeader()
{
    return QByteArrayLiteral("\"\xD0\xF2\xBA\xC5\",\"\xCA\xB1\xBC\xE4\",\"\xD3\xC3\xBB\xA7\xC3\xFB\",\"\xC0\xE0\xD0\xCD\","
                             "\"\xB1\xB8\xD7\xA2\"");
}

// Called with m_mutex held, so it must not lock again: the mutex is not recursive.
bool CLogCsvWriter::fail(const QString &why)
{
    m_failed = true;
    m_error = why;
    return false;
}

bool CLogCsvWriter::open(const QString &path, const QByteArray &headerGbk)
{
    QMutexLocker lock(&m_mutex);
    if (m_file.isOpen())
        m_file.close();
    m_rows = 0;
    m_failed = false;
    m_released = false;
    m_discarded = false;
    m_error.clear();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(tr("Can not create %1: %2").arg(path, m_file.errorString()));
    const QByteArray header = headerGbk + kLineEnd;
    // The flush brings a full or read-only disk to light here, before any row is produced.
    if (m_file.write(header) != header.size() || !m_file.flush()) {
        // The message is built before close(), which resets the file's error text.
        const QString why = tr("Can not write %1: %2").arg(path, m_file.errorString());
        m_file.close();
        return fail(why);
    }
    return true;
}

bool CLogCsvWriter::writeRow(const QStringList &fields)
{
    QMutexLocker lock(&m_mutex);
    if (m_failed || m_discarded || !m_file.isOpen())
        return false;
    QStringList numbered;
    numbered.reserve(fields.size() + 1);
    // m_rows grows only after a successful write, so the numbers have no gaps: with 4 rows written
    // the next one is "5".
    numbered << QString::number(m_rows + 1);
    numbered << fields;
    const QByteArray bytes = line(numbered);
    if (m_file.write(bytes) != bytes.size()) {
        const QString why = tr("Can not write %1: %2").arg(m_file.fileName(), m_file.errorString());
        m_file.close();
        return fail(why);
    }
    ++m_rows;
    return true;
}

bool CLogCsvWriter::close()
{
    QMutexLocker lock(&m_mutex);
    // A second close, or one after a failed row, repeats the stored outcome.
    if (!m_file.isOpen())
        return !m_failed;
    const bool flushed = m_file.flush();
    const QString why = m_file.errorString();
    m_file.close();
    if (!flushed)
        return fail(tr("Can not write %1: %2").arg(m_file.fileName(), why));
    return !m_failed;
}

void CLogCsvWriter::release()
{
    QMutexLocker lock(&m_mutex);
    m_released = true;
    m_file.close();
}

void CLogCsvWriter::discard()
{
    QMutexLocker lock(&m_mutex);
    m_discarded = true;
    m_file.close();
    // After release() a newer writer may own the path, and removing it would delete that writer's
    // file. The name is empty when open() was never called.
    if (!m_released && !m_file.fileName().isEmpty())
        m_file.remove();
}

bool CLogCsvWriter::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.isOpen();
}

qint64 CLogCsvWriter::rowsWritten() const
{
    QMutexLocker lock(&m_mutex);
    return m_rows;
}

QString CLogCsvWriter::path() const
{
    QMutexLocker lock(&m_mutex);
    return m_file.fileName();
}

QString CLogCsvWriter::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}
