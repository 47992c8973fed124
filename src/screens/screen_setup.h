// Steps the graphics screens share: the base palette written entry by entry, mouse driver
// calls, the return to the text screen, and the waiter named while a screen waits.
#pragma once

#include <string>

#include "platform/machine.h"
#include "screens/screens.h"

namespace tintmill {

// A base colour as DAC values (each channel divided by 4).
platform::DacEntry BaseDacEntry(const PalEntry& colour);

// SetDac for entries 0 to 255 with the base palette's colours divided by 4.
void SetBasePaletteDac(platform::Machine& machine, const BasePalette& base);

// Esc, or the window's close request: a screen leaves its loop as on Esc and keeps the request
// for the windows, which end the program once the text screen is back.
bool WantsToLeave(const platform::Machine& machine, const std::string& key);

// The program's text-mode colour scheme, font and swatches.
void ApplyScheme(const ScreenContext& screen);

// The common end of the previews and the viewer: text mode, the main window shown again,
// attribute remap, colour scheme, pointer shown twice.
void ReturnToText(const ScreenContext& screen);

// Names the screen as the one waiting for input while it runs, and restores the previous
// name when the screen ends.
class WaiterScope {
 public:
  WaiterScope(platform::Machine& machine, std::string who);
  ~WaiterScope();
  WaiterScope(const WaiterScope&) = delete;
  WaiterScope& operator=(const WaiterScope&) = delete;

 private:
  platform::Backend& backend_;
  std::string previous_;
};

}  // namespace tintmill
