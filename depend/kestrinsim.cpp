// Test control of the simulation.
#include "kestrinsim.h"
#include "kestrinsimkeyring.h"
#include "kestrinsimstores.h"

#include "apicommon.h"
#include "localtext.h"
#include "simulator/asynccalls.h"
#include "simulator/configdefaults.h"
#include "simulator/channels/encodebitrates.h"
#include "simulator/configtypes.h"
#include "simulator/deviceconfig.h"
#include "simulator/devices.h"
#include "simulator/livecontrols.h"
#include "simulator/panerenderer.h"
#include "simulator/playback.h"
#include "simulator/preview.h"
#include "simulator/results.h"
#include "simulator/secrets.h"
#include "simulator/storewriter.h"

#include <QFile>
#include <cstring>

using namespace KestrinSim;

namespace {

// Runs a world change and lets the library react when it is running.
template <typename Fn>
int worldChange(Fn &&fn)
{
    // The guard lives until fn has returned, so a lookup and the change built on it run under one
    // hold of the lock. fn gets true only when the library is initialised and its store is open;
    // with false the callers below change the catalogue alone and leave the device service out of
    // it.
    auto g = lib().lock();
    return fn(lib().initialized() && lib().store().isOpen());
}

} // namespace

KESTRIN_API int KestrinSim_SetDataFolder(const char *szPath)
{
    auto g = lib().lock();
    // A null path is passed on as an empty QString rather than refused.
    lib().setDataFolder(szPath ? QString::fromLocal8Bit(szPath) : QString());
    return Result::Success;
}

KESTRIN_API int KestrinSim_GetKeyFile(char *szPath, int nSize)
{
    if (!szPath || nSize <= 0)
        return Result::InvalidParam;
    auto g = lib().lock();
    // The path is worked out from the data folder in force at this moment, so a caller that wants
    // its own folder sets it with KestrinSim_SetDataFolder first.
    LocalText::writeField(szPath, nSize, QFile::encodeName(Secrets::keyFileFor(lib().dataFolder())));
    return Result::Success;
}

KESTRIN_API int KestrinSim_LoadCatalogue(const char *szPath)
{
    if (!szPath)
        return Result::InvalidParam;
    return worldChange([&](bool live) {
        const int n = lib().loadCatalogue(QString::fromLocal8Bit(szPath));
        // The device service is told only when something was really added. n goes back to the
        // caller unchanged either way, so a count of zero or a negative result from the loader
        // stays visible.
        if (live && n > 0)
            lib().devices().simDevicesAdded();
        return n;
    });
}

KESTRIN_API int KestrinSim_AddDevices(const char *szCatalogueText)
{
    if (!szCatalogueText)
        return Result::InvalidParam;
    return worldChange([&](bool live) {
        // The catalogue text is read as UTF-8, unlike paths and addresses in the neighbouring
        // calls, which use the local 8-bit encoding.
        const int n = lib().catalogue().add(Catalogue::parse(QString::fromUtf8(szCatalogueText)));
        if (live && n > 0)
            lib().devices().simDevicesAdded();
        return n;
    });
}

KESTRIN_API int KestrinSim_RemoveDevice(const char *szAddress, int nPort)
{
    return worldChange([&](bool live) {
        const SimDevice *s = lib().catalogue().byAddress(QString::fromLocal8Bit(szAddress), nPort);
        if (!s)
            return Result::DeviceNotExist;
        // The key is copied out because s points at the catalogue's own entry, which must not be
        // used once remove() has run.
        const int key = s->key;
        // The device service hears of the removal while the entry is still in the catalogue; the
        // entry goes only afterwards.
        if (live)
            lib().devices().simDeviceRemoved(key);
        lib().catalogue().remove(QString::fromLocal8Bit(szAddress), nPort);
        return Result::Success;
    });
}

KESTRIN_API int KestrinSim_ClearDevices()
{
    return worldChange([&](bool live) {
        // The loop walks the catalogue's own devices, so clear() has to wait until every one of
        // them has been reported. When nothing is running, the reports are skipped and only the
        // list is emptied.
        if (live)
            for (const SimDevice &s : lib().catalogue().devices())
                lib().devices().simDeviceRemoved(s.key);
        lib().catalogue().clear();
        return Result::Success;
    });
}

