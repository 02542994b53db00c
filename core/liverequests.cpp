#include "liverequests.h"

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/globaldata.h"
#include "shell/fancymessagebox.h"

QPointer<CLiveRequests> CLiveRequests::s_this;

CLiveRequests *CLiveRequests::of(CGlobalLogic *gateway)
{
    if (!s_this || s_this->parent() != gateway)
        s_this = new CLiveRequests(gateway);
    return s_this;
}

CLiveRequests::CLiveRequests(CGlobalLogic *gateway) : QObject(gateway), m_gateway(gateway)
{
    m_ptz = new CAnswerWait(this);
    m_talk = new CAnswerWait(this);
    connect(m_ptz, &CAnswerWait::expired, this, [this](const CAnswerWait::Request &r) {
        m_gateway->onUpdatePtzCtrResult(r.type, CAnswerWait::kTimeoutResult);
    });
    connect(m_talk, &CAnswerWait::expired, this,
            [this](const CAnswerWait::Request &r) { talkNotAnswered(r.device, r.channel); });
    // A request that ended with the failure it kept is told that failure.
    connect(m_ptz, &CAnswerWait::settled, this,
            [this](const CAnswerWait::Request &r, int result) { m_gateway->onUpdatePtzCtrResult(r.type, result); });
    connect(m_talk, &CAnswerWait::settled, this, [this](const CAnswerWait::Request &r, int result) {
        if (!CPooledAnswers::good(result))
            m_gateway->onOpenTalkFail(r.device, r.channel, result);
    });
}

int CLiveRequests::sendPtz(int window, int command, int step, int param)
{
    long deviceId = 0;
    int channel = 0;
    Kestrin_Client_GetWndChannelInfo(window, &deviceId, &channel);
    return m_ptz->write({deviceId, channel, command, 0, true},
                        [=] { return Kestrin_Client_SendPTZCommand(window, command, step, param); });
}

bool CLiveRequests::ptzAnswered(long deviceId, int channel, int command, int result)
{
    // Only the answer of a command still waiting; the answers of orders
    // sent elsewhere (alarm links, the configuration window) are theirs.
    int told = result;
    if (!m_ptz->takeWrite(&told, nullptr, [=](const CAnswerWait::Request &r) {
            return r.device == deviceId && r.channel == channel && r.type == command;
        }))
        return false;
    m_gateway->onUpdatePtzCtrResult(command, told);
    return true;
}

int CLiveRequests::startTalk(long deviceId, int channel)
{
    return m_talk->write({deviceId, channel, 0, 0, true},
                         [=] { return Kestrin_Client_StartTalk(deviceId, channel); });
}

bool CLiveRequests::endTalkStart()
{
    const bool pending = m_talk->writePending();
    m_talk->endWrites();
    return pending;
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
    int told = result;
    if (!m_talk->takeWrite(&told, nullptr, [=](const CAnswerWait::Request &r) {
            return r.device == deviceId && r.channel == channel;
        }))
        return; // a start that ended already, or nobody's
    if (CPooledAnswers::good(told))
        return;
    m_gateway->onOpenTalkFail(deviceId, channel, told);
}

void CLiveRequests::talkNotAnswered(long deviceId, int channel)
{
    // The library gives the start up; its late answer is let go.  The
    // operator is told the start failed: the stop's own end is only logged.
    m_gateway->stopTalk(deviceId, channel, nullptr, givenUp(deviceId, channel));
    CGlobalData *data = CGlobalData::Instance();
    if (data->GetTalkingDeviceID() == deviceId && data->GetTalkingDeviceChn() == channel) {
        if (DEVICE_INFO *device = data->GetDevice(deviceId))
            device->bTalking = false;
        data->SetTalkingDeviceID(-1);
        data->SetTalkingDeviceChn(-1);
    }
    FancyMessageBox::showMessage(CGlobalLogic::tr("Open Talk Failed"));
}
