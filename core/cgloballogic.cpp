/*
 * Owns the client library's lifetime: the constructor starts it with a static callback and this
 * object as context, and the destructor shuts it down before the shared buffers and the log
 * manager go. What library threads report reaches the GUI thread either through queued signals or
 * through GuiHandOver, with HeldBytes keeping pointed-to data alive until the slots have run. The
 * rest stands apart from that traffic: result codes turned into texts, and IPv6 helpers that parse
 * an address, write it as plain hex and compare two such texts bit by bit.
 */
#include "cgloballogic.h"
#include "core/guihandover.h"
#include "core/answerbuffers.h"
#include "debuglog.h"

#include "core/csqllogmanager.h"
#include "core/hexdigit.h"

#include <QCoreApplication>
#include <QDebug>
#include "core/alarmsound.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <cstring>

CGlobalLogic *CGlobalLogic::s_this = nullptr;

// ===========================================================================
// The object
// ===========================================================================
CGlobalLogic *CGlobalLogic::Instance()
{
    if (!s_this)
        s_this = new CGlobalLogic;
    return s_this;
}

void CGlobalLogic::Uninstance()
{
    if (!s_this)
        return;
    delete s_this;
    s_this = nullptr;
}

CGlobalLogic::CGlobalLogic()
    : QObject(nullptr), _manualAlarmOut(kManualAlarmOutBytes, '\0')
{
    qCDebug(lcCore) << "CGlobalLogic Create";
    // Messages can arrive from here on; the meta-types must be known before
    // the first queued signal, so they are registered first.
    KestrinMetaTypes::registerAll();
    CAnswerBuffers::forgetFreed();
    // Made before the library gets the callback, because answerLater's posted calls use m_requests
    // without a check.
    m_requests = new CGatewayRequests(this);
    Kestrin_Client_Init(nullptr, &CGlobalLogic::ClientMsgCallback, this, KestrinClientType_Client);
    connectOwnSignals();
}

CGlobalLogic::~CGlobalLogic()
{
    for (std::unique_ptr<CAlarmSound> &sound : _alarmSound) {
        if (sound && !sound->isFinished())
            sound->stop();
        sound.reset();
    }
    // No callback runs after UnInit returns, so nothing can reach this object
    // once it is gone.
    Kestrin_Client_UnInit();
    // Freed only after UnInit, when no callback is running that could still use them.
    CAnswerBuffers::freeAll();
    CSqlLogManager::Uninstance();
}

void CGlobalLogic::connectOwnSignals()
{
    // Emitted on library threads; the automatic connection queues them to the
    // GUI thread, where this object lives.
    connect(this, &CGlobalLogic::deviceSubDisconnect, this, &CGlobalLogic::onDevSubDisconnect);
    connect(this, &CGlobalLogic::updateDeviceStatus, this, &CGlobalLogic::onUpdateDeviceStatus);
    connect(this, &CGlobalLogic::updateRealPlayStatus, this, &CGlobalLogic::onUpdateRealPlayStatus);
    connect(this, &CGlobalLogic::closeVideoByDeviceDisConnect, this, &CGlobalLogic::onCloseVideoByDeviceDisConnect);
    connect(this, &CGlobalLogic::alarmInfo, this, &CGlobalLogic::onAlarmInfo);
    // Queued explicitly, so the slot runs from the event loop after the emitter has returned, even
    // when the signal is emitted on the GUI thread.
    connect(this, &CGlobalLogic::emitRemoveConverFile, this, &CGlobalLogic::onRemoveConverFile, Qt::QueuedConnection);
    // Talk starts, PTZ commands, reboots, manual alarm outputs and device
    // log clears end through the door (m_requests), which hands each answer
    // to its own request; the live view's are told through onOpenTalkFail
    // and onUpdatePtzCtrResult (CLiveRequests).
}

void CGlobalLogic::answerLater(int kind, long deviceId, int channel, int result)
{
    // The values are captured by copy because the lambda runs after this call has returned. Kind,
    // device and channel together form the key under which the waiting request is found.
    GuiHandOver::post(
        this, [this, kind, deviceId, channel, result] { m_requests->answer({kind, deviceId, channel}, result); });
}

