/*
 * Turns a device log entry's two numbers and its content into translated type, event and remark
 * texts. deviceLogText picks the category from the sub type, then uses the second number as an
 * index into that category's table, and small helpers join event and content. The tables hold
 * untranslated source strings, which tr looks up at the time of the call. Table lookups are
 * checked against the table's size, and an entry whose category or event is not found keeps its
 * raw content as the remark.
 */
#include "devicelogtext.h"

#include <QCoreApplication>
#include <array>

namespace {

// The context has to be the one the QT_TRANSLATE_NOOP entries are marked with; under another name
// the lookup would miss and show the source text.
QString tr(const char *text)
{
    return QCoreApplication::translate("CLogInfoDevice", text);
}

// How the Remark is made from the event text.
enum class Form {
    Bracketed, // "[event]content"
    EventOnly, // "event"
};

// One table row. Its position is the event number, so rows can't be reordered or taken out of the
// middle without changing what later numbers mean.
struct Event {
    const char *text;
    Form form;
};

// The position is the sub type less one: 1 gives SystemManager, 7 gives FileAccess. The constants
// below number the same list, so a category inserted in the middle has to shift them too.
constexpr std::array kCategories{
    QT_TRANSLATE_NOOP("CLogInfoDevice", "SystemManager"),   QT_TRANSLATE_NOOP("CLogInfoDevice", "ConfigOperation"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "StorageManager"),  QT_TRANSLATE_NOOP("CLogInfoDevice", "AlarmEvent"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "RecordOperation"), QT_TRANSLATE_NOOP("CLogInfoDevice", "UserManager"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "FileAccess"),
};

constexpr int kSystem = 1;
constexpr int kConfig = 2;
constexpr int kStorage = 3;
constexpr int kAlarm = 4;
constexpr int kRecord = 5;
constexpr int kAccount = 6;
constexpr int kFile = 7;

// The stated size makes a thirteenth row a compile error, but a row too few would compile and
// leave a last entry with a null text.
constexpr std::array<Event, 12> kSystemEvents{{
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Shut Down"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Time Changed"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify Time"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Recover Time"), Form::EventOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "NTP"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Clear Log"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Reboot"), Form::EventOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Upgrade"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Update"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Set Time"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Nat Server"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Save System State"), Form::Bracketed},
}};
// Rows of the table above, counted from 0: 1 is Time Changed and 4 is NTP. deviceLogText rewords
// one content for each of the two.
constexpr int kTimeChanged = 1;
constexpr int kNtp = 4;

// Disk Over is the one storage event whose remark drops the content.
constexpr std::array<Event, 5> kStorageEvents{{
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Set Driver"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "ClearDriver"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Disk Over"), Form::EventOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Disk Changed"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Disk Error"), Form::Bracketed},
}};

constexpr std::array<Event, 10> kAccountEvents{{
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Login"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Logout"), Form::EventOnly},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Restore"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Add User"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify User"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Delete User"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify Password"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Add Group"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Delete Group"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Modify Group"), Form::Bracketed},
}};

constexpr std::array<Event, 3> kFileEvents{{
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "File Access Error"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "File Search"), Form::Bracketed},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "File Access"), Form::Bracketed},
}};

// Record events always read "[Record]event".
constexpr std::array kRecordEvents{
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Manual Record"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Timing Record"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Close Record"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Unknow"),
};

// Alarm events: DescrType = state * 15 + kind.
constexpr int kAlarmKinds = 15;
// channelWord marks the kinds whose remark ends in the word Channel, after the content.
struct AlarmKind {
    const char *text;
    bool channelWord;
};
// There is a row for each remainder of a division by 15, which is why deviceLogText can use the
// row it finds without a null test.
constexpr std::array<AlarmKind, kAlarmKinds> kAlarmEvents{{
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Local Alarm"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Alarm Net"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Alarm Manual"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Motion Detect"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Loss Detect"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Camera Masking"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Split"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Failure"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Low Space"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Net Abort"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Not Exist"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "IP Conflict"), false},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Analyze"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Human Detect"), true},
    {QT_TRANSLATE_NOOP("CLogInfoDevice", "Face Detection"), true},
}};
// The position is the event number divided by 15: 0 to 14 are starts, 15 to 29 stops, 30 to 44
// latches.
constexpr std::array kAlarmStates{
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Event Start"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Event Stop"),
    QT_TRANSLATE_NOOP("CLogInfoDevice", "Event Latch"),
};

