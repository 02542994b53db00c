/*
 * Describes each configuration record type by number: its name, record size, how a successful
 * reply is checked, and the names used in notices about reading and saving it. The rows form one
 * constant table sorted by type, and a check at compile time keeps that order, because find
 * searches it by halving. The other lookups go through find and treat an unknown type leniently:
 * any reply size is accepted and the notice name is empty. Notice names are stored as untranslated
 * keys and translated on each call. Nothing here changes at run time, so calls need no particular
 * order.
 */
#include "configtypetable.h"

#include "kestrinclient.h"

#include <QCoreApplication>
#include <algorithm>

namespace ConfigTypeTable {

namespace {

// Has to equal the type number of the EncodeConfig row below. readNoticeName branches on it to
// build a name that includes the channel.
constexpr int kEncodeType = 41;

// Sizes are the client library's record sizes; the reply check column is
// what the configuration window requires of a successful reply.
constexpr Row kRows[] = {
    {0, "SystemFunction", 229, ReplyCheck::Size, nullptr, nullptr},
    {1, "SystemVersion", 1076, ReplyCheck::Size, nullptr, nullptr},
    {2, "NetTCPIP", 3024, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "TCP/IP"), QT_TRANSLATE_NOOP("CConfigPageBase", "TCP/IP")},
    {3, "NetDAS", 264, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "DAS"), QT_TRANSLATE_NOOP("CConfigPageBase", "DAS")},
    {4, "NetCloud", 84, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Cloud"), QT_TRANSLATE_NOOP("CConfigPageBase", "Cloud")},
    {5, "NetEmail", 716, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Email"), QT_TRANSLATE_NOOP("CConfigPageBase", "Email")},
    {6, "NetEmailTest", 716, ReplyCheck::None, nullptr, nullptr},
    {7, "NetFTP", 472, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "FTP"), QT_TRANSLATE_NOOP("CConfigPageBase", "FTP")},
    {8, "NetDDNS", 2048, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "DDNS"), QT_TRANSLATE_NOOP("CConfigPageBase", "DDNS")},
    {9, "NetDDNS_ADDR_INFO", 44, ReplyCheck::First, nullptr, nullptr},
    {10, "NetDDNS_APPLY", 2048, ReplyCheck::None, nullptr, nullptr},
    {11, "NetPPOE", 212, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "PPPoE"), QT_TRANSLATE_NOOP("CConfigPageBase", "PPPoE")},
    {12, "NetRTSP", 3024, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "RTSP"), QT_TRANSLATE_NOOP("CConfigPageBase", "RTSP")},
    {13, "NetIPFiliter", 516, ReplyCheck::Size, nullptr, nullptr},
    {14, "NetDHCP", 0, ReplyCheck::None, nullptr, nullptr},
    {15, "NetMutliCast", 0, ReplyCheck::None, nullptr, nullptr},
    {16, "NetNTP", 216, ReplyCheck::Size, nullptr, nullptr},
    {17, "NetARSP", 1720, ReplyCheck::Size, nullptr, nullptr},
    {18, "Net3G", 472, ReplyCheck::Size, nullptr, nullptr},
    {19, "NetMobile", 208, ReplyCheck::Size, nullptr, nullptr},
    {20, "NetUPNP", 16, ReplyCheck::Size, nullptr, nullptr},
    {21, "NetWIFI", 452, ReplyCheck::Size, nullptr, nullptr},
    {22, "NetWIFI_SearchWifi", 4484, ReplyCheck::Size, nullptr, nullptr},
    {23, "NetAlarmCenter", 1380, ReplyCheck::Size, nullptr, nullptr},
    {24, "NetPMS", 232, ReplyCheck::Size, nullptr, nullptr},
    {25, "NetPMSNum", 4, ReplyCheck::None, nullptr, nullptr},
    {26, "NetPhone", 56, ReplyCheck::Size, nullptr, nullptr},
    {27, "NetPhoneMultiMediaMsg", 140, ReplyCheck::Size, nullptr, nullptr},
    {28, "NetQeltHeartBeat", 228, ReplyCheck::Size, nullptr, nullptr},
    {29, "NetGodEye", 140, ReplyCheck::Size, nullptr, nullptr},
    {30, "NetKeyBoard", 2104, ReplyCheck::Size, nullptr, nullptr},
    {31, "NetLocalSDKPlatForm", 144, ReplyCheck::Size, nullptr, nullptr},
    {32, "NetSPVMN", 9064, ReplyCheck::Size, nullptr, QT_TRANSLATE_NOOP("CConfigPageBase", "SPVMN")},
    {33, "NetVPN", 212, ReplyCheck::Size, nullptr, nullptr},
    {34, "NetIPV6", 168, ReplyCheck::Size, nullptr, nullptr},
    {35, "NetTUTKUUID", 392, ReplyCheck::None, nullptr, nullptr},
    {36, "StorageInfo", 5608, ReplyCheck::Size, nullptr, nullptr},
    {37, "RecordConfig", 1372, ReplyCheck::Size, nullptr, QT_TRANSLATE_NOOP("CConfigPageBase", "Record Config")},
    {38, "SnapConfig", 1356, ReplyCheck::Size, nullptr, nullptr},
    {39, "System", 8812, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "System"), QT_TRANSLATE_NOOP("CConfigPageBase", "System")},
    {40, "ResumeDefault", 14, ReplyCheck::Size, nullptr, nullptr},
    {41, "EncodeConfig", 3917164, ReplyCheck::Size, nullptr, QT_TRANSLATE_NOOP("CConfigPageBase", "Encode")},
    {42, "OutputModeConfig", 1413520, ReplyCheck::Size, nullptr, nullptr},
    {43, "EncodeConfigSnapshot", 3917164, ReplyCheck::Size, nullptr, nullptr},
    {44, "PTZConfig", 17172, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "PTZ"), QT_TRANSLATE_NOOP("CConfigPageBase", "PTZ")},
    {45, "CameraParamConfig", 90872, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Camera"), QT_TRANSLATE_NOOP("CConfigPageBase", "Camera")},
    {46, "ExceptionHandling", 12868, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Exception"), QT_TRANSLATE_NOOP("CConfigPageBase", "Exception")},
    {47, "AlarmMotionDetect", 88224, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Motion Detect"), QT_TRANSLATE_NOOP("CConfigPageBase", "Motion Detect")},
    {48, "AlarmBlindDetect", 2588, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Camera Masking"), QT_TRANSLATE_NOOP("CConfigPageBase", "Camera Masking")},
    {49, "AlarmVideoLossDetect", 2584, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Video Loss Detect"), QT_TRANSLATE_NOOP("CConfigPageBase", "Video Loss Detect")},
    {50, "AlarmInput", 166952, ReplyCheck::Size, nullptr, nullptr},
    {51, "AlarmOutput", 528, ReplyCheck::Size, nullptr, nullptr},
    {52, "EncodeConfigBitRateVlaue", 0, ReplyCheck::None, nullptr, nullptr},
    {53, "EncodeConfigFrameChange", 0, ReplyCheck::None, nullptr, nullptr},
    {54, "UserManager", 721972, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "User Manager"), nullptr},
    {55, "UserManagerAddUser", 6536, ReplyCheck::None, nullptr, nullptr},
    {56, "UserManagerAddGroup", 6468, ReplyCheck::None, nullptr, nullptr},
    {57, "UserManagerModifyUser", 6568, ReplyCheck::None, nullptr, nullptr},
    {58, "UserManagerModifyGroup", 6500, ReplyCheck::None, nullptr, nullptr},
    {59, "UserManagerModifyPassword", 96, ReplyCheck::None, nullptr, nullptr},
    {60, "UserManagerDeleteUser", 6536, ReplyCheck::None, nullptr, nullptr},
    {61, "UserManagerDeleteGroup", 6468, ReplyCheck::None, nullptr, nullptr},
    {62, "UserManagerRefrush", 721972, ReplyCheck::Size, nullptr, nullptr},
    {63, "DigitalChannel", 1239336, ReplyCheck::Size, nullptr, nullptr},
    {64, "DigRemoteChannel", 216, ReplyCheck::Size, nullptr, nullptr},
    {65, "DigitalChannel_SearchDevice", 143364, ReplyCheck::None, nullptr, nullptr},
    {66, "DigitalChannel_SetIP", 220, ReplyCheck::None, nullptr, nullptr},
    {67, "UartConfig", 3308, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "UART"), QT_TRANSLATE_NOOP("CConfigPageBase", "UART")},
    {68, "OtherToolFunction", 3084, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Config"), QT_TRANSLATE_NOOP("CConfigPageBase", "Auto Maintain")},
    {69, "ImportAndExportDeviceConfig", 65604, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Export Config"), QT_TRANSLATE_NOOP("CConfigPageBase", "Import Config")},
    {70, "DigitalChannelStatus", 13696, ReplyCheck::Size, nullptr, nullptr},
    {71, "DigitalChannelMode", 4696, ReplyCheck::None, nullptr, nullptr},
    {72, "LicensePlateRecognition", 2740, ReplyCheck::Size, nullptr, nullptr},
    {73, "BlurCheckAlarm", 2592, ReplyCheck::Size, nullptr, nullptr},
    {74, "FaceDetectAlarm", 2600, ReplyCheck::Size, nullptr, nullptr},
    {75, "UserManagerSafeQuestion", 4016, ReplyCheck::None, nullptr, nullptr},
    {76, "AlarmVideoIntelligentAnalyse", 14180, ReplyCheck::Size, QT_TRANSLATE_NOOP("CConfigPageBase", "Video Intelligent Analyse"), QT_TRANSLATE_NOOP("CConfigPageBase", "Video Intelligent Analyse")},
    {93, "CHANNELTILE_DOT", 0, ReplyCheck::None, nullptr, nullptr},
    {164, "BROWSER_LANGUAGE", 0, ReplyCheck::None, nullptr, nullptr},
    {188, "TRANS_COMM_DATA", 84, ReplyCheck::None, nullptr, nullptr},
    {252, "SNAP_SCHEDULE", 591112, ReplyCheck::Size, nullptr, nullptr},
    {256, "PWD_SAFETY", 0, ReplyCheck::None, nullptr, nullptr},
    {257, "QUESTION_DELIVERY", 0, ReplyCheck::None, nullptr, nullptr},
    {302, "HUMAN_DETECTION", 164628, ReplyCheck::Size, nullptr, nullptr},
    {303, "DVR_HUMAN_DETECTION", 0, ReplyCheck::None, QT_TRANSLATE_NOOP("CConfigPageBase", "Human Motion Detect"), QT_TRANSLATE_NOOP("CConfigPageBase", "Human Motion Detect")},
    {308, "EBM_BALLAST", 516, ReplyCheck::None, nullptr, nullptr},
    {309, "DURE_ZIV_ADIR", 168, ReplyCheck::None, nullptr, nullptr},
    {325, "ENCODE_SmartH264V2", 0, ReplyCheck::None, nullptr, nullptr},
    {326, "ABILITY_ENCODE_264", 0, ReplyCheck::None, nullptr, nullptr},
    {327, "ENCODE_H264ABILITY", 0, ReplyCheck::None, nullptr, nullptr},
    {340, "LOG_STORAGE", 2, ReplyCheck::None, nullptr, nullptr},
    {341, "MULTICHANNEL_ENCODE", 0, ReplyCheck::None, nullptr, nullptr},
    {342, "ABILITY_MULTICHANNEL_ENCODE", 0, ReplyCheck::None, nullptr, nullptr},
    {343, "ALARMOUT_INFO", 528, ReplyCheck::None, nullptr, nullptr},
    {344, "FACE_DETECTION", 2632, ReplyCheck::None, QT_TRANSLATE_NOOP("CConfigPageBase", "Face Detect"), QT_TRANSLATE_NOOP("CConfigPageBase", "Face Detect")},
    {345, "PARKING_LOT_DETECT", 9216, ReplyCheck::None, nullptr, nullptr},
    {346, "SET_FILEDATA", 0, ReplyCheck::None, nullptr, nullptr},
    {347, "NetFTP_TEST", 472, ReplyCheck::None, nullptr, nullptr},
    {348, "BUGINFO", 0, ReplyCheck::None, nullptr, nullptr},
    {349, "BUGINFOSAVE", 10, ReplyCheck::None, nullptr, nullptr},
    {350, "IPC_LOG_EXPORT", 65604, ReplyCheck::First, nullptr, nullptr},
    {351, "GET_RESTORE_PWD_INFO", 80, ReplyCheck::None, nullptr, nullptr},
    {352, "SET_RESTORE_PWD_INFO", 80, ReplyCheck::None, nullptr, nullptr},
    {353, "DeviceConfig_ExportDeviceConfig", 65604, ReplyCheck::First, QT_TRANSLATE_NOOP("CConfigPageBase", "Export Config"), nullptr},
    {354, "DeviceConfig_ImportDeviceConfig", 65604, ReplyCheck::None, nullptr, QT_TRANSLATE_NOOP("CConfigPageBase", "Import Config")},
    {355, "DeviceConfig_JsonConfigByName", int(sizeof(DeviceJsonConfigRequest)), ReplyCheck::None, nullptr, nullptr},
    {500, "Region1", 88224, ReplyCheck::None, nullptr, nullptr},
    {501, "Region2", 88224, ReplyCheck::None, nullptr, nullptr},
    {502, "Region3", 88224, ReplyCheck::None, nullptr, nullptr},
    {503, "Region4", 88224, ReplyCheck::None, nullptr, nullptr},
    {504, "Volume1", 2564, ReplyCheck::None, nullptr, nullptr},
    {505, "Volume2", 2564, ReplyCheck::None, nullptr, nullptr},
    {506, "Volume3", 2564, ReplyCheck::None, nullptr, nullptr},
    {507, "Volume4", 2564, ReplyCheck::None, nullptr, nullptr},
};

// Tells whether the types rise strictly from row to row. Equal neighbours fail too, because with
// two rows of one type the search would only ever reach the first of them.
constexpr bool ordered()
{
    // Starts at 1 because each row is compared with the one before it; with an unsigned index, 0 -
    // 1 would wrap round to a huge position.
    for (size_t i = 1; i < std::size(kRows); ++i)
        if (kRows[i - 1].type >= kRows[i].type)
            return false;
    return true;
}
// A row in the wrong place stops the build instead of making find miss types at run time. A new
// type 200, for instance, has to go between 188 and 252.
static_assert(ordered(), "rows are looked up by binary search");

// Turns a row's stored key into text in the language installed at the moment of the call. The
// context has to match the one the rows are marked with, or the translation is not found and the
// English key comes back.
QString translated(const char *name)
{
    // Many rows have no notice name; a null key gives an empty string and never reaches the
    // translator.
    return name ? QCoreApplication::translate("CConfigPageBase", name) : QString();
}

} // namespace

// A view of the table itself, not a copy, in ascending order of type. The table is constant and
// lives as long as the program, so the view may be kept.
std::span<const Row> rows()
{
    return kRows;
}

// Returns the row of a type, or null when the table has none, so callers have to test the result.
// The pointer leads into the constant table: it stays valid and is not to be freed.
const Row *find(int type)
{
    // Finds the first row whose type is not below the one asked for. That is the right row only if
    // the type exists: 76 lands on its own row, while 77 lands on the row of 93.
    const auto it = std::lower_bound(std::begin(kRows), std::end(kRows), type,
                                     [](const Row &row, int t) { return row.type < t; });
    // The end is tested before the row is read, because a type above the last one, such as 600,
    // leaves no row to look at. The comparison then turns a near miss like 77 into null.
    return it != std::end(kRows) && it->type == type ? &*it : nullptr;
}

// Judges a reply by its length alone. Only rows checked by Size can refuse one, and they want the
// exact record size: type 16 accepts 216 bytes and refuses both 215 and 217. Rows marked First or
// None pass with any length, so a true result for them says nothing about the content.
bool replySizeAccepted(int type, int size)
{
    const Row *row = find(type);
    // The order of the tests matters: a missing row is accepted first, which also keeps the null
    // pointer from being read. Rows with a recorded size of 0 are all marked None, so that 0 is
    // never compared with a reply.
    return !row || row->check != ReplyCheck::Size || row->size == size;
}

// The channel matters only for the encode type; for the others the name comes from the row alone.
// An empty result means either an unknown type or a row without a read name, and the caller cannot
// tell which.
QString readNoticeName(int type, int channel)
{
    // The encode row has no read name, so without this branch its notice would be nameless. The
    // number fills %1 first, then the two words fill %2 and %3 in one step: channel 3 gives
    // "Channel 4 Encode". Channels count from 0 but are shown from 1, and a negative channel is
    // shown as 1.
    if (type == kEncodeType)
        return QStringLiteral("%2 %1 %3")
            .arg(channel < 0 ? 1 : channel + 1)
            .arg(QCoreApplication::translate("CConfigPageBase", "Channel"),
                 QCoreApplication::translate("CConfigPageBase", "Encode"));
    const Row *row = find(type);
    return row ? translated(row->readName) : QString();
}

// Kept apart from the read name because the two can differ: type 68 is "Config" when read and
// "Auto Maintain" when saved, and type 54 has a read name but no save name. Encode needs no
// special case here, as its row holds a plain "Encode" without a channel.
QString saveNoticeName(int type)
{
    const Row *row = find(type);
    // As with reading, an unknown type and a row without a save name both give an empty string.
    return row ? translated(row->saveName) : QString();
}

} // namespace ConfigTypeTable
