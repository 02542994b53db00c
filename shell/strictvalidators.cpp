/*
 * Judges typed text as acceptable, unfinished or impossible for whole numbers, IPv4 and IPv6
 * addresses. Intermediate lets the typing go on, and Invalid is for text that breaks a rule
 * outright. The validators leave the input and the cursor position unchanged. For IPv6, validate
 * asks isValidAddress first, which splits off the zone and the "::" gap and has countGroups check
 * each side; what fails there is then sorted into unfinished or impossible.
 */
#include "strictvalidators.h"

#include <QStringList>

// ===========================================================================
// Whole numbers
// ===========================================================================
CStrictIntValidator::CStrictIntValidator(int bottom, int top, QObject *parent)
    : QValidator(parent), m_bottom(bottom), m_top(top)
{
}

void CStrictIntValidator::setRange(int bottom, int top)
{
    m_bottom = bottom;
    m_top = top;
    emit changed();
}

QValidator::State CStrictIntValidator::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Intermediate;
    for (const QChar c : std::as_const(input))
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Invalid;
    // The length test comes before the conversion, so the value fits a qlonglong. It also limits
    // leading zeros: with a range of 10 to 200, "0050" is refused, "050" is accepted and "5" is
    // unfinished.
    if (input.size() > QString::number(m_top).size())
        return Invalid;
    const qlonglong value = input.toLongLong();
    if (value > m_top)
        return Invalid;
    return value < m_bottom ? Intermediate : Acceptable;
}

// ===========================================================================
// IPv4
// ===========================================================================
QValidator::State CDottedAddressValidator::validate(QString &input, int &) const
{
    QString text = input;
    // Spaces are dropped from a copy, so padded text such as "192.168. 1. 10" passes and stays as
    // typed.
    text.remove(QLatin1Char(' '));
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() > 4)
        return Invalid;
    bool complete = parts.size() == 4;
    for (const QString &part : parts) {
        // An empty part is a number still to be typed: "10..3" and "192.168.1." are both
        // Intermediate.
        if (part.isEmpty()) {
            complete = false;
            continue;
        }
        if (part.size() > 3)
            return Invalid;
        for (const QChar c : part)
            if (!c.isDigit() || c.unicode() > 0x7f)
                return Invalid;
        if (part.toInt() > 255)
            return Invalid;
    }
    return complete ? Acceptable : Intermediate;
}

// ===========================================================================
// IPv6
// ===========================================================================
namespace {

bool isHexGroup(QStringView g)
{
    if (g.isEmpty() || g.size() > 4)
        return false;
    for (const QChar c : g)
        if (!isxdigit(c.toLatin1()) || c.unicode() > 0x7f)
            return false;
    return true;
}

bool isDottedQuad(QStringView text)
{
    const QList<QStringView> parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (QStringView p : parts) {
        if (p.isEmpty() || p.size() > 3)
            return false;
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (p.toInt() > 255)
            return false;
    }
    return true;
}

// Groups of one side of "::"; -1 when a group is malformed.  The dotted
// quad, allowed only as the very last group, counts as two.
int countGroups(QStringView side, bool mayEndInQuad)
{
    // An empty side is what "::" leaves at the start or end of an address. An empty group within a
    // side, as in "1:2:", is malformed instead.
    if (side.isEmpty())
        return 0;
    const QList<QStringView> groups = side.split(QLatin1Char(':'));
    int n = 0;
    for (int i = 0; i < groups.size(); ++i) {
        const QStringView g = groups.at(i);
        if (mayEndInQuad && i == groups.size() - 1 && g.contains(QLatin1Char('.'))) {
            if (!isDottedQuad(g))
                return -1;
            n += 2;
        } else if (isHexGroup(g)) {
            ++n;
        } else {
            return -1;
        }
    }
    return n;
}

} // namespace

bool CIPv6Validator::isValidAddress(const QString &input)
{
    const QString text = input.trimmed();
    QStringView addr(text);
    const qsizetype zone = text.indexOf(QLatin1Char('%'));
    if (zone >= 0) {
        if (zone == text.size() - 1)
            return false;
        addr = addr.left(zone);
    }
    const qsizetype gap = addr.indexOf(QLatin1String("::"));
    if (gap < 0)
        return countGroups(addr, true) == 8;
    // Searching from gap + 1 also catches the overlapping pair in ":::".
    if (addr.indexOf(QLatin1String("::"), gap + 1) >= 0)
        return false;
    const QStringView head = addr.left(gap);
    const QStringView tail = addr.mid(gap + 2);
    const int h = countGroups(head, false);
    const int t = countGroups(tail, true);
    return h >= 0 && t >= 0 && h + t <= 7;
}

QValidator::State CIPv6Validator::validate(QString &input, int &) const
{
    if (isValidAddress(input))
        return Acceptable;
    const QString text = input.trimmed();
    const qsizetype zone = text.indexOf(QLatin1Char('%'));
    const QString addr = zone >= 0 ? text.left(zone) : text;
    // The zone name after '%' is not looked at, so "fe80::1%" stays Intermediate until a name
    // follows.
    for (const QChar c : addr)
        if (!(c.unicode() < 0x80 && (isxdigit(c.toLatin1()) || c == QLatin1Char(':') || c == QLatin1Char('.'))))
            return Invalid;
    // Eight colons are the most a valid address can hold, as in "1:2:3:4:5:6:7::".
    if (addr.count(QLatin1Char(':')) > 8 || addr.contains(QLatin1String(":::")))
        return Invalid;
    return Intermediate;
}
