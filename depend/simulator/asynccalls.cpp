#include "asynccalls.h"

#include "faults.h"
#include "messagebus.h"
#include "results.h"

#include <QDebug>
#include <array>
#include <iterator>

namespace KestrinSim {

namespace AsyncCalls {

using Reader = Outcome (*)(const Messages &);

struct Entry {
    const char *name;
    // Finds the call's final answer among the messages of one answer.
    Reader read;
};

namespace {

enum Field { P3, D1, D2, D3 };

int valueOf(const Message &m, Field field)
{
    switch (field) {
    case P3: return m.p3;
    case D1: return int(m.d1);
    case D2: return int(m.d2);
    case D3: return int(m.d3);
    }
    return 0;
}

const Message *lastOf(const Messages &messages, int type, int event)
{
    for (auto it = messages.rbegin(); it != messages.rend(); ++it)
        if (it->type == type && it->event == event)
            return &*it;
    return nullptr;
}

// The last message of this class and event is the final answer; the field
// holds its result.
template <int Type, int Event, Field F>
Outcome resultIn(const Messages &messages)
{
    const Message *m = lastOf(messages, Type, Event);
    return m ? Outcome{true, valueOf(*m, F)} : Outcome{};
}

// Bit rates: the value list, or none and the result.
Outcome bitRates(const Messages &messages)
{
    const Message *m = lastOf(messages, Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigEncodeBitRateValue);
    if (!m)
        return {};
    return {true, m->d1 ? Result::Success : int(m->d3)};
}

// An upgrade ends with a report that it succeeded or failed (of one device;
// of the whole run for a batch, device -1): its result, a failure when it
// failed.
template <bool Batch>
Outcome upgrade(const Messages &messages)
{
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->type != Msg_DeviceRemoteConfig || it->event != DeviceRemoteConfig_Upgrade)
            continue;
        if (Batch ? it->p1 != -1 : it->d1 != UpgradeState_Succeeded && it->d1 != UpgradeState_Failed)
            continue;
        if (it->d1 == UpgradeState_Succeeded)
            return {true, int(it->d2)};
        return {true, it->d2 > 0 ? 0 : int(it->d2)};
    }
    return {};
}

// A log page: its entries (a count of 0 or more), or a refusal.
Outcome deviceLogPage(const Messages &messages)
{
    const Message *m = lastOf(messages, Msg_DeviceControl, DeviceControlEvent_QueryDeviceLog);
    if (!m)
        return {};
    return {true, m->p3 >= 0 ? Result::Success : m->p3};
}

// A record search ends with its end mark (records found or none) or with a
// result in its place; a found record (1) does not end it.
Outcome recordSearch(const Messages &messages)
{
    const Message *m = lastOf(messages, Msg_DeviceControl, DeviceControlEvent_QueryDeviceRecord);
    if (!m || m->p3 > 0)
        return {};
    const bool ended = m->p3 == Kestrin_RecordSearchEnd || m->p3 == Kestrin_RecordSearchNone;
    return {true, ended ? Result::Success : m->p3};
}

// A capture names the picture it wrote, or nothing when it failed.
Outcome capture(const Messages &messages)
{
    const Message *m = lastOf(messages, Msg_VideoWindowControl, VideoWindowControlEvent_Caputure);
    if (!m)
        return {};
    return {true, m->d1 ? Result::Success : Result::InvalidParam};
}

// A download ends with its end state; it is whole when its last progress
// reached 1000 before it.
template <int ProgressEvent, int StateEvent>
Outcome download(const Messages &messages)
{
    const Message *state = lastOf(messages, Msg_VideoWindowControl, StateEvent);
    if (!state)
        return {};
    if (state->p3 != Kestrin_DownloadEnded)
        return {true, state->p3};
    const Message *progress = lastOf(messages, Msg_VideoWindowControl, ProgressEvent);
    return {true, progress && progress->d3 >= 1000 ? Result::Success : Kestrin_DownloadEnded};
}

// A per-purpose callback's answer is settled by the task that calls it.
Outcome settledByTask(const Messages &)
{
    return {};
}

// The list.  Each is named as its function without the prefix, which is
// also the tag of its answers.
constexpr Entry kEntries[] = {
    {"GetDeviceConfig", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, D3>},
    {"SetDeviceConfig", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, D1>},
    {"GetDeviceConfigByFunction", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigByFunction, D3>},
    {"SetDeviceConfigByFunction", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfigByFunction, D3>},
    {"GetDeviceEncodeConfigBitRateValue", bitRates},
    {"GetDeviceEncodeConfigBitRateValueByFrameChanged", bitRates},
    {"RebootDevice", resultIn<Msg_DeviceControl, DeviceControlEvent_Reboot, P3>},
    {"SycDeviceTime", resultIn<Msg_DeviceControl, DeviceControlEvent_SynSystemTime, P3>},
    {"StartDeviceUpgrade", upgrade<false>},
    {"StartDeviceBatchUpgrade", upgrade<true>},
    {"ClearDevLog", resultIn<Msg_DeviceControl, DeviceControlEvent_ClearLog, P3>},
    {"QueryDeviceLogInfo", deviceLogPage},
    {"ExportDeviceLogInfo", settledByTask},
    {"SearchWifiDevices", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, D3>},
    {"GetAutoGetAddress", resultIn<Msg_DeviceControl, DeviceControlEvent_GetAutoGetAddressInfo, P3>},
    {"ModifyDeviceIP", resultIn<Msg_DeviceControl, DeviceControlEvent_UpdateModifyDeviceIPResult, P3>},
    {"GetOemDeviceStatusInfo", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetOemDeviceStatusInfo, P3>},
    {"GetChannelName", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetChannelNameByDevice, P3>},
    {"GetDecoderStatus", resultIn<Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetDecoderStatusByDevice, P3>},
    {"StartPreview", resultIn<Msg_ChannelControl, ChannelControlEvent_Connect, D3>},
    {"SendPTZCommand", resultIn<Msg_VideoWindowControl, VideoWindowControlEvent_GetPtzControlResult, D1>},
    {"SendPTZCtrl", resultIn<Msg_VideoWindowControl, VideoWindowControlEvent_GetPtzControlResult, D1>},
    {"CaptureByWnd", capture},
    {"CaptureByChannel", capture},
    {"StartTalk", resultIn<Msg_DeviceControl, DeviceControlEvent_StartTalk, P3>},
    {"StopTalk", resultIn<Msg_DeviceControl, DeviceControlEvent_StopTalk, P3>},
    {"QueryDeviceRecord", recordSearch},
    {"PlaybackByFile", resultIn<Msg_VideoWindowControl, VideoWindowControlEvent_ChangeBtnState, D1>},
    {"PlaybackByTime", resultIn<Msg_VideoWindowControl, VideoWindowControlEvent_ChangeBtnState, D1>},
    {"StartDownloadRecordFile",
     download<VideoWindowControlEvent_GetDownloadFilePos, VideoWindowControlEvent_UpdateDownloadState>},
    {"DownloadByTime", download<VideoWindowControlEvent_DownloadByTimePos, VideoWindowControlEvent_DownloadByTimeState>},
    {"ChangedRecordFormatFromH264ToAVI", resultIn<Msg_VideoWindowControl, VideoWindowControlEvent_ConverFinish, P3>},
};
constexpr int kEntryCount = int(std::size(kEntries));

constexpr const char *kNotices[] = {
    // The library's own: connection events (a login after an add, a login
    // at user login, a reconnect), losses, alarms, a tour's streams and
    // what a test injects.
    "Connect", "Disconnect", "Alarm", "Tour", "Inject",
    // Calls whose result is their outcome, telling besides it what they did.
    "UserLogin", "AddDeviceByIP", "AddDeviceByID", "AddDeviceByUUID", "EditDevice", "RemoveDevice",
    "DeviceLoginOrLogout", "RemoveViewProject", "SetRecordPlan", "StopAllRecord", "StopPreviewByWnd", "StopPlayback",
    "PasuePlayback", "FastPlayback", "SlowPlayback", "OpenSound", "CloseSound", "SetColorInfo",
    "StopDownloadRecordFile"};

std::array<std::array<std::atomic<int>, 1 + int(Fate::Count)>, kEntryCount> g_counts{};

int indexOf(const Entry &entry)
{
    return int(&entry - kEntries);
}

} // namespace

