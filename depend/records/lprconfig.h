// Plate recognition cameras: the settings records of the function channel
// that the plate settings pages and the plate live side panel exchange
// (functions 0, 1, 4, 5, 8 and 11).
//
// Not included by kestrinclient.h: include this header where the records are
// used.
#pragma once

#include "records/lprlists.h"

#include <cstddef>
#include <cstdint>

// --- list work mode (function 5) ---------------------------------------------------

enum tagKestrin_LPR_BLACK_WHITE_LIST_WORK_MODE {
    KESTRIN_LPR_LIST_WORK_MODE_CLOSE = 0,
    KESTRIN_LPR_LIST_WORK_MODE_OFFLINE_WORK = 1,
    KESTRIN_LPR_LIST_WORK_MODE_ALWAYS_WORK = 2,
    KESTRIN_LPR_LIST_WORK_MODE_ALL = 3,
};

// Bit numbers in chFuzzyMatchMode.
enum tagKestrin_LPR_BLACK_WHITE_LIST_MATCH_MODE {
    KESTRIN_LPR_LIST_MATCH_MODE_EXACT = 0,
    KESTRIN_LPR_LIST_MATCH_MODE_IGNORE_CHINESE = 1,
    KESTRIN_LPR_LIST_MATCH_MODE_SIMILAR_CHAR = 2,
    KESTRIN_LPR_LIST_MATCH_MODE_PLAIN_CHAR = 3,
    // One past the last rule bit, not a rule of its own: the rules take bits 0 to 3, and setting
    // bit 4 would break the rule that bits 4-7 stay zero.
    KESTRIN_LPR_LIST_MATCH_MODE_ALL = 4,
};

// The match rules combine as a mask, so the enum values above are shift counts and not masks.
// Rules 1 and 2 together give (1 << 1) | (1 << 2) = 6; storing the enum value 2 itself would set
// bit 1, which is rule 1.
struct tagKestrin_LprBlackWhiteListMatchMode {
    uint8_t chFuzzyMatchMode; // bit n: match rule n; bits 4-7 zero
    uint8_t chValue;          // misunderstanding length 1-3
};
static_assert(sizeof(tagKestrin_LprBlackWhiteListMatchMode) == 2);

struct tagKestrin_LprBlackWhiteListMode {
    int8_t chListType; // entry marker: 0 in the black entry, 1 in the white one
    // A tagKestrin_LPR_BLACK_WHITE_LIST_WORK_MODE value kept in one byte. A member of the enum
    // type would usually take four bytes and move the match mode away from offset 2.
    uint8_t chWorkMode;
    tagKestrin_LprBlackWhiteListMatchMode stFuzzyMatchMode;
};
static_assert(sizeof(tagKestrin_LprBlackWhiteListMode) == 4);
static_assert(offsetof(tagKestrin_LprBlackWhiteListMode, chWorkMode) == 1);
static_assert(offsetof(tagKestrin_LprBlackWhiteListMode, stFuzzyMatchMode) == 2);

// Both lists travel in one record, each with its own work mode and match rules. Position and
// marker must agree: the black entry comes first with chListType 0, the white one at offset 4 with
// chListType 1.
struct tagKestrin_LprBlackWhiteListModeAll {
    tagKestrin_LprBlackWhiteListMode stLprBlackListWorkMode;
    tagKestrin_LprBlackWhiteListMode stLprWhiteListWorkMode;
};
static_assert(sizeof(tagKestrin_LprBlackWhiteListModeAll) == 8);
static_assert(offsetof(tagKestrin_LprBlackWhiteListModeAll, stLprWhiteListWorkMode) == 4);
// Ties the struct to the size listed for its function number, so a change on one side alone stops
// the build. The other records here are checked the same way.
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRBlackWhiteListMode)
              == int(sizeof(tagKestrin_LprBlackWhiteListModeAll)));

// --- light (function 0), recognition (1), trigger (4) -------------------------------

