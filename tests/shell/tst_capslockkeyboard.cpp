#include "xtest.h"

#include "shell/ccapslocktipslineedit.h"

#include <QTest>
#include <QtGui/qguiapplication_platform.h>

// Last: the X headers define macros that clash with Qt names.
#include <X11/XKBlib.h>
#include <dlfcn.h>

namespace tst_capslockkeyboard_cpp {

// The Caps Lock state the tip shows is the X keyboard's own: locked and
// unlocked through the X server, it reads back each time.
class tst_CapsLockKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void capsLockFromTheXKeyboard()
    {
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY2(x11 && x11->display(), "runs under X (xvfb-run, QT_QPA_PLATFORM=xcb)");
        using LockFn = Bool (*)(Display *, unsigned int, unsigned int, unsigned int);
        using SyncFn = int (*)(Display *, Bool);
        void *lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(lib);
        auto lock = reinterpret_cast<LockFn>(dlsym(lib, "XkbLockModifiers"));
        auto sync = reinterpret_cast<SyncFn>(dlsym(lib, "XSync"));
        QVERIFY(lock && sync);
        Display *display = x11->display();
        lock(display, XkbUseCoreKbd, LockMask, LockMask);
        sync(display, False);
        const bool on = CCapsLockTipsLineEdit::getCapsLockOn();
        lock(display, XkbUseCoreKbd, LockMask, 0);
        sync(display, False);
        QVERIFY(on);
        QVERIFY(!CCapsLockTipsLineEdit::getCapsLockOn());
    }
};

ZORVIK_XTEST(tst_CapsLockKeyboard)

} // namespace tst_capslockkeyboard_cpp
#include "tst_capslockkeyboard.moc"
