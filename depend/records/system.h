// System records of a device: general settings and clock, its own accounts
// and password recovery, version, serial lines and PTZ, maintenance,
// restoring defaults and transfers.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// General settings of a device (configuration type 39): NTP, time zone,
// the menu languages and video standards it offers, its clock and the
// daylight-saving points.
struct tagKestrin_TimeZone {
    // The value counts minutes west of UTC, so local time is UTC minus this number: -480 puts the
    // clock eight hours ahead, and 300 stands for UTC-05:00. Taking it for an offset east of UTC
    // would shift the time the wrong way.
    int32_t minuteswest; // UTC+08:00 is -480
    int32_t FistFlag;
};
static_assert(sizeof(tagKestrin_TimeZone) == 8);

// These limits are dimensions of the device's record, not client preferences. Changing one moves
// the fields behind its table and stops the build at the size checks.
constexpr int kKestrinMaxLanguages = 128;
constexpr int kKestrinMaxVideoStandards = 3;
// Bytes per name in both tables below. sMachineName writes out its own 64, so it does not follow
// this constant.
constexpr int kKestrinNameBytes = 64;

// The name table takes its full space however few languages are offered: 4 + 128 × 64 = 8196
// bytes.
struct tagKestrin_MultiLangFunction {
    int32_t nLangNum;
    char vLanguageName[kKestrinMaxLanguages][kKestrinNameBytes];
};
static_assert(sizeof(tagKestrin_MultiLangFunction) == 8196);

struct tagKestrin_MultiVstd {
    // Bound this by kKestrinMaxVideoStandards before using it as a loop limit, since the table
    // behind it has only three slots.
    int32_t nVstdNum;
    char vVstdName[kKestrinMaxVideoStandards][kKestrinNameBytes];
};
static_assert(sizeof(tagKestrin_MultiVstd) == 196);

// A daylight-saving switch point: by rule (iWeek 1-5, iWeekDay 0-6) or,
// with iWeek 0, by date (iWeekDay is then the day of the month).
struct tagKestrin_DSTPoint {
    int32_t iYear;
    int32_t iMonth;
    // Decides how iWeekDay is read, so the two must be set together. With iMonth 3, iWeek 0 and
    // iWeekDay 31 the point is 31 March. An iWeekDay of 0 is a valid weekday under a rule but no
    // day of a month, so clearing iWeek alone can leave a date that does not exist.
    int32_t iWeek;
    int32_t iWeekDay;
    int32_t Hour;
    int32_t Minute;
};
static_assert(sizeof(tagKestrin_DSTPoint) == 24);
static_assert(offsetof(tagKestrin_DSTPoint, iWeek) == 8);
static_assert(offsetof(tagKestrin_DSTPoint, iWeekDay) == 12);
static_assert(offsetof(tagKestrin_DSTPoint, Hour) == 16);
static_assert(offsetof(tagKestrin_DSTPoint, Minute) == 20);

// A clock of 32 bytes, then settings, with the two switch points last: 32 + 8 + 4 + 64 + 9 × 4 + 2
// × 24 = 192 bytes.
struct tagKestrin_NormalConfigOld {
    tagKestrin_Time sysTime;
    int32_t iLocalNo;
    int32_t iOverWrite;      // disk full: 0 stop recording, 1 overwrite
    char cIranCalendarEnable;
    char cFontSize;
    // These bytes must stay spelled out. sMachineName is a char array and needs no alignment, so
    // without them it would start at 42 instead of 44 in this record.
    char reserved[2];
    char sMachineName[64];
    int32_t iVideoStartOutPut;
    int32_t iAutoLogout;     // standby time, minutes
    // vVstdName has three slots, so a value from the device needs a range check (0..2, and below
    // nVstdNum) before it picks a name.
    int32_t iVideoFormat;    // index into the video standard names
    int32_t iLanguage;       // LanguageTypes
    int32_t iDateFormat;     // 0 YMD, 1 MDY, 2 DMY
    int32_t iDateSeparator;  // 0 ".", 1 "-", 2 "/"
    int32_t iTimeFormat;     // 0 24-hour, 1 12-hour
    int32_t iDSTRule;        // 0 off, 1 on
    int32_t iWorkDay;
    tagKestrin_DSTPoint dDSTStart;
    tagKestrin_DSTPoint dDSTEnd;
};
static_assert(sizeof(tagKestrin_NormalConfigOld) == 192);

