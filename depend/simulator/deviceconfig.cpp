// Every method runs with the library lock held by its caller; answer tasks
// take it themselves.
#include "deviceconfig.h"

#include "configdefaults.h"
#include "configtypes.h"
#include "devices.h"
#include "library.h"
#include "localtext.h"
#include "maintenancerecords.h"
#include "network/netside.h"
#include "network/networkrecord.h"
#include "results.h"
#include "channels/encodebitrates.h"
#include "channels/netsearch.h"
#include "storage/storagerecords.h"
#include "storage/aiboxstatus.h"
#include "records/lprlists.h"
#include "records/platedetect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

namespace KestrinSim {

namespace {

// The live pages ask for a channel's motion record under 500..503 and its
// volume record under 504..507, one type per page: a device keeps one of each.
// The TCP/IP and RTSP pages read the one network record under 2 and 12.
int sharedType(int type)
{
    // The result is the type under which m_records keeps the record, so a save under 502 is found
    // by a read under 500. A type outside these groups is its own key.
    if (type == DeviceConfig_NetRTSP)
        return DeviceConfig_NetTCPIP;
    if (type >= 500 && type <= 503)
        return 500;
    if (type >= 504 && type <= 507)
        return 504;
    return type;
}

// Channels 0 to 255 are accepted, and save() uses kMaxChannel + 1 to stop its loops at 256
// channels.
constexpr int kMaxChannel = 255;
// The live view's reset of a device's settings names no channel.
constexpr int kWholeDeviceReset = -100;
// The digital channel dialog also searches with a smaller list of results.
constexpr int kShortSearchListSize = 72000;
// A negative code that still stores: set() and setNow() compare with it before they treat a result
// of 0 or less as a refusal. It equals kWholeDeviceReset in value, but that one is a channel and
// this one a result.
constexpr int kSaveTakesEffectAfterReboot = -100;
// Configuration by name: not one of the record types, a request block.
constexpr int kJsonByName = 355;
// Goes into the "Ret" member of a JSON reply, which is separate from the result code of the
// message that announces the reply.
constexpr int kJsonOk = 100;
constexpr int kJsonUnknownName = 103;
const QByteArray kAIBoxConnInfo = QByteArrayLiteral("NetWork.AIBoxDeviceConnInfo.[");

// Gates the by-function calls through checkFunction(): a type that is not listed here is answered
// NotSupported and never reaches m_functions.
bool isFunctionType(int type)
{
    switch (type) {
    case DeviceConfigByFunction_LPRLightControl:
    case DeviceConfigByFunction_LPRForceTrigRecognize:
    case DeviceConfigByFunction_LPRLedSetConfig:
    case DeviceConfigByFunction_LPRRecognizeMode:
    case DeviceConfigByFunction_LPRBlackWhiteListMode:
    case DeviceConfigByFunction_LPRAutoControlGateConfig:
    case DeviceConfigByFunction_LPRBlackWhiteImportExportConfig:
    case DeviceConfigByFunction_LPRLedShowConfig:
    case DeviceConfigByFunction_LPREntryExitSetConfig:
    case DeviceConfigByFunction_LPROpenGateConfig:
    case DeviceConfigByFunction_LPRAreaSetConfig:
    case DeviceConfigByFunction_ScreenDiv:
        return true;
    default:
        return false;
    }
}

// Makes room for one value more than it copies, so a reader can stop at the zero without being
// told the count. For n = 3 the array has 16 bytes: 12 are copied and the last 4 stay zero.
QByteArray intList(const int *values, int n)
{
    QByteArray out(int((n + 1) * sizeof(int32_t)), '\0'); // ends with a 0
    std::memcpy(out.data(), values, size_t(n) * sizeof(int32_t));
    return out;
}

// "0x" and the address's octets in hexadecimal, last octet first.
QString hexAddress(const QString &address)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return QStringLiteral("0x00000000");
    QString out = QStringLiteral("0x");
    // toUpper applies to the two digits of one octet, so the "0x" prefix keeps its small x.
    for (int i = 3; i >= 0; --i)
        out += QStringLiteral("%1").arg(parts[i].toInt(), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

} // namespace

ConfigService::ConfigService(Library &lib) : m_lib(lib)
{
    // The times in m_storedAtMs are readings of this one timer. Restarting it while records are
    // kept would make their ages wrong.
    m_since.start();
}

// Returns the service to its state before any device was used, so the next session reads factory
// records again. ConfigDefaults, EncodeBitRates and NetSide keep state outside this object and
// have to be cleared by name. The timer may run on, because the stored times go together with the
// records.
void ConfigService::shutdown()
{
    m_results.clear();
    m_jsonForced.clear();
    ConfigDefaults::clearTestStorage();
    m_records.clear();
    m_accounts.clear();
    m_storedAtMs.clear();
    m_clockAheadS = 0;
    m_functions.clear();
    m_lastFunction.clear();
    m_plateLists.clear();
    m_named.clear();
    m_importedConfig.clear();
    m_restore.clear();
    EncodeBitRates::clear();
    m_voices.clear();
    NetSide::clear();
}

// The common gate of the record calls. It returns 0 to go on, so callers can write it as an if
// with the refusal as the condition. The order decides the code when several things are wrong:
// arguments, then type, then size, then device.
int ConfigService::check(int device, int channel, int type, const void *buffer, int size, bool write) const
{
    const bool resetChannel = type == DeviceConfig_ResumeDefault && channel == kWholeDeviceReset;
    // The voice upload of a camera names no channel: its text is empty.
    const bool emptyText = write && type == DeviceConfig_SET_FILEDATA && size == 0;
    // Channel -1 is valid for any type, while -100 passes only together with
    // DeviceConfig_ResumeDefault. A null buffer is accepted only for an upload whose text is
    // empty.
    if ((!buffer && !emptyText) || (channel < -1 && !resetChannel) || channel > kMaxChannel)
        return Result::InvalidParam;
    const int expected = ConfigTypes::recordSize(type);
    if (expected == ConfigTypes::kUnknown || expected == ConfigTypes::kUnsupported)
        return Result::NotSupported;
    const bool shortSearch = type == DeviceConfig_DigitalChannel_SearchDevice && size == kShortSearchListSize;
    // A text type needs a size above 0, apart from the empty upload. A fixed type needs its exact
    // size, and a search may also come with 72000. This is what lets the callers copy size bytes
    // later without another check.
    if (expected == ConfigTypes::kAnySize ? size <= 0 && !emptyText : (size != expected && !shortSearch))
        return Result::InvalidParam;
    // Asks only whether the device is known. Whether it can answer is a separate question: a known
    // device for which simFor() gives null is answered Offline.
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    return 0;
}

QByteArray ConfigService::stored(const Key &key, int size, const SimDevice *sim) const
{
    // A record never written reads as the type's factory record (zeros for
    // a type that registered none).
    const QByteArray r = m_records.value(key);
    // A kept record of another size is neither cut nor padded but passed over. For a text type
    // this means that a saved text of 10 bytes is not returned to a read of 20 bytes.
    if (r.size() == size)
        return r;
    // The factory record depends on the device's own data, so without the device there is nothing
    // to make it from and the caller gets zeros of the size it asked for.
    if (!sim)
        return QByteArray(size, '\0');
    return ConfigDefaults::make(std::get<2>(key), *sim, std::get<1>(key), size);
}

// What a read shows, as opposed to what is kept: stored() gives the bytes, the clock fields are
// moved on, and a view may then copy in parts of another type's record. The changes are made on a
// copy, so reading does not alter m_records.
QByteArray ConfigService::current(const Key &key, int size, const SimDevice *sim) const
{
    // Accounts are not in m_records; their record is built from the lists on each read, so the
    // clock and view steps do not apply.
    if (sim && DeviceAccounts::isAccountRead(std::get<2>(key)))
        return m_accounts.record(std::get<0>(key), *sim);
    QByteArray record = stored(key, size, sim);
    if (m_records.contains(key)) {
        // The whole seconds since the save plus the offset set for the clock. Saved at 5000 ms and
        // read at 12500 ms with an offset of 60, the clock moves 7 + 60 = 67 seconds.
        const qint64 seconds = (m_since.elapsed() - m_storedAtMs.value(key)) / 1000 + m_clockAheadS;
        ConfigDefaults::runClock(std::get<2>(key), record.data(), size, seconds);
    } else {
        // A record never written is made anew for this read, so no time has passed since it was
        // saved and only the offset counts.
        ConfigDefaults::runClock(std::get<2>(key), record.data(), size, m_clockAheadS);
    }
    ConfigDefaults::View view = nullptr;
    const int source = ConfigDefaults::viewSource(std::get<2>(key), &view);
    // recordSize() gives 0 or less for texts and unknown types, so a source without a fixed size
    // is skipped by the test below.
    const int sourceSize = source < 0 ? 0 : ConfigTypes::recordSize(source);
    if (sim && sourceSize > 0) {
        // The source is read through current() as well, so its own clock and view are applied
        // before it is copied. Views must not form a circle, or this recursion would not end.
        const QByteArray shown = current(keyOf(std::get<0>(key), std::get<1>(key), source), sourceSize, sim);
        view(shown.constData(), sourceSize, record.data(), size);
    }
    return record;
}

int ConfigService::resultFor(int type, bool write) const
{
    // A type with no entry answers Success, which is why setResult() removes the entry for Success
    // instead of storing it.
    return m_results.value({type, write}, Result::Success);
}

void ConfigService::setResult(int type, bool write, int code)
{
    if (code == Result::Success)
        m_results.remove({type, write});
    else
        m_results.insert({type, write}, code);
}

// An empty name drops the forced replies altogether. With a text, get() sends that text as it is,
// and an empty text counts as one; with a null text the normal reply is built and jsonReply() puts
// ret into it.
void ConfigService::forceJsonReply(const QByteArray &name, int ret, const char *text)
{
    if (name.isEmpty())
        m_jsonForced.clear();
    else
        m_jsonForced.insert(name, ForcedJson{text != nullptr, text ? QByteArray(text) : QByteArray(), ret});
}

// Undoes what was forced on the answers and on the clock. Records, accounts and function records
// stay, so this is not a shorter shutdown().
void ConfigService::clearResults()
{
    m_jsonForced.clear();
    m_results.clear();
    m_clockAheadS = 0;
    ConfigDefaults::clearTestStorage();
}

// Puts a record in place without a message and without asking resultFor(). It skips taken(), so
// the whole record is replaced even where a save on one channel would change only a part; the
// effects on other types still run through save().
int ConfigService::seed(int device, int channel, int type, const char *record, int size)
{
    if (const int refused = check(device, channel, type, record, size))
        return refused;
    save(device, channel, type, QByteArray(record, size));
    return Result::Success;
}

// Reads what is kept, without the running clock and without views, so two calls with no save
// between them give the same bytes. get() and getNow() use current() instead.
int ConfigService::peek(int device, int channel, int type, char *record, int size) const
{
    if (const int refused = check(device, channel, type, record, size))
        return refused;
    const SimDevice *sim = m_lib.devices().simFor(device);
    const QByteArray r = sim && DeviceAccounts::isAccountRead(type) ? m_accounts.record(device, *sim)
                                                                     : stored(keyOf(device, channel, type), size, sim);
    std::memcpy(record, r.constData(), size_t(size));
    return Result::Success;
}

QByteArray ConfigService::saved(int device, int channel, int type) const
{
    // Gives an empty array when nothing was written, where stored() would fall back to the factory
    // record.
    return m_records.value(keyOf(device, channel, type));
}

void ConfigService::store(const Key &key, const QByteArray &record)
{
    const auto [device, channel, type] = key;
    // A restore is an action and not a record: it removes kept records, after which stored() falls
    // back to the factory ones. A restore record of the wrong size changes nothing.
    if (type == DeviceConfig_ResumeDefault) {
        // The chosen kinds of settings read as their factory records again
        // (the restore record itself is not kept: its first bytes are what
        // the device can restore).
        // The live view's reset of the whole device restores everything.
        if (record.size() != int(sizeof(tagKestrin_ResumeDefaultConfig)))
            return;
        const bool everything = channel == kWholeDeviceReset || MaintenanceRecords::factoryRestore(record.constData());
        for (auto it = m_records.begin(); it != m_records.end();) {
            const bool restored = std::get<0>(it.key()) == device
                && (everything || MaintenanceRecords::restores(record.constData(), std::get<2>(it.key())));
            // erase() returns the entry after the removed one, so the loop must not step on again
            // in that case. Times left in m_storedAtMs do no harm, because they count only while
            // m_records holds the same key.
            it = restored ? m_records.erase(it) : std::next(it);
        }
        if (everything)
            m_importedConfig.remove(device);
        return;
    }
    // Record and time are set together, since current() works out the record's age from the pair.
    m_records.insert(key, record);
    m_storedAtMs.insert(key, m_since.elapsed());
}

ConfigService::Key ConfigService::keyOf(int device, int channel, int type)
{
    // The type is made common first, because storedChannel() has to be asked about the type the
    // record is kept under. Lookups that skip this function must use a shared type and a stored
    // channel themselves, or they miss the record.
    const int kept = sharedType(type);
    return {device, ConfigDefaults::storedChannel(kept, channel), kept};
}

// Works out what a save leaves on the device. It starts from the record held, or the factory one,
// and lets the type's merge copy in what belongs to the channel. When merge() returns false the
// written record is used whole. The merge gets the channel as sent, not the stored one, since a
// record kept once per device still needs to know which channel was meant.
QByteArray ConfigService::taken(int device, int channel, int type, const QByteArray &written,
                                 const SimDevice *sim) const
{
    QByteArray held = stored(keyOf(device, channel, type), int(written.size()), sim);
    return ConfigDefaults::merge(sharedType(type), channel, written.constData(), held.data(), int(held.size())) ? held
                                                                                                           : written;
}

// Stores a record and then carries its consequences: copies for the channels, then changes to
// other types. The order matters, as the effects read what is held at that moment through
// stored().
void ConfigService::save(int device, int channel, int type, const QByteArray &record)
{
    const Key key = keyOf(device, channel, type);
    store(key, record);
    // The steps below need the device's channel count and factory records. Without the device the
    // record itself is already stored and the rest is left out.
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return;
    const int savedType = std::get<2>(key);
    const int channels = qMin(sim->channelCount(), kMaxChannel + 1);
    // A save on channel -1 of such a type also overwrites each channel's own record. With 4
    // channels that is 0 to 3, so a later read of channel 2 gives the new record and not its older
    // one.
    if (channel == -1 && ConfigDefaults::storage(savedType) == ConfigDefaults::Storage::EveryChannelOnAll) {
        for (int c = 0; c < channels; ++c)
            store({device, c, savedType}, record);
    }
    const QList<ConfigDefaults::EffectEntry> effects = ConfigDefaults::effectsOf(savedType);
    if (effects.isEmpty())
        return;
    // Holds a pointer into record, not a copy, so record must stay alive and unchanged until the
    // loops are done.
    const ConfigDefaults::Change change{*sim, channel, record.constData(), int(record.size()), -1};
    for (const ConfigDefaults::EffectEntry &e : effects) {
        const int size = ConfigTypes::recordSize(e.target);
        if (size <= 0)
            continue; // only records of a fixed size are kept
        const int target = sharedType(e.target);
        // A target kept once per device is visited only as channel -1. A target kept per channel
        // is visited as -1 and then 0 to channels - 1, so 4 channels make 5 visits.
        const int last = ConfigDefaults::storage(target) == ConfigDefaults::Storage::WholeDevice ? -1 : channels - 1;
        for (int c = -1; c <= last; ++c) {
            const Key at{device, c, target};
            // The effect works on a copy of what is held, or of the factory record, and a false
            // return throws the copy away. A target it leaves alone therefore does not turn into a
            // written record.
            QByteArray held = stored(at, size, sim);
            ConfigDefaults::Change here = change;
            here.channel = c;
            if (!e.effect(here, held.data(), size))
                continue;
            // A kept record's clock runs on from when it was saved.
            const bool kept = m_records.contains(at);
            // Read before store(), which overwrites the time with the present one. Without putting
            // the old time back, a change made by another type's save would set the record's clock
            // back to the moment it was saved.
            const qint64 savedAt = m_storedAtMs.value(at);
            // store() and not save(): an effect does not set off the effects of its target, so
            // types that act on each other cannot loop.
            store(at, held);
            if (kept)
                m_storedAtMs.insert(at, savedAt);
        }
    }
}

// The return value says only whether the request was accepted; the outcome comes in the message,
// in d3. The answer task writes through the caller's pointer, so buffer has to stay valid until
// that message has arrived.
int ConfigService::get(int device, int channel, int type, char *buffer, int size, int alarmType)
{
    if (const int refused = check(device, channel, type, buffer, size))
        return refused;
    if (type == DeviceConfig_GET_RESTORE_PWD_INFO)
        return restoreRead(device, channel, buffer);
    m_lib.faults().recordSent(device, "GetDeviceConfig",
                              QStringLiteral("channel=%1;type=%2;subtype=%3;size=%4")
                                  .arg(channel)
                                  .arg(type)
                                  .arg(alarmType)
                                  .arg(size)
                                  .toLatin1());
    m_lib.bus().runAnswer(device, [this, device, channel, type, buffer, size, alarmType](std::optional<int> refusal) {
        Message answer{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfig, device, channel, type,
                       intptr_t(buffer), size, Result::Success};
        auto guard = m_lib.lock();
        const SimDevice *sim = m_lib.devices().simFor(device);
        // The library may have been shut down by the time the task runs. Then no message is sent
        // and the buffer is left alone.
        if (!m_lib.initialized())
            return Messages{};
        // A refusal handed in by the bus goes before the code set for the type. The chosen code is
        // also what a successful read answers with, so it may be a positive value other than the
        // default.
        const int forced = refusal.value_or(resultFor(type, false));
        if (!sim) {
            answer.d3 = Result::Offline;
        } else if (forced <= 0) {
            answer.d3 = forced; // the buffer keeps what it held
        } else if (type == kJsonByName) {
            // The buffer is a request block here, and the reply goes to the separate output buffer
            // it points to.
            auto *request = reinterpret_cast<DeviceJsonConfigRequest *>(buffer);
            const QByteArray name = LocalText::readFieldBytes(request->szName, sizeof request->szName);
            const QByteArray reply = jsonReply(device, *sim, name);
            const auto forced = m_jsonForced.constFind(name);
            if (forced != m_jsonForced.constEnd() && forced->raw && request->pOutBuf && request->nOutLen > 0) {
                // A device that sends what it likes, as far as it fits,
                // without a terminator when it fills the buffer.
                const int n = int(qMin<qsizetype>(forced->text.size(), request->nOutLen));
                // A text of 10 bytes in a buffer of 10 fills it and gets no terminator; in a
                // buffer of 11 the zero fits.
                std::memcpy(request->pOutBuf, forced->text.constData(), size_t(n));
                if (n < request->nOutLen)
                    request->pOutBuf[n] = '\0';
            } else if (!request->pOutBuf || request->nOutLen <= reply.size()) {
                // The size must be greater than the reply's, because the terminator needs a byte:
                // a reply of 20 bytes takes a buffer of at least 21. Nothing is written when it
                // does not fit.
                answer.d3 = Result::InvalidParam;
            } else {
                std::memcpy(request->pOutBuf, reply.constData(), size_t(reply.size()));
                request->pOutBuf[reply.size()] = '\0';
            }
        } else if (type == DeviceConfig_ImportAndExportDeviceConfig || type == DeviceConfig_IPC_LOG_EXPORT
                   || type == DeviceConfig_ExportDeviceConfig) {
            answer.d3 = MaintenanceRecords::answerRead(type, *sim, channel, m_importedConfig.value(device), buffer);
        } else if (type == DeviceConfig_DigitalChannel_SearchDevice) {
            int answered = size;
            // The search reports the size it answered with, which goes out in d2 in place of the
            // request's size. Its own failure code goes before the forced one.
            const int found = NetSearch::answer(m_lib, *sim, alarmType, buffer, size, &answered);
            answer.d2 = answered;
            answer.d3 = found > 0 ? forced : found;
        } else {
            // The whole record, exactly the type's size, before the answer.
            const QByteArray record = current(keyOf(device, channel, type), size, sim);
            std::memcpy(buffer, record.constData(), size_t(size));
            answer.d3 = forced;
        }
        // The encoding record comes with the rates its streams qualify for.
        Messages all{answer};
        // The extra messages are built from the record just copied into the buffer, so they need a
        // successful read, and they follow the answer they belong to.
        if (type == DeviceConfig_EncodeConfig && answer.d3 > 0)
            for (const Message &m : qualifiedRates(device, channel, buffer))
                all.push_back(m);
        return all;
    });
    return Result::Success;
}

// Takes everything it needs from the caller before it returns, then does the save in the answer
// task. Success here means that the request was accepted; the result of the save comes with the
// message.
int ConfigService::set(int device, int channel, int type, const char *record, int size)
{
    if (const int refused = check(device, channel, type, record, size, true))
        return refused;
    if (type == DeviceConfig_SET_RESTORE_PWD_INFO)
        return restoreWrite(device, channel, record);
    // Copied now: the caller may reuse its record as soon as we return.
    const QByteArray copy(record, size);
    // The voice file is read when the upload is asked for.
    QByteArray voice;
    // A failure to read the file is not returned at once. It is kept and becomes the result in the
    // answer, as a device would report it.
    const int voiceRead =
        type == DeviceConfig_SET_FILEDATA ? VoiceFiles::take(m_lib.programFilesFolder(), &voice) : Result::Success;
    QByteArray jsonName, jsonText;
    if (type == kJsonByName) {
        // The copy of the block holds only pointers to the name's input text, so the text is
        // copied separately. It ends at the first zero byte or after nInLen bytes, whichever comes
        // first.
        const auto *request = reinterpret_cast<const DeviceJsonConfigRequest *>(record);
        jsonName = LocalText::readFieldBytes(request->szName, sizeof request->szName);
        if (request->pInData && request->nInLen > 0)
            jsonText = QByteArray(request->pInData, qstrnlen(request->pInData, size_t(request->nInLen)));
    }
    m_lib.faults().recordSent(device, "SetDeviceConfig", copy);
    // record is captured only for its address, which goes back in a by-name answer; the task reads
    // the saved data from copy.
    m_lib.bus().answerLater(device, [this, device, channel, type, record, size, copy, jsonName, jsonText, voice,
                                     voiceRead](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        int result = Result::Success;
        const SimDevice *sim = m_lib.devices().simFor(device);
        const int forced = refusal.value_or(resultFor(type, true));
        if (!sim)
            result = Result::Offline;
        else if (forced <= 0 && forced != kSaveTakesEffectAfterReboot)
            result = forced; // refused: nothing is stored
        else if (type == DeviceConfig_ALARMOUT_INFO && sim->alarmOut == 0)
            result = Result::NotSupported; // nothing to switch
        else if (type == kJsonByName)
            result = jsonSet(device, jsonName, jsonText);
        else if (type == DeviceConfig_SET_FILEDATA) {
            // The branches below follow one rule: a failure of the operation itself is answered as
            // it is, and the forced code stands in only for a success.
            result = voiceRead > 0 ? forced : voiceRead;
            if (result > 0) {
                m_voices.keep(device, channel, voice);
                if (!copy.isEmpty())
                    save(device, channel, type, copy);
            }
        }
        else if (DeviceAccounts::isAccountWrite(type)) {
            // The account lists change here and not through save(), so nothing is added to
            // m_records for these types.
            const int applied = m_accounts.apply(device, *sim, type, copy);
            result = applied > 0 ? forced : applied;
        } else if (type == DeviceConfig_ImportAndExportDeviceConfig || type == DeviceConfig_ImportDeviceConfig) {
            QByteArray configuration;
            result = MaintenanceRecords::takeWrite(type, copy, &configuration);
            if (result > 0) {
                // Kept per device and handed to MaintenanceRecords::answerRead() when the
                // configuration is read back; a full restore drops it.
                m_importedConfig.insert(device, configuration);
                result = forced;
            }
        } else if (type == DeciceConfig_StorageInfo) {
            // A save of the disks is the operation it carries, run on the
            // disks the device holds.
            QByteArray disks = stored(keyOf(device, channel, type), size, sim);
            // The operation runs on a copy of the disks, which is saved only on success, so a
            // refused operation leaves the held record as it was. What is saved is the changed
            // disks, not the record the caller sent.
            result = StorageRecords::applyOperation(*sim, copy, &disks);
            if (result > 0) {
                save(device, channel, type, disks);
                result = forced;
            }
        } else if (NetSide::answersSave(type)) {
            result = forced > 0 ? NetSide::saveAnswer(*sim, type, copy) : forced;
        } else if (type == DeviceConfig_DigitalChannel_SetIP) {
            // The recorder gives the device it found the new address.
            const int moved = NetSearch::readdress(m_lib, *sim, copy);
            // The address is changed first, and the record is kept only if that worked, so a
            // failed move leaves no trace in the records.
            if (moved > 0)
                save(device, channel, type, copy);
            result = moved > 0 ? forced : moved;
        } else {
            // Fetched before save() replaces it, because saveAnswer() is given both the earlier
            // record and the one sent.
            const QByteArray before = stored(keyOf(device, channel, type), size, sim);
            save(device, channel, type, taken(device, channel, type, copy, sim));
            result = NetworkRecord::saveAnswer(type, before, copy, forced);
        }
        // A save carries its result in the place right after the type, where a read has the
        // buffer's address; a read gives its result in d3. That leaves d2 and d3 free for the
        // block and size of a by-name save.
        Message answer{Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfig, device, channel, type, result};
        if (type == kJsonByName) {
            // The requester tells its answers apart by the block it sent.
            answer.d2 = intptr_t(record);
            answer.d3 = size;
        }
        return Messages{answer};
    });
    return Result::Success;
}

// Answers in the call itself, under the lock the caller already holds, and sends no message. A
// positive return means that the buffer was filled; after any other return it is unchanged.
int ConfigService::getNow(int device, int channel, int type, char *buffer, int size)
{
    if (const int refused = check(device, channel, type, buffer, size))
        return refused;
    if (type == kJsonByName || type == DeviceConfig_GET_RESTORE_PWD_INFO)
        return Result::NotSupported;
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return Result::Offline;
    const int forced = resultFor(type, false);
    if (forced <= 0)
        return forced;
    const QByteArray record = current(keyOf(device, channel, type), size, sim);
    std::memcpy(buffer, record.constData(), size_t(size));
    return forced;
}

// The immediate form of set(): what it returns is the outcome of the save, not just its
// acceptance. Ordinary records take the same way through taken() and save(), so channel merges and
// effects apply here too.
int ConfigService::setNow(int device, int channel, int type, const char *record, int size)
{
    if (const int refused = check(device, channel, type, record, size))
        return refused;
    if (type == kJsonByName || type == DeviceConfig_SET_RESTORE_PWD_INFO)
        return Result::NotSupported;
    if (!m_lib.devices().simFor(device))
        return Result::Offline;
    m_lib.faults().recordSent(device, "SetDeviceConfig_V2", QByteArray(record, size));
    const int forced = resultFor(type, true);
    // Only the reboot code passes as a negative result, and it is returned at the end after the
    // record has been stored.
    if (forced <= 0 && forced != kSaveTakesEffectAfterReboot)
        return forced;
    if (DeviceAccounts::isAccountWrite(type)) {
        const int applied = m_accounts.apply(device, *m_lib.devices().simFor(device), type, QByteArray(record, size));
        return applied > 0 ? forced : applied;
    }
    save(device, channel, type, taken(device, channel, type, QByteArray(record, size), m_lib.devices().simFor(device)));
    return forced;
}

// ---------------------------------------------------------------------------
// By function

int ConfigService::checkFunction(int device, int type) const
{
    // Returns 0 to go on, as check() does. The type is looked at before the device, so an unlisted
    // type on an unknown device is NotSupported.
    if (!isFunctionType(type))
        return Result::NotSupported;
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    return 0;
}

namespace {

// A plate camera's area record before anyone set it: widths 160 and 100, the
// middle of the picture as the area, the gate line across its lower part.
QByteArray defaultAreaRecord()
{
    // The braces set the whole record to zero, so fields not named below read as 0.
    tagKestrin_PlateDetectConfig r{};
    tagKestrin_PlateDetectCfg &p = r.stPlateDetectConfig.stPlateParam;
    p.iMaxWidth = 160;
    p.iMinWidth = 100;
    p.astLpRect[0] = tagKestrin_RECT_S{1024, 2048, 6144, 4096};
    p.stGateSplitLine = tagKestrin_LprGateSplitLine{1024, 5120, 7168, 5120};
    return QByteArray(reinterpret_cast<const char *>(&r), int(sizeof r));
}

QByteArray functionSized(int type, const char *param)
{
    // The type decides how many bytes are read, so param must hold that whole record. A null param
    // gives an empty array, which setByFunction() takes as a missing record.
    const int size = kestrinLprFunctionRecordSize(type);
    return param ? QByteArray(param, size) : QByteArray();
}

} // namespace

// Fills the caller's length in full whatever is held: a record of 60 bytes read with a length of
// 100 leaves 40 zero bytes, and a length of 20 gets the first 20. With neither a kept nor a
// default record the result is all zeros.
void ConfigService::copyFunction(const Key &key, char *param, int length) const
{
    const auto held = m_functions.constFind(key);
    const QByteArray r = held != m_functions.cend() ? held.value()
                         : std::get<2>(key) == DeviceConfigByFunction_LPRPlateAreaSet ? defaultAreaRecord()
                                                                                      : QByteArray();
    std::memset(param, 0, size_t(length));
    std::memcpy(param, r.constData(), size_t(qMin<qsizetype>(length, r.size())));
}

int ConfigService::seedFunction(int device, int channel, int type, const char *param, int length)
{
    if (const int refused = checkFunction(device, type))
        return refused;
    if (!param || length <= 0)
        return Result::InvalidParam;
    // A device holds the record its function fixes: the seed is cut or
    // padded to it.
    QByteArray record(param, length);
    record.resize(kestrinLprFunctionRecordSize(type), '\0');
    // Function records have their own container and are keyed by type and channel as given,
    // without the sharing that keyOf() does for configuration records.
    m_functions.insert({device, channel, type}, record);
    return Result::Success;
}

int ConfigService::peekFunction(int device, int channel, int type, char *param, int length) const
{
    if (const int refused = checkFunction(device, type))
        return refused;
    if (!param || length <= 0)
        return Result::InvalidParam;
    copyFunction({device, channel, type}, param, length);
    return Result::Success;
}

// Writes out what the device holds as a row of entries. An entry starts with four 32-bit numbers,
// namely kind, channel, type and byte count, and the bytes follow. The kinds are 0 for records, 1
// for function records, 2 for named texts, 3 for accounts and 4 for plate lists. A device that
// simFor() does not find gives an empty result.
QByteArray ConfigService::dump(int device) const
{
    QByteArray out;
    const auto entry = [&out](int kind, int channel, int type, const QByteArray &bytes) {
        const int32_t head[4] = {kind, channel, type, int32_t(bytes.size())};
        out.append(reinterpret_cast<const char *>(head), int(sizeof head));
        out.append(bytes);
    };
    const SimDevice *sim = m_lib.devices().simFor(device);
    if (!sim)
        return out;
    // Records: those kept that differ from what the device holds before
    // anything is written (a record saved back unchanged is no change).
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        const auto [d, channel, type] = it.key();
        if (d != device)
            continue;
        // The factory record is made in the same size as the kept one, and both go into the entry
        // one after the other. A changed record of 100 bytes gives an entry of 200, with the kept
        // bytes in the first half.
        const QByteArray factory = ConfigDefaults::make(type, *sim, channel, int(it.value().size()));
        if (it.value() != factory)
            entry(0, channel, type, it.value() + factory);
    }
    for (auto it = m_functions.cbegin(); it != m_functions.cend(); ++it) {
        const auto [d, channel, type] = it.key();
        if (d != device)
            continue;
        QByteArray factory(it.value().size(), '\0');
        // Asks under device -1 so that the lookup passes over this device's kept record and gives
        // the default to compare with.
        copyFunction({-1, channel, type}, factory.data(), int(factory.size()));
        if (it.value() != factory)
            entry(1, channel, type, it.value() + factory);
    }
    QList<QByteArray> names;
    for (auto it = m_named.cbegin(); it != m_named.cend(); ++it)
        if (it.key().first == device)
            names << it.key().second;
    // Sorted so that the order of the entries follows the names alone.
    std::sort(names.begin(), names.end());
    // The first zero byte ends the name, and the kept text fills the rest of the byte count.
    for (const QByteArray &name : std::as_const(names))
        entry(2, 0, 0, name + '\0' + m_named.value({device, name}));
    // Written even when no account was changed, and without a factory copy beside it. It also
    // creates the device's account list if nothing had asked for it yet.
    entry(3, -1, 0, m_accounts.record(device, *sim));
    // Starts at -1 to include the lists kept for the whole device. The type place of the entry
    // holds the list number, 0 or 1, and empty lists are left out.
    for (int channel = -1; channel < sim->channelCount(); ++channel)
        for (int list : {0, 1}) {
            const QList<PlateLists::Entry> plates = m_plateLists.list(device, channel, list);
            if (plates.isEmpty())
                continue;
            QByteArray text;
            // One plate is its three fields with a space between them, closed by a zero byte.
            for (const PlateLists::Entry &p : plates)
                text += p.plate + ' ' + p.begin + ' ' + p.end + '\0';
            entry(4, channel, list, text);
        }
    return out;
}

bool ConfigService::lastFunctionRequest(int device, FunctionRequest *request) const
{
    // Gets and sets share one entry per device, so this is the latest of either kind. When there
    // is none, *request is not touched.
    const auto it = m_lastFunction.constFind(device);
    if (it == m_lastFunction.cend())
        return false;
    *request = it.value();
    return true;
}

int ConfigService::getByFunction(int device, int channel, int type, char *param, int subType, int length,
                                 const QByteArray &text)
{
    if (const int refused = checkFunction(device, type))
        return refused;
    // Noted as soon as the request is accepted, before the answer is known, so a request that ends
    // in a refusal is found here too.
    m_lastFunction.insert(device, {false, channel, type, subType, length, param != nullptr, functionSized(type, param), text});
    // The device takes the request now: a list seek's condition and the file
    // an import or export names are what they are at this moment.
    const bool list = type == DeviceConfigByFunction_LPRBlackWhiteList;
    const QByteArray condition = list && param ? QByteArray(param, int(sizeof(tagKestrin_LprBlackWhiteList))) : QByteArray();
    const QString path = LocalText::fromLocal8(text);
    m_lib.bus().answerLater(device, [this, device, channel, type, param, subType, list, condition,
                                     path](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        // The order decides the answer: an absent device first, then the refusal from the bus,
        // then a device without the ability. ScreenDiv needs a decoder and the other types need a
        // plate camera. The codes of setResult() are not consulted for by-function requests.
        const SimDevice *sim = m_lib.devices().simFor(device);
        int result = Result::Success;
        if (!sim)
            result = Result::Offline;
        else if (refusal)
            result = *refusal; // the record stays as it was
        else if (!sim->has(type == DeviceConfigByFunction_ScreenDiv ? QStringLiteral("decoder") : QStringLiteral("lpr")))
            result = Result::NotSupported;
        else if (list)
            result = m_plateLists.run(device, channel, subType, condition, param, path);
        else if (param)
            copyFunction({device, channel, type}, param, kestrinLprFunctionRecordSize(type));
        // A list answer names the request's sub-type where others name the
        // channel.
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigByFunction, device,
                         list ? subType : channel, type, reinterpret_cast<intptr_t>(param), 0, result}};
    });
    return Result::Success;
}

