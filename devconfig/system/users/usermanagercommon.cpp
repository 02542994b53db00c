/*
 * Helpers shared by the forms that edit a device's users and groups, and the queue that holds
 * their requests. Text passes between the record's fixed fields and the form with its length
 * checked, and a text left as shown goes back as the bytes read. A table row carries no right
 * name, so the functions that fill, check and read rows need the same list in the same order.
 * AccountRequests sends a copy of each record and holds it until its result; a request that is
 * refused or times out is reported to the owner's handler.
 */
#include "usermanagercommon.h"

#include "core/answerwait.h"

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "devconfig/system/cconfigpagebase.h"
#include "devconfig/system/cdeviceconfigwidget.h"
#include "shell/fancymessagebox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kChannelRights = 32;
constexpr int kNoColumnWidthPx = 70;
constexpr int kRightColumnWidthPx = 300;
// These results have a notice of their own in resultNotice; any other result not above zero gets
// the caller's failure text.
constexpr int kAccountResultUnknown = -1;
constexpr int kAccountUserExists = -1006;
constexpr int kAccountGroupExists = -1007;
constexpr int kAccountUserNotExist = -1008;
constexpr int kAccountWrongPassword = -1009;
constexpr int kAccountUserReserved = -1011;

// The user shownUsers leaves out when a form works on a channel.
const QString kHiddenOnChannels = QStringLiteral("default");
// What a text field of a device's name or memo showed, and the form's
// typing limit.
const char *const kShownTextProperty = "deviceTextShown";
// Both values are kept as properties of the line edit itself, so they need no table beside it and
// go when it goes.
const char *const kTypingLimitProperty = "deviceTextTypingLimit";

// The three lists, with the numbered rights between them, give the order of strRightList. Each
// name is both the key that label() searches for and the source text of its translation, so
// changing one affects both.
const char *const kLeadingNames[] = {
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Account"),       QT_TRANSLATE_NOOP("CUserManagerConfig", "AlarmConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "AlarmIO"),       QT_TRANSLATE_NOOP("CUserManagerConfig", "AutoMaintain"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Backup"),        QT_TRANSLATE_NOOP("CUserManagerConfig", "ChannelTitle"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "CommConfig"),    QT_TRANSLATE_NOOP("CUserManagerConfig", "CtrlPanel"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "DefaultConfig"), QT_TRANSLATE_NOOP("CUserManagerConfig", "DelLog"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "EncodeConfig"),  QT_TRANSLATE_NOOP("CUserManagerConfig", "GeneralConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ModifyLanguage"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ModifyVideoMode"),
};
// Stands between the numbered Monitor and Replay rights.
const char *const kMiddleNames[] = {
    QT_TRANSLATE_NOOP("CUserManagerConfig", "NetConfig"),  QT_TRANSLATE_NOOP("CUserManagerConfig", "OutputConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "PTZControl"), QT_TRANSLATE_NOOP("CUserManagerConfig", "PtzConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "QueryLog"),   QT_TRANSLATE_NOOP("CUserManagerConfig", "TourConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Record"),     QT_TRANSLATE_NOOP("CUserManagerConfig", "RecordConfig"),
};
// Monitor and Replay without a number are entries of their own; a lookup compares whole names, so
// they do not mix with Monitor_01 or Replay_01.
const char *const kTrailingNames[] = {
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ShutDown"),       QT_TRANSLATE_NOOP("CUserManagerConfig", "StorageManager"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "SysInfo"),        QT_TRANSLATE_NOOP("CUserManagerConfig", "SysUpgrade"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Talk_01"),        QT_TRANSLATE_NOOP("CUserManagerConfig", "VideoConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "IPCCamera"),      QT_TRANSLATE_NOOP("CUserManagerConfig", "DigitalManager"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "ColorConfig"),    QT_TRANSLATE_NOOP("CUserManagerConfig", "TVadjustConfig"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "AlarmOutConfig"), QT_TRANSLATE_NOOP("CUserManagerConfig", "Monitor"),
    QT_TRANSLATE_NOOP("CUserManagerConfig", "Replay"),         QT_TRANSLATE_NOOP("CUserManagerConfig", "ImExport"),
};

// The context must be the one in the marks of the lists above, or the translation is not found.
QString trPage(const char *text)
{
    return QCoreApplication::translate("CUserManagerConfig", text);
}

