// The simulated client stack with the test catalogue's plate camera logged
// in, notices recorded and file dialogs answered from the test's queue.
#pragma once

#include "core/cgloballogic.h"
#include "core/localtext.h"
#include "core/testseam.h"
#include "kestrinsim.h"
#include "records/lprlists.h"
#include "records/platedetect.h"
#include "simworld.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>
#include <cstring>

namespace LprTest {

constexpr int kWaitMs = 5000;
constexpr const char *kPlateCamera = "10.0.0.96";

// The last request by function a device was sent.
struct Request {
    int sent = -1; // 1 with a record, 0 with a null pParam, -1 none
    int write = 0;
    int channel = 0;
    int type = 0;
    int subType = 0;
    int length = 0;
    QByteArray text;
    QByteArray data;
};

// With dataBytes 0 the simulator gets a null data pointer and data stays empty; otherwise data is
// zero-filled to that size before the call.
inline Request lastRequest(long device, int dataBytes = 0)
{
    Request r;
    char text[1024] = {};
    r.data = QByteArray(dataBytes, '\0');
    r.sent = KestrinSim_LastFunctionRequest(device, &r.write, &r.channel, &r.type, &r.subType, &r.length, text,
                                            int(sizeof text), dataBytes > 0 ? r.data.data() : nullptr, dataBytes);
    // Takes the text up to its first NUL; the buffer starts as zeros, so it is empty when nothing
    // was written to it.
    r.text = QByteArray(text);
    return r;
}

// Starts from an all-zero record, so the fields not written here are zero.
inline tagKestrin_LprBlackWhiteList entry(const char *plateUtf8, const char *begin, const char *end)
{
    tagKestrin_LprBlackWhiteList e{};
    LocalText::writeField(e.pPlateCode, QString::fromUtf8(plateUtf8));
    LocalText::writeField(e.pStartTime, QString::fromLatin1(begin));
    LocalText::writeField(e.pEndTime, QString::fromLatin1(end));
    return e;
}

class World
{
public:
    bool setUp()
    {
        // Cleared before the world starts, so that nothing queued by an earlier test answers this
        // one; recording is on before the login below.
        TestSeam::clearQueues();
        TestSeam::recordNotices(true);
        if (!m_world.setUp())
            return false;
        camera = ZorvikTest::SimWorld::addDevice(0, kPlateCamera);
        return camera > 0;
    }

    void tearDown()
    {
        // Waits up to five seconds for running simulator calls, so that they end before the world
        // they use is torn down.
        KestrinSim_WaitIdle(kWaitMs);
        m_world.tearDown();
        TestSeam::clearQueues();
    }

    QString path() const { return m_world.path(); }

    // Reads into a zeroed record and passes no read result on, so callers can judge by the fields
    // alone.
    static tagKestrin_PlateDetectConfig areaRecord(long device, int channel)
    {
        tagKestrin_PlateDetectConfig r{};
        KestrinSim_ReadFunctionRecord(device, channel, DeviceConfigByFunction_LPRPlateAreaSet, reinterpret_cast<char *>(&r),
                                      int(sizeof r));
        return r;
    }
    static bool seed(long device, int channel, const tagKestrin_PlateDetectConfig &r)
    {
        return KestrinSim_SeedFunctionRecord(device, channel, DeviceConfigByFunction_LPRPlateAreaSet,
                                             reinterpret_cast<const char *>(&r), int(sizeof r))
               > 0;
    }

    // Forgets the notices shown so far.
    static void clearNotices()
    {
        TestSeam::clearQueues();
        // Recording is asked for again after the clearing, in the order setUp uses, so that
        // callers can wait for later notices.
        TestSeam::recordNotices(true);
    }

    // Filled by setUp, which succeeds only when it is above 0; 0 until then.
    long camera = 0;

private:
    ZorvikTest::SimWorld m_world;
};

} // namespace LprTest
