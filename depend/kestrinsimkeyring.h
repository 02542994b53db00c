// Test control of the keyring the simulated KestrinClient keeps the key of
// its sealed device passwords in.  Not included by kestrinsim.h: include
// this header where the keyring is steered.
#pragma once

#include "kestrinclient.h"

enum KestrinSimKeyring {
    KestrinSimKeyring_Default = 0, // the desktop's; none while ZORVIK_TESTING is set
    KestrinSimKeyring_Desktop = 1,
    KestrinSimKeyring_None = 2,     // no keyring answers: the key lies in a file
    KestrinSimKeyring_InMemory = 3, // a keyring kept in the library's memory
};
// The in-memory keyring keeps its entries while another keyring is chosen;
// KestrinSim_Reset empties it and chooses the default again.

// The keyring used from now on; the key is looked for again at its next use.
KESTRIN_API int KestrinSim_SetKeyring(int nKeyring);

// The secret the in-memory keyring keeps for the current data folder: its
// size (copied into pData up to nSize bytes), 0 when there is none, -1 when
// another keyring is in use.
KESTRIN_API int KestrinSim_GetKeyringSecret(char *pData, int nSize);