// The two name tables sit between the small settings and the clock, which is why stConfigNormal
// starts only at 8620: 228 + 8196 + 196. The record carries both the choices the device offers and
// the values now chosen from them, such as iVideoFormat for stVstd.
struct tagKestrin_GeneralConfig {
    bool bSupportTimeZone;
    bool bSupportNTP;
    char reserved[2];
    tagKestrin_NetNTPConfig stNetNTP;
    tagKestrin_TimeZone stTimeZone;
    tagKestrin_MultiLangFunction stLanguage;
    tagKestrin_MultiVstd stVstd;
    tagKestrin_NormalConfigOld stConfigNormal;
};
static_assert(sizeof(tagKestrin_GeneralConfig) == 8812);
static_assert(offsetof(tagKestrin_GeneralConfig, bSupportNTP) == 1);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP) == 4);
// This check and those below reach inside the nested records. A field that moves within the NTP or
// clock record stops the build even if the total size stays the same.
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.Server.ServerName) == 8);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.Server.ip) == 72);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.Server.Port) == 76);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.Server.UserName) == 80);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.Server.Password) == 144);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.Server.Anonymity) == 208);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.UpdatePeriod) == 212);
static_assert(offsetof(tagKestrin_GeneralConfig, stNetNTP.TimeZone) == 216);
static_assert(offsetof(tagKestrin_GeneralConfig, stTimeZone.minuteswest) == 220);
static_assert(offsetof(tagKestrin_GeneralConfig, stTimeZone.FistFlag) == 224);
static_assert(offsetof(tagKestrin_GeneralConfig, stLanguage.nLangNum) == 228);
static_assert(offsetof(tagKestrin_GeneralConfig, stLanguage.vLanguageName) == 232);
static_assert(offsetof(tagKestrin_GeneralConfig, stVstd.nVstdNum) == 8424);
static_assert(offsetof(tagKestrin_GeneralConfig, stVstd.vVstdName) == 8428);
// Subtract 8620 to get a place within the clock record: the weekday lies at 12, the hour at 16,
// the second at 24 and isdst at 28.
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.sysTime.year) == 8620);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.sysTime.wday) == 8632);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.sysTime.hour) == 8636);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.sysTime.second) == 8644);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.sysTime.isdst) == 8648);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iLocalNo) == 8652);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iOverWrite) == 8656);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.cIranCalendarEnable) == 8660);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.cFontSize) == 8661);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.sMachineName) == 8664);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iVideoStartOutPut) == 8728);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iAutoLogout) == 8732);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iVideoFormat) == 8736);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iLanguage) == 8740);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iDateFormat) == 8744);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iDateSeparator) == 8748);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iTimeFormat) == 8752);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iDSTRule) == 8756);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.iWorkDay) == 8760);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.dDSTStart) == 8764);
static_assert(offsetof(tagKestrin_GeneralConfig, stConfigNormal.dDSTEnd) == 8788);

// A device's own accounts (configuration types 54 to 62): its rights by
// name, its groups and its users.  Every text is a char[32] field.
constexpr int kKestrinAccountNameBytes = 32;
// Sizes the rights table of each group and each user as well as the device's own list, so one more
// right would add 32 bytes in 111 places (1 + 50 + 60) of tagKestrin_UserManageInfo.
constexpr int kKestrinMaxRights = 200;
constexpr int kKestrinMaxGroups = 50;
constexpr int kKestrinMaxUsers = 60;

// The wrapper adds no bytes, so an array of these has the same layout as the plain char rows in
// the rights tables of groups and users.
struct tagKestrin_Opr_Right {
    char name[kKestrinAccountNameBytes];
};
static_assert(sizeof(tagKestrin_Opr_Right) == 32);

// Rights are held as names, not as numbers into the device's list, so matching them means
// comparing text. The order differs from the user record: here memo and name come before the
// rights, there the rights come first. The name is at 36 here and at 6468 there, so the two cannot
// share code that works by offset.
struct tagKestrin_UserGroupInfo {
    int32_t rigthNum;
    char memo[kKestrinAccountNameBytes];
    char name[kKestrinAccountNameBytes];
    char rights[kKestrinMaxRights][kKestrinAccountNameBytes];
};
static_assert(sizeof(tagKestrin_UserGroupInfo) == 6468);
static_assert(offsetof(tagKestrin_UserGroupInfo, memo) == 4);
static_assert(offsetof(tagKestrin_UserGroupInfo, name) == 36);
static_assert(offsetof(tagKestrin_UserGroupInfo, rights) == 68);

// The rights table lies in front of the texts, which pushes them to the end: Groupname starts at 4
// + 200 × 32 = 6404. The group is referred to by its name, not by its place in groupList.
struct tagKestrin_DeviceUserInfo {
    int32_t rigthNum;
    char rights[kKestrinMaxRights][kKestrinAccountNameBytes];
    char Groupname[kKestrinAccountNameBytes];
    char memo[kKestrinAccountNameBytes];
    char name[kKestrinAccountNameBytes];
    char passWord[kKestrinAccountNameBytes];
    bool reserved;
    bool shareable;
    // The record's int32_t already forces a size divisible by four, so 6534 bytes would grow to
    // 6536 anyway. Naming the last two bytes makes them a member that initialisation and
    // assignment cover.
    char padding[2];
};
static_assert(sizeof(tagKestrin_DeviceUserInfo) == 6536);
static_assert(offsetof(tagKestrin_DeviceUserInfo, rights) == 4);
static_assert(offsetof(tagKestrin_DeviceUserInfo, Groupname) == 6404);
static_assert(offsetof(tagKestrin_DeviceUserInfo, memo) == 6436);
static_assert(offsetof(tagKestrin_DeviceUserInfo, name) == 6468);
static_assert(offsetof(tagKestrin_DeviceUserInfo, passWord) == 6500);
static_assert(offsetof(tagKestrin_DeviceUserInfo, reserved) == 6532);
static_assert(offsetof(tagKestrin_DeviceUserInfo, shareable) == 6533);