int ConfigService::setByFunction(int device, int channel, int type, const char *param, int subType, int length,
                                 const QByteArray &text)
{
    if (const int refused = checkFunction(device, type))
        return refused;
    // The record is copied now, so the caller may reuse param once the call returns. A null param
    // is still accepted here; the InvalidParam for it comes in the answer.
    const QByteArray copy = functionSized(type, param);
    m_lastFunction.insert(device, {true, channel, type, subType, length, param != nullptr, copy, text});
    m_lib.faults().recordSent(device, "SetDeviceConfigByFunction", copy);
    m_lib.bus().answerLater(device, [this, device, channel, type, copy](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        const SimDevice *sim = m_lib.devices().simFor(device);
        int result = Result::Success;
        if (!sim)
            result = Result::Offline;
        else if (refusal)
            result = *refusal; // nothing is stored
        else if (!sim->has(type == DeviceConfigByFunction_ScreenDiv ? QStringLiteral("decoder") : QStringLiteral("lpr")))
            result = Result::NotSupported;
        else if (copy.isEmpty())
            result = Result::InvalidParam;
        else
            m_functions.insert({device, channel, type}, copy);
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_SetConfigByFunction, device, channel, type, 0, 0,
                         result}};
    });
    return Result::Success;
}

// ---------------------------------------------------------------------------
// Bit rates

