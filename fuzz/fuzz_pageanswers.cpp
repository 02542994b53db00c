// Records that pages outside the configuration window read from a device
// themselves, as the device answers them:
//
// - The lighting record of a controller (configuration type 308): the record
//   is put on a simulated controller, the lighting page reads it, the
//   controllers' clocks run on a minute, and one gear button of one channel
//   is clicked, which writes the channel's power back.
// - The plate area record of a plate camera (the plate area set by
//   function): the record is put on the simulated camera, the plate area
//   dialog opens and reads it, draws the area and its gate line, and (when
//   asked) OK writes what it shows back.
//
// Input: 1 byte choice, then the record's bytes up to its size, zero after
// them.  Choice bit 7 clear: the lighting page, bits 0-1 the gear A to D,
// bits 2-3 the channel; set: the plate area dialog, bit 0 OK after
// reading.
// Outcomes: "clicked" (the gear's button could be clicked and was), "idle"
// (the page left the button disabled), "read" (the dialog took the record),
// "failed" (the dialog told the read failed), "unseeded" (the device refused
// the record).
#include "fuzztarget.h"

#include "lightingworld.h"
#include "lprworld.h"

#include "lighting/cballastchannelsetwidget.h"
#include "lighting/cballastconfigwidget.h"
#include "lighting/cballastsetwidget.h"
#include "lpr/clprplateareasetdialog.h"

#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {

constexpr int kWaitMs = 5000;

struct World
{
    LightingTest::World lighting; // with the test catalogue's devices
    std::unique_ptr<CBallastConfigWidget> lightingPage;
    long camera = 0;
    bool ok = false;
};

World &world()
{
    static World *w = [] {
        auto *w = new World;
        w->ok = w->lighting.setUp();
        KestrinSim_SetLatency(0);
        if (w->ok) {
            w->camera = ZorvikTest::SimWorld::addDevice(0, LprTest::kPlateCamera);
            w->ok = w->camera > 0;
            w->lightingPage = std::make_unique<CBallastConfigWidget>();
            w->lightingPage->resize(1100, 720);
            w->lightingPage->show();
        }
        return w;
    }();
    return *w;
}

// Waits, bounded, until nothing is on its way to or from the devices.
void settle()
{
    for (int round = 0; round < 20; ++round) {
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
    }
}

// Waits, bounded, until the lighting page has taken the answer to its newest
// read of the record: the page shows an answer a short pause after it came,
// which settle() does not wait for.
void lightingShown(World &w)
{
    CBallastSetWidget *page = w.lightingPage->m_ballastSetWidget;
    if (!QTest::qWaitFor([page] { return !page->_widgetFront->isVisibleTo(page); }, kWaitMs))
        Fuzz::fail("the lighting page did not take the answer to its read");
}

template<typename Record>
Record recordOf(const uint8_t *data, size_t size)
{
    Record r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(&r, data, std::min(size, sizeof r));
    return r;
}

void lightingRecord(World &w, uint8_t choice, const uint8_t *data, size_t size)
{
    auto record = recordOf<Kestrin_EBM_CfgAll>(data, size);
    // The record's one bool is 0 or 1 on the wire.
    reinterpret_cast<char *>(&record)[offsetof(Kestrin_EBM_CfgAll, EBMMainPage)] = char(size > 100 && data[100]);
    if (!LightingTest::World::seed(w.lighting.controller, record)) {
        Fuzz::setOutcome("unseeded");
        return;
    }
    w.lightingPage->onBindDeviceChannel(w.lighting.controller, 0);
    settle();
    lightingShown(w);
    KestrinSim_AdvanceDeviceClocks(60);
    settle();

    CBallastChannelSetWidget *channel = w.lightingPage->m_ballastSetWidget->m_channelSet[size_t((choice >> 2) & 3)];
    QToolButton *gears[] = {channel->ui.btnA, channel->ui.btnB, channel->ui.btnC, channel->ui.btnD};
    QToolButton *gear = gears[choice & 3];
    if (!gear->isEnabled() || !gear->isVisible()) {
        Fuzz::setOutcome("idle");
        return;
    }
    QTest::mouseClick(gear, Qt::LeftButton);
    settle();
    lightingShown(w);
    Fuzz::setOutcome("clicked");
}

void plateAreaRecord(World &w, uint8_t choice, const uint8_t *data, size_t size)
{
    if (!LprTest::World::seed(w.camera, 0, recordOf<tagKestrin_PlateDetectConfig>(data, size))) {
        Fuzz::setOutcome("unseeded");
        return;
    }
    LprTest::World::clearNotices();
    // A dialog of its own for each record, as the operator opens one.
    auto dialog = std::make_unique<CLPRPlateAreaSetDialog>();
    dialog->initData(w.camera, 0);
    dialog->show();
    settle();
    dialog->grab();
    const QStringList notices = TestSeam::recordedNotices();
    if (notices.contains(QLatin1String("Get Area Set Config Success"))) {
        Fuzz::setOutcome("read");
        if (choice & 1) {
            const QList<QToolButton *> buttons = dialog->findChildren<QToolButton *>();
            const auto ok = std::find_if(buttons.cbegin(), buttons.cend(),
                                         [](const QToolButton *b) { return b->text() == QLatin1String("OK"); });
            if (ok == buttons.cend())
                Fuzz::fail("the dialog has no OK button");
            QTest::mouseClick(*ok, Qt::LeftButton);
            settle();
        }
    } else if (notices.contains(QLatin1String("Get Area Set Config Failed"))) {
        Fuzz::setOutcome("failed");
    }
    dialog.reset();
    settle();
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
        Fuzz::fail("the simulated devices did not come up");
    if (size < 1)
        return 0;
    if (data[0] & 0x80)
        plateAreaRecord(w, data[0], data + 1, size - 1);
    else
        lightingRecord(w, data[0], data + 1, size - 1);
    return 0;
}
