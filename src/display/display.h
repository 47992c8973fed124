// The program's own display operations: DAC writes, the colour swatches, the text-mode
// colour scheme and font, the swap of the shade glyph, and the way back from a graphics
// screen to the windows.
#pragma once

#include <cstdint>
#include <functional>

#include "display/form_names.h"
#include "platform/machine.h"
#include "toolkit/toolkit.h"
#include "workspace/workspace.h"

namespace tintmill {

// One DAC entry through the ports: index to 0x3C8, then red, green, blue to 0x3C9. The low
// byte of each value is sent (the DAC keeps its low 6 bits).
void SetDac(platform::Machine& machine, std::int16_t index, std::int16_t red, std::int16_t green, std::int16_t blue);

// DAC entry Attr of each of the five settings := its channels \ 4, in the order PickUp,
// Distance, RadSuit, LightEnd, DarkEnd.
void SetSwatchColours(platform::Machine& machine, const Workspace& ws);

// The scheme's eight DAC entries, the toolkit's colour slots, the full font from FontData
// (characters 0..254), then the swatch colours.
void ApplyTextScheme(platform::Machine& machine, toolkit::Toolkit& kit, const Workspace& ws);

// Character 0xB0 (scroll-bar tracks, the desktop) takes the first 16 rows of FontData glyph
// 177 (Swap) or 176 (Restore); then the mouse pointer is shown.
void SwapShadeGlyph(platform::Machine& machine, const Workspace& ws);
void RestoreShadeGlyph(platform::Machine& machine, const Workspace& ws);

// Mouse driver function 1.
void ShowPointer(platform::Machine& machine);

// The common end of every graphics screen: text mode 80, the main window shown again
// (showMainWindow, or by default the loaded form kColourForm), the attribute remap,
// ApplyTextScheme, and the pointer shown twice.
void ReturnToTextScreen(platform::Machine& machine, toolkit::Toolkit& kit, const Workspace& ws,
                        const std::function<void()>& showMainWindow = {});

}  // namespace tintmill
