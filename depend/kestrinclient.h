// Client library interface (placeholder until the records and functions land).
#pragma once
#include <cstdint>
extern "C" int Kestrin_Client_Version();
