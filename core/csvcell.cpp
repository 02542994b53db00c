/*
 * Marks risky cells by their first character when writing and removes the mark when reading; both
 * escape overloads share one test, so wide and 8-bit text are treated alike.
 */
#include "csvcell.h"

namespace CsvCell {

namespace {
constexpr QChar kTextMark = QLatin1Char('\'');

bool needsMark(char16_t first)
{
    switch (first) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
    case '\'':
        return true;
    default:
        return false;
    }
}
} // namespace

QString escape(const QString &text)
{
    return !text.isEmpty() && needsMark(text.front().unicode()) ? kTextMark + text : text;
}

QByteArray escape(const QByteArray &text)
{
    return !text.isEmpty() && needsMark(char16_t(static_cast<unsigned char>(text.front()))) ? '\'' + text : text;
}

QString unescape(const QString &cell)
{
    // Takes off one apostrophe only: "''a" becomes "'a", and an unmarked "5" stays as it is.
    return cell.startsWith(kTextMark) ? cell.mid(1) : cell;
}

} // namespace CsvCell
