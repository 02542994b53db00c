/*
 * Checks the password and digest helpers from the bottom up: the block cipher against known
 * vectors and in its chained modes, then the hex text that EncryptStringEX() makes and
 * DecryptStringEX() reads back, then the QString wrappers, the hex converters and the MD5
 * variants. Output buffers are often filled with a marker character first, so the tests can tell a
 * refused call that wrote nothing from one that stopped halfway, and see whether a terminator was
 * written.
 */
#include "testregistry.h"

#include "core/blowfish.h"
#include "core/security.h"

#include <QTest>
#include <cstring>

namespace tst_security_cpp {

class tst_Security : public QObject
{
    Q_OBJECT

    static QByteArray encipherBlock(const QByteArray &key, const QByteArray &plain)
    {
        // The vectors are single 8-byte blocks, so neither a mode nor a starting chain block is
        // passed.
        const CBlowFish cipher(reinterpret_cast<const unsigned char *>(key.constData()), std::size_t(key.size()));
        QByteArray block = plain;
        cipher.Encrypt(reinterpret_cast<unsigned char *>(block.data()), std::size_t(block.size()));
        return block;
    }

private slots:
    // Published test vectors of the block cipher.
    void blowfishVectors_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("zero key, zero block")
            << QByteArray::fromHex("0000000000000000") << QByteArray::fromHex("0000000000000000")
            << QByteArray::fromHex("4EF997456198DD78");
        QTest::newRow("all ones")
            << QByteArray::fromHex("FFFFFFFFFFFFFFFF") << QByteArray::fromHex("FFFFFFFFFFFFFFFF")
            << QByteArray::fromHex("51866FD5B85ECB8A");
        QTest::newRow("mixed")
            << QByteArray::fromHex("0123456789ABCDEF") << QByteArray::fromHex("1111111111111111")
            << QByteArray::fromHex("61F9C3802281B096");
        // A key shorter than the key schedule is repeated to fill it, so one byte is a valid key.
        QTest::newRow("one-byte key cycles")
            << QByteArray::fromHex("F0") << QByteArray::fromHex("FEDCBA9876543210")
            << QByteArray::fromHex("F9AD597C49DB005E");
    }
    void blowfishVectors()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        QCOMPARE(encipherBlock(key, plain).toHex().toUpper(), cipher.toHex().toUpper());

