/*
 * Drives one upload through the signals of a QTcpSocket. connecttcp() starts the connection,
 * connectedSlot() sends the message, and dataReceived() judges the answer and either closes the
 * connection or sends again. Socket errors arrive in displayError(), which queues another
 * connecttcp(). Two counters bound the retries: sendcount starts over with each connection
 * attempt, while linkcount is never reset. write_reconnectlog() stands apart from the class and
 * appends to a different log.
 */
#include "ctcpsocket.h"

#include "core/ini/cmainini.h"
#include "core/localtext.h"
#include "shell/fancymessagebox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTextStream>
#include <cstdio>
#include <cstring>

CTcpSocket::CTcpSocket(const QString &ip, const QString &port, const QString &msg, QObject *parent)
    : QObject(parent), m_pSocket(std::make_unique<QTcpSocket>()), m_ip(ip), m_port(port), m_msg(msg)
{
    connect(m_pSocket.get(), &QTcpSocket::connected, this, &CTcpSocket::connectedSlot);
    connect(m_pSocket.get(), &QTcpSocket::disconnected, this, &CTcpSocket::disconnectedSlot);
    connect(m_pSocket.get(), &QTcpSocket::readyRead, this, &CTcpSocket::dataReceived);
    connect(m_pSocket.get(), &QTcpSocket::errorOccurred, this, &CTcpSocket::displayError);
}

CTcpSocket::~CTcpSocket()
{
    // No more slots once the object is going.
    m_pSocket->disconnect(this);
    // Closes at once and discards unsent data, where disconnectFromHost() would first try to write
    // it out.
    m_pSocket->abort();
}

QAbstractSocket::SocketState CTcpSocket::state() const
{
    return m_pSocket->state();
}

QString CTcpSocket::logFilePath()
{
    return CMainIni::programDir() + QStringLiteral("/UploadLog/Log.txt");
}

bool CTcpSocket::isSuccessAnswer(const QString &answer)
{
    // The search starts at index 1, so "01" and "11" succeed, while "1" and "10" fail; an empty
    // answer gives -1 and fails too.
    return answer.indexOf(QLatin1Char('1'), 1) > 0;
}

void CTcpSocket::connecttcp()
{
    sendcount = 0;
    bool ok = false;
    const quint16 port = m_port.toUShort(&ok, 10);
    if (!ok)
        qWarning("CTcpSocket: port \"%s\" is not a number", qPrintable(m_port));
    m_pSocket->connectToHost(m_ip, port, QIODevice::ReadWrite);
}

void CTcpSocket::disconnecttcp()
{
    m_pSocket->disconnectFromHost();
}

void CTcpSocket::appendLog(const QString &lines)
{
    QDir().mkpath(CMainIni::programDir() + QStringLiteral("/UploadLog"));
    QFile file(logFilePath());
    if (!file.open(QIODevice::Append | QIODevice::ReadWrite | QIODevice::Text)) {
        FancyMessageBox::showMessage(tr("Can not creat log.txt!"));
        return;
    }
    // Declared after the file, so it is destroyed first and flushes its text while the file is
    // still open.
    QTextStream out(&file);
    out << lines;
}

void CTcpSocket::sendmessage(const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    // Latin-1 takes one byte per QChar, which is why the byte count can be compared with the
    // text's length.
    if (m_pSocket->write(bytes) != text.size()) {
        FancyMessageBox::showMessage(tr("Send failed !"));
        return;
    }
    appendLog(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(":\n")
              + QStringLiteral("Msg:") + text + QLatin1Char('\n'));
}

void CTcpSocket::connectedSlot()
{
    sendmessage(m_msg);
}

void CTcpSocket::disconnectedSlot()
{
}

void CTcpSocket::dataReceived()
{
    QString answer;
    // Each pass overwrites the answer, so only the last line read is judged and logged.
    while (m_pSocket->bytesAvailable() > 0)
        answer = QString::fromLatin1(m_pSocket->readLine());
    while (answer.endsWith(QLatin1Char('\n')) || answer.endsWith(QLatin1Char('\r')))
        answer.chop(1);

    if (isSuccessAnswer(answer)) {
        sendcount = 0;
        // sendcount is 0 at the first answer, so failed answers one to three each cause a resend
        // and the fourth gives up: four sends in all on one connection.
        disconnecttcp();
    } else if (sendcount > kMaxResends - 1) {
        disconnecttcp();
        FancyMessageBox::showMessage(tr("Upload failed"));
    } else {
        sendmessage(m_msg);
        ++sendcount;
    }
    // Written after the decision, so on a resend the new "Msg:" entry stands in the log before the
    // "Result:" that caused it.
    appendLog(QStringLiteral("Result:") + answer + QLatin1Char('\n'));
}

void CTcpSocket::displayError(QAbstractSocket::SocketError)
{
    // The first three errors each queue a new attempt; the fourth shows the notice and ends the
    // retries.
    if (linkcount > kMaxReconnects - 1) {
        FancyMessageBox::showMessage(tr("Connect failed"));
        return;
    }
    ++linkcount;
    // The socket may not take a new connection from inside its own error
    // report, so the attempt is made from the event loop.
    QMetaObject::invokeMethod(this, &CTcpSocket::connecttcp, Qt::QueuedConnection);
}

void write_reconnectlog(const char *message)
{
    const QByteArray path = QFile::encodeName(CMainIni::programDir() + QStringLiteral("//ErrorLog/cgloballog.txt"));
    std::FILE *file = std::fopen(path.constData(), "a+");
    if (!file)
        return;
    const QByteArray stamp =
        LocalText::toLocal8(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd hh:mm:ss")));
    std::fwrite(stamp.constData(), 1, size_t(stamp.size()), file);
    // A null message leaves just the time stamp in the file.
    if (message)
        std::fwrite(message, 1, std::strlen(message), file);
    std::fclose(file);
}
