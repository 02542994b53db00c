// Test control of the simulated KestrinClient's local store files.  Not
// included by kestrinsim.h: include this header where the files are read.
//
// The library writes its larger stores (the device list, the client's own
// settings) off the caller's thread, a burst of changes as one write; its
// answers always show every change at once.  A test that reads the files
// themselves waits for them first.
#pragma once

#include "kestrinclient.h"

// Waits until every change made so far is written to its file: 1, or -1
// when the last write of a file failed.
KESTRIN_API int KestrinSim_FlushStores();
