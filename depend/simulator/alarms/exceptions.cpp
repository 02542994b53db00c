// What a device reports for its exception handling (type 46) before
// anything was written: every event it has (storage missing, low space,
// storage failure, IP conflict, network abort), each off with the default
// linkage; a camera says it is one; low space fires under 10 percent.
#include "simulator/alarms/alarmlinkage.h"
#include "simulator/catalogue.h"
#include "simulator/configdefaults.h"
#include "records/exceptions.h"

namespace KestrinSim {

namespace {

constexpr int kCameraType = 2;
constexpr int kLowerLimitPercent = 10;

void exceptionDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size != int(sizeof(tagKestrin_ExceptionHandling)))
        return;
    auto *r = reinterpret_cast<tagKestrin_ExceptionHandling *>(record);
    r->bEmail = true;
    r->bBeep = true;
    r->bHDDRecord = !device.has(QStringLiteral("nohdd"));
    r->bWriteLog = true;
    r->bNetIP = true;
    r->bNetAbort = true;
    r->bStorageFailed = true;
    r->bStorageLess = true;
    r->bStorageNoExist = true;
    r->bIPC = device.type == kCameraType;
    r->nDigCount = device.digital;
    fillDefaultLinkage(r->stExceptionNoExist.hEvent);
    fillDefaultLinkage(r->stExceptionFailed.hEvent);
    fillDefaultLinkage(r->stExceptionLowSpace.hEvent);
    fillDefaultLinkage(r->stExceptionNetAbort.hEvent);
    fillDefaultLinkage(r->stExceptionIpConflict.hEvent);
    r->stExceptionLowSpace.iLowerLimit = kLowerLimitPercent;
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_ExceptionHandling, exceptionDefaults)
KESTRIN_SIM_RECORD_STORAGE(DeviceConfig_ExceptionHandling, WholeDevice)

} // namespace KestrinSim
