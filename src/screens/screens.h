// The three graphics-mode screens: the base-palette colour picker, the effect previews and
// the palette-table viewer. Each owns the display until the user leaves it and then hands
// back the text screen with the main window shown and the program's colour scheme applied.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "screens/preview_picture.h"
#include "screens/screen_host.h"
#include "toolkit/toolkit.h"
#include "workspace/workspace.h"

namespace tintmill {

// What a screen works with: the emulated PC, the toolkit (whose colour slots the text
// scheme sets and which repaints the windows on the way back), the workspace and the windows.
struct ScreenContext {
  platform::Machine& machine;
  toolkit::Toolkit& kit;
  Workspace& workspace;
  ScreenHost& host;
};

// Lets the user point at a base-palette colour; hands its red, green and blue to the RGB
// selector's scroll bars.
void PickFromBasePalette(const ScreenContext& screen);

// Mode 0 pick-up and radiation suit, 1 damage, 2 invulnerability, on the preview picture.
// A picture that cannot be shown is reported in a message box and the preview does not start.
void ShowPreview(const ScreenContext& screen, std::int16_t mode, const std::string& picturePath = kPreviewPictureName);

// Any palette through any colour map; C copies the palette on show onto the base palette.
void ShowTables(const ScreenContext& screen);

}  // namespace tintmill
