// What the device user page and its dialogs share: the table of right
// labels, the rule for new user and group names, the result notices of the
// account requests and the way rights travel in the records (as names, in
// the order of the rows).
#pragma once

#include "kestrinclient.h"

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>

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
// '&', or one of . [ ] % " \; or too long for the 31 bytes of its field), as
// the notice the dialogs show; empty when the name is accepted.
QString nameRefusal(const QString &name, NameKind kind);
// The name rule of the dialogs: shows the refusal as a notice.
bool isTrueName(const QString &name, NameKind kind);

// The notice of an add, modify or password request's result.
QString resultNotice(int result, const QString &successText, const QString &failureText);

// A record text field (char[32]): at most 31 bytes of local 8-bit text, cut
// at a character boundary, zero-filled after it.
void writeText(char (&field)[kKestrinAccountNameBytes], const QString &text);
QString readText(const char (&field)[kKestrinAccountNameBytes]);

// A device's name or memo in a text field whose form limits typing (its
// maxLength): shown whole however long it is, the limit still holding for
// what is typed in a shorter text; the field remembers what it showed.  An
// empty text resets the field to the form's limit.
void showDeviceText(QLineEdit *edit, const QString &text);
void showDeviceText(QLineEdit *edit, const char (&field)[kKestrinAccountNameBytes]);
// Whether the operator changed what showDeviceText put in the field.
bool deviceTextEdited(const QLineEdit *edit);
// A record field to send from such a field: the device's bytes as read
// (the whole field) while the field shows what it showed, else the text
// typed.
void writeDeviceText(char (&field)[kKestrinAccountNameBytes], const QLineEdit *edit,
                     const char (&read)[kKestrinAccountNameBytes]);
// A name the device sent, back into a request as it was read: every byte
// of its field, whatever the text shown for it.
void copyName(char (&field)[kKestrinAccountNameBytes], const char (&read)[kKestrinAccountNameBytes]);

// Whether a password fits its field (31 bytes of local 8-bit text).  A
// password is never cut: a cut one is not the password typed.
bool passwordFits(const QString &password);
// Shows the notice of a password too long for its field when one of them
// is; true when all fit.
bool checkPasswordsFit(std::initializer_list<QString> passwords);

// The names of the rights the device offers, in its order.
QStringList offeredRights(const tagKestrin_UserManageInfo &info);
// Adds one item per group of the record, the group's name as text and data;
// the names in order.
QStringList addGroupItems(QComboBox *box, const tagKestrin_UserManageInfo &info);
// The places in the user list of the users the dialogs offer: all but
// "default" on a channel's device.
QList<int> shownUsers(const tagKestrin_UserManageInfo &info, bool onChannel);

// Writes names into a rights array in order, at most 200, and sets the count.
void writeRights(int32_t &count, char (*rights)[kKestrinAccountNameBytes], const QStringList &names);
// The rights of a record entry, no more than the array holds whatever the
// count claims.
QStringList readRights(int32_t count, const char (*rights)[kKestrinAccountNameBytes]);

// The rights table of the user dialogs: headers, column widths, no
// editing, single row selection, the scroll bars' style names.
void setUpRightsTable(QTableView *table, QStandardItemModel *model);
// One checkable row per right name, numbered from 1, labelled through the
// table of labels; every row unchecked.
void fillRightRows(QStandardItemModel *model, const QStringList &names, const STR_RIGHT_LANGUAGE &language);
// Checks exactly the rows whose name is in `held`.
void checkRightRows(QStandardItemModel *model, const QStringList &names, const QStringList &held);
// The names of the checked rows, in row order.
QStringList checkedRightRows(const QStandardItemModel *model, const QStringList &names);
// Every row takes the select-all box's state.
void checkAllRightRows(QStandardItemModel *model, int state);

} // namespace UserManagerCommon

// The records of account requests that went out and whose results have not
// come back.  The library reads a record on its own thread after the call
// that handed it over has returned, so each request gets a record of its
// own that lives until its result arrives; results of one type come back in
// the order their requests went out.
class AccountRequests
{
public:
    // What release() found: the request's own result, the late result of
    // a request already ended as unanswered (to be ignored), or none.
    enum class Released { Taken, Late, None };

    AccountRequests() = default;
    AccountRequests(const AccountRequests &) = delete;
    AccountRequests &operator=(const AccountRequests &) = delete;

    // The owner's result handler for a request of `type` that got no
    // result within the configuration window's time limit (`result` the
    // time-out result), or that the library refused at once (its result,
    // told on the next turn of the event loop): it is called as a failed
    // result would be (the owner calls release as usual).  The record of
    // one not answered stays until its late result, or the owner, goes.
    void onNoAnswer(QObject *owner, std::function<void(int type, int result)> handler);

    // A copy of `size` bytes of `record`, kept until release(type); the
    // address to hand to the library.
    char *keep(int type, const void *record, int size);
    // Keeps a copy of the record as above and hands it to the device as a
    // configuration write of `type`; with an owner set, its time limit runs.
    void send(long device, int channel, int type, const void *record, int size);
    // The result of the oldest request of `type` arrived: its record goes
    // (Taken), or it is the late result of one ended as unanswered (Late).
    Released release(int type);
    // Requests of `type` still waiting for their result.
    int pending(int type) const;
    // The record of the i-th waiting request of `type` (oldest first), or
    // null.
    const char *record(int type, int i) const;

private:
    struct Kept {
        int type;
        std::unique_ptr<char[]> bytes;
        quint64 serial = 0;
        bool unanswered = false; // its time ran out
        bool told = false;       // ended for its owner; its late result is ignored
    };
    void expire(quint64 serial);

    std::deque<Kept> m_kept;
    quint64 m_nextSerial = 0;
    QPointer<QObject> m_owner;
    std::function<void(int type, int result)> m_noAnswer;
};

namespace UserManagerCommon {

// A result of `type` arrived: its record goes and the result's notice is
// shown.  True on success; false, with no notice, for the late result of a
// request already told as unanswered.
bool takeResult(AccountRequests &requests, int type, int result, const QString &successText,
                const QString &failureText);

} // namespace UserManagerCommon