// Each count stands before a table of fixed size, so the later parts do not move when fewer
// entries are used: groupList ends at 6408 + 50 × 6468 = 329808, where userNum begins. User i is
// at 329812 + i × 6536. With about 705 KiB the record would take most of a 1 MiB thread stack as a
// local variable, so keep it in static or heap storage.
struct tagKestrin_UserManageInfo {
    int32_t rigthNum;
    tagKestrin_Opr_Right rightList[kKestrinMaxRights];
    int32_t groupNum;
    tagKestrin_UserGroupInfo groupList[kKestrinMaxGroups];
    int32_t userNum;
    tagKestrin_DeviceUserInfo userList[kKestrinMaxUsers];
};
static_assert(sizeof(tagKestrin_UserManageInfo) == 721972);
static_assert(offsetof(tagKestrin_UserManageInfo, rightList) == 4);
static_assert(offsetof(tagKestrin_UserManageInfo, groupNum) == 6404);
static_assert(offsetof(tagKestrin_UserManageInfo, groupList) == 6408);
static_assert(offsetof(tagKestrin_UserManageInfo, userNum) == 329808);
static_assert(offsetof(tagKestrin_UserManageInfo, userList) == 329812);

// The old name travels outside the content so that a rename can be expressed: GroupName says which
// group is meant and Group.name what it is to be called. When the name stays, both hold the same
// text.
struct tagKestrin_ConfigModifyGroup {
    char GroupName[kKestrinAccountNameBytes]; // the group's present name
    tagKestrin_UserGroupInfo Group;           // its new content
};
static_assert(sizeof(tagKestrin_ConfigModifyGroup) == 6500);
static_assert(offsetof(tagKestrin_ConfigModifyGroup, Group) == 32);
static_assert(offsetof(tagKestrin_ConfigModifyGroup, Group.name) == 68);

// As with groups, UserName selects the user and User.name may differ for a rename. No flag says
// which fields of User have changed, so fill in the rights, their count, the group and the texts
// too, not just the field being edited.
struct tagKestrin_ConfigModifyUser {
    char UserName[kKestrinAccountNameBytes]; // the user's present name
    tagKestrin_DeviceUserInfo User;          // its new content
};
static_assert(sizeof(tagKestrin_ConfigModifyUser) == 6568);
static_assert(offsetof(tagKestrin_ConfigModifyUser, User.rights) == 36);
static_assert(offsetof(tagKestrin_ConfigModifyUser, User.reserved) == 6564);
static_assert(offsetof(tagKestrin_ConfigModifyUser, User.shareable) == 6565);

struct tagKestrin_ConfigModifyPassword {
    char sUserName[kKestrinAccountNameBytes];
    char Password[kKestrinAccountNameBytes];
    char NewPassword[kKestrinAccountNameBytes];
};
static_assert(sizeof(tagKestrin_ConfigModifyPassword) == 96);
static_assert(offsetof(tagKestrin_ConfigModifyPassword, NewPassword) == 64);

// Password recovery (type 75): the questions a device offers, the two chosen
// with their answers (as digests), and the administrator's reserved contact.
constexpr int kKestrinQuestionCount = 7;
// Sizes the offered questions and also both texts of a chosen pair, so changing it moves nearly
// all of the recovery record.
constexpr int kKestrinQuestionBytes = 256;

struct tagKestrin_QuestionDelivery {
    int32_t nStrNum; // valid texts of vQuestionStr, at most 7
    char vQuestionStr[kKestrinQuestionCount][kKestrinQuestionBytes];
};
static_assert(sizeof(tagKestrin_QuestionDelivery) == 1796);

struct tagKestrin_PwdResetQsPair {
    // A zero-filled pair therefore reads as one with no question chosen. The value needs a check
    // against nStrNum before it is used with the question table.
    int32_t questionIndex; // place in vQuestionStr; 0 = none chosen
    char strAnswer[kKestrinQuestionBytes];
    char strQustion[kKestrinQuestionBytes];
};
static_assert(sizeof(tagKestrin_PwdResetQsPair) == 516);

