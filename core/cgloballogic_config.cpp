// Device configuration and maintenance.
#include "cgloballogic.h"

#include "core/answerbuffers.h"

#include "core/globaldata.h"
#include "core/localtext.h"
#include "records/netsearch.h"
#include "shell/fancymessagebox.h"

#include <QPointer>
#include <algorithm>
#include <cstring>

namespace {
// Any result of 1 or more gives the success text. A result of 0 or below gives the failure text, a
// comma and the parseError text, so 0 counts as a failure here.
QString resultText(int result, const QString &success, const QString &failure)
{
    return result >= 1 ? success : failure + QLatin1Char(',') + CGlobalLogic::parseError(result);
}
} // namespace

// rebootDevice comes here for each end except a refusal at once, which it shows as the bare error
// text. The device id is ignored, so the message does not say which device it was.
void CGlobalLogic::onNotifyRebootResult(long, int result)
{
    FancyMessageBox::showMessage(resultText(result, tr("Reboot device success"), tr("Reboot error")));
}

// clearDevLog comes here for every kind of end, a refusal at once included.
void CGlobalLogic::onNotifyClearLogResult(long, int result)
{
    FancyMessageBox::showMessage(
        resultText(result, tr("Clear device log success"), tr("Clear device log error")));
}

// The device models hand over a buffer that the answer signal gives back;
// a request the library refuses gets no answer, so the buffer ends here.
void CGlobalLogic::onGetChannelName(long deviceId, char *buffer)
{
    // Held before the call: the answer may come before it returns.
    if (!CAnswerBuffers::hold(buffer))
        return;
    // A return of 0 or less means no answer will come for this buffer. It is deleted only if take
    // still hands it over, so a buffer that another path has already taken out is not deleted
    // twice.
    if (Kestrin_Client_GetChannelName(deviceId, buffer) <= 0 && CAnswerBuffers::take(buffer))
        delete[] buffer;
}

// Follows the same ownership steps as onGetChannelName: hold, call, and on a refusal take back and
// delete. A change to one should be made to both.
void CGlobalLogic::onGetDecoderStatus(long deviceId, char *buffer)
{
    // Held before the call for the same reason as above: the answer may arrive while the call is
    // still running.
    if (!CAnswerBuffers::hold(buffer))
        return;
    if (Kestrin_Client_GetDecoderStatus(deviceId, buffer) <= 0 && CAnswerBuffers::take(buffer))
        delete[] buffer;
}

void CGlobalLogic::keepUntilLibraryStops(char *buffer)
{
    // The return value is ignored on purpose of the sequence: whether or not the buffer was
    // already held, drop runs next on the same pointer.
    CAnswerBuffers::hold(buffer);
    CAnswerBuffers::drop(buffer);
}

// A true return passes the buffer to the caller; doorReadAnswered uses the same claim and deletes
// the buffer itself afterwards.
bool CGlobalLogic::claimAnswerBuffer(char *buffer)
{
    return CAnswerBuffers::claim(buffer);
}

int CGlobalLogic::unansweredBufferCount()
{
    return CAnswerBuffers::count();
}

// ---------------------------------------------------------------------------
// Configuration records
// ---------------------------------------------------------------------------
int CGlobalLogic::getDeviceConfig(long lDevID, int nChannel, int nConfigType, char *config, int size, int nAlarmType)
{
    // This is the call that readDeviceRecord sends, where the library may write the buffer until
    // its answer comes. This wrapper neither holds nor copies config, so the caller has to keep it
    // alive beyond the return.
    return Kestrin_Client_GetDeviceConfig(lDevID, nChannel, nConfigType, config, size, nAlarmType);
}

int CGlobalLogic::saveDeviceConfig(long lDevID, int nChannel, int nConfigType, char *config, int size)
{
    // Emitted before the record goes out and whatever the call returns, so directly connected
    // slots run first and must not take it as a sign that the save worked.
    emit deviceConnected(lDevID);
    return Kestrin_Client_SetDeviceConfig(lDevID, nChannel, nConfigType, config, size);
}

int CGlobalLogic::getDeviceConfig_By_Sync(long lDevID, int nChannel, int nConfigType, char *config, int size,
                                          int nAlarmType)
{
    // Uses the V2 call and hands its result straight back, without m_requests or CAnswerBuffers
    // being involved.
    return Kestrin_Client_GetDeviceConfig_V2(lDevID, nChannel, nConfigType, config, size, nAlarmType);
}

