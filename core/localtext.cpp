#include "localtext.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>

namespace LocalText {

namespace {
constexpr const char *kLocalCodec = "GB18030";

// GB18030 characters are 1, 2 or 4 bytes long:
//   0x00-0x7F                      one byte
//   0x81-0xFE then 0x40-0x7E/0x80-0xFE   two bytes
//   0x81-0xFE then 0x30-0x39, 0x81-0xFE, 0x30-0x39   four bytes
qsizetype charLengthAt(const QByteArray &b, qsizetype i)
{
    const auto u = [&](qsizetype k) { return static_cast<unsigned char>(b.at(k)); };
    const unsigned char c = u(i);
    if (c < 0x80 || c == 0x80 || c == 0xFF)
        return 1;
    if (i + 1 >= b.size())
        return 1;
    const unsigned char c2 = u(i + 1);
    if (c2 >= 0x30 && c2 <= 0x39) {
        if (i + 3 < b.size())
            return 4;
        return b.size() - i; // truncated sequence: treat the rest as one unit
    }
    return 2;
}

// One converter per thread, made on its first use and reset before each
// text: opening a converter costs far more than converting a device name.
QStringEncoder &localEncoder()
{
    thread_local QStringEncoder encoder(kLocalCodec);
    encoder.resetState();
    return encoder;
}

QStringDecoder &localDecoder()
{
    thread_local QStringDecoder decoder(kLocalCodec);
    decoder.resetState();
    return decoder;
}

bool isAscii(const char *bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    return true;
}
} // namespace

QByteArray toLocal8(const QString &text)
{
    QStringEncoder &enc = localEncoder();
    if (!enc.isValid())
        return text.toLocal8Bit();
    return enc.encode(text);
}

QString fromLocal8(const char *bytes, qsizetype maxBytes)
{
    if (!bytes)
        return {};
    qsizetype n = 0;
    if (maxBytes < 0)
        n = qsizetype(std::strlen(bytes));
    else
        while (n < maxBytes && bytes[n] != '\0')
            ++n;
    return fromLocal8(QByteArray::fromRawData(bytes, n));
}

QString fromLocal8(const QByteArray &bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype size = nul >= 0 ? nul : bytes.size();
    // GB18030 keeps single bytes below 0x80 as they are.
    if (isAscii(bytes.constData(), size))
        return QString::fromLatin1(bytes.constData(), size);
    QStringDecoder &dec = localDecoder();
    if (!dec.isValid())
        return QString::fromLocal8Bit(bytes.constData(), size);
    return dec.decode(QByteArrayView(bytes.constData(), size));
}

QString decode(const QByteArray &bytes, const char *codecName)
{
    QStringDecoder dec(codecName);
    if (!dec.isValid())
        dec = QStringDecoder(kLocalCodec);
    return dec.decode(bytes);
}

QByteArray encode(const QString &text, const char *codecName)
{
    QStringEncoder enc(codecName);
    if (!enc.isValid())
        enc = QStringEncoder(kLocalCodec);
    return enc.encode(text);
}

qsizetype safePrefixLength(const QByteArray &local8, qsizetype room)
{
    if (room <= 0)
        return 0;
    qsizetype i = 0;
    while (i < local8.size()) {
        const qsizetype len = charLengthAt(local8, i);
        if (i + len > room)
            break;
        i += len;
    }
    return i;
}

qsizetype writeField(char *field, qsizetype fieldSize, const QByteArray &local8, bool keepTerminator)
{
    if (!field || fieldSize <= 0)
        return 0;
    const qsizetype room = keepTerminator ? fieldSize - 1 : fieldSize;
    // Text stops at an embedded NUL, as it would when read back.
    const qsizetype nul = local8.indexOf('\0');
    const QByteArray text = nul >= 0 ? local8.left(nul) : local8;
    const qsizetype n = safePrefixLength(text, room);
    std::memcpy(field, text.constData(), size_t(n));
    std::memset(field + n, 0, size_t(fieldSize - n));
    return n;
}

qsizetype writeField(char *field, qsizetype fieldSize, const QString &text, bool keepTerminator)
{
    return writeField(field, fieldSize, toLocal8(text), keepTerminator);
}

QByteArray readFieldBytes(const char *field, qsizetype fieldSize)
{
    if (!field || fieldSize <= 0)
        return {};
    qsizetype n = 0;
    while (n < fieldSize && field[n] != '\0')
        ++n;
    return QByteArray(field, n);
}

QString readField(const char *field, qsizetype fieldSize)
{
    if (!field || fieldSize <= 0)
        return {};
    return fromLocal8(field, fieldSize);
}

} // namespace LocalText
