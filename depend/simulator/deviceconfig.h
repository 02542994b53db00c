// Configuration records of the devices, kept per device, channel and type
// for the run (per channel or once per device, as the type's storage in
// configdefaults.h says), and the requests that travel with them: by
// function, by name (JSON), bit-rate tables and the manual alarm output.
// Reads answer later: the record is written whole into the caller's buffer,
// then the answer names it.  Writes copy the record when called.
#pragma once

#include "deviceaccounts.h"
#include "kestrinclient.h"
#include "messagebus.h"
#include "passwordrestore.h"
#include "alarms/voicefile.h"
#include "lpr/platelists.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QString>
#include <tuple>

namespace KestrinSim {

class Library;
struct SimDevice;

class ConfigService
{
public:
    explicit ConfigService(Library &lib);

    int get(int device, int channel, int type, char *buffer, int size, int alarmType);
    int set(int device, int channel, int type, const char *record, int size);
    // The same, done before returning (no answer message).
    int getNow(int device, int channel, int type, char *buffer, int size);
    int setNow(int device, int channel, int type, const char *record, int size);

    // Records by function are sized by their function, whatever length the
    // caller passes; `text` is what pParam1 named (function 7: a file path).
    int getByFunction(int device, int channel, int type, char *param, int subType, int length, const QByteArray &text);
    int setByFunction(int device, int channel, int type, const char *param, int subType, int length,
                      const QByteArray &text);
    // Test control: the last request by function a device was sent, read or
    // write, as it was when it was made.
    struct FunctionRequest {
        bool write = false;
        int channel = 0;
        int type = 0;
        int subType = 0;
        int length = 0;
        bool hasParam = false;
        QByteArray param; // the record the caller passed, function-sized
        QByteArray text;
    };
    bool lastFunctionRequest(int device, FunctionRequest *request) const;
    PlateLists &plateLists() { return m_plateLists; }

    // A request for recommended bit rates: the caller's encoding record (read
    // during the call), the channel it is about, the stream (0 main, 1
    // extra), the caller's 32-int buffer and whether the frame rate changed.
    struct BitRateRequest {
        const char *record = nullptr;
        int channelNum = 0;
        int stream = 0;
        const int *values = nullptr;
        bool frameChanged = false;
    };
    int bitRates(int device, int channel, const BitRateRequest &request);

    // Test control: the result every read (write false) or write (true) of a
    // type answers with; 1 restores plain success.  A failed read leaves the
    // caller's buffer alone, a failed write stores nothing, and -100 (saved,
    // takes effect after a reboot) stores like a success.
    void setResult(int type, bool write, int code);
    void clearResults();
    // Test control: reads of a name answer with "Ret" `ret`, or, with a
    // text, that text as it is; an empty name clears every forced reply.
    void forceJsonReply(const QByteArray &name, int ret, const char *text);
    // Test control: puts a record on a device as if it had been saved there,
    // and reads what the device holds (its default record when nothing was
    // saved).  The size must be the type's.
    // Both keep to the type's storage, and a seed sets off the effects of a
    // save.
    int seed(int device, int channel, int type, const char *record, int size);
    int peek(int device, int channel, int type, char *record, int size) const;
    // The record of a type a device holds because it was saved there, or
    // nothing when it still holds its factory record.
    QByteArray saved(int device, int channel, int type) const;
    // Test control: what the device holds that is not its factory state,
    // as KestrinSim_DumpDeviceRecords gives it.
    QByteArray dump(int device) const;
    // Test control: the same for records by function.  A read fills `length`
    // bytes: the record as held, then zeros.
    int seedFunction(int device, int channel, int type, const char *param, int length);
    int peekFunction(int device, int channel, int type, char *param, int length) const;
    // Test control: device clocks run this many seconds ahead of the time
    // that really passed since their records were written.
    void advanceClocks(int seconds) { m_clockAheadS += seconds; }
    // The custom alarm voices the devices were given.
    const VoiceFiles &voices() const { return m_voices; }

    // Buffers of the program named by handle in records (the password
    // reset's request texts and answers).  They stay bound across Init and
    // UnInit: the program owns them and releases them.
    uint32_t bindBuffer(char *buffer, int size);
    int releaseBuffer(uint32_t handle);

    void shutdown();

private:
    using Key = std::tuple<int, int, int>; // device, channel, type

    // The qualified-rate answers of both streams that follow a read of the
    // encoding record.
    Messages qualifiedRates(int device, int channel, const char *record);
    // Checks a request; 0 when it may go on.
    int check(int device, int channel, int type, const void *buffer, int size, bool write = false) const;
    // Where a record of `type` asked for on `channel` is kept: its type's
    // storage decides the channel.
    static Key keyOf(int device, int channel, int type);
    QByteArray stored(const Key &key, int size, const SimDevice *sim) const;
    // What a read answers: the stored record with its clock run on.
    QByteArray current(const Key &key, int size, const SimDevice *sim) const;
    int resultFor(int type, bool write) const;
    void store(const Key &key, const QByteArray &record);
    // What a device keeps of a record written to it: the record, or what
    // the type's merge makes of it and the held one.
    QByteArray taken(int device, int channel, int type, const QByteArray &written, const SimDevice *sim) const;
    // A record saved on a device channel: stored as its type's storage
    // says, then the effects it has on other types.
    void save(int device, int channel, int type, const QByteArray &record);
    // Checks a request by function; 0 when it may go on.
    int checkFunction(int device, int type) const;
    // Fills `length` bytes of `param` with the record kept under `key`.
    void copyFunction(const Key &key, char *param, int length) const;
    // The reply to a by-name read.
    QByteArray jsonReply(int device, const SimDevice &sim, const QByteArray &name);
    int jsonSet(int device, const QByteArray &name, const QByteArray &text);
    // The password reset (types 351 and 352): the device is reached by the
    // address in the record, logged in or not.
    int restoreRead(int device, int channel, char *record);
    int restoreWrite(int device, int channel, const char *record);

    Library &m_lib;
    QMap<Key, QByteArray> m_records;
    mutable DeviceAccounts m_accounts; // made on a device's first account request
    QMap<Key, qint64> m_storedAtMs; // on m_since
    QElapsedTimer m_since;
    qint64 m_clockAheadS = 0;
    QMap<Key, QByteArray> m_functions;
    QHash<int, FunctionRequest> m_lastFunction; // device ->
    PlateLists m_plateLists;
    QHash<QPair<int, QByteArray>, QByteArray> m_named; // device, name -> JSON text
    QHash<QPair<int, bool>, int> m_results;            // type, write -> result
    struct ForcedJson {
        bool raw = false;
        QByteArray text;
        int ret = 0;
    };
    QHash<QByteArray, ForcedJson> m_jsonForced; // name -> forced reply
    QHash<int, QByteArray> m_importedConfig;           // device -> configuration imported into it
    struct BoundBuffer {
        char *data = nullptr;
        int size = 0;
    };
    QHash<uint32_t, BoundBuffer> m_bound;
    uint32_t m_nextBound = 1;
    PasswordRestore m_restore;
    VoiceFiles m_voices;
};

} // namespace KestrinSim
