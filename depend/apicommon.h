// Shared by the exported functions: argument conversion and the common entry.
#pragma once

#include "simulator/library.h"

#include <QByteArray>

namespace KestrinSim {

// A C string argument as bytes; null reads as empty.
inline QByteArray textArg(const char *text)
{
    return text ? QByteArray(text) : QByteArray();
}

inline Library &lib()
{
    return Library::instance();
}

} // namespace KestrinSim