struct tagKestrin_PasswordSafety {
    // One byte, followed by three that the compiler adds so that the next number starts at 4.
    // Those three are no member and have no dependable value.
    bool bTipPageHide;
    int32_t iVerifyCodeRestorePwdType; // 1 = sent to the contact, 0 = mobile app
    // There are four slots although two questions are chosen. The spare ones still take their 2 ×
    // 516 bytes, so resetMailAddr starts at 8 + 4 × 516 = 2072 in this record.
    tagKestrin_PwdResetQsPair PwdResetQs[4];
    char resetMailAddr[64];
    char strPhone[64];
    char resv[20];
};
static_assert(sizeof(tagKestrin_PasswordSafety) == 2220);

struct tagKestrin_SafeQustion {
    tagKestrin_QuestionDelivery stQuestionDelivery;
    tagKestrin_PasswordSafety stPasswordSafty;
};
static_assert(sizeof(tagKestrin_SafeQustion) == 4016);
static_assert(offsetof(tagKestrin_SafeQustion, stQuestionDelivery.vQuestionStr) == 4);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty) == 1796);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.iVerifyCodeRestorePwdType) == 1800);
// Slots lie 516 bytes apart, so the index of slot i is at 1804 + 516 × i: 2320 for slot 1 and 2836
// for slot 2.
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[0].questionIndex) == 1804);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[0].strAnswer) == 1808);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[0].strQustion) == 2064);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[1].questionIndex) == 2320);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[1].strAnswer) == 2324);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[1].strQustion) == 2580);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.PwdResetQs[2]) == 2836);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.resetMailAddr) == 3868);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.strPhone) == 3932);
static_assert(offsetof(tagKestrin_SafeQustion, stPasswordSafty.resv) == 3996);

// One step of a device's own password reset (configuration types 351 and
// 352): the command by name, the device's address, and the request text or
// the answer buffer by handle.
struct tagKestrin_RestorePwdInfo {
    bool bJsonV2;
    // A char array needs no alignment, so it begins at 1, right behind the flag. It ends at 33,
    // and three bytes of padding bring nPort to 36.
    char szIP[32];
    int32_t nPort;
    char szName[32];
    // A 32-bit handle keeps the record at 80 bytes in 32-bit and 64-bit builds alike. A pointer
    // would take eight bytes in the latter and move nBufLen. Copying the record copies the handle,
    // not the bytes behind it.
    uint32_t pBuf; // handle of Kestrin_BindBuffer
    // The bound buffer has to be large enough for the answer of the command named in szName: 8
    // bytes for tagKestrin_SafetyAbility, 512 for tagKestrin_SafetyQuestion, 2052 for
    // tagKestrin_QRCode.
    int32_t nBufLen;
};
static_assert(sizeof(tagKestrin_RestorePwdInfo) == 80);
static_assert(offsetof(tagKestrin_RestorePwdInfo, szIP) == 1);
static_assert(offsetof(tagKestrin_RestorePwdInfo, nPort) == 36);
static_assert(offsetof(tagKestrin_RestorePwdInfo, szName) == 40);
static_assert(offsetof(tagKestrin_RestorePwdInfo, pBuf) == 72);
static_assert(offsetof(tagKestrin_RestorePwdInfo, nBufLen) == 76);

// Answers of the reset commands, written into the bound buffer.
struct tagKestrin_SafetyAbility {
    int32_t nQuestion;
    int32_t nVerifyQSCode;
};
static_assert(sizeof(tagKestrin_SafetyAbility) == 8);

struct tagKestrin_SafetyQuestion {
    // The limit is in bytes, not characters. In a script that needs three bytes per character, 85
    // characters and the terminator fill the field.
    char szQuestionFirst[256]; // UTF-8
    char szQuestionSecond[256];
};
static_assert(sizeof(tagKestrin_SafetyQuestion) == 512);
static_assert(offsetof(tagKestrin_SafetyQuestion, szQuestionSecond) == 256);

// A code for a mobile application to scan: its side in modules and the
// module bits as hexadecimal text (two leading characters, then 32-bit words
// most significant byte first; module n is bit n mod 32 of word n / 32).
struct tagKestrin_QRCode {
    // The number of modules is the square of this. A side of 25 gives 625 modules, which need 20
    // words and so 2 + 20 × 8 = 162 characters. The field has room for a side of at most 90 (254
    // words, 2034 characters), so check the value before walking the text.
    int32_t nSize;
    // To find a module, take its word and then count from the end of that word's eight digits.
    // Module 37 is bit 5 of word 1, whose digits are characters 10 to 17; bits 4 to 7 are in
    // character 16, so the module is set if that digit has the value 2 in it.
    char szCode[2048];
};
static_assert(sizeof(tagKestrin_QRCode) == 2052);
static_assert(offsetof(tagKestrin_QRCode, szCode) == 4);