int ConfigService::bitRates(int device, int channel, const BitRateRequest &request)
{
    // Only the main and the extra stream have rates, and any other value is refused before the
    // device is looked up.
    const int encodeType = request.stream;
    if (encodeType != StreamType_Main && encodeType != StreamType_Extra)
        return Result::InvalidParam;
    if (!m_lib.devices().exists(device))
        return Result::DeviceNotExist;
    // The device takes the record when asked: later edits of the caller's
    // buffer do not change the answer.
    EncodeBitRates::Request seen{encodeType, request.channelNum, request.values ? request.values[7] : 0,
                                 request.frameChanged};
    EncodeBitRates::log(device, seen);
    const char *function =
        request.frameChanged ? "GetDeviceEncodeConfigBitRateValueByFrameChanged" : "GetDeviceEncodeConfigBitRateValue";
    m_lib.faults().recordSent(device, function,
                              QStringLiteral("channel=%1;stream=%2;element7=%3")
                                  .arg(request.channelNum)
                                  .arg(encodeType)
                                  .arg(seen.element7)
                                  .toLatin1());
    // Worked out during the call, since it reads the caller's record; the task below gets a
    // finished answer and no pointer to the request.
    const EncodeBitRates::Answer answer = EncodeBitRates::next(
        device, encodeType, EncodeBitRates::fromRecord(request.record, request.channelNum, encodeType));
    m_lib.bus().answerLater(device, [this, device, channel, encodeType, answer](std::optional<int> refusal) {
        auto guard = m_lib.lock();
        const bool online = m_lib.devices().simFor(device) != nullptr;
        if (!online || refusal)
            return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigEncodeBitRateValue, device, channel,
                             encodeType, 0, 0, online ? *refusal : Result::Offline}};
        // The message carries only an address, so the list is handed to the bus to keep; a local
        // array would be gone when the message is read. A refused request sends 0 in place of the
        // address.
        const char *list = m_lib.bus().keepBuffer(intList(answer.values.data(), EncodeBitRates::kListLength));
        return Messages{{Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetConfigEncodeBitRateValue, device, channel,
                         encodeType, intptr_t(list), 0, answer.selected}};
    });
    return Result::Success;
}