void countCall(const Entry &entry)
{
    ++g_counts[size_t(indexOf(entry))][0];
}

void countFate(const Entry &entry, Fate fate)
{
    ++g_counts[size_t(indexOf(entry))][size_t(1 + int(fate))];
}

const Entry *find(QByteArrayView name)
{
    for (const Entry &e : kEntries)
        if (name == QByteArrayView(e.name))
            return &e;
    return nullptr;
}

const char *nameOf(const Entry &entry)
{
    return entry.name;
}

QByteArray names()
{
    QByteArray out;
    for (const Entry &e : kEntries) {
        out += e.name;
        out += '\n';
    }
    return out;
}

bool isNotice(QByteArrayView tag)
{
    for (const char *notice : kNotices)
        if (tag == QByteArrayView(notice))
            return true;
    return false;
}

Outcome read(const Entry &entry, const Messages &messages)
{
    return entry.read(messages);
}

bool counts(QByteArrayView name, Counts *out)
{
    const Entry *entry = find(name);
    if (!entry || !out)
        return false;
    const auto &c = g_counts[size_t(indexOf(*entry))];
    out->called = c[0].load();
    for (int f = 0; f < int(Fate::Count); ++f)
        out->fates[f] = c[size_t(1 + f)].load();
    return true;
}