// For signals that carry only a pointer: the holder must outlive the emit and may then go out of
// scope. Its destructor moves the array into the posted lambda, which passes on the same storage
// without copying, so the pointer stays good until that lambda is gone.
CGlobalLogic::HeldBytes::HeldBytes(CGlobalLogic *owner, QByteArray bytes) : m_owner(owner), m_bytes(std::move(bytes))
{
    m_bytes.append('\0'); // texts stay terminated
}

CGlobalLogic::HeldBytes::~HeldBytes()
{
    // Queued slot calls are delivered in the order they were posted.  The
    // signal carrying the pointer was emitted before this runs, so a release
    // posted now runs after every slot that reads it.  Listeners all live on
    // the GUI thread, as this object does.
    GuiHandOver::post(m_owner, [keep = std::move(m_bytes)] { (void)keep; });
}

// ===========================================================================
// Result texts
// ===========================================================================
QString CGlobalLogic::parseError(int code)
{
    // -100 is also a success, one that takes effect after a reboot. Codes without a case, such as
    // 0 or -9, get the unknown text.
    switch (code) {
    case 1: return tr("Success");
    case -1: return tr("Invalid Param");
    case -2: return tr("Device Not Exist");
    case -3: return tr("Offline");
    case -4: return tr("Timeout");
    case -5: return tr("Connect Server Error!");
    case -6: return tr("Group Not Exist");
    case -7: return tr("Invalid Password");
    case -8: return tr("User Not Exist");
    case -12: return tr("Device Name Is Exist");
    case -13: return tr("Device IP Is Exist");
    case -14: return tr("Group Is Exist");
    case -15: return tr("No power");
    case -25:
    case -41: return tr("Function is not supported");
    case -27: return tr("User is Locked");
    case -28: return tr("In BlackList");
    case -39: return tr("A data folder of that user name is in the way");
    case -100: return tr("Success") + QLatin1Char(',') + tr("Take effect affter reboot device");
    default: return tr("Unknow Error");
    }
}

QString CGlobalLogic::getUpgradeError(int code)
{
    // Upgrade results have their own table because the codes overlap: -1 is a missing connection
    // here but an invalid parameter in parseError.
    switch (code) {
    case 1: return tr("Success");
    case -1: return tr("Device is not connected");
    case -2: return tr("Device is not existing");
    case -10008: return tr("Open file error");
    case -11804: return tr("No enough Memory");
    case -11805: return tr("Invalid Format");
    case -11806: return tr("Update part fail");
    case -11807: return tr("Invalid hardware");
    case -11808: return tr("Invalid vendor");
    case -11809: return tr("Invalid compalible");
    case -11810: return tr("Invalid version");
    case -11811: return tr("Invalid wifi drive");
    default: return tr("Unkown error");
    }
}

int CGlobalLogic::getVendorCap()
{
    return Kestrin_Client_GetVendorCap();
}

int CGlobalLogic::getPlatformCap()
{
    return Kestrin_Client_GetPlatformCap();
}

// ===========================================================================
// IPv6 helpers
// ===========================================================================
namespace {
bool isHexDigit(char c)
{
    return hexDigitValue(c) >= 0;
}
} // namespace