int CGlobalLogic::saveDeviceConfig_By_Sync(long lDevID, int nChannel, int nConfigType, char *config, int size)
{
    // Unlike saveDeviceConfig, this emits no deviceConnected; switching a caller from one to the
    // other changes what listeners see.
    return Kestrin_Client_SetDeviceConfig_V2(lDevID, nChannel, nConfigType, config, size);
}

int CGlobalLogic::getDeviceConfigByFunction(long lDeviceID, int nChannel, int nType, char *pParam, int nSubType,
                                            int nParam1, char *pParam1)
{
    return Kestrin_Client_GetDeviceConfigByFunction(lDeviceID, nChannel, nType, pParam, nSubType, nParam1, pParam1);
}

int CGlobalLogic::setDeviceConfigByFunction(long lDeviceID, int nChannel, int nType, char *pParam, int nSubType,
                                            int nParam1, char *pParam1)
{
    // setDevScreenDiv makes this library call directly, with the record's byte count as nParam1
    // and an empty string as pParam1.
    return Kestrin_Client_SetDeviceConfigByFunction(lDeviceID, nChannel, nType, pParam, nSubType, nParam1, pParam1);
}

namespace {
// What a bit-rate request lends the library: the page's encode record, the
// stream's format and the page's value buffer.  They are read when the
// request is sent, which may be after an older request of the stream was
// answered: the request keeps copies.
constexpr int kBitRateValueInts = 32;
struct BitRateLoan {
    QByteArray record;
    QByteArray format;
    std::vector<int> values;
    // The pointers carry no length, so each one that is not null must address a whole record: the
    // full encode structure, the full format structure, or 32 ints. A shorter buffer would be read
    // past its end.
    BitRateLoan(const char *encodeConfig, const char *strFormat, const int *pQualifyValue)
        : record(encodeConfig, encodeConfig ? int(sizeof(tagKestrin_EncodeMediaConfig)) : 0),
          format(strFormat, strFormat ? int(sizeof(tagKestrin_MEDIA_FORMAT)) : 0),
          values(pQualifyValue ? std::vector<int>(pQualifyValue, pQualifyValue + kBitRateValueInts)
                               : std::vector<int>())
    {
    }
    // Tests isNull and not isEmpty, because a null QByteArray stands for a null pointer from the
    // caller. The library gets memory of the loan, so whatever it writes there does not reach the
    // page's own buffer.
    char *recordData() { return record.isNull() ? nullptr : record.data(); }
    char *formatData() { return format.isNull() ? nullptr : format.data(); }
    // A vector has no null state, so empty stands for null. That is unambiguous because a real
    // buffer is copied as exactly kBitRateValueInts values.
    int *valuesData() { return values.empty() ? nullptr : values.data(); }
};
} // namespace

void CGlobalLogic::getCodeStreamValue(long lDeviceID, int nChannel, char *encodeConfig, int nChannelNum,
                                      int nEncodeType, int *pQualifyValue, QObject *context,
                                      CGatewayRequests::Told told)
{
    // The loan is built while the lambda is created, so the caller's pointers are read now and may
    // be gone when the request is sent. The lambda is mutable because the loan's accessors are not
    // const.
    m_requests->send(
        bitRatesKey(lDeviceID, nChannel, nEncodeType),
        [=, loan = BitRateLoan(encodeConfig, nullptr, pQualifyValue)]() mutable {
            return Kestrin_Client_GetDeviceEncodeConfigBitRateValue(lDeviceID, nChannel, loan.recordData(),
                                                                    nChannelNum, nEncodeType, loan.valuesData());
        },
        context, std::move(told));
}

void CGlobalLogic::getCodeStreamValueByFrameChanged(long lDeviceID, int nChannel, char *encodeConfig,
                                                    int nChannelNum, char *strFormat, int nEncodeType,
                                                    int *pQualifyValue, QObject *context,
                                                    CGatewayRequests::Told told)
{
    // Uses the same key as getCodeStreamValue, so for m_requests both variants are requests of one
    // stream: device, channel and encode type. nChannelNum and the format are not part of the key.
    m_requests->send(
        bitRatesKey(lDeviceID, nChannel, nEncodeType),
        [=, loan = BitRateLoan(encodeConfig, strFormat, pQualifyValue)]() mutable {
            return Kestrin_Client_GetDeviceEncodeConfigBitRateValueByFrameChanged(
                lDeviceID, nChannel, loan.recordData(), nChannelNum, loan.formatData(), nEncodeType,
                loan.valuesData());
        },
        context, std::move(told));
}

