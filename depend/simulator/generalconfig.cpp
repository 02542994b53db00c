// The general settings a device reports (configuration type 39): its time
// zone, the menu languages and video standards it offers, its own clock and
// its daylight-saving points.  The clock runs: a read gives the time last
// written plus the time since.
#include "catalogue.h"
#include "configdefaults.h"
#include "kestrinclient.h"
#include "localtext.h"

#include <QDateTime>
#include <cstring>

namespace KestrinSim {

namespace {

constexpr int kFactoryMinutesWest = -480; // UTC+08:00
constexpr int kNtpPort = 123;
constexpr int kNtpPeriodMin = 60;
constexpr int kFactoryStandbyMin = 10;
constexpr int kOverwrite = 1;
constexpr int kDateSeparatorDash = 1;
constexpr int kLastWeek = 5;
constexpr int kSunday = 0;
const char *const kLanguages[] = {"English", "SimpChinese", "French"};
const char *const kVideoStandards[] = {"PAL", "NTSC"};

void writeTime(tagKestrin_Time &t, const QDateTime &at)
{
    const QDate d = at.date();
    const QTime time = at.time();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    t.wday = d.dayOfWeek() % 7; // Sunday 0
    t.hour = time.hour();
    t.minute = time.minute();
    t.second = time.second();
}

void generalDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_GeneralConfig)))
        return;
    auto *c = reinterpret_cast<tagKestrin_GeneralConfig *>(record);
    c->bSupportTimeZone = true;
    c->bSupportNTP = true;
    LocalText::writeField(c->stNetNTP.Server.ServerName, QStringLiteral("pool.ntp.org"));
    c->stNetNTP.Server.Port = kNtpPort;
    c->stNetNTP.Server.Anonymity = true;
    c->stNetNTP.UpdatePeriod = kNtpPeriodMin;
    c->stNetNTP.TimeZone = kFactoryMinutesWest;
    c->stTimeZone.minuteswest = kFactoryMinutesWest;

    c->stLanguage.nLangNum = int(std::size(kLanguages));
    for (int i = 0; i < c->stLanguage.nLangNum; ++i)
        LocalText::writeField(c->stLanguage.vLanguageName[i], kKestrinNameBytes, QByteArray(kLanguages[i]));
    c->stVstd.nVstdNum = int(std::size(kVideoStandards));
    for (int i = 0; i < c->stVstd.nVstdNum; ++i)
        LocalText::writeField(c->stVstd.vVstdName[i], kKestrinNameBytes, QByteArray(kVideoStandards[i]));

    tagKestrin_NormalConfigOld &n = c->stConfigNormal;
    // The device keeps the local time of its own zone.
    const QDateTime local = QDateTime::currentDateTimeUtc().addSecs(-qint64(kFactoryMinutesWest) * 60);
    writeTime(n.sysTime, local);
    n.iOverWrite = kOverwrite;
    LocalText::writeField(n.sMachineName, device.name);
    n.iAutoLogout = kFactoryStandbyMin;
    n.iDateSeparator = kDateSeparatorDash;
    const int year = local.date().year();
    n.dDSTStart = tagKestrin_DSTPoint{year, 3, kLastWeek, kSunday, 2, 0};
    n.dDSTEnd = tagKestrin_DSTPoint{year, 10, kLastWeek, kSunday, 3, 0};
}

// A clock that was never set (or holds no valid time) stays as it is.
void generalClock(char *record, int size, qint64 seconds)
{
    if (size != int(sizeof(tagKestrin_GeneralConfig)))
        return;
    auto *c = reinterpret_cast<tagKestrin_GeneralConfig *>(record);
    tagKestrin_Time &t = c->stConfigNormal.sysTime;
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute, t.second);
    if (!date.isValid() || !time.isValid())
        return;
    writeTime(t, QDateTime(date, time, Qt::UTC).addSecs(seconds));
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_System, generalDefaults)
KESTRIN_SIM_RECORD_CLOCK(DeviceConfig_System, generalClock)

} // namespace KestrinSim
