/*
 * Converts passwords to and from upper-case hex of Blowfish blocks, and makes two text forms of an
 * MD5 digest. Encrypting pads with zeros, encrypts whole blocks and then writes hex; decrypting
 * runs the same steps backwards and takes the text up to the first zero. The QString functions
 * wrap the buffer versions and convert to and from the local 8-bit encoding.
 */
#include "security.h"

#include "core/blowfish.h"
#include "core/localtext.h"

#include <QCryptographicHash>
#include <cstring>
#include <vector>

namespace {

// Settings files and device backups written by every earlier release carry
// texts made with this key, so it can never change.
constexpr unsigned char kPasswordKey[8] = {0x5A, 0x3C, 0x91, 0xE7, 0xB4, 0xD2, 0x68, 0x0F};

const CBlowFish &passwordCipher()
{
    // Built once: the key schedule costs 521 block encryptions.  The object
    // is only read afterwards, so any thread may use it.
    static const CBlowFish cipher(kPasswordKey, sizeof kPasswordKey);
    return cipher;
}

// Lower-case digits give -1, so DC_TO_SC refuses them.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Writes 2 * count characters and no closing zero; the caller provides the room and ends the text.
// The byte 0x3F becomes "3F".
bool SC_TO_DC(const unsigned char *bytes, char *out, std::size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    for (std::size_t i = 0; i < count; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return true;
}

bool DC_TO_SC(const char *hex, unsigned char *out, std::size_t outSize)
{
    if (!hex || !out)
        return false;
    const std::size_t length = std::strlen(hex);
    if (length % 2 != 0 || length / 2 > outSize)
        return false;
    // All digits are checked before the first byte is written, so a refused text leaves the output
    // untouched.
    for (std::size_t i = 0; i < length; ++i)
        if (hexValue(hex[i]) < 0)
            return false;
    for (std::size_t i = 0; i < length / 2; ++i)
        out[i] = static_cast<unsigned char>(hexValue(hex[2 * i]) << 4 | hexValue(hex[2 * i + 1]));
    return true;
}

bool EncryptStringEX(const char *plain, char *out, std::size_t outSize)
{
    if (!plain || !out)
        return false;
    const std::size_t n = std::strlen(plain);
    // Rounds down to whole blocks and adds one, so at least one zero follows the text and marks
    // its end when decrypted: 5 bytes take 8, and 8 bytes take 16.
    const std::size_t padded = (n & ~std::size_t(7)) + CBlowFish::kBlockSize;
    // Two digits per byte and the closing zero: 8 characters of text need 33 bytes.
    if (2 * padded + 1 > outSize)
        return false;
    std::vector<unsigned char> block(padded, 0);
    std::memcpy(block.data(), plain, n);
    passwordCipher().Encrypt(block.data(), padded, CBlowFish::ECB);
    SC_TO_DC(block.data(), out, padded);
    out[2 * padded] = '\0';
    return true;
}

bool DecryptStringEX(const char *hex, char *out, std::size_t outSize)
{
    if (!hex || !out)
        return false;
    const std::size_t length = std::strlen(hex);
    std::vector<unsigned char> bytes(length / 2 + 1, 0);
    if (!DC_TO_SC(hex, bytes.data(), bytes.size()))
        return false;
    const std::size_t cipherLength = length / 2;
    // The cipher works on whole blocks, so the hex length must be a multiple of 16.
    if (cipherLength % CBlowFish::kBlockSize != 0)
        return false;
    if (cipherLength == 0) {
        if (outSize == 0)
            return false;
        out[0] = '\0';
        return true;
    }
    passwordCipher().Decrypt(bytes.data(), cipherLength, CBlowFish::ECB);
    // bytes has one zero beyond the cipher text, so a plain text without a
    // zero of its own still ends.
    const std::size_t plainLength = std::strlen(reinterpret_cast<const char *>(bytes.data()));
    if (plainLength + 1 > outSize)
        return false;
    std::memcpy(out, bytes.data(), plainLength + 1);
    return true;
}

std::optional<QString> encryptPasswordText(const QString &plain)
{
    char out[kPasswordTextBufferSize] = {};
    if (!EncryptStringEX(LocalText::toLocal8(plain).constData(), out))
        return std::nullopt;
    return QString::fromLatin1(out);
}

std::optional<QString> decryptPasswordText(const QString &hex)
{
    const QByteArray text = hex.toLatin1();
    // The plain text is at most half as long as the hex, so this always suffices: 32 digits need
    // at most 16 bytes and the zero.
    std::vector<char> out(std::size_t(text.size()) / 2 + 1, 0);
    if (!DecryptStringEX(text.constData(), out.data(), out.size()))
        return std::nullopt;
    return LocalText::fromLocal8(out.data());
}

// Folds the 16 digest bytes in pairs into 8 characters from 0-9, A-Z and a-z. Exactly 8 are
// written, without a closing zero.
void MD5Encrypt(char *out, const char *text)
{
    if (!out || !text)
        return;
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(text, qsizetype(std::strlen(text))), QCryptographicHash::Md5);
    for (int i = 0; i < 8; ++i) {
        // The casts keep bytes above 127 positive; a negative remainder would fall outside the
        // alphabet. Bytes 200 and 100 give 300 % 62 = 52, which is 'a' + 16 = 'q'.
        const int v = (static_cast<unsigned char>(digest[2 * i]) + static_cast<unsigned char>(digest[2 * i + 1])) % 62;
        out[i] = static_cast<char>(v < 10 ? '0' + v : v < 36 ? 'A' + (v - 10) : 'a' + (v - 36));
    }
}

// Kinds 0 and 1 use the middle 8 digest bytes (16 digits), 2 and 3 all 16 (32 digits); odd kinds
// are upper case. The output needs 17 or 33 bytes, and another kind leaves it untouched.
void MD5EncryptV2(char *out, const char *text, int kind)
{
    if (!out || !text || kind < 0 || kind > 3)
        return;
    QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(text, qsizetype(std::strlen(text))), QCryptographicHash::Md5);
    if (kind < 2)
        digest = digest.mid(4, 8);
    QByteArray hex = digest.toHex();
    if (kind % 2 == 1)
        hex = hex.toUpper();
    // The extra byte is the zero that QByteArray keeps behind its data.
    std::memcpy(out, hex.constData(), std::size_t(hex.size()) + 1);
}