void clearCounts()
{
    for (auto &c : g_counts)
        for (std::atomic<int> &n : c)
            n.store(0);
}

} // namespace AsyncCalls

// ---------------------------------------------------------------------------

PendingCall::PendingCall(const AsyncCalls::Entry &entry) : m_entry(entry) {}

QByteArray PendingCall::tag() const
{
    return QByteArray(m_entry.name);
}

std::optional<int> PendingCall::refusal(FaultTable &faults)
{
    std::lock_guard lock(m_mutex);
    if (!m_refusalTaken) {
        m_refusalTaken = true;
        m_refusal = faults.takeRefusal(tag());
    }
    return m_refusal;
}

void PendingCall::settle(AsyncCalls::Fate fate)
{
    if (!m_settled.exchange(true))
        AsyncCalls::countFate(m_entry, fate);
}

int PendingCall::returned(int result)
{
    if (!AsyncCalls::taken(result))
        settle(result < 0 ? AsyncCalls::Fate::RefusedNegative : AsyncCalls::Fate::RefusedZero);
    return result;
}

void PendingCall::answered(const Messages &messages, bool late, const std::optional<int> &refusal)
{
    const AsyncCalls::Outcome outcome = AsyncCalls::read(m_entry, messages);
    if (!outcome.final)
        return;
    // A device that turned a request down does not answer as if it took it.
    if (refusal && AsyncCalls::taken(outcome.result))
        qCritical("KestrinSim: the answer of %s was refused by a test but tells success", m_entry.name);
    if (late)
        settle(AsyncCalls::Fate::Late);
    else
        settle(AsyncCalls::taken(outcome.result) ? AsyncCalls::Fate::Answered : AsyncCalls::Fate::RefusedInAnswer);
}

void PendingCall::dropped(const Messages &messages)
{
    if (AsyncCalls::read(m_entry, messages).final)
        settle(AsyncCalls::Fate::Kept);
}

// ---------------------------------------------------------------------------

namespace {
thread_local CallRef t_current;
}

CallRef currentCall()
{
    return t_current;
}

CallScope::CallScope(const char *function) : m_outer(t_current)
{
    const AsyncCalls::Entry *entry = AsyncCalls::find(function);
    if (!entry) {
        qCritical("KestrinSim: %s answers later but is not in the list of asynchronous entry points", function);
        t_current.reset();
        return;
    }
    AsyncCalls::countCall(*entry);
    m_call = std::make_shared<PendingCall>(*entry);
    t_current = m_call;
}

CallScope::~CallScope()
{
    t_current = m_outer;
}

} // namespace KestrinSim