int CGlobalLogic::ipv6_to_u(const char *text, unsigned char *out16)
{
    if (!text || !out16)
        return 0;
    const std::string s(text);
    const size_t n = s.size();
    // 39 is eight groups of four digits plus seven colons. The length test comes first, so the
    // reads of s[1] and s[n - 2] stay in range. A single colon at either end is refused; a double
    // one may stand there.
    if (n < 3 || n > 39 || (s[0] == ':' && s[1] != ':') || (s[n - 1] == ':' && s[n - 2] != ':')) {
        std::printf("Invalid ipv6 addr[%s]!\n", text);
        return 0;
    }
    for (char c : s)
        if (!isHexDigit(c) && c != ':') {
            std::printf("Invalid ipv6 addr[%s]!\n", text);
            return 0;
        }

    size_t doubleColon = std::string::npos;
    int run = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == ':') {
            run = 0;
            // A third colon in a row counts as a second pair, so ":::" is refused here too.
            if (i + 1 < n && s[i + 1] == ':') {
                if (doubleColon != std::string::npos) {
                    std::printf("Invalid ipv6 addr[%s],:: appears once!\n", text);
                    return 0;
                }
                doubleColon = i;
            }
            continue;
        }
        if (++run > 4) {
            std::printf("Invalid ipv6 addr[%s], every 2Bytes not more than 4 chars!\n", text);
            return 0;
        }
    }

    std::string full = s;
    if (doubleColon != std::string::npos) {
        const std::string before = s.substr(0, doubleColon);
        const std::string after = s.substr(doubleColon + 2);
        // "::" stands for the groups the text leaves out of eight.
        const int c1 = before.empty() ? -1 : int(std::count(before.begin(), before.end(), ':'));
        const int c2 = after.empty() ? -1 : int(std::count(after.begin(), after.end(), ':'));
        const int missing = 8 - (c1 + 1) - (c2 + 1);
        if (missing < 1) {
            std::printf("Invalid ipv6 addr [%s] format!\n", text);
            return 0;
        }
        full = before;
        for (int i = 0; i < missing; ++i) {
            if (!full.empty())
                full += ':';
            full += '0';
        }
        if (!after.empty())
            full += ':' + after;
    }

    int groups[8] = {};
    int count = 0;
    size_t pos = 0;
    bool consumed = false;
    // The group count of a text without "::" is checked only here. "1:2:3" ends with count 3; a
    // ninth group leaves consumed false, because a colon still follows the eighth.
    while (count < 8) {
        const size_t next = full.find(':', pos);
        const std::string part = full.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        if (part.empty() || part.size() > 4)
            break;
        int v = 0;
        for (char c : part)
            v = v * 16 + hexDigitValue(c);
        groups[count++] = v;
        if (next == std::string::npos) {
            consumed = true;
            break;
        }
        pos = next + 1;
    }
    // Fewer than eight groups, or text left over after the eighth.
    if (count < 8 || !consumed) {
        std::printf("Invalid ipv6 addr [%s] format!\n", text);
        return 0;
    }
    // High byte first, the network order: group fe80 gives the bytes fe and 80. out16 is written
    // only after the whole text has passed.
    for (int i = 0; i < 8; ++i) {
        out16[2 * i] = static_cast<unsigned char>((groups[i] >> 8) & 0xff);
        out16[2 * i + 1] = static_cast<unsigned char>(groups[i] & 0xff);
    }
    return 1;
}

// out needs room for 33 chars: 32 lower-case hex digits without colons, and the terminator. "::1"
// gives thirty zeros and "01". On failure out is left untouched.
int CGlobalLogic::GetIPv6String(char *out, const char *text)
{
    unsigned char bytes[16] = {};
    if (!out || !ipv6_to_u(text, bytes))
        return 0;
    for (int i = 0; i < 16; ++i)
        std::snprintf(out + 2 * i, 3, "%02x", bytes[i]);
    out[32] = '\0';
    return 1;
}

int CGlobalLogic::GetMaxSubnetPrefix(const char *hex1, const char *hex2)
{
    // Counts the leading bits two hex texts share, four per equal digit. Both should be in the
    // form GetIPv6String writes, with the same letter case, since characters are compared before
    // values.
    if (!hex1 || !hex2)
        return 0;
    const size_t len = std::min(std::strlen(hex1), std::strlen(hex2));
    for (size_t i = 0; i < len; ++i) {
        if (hex1[i] == hex2[i])
            continue;
        const int a = hexDigitValue(hex1[i]);
        const int b = hexDigitValue(hex2[i]);
        int same = 0;
        // Walks the first differing digit from its top bit. For "fe80" and "fe90" that is index 2:
        // 8 and 9 share three bits, so the result is 4 * 2 + 3 = 11.
        for (int bit = 8; bit >= 1; bit >>= 1) {
            if ((a & bit) != (b & bit))
                break;
            ++same;
        }
        return int(4 * i) + same;
    }
    // No difference within the shorter text; two equal 32-digit addresses give 128.
    return int(4 * len);
}
