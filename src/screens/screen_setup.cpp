/*
 * Small steps that wrap the display and host calls for the screens; the waiter scope pairs its
 * constructor with its destructor, so that leaving the scope restores the earlier name.
 */
#include "screens/screen_setup.h"

#include <utility>

#include "display/display.h"
#include "platform/keys.h"

namespace tintmill {

platform::DacEntry BaseDacEntry(const PalEntry& colour) {
  return {DacValue(colour.Red), DacValue(colour.Green), DacValue(colour.Blue)};
}

// Integer division drops the remainder: a channel of 255 becomes 63 and one of 3 becomes 0.
void SetBasePaletteDac(platform::Machine& machine, const BasePalette& base) {
  for (int i = 0; i < kColours; ++i)
    SetDac(machine, static_cast<std::int16_t>(i), static_cast<std::int16_t>(base[i].Red / 4),
           static_cast<std::int16_t>(base[i].Green / 4), static_cast<std::int16_t>(base[i].Blue / 4));
}

bool WantsToLeave(const platform::Machine& machine, const std::string& key) {
  return key == platform::keys::kEsc || machine.CloseRequested();
}

void ApplyScheme(const ScreenContext& screen) { ApplyTextScheme(screen.machine, screen.kit, screen.workspace); }

void ReturnToText(const ScreenContext& screen) {
  ReturnToTextScreen(screen.machine, screen.kit, screen.workspace, [&] { screen.host.ShowMainWindow(); });
}

WaiterScope::WaiterScope(platform::Machine& machine, std::string who)
    : backend_(machine.backend()), previous_(backend_.Waiter()) {
  // The initialiser list has already read the old name into previous_, so it is saved before this
  // call overwrites it.
  backend_.SetWaiter(std::move(who));
}

WaiterScope::~WaiterScope() { backend_.SetWaiter(previous_); }

}  // namespace tintmill
