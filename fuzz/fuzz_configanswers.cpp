// Configuration answers as the library hands them to the gateway: of every
// type the configuration pages ask for (or any other), with any size and
// result, delivered to the configuration window and from there to every page.
// Input: 2 bytes page choice, 1 byte "any type" flag, 4 bytes size, 1 byte
// result, then the record bytes (the buffer holds exactly `size` bytes).
// Outcomes: "taken" (passed on to the pages), "refused" (the size does not fit
// the type), "failed" (a failure result).
#include "fuzztarget.h"

#include "pageharness.h"

#include "devconfig/system/configtypetable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
struct World
{
    ZorvikTest::PageHarness harness;
    QList<CConfigPageBase *> pages;
    bool ok = false;
};

World &world()
{
    static World *w = [] {
        auto *w = new World;
        w->ok = w->harness.setUp();
        if (w->ok) {
            w->harness.bind(0);
            CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
            w->pages = window->findChildren<CConfigPageBase *>();
            // Every page asks once, as it does when shown; answers come for
            // what was asked.
            for (CConfigPageBase *page : w->pages) {
                page->connectToWindow(window);
                window->onGetDeviceConfig(page->configType(), page->configBuffer(), page->configSize());
            }
            KestrinSim_WaitIdle(ZorvikTest::PageHarness::kWaitMs);
            QCoreApplication::processEvents();
            if (qEnvironmentVariableIsSet("ZORVIK_FUZZ_VERBOSE"))
                qWarning("%d configuration pages", int(w->pages.size()));
        }
        return w;
    }();
    return *w;
}

quint32 take32(const uint8_t *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
} // namespace

extern "C" void FuzzTargetInitialize()
{
    world();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::resetRun();
    World &w = world();
    if (!w.ok)
        Fuzz::fail("the configuration window did not come up");
    if (size < 8 || w.pages.isEmpty())
        return 0;
    const int choice = int((data[0] | data[1] << 8) % w.pages.size());
    const bool anyType = data[2] & 1;
    int type = w.pages.at(choice)->configType();
    if (anyType)
        type = int(data[2] >> 1);
    // Sizes up to 256 KiB, or below zero.
    const int replySize = int(take32(data + 3) % (256 * 1024 + 64)) - 32;
    const int result = int(qint8(data[7]));
    const uint8_t *record = data + 8;
    const size_t recordSize = size - 8;

    std::vector<char> buffer(size_t(std::max(replySize, 0)));
    if (!buffer.empty())
        std::memcpy(buffer.data(), record, std::min(recordSize, buffer.size()));
    CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
    window->onDeviceConfigUpdate(w.harness.device(), CConfigPageBase::_commonInfo.nChannelNo, type,
                                 buffer.empty() ? nullptr : buffer.data(), replySize, result);
    QCoreApplication::processEvents();
    if (result <= 0)
        Fuzz::setOutcome("failed");
    else
        Fuzz::setOutcome(ConfigTypeTable::replySizeAccepted(type, replySize) ? "taken" : "refused");
    return 0;
}
