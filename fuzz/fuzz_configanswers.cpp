// Configuration answers, two ways.
//
// As the library hands them to the gateway: of every type the configuration
// pages ask for (or any other), with any size and result, delivered to the
// configuration window and from there to every page.
//
// Through a page's own read: the record is put on the simulated device, the
// chosen page of the window is shown and reads it into its own buffer as it
// does for an operator, fills its controls from it, and (when asked) saves
// what its controls make of it.
//
// Input: 2 bytes page choice, 1 byte mode, 4 bytes size, 1 byte result, then
// the record bytes.  Mode bit 0: "any type", the type is mode >> 1, through
// the window's dispatch; otherwise bit 1 chooses the page's own read (bit 2:
// save after reading), and without it the window's dispatch of the page's
// type.  The dispatch buffer holds exactly `size` bytes; the page's read
// takes the record's bytes up to its size, zero after them.
// Outcomes: "taken" (passed on to the pages), "refused" (the size does not fit
// the type), "failed" (a failure result), "read" (the page read the record),
// "unseeded" (the device does not keep the page's type).
#include "fuzztarget.h"

#include "pageharness.h"

#include "devconfig/system/configtypetable.h"
#include "devconfig/system/standinpages.h"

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
        KestrinSim_SetLatency(0);
        if (w->ok) {
            w->harness.bind(0);
            CDeviceConfigWidget *window = ZorvikTest::PageHarness::window();
            for (CConfigPageBase *page : window->findChildren<CConfigPageBase *>())
                if (!qobject_cast<CStandInPage *>(page))
                    w->pages << page;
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

// Waits, bounded, until nothing is on its way to or from the device.
void settle(CConfigPageBase *page)
{
    for (int round = 0; round < 200; ++round) {
        KestrinSim_WaitIdle(ZorvikTest::PageHarness::kWaitMs);
        QCoreApplication::processEvents();
        if (!page->readPending() && !page->savePending())
            return;
    }
}

// The record read by the page itself, from the device.
void throughThePage(World &w, CConfigPageBase *page, int result, bool save, const uint8_t *record, size_t recordSize)
{
    const int type = page->configType();
    const int channel = CConfigPageBase::_commonInfo.nChannelNo;
    QByteArray bytes(page->configSize(), '\0');
    std::memcpy(bytes.data(), record, std::min(recordSize, size_t(bytes.size())));
    if (!w.harness.seed(type, channel, bytes)) {
        Fuzz::setOutcome("unseeded");
        return;
    }
    KestrinSim_SetConfigResult(type, 0, result > 0 ? 1 : result);
    ZorvikTest::PageHarness::show(page, 0);
    settle(page);
    Fuzz::setOutcome(result > 0 ? "read" : "failed");
    if (save && page->canSave()) {
        page->requestSave();
        settle(page);
    }
    KestrinSim_SetConfigResult(type, 0, 1);
    page->hide();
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
    if (!anyType && (data[2] & 2)) {
        throughThePage(w, w.pages.at(choice), int(qint8(data[7])), data[2] & 4, data + 8, size - 8);
        return 0;
    }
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
