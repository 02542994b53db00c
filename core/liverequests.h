// The live view's PTZ commands and talk starts, each waiting for the
// device's answer through the shared wait (core/answerwait.h).  The gateway
// sends them through here and hands every answer over on the GUI thread.
//
// A PTZ command's answer names its device, channel and command; a talk
// start's its device and channel.  Only the answer of a request still
// waiting is told (through the gateway's own tellers); one that comes after
// its request ended is let go.  A request not answered within the shared
// limit is told as failed; a talk start so ended is given up in the library
// and its device no longer marked as talking.  A talk stop ends the wait of
// a start not answered yet (one talk at a time), untold; the stop itself
// waits at the gateway's door (CGlobalLogic::stopTalk).
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class CAnswerWait;
class CGlobalLogic;
struct CRequestEnd;

class CLiveRequests : public QObject
{
    Q_OBJECT
public:
    // The gateway's, made on first use as its child and gone with it.
    static CLiveRequests *of(CGlobalLogic *gateway);

    // The library's immediate result; above 0 the request waits.
    int sendPtz(int window, int command, int step, int param);
    int startTalk(long deviceId, int channel);
    // A talk stopped: a start still waiting ends, untold; true when one did.
    bool endTalkStart();
    // The teller of a talk given up before it began (its start unanswered):
    // nobody waits for its stop, whose failure is only logged.
    static std::function<void(const CRequestEnd &)> givenUp(long deviceId, int channel);

    // The device's answers (GUI thread).  A PTZ answer no command here
    // waits for is false: it may be an order's (CGlobalLogic::ptzAlarmControl).
    bool ptzAnswered(long deviceId, int channel, int command, int result);
    void talkStartAnswered(long deviceId, int channel, int result);

private:
    explicit CLiveRequests(CGlobalLogic *gateway);
    void talkNotAnswered(long deviceId, int channel);

    CGlobalLogic *m_gateway = nullptr;
    CAnswerWait *m_ptz = nullptr;
    CAnswerWait *m_talk = nullptr;
    static QPointer<CLiveRequests> s_this;
};
