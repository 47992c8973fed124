// The base-palette colour picker: the 256 base colours as a grid, the colour under the
// pointer in a readout, and a click (or Esc) hands it to the RGB selector.
#include "display/display.h"
#include "platform/keys.h"
#include "screens/colour_grid.h"
#include "screens/screen_setup.h"
#include "screens/screen_text.h"
#include "screens/screens.h"

namespace tintmill {
namespace {

// Each number is padded to five characters so no digit of a longer earlier one remains.
void ShowReadout(platform::Machine& machine, const PalEntry& colour, int index) {
  machine.Video().FillBox(140, 120, 180, 135, static_cast<std::uint8_t>(index));
  machine.Video().Locate(20, 13);
  machine.Video().Print("Attribute", false);
  machine.Video().Print(PaddedIntText(index), true);
  machine.Video().Locate(22, 5);
  machine.Video().Print("Red:", false);
  machine.Video().Print(PaddedIntText(colour.Red), true);
  machine.Video().Locate(22, 15);
  machine.Video().Print("Green:", false);
  machine.Video().Print(PaddedIntText(colour.Green), true);
  machine.Video().Locate(22, 27);
  machine.Video().Print("Blue:", false);
  machine.Video().Print(PaddedIntText(colour.Blue), true);
}

}  // namespace

void PickFromBasePalette(const ScreenContext& screen) {
  platform::Machine& machine = screen.machine;
  const BasePalette& base = screen.workspace.BasePal;
  const WaiterScope waiter(machine, "screen PickFromBasePalette");
  screen.host.HideMainWindow();
  screen.host.HideSelector();
  machine.SetGraphicsMode();
  SetBasePaletteDac(machine, base);
  DrawColourGrid(machine);
  // No text colour is set: the texts use 15, the graphics mode's starting colour.
  machine.Video().Locate(12, 11);
  machine.Video().Print("Current Base Palette", true);
  machine.Mouse().Reset();
  ShowPointer(machine);

  int chosen = 0;  // the last grid colour under the pointer
  for (;;) {
    const platform::MouseState mouse = machine.Mouse().State();
    if (const std::optional<int> index = GridIndexAt(mouse.x, mouse.y)) {
      chosen = *index;
      ShowReadout(machine, base[chosen], chosen);
    }
    const std::string key = machine.WaitKey(platform::kUntilInput);  // a move of the pointer too
    // Esc does not cancel: like a click it takes the last colour chosen.
    if (WantsToLeave(machine, key) || mouse.buttons != 0) break;
  }

  screen.host.SetSelectorValue(0, base[chosen].Red);
  screen.host.SetSelectorValue(1, base[chosen].Green);
  screen.host.SetSelectorValue(2, base[chosen].Blue);
  machine.Mouse().Hide();
  machine.SetTextMode(80);
  screen.host.ShowMainWindow();
  screen.host.ShowSelector();
  screen.kit.Invalidate();  // the mode set cleared the windows
  ShowPointer(machine);
  ShowPointer(machine);
  machine.Video().RemapAttributePalette();
  ApplyScheme(screen);
  ShowPointer(machine);
  ShowPointer(machine);
  // The scheme put the edited setting's swatch back to its stored colour; show the pick.
  SetDac(machine, screen.workspace.EditColour.Attr, static_cast<std::int16_t>(screen.host.SelectorValue(0) / 4),
         static_cast<std::int16_t>(screen.host.SelectorValue(1) / 4),
         static_cast<std::int16_t>(screen.host.SelectorValue(2) / 4));
  screen.kit.Refresh();
}

}  // namespace tintmill
