// Test control of the simulated KestrinClient.  Tests and benchmarks steer
// the simulated devices with it; the program never includes it.
//
// Simulated devices are described in the catalogue format (see
// resources/simulator/catalogue.txt): one [section] per device with
// "key = value" lines.  A device is known by its address and port.
//
// Answer tags name what an answer belongs to, for delays, drops and
// refusals: the function name without its "Kestrin_Client_" prefix
// ("StartPreview", "GetChannelName", ...) for the answer of a call of an
// asynchronous entry point (KestrinSim_AsyncEntryPoints), "Connect" for
// every device connect answer (after an add, a login, a reconnect or at user
// login), "Disconnect" for connection losses (with what they end: a
// playback, a talk), "Alarm" for alarms and "Tour" for the streams a tour
// opens.  What a call done at once tells besides its result (a pause, a
// stop, an edit) carries the call's name too.  The reports of one device's
// upgrade in a batch carry "StartDeviceUpgrade"; the end of the run, and
// the report of a device it could not reach, "StartDeviceBatchUpgrade".
#pragma once

#include "kestrinclient.h"

struct KestrinSimFrameStats {
    int64_t framesPainted;
    int64_t framesDropped;
    int32_t panesPlaying;
    int32_t reserved;
};

// Folder that holds the local stores (users, and per user devices and groups).
// Null restores the default, the program folder + "/data".
KESTRIN_API int KestrinSim_SetDataFolder(const char *szPath);

// The file of the key that seals the device passwords of the current data
// folder (it lies outside that folder); local 8-bit text, terminated.
KESTRIN_API int KestrinSim_GetKeyFile(char *szPath, int nSize);

// Replaces the simulated devices with those of a catalogue file; returns the
// number of devices read, or -1 when the file cannot be read.
KESTRIN_API int KestrinSim_LoadCatalogue(const char *szPath);
// Adds devices given as catalogue text; returns the number added.
KESTRIN_API int KestrinSim_AddDevices(const char *szCatalogueText);
// Takes a simulated device away; logged-in devices lose their connection
// (see KestrinSim_CutConnection).
KESTRIN_API int KestrinSim_RemoveDevice(const char *szAddress, int nPort);
KESTRIN_API int KestrinSim_ClearDevices();

KESTRIN_API int KestrinSim_SetCapabilities(int nVendorCap, int nPlatformCap);

// The next `nTimes` calls of `szFunction` (name without prefix) return
// `nCode` without doing anything; nTimes -1 keeps it until cleared, 0 clears.
KESTRIN_API int KestrinSim_ForceResult(const char *szFunction, int nCode, int nTimes);
// Answers with this tag arrive `nMs` later than usual (0 restores).
KESTRIN_API int KestrinSim_SetAnswerDelay(const char *szTag, int nMs);
// The next `nCount` answers with this tag are never sent.
KESTRIN_API int KestrinSim_DropAnswers(const char *szTag, int nCount);
// Writes answered with this tag ("SetDeviceConfig",
// "SetDeviceConfigByFunction"): once nAnswers more of them have been
// answered as usual, every later one is refused in its answer with nCode
// and stores nothing, as a device that turned them down would; nCode 0
// clears.  A write's result is made when its answer is sent, so the writes
// refused are those answered after the ones let through, whenever they were
// sent.  Works for any tag as KestrinSim_RefuseAnswers does.  Cleared by
// KestrinSim_Reset.
KESTRIN_API int KestrinSim_RefuseWritesAfter(const char *szTag, int nAnswers, int nCode);
// The next nTimes answers with this tag (an asynchronous entry point's name;
// nTimes -1: every one until cleared, 0 clears) carry nCode, a failure (0
// or below, not -100), as their result, as from a device that turned the
// request down: it does nothing and stores nothing.  The code goes where the
// answer keeps its result (p3 of a device event, the result word of a
// configuration answer, a download's end state, the stop report's d1 of a
// playback); answers without one fail as they can (a capture names no
// picture, a bit-rate answer carries no list and the code in d3).  A
// refused record search ends with the code in place of its end mark, a
// device log page with one report carrying the code and no entry, a log
// export with the code as its count and then its end (-200), an upgrade
// with one failed report carrying the code, a batch upgrade with its end
// report so.  A call's refusal is taken when the device acts on it and
// holds for all its answers.  Shares the tag's setting with
// KestrinSim_RefuseWritesAfter (the later call wins).  -1 for a tag that is
// no asynchronous entry point or a code that is a success.  Cleared by
// KestrinSim_Reset.
KESTRIN_API int KestrinSim_RefuseAnswers(const char *szTag, int nCode, int nTimes);

