#include "testregistry.h"

#include "core/platform/crashhandler.h"

#include <QTest>
#include <cstring>

// The pieces of the crash handler that run without a crash.  The handler
// itself is watched from outside in tests/crashreport.
class tst_CrashText : public QObject
{
    Q_OBJECT

private slots:
    void crashText_data()
    {
        QTest::addColumn<qulonglong>("code");
        QTest::addColumn<qulonglong>("address");
        QTest::addColumn<qulonglong>("param");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("null write") << 11ULL << 0x401a2bULL << 0ULL
                                    << QByteArray("Exception Code:0xb\nException Address:0x401a2b\nParam:0x0");
        QTest::newRow("64-bit addresses in full")
            << 7ULL << 0x7f12deadbeefULL << 0xffffffffffffffffULL
            << QByteArray("Exception Code:0x7\nException Address:0x7f12deadbeef\nParam:0xffffffffffffffff");
    }
    void crashText()
    {
        QFETCH(qulonglong, code);
        QFETCH(qulonglong, address);
        QFETCH(qulonglong, param);
        QFETCH(QByteArray, text);
        char out[NSDumpFile::kCrashTextBytes];
        const std::size_t n = NSDumpFile::FormatCrashText(out, sizeof out, code, address, param);
        QCOMPARE(QByteArray(out), text);
        QCOMPARE(n, std::size_t(text.size()));
    }

    void crashTextIsCutToItsBuffer()
    {
        char out[20];
        std::memset(out, 'z', sizeof out);
        const std::size_t n = NSDumpFile::FormatCrashText(out, sizeof out, 11, 0x401a2b, 0);
        QCOMPARE(n, sizeof out - 1);
        QCOMPARE(QByteArray(out), QByteArray("Exception Code:0xb\n"));
    }

    void dumpPath_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("dump");
        QTest::newRow("beside the program") << "/opt/zorvik/Zorvik" << "/opt/zorvik/CrashDumpFile.dmp";
        QTest::newRow("root folder") << "/Zorvik" << "/CrashDumpFile.dmp";
        QTest::newRow("no folder, no dump") << "Zorvik" << "";
    }
    void dumpPath()
    {
        QFETCH(QString, program);
        QFETCH(QString, dump);
        QCOMPARE(NSDumpFile::dumpPathFor(program), dump);
    }
};

ZORVIK_TEST(tst_CrashText)
#include "tst_crashtext.moc"
