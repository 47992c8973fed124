// Whole palettes sent to the DAC as the screens do it: the write index set to 0 once, then
// 768 values (red, green and blue of entries 0 to 255; the DAC advances by itself).
#pragma once

#include <array>

#include "platform/machine.h"
#include "workspace/workspace.h"

namespace tintmill {

using DacTable = std::array<platform::DacEntry, kColours>;

// A palette of 0..255 channels, each sent divided by 4.
void SendPalette(platform::Machine& machine, const Palette& palette);
// Ready 6-bit values, sent as they are.
void SendDacTable(platform::Machine& machine, const DacTable& table);

}  // namespace tintmill
