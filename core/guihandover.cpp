#include "guihandover.h"
#include "core/threadjoin.h" // ZORVIK_TSAN and the sanitizer's hand-over calls

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

#ifdef ZORVIK_TSAN
// The one token the order of the queue is told on.
char g_token;
#endif

const QEvent::Type kHandOver = QEvent::Type(QEvent::registerEventType());

// The work travels in an event of its own, made whole (the work moved in)
// before the sanitizer is told of the hand-over: the queue itself only links
// it in.
class HandOverEvent : public QEvent
{
public:
    HandOverEvent(QObject *context, std::function<void()> work)
        : QEvent(kHandOver), m_context(context), m_work(std::move(work))
    {
    }
    void run()
    {
        if (m_context)
            m_work();
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

// Receives every hand-over on the GUI thread.
class Receiver : public QObject
{
public:
    bool event(QEvent *e) override
    {
        // First: even the event's type was written by the handing thread.
#ifdef ZORVIK_TSAN
        __tsan_acquire(&g_token);
#endif
        if (e->type() != kHandOver)
            return QObject::event(e);
        static_cast<HandOverEvent *>(e)->run();
        return true;
    }
};

Receiver *receiver(QCoreApplication *app)
{
    // Made by whichever thread hands over first, and moved to the GUI
    // thread; never destroyed (work may be handed over up to the end).
    static Receiver *r = [app] {
        auto *o = new Receiver;
        o->moveToThread(app->thread());
        return o;
    }();
    return r;
}

} // namespace

namespace GuiHandOver {

void post(QObject *context, std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !context)
        return;
    auto *event = new HandOverEvent(context, std::move(work));
#ifdef ZORVIK_TSAN
    __tsan_release(&g_token);
#endif
    QCoreApplication::postEvent(receiver(app), event);
}

} // namespace GuiHandOver
