/*
 * Names a face's attribute picture by four digits, so the values (5, -1, 0, 1) give 1001.png.
 */
#include "aifaceicon.h"

#include <QCoreApplication>

namespace AiFace {

QString attributeIconPath(int male, int glasses, int smiling, int hat)
{
    // The arguments fill the literal alone, so a percent sign in the program folder's own path
    // stays untouched.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/face/%1%2%3%4.png")
                                                        .arg(male > 0 ? 1 : 0)
                                                        .arg(glasses > 0 ? 1 : 0)
                                                        .arg(smiling > 0 ? 1 : 0)
                                                        .arg(hat > 0 ? 1 : 0);
}

} // namespace AiFace
