// Text at the boundaries: the client library, fixed-size record fields and the
// files that hold "local 8-bit" text all use GB18030 (a superset of GBK, so
// nothing a device or an old file holds is lost).  Everything that converts
// such text goes through these helpers.
//
// This file is also compiled into the client library, so it depends on
// QtCore only.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace LocalText {

// QString -> GB18030 bytes.
QByteArray toLocal8(const QString &text);
// GB18030 bytes -> QString.  Stops at the first NUL.
QString fromLocal8(const char *bytes, qsizetype maxBytes = -1);
QString fromLocal8(const QByteArray &bytes);

// Decode any named codec (e.g. "GB2312", "GBK", "UTF-8", "ISO-8859-1");
// unknown names fall back to GB18030.
QString decode(const QByteArray &bytes, const char *codecName);
QByteArray encode(const QString &text, const char *codecName);

// Writes text into a fixed char[fieldSize] field: at most `room` bytes of
// text where room is fieldSize-1 when keepTerminator (the usual case) or
// fieldSize otherwise, never splitting a multibyte character, zero-filled
// after the text.  Returns the number of text bytes written.
qsizetype writeField(char *field, qsizetype fieldSize, const QString &text, bool keepTerminator = true);
qsizetype writeField(char *field, qsizetype fieldSize, const QByteArray &local8, bool keepTerminator = true);

// Reads a fixed char[fieldSize] field: stops at the first NUL or at the end
// of the field, whichever comes first.
QString readField(const char *field, qsizetype fieldSize);
QByteArray readFieldBytes(const char *field, qsizetype fieldSize);

template <std::size_t N>
inline qsizetype writeField(char (&field)[N], const QString &text, bool keepTerminator = true)
{
    return writeField(field, qsizetype(N), text, keepTerminator);
}
template <std::size_t N>
inline QString readField(const char (&field)[N])
{
    return readField(field, qsizetype(N));
}

// Length in bytes of the longest prefix of `local8` that ends on a character
// boundary and is at most `room` bytes long.
qsizetype safePrefixLength(const QByteArray &local8, qsizetype room);

} // namespace LocalText
