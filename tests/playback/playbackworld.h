// The simulated library with a recorder of 20 channels and a camera, both in
// the check-box device trees, the built skin loaded, and helpers to check
// channels and read notices.  For the search panels and the record views.
#pragma once

#include "recordlistfixture.h"
#include "simworld.h"

#include "devices/cmodelmanager.h"
#include "devices/devicemodelroles.h"
#include "shell/cstylemanager.h"
#include "shell/fancymessagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <memory>

namespace PlaybackWorld {

constexpr int kWaitMs = 5000;
constexpr int kBaseWindow = 256;
// Has to agree with the digital count in the device text of start(), which waits for exactly this
// many rows.
constexpr int kRecorderChannels = 20;
constexpr const char *kRecorder = "10.3.0.1";
constexpr const char *kCamera = "10.3.0.2";

// Everything but the constructor relies on start() having returned true: the ids are 0 before it,
// and the static helpers reach into singletons that stop() takes away.
class World
{
public:
    bool start()
    {
        if (!m_sim.setUp(ZorvikTest::SimWorld::NoCatalogue))
            return false;
        // The link must exist before the styles are loaded below. QFile::link fails if the name is
        // already taken, and start() then gives up.
        if (!QFile::link(QCoreApplication::applicationDirPath() + "/skin", m_sim.path() + "/skin"))
            return false;
        CStyleManager::resetForTest();
        CStyleManager::loadStyles();
        KestrinSim_ClearDevices();
        if (KestrinSim_AddDevices("[device]\nname = Rec\naddress = 10.3.0.1\ntype = NVS\ndigital = 20\ndisks = 1\n"
                                  "[device]\nname = Cam\naddress = 10.3.0.2\ntype = IPC\ndisks = 1\n")
            != 2)
            return false;
        CModelManager::Instance();
        CGlobalLogic::Instance()->updateDeviceList();
        recorder = ZorvikTest::SimWorld::addDevice(0, kRecorder);
        camera = ZorvikTest::SimWorld::addDevice(0, kCamera);
        if (recorder <= 0 || camera <= 0)
            return false;
        // The tree fills while events run. The recorder must show all 20 channel rows, as tests
        // check them by number; for the camera its own row is enough.
        if (!QTest::qWaitFor(
                [this] {
                    const QStandardItem *d = deviceItem(recorder);
                    return d && d->rowCount() == kRecorderChannels && deviceItem(camera);
                },
                kWaitMs))
            return false;
        // Adding devices may raise notices, so the remaining work is drained first and the notice
        // cleared last; a test then begins with an empty one.
        KestrinSim_WaitIdle(kWaitMs);
        QCoreApplication::processEvents();
        clearNotice();
        return true;
    }

    void stop()
    {
        KestrinSim_WaitIdle(kWaitMs);
        CModelManager::Uninstance();
        m_sim.tearDown();
        CStyleManager::resetForTest();
    }

    // Gives null while the device is not in the tree, which the wait in start() allows for.
    static QStandardItem *deviceItem(long device)
    {
        return CModelManager::Instance()->findDeviceItem(ModelType_DeviceTreeSelect, device);
    }
    // Checks the first `count` channels of the recorder (the tree's order).
    void checkRecorderChannels(int count) const
    {
        // Channel numbers start at 0, so a count of 3 checks channels 0, 1 and 2. The count must
        // not exceed the recorder's channels, as the item found is used without a null check.
        for (int k = 0; k < count; ++k)
            CModelManager::Instance()->findChannelItem(ModelType_DeviceTreeSelect, recorder, k)->setCheckState(Qt::Checked);
    }
    void checkCamera() const { deviceItem(camera)->setCheckState(Qt::Checked); }
    // Unchecks everything, through the groups.
    static void uncheckAll()
    {
        QStandardItemModel *m = CModelManager::Instance()->getModel(ModelType_DeviceTreeSelect);
        for (int g = 0; g < m->rowCount(); ++g) {
            // QStandardItem reports only a value that changes. Setting Checked first makes the
            // following Unchecked a real change, even for a group that was unchecked already, so
            // it can be passed on to the children.
            m->item(g)->setCheckState(Qt::Checked);
            m->item(g)->setCheckState(Qt::Unchecked);
        }
    }

    void addPanes(int first, int count) { m_sim.addPanes(first, count); }
    QString folder() const { return m_sim.path(); }

    static QString notice() { return FancyMessageBox::Instance()->text(); }
    static void clearNotice() { FancyMessageBox::Instance()->setText({}); }

    long recorder = 0;
    long camera = 0;

private:
    ZorvikTest::SimWorld m_sim;
};

// A search panel shown at its usual size, with no notice yet.
template <class Panel>
std::unique_ptr<Panel> shownPanel()
{
    auto panel = std::make_unique<Panel>();
    panel->resize(240, 700);
    panel->show();
    // Cleared after show(), so a notice raised while the panel was built or shown is not taken for
    // a result of the test.
    World::clearNotice();
    return panel;
}

inline tagKestrin_RecordInfo record(long device, int channel, const QDateTime &begin, const QDateTime &end,
                                    int type = 3 /* regular */)
{
    // The fixture takes a start and a length in seconds, not an end: from 10:00:00 to 10:05:00 the
    // length is 300.
    return RecordListFixture::record(device, channel, begin.toSecsSinceEpoch(), begin.secsTo(end), type, 0,
                                     "/disk1/r.h264");
}

} // namespace PlaybackWorld
