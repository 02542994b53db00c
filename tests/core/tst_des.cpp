/*
 * Tests DES at two levels: single blocks through Des::cipherBlock, where the caller picks
 * direction and bit order, and whole buffers through DesEncrypt and DesDecrypt. Known answers in
 * the standard bit order vouch for the tables, and the buffer functions are then compared with
 * single blocks in the LsbFirst order. The other tests cover padding, key lengths, the two-key
 * triple form, refused arguments and properties that follow from the structure of DES. Buffers are
 * handled block by block without chaining, and the output must have room for the length rounded up
 * to 8.
 */
#include "testregistry.h"

#include "core/des.h"

#include <QByteArray>
#include <QTest>

namespace tst_des_cpp {

namespace {

QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

QByteArray blockOf(const QByteArray &in, const QByteArray &key, bool decrypt, Des::BitOrder order)
{
    // The block routine gets bare pointers without lengths, so both the input and the key must
    // hold at least 8 bytes.
    QByteArray out(8, '\0');
    Des::cipherBlock(reinterpret_cast<const uint8_t *>(in.constData()), reinterpret_cast<uint8_t *>(out.data()),
                     reinterpret_cast<const uint8_t *>(key.constData()), decrypt, order);
    return out;
}

// Whole blocks, as the routines expect.
QByteArray padded(const QByteArray &plain)
{
    QByteArray p = plain;
    // The outer remainder keeps a full block from growing: 9 bytes get (8 - 1) % 8 = 7 zeros, 8
    // bytes get 8 % 8 = 0.
    p.append(QByteArray((8 - p.size() % 8) % 8, '\0'));
    return p;
}

QByteArray encrypt(const QByteArray &plain, const QByteArray &key)
{
    const QByteArray in = padded(plain);
    QByteArray out(in.size(), '\0');
    // The length passed is the unpadded one, so DesEncrypt has to round up itself: for 9 bytes it
    // fills 16. The buffers are already padded, which keeps the last block within bounds. A
    // refusal comes back as an empty array.
    if (!DesEncrypt(out.data(), in.constData(), long(plain.size()), key.constData(), int(key.size())))
        return {};
    return out;
}

QByteArray decrypt(const QByteArray &cipher, const QByteArray &key)
{
    // The original length is not kept anywhere, so the padding zeros stay in the result and
    // callers compare it with padded(plain).
    QByteArray out(cipher.size(), '\0');
    if (!DesDecrypt(out.data(), cipher.constData(), long(cipher.size()), key.constData(), int(key.size())))
        return {};
    return out;
}

QByteArray complement(QByteArray bytes)
{
    for (char &c : bytes)
        c = char(~c);
    return bytes;
}

} // namespace

class tst_Des : public QObject
{
    Q_OBJECT

private slots:
    // The tables themselves, checked through the standard bit order against
    // published answers.
    void standardOrderMatchesPublishedAnswers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        QTest::newRow("worked example") << hex("133457799BBCDFF1") << hex("0123456789ABCDEF")
                                        << hex("85E813540F0AB405");
        QTest::newRow("zero result") << hex("0E329232EA6D0D73") << hex("8787878787878787")
                                     << hex("0000000000000000");
    }
    void standardOrderMatchesPublishedAnswers()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        QCOMPARE(blockOf(plain, key, false, Des::BitOrder::MsbFirst).toHex(), cipher.toHex());
        // Decrypting with the same key must lead back to the plain block, which checks the
        // reversed order of the round keys.
        QCOMPARE(blockOf(cipher, key, true, Des::BitOrder::MsbFirst).toHex(), plain.toHex());
    }

    void programOrderDiffersFromStandard()
    {
        const QByteArray key = hex("133457799BBCDFF1");
        const QByteArray plain = hex("0123456789ABCDEF");
        const QByteArray ours = encrypt(plain, key);
        QCOMPARE(ours, blockOf(plain, key, false, Des::BitOrder::LsbFirst));
        QVERIFY(ours != hex("85E813540F0AB405"));
        // Not a mere bit reversal of each byte either: the S-box outputs are
        // spread in the other order too, which changes every round.
        QByteArray reversedKey = key, reversedPlain = plain;
        // Bit i moves to bit 7 - i, so 0x01 becomes 0x80 and 0x13 becomes 0xC8.
        auto reverseBits = [](QByteArray &b) {
            for (char &c : b) {
                uint8_t v = uint8_t(c), r = 0;
                for (int i = 0; i < 8; ++i)
                    r = uint8_t(r | (((v >> i) & 1) << (7 - i)));
                c = char(r);
            }
        };
        reverseBits(reversedKey);
        reverseBits(reversedPlain);
        // If the bit order mattered only at the edges, reversing key and text, running the
        // standard cipher and reversing the result would give the same bytes as ours.
        QByteArray standardOfReversed = blockOf(reversedPlain, reversedKey, false, Des::BitOrder::MsbFirst);
        reverseBits(standardOfReversed);
        QVERIFY(ours != standardOfReversed);
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("key");
        // The text lengths sit around the block limits: 1, 7 and 8 bytes fill one block, 9 and 16
        // fill two, 23 fills three.
        QTest::newRow("1 byte, 8-byte key") << QByteArray("a") << QByteArray("k3y-8byt");
        QTest::newRow("7 bytes, short key") << QByteArray("seven!!") << QByteArray("ab");
        QTest::newRow("8 bytes, 1-byte key") << QByteArray("eightby!") << QByteArray("z");
        QTest::newRow("9 bytes, 9-byte key") << QByteArray("nine byte") << QByteArray("triple-k!");
        QTest::newRow("16 bytes, 16-byte key") << QByteArray("sixteen bytes!!!") << QByteArray("0123456789abcdef");
        QTest::newRow("23 bytes, 20-byte key") << QByteArray("twenty-three bytes long")
                                               << QByteArray("longer than sixteen!");
        // The text starts with a zero byte, so a routine that treated it as a C string would stop
        // at once.
        QTest::newRow("binary") << hex("00FF00FF80017F10") << hex("FFFFFFFFFFFFFFFF");
    }
    void roundTrip()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, key);
        const QByteArray cipher = encrypt(plain, key);
        QCOMPARE(cipher.size(), padded(plain).size());
        // Without this check a routine that merely copied its input would pass the round trip.
        QVERIFY(cipher != padded(plain));
        QCOMPARE(decrypt(cipher, key), padded(plain));
    }

    void blocksAreIndependent()
    {
        const QByteArray key("blockkey");
        const QByteArray one("SameText");
        // Equal blocks give equal cipher blocks wherever they stand, so there is neither chaining
        // nor a starting vector.
        QCOMPARE(encrypt(one + one, key), encrypt(one, key) + encrypt(one, key));
    }

    void keysLongerThan16AreCut()
    {
        const QByteArray plain("cut keys");
        QCOMPARE(encrypt(plain, "0123456789abcdefXYZ"), encrypt(plain, "0123456789abcdef"));
        // The sixteenth byte must still count, which shows that the cut is not made too early. X
        // and f differ in bits 1 to 5, so the difference is not confined to a parity bit, which
        // DES ignores.
        QVERIFY(encrypt(plain, "0123456789abcdeX") != encrypt(plain, "0123456789abcdef"));
    }

    void shortKeysAreZeroPadded()
    {
        const QByteArray plain("pad keys");
        // The explicit size keeps the zero bytes; without it the array would end after "ab".
        QCOMPARE(encrypt(plain, QByteArray("ab")), encrypt(plain, QByteArray("ab\0\0\0\0\0\0", 8)));
    }

    void tripleWithEqualHalvesIsSingle()
    {
        const QByteArray plain("16 bytes of text");
        const QByteArray k("halfkey!");
        // With equal halves the middle decryption undoes the first encryption, which leaves one
        // plain encryption.
        QCOMPARE(encrypt(plain, k + k), encrypt(plain, k));
    }

    void tripleIsEncryptDecryptEncrypt()
    {
        const QByteArray plain("ede-mode");
        const QByteArray k1("first-k1");
        const QByteArray k2("second-2");
        const QByteArray step1 = blockOf(plain, k1, false, Des::BitOrder::LsbFirst);
        // The second key half is used for this middle step alone, and in the decrypting direction.
        const QByteArray step2 = blockOf(step1, k2, true, Des::BitOrder::LsbFirst);
        const QByteArray step3 = blockOf(step2, k1, false, Des::BitOrder::LsbFirst);
        QCOMPARE(encrypt(plain, k1 + k2), step3);
    }

    // Properties every DES of this structure keeps, whatever its bit order.
    void complementProperty()
    {
        const QByteArray key = hex("0123456789ABCDEF");
        const QByteArray plain = hex("4E6F772069732074");
        // Each round XORs the expanded half block with the round key, so flipping both cancels out
        // before the S-boxes and the flip passes straight through to the result.
        QCOMPARE(encrypt(complement(plain), complement(key)), complement(encrypt(plain, key)));
    }

    void weakKeysAreInvolutions_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("zeros") << hex("0000000000000000");
        QTest::newRow("ones") << hex("FFFFFFFFFFFFFFFF");
    }
    void weakKeysAreInvolutions()
    {
        QFETCH(QByteArray, key);
        const QByteArray plain("involute");
        const QByteArray once = encrypt(plain, key);
        QVERIFY(once != plain);
        // Encryption and decryption differ only in the order of the round keys. A key whose round
        // keys are all alike makes them the same operation, so a second encryption restores the
        // text.
        QCOMPARE(encrypt(once, key), plain);
    }

    void badArgumentsAreRefused()
    {
        // Known bytes go in first so that the last check can show that no refused call wrote to
        // the output.
        char out[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        const char in[8] = {};
        const char key[8] = {};
        QVERIFY(!DesEncrypt(nullptr, in, 8, key, 8));
        QVERIFY(!DesEncrypt(out, nullptr, 8, key, 8));
        QVERIFY(!DesEncrypt(out, in, 8, nullptr, 8));
        QVERIFY(!DesDecrypt(out, in, 0, key, 8));
        QVERIFY(!DesDecrypt(out, in, -3, key, 8));
        QCOMPARE(QByteArray(out, 8), QByteArray("\1\2\3\4\5\6\7\x08", 8));
    }
};

ZORVIK_TEST(tst_Des)

} // namespace tst_des_cpp
#include "tst_des.moc"
