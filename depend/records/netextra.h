// Records of the network window's remaining services: the SPVMN platform,
// the network keyboard, alarm short messages and multimedia messages, the
// push-message server with its phone count, and serial data forwarded over
// the network.  (The P2P identifier uses tagKestrin_NetPlatformCommonCfg.)
//
// Not included by kestrinclient.h: include this header where the records
// are used.  Layout rules as in kestrinclient.h: sizes and offsets are fixed
// by static_asserts, texts are local 8-bit and zero-terminated within their
// fields.
#pragma once

#include "kestrinclient.h"

#include <cstddef>

// Configuration type 32: registration with an SPVMN video platform, with an
// identifier and an alarm level for each of up to 64 channels and alarm
// inputs.
constexpr int kKestrinSPVMNEntries = 64;

struct tagKestrin_ASB_NET_VSP_Config {
    bool bCsEnable;
    char szCsIP[64];
    char reserved1[1];
    uint16_t sCsPort;
    uint16_t sUdpPort;
    char szServerNo[64];
    char szServerDn[64];
    char szDeviceNO[64];
    char szConnPass[64];
    char reserved2[2];
    int32_t iHsIntervalTime;
    int32_t iRsAgedTime;
    char Camreaid[kKestrinSPVMNEntries][64];
    int32_t CamreaLevel[kKestrinSPVMNEntries];
    char Alarmid[kKestrinSPVMNEntries][64];
    int32_t AlarmLevel[kKestrinSPVMNEntries];
    uint32_t uiAlarmStateGpinEnable;
    uint32_t uiAlarmStateLoseEnable;
    uint32_t uiAlarmStateMotionEnable;
    uint32_t uiAlarmStateBlindEnable;
    uint32_t uiAlarmStatePerformanceEnable;
    uint32_t uiAlarmStateConnectEnable;
};
static_assert(sizeof(tagKestrin_ASB_NET_VSP_Config) == 9064);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, szCsIP) == 1);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, sCsPort) == 66);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, sUdpPort) == 68);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, szServerNo) == 70);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, szServerDn) == 134);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, szDeviceNO) == 198);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, szConnPass) == 262);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, iHsIntervalTime) == 328);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, iRsAgedTime) == 332);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, Camreaid) == 336);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, CamreaLevel) == 4432);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, Alarmid) == 4688);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, AlarmLevel) == 8784);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, uiAlarmStateGpinEnable) == 9040);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, uiAlarmStateLoseEnable) == 9044);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, uiAlarmStateMotionEnable) == 9048);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, uiAlarmStateBlindEnable) == 9052);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, uiAlarmStatePerformanceEnable) == 9056);
static_assert(offsetof(tagKestrin_ASB_NET_VSP_Config, uiAlarmStateConnectEnable) == 9060);

// Configuration type 30: the network control keyboard.  The settings name
// one of the transfer and keyboard protocols that the device offers in the
// ability part behind them.
constexpr int kKestrinKeyboardNames = 32;

struct tagKestrin_NetKeyBoardCfg {
    bool Enable;
    char sTransProtocol[4];
    char reserved[3];
    int32_t ListenPort;
    char sParserProtocol[32];
    int32_t deviceaddr;
};
static_assert(sizeof(tagKestrin_NetKeyBoardCfg) == 48);

struct tagKestrin_NetKeyboardAbility {
    int32_t nTransPNum;
    char vTransProtocol[kKestrinKeyboardNames][32];
    int32_t nParserNum;
    char vParserProtocol[kKestrinKeyboardNames][32];
};
static_assert(sizeof(tagKestrin_NetKeyboardAbility) == 2056);

struct tagKestrin_NetKeyBoardConfig {
    tagKestrin_NetKeyBoardCfg stKeyBoardCfg;
    tagKestrin_NetKeyboardAbility stKeyBoardAbility;
};
static_assert(sizeof(tagKestrin_NetKeyBoardConfig) == 2104);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardCfg.sTransProtocol) == 1);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardCfg.ListenPort) == 8);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardCfg.sParserProtocol) == 12);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardCfg.deviceaddr) == 44);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardAbility.nTransPNum) == 48);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardAbility.vTransProtocol) == 52);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardAbility.nParserNum) == 1076);
static_assert(offsetof(tagKestrin_NetKeyBoardConfig, stKeyBoardAbility.vParserProtocol) == 1080);