// The library's asynchronous entry points: the functions whose outcome
// comes after the call returned, through the message callback or a
// per-purpose callback.  Names without the prefix, one a line.  Copies at
// most nSize - 1 bytes and a terminating zero; returns the whole length.
KESTRIN_API int KestrinSim_AsyncEntryPoints(char *szNames, int nSize);

// Which end the calls of an asynchronous entry point met since the counts
// were last cleared.  Every call counts in `called` and in at most one
// other field: refused at once by its immediate result (below 0, or 0, a
// forced result too), or by its final answer (the end of a search, a
// download or an upgrade; the call's one answer else): answered with a
// success, refused in its answer, kept (the answer dropped by
// KestrinSim_DropAnswers) or late (delayed by KestrinSim_SetAnswerDelay and
// sent, whatever it carried).  A call still waiting for its answer, or one
// whose answer was ended otherwise (a download stopped), counts only as
// called.  Counted for the whole run: KestrinSim_Reset keeps them (a walk
// that resets the world between its steps keeps its tally);
// KestrinSim_ClearEntryFates clears them.  -1 for a name that is no
// asynchronous entry point.
struct KestrinSimEntryFates {
    int32_t called;
    int32_t answered;
    int32_t refusedNegative;
    int32_t refusedZero;
    int32_t refusedInAnswer;
    int32_t kept;
    int32_t late;
    int32_t reserved;
};
KESTRIN_API int KestrinSim_GetEntryFates(const char *szFunction, KestrinSimEntryFates *pFates);
KESTRIN_API int KestrinSim_ClearEntryFates();

// Time a device takes to answer anything, 20 ms by default.
KESTRIN_API int KestrinSim_SetLatency(int nMs);
// Rounds of the slow hash of the local users' passwords made from now on
// (at most the shipped figure; 0 or less restores it).  For test programs,
// which make hundreds of user stores anew and do not look at the hash's
// strength; a hash keeps the rounds it was made with, so a login checks it
// whatever the figure is now.  Not cleared by KestrinSim_Reset.
KESTRIN_API int KestrinSim_SetPasswordHashRounds(int nRounds);

// A device reports an alarm: class 8 with the alarm type, channel, time
// (seconds since 1970; 0 = now) and state word.  -3 when it is offline.
KESTRIN_API int KestrinSim_RaiseAlarm(long lDeviceID, int nChannel, int nAlarmType, int nState, int64_t tTime);

// Sets entry nChannel (0-63) of a device's status summary record states
// (0 not recording, 1 or more recording); it stays through the summary's
// refreshes until KestrinSim_Reset or the device goes.  -2 for an unknown
// device, -1 for a channel out of range.
KESTRIN_API int KestrinSim_SetChannelRecordState(long lDeviceID, int nChannel, int nState);

// The logged-in user reports this account type (1: a cloud account, whose
// server is not simulated); -1 restores the user's own.
KESTRIN_API int KestrinSim_SetLoginedAccountType(int nAccountType);

// LAN searches listen for nMs instead of their time-out (-1 restores).
KESTRIN_API int KestrinSim_SetSearchWait(int nMs);

// Cuts or restores the network path to a simulated device.  Devices logged in
// to it lose their connection; after a restore they log in again by themselves.
// A lost connection ends what it carried, as a real device's does (so does
// any other drop: a logout, a reboot, a changed address): each playback from
// the device stops with its stop report (class 3 event 15, p3 1) carrying
// the result -3 in d1, then its close (event 9); a talk to it ends with its
// stop (class 1 event 6) carrying -3 in p3.  Live streams close as before
// and come back with the device.
KESTRIN_API int KestrinSim_CutConnection(const char *szAddress, int nPort);
KESTRIN_API int KestrinSim_RestoreConnection(const char *szAddress, int nPort);

