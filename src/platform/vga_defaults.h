// What the VGA BIOS loads on a mode set: attribute registers and DAC contents.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine.h"

namespace tintmill::platform {

using DacTable = std::array<DacEntry, 256>;

// Mode 3: the EGA-compatible attribute palette 0,1,2,3,4,5,0x14,7,0x38..0x3F.
const std::array<std::uint8_t, 16>& TextModeAttributeRegisters();
// Mode 3: the 64 EGA colours in entries 0..63 (bit 0/3 blue, 1/4 green, 2/5 red at
// 2/3 and 1/3 intensity); the BIOS clears entries 64..255 to black.
const DacTable& TextModeDac();
// Mode 13h: 16 CGA colours, 16 grey levels, nine hue rings of 24, then 8 black entries.
const DacTable& GraphicsModeDac();

}  // namespace tintmill::platform