// Rounds a window count up to the next layout: 3 gives 4, 5 to 8 give 8, 10 gives 16, 26 gives 36,
// 37 gives 64. Zero and negative counts give 1, and counts above 64 still give 64. The tests run
// from high to low, so their order matters.
int CGlobalLogic::screenDivision(int windowCount)
{
    if (windowCount > 36)
        return 64;
    if (windowCount >= 26)
        return 36;
    if (windowCount >= 17)
        return 25;
    if (windowCount >= 10)
        return 16;
    // Nine has a layout of its own; without this case it would fall through to the next test and
    // get 8, one window too few.
    if (windowCount == 9)
        return 9;
    if (windowCount >= 5)
        return 8;
    if (windowCount >= 2)
        return 4;
    return 1;
}

int CGlobalLogic::setDevScreenDiv(long lDeviceID, int nWndCount, char *record, int nChannel)
{
    // The caller's record must have room for this many bytes, since all of them are cleared and
    // then lent to the library.
    constexpr int kSplitRecordBytes = 16;
    constexpr int kFunctionScreenSplit = 13;
    if (!record)
        return -1;
    std::memset(record, 0, kSplitRecordBytes);
    // A channel of 0 or more asks for that channel alone in a single window, and nWndCount is
    // ignored. Channel 3 gives {3, 1}; channel -1 with 10 windows gives {0, 16}.
    const int32_t fields[2] = {nChannel >= 0 ? nChannel : 0, nChannel >= 0 ? 1 : screenDivision(nWndCount)};
    // Fills the first 8 of the 16 bytes; the rest stay zero from the memset, which therefore has
    // to come first.
    std::memcpy(record, fields, sizeof fields);
    // A writable array, because the parameter is a plain char pointer and a string literal does
    // not convert to one.
    char none[] = "";
    return Kestrin_Client_SetDeviceConfigByFunction(lDeviceID, 0, kFunctionScreenSplit, record, 0, kSplitRecordBytes,
                                                    none);
}

// ---------------------------------------------------------------------------
// Maintenance
// ---------------------------------------------------------------------------
void CGlobalLogic::rebootDevice(long lDeviceID, QObject *context, CGatewayRequests::Told told)
{
    // The door gets no context; told alone is wrapped in whileAlive. The message and the pane
    // handling thus still happen when the page that asked for the reboot has been closed.
    m_requests->send(
        {CGatewayRequests::Reboot, lDeviceID, 0}, [lDeviceID] { return Kestrin_Client_RebootDevice(lDeviceID); },
        nullptr, [this, lDeviceID, told = CGatewayRequests::whileAlive(context, std::move(told))](const CRequestEnd &end) {
            if (end.fate == CRequestEnd::RefusedAtOnce)
                FancyMessageBox::showMessage(parseError(end.result));
            else
                onNotifyRebootResult(lDeviceID, end.result);
            // The panes are dealt with before told runs, so the caller finds them already stopped
            // and queued for reconnection.
            if (end.taken())
                rebootAccepted(lDeviceID);
            if (told)
                told(end);
        });
}

void CGlobalLogic::rebootAccepted(long lDeviceID)
{
    // The device is gone until it has booted again: its panes close and
    // reopen once it is back.
    Kestrin_DeviceInfo info;
    // If the device info cannot be read, no pane is touched, but the status signal below is still
    // sent.
    if (getDeviceInfo(lDeviceID, &info) > 0) {
        CGlobalData *data = CGlobalData::Instance();
        for (int ch = 0; ch < info.channelCount(); ++ch) {
            REAL_PLAY_INFO playing;
            if (!data->GetRealPlayingDeviceInfo(lDeviceID, ch, playing))
                continue;
            // playing is a local copy, so its window and stream numbers are still there for the
            // reconnect item after the stop. Queuing the item first would put it in the list while
            // the old play is still running.
            stopRealPlayByWnd(playing.nWndNo, 0);
            data->AddRealPlayReconnectItem(REAL_PLAY_INFO{lDeviceID, ch, playing.nWndNo, playing.nStream, false, false});
        }
    }
    emit updateDeviceStatus(lDeviceID, 0);
}

