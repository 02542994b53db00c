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

    explicit OwnerTie(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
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
        // The owner is the window the parent lies in now: a page may have
        // moved to another window since this one was made.
        QWidget *parent = m_window->parentWidget();
        QWidget *owner = parent ? parent->window() : nullptr;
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
    QPointer<QWindow> m_handle;
    bool m_comeUp = false;
};

} // namespace

namespace OwnedWindow {

void keepAboveOwner(QWidget *window)
{
    if (window && !window->findChild<QObject *>(QLatin1String(OwnerTie::kName), Qt::FindDirectChildrenOnly))
        new OwnerTie(window);
}

} // namespace OwnedWindow
