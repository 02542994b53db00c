// The device backup XML as the device manager imports it (root
// "DeviceManager", one "Device" element per device).  The library refuses
// every device and group the import asks for, so no input leaves anything
// behind for the next.  Outcomes: "imported" (the success notice), "refused"
// (the failure notice: not XML), "ignored" (XML of another kind: no notice).
#include "fuzztarget.h"

#include "simworld.h"

#include "core/testseam.h"
#include "devices/cmodelmanager.h"
#include "devices/manager/cdevicemanagerwidget.h"
#include "kestrinsim.h"

namespace {
struct World
{
    ZorvikTest::SimWorld sim;
    CDeviceManagerWidget *page = nullptr;
};

World &world()
{
    static World *w = [] {
        auto *w = new World;
        if (!w->sim.setUp())
            Fuzz::fail("the simulated library did not come up");
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        w->page = new CDeviceManagerWidget;
        for (const char *fn : {"AddDeviceByIP", "AddDeviceByID", "AddDeviceByUUID", "AddGroup"})
            KestrinSim_ForceResult(fn, -1, 1 << 30);
        KestrinSim_WaitIdle(5000);
        QCoreApplication::processEvents();
        return w;
    }();
    return *w;
}
} // namespace

extern "C" void FuzzTargetInitialize()
{
    world();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    World &w = world();
    const QString path = Fuzz::freshDir() + QLatin1String("/devices.xml");
    Fuzz::writeFile(path, data, size);
    TestSeam::clearQueues();
    TestSeam::recordNotices(true);
    TestSeam::queueFileChoices({path});
    w.page->onImportDevice();
    // The file is read on a thread of its own; its end comes as an event.
    while (w.page->isImporting())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    const QStringList notices = TestSeam::recordedNotices();
    if (notices.contains(QStringLiteral("Successfully imported device config file!")))
        Fuzz::setOutcome("imported");
    else if (notices.contains(QStringLiteral("Import failed!")))
        Fuzz::setOutcome("refused");
    else
        Fuzz::setOutcome("ignored");
    return 0;
}