void CGlobalLogic::clearDevLog(long lDeviceID, const QString &deviceName, QObject *context,
                               CGatewayRequests::Told told)
{
    // The library call takes the device by name, in local 8-bit text. The lambda keeps its own
    // copy of the bytes, so the pointer is valid even if the request is sent later; the id serves
    // for the key and the report.
    const QByteArray name = LocalText::toLocal8(deviceName);
    m_requests->send({CGatewayRequests::ClearLog, lDeviceID, 0},
                     [name] { return Kestrin_Client_ClearDevLog(name.constData()); }, nullptr,
                     [this, lDeviceID, told = CGatewayRequests::whileAlive(context, std::move(told))](const CRequestEnd &end) {
                         onNotifyClearLogResult(lDeviceID, end.result);
                         if (told)
                             told(end);
                     });
}

void CGlobalLogic::saveLogStorage(long lDeviceID, const Kestrin_LogStorage &storage, QObject *context,
                                  CGatewayRequests::Told told)
{
    // Emitted before the request is handed over, so it says nothing about whether the device took
    // the record.
    emit deviceConnected(lDeviceID);
    // The library copies the record during the call.
    m_requests->send(
        {CGatewayRequests::LogStorage, lDeviceID, 0},
        [lDeviceID, storage] {
            return Kestrin_Client_SetDeviceConfig(lDeviceID, -1, DeviceConfig_LOG_STORAGE,
                                                  reinterpret_cast<const char *>(&storage), int(sizeof storage));
        },
        context, std::move(told));
}

quint64 CGlobalLogic::changeFoundDeviceAddress(long lDeviceID, int nChannel, const tagKestrin_IPSetConfig &change,
                                               QObject *context, CGatewayRequests::Told told)
{
    emit deviceConnected(lDeviceID);
    // The library copies the record during the call, which may be made
    // later (the door sends one change of a channel at a time).
    return m_requests->send(
        {CGatewayRequests::FoundDeviceAddress, lDeviceID, nChannel},
        [lDeviceID, nChannel, change] {
            return Kestrin_Client_SetDeviceConfig(lDeviceID, nChannel, DeviceConfig_DigitalChannel_SetIP,
                                                  reinterpret_cast<const char *>(&change), int(sizeof change));
        },
        context, std::move(told));
}

quint64 CGlobalLogic::readDeviceRecord(const CGatewayRequests::Key &key, int nChannel, int type, int size,
                                       QObject *context, RecordTold told)
{
    // Shared by the sending lambda, the DoorRead entry and the end handler. doorReadAnswered fills
    // it through the entry, and the handler below then reads it.
    auto record = std::make_shared<QByteArray>();
    return m_requests->send(
        key,
        [this, key, nChannel, type, size, record] {
            // A buffer of its own for every request, known here until its
            // answer comes (the library may write it until then).
            char *buffer = CAnswerBuffers::make(size);
            // Entered before the call, since doorReadAnswered finds the request by buffer address
            // and would ignore an answer that came before the entry existed.
            m_doorReads.insert(buffer, DoorRead{key, size, record});
            const int sent = Kestrin_Client_GetDeviceConfig(key.device, nChannel, type, buffer, size, -1);
            if (sent <= 0) {
                // The entry goes before the buffer is freed. A stale one could match a later
                // buffer that is allocated at the same address.
                m_doorReads.remove(buffer);
                if (CAnswerBuffers::take(buffer))
                    delete[] buffer;
            }
            return sent;
        },
        context,
        [record, told = std::move(told)](CRequestEnd end) {
            // Taken only with the record of its own buffer: an answer the
            // door gave it that was another request's is no success.
            if (end.taken() && record->isEmpty())
                end = CRequestEnd{CRequestEnd::NotAnswered, CAnswerWait::kTimeoutResult};
            // The bytes are passed on only with a taken end; every other end comes with an empty
            // array.
            if (told)
                told(end, end.taken() ? *record : QByteArray());
        });
}

