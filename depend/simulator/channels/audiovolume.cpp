// The audio volume record of a channel (the live pages' types 504-507, kept
// as one): a device with an audio path takes a volume, every input at half
// scale from the factory; a device without one says it takes none.
#include "../catalogue.h"
#include "../configdefaults.h"
#include "kestrinclient.h"

#include <cstring>

namespace KestrinSim {
namespace {

constexpr int kFactoryVolume = 50;

void volumeDefaults(const SimDevice &device, int, char *record, int size)
{
    if (size < int(sizeof(tagKestrin_ALL_Volume)))
        return;
    if (!device.has(QStringLiteral("audio")) && !device.has(QStringLiteral("talk")))
        return;
    tagKestrin_ALL_Volume volume{};
    volume.bSupport = true;
    for (tagKestrin_Volume &input : volume.vVolume) {
        std::strncpy(input.sAudioMode, "LineIn", sizeof input.sAudioMode - 1);
        input.nLeftVolume = kFactoryVolume;
        input.nRightVolume = kFactoryVolume;
    }
    std::memcpy(record, &volume, sizeof volume);
}

} // namespace

KESTRIN_SIM_DEFAULT_RECORD(DeviceConfig_Volume1, volumeDefaults)

} // namespace KestrinSim
