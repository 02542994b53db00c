// The simulator's device catalogue ("key = value" text, one [device] section
// per device).  Outcomes: "read" (devices found), "empty" (none).
// fuzz-simulator
#include "fuzztarget.h"

#include "depend/simulator/catalogue.h"

#include <QSet>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::freshDir() + QLatin1String("/catalogue.txt");
    Fuzz::writeFile(path, data, size);
    KestrinSim::Catalogue catalogue;
    KestrinSim::LibrarySettings settings;
    const int count = catalogue.load(path, &settings);
    // A later entry for the same address replaces the earlier one.
    FUZZ_CHECK(count >= catalogue.devices().size());
    QSet<int> keys;
    for (const KestrinSim::SimDevice &d : catalogue.devices()) {
        FUZZ_CHECK(!keys.contains(d.key));
        keys.insert(d.key);
        for (int c = 0; c < d.channelCount() && c < 512; ++c)
            (void)d.channelName(c), (void)d.channelConnected(c);
        FUZZ_CHECK(catalogue.byKey(d.key) != nullptr);
    }
    Fuzz::setOutcome(count > 0 ? "read" : "empty");
    return 0;
}
