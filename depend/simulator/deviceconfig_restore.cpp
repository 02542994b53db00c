// The password reset's two configuration types and the buffers their
// records name by handle.  Every method runs with the library lock held by
// its caller; answer tasks take it themselves.
#include "deviceconfig.h"

#include "catalogue.h"
#include "library.h"
#include "localtext.h"
#include "results.h"

#include <cstring>

namespace KestrinSim {

namespace {

// Holds copies of the record's fields, so an answer task can capture it by value and no longer
// depend on the caller's record.
struct RestoreRequest {
    QByteArray name;
    QString address;
    int port = 0;
    uint32_t buffer = 0;
    int length = 0;
};

RestoreRequest readRequest(const char *record)
{
    tagKestrin_RestorePwdInfo info;
    // Copying into a local struct avoids reading the fields through a char pointer that may not be
    // aligned for them.
    std::memcpy(static_cast<void *>(&info), record, sizeof info);
    return {LocalText::readFieldBytes(info.szName, sizeof info.szName),
            LocalText::readField(info.szIP, sizeof info.szIP), info.nPort, info.pBuf, info.nBufLen};
}

} // namespace

uint32_t ConfigService::bindBuffer(char *buffer, int size)
{
    // Zero is the failure result, so it must never be handed out as a handle.
    if (!buffer || size < 1)
        return 0;
    // Handing out 4294967295 wraps the counter to 0, so the next call starts again from 1.
    if (m_nextBound == 0)
        m_nextBound = 1; // after four thousand million bindings
    const uint32_t handle = m_nextBound++;
    m_bound.insert(handle, {buffer, size});
    return handle;
}

// Only the binding is dropped, the memory is not freed. An unknown or already released handle
// gives InvalidParam.
int ConfigService::releaseBuffer(uint32_t handle)
{
    return m_bound.remove(handle) ? Result::Success : Result::InvalidParam;
}

// Parses the record at once but leaves the device lookup and the buffer write to the answer task,
// so Success here only means the request was queued. The real result travels in the answer's d3.
int ConfigService::restoreRead(int device, int channel, char *record)
{
    const RestoreRequest request = readRequest(record);
    m_lib.faults().recordSent(device, "GetDeviceConfig", "type=351;name=" + request.name);
    constexpr int type = DeviceConfig_GET_RESTORE_PWD_INFO;
    m_lib.bus().runAnswer(device, [this, device, channel, record, request](std::optional<int> refusal) {
        Message answer{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, device, channel, type,
                       intptr_t(record), int(sizeof(tagKestrin_RestorePwdInfo)), Result::Success};
        auto guard = m_lib.lock();
        if (!m_lib.initialized())
            return Messages{};
        SimDevice *sim = m_lib.catalogue().byAddress(request.address, request.port);
        const int forced = refusal.value_or(resultFor(type, false));
        // Looked up under the lock when the answer is made, so a handle released since the request
        // gives InvalidParam instead of a write through its old pointer.
        const auto bound = m_bound.constFind(request.buffer);
        // The order decides which result wins: an unreachable device hides a refusal or forced
        // result, and those hide a bad buffer.
        if (!sim || sim->cut)
            answer.d3 = Result::Unreachable;
        else if (forced <= 0)
            answer.d3 = forced;
        else if (bound == m_bound.constEnd() || bound->size < request.length || request.length < 1)
            answer.d3 = Result::InvalidParam; // nothing to write into
        else
            answer.d3 = m_restore.read(*sim, request.name, bound->data, request.length);
        return Messages{answer};
    });
    return Result::Success;
}

int ConfigService::restoreWrite(int device, int channel, const char *record)
{
    const RestoreRequest request = readRequest(record);
    // The request text is taken now: the caller may reuse its buffer.
    const auto bound = m_bound.constFind(request.buffer);
    // Rejecting lengths below 1 also keeps a negative one from becoming a huge size_t in the copy
    // below.
    if (bound == m_bound.constEnd() || request.length < 1 || bound->size < request.length)
        return Result::InvalidParam;
    // Stops at the first zero byte or at the given length: with length 8, a buffer holding "abc"
    // and a zero yields 3 bytes.
    const QByteArray text(bound->data, qsizetype(qstrnlen(bound->data, size_t(request.length))));
    m_lib.faults().recordSent(device, "SetDeviceConfig", "type=352;name=" + request.name + ";text=" + text);
    constexpr int type = DeviceConfig_SET_RESTORE_PWD_INFO;
    m_lib.bus().answerLater(device, [this, device, channel, request, text](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        SimDevice *sim = m_lib.catalogue().byAddress(request.address, request.port);
        const int forced = refusal.value_or(resultFor(type, true));
        int result;
        if (!sim || sim->cut)
            result = Result::Unreachable;
        else if (forced <= 0)
            result = forced;
        else
            result = m_restore.write(*sim, request.name, text);
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, device, channel, type, result}};
    });
    return Result::Success;
}

} // namespace KestrinSim