// Version and information of a device (type 1).
struct tagKestrin_NatStatusInfo {
    int32_t iNatStatus; // 0 disabled, 1 detecting DNS, 2 connecting, 3 connected
    char NatInfoCode[256];
};
struct tagKestrin_AbilitySerialNo {
    char serialNo[128];
    char productType[128];
};
struct tagKestrin_TutkVersion {
    char Product[32];
    // Each byte holds two decimal digits, so print the bytes as hexadecimal to get the decimal
    // text: 0x03011205 reads 3.1.12.5. Converting the third byte as a plain number would show 18
    // instead of 12.
    int32_t version; // four packed-decimal bytes, most significant first
};
struct tagKestrin_SysVersionInfo {
    char strVirsion[64];
    int32_t nByChannelCount;
    int32_t nDigChannelCount;
    int32_t nExtraChannelCount;
    int32_t nAlarmInCount;
    int32_t nAlarmOutCount;
    int32_t nDevRunTime;
    // Three bytes of compiler padding follow, since the time record behind it starts at 92. Do not
    // compare two of these records with memcmp: padding may differ where the fields are equal.
    bool bSupportVersionProduct;
    tagKestrin_Time stSoftReleaseTime;
    tagKestrin_NatStatusInfo stNatStateInfo;
    tagKestrin_AbilitySerialNo stAbilitySerialNo;
    int32_t nGetTutkVersionResult;
    tagKestrin_TutkVersion stTutkVersion;
    int32_t nGetTutkUUIDConfigResult;
    tagKestrin_NetPlatformCommonCfg stTutkUUIDConfig;
};
static_assert(sizeof(tagKestrin_NatStatusInfo) == 260);
static_assert(sizeof(tagKestrin_AbilitySerialNo) == 256);
static_assert(sizeof(tagKestrin_TutkVersion) == 36);
static_assert(sizeof(tagKestrin_SysVersionInfo) == 1076);
static_assert(offsetof(tagKestrin_SysVersionInfo, nByChannelCount) == 64);
static_assert(offsetof(tagKestrin_SysVersionInfo, nExtraChannelCount) == 72);
static_assert(offsetof(tagKestrin_SysVersionInfo, nDevRunTime) == 84);
static_assert(offsetof(tagKestrin_SysVersionInfo, bSupportVersionProduct) == 88);
static_assert(offsetof(tagKestrin_SysVersionInfo, stSoftReleaseTime) == 92);
static_assert(offsetof(tagKestrin_SysVersionInfo, stNatStateInfo) == 124);
static_assert(offsetof(tagKestrin_SysVersionInfo, stNatStateInfo.NatInfoCode) == 128);
static_assert(offsetof(tagKestrin_SysVersionInfo, stAbilitySerialNo) == 384);
static_assert(offsetof(tagKestrin_SysVersionInfo, stAbilitySerialNo.productType) == 512);
static_assert(offsetof(tagKestrin_SysVersionInfo, nGetTutkVersionResult) == 640);
static_assert(offsetof(tagKestrin_SysVersionInfo, stTutkVersion) == 644);
static_assert(offsetof(tagKestrin_SysVersionInfo, stTutkVersion.version) == 676);
static_assert(offsetof(tagKestrin_SysVersionInfo, nGetTutkUUIDConfigResult) == 680);
static_assert(offsetof(tagKestrin_SysVersionInfo, stTutkUUIDConfig) == 684);
static_assert(offsetof(tagKestrin_SysVersionInfo, stTutkUUIDConfig.ID) == 756);