QString trCommon(const char *text)
{
    return QCoreApplication::translate("UserManagerCommon", text);
}

} // namespace

// Clears first, so that a second call does not double the entries.
void STR_RIGHT_LANGUAGE::fill()
{
    strRightList.clear();
    strRight_tr_List.clear();
    // Both lists grow only through this, which keeps a name and its label at the same position.
    const auto add = [this](const QString &name, const QString &label) {
        strRightList << name;
        strRight_tr_List << label;
    };
    for (const char *name : kLeadingNames)
        add(QString::fromLatin1(name), trPage(name));
    // The numbered rights, one per channel: "Monitor_01" to "Monitor_32".
    for (int ch = 1; ch <= kChannelRights; ++ch) {
        // Padding makes 7 into Monitor_07, while 32 stays Monitor_32. Without a translation the
        // label is the name itself.
        const QByteArray name = "Monitor_" + QByteArray::number(ch).rightJustified(2, '0');
        add(QString::fromLatin1(name), trPage(name.constData()));
    }
    for (const char *name : kMiddleNames)
        add(QString::fromLatin1(name), trPage(name));
    for (int ch = 1; ch <= kChannelRights; ++ch) {
        // After 14 leading names, 32 Monitor rights and 8 middle names, Replay_01 stands at
        // position 54 and Replay_32 at 85.
        const QByteArray name = "Replay_" + QByteArray::number(ch).rightJustified(2, '0');
        add(QString::fromLatin1(name), trPage(name.constData()));
    }
    for (const char *name : kTrailingNames)
        add(QString::fromLatin1(name), trPage(name));
}

// Gives the position in strRightList, or -1 for a name it lacks. Before fill() every name gives
// -1.
int STR_RIGHT_LANGUAGE::getNumByRightLanguage(const QString &name) const
{
    return int(strRightList.indexOf(name));
}

QString STR_RIGHT_LANGUAGE::label(const QString &name) const
{
    const int at = getNumByRightLanguage(name);
    // A right this list does not know is shown under its own name, so it still gets a readable
    // row.
    return at >= 0 && at < strRight_tr_List.size() ? strRight_tr_List.at(at) : name;
}

namespace UserManagerCommon {

// An empty result means the name is accepted; otherwise it is the notice to show. Nothing is shown
// from here.
QString nameRefusal(const QString &name, NameKind kind)
{
    // Trimmed for these tests only: a name of spaces counts as empty, and one with spaces before &
    // is refused too.
    const QByteArray bytes = LocalText::toLocal8(name.trimmed());
    static const QByteArray kForbidden = QByteArrayLiteral(".[]%\"\\");
    const bool refused = bytes.isEmpty() || bytes.startsWith('&')
        || std::any_of(bytes.cbegin(), bytes.cend(), [](char c) { return kForbidden.contains(c); });
    // The length is taken from the untrimmed name, since its outer spaces are sent as well, and
    // one byte is left for the terminator.
    if (!refused) {
        // The name goes out as typed: one its field cannot hold whole is
        // refused, never cut to another name.
        if (LocalText::toLocal8(name).size() < kKestrinAccountNameBytes)
            return {};
        return kind == NameKind::Group
            ? trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The Group Name is too long!"))
            : trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The User Name is too long!"));
    }
    return kind == NameKind::Group
        ? trCommon(QT_TRANSLATE_NOOP("UserManagerCommon",
                                     "Group name can not contain .[ ] %\\ can not begin with &, also can not be empty"))
        : trCommon(QT_TRANSLATE_NOOP("UserManagerCommon",
                                     "User name can not contain .[ ] %\\ can not begin with &, also can not be empty"));
}

// The same check as nameRefusal, but it tells the operator; a caller that wants no message box
// calls nameRefusal.
bool isTrueName(const QString &name, NameKind kind)
{
    const QString refusal = nameRefusal(name, kind);
    if (refusal.isEmpty())
        return true;
    FancyMessageBox::showMessage(refusal);
    return false;
}

QString resultNotice(int result, const QString &successText, const QString &failureText)
{
    // Any positive result is success, whatever its value. Zero is not, and ends at the failure
    // text.
    if (result > 0)
        return successText;
    switch (result) {
    case kAccountResultUnknown: return trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "Unknown Error!"));
    case kAccountUserExists: return trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The User is Existing!"));
    case kAccountGroupExists: return trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "This Group is Existing!"));
    case kAccountUserNotExist: return trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The User is not Existing!"));
    case kAccountWrongPassword: return trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The Password is Error!"));
    case kAccountUserReserved: return trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The User is Reserved!"));
    default: return failureText;
    }
}

