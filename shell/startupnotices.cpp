/*
 * Queues notices and shows them one at a time in boxes over the main window. post fills the queue,
 * showOver supplies the window, and both schedule showWaiting, which empties the queue from the
 * event loop. The shared state has no lock, so post hands calls from other threads to the GUI
 * thread.
 */
#include "startupnotices.h"

#include "core/testseam.h"
#include "shell/cmessagebox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace StartupNotices {

namespace {

// GUI thread only.
struct State {
    QPointer<QWidget> window;
    QStringList waiting;
    bool showing = false;
};

State &state()
{
    static State s;
    return s;
}

bool onGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void showWaiting()
{
    State &s = state();
    // A box is up already: it shows the rest when it is acknowledged.
    if (s.showing)
        return;
    s.showing = true;
    // The window is tested again after each box because its QPointer turns null if it is destroyed
    // meanwhile.
    while (s.window && !s.waiting.isEmpty()) {
        const QString text = s.waiting.takeFirst();
        CMessageBox::warning(s.window, QCoreApplication::translate("StartupNotices", "Prompt"), text,
                             QCoreApplication::translate("StartupNotices", "OK"));
    }
    s.showing = false;
}

void scheduleShowing()
{
    // With the window as context, the pending call is dropped if the window is destroyed first.
    if (QWidget *window = state().window)
        QTimer::singleShot(0, window, &showWaiting);
}

} // namespace

void post(const QString &text)
{
    if (!onGuiThread()) {
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [text] { post(text); }, Qt::QueuedConnection);
        return;
    }
    TestSeam::noteNotice(text);
    state().waiting << text;
    scheduleShowing();
}

void showOver(QWidget *mainWindow)
{
    state().window = mainWindow;
    scheduleShowing();
}

void reset()
{
    state() = State{};
}

} // namespace StartupNotices