// Serial lines (types 44 and 67).
constexpr int kKestrinMaxComProtocols = 100;
constexpr int kKestrinComNameBytes = 32;
constexpr int kKestrinPtzChannels = 64;
struct tagKestrin_COMAttr {
    int32_t iDataBits; // 5..8
    int32_t iStopBits; // 1 or 2
    int32_t iParity;   // 0 none, 1 odd, 2 even, 3 mark, 4 space
    int32_t iBaudRate;
};
struct tagKestrin_COMConfig {
    // With all 32 bytes in use there is no terminator, and reading it as a C string would run on
    // into ideviceNo. Limit each read to kKestrinComNameBytes.
    char sProtocolName[kKestrinComNameBytes]; // may fill all 32 bytes
    int32_t ideviceNo;
    int32_t iNumberInMatrixs;
    int32_t iPortNo;
    tagKestrin_COMAttr dstComm;
};
struct tagKestrin_COMConfig_ALL {
    tagKestrin_COMConfig ptzAll[kKestrinPtzChannels];
};
struct tagKestrin_COMProtocls {
    int32_t nProNum;
    // A row is as wide as sProtocolName and iProtocolName, so a name can be copied between them as
    // a whole 32-byte block, with or without a terminator.
    char vCommProtocol[kKestrinMaxComProtocols][kKestrinComNameBytes];
};
// The six power-on states of a PTZ channel: each a flag and a number.
struct tagKestrin_TourState {
    bool bRunning;
    int32_t lineID;
};
struct tagKestrin_PatternState {
    bool bRunning;
    int32_t lineID;
};
struct tagKestrin_ScanState {
    bool bRunning;
    int32_t lineID;
};
struct tagKestrin_PanonState {
    bool bRunning;
    int32_t lineID;
};
struct tagKestrin_PresetState {
    bool bEnable;
    int32_t iPresetID;
};
struct tagKestrin_PoweroffState {
    bool bEnable;
    int32_t iPresetID;
};
// Each state takes eight bytes, a flag, three bytes of padding and a number, so the offset is the
// position times eight: presetState is fourth from 0, at 32. The order is part of the layout, and
// swapping two states would leave the size check content.
struct tagKestrin_PtzState {
    tagKestrin_TourState tourState;
    tagKestrin_PatternState patternState;
    tagKestrin_ScanState scanState;
    tagKestrin_PanonState panonState;
    tagKestrin_PresetState presetState;
    tagKestrin_PoweroffState poweroffState;
};
struct tagKestrin_ResumePtzState {
    bool bEnable;
    tagKestrin_PtzState ptzStateAll[kKestrinPtzChannels];
};
// Two sets of line settings, each followed by a list of names: stPtzConfig with stPtzProtocol,
// then stRS485Config with stComm. All tables have their full length, which gives 8 + 3076 + 2 ×
// (3840 + 3204) = 17172 bytes.
struct tagKestrin_PTZConfig {
    // The channel tables have 64 slots whatever this says, so a loop over them must also stop at
    // kKestrinPtzChannels.
    int32_t nChannelCount;
    // A separate flag from stResumePtzState.bEnable, which is the first byte of the next member,
    // at 8.
    bool bResumePtzState;
    tagKestrin_ResumePtzState stResumePtzState;
    tagKestrin_COMConfig_ALL stPtzConfig;
    tagKestrin_COMProtocls stPtzProtocol;
    tagKestrin_COMConfig_ALL stRS485Config;
    tagKestrin_COMProtocls stComm;
};
static_assert(sizeof(tagKestrin_COMAttr) == 16);
static_assert(sizeof(tagKestrin_COMConfig) == 60);
static_assert(offsetof(tagKestrin_COMConfig, ideviceNo) == 32);
static_assert(offsetof(tagKestrin_COMConfig, dstComm) == 44);
static_assert(offsetof(tagKestrin_COMConfig, dstComm.iBaudRate) == 56);
static_assert(sizeof(tagKestrin_COMConfig_ALL) == 3840);
static_assert(sizeof(tagKestrin_COMProtocls) == 3204);
static_assert(sizeof(tagKestrin_PtzState) == 48);
static_assert(offsetof(tagKestrin_PtzState, presetState) == 32);
static_assert(offsetof(tagKestrin_PtzState, poweroffState) == 40);
static_assert(sizeof(tagKestrin_ResumePtzState) == 3076);
static_assert(sizeof(tagKestrin_PTZConfig) == 17172);
static_assert(offsetof(tagKestrin_PTZConfig, bResumePtzState) == 4);
static_assert(offsetof(tagKestrin_PTZConfig, stResumePtzState) == 8);
static_assert(offsetof(tagKestrin_PTZConfig, stResumePtzState.ptzStateAll) == 12);
// For another channel add 48 per step: the preset number of channel 1 is at 12 + 48 + 32 + 4 = 96.
static_assert(offsetof(tagKestrin_PTZConfig, stResumePtzState.ptzStateAll[0].presetState.iPresetID) == 48);
static_assert(offsetof(tagKestrin_PTZConfig, stResumePtzState.ptzStateAll[0].poweroffState.iPresetID) == 56);
static_assert(offsetof(tagKestrin_PTZConfig, stPtzConfig) == 3084);
static_assert(offsetof(tagKestrin_PTZConfig, stPtzProtocol) == 6924);
static_assert(offsetof(tagKestrin_PTZConfig, stRS485Config) == 10128);
static_assert(offsetof(tagKestrin_PTZConfig, stComm) == 13968);

// Shorter than tagKestrin_COMConfig: it has no device or matrix number, so the line attributes
// start at 36 instead of 44. The two types cannot stand in for each other.
struct tagKestrin_CONFIG_COMM_X {
    char iProtocolName[kKestrinComNameBytes]; // the port's function; may fill all 32 bytes
    int32_t iPortNo;
    tagKestrin_COMAttr aCommAttri;
};
struct tagKestrin_CommConfigAll {
    tagKestrin_CONFIG_COMM_X vCommConfig[2];
};
// Settings for exactly two ports, followed by the names of the functions a port can have. The
// second port's fields lie 52 bytes after the first's, so its data bits are at 88.
struct tagKestrin_UARTConfig {
    tagKestrin_CommConfigAll stUartCfgs;
    tagKestrin_COMProtocls stUartFunc;
};
static_assert(sizeof(tagKestrin_CONFIG_COMM_X) == 52);
static_assert(sizeof(tagKestrin_CommConfigAll) == 104);
static_assert(sizeof(tagKestrin_UARTConfig) == 3308);
static_assert(offsetof(tagKestrin_UARTConfig, stUartCfgs.vCommConfig[0].aCommAttri.iDataBits) == 36);
static_assert(offsetof(tagKestrin_UARTConfig, stUartCfgs.vCommConfig[0].aCommAttri.iBaudRate) == 48);
static_assert(offsetof(tagKestrin_UARTConfig, stUartFunc) == 104);
static_assert(offsetof(tagKestrin_UARTConfig, stUartFunc.vCommProtocol) == 108);