enum tagKestrin_E_LPR_LIGHT_WORKMODE {
    KESTRIN_LPR_LIGHT_KEEP_CLOSE = 0,
    KESTRIN_LPR_LIGHT_KEEP_OPEN = 1,
    KESTRIN_LPR_LIGHT_AUTO_ADJUST = 2,
};

struct tagKestrin_LPRLigthControl {
    // A tagKestrin_E_LPR_LIGHT_WORKMODE value, held in one byte to keep the record at four.
    int8_t workMode;
    int8_t lighteness; // 1-10
    // Needed for the size: with one-byte members only, the compiler adds no padding, and the
    // record would shrink to 2 bytes without this.
    int8_t resv[2];
};
static_assert(sizeof(tagKestrin_LPRLigthControl) == 4);
static_assert(offsetof(tagKestrin_LPRLigthControl, lighteness) == 1);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRLigthControl)
              == int(sizeof(tagKestrin_LPRLigthControl)));

// The whole record is one flag. The size of bool is left to the implementation, so the assert
// below pins it to one byte.
struct tagKestrin_LprForceTrigRecognize {
    bool bForceRecognizeCmd;
};
static_assert(sizeof(tagKestrin_LprForceTrigRecognize) == 1);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRForceTrigRecognize)
              == int(sizeof(tagKestrin_LprForceTrigRecognize)));

enum tagKestrin_E_LPR_RECOGNIZE_TRIGGERMODE {
    KESTRIN_E_LPR_RECOGNIZE_TRIGGER_BY_VIDEO = 0,
    KESTRIN_E_LPR_RECOGNIZE_TRIGGER_BY_GROUND_COIL = 1,
    KESTRIN_E_LPR_RECOGNIZE_TRIGGER_BY_AUTO = 2,
};

struct tagKestrin_LPRRecognizeTriggerMode {
    // A tagKestrin_E_LPR_RECOGNIZE_TRIGGERMODE value, 0 to 2.
    int8_t triggerMode;
    int8_t resv[3];
};
static_assert(sizeof(tagKestrin_LPRRecognizeTriggerMode) == 4);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRRecognizeMode)
              == int(sizeof(tagKestrin_LPRRecognizeTriggerMode)));

// --- LED show (function 8) ---------------------------------------------------------

struct tagKestrin_LprLedShow {
    int8_t chShowType; // 0 free parking places, 1 amount
    int8_t chLineNo;   // 1 or 2
    int8_t chInterval; // seconds
    int8_t chResv;
    // Read according to chShowType: a count of free places for 0, an amount for 1.
    int32_t iValue;
};
static_assert(sizeof(tagKestrin_LprLedShow) == 8);
static_assert(offsetof(tagKestrin_LprLedShow, chInterval) == 2);
static_assert(offsetof(tagKestrin_LprLedShow, iValue) == 4);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRLedShow) == int(sizeof(tagKestrin_LprLedShow)));

// --- lift bar (function 11) --------------------------------------------------------

struct tagKestrin_PlateDetectLiftBar {
    bool bLiftBarCmd; // 1 lifts the barrier
    // Spells out the three bytes that the alignment of iChannel calls for: 1 + 3 puts it at offset
    // 4.
    char gap[3];
    int32_t iChannel;
};
static_assert(sizeof(tagKestrin_PlateDetectLiftBar) == 8);
static_assert(offsetof(tagKestrin_PlateDetectLiftBar, iChannel) == 4);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPROpenGate)
              == int(sizeof(tagKestrin_PlateDetectLiftBar)));

// --- gate (function 6) and entry/exit (function 10) --------------------------------

struct tagKestrin_LprAutoContrlGate {
    int8_t chEntryEnable; // 1 the camera lifts the gate for entering vehicles
    int8_t chExitEnable;  // 1 the same for leaving vehicles
};
static_assert(sizeof(tagKestrin_LprAutoContrlGate) == 2);
static_assert(offsetof(tagKestrin_LprAutoContrlGate, chExitEnable) == 1);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRAutoContrlGate)
              == int(sizeof(tagKestrin_LprAutoContrlGate)));

