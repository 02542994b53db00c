/*
 * Checks the conversions between QString and local 8-bit text, the fixed-size text fields built on
 * them, and the folder names made from user names. Most tests are table-driven: Qt Test calls the
 * _data slot first and then runs the matching slot once per row, which fetches its columns by name
 * and type. Fields are written with writeField() and read back with readField(), while guard bytes
 * and zero fill are checked on the raw buffer.
 */
#include "testregistry.h"
#include "core/threadjoin.h"

#include "core/localtext.h"
#include "core/userpath.h"

#include <QTest>
#include <QThread>
#include <atomic>

namespace tst_localtext_cpp {

class tst_LocalText : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QString("Camera 01");
        QTest::newRow("cjk") << QString::fromUtf8("前门摄像机");
        QTest::newRow("four-byte") << QString::fromUtf8("𠀀 rare");
        QTest::newRow("empty") << QString();
    }
    void roundTrip()
    {
        QFETCH(QString, text);
        QCOMPARE(LocalText::fromLocal8(LocalText::toLocal8(text)), text);
    }

    void cjkIsTwoBytes()
    {
        QCOMPARE(LocalText::toLocal8(QString::fromUtf8("中文")).size(), 4);
    }

    void writeField_data()
    {
        // With a terminator one byte of the field is reserved, so a fieldSize of 4 leaves 3 bytes
        // for text; without it all 4 may be used.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fieldSize");
        QTest::addColumn<bool>("terminator");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << QString("abc") << 8 << true << QString("abc");
        QTest::newRow("cut ascii keeps terminator") << QString("abcdefgh") << 4 << true << QString("abc");
        QTest::newRow("cut ascii whole field") << QString("abcdefgh") << 4 << false << QString("abcd");
        // "a中文": a=1 byte, each CJK 2 bytes; 4 bytes of room fit "a中" only
        QTest::newRow("never splits a character") << QString::fromUtf8("a中文") << 5 << true << QString::fromUtf8("a中");
        // Of the 3 bytes of room the first character takes 2. The odd one becomes zero rather than
        // half of the second character.
        QTest::newRow("odd room") << QString::fromUtf8("中文") << 4 << true << QString::fromUtf8("中");
        QTest::newRow("four-byte char not split") << QString::fromUtf8("a𠀀") << 4 << true << QString("a");
        QTest::newRow("embedded nul ends text") << QString("ab") + QChar(0) + "cd" << 8 << true << QString("ab");
    }
    void writeField()
    {
        QFETCH(QString, text);
        QFETCH(int, fieldSize);
        QFETCH(bool, terminator);
        QFETCH(QString, expected);
        QByteArray field(fieldSize + 4, '\x7f'); // guard bytes after the field
        LocalText::writeField(field.data(), fieldSize, text, terminator);
        QCOMPARE(LocalText::readField(field.constData(), fieldSize), expected);
        QVERIFY(field.mid(fieldSize) == QByteArray(4, '\x7f'));
        // Zero-filled after the text.
        const int used = int(LocalText::toLocal8(expected).size());
        // Old bytes must not survive behind the text: for "abc" in a field of 8, the last 5 bytes
        // have to be zero.
        QCOMPARE(field.mid(used, fieldSize - used), QByteArray(fieldSize - used, '\0'));
    }

    void readFieldWithoutTerminatorStopsAtEnd()
    {
        const char field[4] = {'a', 'b', 'c', 'd'};
        // No size is passed and there is no zero to stop at, so the bound has to come from the
        // array itself.
        QCOMPARE(LocalText::readField(field), QString("abcd"));
    }

    // The converters are kept per thread and reused: a text that ends in the
    // middle of a character must not leave anything behind for the next one.
    void textsOneAfterAnother_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("expected");
        const QByteArray zhong("\xd6\xd0"); // U+4E2D in GB18030
        // \xd6 alone is the first half of a pair. Were it kept, the next text \xd6\xd0 would be
        // read as \xd6\xd6 and a stray \xd0.
        QTest::newRow("after a cut two-byte character") << QByteArray("a\xd6") << zhong << QString::fromUtf8("中");
        QTest::newRow("after a cut four-byte character")
            << QByteArray("\x95\x32\x82") << zhong + "b" << QString::fromUtf8("中b");
        QTest::newRow("ascii after cjk") << zhong << QByteArray("Cam 1") << QString("Cam 1");
    }
    void textsOneAfterAnother()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, text);
        QFETCH(QString, expected);
        (void)LocalText::fromLocal8(before);
        QCOMPARE(LocalText::readField(text.constData(), text.size()), expected);
        QCOMPARE(LocalText::toLocal8(QString::fromUtf8("中")), QByteArray("\xd6\xd0"));
    }

    void textsOnSeveralThreads()
    {
        const QString name = QString::fromUtf8("前门摄像机 %1");
        // QVERIFY and QCOMPARE return only from the function they stand in, so the workers just
        // count mismatches, atomically, and the test thread judges the sum after joining them.
        std::atomic_int wrong{0};
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // t is captured by value because the loop changes it while earlier threads run. The
            // numbers do not overlap: thread 3 uses 30000 to 31999.
            threads << QThread::create([&, t] {
                for (int i = 0; i < 2000; ++i) {
                    const QString text = name.arg(t * 10000 + i);
                    if (LocalText::fromLocal8(LocalText::toLocal8(text)) != text)
                        ++wrong;
                }
            });
            // Done before start(), while the thread cannot have ended yet.
            ThreadJoin::announceEnd(threads.last());
            threads.last()->start();
        }
        for (QThread *thread : threads) {
            QVERIFY(ThreadJoin::wait(thread, QDeadlineTimer(30000)));
            delete thread;
        }
        QCOMPARE(wrong.load(), 0);
    }

    void namedCodecs()
    {
        const QString name = QString::fromUtf8("监控");
        QCOMPARE(LocalText::decode(LocalText::encode(name, "GB2312"), "GB2312"), name);
        QCOMPARE(LocalText::decode(QByteArray("\xe9"), "ISO-8859-1"), QString(QChar(0xe9)));
    }

    void userFolderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "admin" << "admin";
        QTest::newRow("cjk") << QString::fromUtf8("张三") << QString::fromUtf8("张三");
        QTest::newRow("spaces and dots inside") << "a.b c" << "a.b c";
        QTest::newRow("slash") << "a/b" << "a%2Fb";
        // Dots are escaped only when the whole name is "." or "..", which would point at an
        // existing folder; "a.b c" keeps its dot.
        QTest::newRow("dot dot") << ".." << "%2E%2E";
        QTest::newRow("dot") << "." << "%2E";
        // '%' itself becomes %25; otherwise this name and "a/b" would both end up as a%2Fb.
        QTest::newRow("percent escaped so names never collide") << "a%2Fb" << "a%252Fb";
        QTest::newRow("backslash") << "a\\b" << "a%5Cb";
        QTest::newRow("empty") << "" << "%";
    }
    void userFolderNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(UserPath::safeFolderName(name), folder);
    }
};

ZORVIK_TEST(tst_LocalText)

} // namespace tst_localtext_cpp
#include "tst_localtext.moc"