void writeText(char (&field)[kKestrinAccountNameBytes], const QString &text)
{
    LocalText::writeField(field, text);
}

QString readText(const char (&field)[kKestrinAccountNameBytes])
{
    return LocalText::readField(field);
}

// Shows a text from the device whole, even where it is longer than the form lets the operator
// type, and notes it so that deviceTextEdited can tell a change later.
void showDeviceText(QLineEdit *edit, const QString &text)
{
    if (!edit)
        return;
    // The form's limit, learnt at the first showing: it is for typing.
    QVariant typed = edit->property(kTypingLimitProperty);
    // Learnt only once, because the line below changes maxLength and a later reading would take
    // the widened limit for the form's own.
    if (!typed.isValid()) {
        typed = edit->maxLength();
        edit->setProperty(kTypingLimitProperty, typed);
    }
    // Has to come before setText, which cuts to the limit. With a limit of 16, a name of 20
    // characters raises it to 20, and a later name of 5 brings it back to 16.
    edit->setMaxLength(std::max(typed.toInt(), int(text.size())));
    edit->setText(text);
    edit->setProperty(kShownTextProperty, text);
}

void showDeviceText(QLineEdit *edit, const char (&field)[kKestrinAccountNameBytes])
{
    showDeviceText(edit, readText(field));
}

// Compares texts and not keystrokes: a text changed and typed back counts as unedited. An edit
// never filled by showDeviceText counts as edited, so its content is written.
bool deviceTextEdited(const QLineEdit *edit)
{
    if (!edit)
        return false;
    const QVariant shown = edit->property(kShownTextProperty);
    return !shown.isValid() || shown.toString() != edit->text();
}

// An unedited text is copied as the bytes read, so decoding and encoding it again cannot alter the
// name. A null edit leaves the field as it is.
void writeDeviceText(char (&field)[kKestrinAccountNameBytes], const QLineEdit *edit,
                     const char (&read)[kKestrinAccountNameBytes])
{
    if (!edit)
        return;
    if (deviceTextEdited(edit))
        writeText(field, edit->text());
    else
        copyName(field, read);
}

// Copies the whole field, including what follows the terminator. The two fields must not overlap.
void copyName(char (&field)[kKestrinAccountNameBytes], const char (&read)[kKestrinAccountNameBytes])
{
    std::memcpy(field, read, sizeof field);
}

// Measured in local bytes, with one left for the terminator; a password that fills the field
// exactly does not fit.
bool passwordFits(const QString &password)
{
    return LocalText::toLocal8(password).size() < kKestrinAccountNameBytes;
}

// Stops at the first password that is too long, so the operator gets one message however many are.
bool checkPasswordsFit(std::initializer_list<QString> passwords)
{
    for (const QString &password : passwords) {
        if (!passwordFits(password)) {
            FancyMessageBox::showMessage(trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "The Password is too long!")));
            return false;
        }
    }
    return true;
}

QStringList offeredRights(const tagKestrin_UserManageInfo &info)
{
    QStringList out;
    // The count comes with the record and could be negative or beyond the array, so it is held to
    // the array's size.
    const int n = std::clamp(info.rigthNum, 0, kKestrinMaxRights);
    for (int k = 0; k < n; ++k)
        out << LocalText::readField(info.rightList[k].name);
    return out;
}

// Appends to what the box holds, so a caller that refills it clears it first. The returned names
// are in the order of the items added, and each item also carries its name as data.
QStringList addGroupItems(QComboBox *box, const tagKestrin_UserManageInfo &info)
{
    QStringList names;
    const int n = std::clamp(info.groupNum, 0, kKestrinMaxGroups);
    for (int g = 0; g < n; ++g) {
        const QString name = LocalText::readField(info.groupList[g].name);
        box->addItem(name, name);
        names << name;
    }
    return names;
}