// The last request sent to a device: the function name and what it carried
// (for a login "user=...;password=...", for a preview "channel=..;stream=..",
// for a record the record's bytes).  Returns the payload size, -2 when nothing
// was sent to that device.
KESTRIN_API int KestrinSim_LastSent(long lDeviceID, char *szFunction, int nFunctionSize, char *pData, int nDataSize);

// What the library knows of one window: the native handle it was last
// registered with, the type given then, how many times CreatePlayWindow named
// it, whether its rendering is on, whether a live stream is open in it and
// the part of the picture a digital zoom shows (corners in the 0..8192 space,
// all 0 while the whole picture shows).  Returns 1, -2 for a window never
// registered, -1 without a record.
struct KestrinSimWindowInfo {
    intptr_t handle;
    int32_t type;
    int32_t registrations;
    int32_t rendering;
    int32_t playing;
    int32_t zoomLeft;
    int32_t zoomTop;
    int32_t zoomRight;
    int32_t zoomBottom;
};
KESTRIN_API int KestrinSim_GetWindowInfo(int nWndNo, KestrinSimWindowInfo *pInfo);

// The user value of the draw callback registered for windows nIndex x 64 to
// nIndex x 64 + 63; null while none is registered.
KESTRIN_API void *KestrinSim_GetDrawCallbackUser(int nIndex);

// The calls that named a library window, in order, one line each:
// "create type=<t>" (CreatePlayWindow), "start device=<id>;channel=<c>;stream=<s>"
// (StartPreview) and "stop source=<s>" (StopPreviewByWnd), also calls the
// library refused; each window keeps its last 16 KiB.  Copies at most nSize - 1
// bytes and a terminating zero;
// returns the whole log's length.  Cleared by KestrinSim_Reset.
KESTRIN_API int KestrinSim_WindowCalls(int nWndNo, char *szLog, int nSize);
// Forgets the log of one window, or of all with nWndNo -1.
KESTRIN_API int KestrinSim_ClearWindowCalls(int nWndNo);

// Frame counts of one window, or of all windows with nWndNo -1.
KESTRIN_API int KestrinSim_GetFrameStats(int nWndNo, KestrinSimFrameStats *pStats);

// Frame-to-screen latency over all windows: from the moment a frame falls
// due in the library to its painting in the pane, in microseconds, since the
// last KestrinSim_ResetFrameLatency (or since the panes started).
struct KestrinSimFrameLatency {
    int64_t samples;
    int32_t p50Us;
    int32_t p99Us;
    int32_t maxUs;
    int32_t reserved;
};
KESTRIN_API int KestrinSim_GetFrameLatency(KestrinSimFrameLatency *pLatency);
KESTRIN_API int KestrinSim_ResetFrameLatency();

// Posts a message through the program's message callback on the library's
// answer thread, as a device would send it.  With `data` the library keeps a
// copy alive and passes its address as d1; without, d1 is `dataSize` itself.
KESTRIN_API int KestrinSim_InjectMessage(int nType, int nEvent, int p1, int p2, int p3, const void *data, int dataSize,
                                         intptr_t d2, intptr_t d3);

// How fast simulated time runs.  Values of 0 or below leave a setting as it
// is, except tourStepMs, where 0 means each tour's own stay time.
struct KestrinSimPace {
    int32_t playbackFactor; // play time per real time at normal speed (1)
    int32_t downloadMs;     // one whole download (2000)
    int32_t bootMs;         // a reboot, disconnect to reconnect (2000)
    int32_t upgradeStepMs;  // between two upgrade reports (150)
    int32_t tourStepMs;     // between tour steps (0)
    int32_t audioFactor;    // microphone time per real time (1)
};
KESTRIN_API int KestrinSim_SetPace(const KestrinSimPace *pPace);
KESTRIN_API int KestrinSim_GetPace(KestrinSimPace *pPace);

