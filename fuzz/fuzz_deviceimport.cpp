// A device list exported by another installation, as the import reads it.
// Outcomes: "read" (devices or groups taken), "refused" (not an export),
// "empty".
// fuzz-simulator
#include "fuzztarget.h"

#include "depend/simulator/devicestore.h"
#include "depend/simulator/jsonstore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::freshDir() + QLatin1String("/devices.json");
    Fuzz::writeFile(path, data, size);
    bool exists = false;
    const QJsonObject root = KestrinSim::JsonStore::load(path, &exists);
    FUZZ_CHECK(exists);
    if (root.value(QStringLiteral("format")).toString() != QLatin1String("KestrinDevices/1")) {
        Fuzz::setOutcome("refused");
        return 0;
    }
    KestrinSim::DeviceStore incoming;
    incoming.openExport(root);
    bool any = !incoming.devices().isEmpty();
    for (const Kestrin_DeviceGroupInfo &g : incoming.groups())
        any = any || g.ID != KestrinSim::DeviceStore::kDefaultGroupId;
    (void)incoming.toJson();
    incoming.close();
    Fuzz::setOutcome(any ? "read" : "empty");
    return 0;
}
