/*
 * Checks a CSV writer at two levels: static functions that turn fields into bytes, and a writer
 * object that opens a file, adds rows, and closes the file or gives it up. The byte tests compare
 * whole lines, so quoting, encoding and line end are fixed together. The file tests go through
 * open, writeRow and close in that order, then read the result back from disk. Each test gets a
 * temporary folder of its own, which is why they can share the name x.csv.
 */
#include "testregistry.h"

#include "logs/clogcsvwriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace tst_clogcsvwriter_cpp {

// The CSV file of the log exports: GBK bytes, quoted fields, CR LF, numbered
// rows, and failures that are reported rather than swallowed.
class tst_CLogCsvWriter : public QObject
{
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;

    // A file that can't be opened gives a marker instead of empty bytes, so a failed comparison
    // tells a missing file from an empty one.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void line_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QStringList{"1", "2026-03-04 05:06:07", "admin"}
                               << QByteArray("\"1\",\"2026-03-04 05:06:07\",\"admin\"\r\n");
        QTest::newRow("quote doubled") << QStringList{"a\"b"} << QByteArray("\"a\"\"b\"\r\n");
        QTest::newRow("comma kept inside the quotes") << QStringList{"a,b", ""} << QByteArray("\"a,b\",\"\"\r\n");
        QTest::newRow("chinese as GBK") << QStringList{QString::fromUtf8("设备")}
                                        << QByteArray("\"\xC9\xE8\xB1\xB8\"\r\n");
        // U+1F600 takes two UTF-16 units in a QString, yet it must give one question mark, not
        // two.
        QTest::newRow("unmappable becomes ?") << QStringList{QString::fromUtf8("a\U0001F600b")}
                                              << QByteArray("\"a?b\"\r\n");
        QTest::newRow("no fields") << QStringList{} << QByteArray("\r\n");
    }
    void line()
    {
        QFETCH(QStringList, fields);
        QTEST(CLogCsvWriter::line(fields), "bytes");
    }

    // A character GBK cannot hold spoils nothing after it.
    void plainAfterUnmappable()
    {
        // The two calls belong together: the first meets a character it can't convert, the second
        // shows that nothing left over from it reaches the next line.
        QCOMPARE(CLogCsvWriter::line({QString::fromUtf8("\U0001F600")}), QByteArray("\"?\"\r\n"));
        QCOMPARE(CLogCsvWriter::line({QString::fromUtf8("设备"), "x"}), QByteArray("\"\xC9\xE8\xB1\xB8\",\"x\"\r\n"));
    }

    void headers()
    {
        const QByteArray client = CLogCsvWriter::clientLogHeader();
        // Fifteen characters of two bytes make 30, seven pairs of quotes 14 and six commas 6: 50
        // bytes, with no line end.
        QCOMPARE(client.size(), 50);
        QCOMPARE(client, QByteArray("\"\xD0\xF2\xBA\xC5\",\"\xCA\xB1\xBC\xE4\",\"\xD3\xC3\xBB\xA7\xC3\xFB\",\"\xC0\xE0\xD0\xCD\","
                                    "\"\xC9\xE8\xB1\xB8\",\"\xCD\xA8\xB5\xC0\",\"\xB1\xB8\xD7\xA2\""));
        // The ready-made header must equal what line() builds from the same names; only CR LF has
        // to be added, since the header carries none.
        QCOMPARE(CLogCsvWriter::line({QString::fromUtf8("序号"), QString::fromUtf8("时间"), QString::fromUtf8("用户名"),
                                      QString::fromUtf8("类型"), QString::fromUtf8("设备"), QString::fromUtf8("通道"),
                                      QString::fromUtf8("备注")}),
                 client + "\r\n");
        QCOMPARE(CLogCsvWriter::deviceLogHeader().size(), 36);
        QCOMPARE(CLogCsvWriter::line({QString::fromUtf8("序号"), QString::fromUtf8("时间"), QString::fromUtf8("用户名"),
                                      QString::fromUtf8("类型"), QString::fromUtf8("备注")}),
                 CLogCsvWriter::deviceLogHeader() + "\r\n");
    }

    void rowsAreNumberedByARunningCount()
    {
        const QString path = m_dir->filePath("x.csv");
        CLogCsvWriter writer;
        QVERIFY(writer.open(path, "\"h\""));
        // Callers pass just their own fields. The writer puts the running number in front, so the
        // single field a becomes "1","a".
        for (const char *text : {"a", "b", "c"})
            QVERIFY(writer.writeRow({QString::fromLatin1(text)}));
        QCOMPARE(writer.rowsWritten(), 3);
        QVERIFY(writer.close());
        QCOMPARE(read(path), QByteArray("\"h\"\r\n\"1\",\"a\"\r\n\"2\",\"b\"\r\n\"3\",\"c\"\r\n"));
    }

    void reopeningEmptiesTheFile()
    {
        const QString path = m_dir->filePath("x.csv");
        CLogCsvWriter writer;
        QVERIFY(writer.open(path, "\"h\""));
        QVERIFY(writer.writeRow({"a"}));
        // Opened again without a close between: the old row is gone and the numbering starts at 1
        // again.
        QVERIFY(writer.open(path, "\"h\""));
        QVERIFY(writer.writeRow({"b"}));
        QVERIFY(writer.close());
        QCOMPARE(read(path), QByteArray("\"h\"\r\n\"1\",\"b\"\r\n"));
    }

    void unwritableFolderIsReported()
    {
        // The folder "missing" doesn't exist and open() must not create it, so the failure leaves
        // neither a file nor a counted row.
        const QString path = m_dir->filePath("missing/x.csv");
        CLogCsvWriter writer;
        QVERIFY(!writer.open(path, "\"h\""));
        QVERIFY(writer.errorString().contains(path));
        QVERIFY(!writer.writeRow({"a"}));
        QCOMPARE(writer.rowsWritten(), 0);
        QVERIFY(!QFile::exists(path));
    }

    void fullDiskIsReported()
    {
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full here");
        CLogCsvWriter writer;
        // The header is flushed at once, so a device that takes no byte fails the open.
        QVERIFY(!writer.open("/dev/full", "\"h\""));
        QVERIFY(!writer.errorString().isEmpty());
    }

    // An export given up: its file goes and no row written after lands
    // anywhere; a file a newer writer took over stays.
    void discardRemovesTheFileAndRefusesLaterRows()
    {
        const QString path = m_dir->filePath("x.csv");
        CLogCsvWriter given;
        QVERIFY(given.open(path, "\"h\""));
        QVERIFY(given.writeRow({"a"}));
        given.discard();
        QVERIFY(!QFile::exists(path));
        QVERIFY(!given.writeRow({"b"}));
        QVERIFY(!QFile::exists(path));

        // release() lets go of the file without deleting it. After that the older writer has no
        // claim to the path, so its discard() must leave alone what the newer one has open there.
        CLogCsvWriter older;
        QVERIFY(older.open(path, "\"h\""));
        older.release();
        CLogCsvWriter newer;
        QVERIFY(newer.open(path, "\"h\""));
        older.discard();
        QVERIFY(!older.writeRow({"c"}));
        QVERIFY(newer.writeRow({"d"}));
        QVERIFY(newer.close());
        QCOMPARE(read(path), QByteArray("\"h\"\r\n\"1\",\"d\"\r\n"));
    }
};

ZORVIK_TEST(tst_CLogCsvWriter)

} // namespace tst_clogcsvwriter_cpp
#include "tst_clogcsvwriter.moc"
