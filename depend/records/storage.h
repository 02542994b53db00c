// Storage records of a device: disks, recording and snapshot settings, and
// where it keeps its own log.
//
// Part of kestrinclient.h, which includes it after its functions: include
// kestrinclient.h.  Its layout rules (sizes and offsets fixed by
// static_asserts) hold here too.
#pragma once

#ifndef KESTRIN_CLIENT_RECORDS
#error "include kestrinclient.h, not its record headers"
#endif

// Where a device keeps its own log (configuration type 340).
struct tagKestrin_LogStorage {
    bool bStorageMemory; // in memory
    bool bStorageFlash;  // also in flash
};
typedef tagKestrin_LogStorage Kestrin_LogStorage;
static_assert(sizeof(tagKestrin_LogStorage) == 2);
static_assert(offsetof(tagKestrin_LogStorage, bStorageFlash) == 1);
