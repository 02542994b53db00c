// Entry point of every test executable.  Usage:
//   tst_core                    runs every registered class
//   tst_core --class Name ...   runs that class (--class may be given again,
//                               for several); remaining arguments go to QTest
#include "sanitized.h"
#include "testregistry.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>

int main(int argc, char *argv[])
{
    // The leak check at exit walks the dynamic thread-local blocks of the
    // main thread.  The JPEG library keeps such a block, comes with Qt's
    // JPEG plugin and is unloaded with it before the exit, and the stale
    // entry it leaves crashes the leak checker's thread stopper.  Kept
    // loaded for the whole process (a no-op where the library is missing).
    if (ZorvikTest::underAddressSanitizer())
        dlopen("libjpeg.so.62", RTLD_NOW | RTLD_NODELETE);
    // Tests never need a display; a developer may still override it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ZORVIK_TESTING", "1");
    // Hundreds of local user stores are made anew in a run, each hashing its
    // administrator's password at the shipped cost (some 50 ms a hash); the
    // tests look at what the stores keep, not at the hash's strength.  Looked
    // up rather than linked: some test programs do without the library.
    using SetRounds = int (*)(int);
    if (auto setRounds = reinterpret_cast<SetRounds>(dlsym(RTLD_DEFAULT, "KestrinSim_SetPasswordHashRounds")))
        setRounds(1000);

    std::set<std::string> only;
    std::vector<char *> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--class") == 0 && i + 1 < argc)
            only.insert(argv[++i]);
        else if (std::strcmp(argv[i], "--list") == 0) {
            for (const auto &entry : ZorvikTest::registry())
                std::printf("%s\n", entry.first.c_str());
            return 0;
        } else
            rest.push_back(argv[i]);
    }

    QApplication app(argc, argv);
    int failed = 0;
    bool ran = false;
    for (const auto &[name, make] : ZorvikTest::registry()) {
        if (!only.empty() && !only.count(name))
            continue;
        ran = true;
        std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), int(rest.size()), rest.data());
    }
    if (!ran) {
        std::fprintf(stderr, "no test class named '%s'\n", only.empty() ? "" : only.begin()->c_str());
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