// Gives places in userList and not rows of a box. With users admin, default and guest on a channel
// the result is 0 and 2, so row 1 stands for user 2.
QList<int> shownUsers(const tagKestrin_UserManageInfo &info, bool onChannel)
{
    QList<int> out;
    const int n = std::clamp(info.userNum, 0, kKestrinMaxUsers);
    for (int u = 0; u < n; ++u)
        if (!onChannel || LocalText::readField(info.userList[u].name) != kHiddenOnChannels)
            out << u;
    return out;
}

// The array must have room for kKestrinMaxRights names. Names beyond that are left out and the
// count says how many were written; entries behind it keep their old bytes.
void writeRights(int32_t &count, char (*rights)[kKestrinAccountNameBytes], const QStringList &names)
{
    const int n = int(std::min<qsizetype>(names.size(), kKestrinMaxRights));
    for (int i = 0; i < n; ++i)
        LocalText::writeField(rights[i], kKestrinAccountNameBytes, names.at(i));
    count = n;
}

// The counterpart of writeRights. A negative count gives an empty list, and one too large is cut
// to the array's size.
QStringList readRights(int32_t count, const char (*rights)[kKestrinAccountNameBytes])
{
    QStringList out;
    const int n = std::clamp(count, 0, kKestrinMaxRights);
    for (int i = 0; i < n; ++i)
        out << LocalText::readField(rights[i], kKestrinAccountNameBytes);
    return out;
}

void setUpRightsTable(QTableView *table, QStandardItemModel *model)
{
    model->setHorizontalHeaderLabels(
        {trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "No.")),
         trCommon(QT_TRANSLATE_NOOP("UserManagerCommon", "Authority"))});
    // The column widths below can be set only once the model has given the table its columns.
    table->setModel(model);
    table->setColumnWidth(0, CConfigPageBase::scaled(kNoColumnWidthPx));
    table->setColumnWidth(1, CConfigPageBase::scaled(kRightColumnWidthPx));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSortIndicatorShown(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalScrollBar()->setObjectName(QStringLiteral("VerticalScrollBar"));
    table->horizontalScrollBar()->setObjectName(QStringLiteral("HorizontalScrollBar"));
}

// Row i stands for names.at(i) and nothing in the row says so. Sorting or moving rows would make
// checkRightRows and checkedRightRows match the wrong rights.
void fillRightRows(QStandardItemModel *model, const QStringList &names, const STR_RIGHT_LANGUAGE &language)
{
    // Removing the rows keeps the header labels, which clear() would drop along with them.
    model->removeRows(0, model->rowCount());
    for (int i = 0; i < names.size(); ++i) {
        auto *number = new QStandardItem(QString::number(i + 1));
        number->setTextAlignment(Qt::AlignCenter);
        // The check box sits in column 0, the column the other row functions read and set.
        number->setCheckable(true);
        number->setCheckState(Qt::Unchecked);
        auto *label = new QStandardItem(language.label(names.at(i)));
        label->setTextAlignment(Qt::AlignCenter);
        // The model owns the items from here on and deletes them with their row.
        model->insertRow(i, {number, label});
    }
}

// Sets every row both ways, so checks left from another user go too. A held right that names lacks
// has no row and is passed over.
void checkRightRows(QStandardItemModel *model, const QStringList &names, const QStringList &held)
{
    for (int row = 0; row < model->rowCount() && row < names.size(); ++row)
        model->item(row, 0)->setCheckState(held.contains(names.at(row)) ? Qt::Checked : Qt::Unchecked);
}

// Returns the names in row order and not in the order they were checked.
QStringList checkedRightRows(const QStandardItemModel *model, const QStringList &names)
{
    QStringList out;
    for (int row = 0; row < model->rowCount() && row < names.size(); ++row)
        if (model->item(row, 0)->checkState() == Qt::Checked)
            out << names.at(row);
    return out;
}

void checkAllRightRows(QStandardItemModel *model, int state)
{
    // The state comes as the number a check box reports; a partly checked one counts as unchecked
    // here.
    const Qt::CheckState check = state == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    for (int row = 0; row < model->rowCount(); ++row)
        model->item(row, 0)->setCheckState(check);
}

} // namespace UserManagerCommon

// To be called before send(): without an owner and a handler a refused request is dropped silently
// and no timer is started.
void AccountRequests::onNoAnswer(QObject *owner, std::function<void(int type, int result)> handler)
{
    m_owner = owner;
    m_noAnswer = std::move(handler);
}

