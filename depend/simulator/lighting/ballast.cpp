// A lighting controller: one lighting record (type 308) per device, whose
// writes change only the channel they name (all four for -1) and the clock,
// and a status record (type 309) that shows the lighting record's channels
// and clock beside the sensor readings the device holds.
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "kestrinclient.h"
#include "localtext.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cstring>

namespace KestrinSim {
namespace {

constexpr int kClockFields = 5; // year - 2000, month, day, hour, minute

void writeClock(int32_t *clock, const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    clock[0] = d.year() - 2000;
    clock[1] = d.month();
    clock[2] = d.day();
    clock[3] = t.hour();
    clock[4] = t.minute();
}

// Invalid for a year field outside 1 to 9999 after the 2000 is added: the
// field holds whatever a client wrote.
QDateTime readClock(const int32_t *clock)
{
    if (clock[0] < 1 - 2000 || clock[0] > 9999 - 2000)
        return {};
    return QDateTime(QDate(clock[0] + 2000, clock[1], clock[2]), QTime(clock[3], clock[4]));
}

struct ChannelDefaults {
    uint32_t runMode;
    int32_t powerGear;
};
// Remote with temperature, time only, remote with illumination, time with
// temperature; all in Celsius.
constexpr ChannelDefaults kChannels[kKestrinBallastChannels] = {{5, 8000}, {2, 0}, {9, 5000}, {6, 10000}};

void ballastDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(Kestrin_EBM_CfgAll)))
        return;
    Kestrin_EBM_CfgAll r{};
    writeClock(r.MasterSysTime, QDateTime::currentDateTime());
    LocalText::writeField(r.HardVersionInfo, device.hardware.isEmpty() ? QStringLiteral("EBM-4CH") : device.hardware);
    // "V1.03" in the catalogue is the three characters 1, 0 and 3.
    const QRegularExpressionMatch v =
        QRegularExpression(QStringLiteral("^V(\\d)\\.(\\d)(\\d)")).match(device.version);
    const QByteArray digits = v.hasMatch() ? (v.captured(1) + v.captured(2) + v.captured(3)).toLatin1()
                                           : QByteArrayLiteral("103");
    std::memcpy(r.VersionNum, digits.constData(), 3);
    r.EBMAddr = 1;
    r.LightDetectorNum = 2;
    r.LightDetectorAddr1 = 2;
    r.LightDetectorAddr2 = 3;
    r.HumitureDetectorNum = 1;
    r.HumitureDetectorAddr1 = 4;
    r.Channel = -1;
    for (int n = 0; n < kKestrinBallastChannels; ++n) {
        Kestrin_EBM_Cfg &c = r.vBallastCfg[n];
        if (n < device.channelNames.size())
            LocalText::writeField(c.ChannelName, device.channelNames.at(n));
        c.OpenTime[0] = 18;
        c.CloseTime[0] = 6;
        c.RunMode = kChannels[n].runMode;
        c.TempControl = 55;
        c.LightControl = 1000;
        c.PowerA = 100;
        c.PowerB = 80;
        c.PowerC = 50;
        c.PowerD = 20;
        c.PowerGear = kChannels[n].powerGear;
        c.ProLightMode = 1;
    }
    std::memcpy(record, &r, sizeof r);
}

// The controller's clock runs on by itself.
void ballastClock(char *record, int size, qint64 seconds)
{
    if (size != int(sizeof(Kestrin_EBM_CfgAll)))
        return;
    auto *r = reinterpret_cast<Kestrin_EBM_CfgAll *>(record);
    const QDateTime at = readClock(r->MasterSysTime);
    if (at.isValid())
        writeClock(r->MasterSysTime, at.addSecs(seconds));
}

// A write names its channel (-1: all four); the controller takes that
// channel and the clock, and keeps everything else as it was.
void ballastMerge(const char *written, char *held, int size)
{
    if (size != int(sizeof(Kestrin_EBM_CfgAll)))
        return;
    Kestrin_EBM_CfgAll w, h;
    std::memcpy(&w, written, sizeof w);
    std::memcpy(&h, held, sizeof h);
    for (int n = 0; n < kKestrinBallastChannels; ++n)
        if (w.Channel == -1 || w.Channel == n)
            h.vBallastCfg[n] = w.vBallastCfg[n];
    std::memcpy(h.MasterSysTime, w.MasterSysTime, kClockFields * sizeof(int32_t));
    std::memcpy(held, &h, sizeof h);
}

void statusDefaults(const SimDevice &, int, char *record, int size)
{
    if (size != int(sizeof(Kestrin_EBMSensorInfo)))
        return;
    Kestrin_EBMSensorInfo s{};
    s.iLight1 = 320;
    s.iLight2 = 350;
    s.iTempval1 = 25;
    s.iTempval2 = 24;
    s.iHumival1 = 55;
    s.b485Connect = true;
    std::memcpy(record, &s, sizeof s);
}

int hhmm(const char *time)
{
    return int(static_cast<signed char>(time[0])) * 100 + int(static_cast<signed char>(time[1]));
}

// What the channels and the clock read in a status answer: the lighting
// record as the controller holds it.
void statusFromBallast(const char *source, int sourceSize, char *record, int size)
{
    if (sourceSize != int(sizeof(Kestrin_EBM_CfgAll)) || size != int(sizeof(Kestrin_EBMSensorInfo)))
        return;
    Kestrin_EBM_CfgAll b;
    Kestrin_EBMSensorInfo s;
    std::memcpy(&b, source, sizeof b);
    std::memcpy(&s, record, sizeof s);
    for (int n = 0; n < kKestrinBallastChannels; ++n) {
        const Kestrin_EBM_Cfg &c = b.vBallastCfg[n];
        s.iRunMode[n] = int32_t(c.RunMode);
        s.iPower[n] = c.PowerGear;
        s.iProStatus[n] = int32_t(c.ProStatus);
        s.iOpenTime[n] = hhmm(c.OpenTime);
        s.iCloseTime[n] = hhmm(c.CloseTime);
        s.iTempControl[n] = c.TempControl;
        s.iLightControl[n] = c.LightControl;
    }
    std::memcpy(s.iMasterSysTime, b.MasterSysTime, sizeof s.iMasterSysTime);
    std::memcpy(record, &s, sizeof s);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_EBM_BALLAST, ballastDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_EBM_BALLAST, WholeDevice)
KESTRIN_SIM_RECORD_CLOCK(DeviceConfig_EBM_BALLAST, ballastClock)
KESTRIN_SIM_RECORD_MERGE(DeviceConfig_EBM_BALLAST, ballastMerge)
KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_EBM_STATUS, statusDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_EBM_STATUS, WholeDevice)
KESTRIN_SIM_RECORD_VIEW(DeviceConfig_EBM_STATUS, DeviceConfig_EBM_BALLAST, statusFromBallast)

} // namespace KestrinSim
