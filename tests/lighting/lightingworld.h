// The simulated client stack with the test catalogue's two lighting
// controllers added (vendor 8 and vendor 1), notices recorded, and the
// status polling of the lighting view sped up.
#pragma once

#include "core/cgloballogic.h"
#include "core/testseam.h"
#include "devices/cmodelmanager.h"
#include "kestrinsim.h"
#include "lighting/cballastsetwidget.h"
#include "queuedspy.h"
#include "simworld.h"

#include <QByteArray>
#include <QTest>
#include <cstring>

namespace LightingTest {

constexpr int kWaitMs = 5000;
// Short enough that many polls fit into one wait: 5000 / 40 gives 125.
constexpr int kPollMs = 40;

// Fixture for one test: setUp() and tearDown() bracket it, and the two device handles are usable
// only in between. The static helpers talk straight to the simulator and take any device handle,
// so a test can compare what a controller holds with what the page shows.
class World
{
public:
    bool setUp(bool models = false)
    {
        qputenv("ZORVIK_TEST_AUTOANSWER", "1");
        TestSeam::clearQueues();
        // Recording is turned on after the queues are cleared; tests that clear them midway turn
        // it on again in the same order.
        TestSeam::recordNotices(true);
        CBallastSetWidget::setPacesForTest(kPollMs, kPollMs);
        if (!m_world.setUp())
            return false;
        if (models) {
            CModelManager::Instance();
            CGlobalLogic::Instance()->updateDeviceList();
        }
        controller = ZorvikTest::SimWorld::addDevice(0, "10.0.0.50");
        other = ZorvikTest::SimWorld::addDevice(0, "10.0.0.51");
        return controller > 0 && other > 0;
    }

    void tearDown()
    {
        // Requests under way get up to five seconds to finish before the model manager and the
        // world are destroyed.
        KestrinSim_WaitIdle(kWaitMs);
        // Asks for an existing manager instead of remembering the models flag, so one created
        // during the test is removed too.
        if (CModelManager::existing()) {
            KestrinSim_WaitIdle(kWaitMs);
            CModelManager::Uninstance();
        }
        m_world.tearDown();
        // The paces and the environment variable are process-wide and would otherwise carry over
        // into the next test.
        CBallastSetWidget::setPacesForTest(0, 0);
        TestSeam::clearQueues();
        qunsetenv("ZORVIK_TEST_AUTOANSWER");
    }

    // What a controller holds.
    static Kestrin_EBM_CfgAll ballast(long device)
    {
        // Starts zeroed, so a read that writes nothing yields a record of zeros.
        Kestrin_EBM_CfgAll r{};
        KestrinSim_ReadConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, reinterpret_cast<char *>(&r), int(sizeof r));
        return r;
    }
    // The record's type picks the overload, and with it the configuration number it is stored
    // under. True means the simulator returned a positive result.
    static bool seed(long device, const Kestrin_EBM_CfgAll &r)
    {
        return KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_EBM_BALLAST, reinterpret_cast<const char *>(&r),
                                           int(sizeof r)) > 0;
    }
    static Kestrin_EBMSensorInfo status(long device)
    {
        Kestrin_EBMSensorInfo s{};
        KestrinSim_ReadConfigRecord(device, -1, DeviceConfig_EBM_STATUS, reinterpret_cast<char *>(&s), int(sizeof s));
        return s;
    }
    static bool seed(long device, const Kestrin_EBMSensorInfo &s)
    {
        return KestrinSim_SeedConfigRecord(device, -1, DeviceConfig_EBM_STATUS, reinterpret_cast<const char *>(&s),
                                           int(sizeof s)) > 0;
    }
    // The last request a device was sent: its function and what it carried.
    static QString lastFunction(long device, QByteArray *payload = nullptr)
    {
        char function[64] = {};
        QByteArray data(4096, '\0');
        const int n = KestrinSim_LastSent(device, function, sizeof function, data.data(), int(data.size()));
        // The 4096-byte buffer is cut to the bytes really sent; a count of zero or less gives an
        // empty payload.
        if (payload)
            *payload = n > 0 ? data.left(n) : QByteArray();
        return QString::fromLatin1(function);
    }

    QString path() const { return m_world.path(); }

    long controller = 0; // vendor 8, "V1.03"
    long other = 0;      // vendor 1, "V1.02"

private:
    ZorvikTest::SimWorld m_world;
};

} // namespace LightingTest