enum tagKestrin_LPR_ENTRY_EXIT_TYPE {
    Kestrin_LPR_TYPE_ENTRY = 0,
    Kestrin_LPR_TYPE_EXIT = 1,
    Kestrin_LPR_ENTRY_EXIT_TYPE_ALL = 2,
};

// Every member has byte alignment, so the size is exactly 1 + 24 = 25 with no tail padding. A
// wider member would bring padding in and break the assert.
struct tagKestrin_LprEntryExitSet {
    int8_t chEntryExit;
    // Room for 23 bytes of text and the terminator. The limit counts bytes, not characters, so
    // cutting a longer name can split a multi-byte character.
    char pEntryExitName[24]; // local 8-bit, NUL-terminated
};
static_assert(sizeof(tagKestrin_LprEntryExitSet) == 25);
static_assert(offsetof(tagKestrin_LprEntryExitSet, pEntryExitName) == 1);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPREntryExitConfig)
              == int(sizeof(tagKestrin_LprEntryExitSet)));

// --- LED screens (function 3) ------------------------------------------------------

enum tagKestrin_LPR_LED_SHOW_MODE {
    Kestrin_LPR_LED_MODE_TIME = 0,
    Kestrin_LPR_LED_MODE_VEH_LEFT = 1,
    Kestrin_LPR_LED_MODE_PLATE_CODE = 2,
    Kestrin_LPR_LED_MODE_WELCOME = 3,
    Kestrin_LPR_LED_MODE_VEH_PAY = 4,
    Kestrin_LPR_LED_MODE_VEH_TIME = 5,
    Kestrin_LPR_LED_MODE_VEH_PERIOD = 6,
    Kestrin_LPR_LED_MODE_CUSTOM = 7,
    Kestrin_LPR_LED_SHOW_MODE_MAX = 8,
};

// Slots in each of the four LED lists. It equals Kestrin_LPR_LED_SHOW_MODE_MAX only in value: a
// slot's index does not set its mode, chMode does.
inline constexpr int kKestrinLprLedSlots = 8;

struct tagKestrin_LprLedShowSet {
    int8_t chEnable;
    int8_t chInterVal;
    int8_t chLedLine; // 1 or 2
    int8_t chMode;    // tagKestrin_LPR_LED_SHOW_MODE
    // At most 119 bytes of text before the terminator.
    char pContent[120]; // a Custom item's text, local 8-bit, NUL-terminated
};
static_assert(sizeof(tagKestrin_LprLedShowSet) == 124);
static_assert(offsetof(tagKestrin_LprLedShowSet, chLedLine) == 2);
static_assert(offsetof(tagKestrin_LprLedShowSet, pContent) == 4);

struct tagKestrin_LprLedSet {
    int8_t chAudioEnable;
    // Keeps the lists at offset 4. The slots are made of single bytes, so without this filler they
    // would all move up by three.
    int8_t chReserverd[3];
    // Four lists of the same shape, split by direction and by idle or busy. Each takes 8 * 124 =
    // 992 bytes, so they start at 4, 996, 1988 and 2980, and the record ends at 2980 + 992 = 3972.
    // Reordering them would keep the size but swap their meaning; the offset asserts catch that.
    tagKestrin_LprLedShowSet stLedInIdle[kKestrinLprLedSlots];
    tagKestrin_LprLedShowSet stLedInBusy[kKestrinLprLedSlots];
    tagKestrin_LprLedShowSet stLedOutIdle[kKestrinLprLedSlots];
    tagKestrin_LprLedShowSet stLedOutBusy[kKestrinLprLedSlots];
};
static_assert(sizeof(tagKestrin_LprLedSet) == 3972);
static_assert(offsetof(tagKestrin_LprLedSet, stLedInIdle) == 4);
static_assert(offsetof(tagKestrin_LprLedSet, stLedInBusy) == 996);
static_assert(offsetof(tagKestrin_LprLedSet, stLedOutIdle) == 1988);
static_assert(offsetof(tagKestrin_LprLedSet, stLedOutBusy) == 2980);
static_assert(kestrinLprFunctionRecordSize(DeviceConfigByFunction_LPRLedSetConfig) == int(sizeof(tagKestrin_LprLedSet)));
