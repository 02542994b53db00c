// Helpers of the tests of the SPVMN, keyboard, phone, multimedia message,
// push-message and serial transmission tabs and of the P2P identifier page:
// each tab's type, title and capability byte, and records as a device
// might send them.
#pragma once

#include "platformpages.h"

#include "core/localtext.h"
#include "records/netextra.h"

namespace ZorvikTest::NetExtra {

using Platform::Tab;
using NetServices::net;

// Each entry gives the record type, the title and the capability byte, in that order.
inline const Tab kSpvmn{32, "SPVMN", net(NetServerFunction_SPVMN)};
inline const Tab kKeyboard{30, "Key Board", net(NetServerFunction_NetKeybord)};
inline const Tab kPhone{26, "Phone", net(NetServerFunction_PhoneMsg)};
inline const Tab kMultiMedia{27, "PhoneMultiMsg", net(NetServerFunction_PhoneMuliMsg)};
inline const Tab kPms{24, "PMS", net(NetServerFunction_PMS)};
// This byte is counted from kOther, not from the network service functions, so `net` is not used
// here.
inline const Tab kSerial{188, "TransFunction", SystemFunctionByte::kOther + OtherFunction_COMM_DATA_UPLOAD};
// Only the byte position is kept, as a plain number and not as a Tab with a type and title.
constexpr int kSpvmnSip = SystemFunctionByte::kNetServer + NetServerFunction_TYPES_SPVMN_SIP;
constexpr int kP2pType = 35;

// The second const makes the pointer itself constant. It is the same text as in Platform, so a
// change there reaches the records below as well.
inline const char *const kPassword = Platform::kPassword;

// Channel k's id "CH<k+1>" and level k + 1, alarm input k's "AL<k+1>" and
// level 100 + k, over all 64 entries; the platform's password kPassword.
inline tagKestrin_ASB_NET_VSP_Config spvmnRecord(bool enable)
{
    // The lambda captures `enable` by reference, so it has to run before this function returns. It
    // writes just the fields named here.
    return NetServices::patterned<tagKestrin_ASB_NET_VSP_Config>([&](tagKestrin_ASB_NET_VSP_Config &r) {
        r.bCsEnable = enable;
        LocalText::writeField(r.szCsIP, QStringLiteral("10.9.8.7"));
        // The two ports differ by one, so a page that swaps them gives a visibly different record.
        r.sCsPort = 5060;
        r.sUdpPort = 5061;
        LocalText::writeField(r.szServerNo, QStringLiteral("34020000002000000001"));
        // This is the first ten digits of the server number above; the device number below shares
        // them and differs further on.
        LocalText::writeField(r.szServerDn, QStringLiteral("3402000000"));
        LocalText::writeField(r.szDeviceNO, QStringLiteral("34020000001110000001"));
        LocalText::writeField(r.szConnPass, QString::fromLatin1(kPassword));
        r.iHsIntervalTime = 60;
        r.iRsAgedTime = 3600;
        // Entry 0 gets CH1 with level 1 and AL1 with level 100; entry 63 gets CH64 with 64 and
        // AL64 with 163. The two level ranges do not overlap, so a channel level stored as an
        // alarm level is noticed.
        for (int k = 0; k < kKestrinSPVMNEntries; ++k) {
            LocalText::writeField(r.Camreaid[k], QStringLiteral("CH%1").arg(k + 1));
            r.CamreaLevel[k] = k + 1;
            LocalText::writeField(r.Alarmid[k], QStringLiteral("AL%1").arg(k + 1));
            r.AlarmLevel[k] = 100 + k;
        }
    });
}

// The reference to an array of exactly 32 chars keeps the size in the type: a pointer or an array
// of another length does not compile.
inline void setName(char (&field)[32], const char *name)
{
    LocalText::writeField(field, QString::fromLatin1(name));
}

// Offers `trans` and `parsers` (counts as given, names written for at
// most 32) and chooses `trans0` and `parser0`.
inline tagKestrin_NetKeyBoardConfig keyboardRecord(std::initializer_list<const char *> trans,
                                                   std::initializer_list<const char *> parsers,
                                                   const char *trans0, const char *parser0, bool enable = true)
{
    return NetServices::patterned<tagKestrin_NetKeyBoardConfig>([&](tagKestrin_NetKeyBoardConfig &r) {
        tagKestrin_NetKeyBoardCfg &c = r.stKeyBoardCfg;
        c.Enable = enable;
        // The chosen names are not looked up in the offered lists, so a caller can build a record
        // whose choice is missing from them.
        LocalText::writeField(c.sTransProtocol, QString::fromLatin1(trans0));
        LocalText::writeField(c.sParserProtocol, QString::fromLatin1(parser0));
        c.ListenPort = 4001;
        c.deviceaddr = 12;
        tagKestrin_NetKeyboardAbility &a = r.stKeyBoardAbility;
        a.nTransPNum = int(trans.size());
        int i = 0;
        for (const char *name : trans)
            setName(a.vTransProtocol[i++], name);
        a.nParserNum = int(parsers.size());
        // The index starts again because the parser names fill their own array: two names go to
        // entries 0 and 1, whatever the first list held.
        i = 0;
        for (const char *name : parsers)
            setName(a.vParserProtocol[i++], name);
    });
}

inline tagKestrin_NetShortMsgConfig phoneRecord(bool enable)
{
    return NetServices::patterned<tagKestrin_NetShortMsgConfig>([&](tagKestrin_NetShortMsgConfig &r) {
        r.bEnable = enable;
        // The numbers differ in their last digit, which shows whether each one stayed in its
        // place.
        LocalText::writeField(r.pDesPhoneNum[0], QStringLiteral("13800000001"));
        LocalText::writeField(r.pDesPhoneNum[1], QStringLiteral("13800000002"));
        LocalText::writeField(r.pDesPhoneNum[2], QStringLiteral("13800000003"));
        r.sendTimes = 3;
    });
}

inline tagKestrin_NetMultiMediaMsgConfig multiMediaRecord(bool enable)
{
    return NetServices::patterned<tagKestrin_NetMultiMediaMsgConfig>([&](tagKestrin_NetMultiMediaMsgConfig &r) {
        r.bEnable = enable;
        // These start with 139 where the phone record has 138, so numbers from one tab cannot pass
        // for the other's.
        LocalText::writeField(r.pDesPhoneNum[0], QStringLiteral("13900000001"));
        LocalText::writeField(r.pDesPhoneNum[1], QStringLiteral("13900000002"));
        LocalText::writeField(r.pDesPhoneNum[2], QStringLiteral("13900000003"));
        LocalText::writeField(r.pGateWayDomain, QStringLiteral("gw.example.net"));
        // The gateway and the second server have different domains and ports, 80 and 8080, so
        // mixing up the pairs changes the record.
        r.gateWayPort = 80;
        LocalText::writeField(r.pMmscDomain, QStringLiteral("mmsc.example.net"));
        r.mmscPort = 8080;
    });
}

inline tagKestrin_NetPMSConfig pmsRecord(bool enable, int phones = 5)
{
    return NetServices::patterned<tagKestrin_NetPMSConfig>([&](tagKestrin_NetPMSConfig &r) {
        // Support is on whatever `enable` says, so a switched-off record still reports the
        // function as supported.
        r.bSupport = true;
        r.stPMSCfg.Enable = enable;
        LocalText::writeField(r.stPMSCfg.servname, QStringLiteral("push.example.net"));
        r.stPMSCfg.port = 2195;
        LocalText::writeField(r.stPMSCfg.boxid, QStringLiteral("BOX-0042"));
        // Only the count is set from `phones`; this function fills in no phone entries to go with
        // it.
        r.stPhoneInfoNum.nNum = phones;
    });
}

// The default serial and server types differ, 1 and 0, so exchanging the two fields shows even
// when a caller passes neither.
inline tagKestrin_NetTransCommData serialRecord(bool enable, int serial = 1, int server = 0)
{
    return NetServices::patterned<tagKestrin_NetTransCommData>([&](tagKestrin_NetTransCommData &r) {
        r.bEnable = enable;
        r.SerialType = serial;
        r.ServerType = server;
        LocalText::writeField(r.ServerAddr, QStringLiteral("collector.example.net"));
        r.ServerPort = 9100;
        r.ReportTime = 30;
    });
}

// `enable` is an int here, where the other builders take a bool, so a caller may pass values
// besides 0 and 1.
inline tagKestrin_NetPlatformCommonCfg p2pRecord(int enable)
{
    return NetServices::patterned<tagKestrin_NetPlatformCommonCfg>([&](tagKestrin_NetPlatformCommonCfg &r) {
        r.Enable = enable;
        LocalText::writeField(r.ID, QStringLiteral("ABCD1234EFGH5678IJKL"));
        LocalText::writeField(r.Password, QString::fromLatin1(kPassword));
    });
}

} // namespace ZorvikTest::NetExtra
