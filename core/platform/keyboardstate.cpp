/*
 * Answers whether Caps Lock is on, from a test override if one is set, otherwise from the X
 * server. The X route needs a running GUI application with an X display and a library that is
 * already loaded; if any of these is absent, the reading is empty and becomes false.
 */
#include "keyboardstate.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if QT_CONFIG(xcb) && __has_include(<X11/XKBlib.h>)
#define ZORVIK_HAVE_XKB 1
#include <X11/XKBlib.h>
#include <dlfcn.h>
#endif

namespace KeyboardState {

namespace {

std::optional<bool> &override_()
{
    static std::optional<bool> value;
    return value;
}

#ifdef ZORVIK_HAVE_XKB
using XkbGetStateFn = Status (*)(Display *, unsigned int, XkbStatePtr);

XkbGetStateFn xkbGetState()
{
    // Looked up once; libX11 stays loaded for the life of the process.
    static const XkbGetStateFn fn = [] {
        // RTLD_NOLOAD gives a handle to a library already in the process and does not load it
        // otherwise.
        void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib)
            return XkbGetStateFn(nullptr);
        return reinterpret_cast<XkbGetStateFn>(dlsym(lib, "XkbGetState"));
    }();
    return fn;
}

std::optional<bool> readX11CapsLock()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    // The lookup result is kept even when null, so it must wait until a display proves that X is
    // in use.
    const XkbGetStateFn getState = display ? xkbGetState() : nullptr;
    if (!getState)
        return std::nullopt;
    XkbStateRec state{};
    if (getState(display, XkbUseCoreKbd, &state) != Success)
        return std::nullopt;
    // Toggled on (a locked modifier) and not being pressed right now.
    return (state.locked_mods & LockMask) && !(state.base_mods & LockMask);
}
#endif

} // namespace

bool capsLockOn()
{
    // Tests for presence, not value: an override of false also wins.
    if (override_().has_value())
        return *override_();
#ifdef ZORVIK_HAVE_XKB
    return readX11CapsLock().value_or(false);
#else
    return false;
#endif
}

void setCapsLockOverride(std::optional<bool> on)
{
    override_() = on;
}

} // namespace KeyboardState
