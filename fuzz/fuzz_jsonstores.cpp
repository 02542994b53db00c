// The simulated library's JSON stores (users, devices, views, client
// settings).  The first byte picks the store, the rest is its file.
// Outcomes: "read", "keptaside" (the damaged file moved aside byte for byte,
// never written over).
// fuzz-simulator
#include "fuzztarget.h"

#include "depend/simulator/clientstore.h"
#include "depend/simulator/devicestore.h"
#include "depend/simulator/userstore.h"
#include "depend/simulator/viewstore.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QString dir = Fuzz::freshDir();
    const QString path = dir + QLatin1String("/store.json");
    Fuzz::writeFile(path, data + 1, size - 1);
    const QByteArray original = Fuzz::readFile(path);
    // Each store is closed as the library's cleanup closes it, which waits
    // for its writes: the next input's fresh folder removes this one, and a
    // write still owed would land in a folder that is gone.  What the input
    // added is then on disk.
    switch (data[0] % 4) {
    case 0: {
        KestrinSim::UserStore s;
        s.open(path);
        // The next user takes the next free id, or is refused.
        const int id = s.add("FuzzUser", QByteArray(), 1);
        s.close();
        if (id > 0)
            FUZZ_CHECK(Fuzz::readFile(path).contains("FuzzUser"));
        break;
    }
    case 1: {
        KestrinSim::DeviceStore s;
        s.open(path);
        // The next group takes the next free id, or is refused.
        const int group = s.addGroup("FuzzGroup");
        if (group > 0)
            FUZZ_CHECK(s.group(group) != nullptr);
        s.close();
        if (group > 0)
            FUZZ_CHECK(Fuzz::readFile(path).contains("FuzzGroup"));
        break;
    }
    case 2: {
        KestrinSim::ViewStore s;
        s.open(path);
        s.close();
        break;
    }
    default: {
        QDir().mkpath(dir + QLatin1String("/defaults"));
        KestrinSim::ClientStore s;
        s.open(path, dir + QLatin1String("/defaults"));
        s.close(dir + QLatin1String("/defaults"));
        break;
    }
    }
    const QStringList aside = Fuzz::filesStartingWith(dir, QStringLiteral("store.json.damaged-"));
    if (!aside.isEmpty())
        FUZZ_CHECK(Fuzz::readFile(dir + QLatin1Char('/') + aside.first()) == original);
    Fuzz::setOutcome(aside.isEmpty() ? "read" : "keptaside");
    return 0;
}
