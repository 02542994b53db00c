#include "ownedwindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

QPointer<QWidget> s_fullScreen;

// Follows one owned window: its shows, and the exposure of its window
// system window that follows each show.
class OwnerTie : public QObject
{
public:
    static constexpr const char *kName = "OwnedWindowTie";

    explicit OwnerTie(QWidget *window, QWidget *owner) : QObject(window), m_window(window), m_owner(owner)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    void setOwner(QWidget *owner)
    {
        m_owner = owner;
        if (m_window->isVisible())
            tie();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            tie();
        else if (watched == m_window && event->type() == QEvent::Hide)
            handBackKeyboard();
        else if (watched == m_handle && event->type() == QEvent::Expose && m_comeUp && m_handle->isExposed())
            comeUp();
        return false;
    }

private:
    // The window the owning widget lies in now: a page may have moved to
    // another window since this one was made.
    QWidget *ownerWindow() const
    {
        QWidget *owning = m_owner ? m_owner.data() : m_window->parentWidget();
        QWidget *owner = owning ? owning->window() : nullptr;
        return owner == m_window ? nullptr : owner;
    }

    void tie()
    {
        QWindow *handle = m_window->windowHandle();
        if (!handle)
            return;
        if (handle != m_handle) {
            if (m_handle)
                m_handle->removeEventFilter(this);
            m_handle = handle;
            handle->installEventFilter(this);
        }
        QWidget *owner = ownerWindow();
        // A window that belongs to none is tied to none (not to the one it
        // belonged to last).
        handle->setTransientParent(owner && owner->windowHandle() ? owner->windowHandle() : nullptr);
        m_comeUp = true;
        if (handle->isExposed())
            comeUp();
    }

    void comeUp()
    {
        m_comeUp = false;
        m_window->raise();
        m_window->activateWindow();
    }

    void handBackKeyboard()
    {
        m_comeUp = false;
        const bool hadKeyboard =
            m_window->isActiveWindow() || (m_handle && QGuiApplication::focusWindow() == m_handle.data());
        QWidget *owner = ownerWindow();
        // Asked of the window system whatever the program takes for active
        // by now (it may have moved its own idea of it to the owner already).
        if (hadKeyboard && owner && owner->isVisible() && owner->windowHandle())
            owner->windowHandle()->requestActivate();
    }

    QWidget *m_window;
    QPointer<QWidget> m_owner; // null: the parent
    QPointer<QWindow> m_handle;
    bool m_comeUp = false;
};

// Whether `window` stands above `below`: it belongs to it, as a child
// window or through the window system's tie, however many windows lie
// between.
bool standsAbove(QWidget *window, QWidget *below)
{
    for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
        if (w == below)
            return true;
    const QWindow *target = below->windowHandle();
    for (const QWindow *w = window->windowHandle(); w && target; w = w->transientParent())
        if (w == target)
            return true;
    return false;
}

} // namespace

namespace OwnedWindow {

void keepAboveOwner(QWidget *window, QWidget *owner)
{
    if (!window)
        return;
    // The tie is the only child of that name (its class has no meta-object
    // of its own to cast by).
    if (QObject *tie = window->findChild<QObject *>(QLatin1String(OwnerTie::kName), Qt::FindDirectChildrenOnly))
        static_cast<OwnerTie *>(tie)->setOwner(owner);
    else
        new OwnerTie(window, owner);
}

void setFullScreenWindow(QWidget *window)
{
    s_fullScreen = window;
    // The keyboard never rests in a window the full-screen window covers (a
    // window manager hands it to the window below when a dialog over the
    // full-screen window closes): it goes to the full-screen window.
    static const QMetaObject::Connection watch =
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow *focus) {
            QWidget *full = fullScreenWindow();
            if (!full || !focus)
                return;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != full && top->windowHandle() == focus && uncoveredWindow(top) == full) {
                    if (full->windowHandle())
                        full->windowHandle()->requestActivate();
                    return;
                }
        });
    Q_UNUSED(watch);
}

QWidget *fullScreenWindow()
{
    return s_fullScreen && s_fullScreen->isVisible() ? s_fullScreen.data() : nullptr;
}

QWidget *uncoveredWindow(QWidget *window)
{
    QWidget *full = fullScreenWindow();
    if (!window)
        return full;
    QWidget *top = window->window();
    if (!full || top->screen() != full->screen() || standsAbove(top, full))
        return top;
    return full;
}

} // namespace OwnedWindow