// Configuration type 26: alarm short messages to up to three phones.
constexpr int kKestrinAlarmPhones = 3;

struct tagKestrin_NetShortMsgConfig {
    bool bEnable;
    char pDesPhoneNum[kKestrinAlarmPhones][16];
    char reserved[3];
    int32_t sendTimes;
};
static_assert(sizeof(tagKestrin_NetShortMsgConfig) == 56);
static_assert(offsetof(tagKestrin_NetShortMsgConfig, pDesPhoneNum) == 1);
static_assert(offsetof(tagKestrin_NetShortMsgConfig, pDesPhoneNum[1]) == 17);
static_assert(offsetof(tagKestrin_NetShortMsgConfig, pDesPhoneNum[2]) == 33);
static_assert(offsetof(tagKestrin_NetShortMsgConfig, sendTimes) == 52);

// Configuration type 27: alarm multimedia messages to up to three phones,
// through a gateway and a message service centre.
struct tagKestrin_NetMultiMediaMsgConfig {
    bool bEnable;
    char pDesPhoneNum[kKestrinAlarmPhones][16];
    char pGateWayDomain[40];
    char reserved[3];
    int32_t gateWayPort;
    char pMmscDomain[40];
    int32_t mmscPort;
};
static_assert(sizeof(tagKestrin_NetMultiMediaMsgConfig) == 140);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, pDesPhoneNum) == 1);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, pDesPhoneNum[1]) == 17);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, pDesPhoneNum[2]) == 33);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, pGateWayDomain) == 49);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, gateWayPort) == 92);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, pMmscDomain) == 96);
static_assert(offsetof(tagKestrin_NetMultiMediaMsgConfig, mmscPort) == 136);

// Configuration type 25 (saved only, to clear the count) and the count
// inside type 24: the phones registered with the push-message service.
struct tagKestrin_PhoneInfoNum {
    int32_t nNum;
};
static_assert(sizeof(tagKestrin_PhoneInfoNum) == 4);

struct tagKestrin_PMSConfig {
    bool Enable;
    char servname[64];
    char reserved[3];
    int32_t port;
    char boxid[128];
    char resume[24];
};
static_assert(sizeof(tagKestrin_PMSConfig) == 224);

// Configuration type 24: the push-message service.
struct tagKestrin_NetPMSConfig {
    bool bSupport;
    char reserved[3];
    tagKestrin_PMSConfig stPMSCfg;
    tagKestrin_PhoneInfoNum stPhoneInfoNum;
};
static_assert(sizeof(tagKestrin_NetPMSConfig) == 232);
static_assert(offsetof(tagKestrin_NetPMSConfig, stPMSCfg) == 4);
static_assert(offsetof(tagKestrin_NetPMSConfig, stPMSCfg.servname) == 5);
static_assert(offsetof(tagKestrin_NetPMSConfig, stPMSCfg.port) == 72);
static_assert(offsetof(tagKestrin_NetPMSConfig, stPMSCfg.boxid) == 76);
static_assert(offsetof(tagKestrin_NetPMSConfig, stPMSCfg.resume) == 204);
static_assert(offsetof(tagKestrin_NetPMSConfig, stPhoneInfoNum) == 228);

// Configuration type 188: a serial port's data forwarded to a server.
struct tagKestrin_NetTransCommData {
    bool bEnable;
    char reserved[3];
    int32_t SerialType; // 0 RS485, 1 RS232
    int32_t ServerType; // 0 TCP, 1 UDP
    char ServerAddr[64];
    int32_t ServerPort;
    int32_t ReportTime;
};
static_assert(sizeof(tagKestrin_NetTransCommData) == 84);
static_assert(offsetof(tagKestrin_NetTransCommData, SerialType) == 4);
static_assert(offsetof(tagKestrin_NetTransCommData, ServerType) == 8);
static_assert(offsetof(tagKestrin_NetTransCommData, ServerAddr) == 12);
static_assert(offsetof(tagKestrin_NetTransCommData, ServerPort) == 76);
static_assert(offsetof(tagKestrin_NetTransCommData, ReportTime) == 80);
