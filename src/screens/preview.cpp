// The effect previews: the picture under the pick-up and radiation-suit palettes, the
// damage palettes, or the invulnerability map applied to the base palette.
#include <array>
#include <optional>

#include "platform/keys.h"
#include "screens/dac_stream.h"
#include "screens/flash.h"
#include "screens/screen_setup.h"
#include "screens/screens.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

// How long a flash preview rests after a pass: not at all when the pass stepped the flash
// (the new step's palette is sent on the next pass), until the next step while a flash
// runs, else until a key.
double RestAfterPass(const platform::Machine& machine, bool stepped, std::optional<float> stepDue) {
  if (stepped) return 0;
  if (stepDue) return machine.Time().SecondsUntilPast(*stepDue);
  return platform::kUntilInput;
}

void DrawPicture(platform::Machine& machine, const PreviewPicture& picture) {
  machine.Video().DrawPicture(0, 0, picture.width, picture.height, picture.pixels.data());
}

void RunPickUp(const ScreenContext& screen, const PreviewPicture& picture) {
  platform::Machine& machine = screen.machine;
  machine.Video().Locate(23, 5);
  machine.Video().Print("Press Space to toggle Rad Suit.", true);
  machine.Video().Locate(24, 4);
  machine.Video().Print("Press Enter to pick up an object.", true);
  DrawPicture(machine, picture);
  PickUpFlash flash;
  double rest = 0;  // the first pass sends its palette at once
  for (;;) {
    const std::string key = machine.WaitKey(rest);
    if (key == keys::kEnter) flash.PickUp(machine.Time().Seconds());
    if (key == keys::kSpace) flash.ToggleRadSuit();
    if (WantsToLeave(machine, key)) break;
    const std::int16_t step = flash.Step();
    SendPalette(machine, screen.workspace.PalTable[flash.Pass(machine.Time().Seconds())]);
    rest = RestAfterPass(machine, step != flash.Step(), flash.StepDue());
  }
}

void RunDamage(const ScreenContext& screen, const PreviewPicture& picture) {
  platform::Machine& machine = screen.machine;
  machine.Video().Locate(23, 11);
  machine.Video().Print("Press Enter to Die.", true);
  DrawPicture(machine, picture);
  DamageFlash flash;
  double rest = 0;
  for (;;) {
    const std::string key = machine.WaitKey(rest);
    if (key == keys::kEnter) flash.Hit(machine.Time().Seconds());
    if (WantsToLeave(machine, key)) break;
    const std::int16_t step = flash.Step();
    SendPalette(machine, screen.workspace.PalTable[flash.Pass(machine.Time().Seconds())]);
    rest = RestAfterPass(machine, step != flash.Step(), flash.StepDue());
  }
}

// State 0: the base palette; state 1: each colour i shown as the base colour map 32 gives it.
std::array<DacTable, 2> InvulnPair(const Workspace& ws) {
  std::array<DacTable, 2> pair{};
  const ColourMap& invulnerable = ws.ColourMaps[32];
  for (int i = 0; i < kColours; ++i) {
    pair[0][i] = BaseDacEntry(ws.BasePal[i]);
    pair[1][i] = BaseDacEntry(ws.BasePal[invulnerable[i]]);
  }
  return pair;
}

void RunInvulnerability(const ScreenContext& screen, const PreviewPicture& picture) {
  platform::Machine& machine = screen.machine;
  machine.Video().Locate(23, 3);
  machine.Video().Print("Press Space to toggle Invulnrability.", true);
  DrawPicture(machine, picture);
  int state = 0;
  const std::array<DacTable, 2> pair = InvulnPair(screen.workspace);
  for (;;) {
    const std::string key = machine.WaitKey(platform::kUntilInput);
    if (WantsToLeave(machine, key)) break;
    if (key == keys::kSpace) {
      state = 1 - state;
      SendDacTable(machine, pair[state]);
    }
  }
}

}  // namespace

void ShowPreview(const ScreenContext& screen, std::int16_t mode, const std::string& picturePath) {
  // Both refusals come while the text screen is still up, so that the user sees the dialog.
  if (mode < 0 || mode > 2) {
    screen.host.CodeError("ShowPreview");
    return;
  }
  const PictureRead read = ReadPreviewPicture(picturePath);
  if (!read.picture) {
    screen.host.MessageBox(read.error, false, "Error");
    return;
  }
  const WaiterScope waiter(screen.machine, "screen ShowPreview");
  screen.host.HideMainWindow();
  screen.machine.SetGraphicsMode();
  SetBasePaletteDac(screen.machine, screen.workspace.BasePal);
  screen.machine.Video().SetTextColour(4);  // the hints take DAC entry 4 of every palette shown
  switch (mode) {
    case 0: RunPickUp(screen, *read.picture); break;
    case 1: RunDamage(screen, *read.picture); break;
    default: RunInvulnerability(screen, *read.picture); break;
  }
  ReturnToText(screen);
}

}  // namespace tintmill
