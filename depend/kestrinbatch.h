// Batches of changes to the logged-in user's device list.  Not included by
// kestrinclient.h: include this header where a batch is made.
//
// Between Kestrin_Client_BeginDeviceBatch and Kestrin_Client_EndDeviceBatch
// every call works as it does outside a batch (checks, answers, device
// events), but the device list is written to disk once, when the outermost
// batch ends, instead of once a change.  A batch still open when the user
// logs out or the library ends is written then.  Batches nest.
#pragma once

#include "kestrinclient.h"

// 1, or -8 when no user is logged in.
KESTRIN_API int KESTRIN_CALL Kestrin_Client_BeginDeviceBatch();
// 1 (also when no batch was open).
KESTRIN_API int KESTRIN_CALL Kestrin_Client_EndDeviceBatch();
