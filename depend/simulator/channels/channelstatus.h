// The state of a simulated recorder's digital channels (configuration type
// 70, also embedded in the encoding record): the catalogue's cameras as the
// recorder sees them, after what its digital channel record (type 63) says.
#pragma once

#include "kestrinclient.h"

namespace KestrinSim {

struct SimDevice;

namespace ChannelStatus {

// The catalogue's view: for each digital channel its name, the camera's
// size as "WxH" for the largest resolution and, while it is connected, for
// the current one, and `connected` or `offline` as its state.
void fromCatalogue(const SimDevice &device, tagKestrin_NetDecorderChnStatusAll &status, const char *connected,
                   const char *offline);

// What the recorder reports while holding `channels`: the catalogue's view,
// with "NoConfig" for a described channel that is disabled or has no remote
// device chosen.
void fill(const SimDevice &device, const tagKestrin_DigitalChannelConfig &channels,
          tagKestrin_NetDecorderChnStatusAll &status);

} // namespace ChannelStatus
} // namespace KestrinSim
