#include "ownedwindow.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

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
        else if (watched == m_handle && event->type() == QEvent::Expose && m_comeUp && m_handle->isExposed())
            comeUp();
        return false;
    }

private:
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
        // The owner is the window the owning widget lies in now: a page may
        // have moved to another window since this one was made.
        QWidget *owning = m_owner ? m_owner.data() : m_window->parentWidget();
        QWidget *owner = owning ? owning->window() : nullptr;
        if (owner && owner != m_window && owner->windowHandle())
            handle->setTransientParent(owner->windowHandle());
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

    QWidget *m_window;
    QPointer<QWidget> m_owner; // null: the parent
    QPointer<QWindow> m_handle;
    bool m_comeUp = false;
};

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

} // namespace OwnedWindow