// ---------------------------------------------------------------------------
// Maintenance records: restoring defaults (type 40), automatic maintenance
// and upgrades (type 68), configuration and camera log transfers (types 69,
// 350, 353 and 354).
// ---------------------------------------------------------------------------

enum Kestrin_DefaultConfigKinds {
    // The values are positions in vSetDefaultKinds, so an existing number must not change.
    KESTRIN_DEFAULT_CFG_GENERAL = 0,
    KESTRIN_DEFAULT_CFG_ENCODE = 1,
    KESTRIN_DEFAULT_CFG_RECORD = 2,
    KESTRIN_DEFAULT_CFG_NET_SERVICE = 3,
    KESTRIN_DEFAULT_CFG_NET_COMMON = 4,
    KESTRIN_DEFAULT_CFG_ALARM = 5,
    KESTRIN_DEFAULT_CFG_PTZCOMM = 6,
    KESTRIN_DEFAULT_CFG_USERMANAGER = 7,
    KESTRIN_DEFAULT_CFG_PREVIEW = 8,
    KESTRIN_DEFAULT_CFG_CAMERA_PARAM = 9,
    // Serves as the length of the flag array and is no kind itself. A new kind in front of it
    // would lengthen the array, move vDefaultFactory and fail the check for 11 bytes.
    KESTRIN_DEFAULT_CFG_END = 10,
};

struct tagKestrin_SetDefaultConfigTypes {
    bool vSetDefaultKinds[KESTRIN_DEFAULT_CFG_END]; // one flag per kind: restore it
    bool vDefaultFactory;                           // restore to the factory state
};
static_assert(sizeof(tagKestrin_SetDefaultConfigTypes) == 11);

// The live view also sends it with channel -100.
struct tagKestrin_ResumeDefaultConfig {
    // The three flags here describe the device, while the part behind them is the request. They
    // correspond to the kinds PTZCOMM, CAMERA_PARAM and ENCODE. With one-byte members throughout
    // there is no padding: kind 4, for example, is byte 3 + 4 = 7 of the record.
    bool bCommPTZ;          // the device can restore its common (PTZ, serial) settings
    bool bCameraResume;     // ... its camera parameters
    bool bSupportEncodeSet; // ... its encode settings
    tagKestrin_SetDefaultConfigTypes stSetDefaultCfgTypes;
};
static_assert(sizeof(tagKestrin_ResumeDefaultConfig) == 14);
static_assert(offsetof(tagKestrin_ResumeDefaultConfig, stSetDefaultCfgTypes) == 3);

struct tagKestrin_AutoMaintainConfig {
    // From a weekday counted from Sunday as 0, add 2: Wednesday is 3 and is stored as 5. Storing
    // the weekday unchanged would turn Sunday into "never" and Monday into "every day".
    int32_t iAutoRebootDay;       // 0 never, 1 every day, 2 Sunday .. 8 Saturday
    int32_t iAutoRebootHour;      // 0-23
    int32_t iAutoDeleteFilesDays; // 0 or less: never
};
static_assert(sizeof(tagKestrin_AutoMaintainConfig) == 12);

#pragma pack(push, 1)
// The fields already fall on their natural offsets, so packing moves none of them. It does lower
// the alignment of the type to 1, so code should not assume that a pointer to serverPort is
// aligned for an int32_t.
struct tagKestrin_OnlineUpgradeCfg {
    char cEnable;
    // The odd length makes this and cEnable fill 64 bytes together, which puts serverPort at 64.
    // An address can have 62 characters and a terminator.
    char pServerAddr[63];
    int32_t serverPort;
    char cAutoCheck;
    char cAutoUpgradeImp;
    char cIgnoreAllVersion;
    char cIgnoreCurVersion;
    uint32_t IgnoreCurTime;
    char cJustImpVersion;
    // Under packing the compiler adds no bytes at the end, so without these the record would be 77
    // bytes long instead of 80.
    char rev[3];
};
#pragma pack(pop)
static_assert(sizeof(tagKestrin_OnlineUpgradeCfg) == 80);
static_assert(offsetof(tagKestrin_OnlineUpgradeCfg, serverPort) == 64);
static_assert(offsetof(tagKestrin_OnlineUpgradeCfg, cAutoCheck) == 68);
static_assert(offsetof(tagKestrin_OnlineUpgradeCfg, IgnoreCurTime) == 72);
static_assert(offsetof(tagKestrin_OnlineUpgradeCfg, cJustImpVersion) == 76);

