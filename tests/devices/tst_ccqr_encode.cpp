/*
 * Encodes texts with CCQR_Encode and checks the module matrix by its side length, by the fixed
 * patterns of a QR Code, and by drawing it as a picture that the external zbarimg program reads.
 * EncodeData takes level, version, permission to raise the version, mask, text and length, and
 * leaves its result in the public members of the encoder. Several tests call it again on the same
 * object to check that a refused call keeps the previous symbol.
 */
#include "testregistry.h"

#include "devices/qrcode/ccqr_encode.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

namespace tst_ccqr_encode_cpp {

namespace {

// The symbol drawn as the pages draw it: module (column, row) at pixel
// (5 + 5 column, 5 + 5 row), a white border around.
QImage picture(const CCQR_Encode &qr)
{
    // Five pixels per module plus a border of five on each side: 21 modules give 5 x 21 + 10 = 115
    // pixels.
    const int n = qr.m_nSymbleSize;
    QImage image(5 * n + 10, 5 * n + 10, QImage::Format_RGB888);
    image.fill(Qt::white);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            // Pixels 5 to 9 give module 0. Pixels 0 to 4 give -1 and, with 21 modules, pixels 110
            // to 114 give 21; the range test must come before the matrix is read, and it keeps
            // both borders white.
            const int column = x / 5 - 1, row = y / 5 - 1;
            if (column >= 0 && column < n && row >= 0 && row < n && qr.m_byModuleData[column][row])
                image.setPixel(x, y, qRgb(0, 0, 0));
        }
    return image;
}

// The text of a picture's QR Code; a null string when the reader is missing.
QString readBack(const QImage &image)
{
    const QString zbar = QStandardPaths::findExecutable("zbarimg");
    QTemporaryDir dir;
    if (zbar.isEmpty() || !image.save(dir.path() + "/code.png"))
        return QString();
    // Declared after the folder and so destroyed before it: after a timeout the reader is ended
    // before its picture is deleted.
    QProcess p;
    p.start(zbar, {"--raw", "-q", dir.path() + "/code.png"});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

} // namespace

class tst_CCQR_Encode : public QObject
{
    Q_OBJECT

private slots:
    // The texts sit near the limits of a version. At level 1 version 1 holds 20 alphanumeric
    // characters but 14 bytes, so 20 capitals fit into side 21 while 16 lower-case letters need
    // side 25. Level 3 spends more modules on correction than level 0, so 30 letters grow from 25
    // to 33.
    void symbolSizes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("side");
        QTest::newRow("20 capitals stay alphanumeric") << QByteArray("ABCDEFGHIJKLMNOPQRST") << 1 << 21;
        QTest::newRow("20 digits") << QByteArray("12345678901234567890") << 1 << 21;
        QTest::newRow("a UUID") << QByteArray("11111111-2222-3333-4444-555555555555") << 1 << 25;
        QTest::newRow("16 lower-case letters: 8-bit") << QByteArray(16, 'k') << 1 << 25;
        QTest::newRow("case kept: lower-case is not folded") << QByteArray("abcdefghijklmnopqrst") << 1 << 25;
        QTest::newRow("63 lower-case letters") << QByteArray(63, 'k') << 1 << 37;
        QTest::newRow("30 letters at L") << QByteArray(30, 'k') << 0 << 25;
        QTest::newRow("30 letters at H") << QByteArray(30, 'k') << 3 << 33;
    }
    void symbolSizes()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, level);
        QFETCH(int, side);
        CCQR_Encode qr;
        // Version 0 lets the encoder pick the smallest that fits, mask -1 leaves the mask to it,
        // and length 0 reads up to the terminating zero.
        QVERIFY(qr.EncodeData(level, 0, true, -1, text.constData(), 0));
        QCOMPARE(qr.m_nSymbleSize, side);
        QCOMPARE(qr.m_nSymbleSize, 4 * qr.m_nVersion + 17);
    }

    // The first index is the column: the format information runs down
    // column 8 below the top-left finder and along row 8 beside it, and the
    // dark module sits at column 8, row 4 x version + 9.
    void matrixIsColumnThenRow()
    {
        CCQR_Encode qr;
        QVERIFY(qr.EncodeData(1, 0, true, -1, "HELLO WORLD", 0));
        const int n = qr.m_nSymbleSize;
        QCOMPARE(n, 21);
        // For version 1 the row is 4 x 1 + 9 = 13, the same as n - 8 = 21 - 8.
        QVERIFY(qr.m_byModuleData[8][n - 8] != 0);
        // The finder's corners: dark at (0,0), (6,0), (0,6); the separator light.
        QVERIFY(qr.m_byModuleData[0][0] && qr.m_byModuleData[6][0] && qr.m_byModuleData[0][6]);
        QVERIFY(!qr.m_byModuleData[7][0] && !qr.m_byModuleData[0][7]);
        // The timing pattern: row 6 alternates along the columns.
        for (int column = 8; column < n - 8; ++column)
            QCOMPARE(qr.m_byModuleData[column][6] != 0, column % 2 == 0);
    }

    void readsBack_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("UUID") << QByteArray("11111111-2222-3333-4444-555555555555");
        QTest::newRow("mixed case") << QByteArray("Zorvik-p2p-AB12cd");
        QTest::newRow("capitals") << QByteArray("ABCDEFGHIJKLMNOPQRST");
    }
    void readsBack()
    {
        QFETCH(QByteArray, text);
        // Skipped here because readBack would otherwise return a null string, which would look
        // like a wrongly encoded symbol.
        if (QStandardPaths::findExecutable("zbarimg").isEmpty())
            QSKIP("zbarimg is not installed");
        CCQR_Encode qr;
        QVERIFY(qr.EncodeData(1, 0, true, -1, text.constData(), 0));
        QCOMPARE(readBack(picture(qr)), QString::fromLatin1(text));
    }

    void versionsAndLengths()
    {
        CCQR_Encode qr;
        // A larger version than needed is kept.
        QVERIFY(qr.EncodeData(1, 3, false, -1, "ABC", 0));
        // Version 3 has side 4 x 3 + 17 = 29, though "ABC" would fit into 21.
        QCOMPARE(qr.m_nSymbleSize, 29);
        // A version too small is raised only with the extension.
        QVERIFY(qr.EncodeData(1, 1, true, -1, QByteArray(30, 'k').constData(), 0));
        QCOMPARE(qr.m_nSymbleSize, 29);
        const CCQR_Encode before = qr;
        QVERIFY(!qr.EncodeData(1, 1, false, -1, QByteArray(30, 'k').constData(), 0));
        QCOMPARE(qr.m_nSymbleSize, 29);
        QVERIFY(std::memcmp(qr.m_byModuleData, before.m_byModuleData, sizeof qr.m_byModuleData) == 0);
        // A length takes that many bytes and stops at a zero among them.
        CCQR_Encode three, cut;
        QVERIFY(three.EncodeData(1, 0, true, -1, "abc", 0));
        QVERIFY(cut.EncodeData(1, 0, true, -1, "abcdef", 3));
        QVERIFY(std::memcmp(three.m_byModuleData, cut.m_byModuleData, sizeof cut.m_byModuleData) == 0);
        // Seven bytes cover "abc", the zero and "def"; the symbol must equal that of "abc" alone.
        QVERIFY(cut.EncodeData(1, 0, true, -1, "abc\0def", 7));
        QVERIFY(std::memcmp(three.m_byModuleData, cut.m_byModuleData, sizeof cut.m_byModuleData) == 0);
    }

    // Each row spoils one argument. Levels end at 3 and versions at 40, and a fixed mask is
    // refused where -1 is accepted. The empty text still passes a valid pointer; the null pointer
    // is tried separately.
    void failureLeavesTheLastSymbol_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("mask");
        QTest::newRow("empty text") << QByteArray() << 1 << 0 << -1;
        QTest::newRow("too long for version 40") << QByteArray(3000, 'k') << 1 << 0 << -1;
        QTest::newRow("bad level") << QByteArray("ABC") << 4 << 0 << -1;
        QTest::newRow("bad version") << QByteArray("ABC") << 1 << 41 << -1;
        QTest::newRow("a mask of its own") << QByteArray("ABC") << 1 << 0 << 3;
    }
    void failureLeavesTheLastSymbol()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, level);
        QFETCH(int, version);
        QFETCH(int, mask);
        auto qr = std::make_unique<CCQR_Encode>();
        QVERIFY(qr->EncodeData(1, 0, true, -1, "11111111-2222-3333-4444-555555555555", 0));
        QCOMPARE(qr->m_nSymbleSize, 25);
        const auto before = std::make_unique<CCQR_Encode>(*qr);
        QVERIFY(!qr->EncodeData(level, version, true, mask, text.constData(), 0));
        QCOMPARE(qr->m_nSymbleSize, 25);
        // Compares the whole array, so a change to modules outside the 25 x 25 symbol would be
        // noticed as well.
        QVERIFY(std::memcmp(qr->m_byModuleData, before->m_byModuleData, sizeof qr->m_byModuleData) == 0);
        QVERIFY(!qr->EncodeData(1, 0, true, -1, nullptr, 0));
        QCOMPARE(qr->m_nSymbleSize, 25);
    }
};

ZORVIK_TEST(tst_CCQR_Encode)

} // namespace tst_ccqr_encode_cpp
#include "tst_ccqr_encode.moc"