// Ends a read that readDeviceRecord sent. The bytes go to the record tied to this buffer, while
// the answer goes to the key. If a late answer of an older read ends a newer one with the same
// key, the newer record is still empty and its handler turns the end into NotAnswered.
void CGlobalLogic::doorReadAnswered(const void *buffer, int size, int result)
{
    // The address is only looked up here, not read through. Buffers that readDeviceRecord did not
    // make have no entry and are left alone.
    const auto it = m_doorReads.constFind(buffer);
    if (it == m_doorReads.cend())
        return;
    // Copied out, because erasing the entry would leave a reference dangling.
    const DoorRead read = *it;
    m_doorReads.erase(it);
    auto *bytes = static_cast<char *>(const_cast<void *>(buffer));
    // Without a successful claim the buffer belongs to someone else, so it is neither read nor
    // deleted and no answer is passed on.
    if (!CAnswerBuffers::claim(bytes))
        return;
    // A record of another size is damaged: refused, never taken.
    const bool whole = CRequestEnd::good(result) && size == read.size;
    // Must be filled before answer is called, because the end handler takes an empty record as a
    // sign of someone else's answer.
    if (whole)
        *read.record = QByteArray(bytes, read.size);
    delete[] bytes;
    // A good result with the wrong size must not pass as success: result 1 becomes qMin(1, 0) = 0.
    // A negative error code such as -5 stays as it is, so its text can still be shown.
    m_requests->answer(read.key, whole ? result : qMin(result, 0));
}

void CGlobalLogic::synDeviceTime(long lDeviceID, QObject *context, CGatewayRequests::Told told)
{
    // As in rebootDevice, the context guards told alone, so a failure is shown even after the page
    // has closed.
    m_requests->send({CGatewayRequests::ClockSync, lDeviceID, 0},
                     [lDeviceID] { return Kestrin_Client_SycDeviceTime(lDeviceID); }, nullptr,
                     [told = CGatewayRequests::whileAlive(context, std::move(told))](const CRequestEnd &end) {
                         // A clock set shows nothing; only a failure is told.
                         if (!end.taken())
                             FancyMessageBox::showMessage(parseError(end.result));
                         if (told)
                             told(end);
                     });
}

// ---------------------------------------------------------------------------
// Firmware upgrades
// ---------------------------------------------------------------------------
namespace {
// Every other state counts as progress: it leaves the request waiting and the device in its batch
// run's open set.
bool lastState(int state)
{
    return state == UpgradeState_Failed || state == UpgradeState_Succeeded;
}

// What a device's last upgrade report says, as a result: its state decides,
// the result word says why it failed (never a success word for a failure).
int upgradeEnd(int state, int result)
{
    // On success the result word is not looked at. Any other state counts as a failure, also one
    // that lastState would call progress, which matters for the end of a batch run, where the
    // state is not checked beforehand.
    if (state == UpgradeState_Succeeded)
        return UpgradeResult_Success;
    // A failed state with a good result word contradicts itself, so it becomes
    // UpgradeResult_Unknown; a bad word is kept as the reason.
    return CRequestEnd::good(result) ? UpgradeResult_Unknown : result;
}
} // namespace

quint64 CGlobalLogic::startDeviceUpgrade(long lDeviceID, char *filename, int nSize, int nType, QObject *context,
                                         CGatewayRequests::Told told)
{
    // The bytes are copied because sending may be delayed. The size is clamped for the copy, as
    // QByteArray would take a negative one to mean text ending in a zero byte; the library still
    // gets nSize unchanged. The end arrives through upgradeReported under this same key.
    return m_requests->send(
        {CGatewayRequests::Upgrade, lDeviceID, 0},
        [lDeviceID, image = QByteArray(filename, filename ? std::max(nSize, 0) : 0), nSize, nType]() mutable {
            return Kestrin_Client_StartDeviceUpgrade(lDeviceID, image.isNull() ? nullptr : image.data(), nSize,
                                                     nType);
        },
        context, std::move(told));
}

