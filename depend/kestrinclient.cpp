#include "kestrinclient.h"
extern "C" __attribute__((visibility("default"))) int Kestrin_Client_Version() { return 1; }