// The update server offers this version (null version: nothing newer).
KESTRIN_API int KestrinSim_OfferAppUpdate(const char *szVersion, const char *szDownloadPath, const char *szTip);

// A device channel holds exactly these records (nCount -1: the generated ones
// again).  Needs a logged-in library.
KESTRIN_API int KestrinSim_SetDeviceRecords(long lDeviceID, int nChannel, const tagKestrin_RecordInfo *pRecords,
                                            int nCount);

// Downloads fail once their progress reaches this many thousandths (-1: never).
KESTRIN_API int KestrinSim_FailDownloadsAt(int nPermille);

// Configuration records of the devices.  Every read (nWrite 0) or write
// (nWrite 1) of a type answers with nCode from now on (1 restores success):
// a failed read leaves the caller's buffer alone, a failed write stores
// nothing, -100 stores and answers -100.  Cleared by KestrinSim_Reset.
KESTRIN_API int KestrinSim_SetConfigResult(int nConfigType, int nWrite, int nCode);
// Reads by name (configuration type 355) of szName answer with "Ret" nRet
// from now on, or, when pText is not null, with pText as it is (as far as it
// fits the reply buffer, without a terminator when it fills it).  A null
// szName clears every forced reply; KestrinSim_Reset clears them too.
KESTRIN_API int KestrinSim_ForceJsonReply(const char *szName, int nRet, const char *pText);
// Puts a record on a device channel as if it had been saved there, or reads
// what the device holds (its default record when nothing was saved).  The
// size must be the type's; a logged-in library is needed.  Both keep to how
// the device keeps the type (a whole-device type is one record whatever the
// channel; a type saved on every channel by channel -1 is seeded on each of
// them by channel -1), and a seed changes other types as a save would.
KESTRIN_API int KestrinSim_SeedConfigRecord(long lDeviceID, int nChannel, int nConfigType, const char *pRecord,
                                            int nSize);
KESTRIN_API int KestrinSim_ReadConfigRecord(long lDeviceID, int nChannel, int nConfigType, char *pRecord, int nSize);
// For tests only, above what the simulation registers for the type: how a
// device keeps the records of nConfigType from now on.  nStorage 0: one
// record per channel, -1 being a record of its own; 1: one record for the
// whole device, whatever the channel; 2: one per channel, and a save on
// channel -1 is saved on every channel too.  Cleared by KestrinSim_Reset and
// Kestrin_Client_UnInit.
KESTRIN_API int KestrinSim_SetConfigStorage(int nConfigType, int nStorage);
// For tests only: from now on a save (or seed) of nSourceType on a device
// channel writes nBytes of the saved record from nSourceOffset into the
// record of nTargetType at nTargetOffset on the same channel (into the one
// record of a whole-device target); nSourceOffset -1 writes zeros.  Both
// types must fix a record size that holds the bytes.  Cleared like
// KestrinSim_SetConfigStorage.
KESTRIN_API int KestrinSim_SetConfigEffect(int nSourceType, int nTargetType, int nSourceOffset, int nTargetOffset,
                                           int nBytes);
// Records by function (Get/SetDeviceConfigByFunction): puts one on a device
// channel as if it had been set there (nLength bytes), or reads what the
// device holds as a read by function gets it (nLength bytes: the record,
// then zeros).  A logged-in library is needed.
KESTRIN_API int KestrinSim_SeedFunctionRecord(long lDeviceID, int nChannel, int nType, const char *pParam,
                                              int nLength);