// Configuration names a saved configuration is reported by; a key without a
// name of its own shows as its translated key.
struct ConfigName {
    const char *key;
    const char *name;
};
// The key is compared with the entry's content and must match it to the letter; the name is what
// is shown and may differ, as BlindDetect shows Camera Masking.
constexpr ConfigName kConfigNames[] = {
    {"NetCommon", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetCommon")},
    {"NetDNS", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetDNS")},
    {"MotionDetect", QT_TRANSLATE_NOOP("CLogInfoDevice", "MotionDetect")},
    {"Record", QT_TRANSLATE_NOOP("CLogInfoDevice", "Record")},
    {"GUISet", QT_TRANSLATE_NOOP("CLogInfoDevice", "GUI")},
    {"Play", QT_TRANSLATE_NOOP("CLogInfoDevice", "Play Back")},
    {"VideoWidget", QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Widget")},
    {"VideoColor", QT_TRANSLATE_NOOP("CLogInfoDevice", "Video Color")},
    {"OSDInfo", QT_TRANSLATE_NOOP("CLogInfoDevice", "OSD Info")},
    {"NetDHCP", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetDHCP")},
    {"General", QT_TRANSLATE_NOOP("CLogInfoDevice", "General")},
    {"Location", QT_TRANSLATE_NOOP("CLogInfoDevice", "Location")},
    {"BlindDetect", QT_TRANSLATE_NOOP("CLogInfoDevice", "Camera Masking")},
    {"LossDetect", QT_TRANSLATE_NOOP("CLogInfoDevice", "Loss Detect")},
    {"AlarmOut", QT_TRANSLATE_NOOP("CLogInfoDevice", "Alarm Out")},
    {"LocalAlarm", QT_TRANSLATE_NOOP("CLogInfoDevice", "Local Alarm")},
    {"EncodeStaticParam", QT_TRANSLATE_NOOP("CLogInfoDevice", "EncodeStaticParam")},
    {"EncodeStaticParamV2", QT_TRANSLATE_NOOP("CLogInfoDevice", "EncodeStaticParamV2")},
    {"Encode", QT_TRANSLATE_NOOP("CLogInfoDevice", "Encode")},
    {"NetDDNS", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetDDNS")},
    {"NetEmail", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetEmail")},
    {"NetNTP", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetNTP")},
    {"NetPPPoE", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetPPPoE")},
    {"Wifi", QT_TRANSLATE_NOOP("CLogInfoDevice", "Wifi")},
    {"Nat", QT_TRANSLATE_NOOP("CLogInfoDevice", "Nat")},
    {"RS485", QT_TRANSLATE_NOOP("CLogInfoDevice", "RS485")},
    {"Param", QT_TRANSLATE_NOOP("CLogInfoDevice", "Param")},
    {"ClearDriver", QT_TRANSLATE_NOOP("CLogInfoDevice", "Clear Driver")},
    {"StorageNotExist", QT_TRANSLATE_NOOP("CLogInfoDevice", "StorageNotExist")},
    {"NetIPConflict", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetIP Conflict")},
    {"StorageLowSpace", QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Low Space")},
    {"Snapshot", QT_TRANSLATE_NOOP("CLogInfoDevice", "Snapshot")},
    {"RemoteDeviceV3", QT_TRANSLATE_NOOP("CLogInfoDevice", "RemoteDeviceV3")},
    {"Analyze", QT_TRANSLATE_NOOP("CLogInfoDevice", "Analyze")},
    {"StorageFailure", QT_TRANSLATE_NOOP("CLogInfoDevice", "Storage Failure")},
    {"Net3G", QT_TRANSLATE_NOOP("CLogInfoDevice", "Net3G")},
    {"AlarmServer", QT_TRANSLATE_NOOP("CLogInfoDevice", "AlarmServer")},
    {"DecodeParam", QT_TRANSLATE_NOOP("CLogInfoDevice", "DecodeParam")},
    {"Correspondent", QT_TRANSLATE_NOOP("CLogInfoDevice", "Correspondent")},
    {"NetAlarm", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetAlarm")},
    {"PTZAlarmProtocol", QT_TRANSLATE_NOOP("CLogInfoDevice", "PTZAlarmProtocol")},
    {"AccountManual", QT_TRANSLATE_NOOP("CLogInfoDevice", "AccountManual")},
    {"ExUserMap", QT_TRANSLATE_NOOP("CLogInfoDevice", "ExUserMap")},
    {"Guide", QT_TRANSLATE_NOOP("CLogInfoDevice", "Guide")},
    {"TimeZone", QT_TRANSLATE_NOOP("CLogInfoDevice", "TimeZone")},
    {"VideoOut", QT_TRANSLATE_NOOP("CLogInfoDevice", "VideoOut")},
    {"CarPlate", QT_TRANSLATE_NOOP("CLogInfoDevice", "CarPlate")},
    {"ParameterEx", QT_TRANSLATE_NOOP("CLogInfoDevice", "ParameterEx")},
    {"NetAbort", QT_TRANSLATE_NOOP("CLogInfoDevice", "NetAbort")},
    {"ParamEx", QT_TRANSLATE_NOOP("CLogInfoDevice", "ParamEx")},
    {"FtpAutoUpload", QT_TRANSLATE_NOOP("CLogInfoDevice", "FtpAutoUpload")},
    {"TranCommData", QT_TRANSLATE_NOOP("CLogInfoDevice", "TranCommData")},
};

// The match is exact and case-sensitive. GUISet gives GUI, while a key not in the table comes back
// unchanged and untranslated.
QString configName(const QString &content)
{
    for (const ConfigName &c : kConfigNames)
        if (content == QLatin1String(c.key))
            return tr(c.name);
    return content;
}

// The entry of `table` at `index`, or null when the index is outside it.
template <typename Table>
auto entryAt(const Table &table, int index) -> decltype(&table[0])
{
    // The sign is tested before the cast, since a negative int turned into size_t becomes a huge
    // number. The result points into the table itself, so it is valid as long as the table is; the
    // tables passed here last for the whole run.
    return index >= 0 && std::size_t(index) < table.size() ? &table[std::size_t(index)] : nullptr;
}

QString bracketed(const QString &head, const QString &tail)
{
    return QLatin1Char('[') + head + QLatin1Char(']') + tail;
}

// A category whose events share the two plain Remark forms.
void plainEvent(DeviceLogTexts &out, const Event *event, const QString &content)
{
    // A null event means a number outside the table: the remark stays the content that
    // deviceLogText set at its start, and the event stays empty.
    if (!event)
        return;
    out.event = tr(event->text);
    // Login with content admin reads [Login]admin; Logout reads just Logout, whatever the content.
    out.remark = event->form == Form::EventOnly ? out.event : bracketed(out.event, content);
}

} // namespace

DeviceLogTexts deviceLogText(int subType, int descrType, const QString &content)
{
    DeviceLogTexts out;
    // Anything the mapping does not name shows the content as it came.
    out.remark = content;
    // Sub type 0 gives index -1 and 8 gives index 7, both outside the seven rows: the entry
    // returns with an empty type and event.
    const auto *category = entryAt(kCategories, subType - 1);
    if (!category)
        return out;
    out.type = tr(*category);
    switch (subType) {
    case kSystem: {
        QString shown = content;
        // Number and content must both match: 1 with TimeChanged reads [Time Changed]Check Time,
        // but 2 with the same content stays [Modify Time]TimeChanged.
        if (descrType == kTimeChanged && content == QLatin1String("TimeChanged"))
            shown = tr(QT_TRANSLATE_NOOP("CLogInfoDevice", "Check Time"));
        else if (descrType == kNtp && content == QLatin1String("ServerError"))
            shown = tr(QT_TRANSLATE_NOOP("CLogInfoDevice", "Server Error"));
        plainEvent(out, entryAt(kSystemEvents, descrType), shown);
        break;
    }
    case kConfig:
        // 0 is the one configuration event with a text: content GUISet reads [Save Config]GUI. For
        // another number the type is set but the remark stays the content.
        if (descrType == 0) {
            out.event = tr(QT_TRANSLATE_NOOP("CLogInfoDevice", "Save Config"));
            out.remark = bracketed(out.event, configName(content));
        }
        break;
    case kStorage:
        plainEvent(out, entryAt(kStorageEvents, descrType), content);
        break;
    case kAlarm: {
        // The remainder of a negative number is zero or negative in C++: -1 % 15 is -1, for which
        // entryAt returns null, and kind is dereferenced below.
        if (descrType < 0)
            break;
        const AlarmKind *kind = entryAt(kAlarmEvents, descrType % kAlarmKinds);
        const auto *state = entryAt(kAlarmStates, descrType / kAlarmKinds);
        out.event = tr(kind->text);
        // 18 is 1 * 15 + 3, so content 2 ends up as [Event Stop]Motion Detect2 Channel. From 45 on
        // there is no state, and the brackets are left empty.
        out.remark = bracketed(state ? tr(*state) : QString(), out.event + content);
        if (kind->channelWord)
            out.remark += QLatin1Char(' ') + tr(QT_TRANSLATE_NOOP("CLogInfoDevice", "Channel"));
        break;
    }
    case kRecord:
        // The content is not used once the number is known: 1 reads [Record]Timing Record. Number
        // 4 is past the table and shows the content.
        if (const auto *event = entryAt(kRecordEvents, descrType)) {
            out.event = tr(*event);
            out.remark = bracketed(tr(QT_TRANSLATE_NOOP("CLogInfoDevice", "Record")), out.event);
        }
        break;
    case kAccount:
        plainEvent(out, entryAt(kAccountEvents, descrType), content);
        break;
    case kFile:
        plainEvent(out, entryAt(kFileEvents, descrType), content);
        break;
    default:
        // Sub types outside 1 to 7 have returned above. A category added to kCategories without a
        // case here would show its type beside the raw content.
        break;
    }
    return out;
}