// Builds one message for the main stream and then one for the extra stream, with the stream number
// in the last place. A read on channel -1 takes its rates from channel 0 of the record, while the
// message still names -1.
Messages ConfigService::qualifiedRates(int device, int channel, const char *record)
{
    Messages out;
    for (int stream : {int(StreamType_Main), int(StreamType_Extra)}) {
        const EncodeBitRates::Answer answer =
            EncodeBitRates::next(device, stream, EncodeBitRates::fromRecord(record, qMax(channel, 0), stream));
        const char *list = m_lib.bus().keepBuffer(intList(answer.values.data(), EncodeBitRates::kListLength));
        out.push_back({Msg_DeviceRemoteConfig, DeviceRemoteConfig_GetQualifiedRate, device, channel, 0, intptr_t(list),
                       0, stream});
    }
    return out;
}

// ---------------------------------------------------------------------------
// By name

QByteArray ConfigService::jsonReply(int device, const SimDevice &sim, const QByteArray &name)
{
    // Starts as a success; the branches add a member named after the request or change the code.
    QJsonObject root{{QStringLiteral("Ret"), kJsonOk}};
    const QString key = QString::fromLatin1(name);
    // Set before the name is looked at, so for a name that no branch knows the 103 written at the
    // end replaces the forced code.
    if (const auto forced = m_jsonForced.constFind(name); forced != m_jsonForced.constEnd() && !forced->raw)
        root.insert(QStringLiteral("Ret"), forced->ret);
    if (name == "SystemInfo") {
        root.insert(key, QJsonObject{{QStringLiteral("DigChannel"), sim.digital}});
    } else if (name == "SystemFunction") {
        root.insert(key, QJsonObject{{QStringLiteral("OtherFunction"),
                                      QJsonObject{{QStringLiteral("SupportAIBox"), sim.has(QStringLiteral("aibox"))}}}});
    } else if (name == "NetLocalSearch") {
        QJsonArray found;
        for (const SimDevice &s : m_lib.catalogue().devices()) {
            // Leaves out devices that are not on the local network, those that are cut off, and
            // the asking device itself, which is recognised by its key.
            if (!s.lan || s.cut || s.key == sim.key)
                continue;
            found.append(QJsonObject{{QStringLiteral("HostIP"), hexAddress(s.address)},
                                     {QStringLiteral("HostName"), s.name},
                                     {QStringLiteral("SN"), s.cloudSn},
                                     {QStringLiteral("MAC"), s.mac},
                                     {QStringLiteral("MonMode"), s.vendor == DeviceVendor_Onvif ? QStringLiteral("UDP")
                                                                                                : QStringLiteral("TCP")},
                                     {QStringLiteral("TCPPort"), s.port}});
        }
        root.insert(key, found);
    } else if (name.startsWith(kAIBoxConnInfo)) {
        const QByteArray kept = m_named.value({device, name});
        // A text never set, or one without a DevInfo object, becomes an empty object at each step,
        // so no separate test is needed. The reply then says Enable false.
        QJsonObject devInfo = QJsonDocument::fromJson(kept).object().value(QStringLiteral("DevInfo")).toObject();
        if (devInfo.isEmpty())
            devInfo.insert(QStringLiteral("Enable"), false);
        root.insert(key, QJsonObject{{QStringLiteral("DevInfo"), devInfo}});
    } else if (name == "NetWork.AIBoxDeviceStatus") {
        QJsonArray status;
        // The place in the array is the channel: entry 3 comes from the text kept under
        // NetWork.AIBoxDeviceConnInfo.[3]. A channel without a kept text still gets an entry, so
        // the places do not shift.
        for (int ch = 0; ch < sim.digital; ++ch) {
            const QByteArray kept = m_named.value({device, kAIBoxConnInfo + QByteArray::number(ch) + ']'});
            const QJsonObject devInfo =
                QJsonDocument::fromJson(kept).object().value(QStringLiteral("DevInfo")).toObject();
            status.append(QJsonObject{{QStringLiteral("Status"), AIBoxStatus::of(m_lib, devInfo)}});
        }
        root.insert(key, status);
    } else {
        root.insert(QStringLiteral("Ret"), kJsonUnknownName);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

int ConfigService::jsonSet(int device, const QByteArray &name, const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // Text that does not parse, or whose top level is not an object, is refused before the name is
    // judged, so bad text under an unsupported name answers InvalidParam and not NotSupported.
    if (name.isEmpty() || error.error != QJsonParseError::NoError || !doc.isObject())
        return Result::InvalidParam;
    if (!name.startsWith(kAIBoxConnInfo))
        return Result::NotSupported;
    // The text is kept as it was sent and replaces the earlier one whole; members missing from the
    // new text are not carried over. jsonReply() parses it again on each read.
    m_named.insert({device, name}, text);
    return Result::Success;
}

} // namespace KestrinSim