KESTRIN_API int KestrinSim_ReadFunctionRecord(long lDeviceID, int nChannel, int nType, char *pParam, int nLength);
// Everything a device holds of its configuration that is not its factory
// state, in one block: the records of every type and channel (as kept, so
// a record saved back unchanged is not in it), the records by function, the
// texts saved by name, its user accounts and its plate lists.  Entries in a
// fixed order, each four ints (kind, channel, type, size) and then `size`
// bytes; kind 0 a record, 1 a record by function (each as held, then the
// factory record it differs from, of the same size), 2 a text by name (the name,
// a zero, the text), 3 the account record, 4 a plate list (type: the list;
// the plates, a zero after each).  Copies at most nSize bytes; returns the
// whole block's size, -2 for a device that is not logged in.
KESTRIN_API int KestrinSim_DumpDeviceRecords(long lDeviceID, char *pData, int nSize);
// The last request by function a device was sent (read or write): its
// channel, function, sub-type and length argument, the text pParam1 named
// (nTextSize bytes, terminated) and the record the caller passed, as it was
// when sent (nDataSize bytes, then zeros).  Returns 1 when the request
// carried a record, 0 when its pParam was null, -1 when none was sent.
KESTRIN_API int KestrinSim_LastFunctionRequest(long lDeviceID, int *pbWrite, int *pnChannel, int *pnType,
                                               int *pnSubType, int *pnLength, char *pText, int nTextSize,
                                               char *pData, int nDataSize);
// The black (nList 1) or white (0) plate list of a plate camera's channel,
// as entries of 68 bytes (tagKestrin_LprBlackWhiteList): sets the list to
// nCount entries, or reads at most nMax of them; returns the count (-1 on
// bad arguments).
KESTRIN_API int KestrinSim_SeedPlateList(long lDeviceID, int nChannel, int nList, const char *pEntries, int nCount);
KESTRIN_API int KestrinSim_ReadPlateList(long lDeviceID, int nChannel, int nList, char *pEntries, int nMax);
// Device clocks (the time in the general settings record) run nSeconds
// further ahead than the time that really passed; cleared by KestrinSim_Reset.
KESTRIN_API int KestrinSim_AdvanceDeviceClocks(int nSeconds);
// The record size a type fixes: 0 for a text of any length, -1 for a number
// that is no configuration type, -2 for a type no device carries out.
KESTRIN_API int KestrinSim_ConfigRecordSize(int nConfigType);

// Waits until every answer queued so far has been delivered (or the time is
// up); 1 when idle.
KESTRIN_API int KestrinSim_WaitIdle(int nTimeoutMs);

// The arguments of the last AddDeviceByIP call as
// "address=..;channels=..;deviceType=..;addType=..": the number of bytes
// written (without the terminating zero).
KESTRIN_API int KestrinSim_LastAddByAddress(char *szArgs, int nSize);

// The bit-rate requests a device received, oldest first, four ints each:
// stream (0 main, 1 extra), the channel asked about (nChannelNum), element 7
// of the caller's value buffer, and 1 for the frame-change form, else 0.
// Writes at most nMaxRequests and returns how many the device received.
KESTRIN_API int KestrinSim_BitRateRequests(long lDeviceID, int *pEntries, int nMaxRequests);
// The next bit-rate answer of a device for a stream (a request's answer or
// the qualified rates after a read of the encoding record) carries these
// nCount values (at most 6) and selects nSelect, in place of the rates the
// device would compute; queued answers are taken in order.
KESTRIN_API int KestrinSim_QueueBitRates(long lDeviceID, int nStream, const int *pValues, int nCount, int nSelect);
// The folder where the library looks for the files the program leaves it
// (the custom alarm voice "customAlarmVoice.pcm"); null restores the
// program folder.  KestrinSim_Reset restores it too.
KESTRIN_API int KestrinSim_SetProgramFolder(const char *szPath);

// A local talk port (Kestrin_Client_OpenTalk): whether it is open, the
// frames and bytes played on it since it was last opened, and up to nSize of
// those bytes into pData (may be null).  Returns the bytes copied, -2 for a
// port never opened, -1 without pInfo.
struct KestrinSimTalkPort {
    int32_t open;
    int32_t frames;
    int64_t bytes;
};
KESTRIN_API int KestrinSim_GetTalkPort(int nPort, KestrinSimTalkPort *pInfo, char *pData, int nSize);

// The custom alarm voice a device channel was last given (configuration
// type 346): its size, with up to nSize bytes copied into pData (may be
// null); -2 when the channel holds none.
KESTRIN_API int KestrinSim_ReadVoice(long lDeviceID, int nChannel, char *pData, int nSize);

// Back to the defaults: forced results, delays, drops and latency cleared,
// capabilities and catalogue as shipped, data folder default.
KESTRIN_API int KestrinSim_Reset();