        const CBlowFish fish(reinterpret_cast<const unsigned char *>(key.constData()), std::size_t(key.size()));
        QByteArray back = cipher;
        fish.Decrypt(reinterpret_cast<unsigned char *>(back.data()), std::size_t(back.size()));
        QCOMPARE(back, plain);
    }

    void chainedModesRoundTripAndPartialBlocksUntouched_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("ECB") << int(CBlowFish::ECB);
        QTest::newRow("CBC") << int(CBlowFish::CBC);
        QTest::newRow("CFB") << int(CBlowFish::CFB);
    }
    void chainedModesRoundTripAndPartialBlocksUntouched()
    {
        QFETCH(int, mode);
        const unsigned char key[] = "chain test key";
        // sizeof counts the literal's closing zero, so 1 is taken off to keep it out of the key.
        // The SBlock is the chain value that the first block is mixed with in CBC and CFB.
        const CBlowFish fish(key, sizeof key - 1, CBlowFish::SBlock(0x01020304, 0x05060708));
        // The same 16 bytes twice, or four 8-byte blocks of which the last two repeat the first
        // two. ECB repeats its output as well, which is why the comparison of the halves below
        // leaves it out.
        const QByteArray plain("sixteen byte txtsixteen byte txt");
        QByteArray data = plain;
        auto *p = reinterpret_cast<unsigned char *>(data.data());
        fish.Encrypt(p, std::size_t(data.size()), mode);
        QVERIFY(data != plain);
        if (mode != CBlowFish::ECB) // chained: equal plain blocks give different cipher blocks
            QVERIFY(data.left(16) != data.mid(16));
        // Works on the same object only if Decrypt() begins again with the initial chain block,
        // not with the one Encrypt() ended on.
        fish.Decrypt(p, std::size_t(data.size()), mode);
        QCOMPARE(data, plain);

        QByteArray odd("seven b");
        // 7 bytes do not fill an 8-byte block and stay as plain text, while the call reports
        // nothing. A caller has to pad its data first.
        fish.Encrypt(reinterpret_cast<unsigned char *>(odd.data()), 7, mode);
        QCOMPARE(odd, QByteArray("seven b"));
    }

    void encryptLengthsAndCase_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<int>("digits");
        // Padding adds at least one byte, so the text has (n / 8 + 1) blocks of 16 digits: 7 bytes
        // give 16, 8 bytes already 32, and 119 bytes 15 * 16 = 240.
        QTest::newRow("empty") << QByteArray() << 16;
        QTest::newRow("7 bytes") << QByteArray("1234567") << 16;
        QTest::newRow("8 bytes") << QByteArray("12345678") << 32;
        QTest::newRow("119 bytes") << QByteArray(119, 'p') << 240;
    }
    void encryptLengthsAndCase()
    {
        QFETCH(QByteArray, plain);
        QFETCH(int, digits);
        char out[kPasswordTextBufferSize];
        std::memset(out, 'x', sizeof out);
        QVERIFY(EncryptStringEX(plain.constData(), out));
        const QByteArray text(out);
        QCOMPARE(text.size(), digits);
        for (char c : text)
            QVERIFY2((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'), text.constData());
    }

    // A text that would not fit the 256-byte buffer is refused instead of
    // running past its end.
    void encryptRefusesWhatDoesNotFit()
    {
        char out[kPasswordTextBufferSize + 16];
        std::memset(out, '#', sizeof out);
        // 120 bytes need 16 blocks, or 256 digits, and the closing zero would be byte 257. That
        // makes 119 the longest text for this buffer.
        const QByteArray tooLong(120, 'p');
        QVERIFY(!EncryptStringEX(tooLong.constData(), out, kPasswordTextBufferSize));
        // The whole array must be untouched, the 256 bytes as well as the 16 behind them: a
        // refusal comes before the first write.
        for (char c : out)
            QCOMPARE(c, '#');
        char small[17];
        QVERIFY(!EncryptStringEX("", small, 16)); // 16 digits need a 17th byte for the zero
        QVERIFY(EncryptStringEX("", small, 17));
    }

    // Every text the encrypt side accepts must read back, also the 96-119
    // byte passwords that used to be stored but could never be read.
    void roundTripEveryAcceptedLength()
    {
        for (int n = 0; n <= 119; ++n) {
            QByteArray plain;
            // Gives printable characters from 0x21 to 0x7E and no zero, which would end the text
            // early. For n = 119 and i = 0 it is 0x21 + 119 % 94 = 0x3A.
            for (int i = 0; i < n; ++i)
                plain.append(char(0x21 + (i * 7 + n) % 94));
            char cipher[kPasswordTextBufferSize] = {};
            QVERIFY2(EncryptStringEX(plain.constData(), cipher), qPrintable(QString::number(n)));
            char back[kPasswordTextBufferSize];
            std::memset(back, 'x', sizeof back);
            QVERIFY2(DecryptStringEX(cipher, back), qPrintable(QString::number(n)));
            QCOMPARE(QByteArray(back), plain);
        }
    }

    void roundTripLocalText()
    {
        const QString password = QStringLiteral("管理员-pass-密码");
        const std::optional<QString> stored = encryptPasswordText(password);
        QVERIFY(stored);
        // The decrypt side refuses lower-case digits, so the stored text has to be upper case to
        // be readable again.
        QCOMPARE(stored->toUpper(), *stored);
        QCOMPARE(decryptPasswordText(*stored), std::optional<QString>(password));
    }

    void decryptRefusesBadText_data()
    {
        QTest::addColumn<QByteArray>("hex");
        char good[kPasswordTextBufferSize] = {};
        // "secret" fits in one block, so good holds 16 digits, and left(15) below cuts the last
        // one.
        EncryptStringEX("secret", good);
        QTest::newRow("lower case") << QByteArray(good).toLower();
        QTest::newRow("odd length") << QByteArray(good).left(15);
        QTest::newRow("not hex") << QByteArray("0123456789ABCDEG");
        // The digits are valid, but 14 of them make only 7 bytes.
        QTest::newRow("half a block") << QByteArray("0123456789ABCD");
        QTest::newRow("blank inside") << QByteArray("01234567 9ABCDEF");
    }
    void decryptRefusesBadText()
    {
        QFETCH(QByteArray, hex);
        char out[kPasswordTextBufferSize];
        std::memset(out, '#', sizeof out);
        QVERIFY(!DecryptStringEX(hex.constData(), out));
        QCOMPARE(out[0], '#');
        QVERIFY(!decryptPasswordText(QString::fromLatin1(hex)));
    }

    void decryptEmptyAndOutputBound()
    {
        char out[8] = {'#'};
        QVERIFY(DecryptStringEX("", out));
        QCOMPARE(out[0], '\0');

        char cipher[kPasswordTextBufferSize] = {};
        QVERIFY(EncryptStringEX("twelve bytes", cipher));
        char small[12];
        std::memset(small, '#', sizeof small);
        QVERIFY(!DecryptStringEX(cipher, small)); // 12 bytes and the zero do not fit
        QCOMPARE(small[0], '#');
        // 13 bytes are enough although the two decrypted blocks hold 16 with their padding: the
        // bound counts the text and its zero only.
        char exact[13];
        QVERIFY(DecryptStringEX(cipher, exact));
        QCOMPARE(QByteArray(exact), QByteArray("twelve bytes"));
    }

    void hexHelpers()
    {
        const unsigned char bytes[] = {0x00, 0x9F, 0xA0, 0xFF};
        char text[9] = "--------";
        // Converts 3 of the 4 bytes into 6 digits. The last two dashes stay, and the literal's own
        // zero ends the string for the comparison.
        QVERIFY(SC_TO_DC(bytes, text, 3));
        QCOMPARE(QByteArray(text), QByteArray("009FA0--")); // no terminator written
        unsigned char back[4] = {};
        QVERIFY(DC_TO_SC("009FA0FF", back, sizeof back));
        QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 4), QByteArray::fromHex("009FA0FF"));
        QVERIFY(!DC_TO_SC("009FA0FF00", back, sizeof back));
        QVERIFY(!DC_TO_SC("009fa0ff", back, sizeof back));
    }

    void md5Digests()
    {
        char out[10];
        std::memset(out, '#', sizeof out);
        MD5Encrypt(out, "abc");
        // Exactly 8 characters are written and no terminator, so a caller must bound the read or
        // add the zero itself.
        QCOMPARE(QByteArray(out, 8), QByteArray("LkM7s2Ht"));
        QCOMPARE(out[8], '#');

        char v2[40];
        MD5EncryptV2(v2, "abc", 3);
        QCOMPARE(QByteArray(v2), QByteArray("900150983CD24FB0D6963F7D28E17F72"));
        // Mode 0 gives the middle of the same digest in lower case: the 32 digits above without
        // the first 8 and the last 8.
        MD5EncryptV2(v2, "abc", 0);
        QCOMPARE(QByteArray(v2), QByteArray("3cd24fb0d6963f7d"));
        std::memset(v2, '#', sizeof v2);
        // A mode it does not know leaves the buffer as it was, so the result must not be read as
        // text.
        MD5EncryptV2(v2, "abc", 4);
        QCOMPARE(v2[0], '#');
    }
};

ZORVIK_TEST(tst_Security)

} // namespace tst_security_cpp
#include "tst_security.moc"
