// Flags of device records.  A record's bool fields are bytes the device
// wrote: any value may stand there, and reading a byte other than 0 or 1 as
// a C++ bool is undefined.  Every flag a device sent is read through
// recordFlag, which takes the byte as it is (anything but 0 is set).
#pragma once

#include <cstring>

inline bool recordFlag(const bool &field)
{
    unsigned char byte = 0;
    std::memcpy(&byte, &field, 1);
    return byte != 0;
}
