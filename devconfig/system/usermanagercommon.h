// What the device user page and its dialogs share: the table of right
// labels, the rule for new user and group names, the result notices of the
// account requests and the way rights travel in the records (as names, in
// the order of the rows).
#pragma once

#include "kestrinclient.h"

#include <QString>
#include <QStringList>

// Right names as devices spell them, and at the same position the label
// shown for each.  Looked up by name only.
struct STR_RIGHT_LANGUAGE {
    QStringList strRightList;
    QStringList strRight_tr_List;

    // The 100 names the client has labels for, translated in the context
    // CUserManagerConfig.
    void fill();
    // Position of the first entry equal to `name`, or -1.
    int getNumByRightLanguage(const QString &name) const;
    // The label of a right; a name without one is shown as the device
    // spells it.
    QString label(const QString &name) const;
};

namespace UserManagerCommon {

enum class NameKind { Group, User };

// Why a new user or group name is refused (after trimming: empty, a leading
// '&', or one of . [ ] % " \), as the notice the dialogs show; empty when
// the name is accepted.
QString nameRefusal(const QString &name, NameKind kind);
// The name rule of the dialogs: shows the refusal as a notice.
bool isTrueName(const QString &name, NameKind kind);

// The notice of an add, modify or password request's result.
QString resultNotice(int result, const QString &successText, const QString &failureText);

// A record text field (char[32]): at most 31 bytes of local 8-bit text, cut
// at a character boundary, zero-filled after it.
void writeText(char (&field)[kKestrinAccountNameBytes], const QString &text);
QString readText(const char (&field)[kKestrinAccountNameBytes]);

// Writes names into a rights array in order, at most 200, and sets the count.
void writeRights(int32_t &count, char (*rights)[kKestrinAccountNameBytes], const QStringList &names);
// The rights of a record entry, no more than the array holds whatever the
// count claims.
QStringList readRights(int32_t count, const char (*rights)[kKestrinAccountNameBytes]);

} // namespace UserManagerCommon
