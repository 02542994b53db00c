/*
 * Percent-escapes a user name into a single folder name and appends it to the program folder's
 * user data path.
 */
#include "userpath.h"

namespace UserPath {

QString safeFolderName(const QString &userName)
{
    // '%' is escaped too so that two different names never share a folder.
    QString out;
    out.reserve(userName.size());
    for (const QChar c : userName) {
        switch (c.unicode()) {
        case '%': out += QLatin1String("%25"); break;
        case '/': out += QLatin1String("%2F"); break;
        case '\\': out += QLatin1String("%5C"); break;
        case 0: out += QLatin1String("%00"); break;
        default: out += c;
        }
    }
    // Done after the loop, so the new % is not escaped again: ".." becomes "%2E%2E", while "a.b"
    // stays.
    if (out == QLatin1String(".") || out == QLatin1String(".."))
        out.replace(QLatin1Char('.'), QLatin1String("%2E"));
    // A lone % stands for no other name, as a typed % became %25.
    if (out.isEmpty())
        out = QStringLiteral("%");
    return out;
}

QString userFolder(const QString &programDir, const QString &userName)
{
    return programDir + QLatin1String("/data/users/") + safeFolderName(userName);
}

} // namespace UserPath
