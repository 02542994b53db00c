// Sends one text message to a TCP server, waits for its acknowledgement and
// retries a few times, keeping a record of what was sent and heard in
// <program folder>/UploadLog/Log.txt.  Failures reach the operator as notices.
//
// Answers: a line with "1" anywhere after its first character is success;
// anything else is a failure and the message is sent again, at most three
// times.  A connection that fails is tried again at most three times over the
// object's life.
#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QString>
#include <memory>

class QTcpSocket;

class CTcpSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxReconnects = 3;
    static constexpr int kMaxResends = 3;

    CTcpSocket(const QString &ip, const QString &port, const QString &msg, QObject *parent = nullptr);
    ~CTcpSocket() override;

    void connecttcp();
    void disconnecttcp();
    void sendmessage(const QString &text);

    int linkCount() const { return linkcount; }
    int sendCount() const { return sendcount; }
    QAbstractSocket::SocketState state() const;

    // True when the answer line acknowledges the upload.
    static bool isSuccessAnswer(const QString &answer);
    static QString logFilePath();

signals:
    void reciveMsg(QString msg);
    void connectSucess();

private slots:
    void connectedSlot();
    void disconnectedSlot();
    void dataReceived();
    void displayError(QAbstractSocket::SocketError error);

private:
    void appendLog(const QString &lines);

    std::unique_ptr<QTcpSocket> m_pSocket;
    QString m_ip;
    QString m_port;
    QString m_msg;
    int linkcount = 0;
    int sendcount = 0;
};

// Appends the local time ("yyyyMMdd hh:mm:ss") and message, with nothing
// between and no line end, to <program folder>//ErrorLog/cgloballog.txt.
// The folder is not created: without it nothing is written.
void write_reconnectlog(const char *message);
