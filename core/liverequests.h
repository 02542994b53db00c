// The live view's PTZ commands and talk starts.  Both wait for the device's
// answer at the gateway's door (core/gatewayrequests.h), which hands every
// answer to the one request it belongs to.
//
// A PTZ command's answer names its device, channel and command, as does
// the answer of an alarm link's or the configuration window's order
// (CGlobalLogic::ptzAlarmControl): both go through the door under that one
// key, so each caller is told its own end.  A talk start's answer names its
// device and channel.  A command not answered within the shared limit is
// told as failed; a talk start so ended is given up in the library and its
// device no longer marked as talking.  A talk stop ends the wait of a start
// not answered yet (one talk at a time), untold; the stop itself waits at
// the door too (CGlobalLogic::stopTalk).
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class CGlobalLogic;
struct CRequestEnd;

class CLiveRequests : public QObject
{
    Q_OBJECT
public:
    // The gateway's, made on first use as its child and gone with it.
    static CLiveRequests *of(CGlobalLogic *gateway);

    // The library's immediate result (the command of a pane whose camera is
    // offline is refused so, unsent); above 0 the request waits, its end
    // told through the gateway's tellers.
    int sendPtz(int window, int command, int step, int param);
    int startTalk(long deviceId, int channel);
    // A talk stopped: a start still waiting ends, untold; true when one did.
    bool endTalkStart();
    // The teller of a talk given up before it began (its start unanswered):
    // nobody waits for its stop, whose failure is only logged.
    static std::function<void(const CRequestEnd &)> givenUp(long deviceId, int channel);

    // The device's answer to a talk start (GUI thread).
    void talkStartAnswered(long deviceId, int channel, int result);

private:
    explicit CLiveRequests(CGlobalLogic *gateway);
    void talkNotAnswered(long deviceId, int channel);
    // The camera of the pane, as the program last played it there, is not
    // connected.
    bool paneOffline(int window) const;

    CGlobalLogic *m_gateway = nullptr;
    // The talk start still waiting (0: none).
    quint64 m_talkStart = 0;
    static QPointer<CLiveRequests> s_this;
};
