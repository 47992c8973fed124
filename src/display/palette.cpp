/*
 * Writes colours to the DAC through its ports, one entry at a time.
 */
#include "display/display.h"

namespace tintmill {

void SetDac(platform::Machine& machine, std::int16_t index, std::int16_t red, std::int16_t green, std::int16_t blue) {
  machine.Video().OutPort(0x3C8, static_cast<std::uint8_t>(index & 0xFF));
  // The index selects the entry, and the three data writes after it are taken as red, green and
  // blue in turn.
  machine.Video().OutPort(0x3C9, static_cast<std::uint8_t>(red & 0xFF));
  machine.Video().OutPort(0x3C9, static_cast<std::uint8_t>(green & 0xFF));
  machine.Video().OutPort(0x3C9, static_cast<std::uint8_t>(blue & 0xFF));
}

void SetSwatchColours(platform::Machine& machine, const Workspace& ws) {
  for (const ColourRec* rec : {&ws.PickUpColour, &ws.DistanceColour, &ws.RadSuitColour, &ws.LightEnd, &ws.DarkEnd}) {
    // Division brings 255 down to 63, the highest level of a 6-bit DAC channel.
    SetDac(machine, rec->Attr, static_cast<std::int16_t>(rec->Red / 4), static_cast<std::int16_t>(rec->Green / 4),
           static_cast<std::int16_t>(rec->Blue / 4));
  }
}

}  // namespace tintmill
