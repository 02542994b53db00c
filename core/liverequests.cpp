#include "liverequests.h"

#include "core/cgloballogic.h"
#include "core/gatewayrequests.h"
#include "core/globaldata.h"
#include "shell/fancymessagebox.h"

#include <memory>

namespace {
// The library's word for a device that is not connected.
constexpr int kOffline = -3;

// Sends through the door; the library's immediate result when the request
// ended at once, else 1 (it waits, or waits its turn).  `refusedLater` is
// handed the end of a request refused at once when its turn came after
// send() returned: the caller tells only what it was returned.
int sendCounted(CGatewayRequests *door, const CGatewayRequests::Key &key, std::function<int()> call, QObject *context,
                std::function<void(const CRequestEnd &)> told, quint64 *number = nullptr,
                CGatewayRequests::Turn turn = CGatewayRequests::Turn::Queued)
{
    auto immediate = std::make_shared<int>(0);
    auto sending = std::make_shared<bool>(true);
    const quint64 sent = door->send(
        key,
        [immediate, call = std::move(call)] {
            *immediate = call();
            return *immediate;
        },
        context,
        [sending, told = std::move(told)](const CRequestEnd &end) {
            if (end.fate == CRequestEnd::RefusedAtOnce && *sending)
                return; // the caller tells what it is returned
            told(end);
        },
        turn);
    *sending = false;
    if (number)
        *number = sent;
    if (sent != 0)
        return 1;
    return *immediate > 0 ? 1 : *immediate;
}

void clearTalkMark(long deviceId, int channel)
{
    CGlobalData *data = CGlobalData::Instance();
    if (data->GetTalkingDeviceID() == deviceId && data->GetTalkingDeviceChn() == channel) {
        if (DEVICE_INFO *device = data->GetDevice(deviceId))
            device->bTalking = false;
        data->SetTalkingDeviceID(-1);
        data->SetTalkingDeviceChn(-1);
    }
}
} // namespace

QPointer<CLiveRequests> CLiveRequests::s_this;

CLiveRequests *CLiveRequests::of(CGlobalLogic *gateway)
{
    if (!s_this || s_this->parent() != gateway)
        s_this = new CLiveRequests(gateway);
    return s_this;
}

CLiveRequests::CLiveRequests(CGlobalLogic *gateway) : QObject(gateway), m_gateway(gateway) {}

bool CLiveRequests::paneOffline(int window) const
{
    CGlobalData *data = CGlobalData::Instance();
    REAL_PLAY_INFO pane;
    if (!data->GetRealPlayingDeviceInfoByWndNo(window, pane)
        && !data->GetRealPlayReconnectItemByWndNo(window, pane))
        return false;
    Kestrin_DeviceInfo info;
    return m_gateway->getDeviceInfo(pane.lDeviceID, &info) > 0 && info.loginHandle <= 0;
}

int CLiveRequests::sendPtz(int window, int command, int step, int param)
{
    long deviceId = 0;
    int channel = 0;
    if (Kestrin_Client_GetWndChannelInfo(window, &deviceId, &channel) <= 0 || deviceId <= 0) {
        // A pane blank since its camera went away: the camera is offline,
        // whatever the library says of the window.
        if (paneOffline(window))
            return kOffline;
    }
    // The release of a move (the camera turns, zooms, focuses or opens its
    // iris while the operator holds the button) stops the camera: it never
    // waits for the answer of the press before it.
    const bool stopsAMove = param == 1 && command >= PTZControlType_Up && command <= PTZControlType_IRISClose;
    return sendCounted(
        m_gateway->requests(), {CGatewayRequests::PtzOrder, deviceId, channel, command},
        [=] { return Kestrin_Client_SendPTZCommand(window, command, step, param); }, nullptr,
        [gateway = m_gateway, command](const CRequestEnd &end) { gateway->onUpdatePtzCtrResult(command, end.result); },
        nullptr, stopsAMove ? CGatewayRequests::Turn::Now : CGatewayRequests::Turn::Queued);
}

int CLiveRequests::startTalk(long deviceId, int channel)
{
    auto number = std::make_shared<quint64>(0);
    const int result = sendCounted(
        m_gateway->requests(), {CGatewayRequests::TalkStart, deviceId, channel},
        [=] { return Kestrin_Client_StartTalk(deviceId, channel); }, this,
        [this, number, deviceId, channel](const CRequestEnd &end) {
            if (m_talkStart == *number)
                m_talkStart = 0;
            switch (end.fate) {
            case CRequestEnd::Taken: break;
            case CRequestEnd::RefusedAtOnce:
                // Its turn came after the operator was shown it waiting.
                clearTalkMark(deviceId, channel);
                FancyMessageBox::showMessage(CGlobalLogic::parseError(end.result));
                break;
            case CRequestEnd::RefusedInAnswer: m_gateway->onOpenTalkFail(deviceId, channel, end.result); break;
            case CRequestEnd::NotAnswered: talkNotAnswered(deviceId, channel); break;
            }
        },
        number.get());
    m_talkStart = *number;
    return result;
}

bool CLiveRequests::endTalkStart()
{
    if (m_talkStart == 0)
        return false;
    m_gateway->requests()->end(std::exchange(m_talkStart, 0));
    return true;
}

std::function<void(const CRequestEnd &)> CLiveRequests::givenUp(long deviceId, int channel)
{
    return [deviceId, channel](const CRequestEnd &end) {
        if (!end.taken())
            qWarning("talk with device %ld channel %d not given up: %d", deviceId, channel, end.result);
    };
}

void CLiveRequests::talkStartAnswered(long deviceId, int channel, int result)
{
    // A start that ended already, or nobody's, is let go.
    m_gateway->requests()->answer({CGatewayRequests::TalkStart, deviceId, channel}, result);
}

void CLiveRequests::talkNotAnswered(long deviceId, int channel)
{
    // The library gives the start up; its late answer is let go.  The
    // operator is told the start failed: the stop's own end is only logged.
    m_gateway->stopTalk(deviceId, channel, nullptr, givenUp(deviceId, channel));
    clearTalkMark(deviceId, channel);
    FancyMessageBox::showMessage(CGlobalLogic::tr("Open Talk Failed"));
}