// The caller may reuse its record at once. The copy has a block of its own, so the address
// returned stays valid while the queue grows or shifts, until release drops the entry.
char *AccountRequests::keep(int type, const void *record, int size)
{
    auto bytes = std::make_unique<char[]>(size_t(size));
    std::memcpy(bytes.get(), record, size_t(size));
    char *address = bytes.get();
    // The serial tells apart two requests of the same type, which a timer needs in order to find
    // its own.
    m_kept.push_back(Kept{type, std::move(bytes), ++m_nextSerial});
    return address;
}

// Keeps a copy, hands that copy to the device call and, once it is accepted, starts the timer that
// ends it as unanswered. The outcome reaches the owner through its handler or through a result it
// passes to release().
void AccountRequests::send(long device, int channel, int type, const void *record, int size)
{
    char *kept = keep(type, record, size);
    const quint64 serial = m_kept.back().serial;
    const int sent = CGlobalLogic::Instance()->saveDeviceConfig(device, channel, type, kept, size);
    if (sent <= 0) {
        // Refused at once: no result will come.  It goes first among its
        // type, so that the release its owner makes as it is told takes it.
        Kept refused = std::move(m_kept.back());
        m_kept.pop_back();
        if (!m_owner || !m_noAnswer)
            return;
        m_kept.push_front(std::move(refused));
        // Queued, so that the handler runs after send() has returned and not in the middle of the
        // caller's work. If the owner is deleted first, the call is dropped with it.
        QMetaObject::invokeMethod(
            m_owner.data(), [this, type, sent] { m_noAnswer(type, sent); }, Qt::QueuedConnection);
        return;
    }
    // The owner holds these requests: the timer goes with it.
    if (m_owner && m_noAnswer)
        QTimer::singleShot(CDeviceConfigWidget::answerTimeoutMs(), m_owner.data(), [this, serial] { expire(serial); });
}

void AccountRequests::expire(quint64 serial)
{
    // Not found means the result came in time and release() has already dropped the request.
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [serial](const Kept &k) { return k.serial == serial; });
    if (it == m_kept.end() || it->told)
        return;
    it->unanswered = true;
    // Copied before the handler runs, since the handler may change the queue and leave the
    // iterator stale.
    const int type = it->type;
    m_noAnswer(type, CAnswerWait::kTimeoutResult);
}

// Ends one request for each result. Timeout, then late result: expire() marks the entry
// unanswered, the owner's release marks it told and gives Taken, and the device's own result later
// erases it and gives Late.
AccountRequests::Released AccountRequests::release(int type)
{
    // The oldest request of the type that is not ended, or the oldest one
    // ended as unanswered whose late result this is.
    const auto it = std::find_if(m_kept.begin(), m_kept.end(), [type](const Kept &k) { return k.type == type; });
    // A result for which nothing was kept; takeResult still shows its notice.
    if (it == m_kept.end())
        return Released::None;
    if (it->told) {
        m_kept.erase(it);
        return Released::Late;
    }
    // A request ended for lack of an answer keeps its record until its late
    // result: the library may read it still.
    if (it->unanswered) {
        it->told = true;
        return Released::Taken;
    }
    m_kept.erase(it);
    return Released::Taken;
}

// A request already told as unanswered is not counted, although its record is still held.
int AccountRequests::pending(int type) const
{
    return int(
        std::count_if(m_kept.cbegin(), m_kept.cend(), [type](const Kept &k) { return k.type == type && !k.told; }));
}

// Counts from the oldest open request of the type, starting at 0; i goes down only on entries that
// match. Past the last one the result is null. The pointer is good until that request is released.
const char *AccountRequests::record(int type, int i) const
{
    for (const Kept &k : m_kept)
        if (k.type == type && !k.told && i-- == 0)
            return k.bytes.get();
    return nullptr;
}

namespace UserManagerCommon {

// Call it once for each result, as it releases one request. A late result shows no second notice
// and gives false even if it was a success, so a dialog that closes on true stays open.
bool takeResult(AccountRequests &requests, int type, int result, const QString &successText,
                const QString &failureText)
{
    if (requests.release(type) == AccountRequests::Released::Late)
        return false; // told already as unanswered
    FancyMessageBox::showMessage(resultNotice(result, successText, failureText));
    return result > 0;
}

} // namespace UserManagerCommon