quint64 CGlobalLogic::startDeviceBatchUpgrade(char *filename, int nSize, long *lDeviceIDs, int nDeviceNum,
                                              QObject *context, CGatewayRequests::Told told)
{
    // The run is known before the call: its first reports may be queued
    // before the call returns.
    BatchRun run;
    // The serial identifies the run for the later lambdas, as positions and iterators in
    // m_batchRuns do not survive other runs being added or removed.
    run.serial = ++m_batchSerial;
    // Holds the devices whose last state is still to come; upgradeReported removes them one by
    // one. A null id list leaves it empty.
    for (int i = 0; lDeviceIDs && i < nDeviceNum; ++i)
        run.open.insert(lDeviceIDs[i]);
    m_batchRuns.append(run);
    const quint64 serial = run.serial;
    // All batch runs share one key, since a report does not say which run it belongs to.
    return m_requests->send(
        kBatchRunKey,
        [name = QByteArray(filename, filename ? std::max(nSize, 0) : 0), nSize,
         ids = std::vector<long>(lDeviceIDs, lDeviceIDs ? lDeviceIDs + std::max(nDeviceNum, 0) : lDeviceIDs),
         nDeviceNum, hadIds = lDeviceIDs != nullptr]() mutable {
            // hadIds keeps a null id list apart from an empty one, which the copied vector alone
            // could not do.
            return Kestrin_Client_StartDeviceBatchUpgrade(name.isNull() ? nullptr : name.data(), nSize,
                                                          hadIds ? ids.data() : nullptr, nDeviceNum);
        },
        nullptr,
        [this, serial, told = CGatewayRequests::whileAlive(context, std::move(told))](CRequestEnd end) {
            const auto it = std::find_if(m_batchRuns.cbegin(), m_batchRuns.cend(),
                                         [serial](const BatchRun &r) { return r.serial == serial; });
            if (it != m_batchRuns.cend()) {
                // Ended by the library's end of the run, or every device's
                // last state in and only that end missing: the first
                // failure among the devices is the run's.
                const bool whole = it->reported && it->open.isEmpty();
                // Say devices 5 and 7 have both reported and 5 failed with -3: a taken or
                // unanswered end becomes RefusedInAnswer with -3. Had both succeeded, an
                // unanswered end would become Taken. If 7 is still open, an unanswered end stays
                // unanswered.
                if ((end.taken() || (whole && end.fate == CRequestEnd::NotAnswered))
                    && !CRequestEnd::good(it->result))
                    end = CRequestEnd{CRequestEnd::RefusedInAnswer, it->result};
                else if (whole && end.fate == CRequestEnd::NotAnswered)
                    end = CRequestEnd{CRequestEnd::Taken, it->result};
                // Removed after its result has been used and before told runs. upgradeReported
                // relies on the first entry being the oldest run that is still waiting, so an
                // ended run must not stay in the list.
                m_batchRuns.erase(it);
            }
            if (told)
                told(end);
        });
}

void CGlobalLogic::upgradeReported(long deviceId, long a, int kind, int progress, int state, int result)
{
    if (kind != UpgradeType_BatchUpgrade) {
        const CGatewayRequests::Key key{CGatewayRequests::Upgrade, deviceId, 0};
        // A last state ends the request and is told through its handler, without a progress
        // signal. Other states are signalled only if part accepts them for this key.
        if (lastState(state))
            m_requests->answer(key, upgradeEnd(state, result));
        else if (m_requests->part(key))
            emit updateDeviceUpgradeProgress(deviceId, a, kind, progress, state, result);
        return;
    }
    // A report names no run: it is the oldest waiting run's, or the late
    // one's of a run that ended unanswered (the door tells them apart).
    if (deviceId == -1) {
        // The library's end of a run, after its devices' last states.
        m_requests->answer(kBatchRunKey, upgradeEnd(state, result));
        return;
    }
    // Drops reports for a device the oldest run does not have open. This includes repeats after
    // its last state, as the device has been removed from the set by then.
    if (m_batchRuns.isEmpty() || !m_batchRuns.first().open.contains(deviceId))
        return;
    // Taken by value, because the callback must find this run again even if the list has changed
    // by the time it runs.
    const quint64 serial = m_batchRuns.first().serial;
    m_requests->part(kBatchRunKey, [this, serial, deviceId, a, kind, progress, state, result] {
        // In a batch the last state is signalled as well, unlike in a single upgrade, so listeners
        // can follow each device to its end.
        emit updateDeviceBatchUpgradeProgress(deviceId, a, kind, progress, state, result);
        if (!lastState(state))
            return;
        // Found again: the listeners ran in between.
        const auto run = std::find_if(m_batchRuns.begin(), m_batchRuns.end(),
                                      [serial](const BatchRun &r) { return r.serial == serial; });
        if (run == m_batchRuns.end())
            return;
        run->open.remove(deviceId);
        // Tells a run whose devices have all finished from one whose open set was empty from the
        // start; the end handler needs both facts.
        run->reported = true;
        const int end = upgradeEnd(state, result);
        // Keeps the first failure: if one device ends with -3 and a later one with -7, the run's
        // result stays -3. A later success does not clear it either.
        if (!CRequestEnd::good(end) && CRequestEnd::good(run->result))
            run->result = end;
    });
}