struct tagKestrin_AutoMaintainConfigInfo {
    bool bSupportCloudUpgradeConfig; // the automatic online upgrade switch is offered
    char pad[3];
    tagKestrin_AutoMaintainConfig stAutoMaintainConfig;
    tagKestrin_OnlineUpgradeCfg stOnlineUpgradeConfig;
};
static_assert(sizeof(tagKestrin_AutoMaintainConfigInfo) == 96);
static_assert(offsetof(tagKestrin_AutoMaintainConfigInfo, stAutoMaintainConfig) == 4);
static_assert(offsetof(tagKestrin_AutoMaintainConfigInfo, stOnlineUpgradeConfig) == 16);

struct tagKestrin_CloudUpgradeVersion {
    char name[128]; // file name of the version, "..._V<version>"
    // The date needs ten characters and a terminator. The twelfth byte brings length to 140, a
    // multiple of four.
    char date[12];  // "yyyy-mm-dd"
    uint32_t length;
};
static_assert(sizeof(tagKestrin_CloudUpgradeVersion) == 144);
static_assert(offsetof(tagKestrin_CloudUpgradeVersion, date) == 128);
static_assert(offsetof(tagKestrin_CloudUpgradeVersion, length) == 140);

constexpr int KESTRIN_MAX_CLOUD_VERSIONS = 20;

struct tagKestrin_CloudUpgradeList {
    // Limit this to KESTRIN_MAX_CLOUD_VERSIONS before looping, as versions has no more slots than
    // that.
    int32_t num;
    tagKestrin_CloudUpgradeVersion versions[KESTRIN_MAX_CLOUD_VERSIONS];
};
static_assert(sizeof(tagKestrin_CloudUpgradeList) == 2884);

struct tagKestrin_UpgradeConfig {
    char sHardWare[64];
    tagKestrin_Time tmBuildTime;
    // Test this before using stCloudUpgradeList: after a failed query, its entry count says
    // nothing about which versions the server has.
    int32_t nGetConfigResult; // the device's query of the upgrade server; 0 or less failed
    bool bSupportCloudUpgradeConfig;
    char pad[3];
    tagKestrin_CloudUpgradeList stCloudUpgradeList;
};
static_assert(sizeof(tagKestrin_UpgradeConfig) == 2988);
static_assert(offsetof(tagKestrin_UpgradeConfig, tmBuildTime) == 64);
static_assert(offsetof(tagKestrin_UpgradeConfig, nGetConfigResult) == 96);
static_assert(offsetof(tagKestrin_UpgradeConfig, bSupportCloudUpgradeConfig) == 100);
static_assert(offsetof(tagKestrin_UpgradeConfig, stCloudUpgradeList) == 104);

// Automatic maintenance and the upgrade information in one record. Both parts have a
// bSupportCloudUpgradeConfig, at 0 and at 96 + 100 = 196, so be explicit about which one is read.
struct tagKestrin_OtherToolFunctionConfig {
    tagKestrin_AutoMaintainConfigInfo stAutoMaintainConfigInfo;
    tagKestrin_UpgradeConfig stUpgradeConfig;
};
static_assert(sizeof(tagKestrin_OtherToolFunctionConfig) == 3084);
static_assert(offsetof(tagKestrin_OtherToolFunctionConfig, stUpgradeConfig) == 96);
static_assert(offsetof(tagKestrin_OtherToolFunctionConfig, stUpgradeConfig.tmBuildTime) == 160);
static_assert(offsetof(tagKestrin_OtherToolFunctionConfig, stUpgradeConfig.nGetConfigResult) == 192);
static_assert(offsetof(tagKestrin_OtherToolFunctionConfig, stUpgradeConfig.bSupportCloudUpgradeConfig) == 196);
static_assert(offsetof(tagKestrin_OtherToolFunctionConfig, stUpgradeConfig.stCloudUpgradeList.versions) == 204);
static_assert(offsetof(tagKestrin_OtherToolFunctionConfig,
                       stAutoMaintainConfigInfo.stOnlineUpgradeConfig.cAutoCheck) == 84);

constexpr int KESTRIN_TRANSFER_DATA_BYTES = 65536;

struct tagKestrin_DeviceImportAndExportConfig {
    // No field tells the two uses apart, so the caller must know which one applies. As a data
    // length it may not exceed 65536. For an import by path it can: a file of 200000 bytes is
    // described by 200000 here while pConfigBuf holds only the path, so it must not be used as a
    // copy length then.
    uint32_t dwLen;     // bytes of data in pConfigBuf; for an import by path the file's size
    char sVersion[64];  // the device's version text (export answers)
    // Data is delimited by dwLen and may contain zero bytes, so string functions suit only the
    // path form.
    char pConfigBuf[KESTRIN_TRANSFER_DATA_BYTES]; // the data, or a file path
};
static_assert(sizeof(tagKestrin_DeviceImportAndExportConfig) == 65604);
static_assert(offsetof(tagKestrin_DeviceImportAndExportConfig, sVersion) == 4);
static_assert(offsetof(tagKestrin_DeviceImportAndExportConfig, pConfigBuf) == 68);
