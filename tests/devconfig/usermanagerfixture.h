// What the tests of the device user page and its dialogs share: the
// simulated device's account record, hand-made records, and the last
// account request the device received.
#pragma once

#include "pageharness.h"

#include "core/localtext.h"
#include "kestrinclient.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QStringList>
#include <cstring>
#include <memory>

namespace ZorvikTest {

// A dialog the test made stands in for the one of the window's user page:
// the account results the window routes to that page reach the test alone.
inline void leaveAccountResultsToTheTest()
{
    CDeviceConfigWidget *w = PageHarness::window();
    QObject::disconnect(w, &CDeviceConfigWidget::updateUserManagerResult, nullptr, nullptr);
}

inline void putName(char (&field)[kKestrinAccountNameBytes], const char *text)
{
    std::memset(field, 0, sizeof field);
    std::strncpy(field, text, sizeof field - 1);
}

inline QByteArray fieldAt(const QByteArray &record, int offset)
{
    return QByteArray(record.constData() + offset, int(qstrnlen(record.constData() + offset, 32)));
}

// The account record the device reports now.
inline std::unique_ptr<tagKestrin_UserManageInfo> deviceAccounts(const PageHarness &h, int channel = -1)
{
    auto info = std::make_unique<tagKestrin_UserManageInfo>();
    const QByteArray bytes = h.stored(DeviceConfig_UserManager, channel, int(sizeof(tagKestrin_UserManageInfo)));
    if (bytes.size() != int(sizeof(tagKestrin_UserManageInfo)))
        return nullptr;
    std::memcpy(info.get(), bytes.constData(), sizeof *info);
    return info;
}

// A record of groups with the given names; group i holds the first i
// rights of `rights` (so the first group holds none).
inline std::unique_ptr<tagKestrin_UserManageInfo> groupsRecord(const QList<QByteArray> &names,
                                                               const QList<QByteArray> &rights)
{
    auto info = std::make_unique<tagKestrin_UserManageInfo>();
    std::memset(info.get(), 0, sizeof *info);
    info->rigthNum = int(rights.size());
    for (int k = 0; k < rights.size(); ++k)
        putName(info->rightList[k].name, rights[k].constData());
    info->groupNum = int(names.size());
    for (int j = 0; j < names.size(); ++j) {
        tagKestrin_UserGroupInfo &g = info->groupList[j];
        putName(g.name, names[j].constData());
        putName(g.memo, QByteArray("memo of " + names[j]).constData());
        g.rigthNum = int(std::min<qsizetype>(j, rights.size()));
        for (int k = 0; k < g.rigthNum; ++k)
            putName(g.rights[k], rights[k].constData());
    }
    return info;
}

// Appends a user to a record.
struct UserEntry {
    QByteArray name;
    QByteArray group;
    QList<QByteArray> rights;
    bool reserved = false;
    bool shareable = false;
    QByteArray memo = {};
};
inline void addUser(tagKestrin_UserManageInfo &info, const UserEntry &entry)
{
    tagKestrin_DeviceUserInfo &u = info.userList[info.userNum++];
    std::memset(&u, 0, sizeof u);
    putName(u.name, entry.name.constData());
    putName(u.Groupname, entry.group.constData());
    putName(u.memo, entry.memo.constData());
    u.rigthNum = int(entry.rights.size());
    for (int k = 0; k < entry.rights.size(); ++k)
        putName(u.rights[k], entry.rights[k].constData());
    u.reserved = entry.reserved;
    u.shareable = entry.shareable;
}

inline QStringList rightsAt(const QByteArray &record, int countAt)
{
    QStringList out;
    int count = 0;
    std::memcpy(&count, record.constData() + countAt, sizeof count);
    for (int i = 0; i < count && i < kKestrinMaxRights; ++i)
        out << QString::fromLatin1(fieldAt(record, countAt + 4 + 32 * i));
    return out;
}

// The last request the device received, when it was a configuration write.
inline QByteArray lastWrite(long device)
{
    QByteArray function(64, '\0'), data(8192, '\0');
    const int n = KestrinSim_LastSent(device, function.data(), 64, data.data(), int(data.size()));
    if (n <= 0 || qstrcmp(function.constData(), "SetDeviceConfig") != 0)
        return {};
    return data.left(std::min<int>(n, int(data.size())));
}

// The dialog's tool button showing `text`.
inline QToolButton *buttonNamed(const QWidget &dialog, const char *text)
{
    for (QToolButton *b : dialog.findChildren<QToolButton *>())
        if (b->text() == QLatin1String(text))
            return b;
    return nullptr;
}

// Whether each row of a rights table is checked.
inline QList<bool> rowChecks(const QStandardItemModel *model)
{
    QList<bool> out;
    for (int r = 0; r < model->rowCount(); ++r)
        out << (model->item(r, 0)->checkState() == Qt::Checked);
    return out;
}

// Clicks `button` and waits until the device has taken what went out; the
// record sent when the dialog kept one more request of `type`, or nothing.
template <typename Dialog>
QByteArray clickAndTake(const Dialog &dialog, QAbstractButton *button, int type, long device)
{
    const int before = dialog.requests().pending(type);
    QTest::mouseClick(button, Qt::LeftButton);
    KestrinSim_WaitIdle(PageHarness::kWaitMs);
    if (dialog.requests().pending(type) != before + 1)
        return {};
    return lastWrite(device);
}

} // namespace ZorvikTest
