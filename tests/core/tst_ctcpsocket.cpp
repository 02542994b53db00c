/*
 * Drives CTcpSocket against a real TCP server on the loopback address and checks what it sends,
 * how often it retries, what it logs and what it shows the user. A scripted server plays the
 * remote end, so each test picks the answers and then waits on the server's counters or on the
 * message box text. The server lives on the test's own thread and therefore answers only while a
 * waiting macro runs the event loop. The log folder and the message box outlive a socket, so both
 * are renewed before each test.
 */
#include "testregistry.h"

#include "core/ctcpsocket.h"
#include "core/ini/cmainini.h"
#include "shell/fancymessagebox.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace tst_ctcpsocket_cpp {

namespace {

constexpr int kWaitMs = 5000;

// Answers every chunk the client sends with the next line of a script (the
// last line repeats), and keeps what it heard.
class ScriptedServer : public QObject
{
public:
    // The list needs at least one answer, since an empty one would give index -1 on the first
    // chunk.
    explicit ScriptedServer(QStringList answers) : m_answers(std::move(answers))
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *peer = m_server.nextPendingConnection()) {
                ++connections;
                connect(peer, &QTcpSocket::readyRead, this, [this, peer] {
                    // An entry is whatever bytes had arrived, not a framed message, so the counts
                    // below rely on each short message arriving whole and on its own.
                    received << QString::fromLatin1(peer->readAll());
                    // The chunk is already stored, so its index is the size minus one. With three
                    // answers the fifth chunk gives min(4, 2) = 2, the last line. The index runs
                    // on across connections.
                    const int i = qMin(int(received.size()) - 1, int(m_answers.size()) - 1);
                    peer->write(m_answers.at(i).toLatin1() + "\n");
                });
                connect(peer, &QTcpSocket::disconnected, this, [this, peer] {
                    ++disconnections;
                    // The peer is still emitting this signal, so it may only be deleted once
                    // control is back in the event loop.
                    peer->deleteLater();
                });
            }
        });
    }
    // Port 0 lets the system pick a free port, so port() is meaningful only after this has
    // succeeded.
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString port() const { return QString::number(m_server.serverPort()); }

    QStringList received;
    int connections = 0;
    int disconnections = 0;

private:
    QTcpServer m_server;
    QStringList m_answers;
};

QString notice()
{
    return FancyMessageBox::Instance()->text();
}

QString readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, which lets callers poll for a log that does not
    // exist yet.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

class tst_CTcpSocket : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        CMainIni::setProgramDirOverride(m_dir->path());
        FancyMessageBox::Instance()->setText(QString());
    }
    void cleanup()
    {
        // The override is lifted before the folder goes, so the program folder never names a
        // deleted directory.
        CMainIni::setProgramDirOverride({});
        m_dir.reset();
    }

    void answers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("success");
        // A 1 counts only after the first character: "01" and "11" have one at index 1 and "ok1ok"
        // at index 2, while "1" and "10" have theirs at index 0 alone.
        QTest::newRow("single 1 fails") << "1" << false;
        QTest::newRow("two chars ending in 1") << "01" << true;
        QTest::newRow("1 first only") << "10" << false;
        QTest::newRow("1 inside") << "ok1ok" << true;
        QTest::newRow("11") << "11" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("zero") << "0" << false;
    }
    void answers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, success);
        QCOMPARE(CTcpSocket::isSuccessAnswer(answer), success);
    }

    void successfulUploadIsLoggedAndDisconnects()
    {
        ScriptedServer server({"01"});
        QVERIFY(server.listen());
        CTcpSocket socket("127.0.0.1", server.port(), "hello");
        socket.connecttcp();
        QTRY_COMPARE_WITH_TIMEOUT(server.disconnections, 1, kWaitMs);
        QCOMPARE(server.received, QStringList{"hello"});
        QCOMPARE(socket.sendCount(), 0);
        QCOMPARE(notice(), QString());

        QTRY_VERIFY_WITH_TIMEOUT(readFile(CTcpSocket::logFilePath()).contains("Result:01\n"), kWaitMs);
        // The anchors stretch the match over the whole file, so a second entry would fail it.
        static const QRegularExpression log(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\nMsg:hello\\nResult:01\\n$"));
        QVERIFY2(log.match(readFile(CTcpSocket::logFilePath())).hasMatch(),
                 qPrintable(readFile(CTcpSocket::logFilePath())));
    }

    void failedAnswersResendThreeTimes()
    {
        ScriptedServer server({"1"});
        QVERIFY(server.listen());
        CTcpSocket socket("127.0.0.1", server.port(), "report");
        socket.connecttcp();
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QString("Upload failed"), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(server.disconnections, 1, kWaitMs);
        // The first send and three resends; the fourth failed answer ends it.
        QCOMPARE(server.received, QStringList(4, "report"));
        const QString log = readFile(CTcpSocket::logFilePath());
        QCOMPARE(log.count("Msg:report\n"), 4);
        QCOMPARE(log.count("Result:1\n"), 4);
    }

    void lateSuccessResetsTheCount()
    {
        // "x1" is a success by its second character, so the third send ends the run and the count
        // returns to 0.
        ScriptedServer server({"0", "0", "x1"});
        QVERIFY(server.listen());
        CTcpSocket socket("127.0.0.1", server.port(), "again");
        socket.connecttcp();
        QTRY_COMPARE_WITH_TIMEOUT(server.disconnections, 1, kWaitMs);
        QCOMPARE(server.received.size(), 3);
        QCOMPARE(socket.sendCount(), 0);
        QCOMPARE(notice(), QString());
    }

    void refusedConnectionReconnectsThreeTimes()
    {
        // A port that was just free refuses.
        QString port;
        {
            // The inner scope closes the probe before the socket connects; a probe still listening
            // would accept the connection.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = QString::number(probe.serverPort());
        }
        CTcpSocket socket("127.0.0.1", port, "nobody");
        socket.connecttcp();
        QTRY_COMPARE_WITH_TIMEOUT(notice(), QString("Connect failed"), kWaitMs);
        QCOMPARE(socket.linkCount(), 3);
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(!QFile::exists(CTcpSocket::logFilePath()));
    }

    void reconnectLogAppends()
    {
        QVERIFY(QDir(m_dir->path()).mkdir("ErrorLog"));
        write_reconnectlog("first;");
        write_reconnectlog("second");
        const QString text = readFile(m_dir->path() + "/ErrorLog/cgloballog.txt");
        // The two entries follow each other with no line break; the semicolon comes from the
        // caller's own text.
        static const QRegularExpression format(
            QStringLiteral("^\\d{8} \\d\\d:\\d\\d:\\d\\dfirst;\\d{8} \\d\\d:\\d\\d:\\d\\dsecond$"));
        QVERIFY2(format.match(text).hasMatch(), qPrintable(text));
    }

    void reconnectLogNeedsItsFolder()
    {
        write_reconnectlog("lost");
        QVERIFY(!QDir(m_dir->path() + "/ErrorLog").exists());
    }
};

ZORVIK_TEST(tst_CTcpSocket)

} // namespace tst_ctcpsocket_cpp
#include "tst_ctcpsocket.moc"