KESTRIN_API int KestrinSim_SetCapabilities(int nVendorCap, int nPlatformCap)
{
    lib().setCapabilities(nVendorCap, nPlatformCap);
    return Result::Success;
}

KESTRIN_API int KestrinSim_ForceResult(const char *szFunction, int nCode, int nTimes)
{
    if (!szFunction)
        return Result::InvalidParam;
    lib().faults().forceResult(szFunction, nCode, nTimes);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetAnswerDelay(const char *szTag, int nMs)
{
    if (!szTag)
        return Result::InvalidParam;
    lib().faults().setDelay(szTag, nMs);
    return Result::Success;
}

KESTRIN_API int KestrinSim_RefuseWritesAfter(const char *szTag, int nAnswers, int nCode)
{
    if (!szTag)
        return Result::InvalidParam;
    // A code of 0 passes a count of 0, while any other code passes -1 in place of a count from the
    // caller. KestrinSim_RefuseAnswers uses the same fault entry the other way round: no answers
    // let through first, and the caller's own count.
    lib().faults().refuseAnswers(szTag, nAnswers, nCode, nCode == 0 ? 0 : -1);
    return Result::Success;
}

KESTRIN_API int KestrinSim_RefuseAnswers(const char *szTag, int nCode, int nTimes)
{
    // The null test comes first because find() is handed the tag. A tag that AsyncCalls does not
    // find is refused, and so is a code that it reports as taken, so neither reaches the fault
    // table.
    if (!szTag || !AsyncCalls::find(szTag) || AsyncCalls::taken(nCode))
        return Result::InvalidParam;
    lib().faults().refuseAnswers(szTag, 0, nCode, nTimes);
    return Result::Success;
}

KESTRIN_API int KestrinSim_AsyncEntryPoints(char *szNames, int nSize)
{
    const QByteArray names = AsyncCalls::names();
    // The return value is the full length without the terminator, whatever was copied. With 25
    // bytes of names and nSize 10, 9 bytes and a NUL are written and 25 is returned; a first call
    // with a null buffer tells the caller to provide 26.
    if (szNames && nSize > 0) {
        const int n = qMin(int(names.size()), nSize - 1);
        std::memcpy(szNames, names.constData(), size_t(n));
        szNames[n] = '\0';
    }
    return int(names.size());
}

KESTRIN_API int KestrinSim_GetEntryFates(const char *szFunction, KestrinSimEntryFates *pFates)
{
    // The counts land in this local first, so pFates stays untouched when the function name is
    // refused. They are then handed over by position: the initialisers below must keep the field
    // order of KestrinSimEntryFates, and the last field is always 0.
    AsyncCalls::Counts c;
    if (!szFunction || !pFates || !AsyncCalls::counts(szFunction, &c))
        return Result::InvalidParam;
    using AsyncCalls::Fate;
    *pFates = KestrinSimEntryFates{c.called,
                                   c.fates[int(Fate::Answered)],
                                   c.fates[int(Fate::RefusedNegative)],
                                   c.fates[int(Fate::RefusedZero)],
                                   c.fates[int(Fate::RefusedInAnswer)],
                                   c.fates[int(Fate::Kept)],
                                   c.fates[int(Fate::Late)],
                                   0};
    return Result::Success;
}

KESTRIN_API int KestrinSim_ClearEntryFates()
{
    AsyncCalls::clearCounts();
    return Result::Success;
}

KESTRIN_API int KestrinSim_DropAnswers(const char *szTag, int nCount)
{
    if (!szTag)
        return Result::InvalidParam;
    lib().faults().dropAnswers(szTag, nCount);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetLatency(int nMs)
{
    lib().bus().setLatency(nMs);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetPasswordHashRounds(int nRounds)
{
    KestrinSim::Secrets::setHashRounds(nRounds);
    return Result::Success;
}

KESTRIN_API int KestrinSim_RaiseAlarm(long lDeviceID, int nChannel, int nAlarmType, int nState, int64_t tTime)
{
    // The lock is taken before the initialised check, so the check and the call that relies on it
    // form one step for everyone else who takes this lock. The calls below that ask for
    // initialized() follow the same order.
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    return lib().devices().raiseAlarm(int(lDeviceID), nChannel, nAlarmType, nState, tTime);
}

KESTRIN_API int KestrinSim_SetChannelRecordState(long lDeviceID, int nChannel, int nState)
{
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    return lib().devices().setRecordState(int(lDeviceID), nChannel, nState);
}

KESTRIN_API int KestrinSim_SetLoginedAccountType(int nAccountType)
{
    auto g = lib().lock();
    // Every negative type is folded into -1, so -7 and -1 mean the same to the library, while 0 is
    // passed on as a real value.
    lib().setAccountTypeOverride(nAccountType < 0 ? -1 : nAccountType);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetSearchWait(int nMs)
{
    lib().devices().setSearchWaitMs(nMs);
    return Result::Success;
}

KESTRIN_API int KestrinSim_CutConnection(const char *szAddress, int nPort)
{
    return worldChange([&](bool live) {
        SimDevice *s = lib().catalogue().byAddress(QString::fromLocal8Bit(szAddress), nPort);
        if (!s)
            return Result::DeviceNotExist;
        // The flag is set in the catalogue entry whether or not the library is running, and before
        // the device service is told, so that code reacting to the cut already finds it in place.
        s->cut = true;
        if (live)
            lib().devices().simDeviceCut(s->key);
        return Result::Success;
    });
}

KESTRIN_API int KestrinSim_RestoreConnection(const char *szAddress, int nPort)
{
    return worldChange([&](bool live) {
        SimDevice *s = lib().catalogue().byAddress(QString::fromLocal8Bit(szAddress), nPort);
        if (!s)
            return Result::DeviceNotExist;
        // This mirrors the cut: the flag is cleared first, then a running library is told.
        // Restoring a device that was not cut takes the same path and also succeeds.
        s->cut = false;
        if (live)
            lib().devices().simDeviceRestored(s->key);
        return Result::Success;
    });
}

KESTRIN_API int KestrinSim_LastSent(long lDeviceID, char *szFunction, int nFunctionSize, char *pData, int nDataSize)
{
    QByteArray function;
    QByteArray payload;
    // When nothing is on record for the device, the call ends here and neither output buffer is
    // written.
    if (!lib().faults().lastSent(lDeviceID, &function, &payload))
        return Result::DeviceNotExist;
    if (szFunction && nFunctionSize > 0) {
        const int n = qMin(int(function.size()), nFunctionSize - 1);
        std::memcpy(szFunction, function.constData(), size_t(n));
        szFunction[n] = '\0';
    }
    // The payload is raw bytes and gets no terminator, unlike the function name above. The full
    // size is returned even when less was copied: a payload of 100 bytes with a 64-byte buffer
    // copies 64 and returns 100.
    if (pData && nDataSize > 0)
        std::memcpy(pData, payload.constData(), size_t(qMin(int(payload.size()), nDataSize)));
    return int(payload.size());
}

KESTRIN_API int KestrinSim_WindowCalls(int nWndNo, char *szLog, int nSize)
{
    const QByteArray log = lib().faults().windowCalls(nWndNo);
    // Truncation works as in KestrinSim_AsyncEntryPoints: at most nSize - 1 bytes and a NUL are
    // written, and the untruncated length is returned.
    if (szLog && nSize > 0) {
        const int n = qMin(int(log.size()), nSize - 1);
        std::memcpy(szLog, log.constData(), size_t(n));
        szLog[n] = '\0';
    }
    return int(log.size());
}

KESTRIN_API int KestrinSim_ClearWindowCalls(int nWndNo)
{
    lib().faults().clearWindowCalls(nWndNo);
    return Result::Success;
}

KESTRIN_API int KestrinSim_GetFrameStats(int nWndNo, KestrinSimFrameStats *pStats)
{
    if (!pStats)
        return Result::InvalidParam;
    // The struct is cleared before the lookup, so fields that frameStats does not set read as zero
    // instead of what the caller had there.
    std::memset(pStats, 0, sizeof *pStats);
    int playing = 0;
    const int r = lib().preview().frameStats(nWndNo, &pStats->framesPainted, &pStats->framesDropped, &playing);
    // The count is stored even when r reports a failure; it is then 0 unless frameStats has
    // written to it.
    pStats->panesPlaying = playing;
    return r;
}

KESTRIN_API int KestrinSim_GetWindowInfo(int nWndNo, KestrinSimWindowInfo *pInfo)
{
    if (!pInfo)
        return Result::InvalidParam;
    std::memset(pInfo, 0, sizeof *pInfo);
    auto g = lib().lock();
    return lib().preview().windowInfo(nWndNo, pInfo);
}

KESTRIN_API void *KestrinSim_GetDrawCallbackUser(int nIndex)
{
    return PaneRenderer::drawCallbackUser(nIndex);
}

KESTRIN_API int KestrinSim_GetFrameLatency(KestrinSimFrameLatency *pLatency)
{
    if (!pLatency)
        return Result::InvalidParam;
    std::memset(pLatency, 0, sizeof *pLatency);
    KestrinSim::PaneRenderer::latency(&pLatency->samples, &pLatency->p50Us, &pLatency->p99Us, &pLatency->maxUs);
    return Result::Success;
}

KESTRIN_API int KestrinSim_ResetFrameLatency()
{
    KestrinSim::PaneRenderer::resetLatency();
    return Result::Success;
}

KESTRIN_API int KestrinSim_InjectMessage(int nType, int nEvent, int p1, int p2, int p3, const void *data, int dataSize,
                                         intptr_t d2, intptr_t d3)
{
    // A negative size is refused only together with data, because QByteArray would take it as a
    // request to read up to the first NUL byte. Without data, dataSize is a plain number for the
    // message and may be negative.
    if (data && dataSize < 0)
        return Result::InvalidParam;
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    // d1 has two meanings. With data it is what the bus returns for keeping a copy of the bytes,
    // so the caller may release its own memory after the call; without data it is dataSize itself,
    // so a null pointer and 7 give a d1 of 7.
    const intptr_t d1 =
        data ? intptr_t(lib().bus().keepBuffer(QByteArray(static_cast<const char *>(data), dataSize))) : dataSize;
    lib().bus().notify("Inject", p1, {Message{nType, nEvent, p1, p2, p3, d1, d2, d3}});
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetPace(const KestrinSimPace *pPace)
{
    if (!pPace)
        return Result::InvalidParam;
    auto g = lib().lock();
    Pace &pace = lib().pace();
    // A value of zero or less leaves the current setting alone, so a caller can change one field
    // and zero the others. This holds for all fields except tourStepMs.
    if (pPace->playbackFactor > 0)
        pace.playbackFactor = pPace->playbackFactor;
    if (pPace->downloadMs > 0)
        pace.downloadMs = pPace->downloadMs;
    if (pPace->bootMs > 0)
        pace.bootMs = pPace->bootMs;
    if (pPace->upgradeStepMs > 0)
        pace.upgradeStepMs = pPace->upgradeStepMs;
    // This field is written on every call, because 0 is a value it can take; a negative one
    // becomes 0. A caller that wants to keep the current step has to read it with
    // KestrinSim_GetPace and pass it back.
    pace.tourStepMs = qMax(0, pPace->tourStepMs);
    if (pPace->audioFactor > 0)
        pace.audioFactor = pPace->audioFactor;
    return Result::Success;
}

KESTRIN_API int KestrinSim_GetPace(KestrinSimPace *pPace)
{
    if (!pPace)
        return Result::InvalidParam;
    auto g = lib().lock();
    // The struct below is filled by position, so a new pace field has to be added at the same
    // place in both the struct and the initialiser list.
    const Pace &pace = lib().pace();
    *pPace = KestrinSimPace{pace.playbackFactor, pace.downloadMs, pace.bootMs, pace.upgradeStepMs, pace.tourStepMs,
                            pace.audioFactor};
    return Result::Success;
}

KESTRIN_API int KestrinSim_OfferAppUpdate(const char *szVersion, const char *szDownloadPath, const char *szTip)
{
    auto g = lib().lock();
    // A null or empty version withdraws the current offer, and the other two arguments are then
    // ignored. Otherwise the new offer replaces the old one as a whole.
    if (!szVersion || !*szVersion)
        lib().appUpdate().reset();
    else
        lib().appUpdate() = AppUpdateOffer{szVersion, textArg(szDownloadPath), textArg(szTip)};
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetDeviceRecords(long lDeviceID, int nChannel, const tagKestrin_RecordInfo *pRecords,
                                            int nCount)
{
    if (nCount > 0 && !pRecords)
        return Result::InvalidParam;
    auto g = lib().lock();
    // A library that is not initialised is reported as a missing device here, not as a bad
    // parameter.
    if (!lib().initialized() || !lib().devices().exists(int(lDeviceID)))
        return Result::DeviceNotExist;
    QList<tagKestrin_RecordInfo> records;
    for (int i = 0; i < nCount; ++i)
        records << pRecords[i];
    // The last argument separates two kinds of empty list. nCount 0 passes no records with true,
    // nCount -1 passes no records with false; in both cases the loop above does not run and
    // pRecords may be null.
    lib().playback().setDeviceRecords(int(lDeviceID), nChannel, records, nCount >= 0);
    return Result::Success;
}

KESTRIN_API int KestrinSim_FailDownloadsAt(int nPermille)
{
    auto g = lib().lock();
    // Negative values are folded into -1, while 0 is passed on as a position of its own.
    lib().playback().failDownloadsAt(nPermille < 0 ? -1 : nPermille);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetConfigResult(int nConfigType, int nWrite, int nCode)
{
    auto g = lib().lock();
    lib().config().setResult(nConfigType, nWrite != 0, nCode);
    return Result::Success;
}

KESTRIN_API int KestrinSim_ForceJsonReply(const char *szName, int nRet, const char *pText)
{
    auto g = lib().lock();
    lib().config().forceJsonReply(szName ? QByteArray(szName) : QByteArray(), nRet, pText);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SeedConfigRecord(long lDeviceID, int nChannel, int nConfigType, const char *pRecord,
                                            int nSize)
{
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    return lib().config().seed(int(lDeviceID), nChannel, nConfigType, pRecord, nSize);
}

KESTRIN_API int KestrinSim_ReadConfigRecord(long lDeviceID, int nChannel, int nConfigType, char *pRecord, int nSize)
{
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    return lib().config().peek(int(lDeviceID), nChannel, nConfigType, pRecord, nSize);
}

KESTRIN_API int KestrinSim_SetConfigStorage(int nConfigType, int nStorage)
{
    using ConfigDefaults::Storage;
    // The range test relies on PerChannel and EveryChannelOnAll being the lowest and highest
    // values of Storage. A new enumerator outside them would be refused until this test is
    // widened. Types without a known record size are refused too.
    if (nStorage < int(Storage::PerChannel) || nStorage > int(Storage::EveryChannelOnAll)
        || ConfigTypes::recordSize(nConfigType) == ConfigTypes::kUnknown)
        return Result::InvalidParam;
    auto g = lib().lock();
    ConfigDefaults::setTestStorage(nConfigType, Storage(nStorage));
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetConfigEffect(int nSourceType, int nTargetType, int nSourceOffset, int nTargetOffset,
                                           int nBytes)
{
    const int sourceSize = ConfigTypes::recordSize(nSourceType);
    const int targetSize = ConfigTypes::recordSize(nTargetType);
    // A source offset of -1 is a mark, not a position: the effect then writes zeros to the target
    // instead of copying saved bytes.
    const bool zeros = nSourceOffset == -1;
    // Offsets are compared with size minus nBytes, which avoids an overflow in offset plus nBytes.
    // For a target of 100 bytes and nBytes 8, offsets 0 to 92 pass. If nBytes exceeds the record,
    // the limit turns negative and no offset passes.
    if (sourceSize <= 0 || targetSize <= 0 || nBytes <= 0 || nTargetOffset < 0 || nTargetOffset > targetSize - nBytes
        || (!zeros && (nSourceOffset < 0 || nSourceOffset > sourceSize - nBytes)))
        return Result::InvalidParam;
    auto g = lib().lock();
    // The effect runs after this function has returned, so the lambda captures everything by
    // value.
    ConfigDefaults::addTestEffect(
        nSourceType, nTargetType,
        [zeros, nSourceOffset, nTargetOffset, nTargetType, nBytes, targetSize](const ConfigDefaults::Change &change,
                                                                               char *target,
                                                                 int size) {
            // The effect applies to the channel that was saved, or to any channel when the target
            // type is stored once for the whole device. The storage is asked for when the effect
            // runs, not when it is registered.
            const bool here = change.channel == change.savedChannel
                || ConfigDefaults::storage(nTargetType) == ConfigDefaults::Storage::WholeDevice;
            // The sizes are checked again because the records at hand may differ from those
            // measured at registration. Copying 4 bytes from offset 8 needs a saved record of at
            // least 12 bytes. False is returned before the target is touched.
            if (!here || size != targetSize || (!zeros && change.savedSize < nSourceOffset + nBytes))
                return false;
            if (zeros)
                std::memset(target + nTargetOffset, 0, size_t(nBytes));
            else
                std::memcpy(target + nTargetOffset, change.saved + nSourceOffset, size_t(nBytes));
            return true;
        });
    return Result::Success;
}

KESTRIN_API int KestrinSim_SeedFunctionRecord(long lDeviceID, int nChannel, int nType, const char *pParam,
                                              int nLength)
{
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    return lib().config().seedFunction(int(lDeviceID), nChannel, nType, pParam, nLength);
}

KESTRIN_API int KestrinSim_ReadFunctionRecord(long lDeviceID, int nChannel, int nType, char *pParam, int nLength)
{
    auto g = lib().lock();
    if (!lib().initialized())
        return Result::InvalidParam;
    return lib().config().peekFunction(int(lDeviceID), nChannel, nType, pParam, nLength);
}

KESTRIN_API int KestrinSim_DumpDeviceRecords(long lDeviceID, char *pData, int nSize)
{
    auto g = lib().lock();
    if (!lib().initialized() || !lib().devices().simFor(int(lDeviceID)))
        return Result::DeviceNotExist;
    const QByteArray block = lib().config().dump(int(lDeviceID));
    // At most nSize bytes are copied, without a terminator, and the size of the whole block is
    // returned. A call with a null buffer therefore serves to ask for the size.
    if (pData && nSize > 0)
        std::memcpy(pData, block.constData(), size_t(qMin<qsizetype>(nSize, block.size())));
    return int(block.size());
}

KESTRIN_API int KestrinSim_LastFunctionRequest(long lDeviceID, int *pbWrite, int *pnChannel, int *pnType,
                                               int *pnSubType, int *pnLength, char *pText, int nTextSize,
                                               char *pData, int nDataSize)
{
    auto g = lib().lock();
    ConfigService::FunctionRequest r;
    // -1 means that no request is on record; it is kept apart from 0 and 1, which tell whether a
    // recorded request carried a parameter block. Each output pointer below is optional.
    if (!lib().config().lastFunctionRequest(int(lDeviceID), &r))
        return -1;
    if (pbWrite)
        *pbWrite = r.write ? 1 : 0;
    if (pnChannel)
        *pnChannel = r.channel;
    if (pnType)
        *pnType = r.type;
    if (pnSubType)
        *pnSubType = r.subType;
    if (pnLength)
        *pnLength = r.length;
    if (pText && nTextSize > 0) {
        const int n = qMin(int(r.text.size()), nTextSize - 1);
        std::memcpy(pText, r.text.constData(), size_t(n));
        pText[n] = '\0';
    }
    if (pData && nDataSize > 0) {
        // The whole buffer is cleared first, so a 10-byte parameter block in a 16-byte buffer is
        // followed by 6 zero bytes and nothing of the caller's old content remains.
        std::memset(pData, 0, size_t(nDataSize));
        std::memcpy(pData, r.param.constData(), size_t(qMin(int(r.param.size()), nDataSize)));
    }
    return r.hasParam ? 1 : 0;
}

KESTRIN_API int KestrinSim_SeedPlateList(long lDeviceID, int nChannel, int nList, const char *pEntries, int nCount)
{
    // An entry is 20 bytes of plate, 24 of begin and 24 of end, packed without gaps: offsets 0, 20
    // and 44, 68 bytes in total. KestrinSim_ReadPlateList writes the same layout, so both have to
    // change together.
    constexpr int kEntryBytes = 68;
    if (nList < 0 || nList > 1 || nCount < 0 || nCount >= 512 || (nCount > 0 && !pEntries))
        return -1;
    QList<PlateLists::Entry> entries;
    for (int i = 0; i < nCount; ++i) {
        const char *e = pEntries + i * kEntryBytes;
        // strnlen stops at the field width, so a field filled to its last byte without a NUL is
        // still read correctly and does not run into the next one.
        entries.append({QByteArray(e, qsizetype(::strnlen(e, 20))), QByteArray(e + 20, qsizetype(::strnlen(e + 20, 24))),
                        QByteArray(e + 44, qsizetype(::strnlen(e + 44, 24)))});
    }
    auto g = lib().lock();
    lib().config().plateLists().setList(int(lDeviceID), nChannel, nList, entries);
    return nCount;
}

KESTRIN_API int KestrinSim_ReadPlateList(long lDeviceID, int nChannel, int nList, char *pEntries, int nMax)
{
    constexpr int kEntryBytes = 68;
    if (nList < 0 || nList > 1 || nMax < 0 || (nMax > 0 && !pEntries))
        return -1;
    auto g = lib().lock();
    const QList<PlateLists::Entry> entries = lib().config().plateLists().list(int(lDeviceID), nChannel, nList);
    const int n = qMin(int(entries.size()), nMax);
    // Clearing all nMax slots gives unused entries zero content and supplies the terminators for
    // the copies below. With nMax 0 the pointer may be null, and the call only returns the number
    // of entries.
    if (nMax > 0)
        std::memset(pEntries, 0, size_t(nMax) * kEntryBytes);
    for (int i = 0; i < n; ++i) {
        char *e = pEntries + i * kEntryBytes;
        // Each copy stops one byte short of its field, 19 of 20 and 23 of 24, so the last byte
        // keeps the zero from the memset and the text stays terminated.
        std::memcpy(e, entries[i].plate.constData(), size_t(qMin<qsizetype>(entries[i].plate.size(), 19)));
        std::memcpy(e + 20, entries[i].begin.constData(), size_t(qMin<qsizetype>(entries[i].begin.size(), 23)));
        std::memcpy(e + 44, entries[i].end.constData(), size_t(qMin<qsizetype>(entries[i].end.size(), 23)));
    }
    // This is the length of the whole list, which can exceed nMax; a larger value tells the caller
    // that entries were left out.
    return int(entries.size());
}

KESTRIN_API int KestrinSim_AdvanceDeviceClocks(int nSeconds)
{
    auto g = lib().lock();
    lib().config().advanceClocks(nSeconds);
    return Result::Success;
}

KESTRIN_API int KestrinSim_ConfigRecordSize(int nConfigType)
{
    return ConfigTypes::recordSize(nConfigType);
}

KESTRIN_API int KestrinSim_WaitIdle(int nTimeoutMs)
{
    // The library lock is not taken around the wait, as any pending work that needs it would then
    // be held up until the timeout.
    return lib().bus().waitIdle(nTimeoutMs) ? Result::Success : Result::Timeout;
}

KESTRIN_API int KestrinSim_BitRateRequests(long lDeviceID, int *pEntries, int nMaxRequests)
{
    const std::vector<KestrinSim::EncodeBitRates::Request> all = KestrinSim::EncodeBitRates::requests(int(lDeviceID));
    // Each request takes four ints, so pEntries needs room for 4 * nMaxRequests of them; request 2
    // fills indexes 8 to 11. A null pEntries skips the loop, and the total number is returned in
    // either case.
    for (int i = 0; pEntries && i < qMin(nMaxRequests, int(all.size())); ++i) {
        const auto &r = all[size_t(i)];
        pEntries[4 * i] = r.stream;
        pEntries[4 * i + 1] = r.channelNum;
        pEntries[4 * i + 2] = r.element7;
        pEntries[4 * i + 3] = r.frameChanged ? 1 : 0;
    }
    return int(all.size());
}

KESTRIN_API int KestrinSim_QueueBitRates(long lDeviceID, int nStream, const int *pValues, int nCount, int nSelect)
{
    if ((nStream != 0 && nStream != 1) || nCount < 0 || (nCount > 0 && !pValues))
        return Result::InvalidParam;
    KestrinSim::EncodeBitRates::Answer answer;
    // Values beyond kListLength are dropped without an error, which keeps the index inside the
    // answer's fixed list.
    for (int i = 0; i < qMin(nCount, KestrinSim::EncodeBitRates::kListLength); ++i)
        answer.values[size_t(i)] = pValues[i];
    answer.selected = nSelect;
    KestrinSim::EncodeBitRates::queue(int(lDeviceID), nStream, answer);
    return Result::Success;
}

KESTRIN_API int KestrinSim_SetProgramFolder(const char *szPath)
{
    auto g = lib().lock();
    lib().setProgramFilesFolder(szPath ? QFile::decodeName(szPath) : QString());
    return Result::Success;
}

KESTRIN_API int KestrinSim_GetTalkPort(int nPort, KestrinSimTalkPort *pInfo, char *pData, int nSize)
{
    if (!pInfo)
        return Result::InvalidParam;
    auto g = lib().lock();
    const TalkSink::Port *port = lib().live().talkSink().port(nPort);
    if (!port)
        return Result::DeviceNotExist;
    *pInfo = KestrinSimTalkPort{port->open ? 1 : 0, port->frames, port->bytes};
    // Here the number of bytes copied is returned, not the number kept: with 500 bytes kept and a
    // buffer of 200 the result is 200. Without a buffer it is 0, though pInfo has been filled.
    const int copied = pData && nSize > 0 ? int(qMin<qsizetype>(nSize, port->kept.size())) : 0;
    if (copied > 0)
        std::memcpy(pData, port->kept.constData(), size_t(copied));
    return copied;
}

KESTRIN_API int KestrinSim_ReadVoice(long lDeviceID, int nChannel, char *pData, int nSize)
{
    auto g = lib().lock();
    const QByteArray *voice = lib().config().voices().voice(int(lDeviceID), nChannel);
    if (!voice)
        return Result::DeviceNotExist;
    if (pData && nSize > 0)
        std::memcpy(pData, voice->constData(), size_t(qMin<qsizetype>(nSize, voice->size())));
    // Unlike KestrinSim_GetTalkPort, this returns the full size, so a result above nSize means
    // that the copy was cut short.
    return int(voice->size());
}

KESTRIN_API int KestrinSim_Reset()
{
    // What the world made so far is on disk before it changes.
    StoreWriter::flushAll();
    KestrinSim::EncodeBitRates::clear();
    lib().resetWorld();
    // The default keyring is chosen before the sealed passwords are forgotten, so whatever is
    // sealed next uses the default one.
    Secrets::useKeyring(Keyring::Kind::Default);
    {
        // The inner braces limit the lock to the store call; it is released before the in-memory
        // keyring is cleared.
        auto g = lib().lock();
        lib().store().forgetSealedPasswords();
    }
    // The in-memory entries go last, when the default keyring has already been selected in their
    // place.
    Keyring::clearInMemory();
    return Result::Success;
}

// ---------------------------------------------------------------------------
// Keyring (kestrinsimkeyring.h)
// ---------------------------------------------------------------------------
KESTRIN_API int KestrinSim_SetKeyring(int nKeyring)
{
    using Keyring::Kind;
    // The position in this table is the number callers pass: 0 Default, 1 Desktop, 2 None, 3
    // InMemory. Reordering it would change the meaning of existing calls, so new kinds belong at
    // the end.
    static constexpr Kind kinds[] = {Kind::Default, Kind::Desktop, Kind::None, Kind::InMemory};
    if (nKeyring < 0 || nKeyring >= int(std::size(kinds)))
        return Result::InvalidParam;
    auto g = lib().lock();
    // Pending writes are flushed before the switch, so that they finish under the keyring that was
    // in use when they were made.
    StoreWriter::flushAll();
    Secrets::useKeyring(kinds[nKeyring]);
    // Another keyring may hold another key: the next write seals anew.
    lib().store().forgetSealedPasswords();
    return Result::Success;
}

KESTRIN_API int KestrinSim_GetKeyringSecret(char *pData, int nSize)
{
    if (nSize < 0 || (nSize > 0 && !pData))
        return Result::InvalidParam;
    auto g = lib().lock();
    // Only the in-memory keyring can be read back; with any other kind the call returns -1 and
    // looks up no entry.
    if (Keyring::current() != Keyring::Kind::InMemory)
        return -1;
    // The entry is named after the current data folder, so a secret stored under one folder is not
    // found after a change to another.
    const QByteArray secret = Keyring::inMemoryEntry(Secrets::keyringEntryFor(lib().dataFolder()));
    std::memcpy(pData, secret.constData(), size_t(qMin<qsizetype>(nSize, secret.size())));
    // The full length is returned, so a call with a null buffer and nSize 0 asks for the size
    // alone.
    return int(secret.size());
}

// ---------------------------------------------------------------------------
// Store files (kestrinsimstores.h)
// ---------------------------------------------------------------------------
KESTRIN_API int KestrinSim_FlushStores()
{
    // A flush that does not succeed is reported as -1, whereas KestrinSim_Reset and
    // KestrinSim_SetKeyring flush without looking at the result.
    return StoreWriter::flushAll() ? Result::Success : -1;
}
