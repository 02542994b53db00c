// A device's answer to a request of the gateway's door, posted once the
// request waits there: how a test refuses a request in its answer while the
// library itself takes the call without doing anything
// (KestrinSim_ForceResult with 1).
#pragma once

#include "core/answerwait.h"
#include "core/cgloballogic.h"
#include "core/gatewayrequests.h"
#include "core/guihandover.h"
#include "kestrinsim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ZorvikTest {

// Every answer the library has queued so far has been delivered and what
// its delivery handed to the GUI thread has run there, twice over (what that
// work posted in turn has run too): "nothing more comes" is judged after
// this, not after a pause.  False when the library did not go idle within
// `withinMs`.
inline bool answersDelivered(int withinMs = 15000)
{
    if (KestrinSim_WaitIdle(withinMs) != 1)
        return false;
    for (int round = 0; round < 2; ++round) {
        bool ran = false;
        GuiHandOver::post(QCoreApplication::instance(), [&ran] { ran = true; });
        if (!QTest::qWaitFor([&ran] { return ran; }, withinMs))
            return false;
    }
    return true;
}

// Runs `answer` (which posts the device's answer, KestrinSim_InjectMessage)
// on the GUI thread as soon as a request of `key` waits at the door; gives
// up after `withinMs`.
inline void answerOnceWaiting(const CGatewayRequests::Key &key, std::function<void()> answer, int withinMs = 15000)
{
    auto *timer = new QTimer(CGlobalLogic::Instance());
    timer->setInterval(1);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, key, answer = std::move(answer), clock, withinMs] {
        const bool waiting = CGlobalLogic::Instance()->requests()->waiting(key);
        if (!waiting && clock.elapsed() < withinMs)
            return;
        timer->stop();
        timer->deleteLater();
        if (waiting)
            answer();
    });
    timer->start();
}

// How a device's next reboot ends, arranged before the operator asks for
// it: answered (the device takes it and reboots), kept (taken, never
// answered), refused in its answer with `code`, or refused at once by the
// library with `code`.  KestrinSim_ForceResult("RebootDevice", 0, 0) clears
// what is left of it.
enum class RebootFate { Answered, Kept, RefusedInAnswer, RefusedAtOnce };

inline void arrangeReboot(long device, RebootFate fate, int code)
{
    switch (fate) {
    case RebootFate::Answered:
        return;
    case RebootFate::RefusedAtOnce:
        KestrinSim_ForceResult("RebootDevice", code, 1);
        return;
    case RebootFate::Kept:
        KestrinSim_ForceResult("RebootDevice", 1, 1);
        return;
    case RebootFate::RefusedInAnswer:
        KestrinSim_ForceResult("RebootDevice", 1, 1);
        answerOnceWaiting({CGatewayRequests::Reboot, device, 0}, [device, code] {
            KestrinSim_InjectMessage(Msg_DeviceControl, DeviceControlEvent_Reboot, int(device), 0, code, nullptr, 0, 0,
                                     0);
        });
        return;
    }
}

// Counts the times the gateway marks `device` offline on the GUI thread, as
// it does once the device took a reboot (the library's own report of the
// lost connection comes on its thread), while this lives.
class GatewayOfflines
{
public:
    explicit GatewayOfflines(long device)
    {
        m_counting = QObject::connect(
            CGlobalLogic::Instance(), &CGlobalLogic::updateDeviceStatus, CGlobalLogic::Instance(),
            [this, device](long d, int status) {
                if (d == device && status == 0 && QThread::currentThread() == qApp->thread())
                    ++m_count;
            },
            Qt::DirectConnection);
    }
    ~GatewayOfflines() { QObject::disconnect(m_counting); }
    GatewayOfflines(const GatewayOfflines &) = delete;
    GatewayOfflines &operator=(const GatewayOfflines &) = delete;

    int count() const { return m_count; }

private:
    QMetaObject::Connection m_counting;
    int m_count = 0;
};

// What the gateway tells of such a reboot.
inline QString rebootNotice(RebootFate fate, int code)
{
    switch (fate) {
    case RebootFate::Answered: return QStringLiteral("Reboot device success");
    case RebootFate::Kept: return QStringLiteral("Reboot error,") + CGlobalLogic::parseError(CAnswerWait::kTimeoutResult);
    case RebootFate::RefusedInAnswer: return QStringLiteral("Reboot error,") + CGlobalLogic::parseError(code);
    case RebootFate::RefusedAtOnce: return CGlobalLogic::parseError(code);
    }
    return {};
}

} // namespace ZorvikTest
