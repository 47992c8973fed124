/*
 * Streams 256 colours through the DAC's two ports, relying on its automatic index advance.
 */
#include "screens/dac_stream.h"

namespace tintmill {
namespace {

constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;

}  // namespace

void SendPalette(platform::Machine& machine, const Palette& palette) {
  machine.Video().OutPort(kDacWriteIndex, 0);
  for (const Rgb& colour : palette)
    for (const std::uint8_t channel : colour) machine.Video().OutPort(kDacData, DacValue(channel));
}

void SendDacTable(platform::Machine& machine, const DacTable& table) {
  machine.Video().OutPort(kDacWriteIndex, 0);
  for (const platform::DacEntry& entry : table) {
    // The data port tells channels apart only by arrival order, so a skipped or swapped write
    // would put wrong values in the entries.
    machine.Video().OutPort(kDacData, entry.red);
    machine.Video().OutPort(kDacData, entry.green);
    machine.Video().OutPort(kDacData, entry.blue);
  }
}

}  // namespace tintmill
