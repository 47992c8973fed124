// The palette-table viewer: any palette of the table through any colour map, as the grid of
// the 256 colour indices; C copies the palette on show onto the base palette.
#include <cctype>
#include <optional>
#include <string>

#include "builders/rebuild.h"
#include "platform/keys.h"
#include "screens/colour_grid.h"
#include "screens/dac_stream.h"
#include "screens/screen_setup.h"
#include "screens/screen_text.h"
#include "screens/screens.h"

namespace tintmill {
namespace {

namespace keys = platform::keys;

constexpr const char* kGrabbedCaption = "Current Base Palette: Grabbed from palette table";

enum class Leave { Stay, Quit, Copy };

struct ViewerState {
  int palette = 0;
  int map = 0;
};

// The whole key string is upper-cased; an extended key keeps its two characters, so the
// one whose scan code is the letter C is not C.
std::string UpperCase(std::string key) {
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

Leave ActOnKey(const std::string& key, ViewerState& state) {
  if (key == keys::Right()) state.map = state.map == kColourMaps - 1 ? 0 : state.map + 1;
  else if (key == keys::Left()) state.map = state.map == 0 ? kColourMaps - 1 : state.map - 1;
  else if (key == keys::Up()) state.palette = state.palette == kPalettes - 1 ? 0 : state.palette + 1;
  else if (key == keys::Down()) state.palette = state.palette == 0 ? kPalettes - 1 : state.palette - 1;
  else if (key == "C") return Leave::Copy;
  else if (key == keys::kEsc) return Leave::Quit;
  return Leave::Stay;
}

void WriteInstructions(platform::Machine& machine) {
  machine.Video().Locate(13, 5);
  machine.Video().Print("Use Arrow keys to change palette", true);
  machine.Video().Locate(14, 7);
  machine.Video().Print("and colour table, Esc quits.", true);
  machine.Video().Locate(16, 4);
  machine.Video().Print("Press C to copy this table to the", true);
  machine.Video().Locate(17, 14);
  machine.Video().Print("Base Palette.", true);
}

// The palette line at row 20, an empty line, the colour-map line at row 22.
void WriteCaptions(platform::Machine& machine, int palette, const std::string& paletteName, int map,
                   const std::string& mapName) {
  machine.Video().Locate(20, 1);
  machine.Video().Print("Palette Table" + IntText(palette) + "- " + paletteName, true);
  machine.Video().Print("", true);
  machine.Video().Print("Colour Map" + IntText(map) + "- " + mapName, true);
}

// Returns the palette on show when the user asked for the copy.
std::optional<int> View(const ScreenContext& screen) {
  platform::Machine& machine = screen.machine;
  const Workspace& ws = screen.workspace;
  screen.host.HideMainWindow();
  machine.SetGraphicsMode();
  SetBasePaletteDac(machine, ws.BasePal);
  DrawColourGrid(machine);  // the indices themselves, whatever map 0 holds
  machine.Video().SetTextColour(4);
  WriteInstructions(machine);

  ViewerState state;
  for (;;) {
    const std::optional<std::string> paletteName = PaletteName(state.palette);
    const std::optional<std::string> mapName = ColourMapName(state.map);
    if (!paletteName || !mapName) {
      // Unreachable through the keys. The dialog needs the text screen to be seen.
      ReturnToText(screen);
      screen.host.CodeError(paletteName ? "ShowTables B" : "ShowTables");
      return std::nullopt;
    }
    WriteCaptions(machine, state.palette, *paletteName, state.map, *mapName);
    SendPalette(machine, ws.PalTable[state.palette]);

    std::string key;
    while (key.empty() && !machine.CloseRequested()) key = machine.WaitKey(platform::kUntilInput);
    if (machine.CloseRequested()) key = keys::kEsc;
    const int mapBefore = state.map;
    const Leave leave = ActOnKey(UpperCase(key), state);
    if (leave != Leave::Stay) {
      ReturnToText(screen);
      if (leave == Leave::Copy) return state.palette;
      return std::nullopt;
    }
    // A new palette alone is only sent on the next pass; a new map redraws the squares.
    if (state.map != mapBefore) DrawColourGrid(machine, &ws.ColourMaps[state.map]);
  }
}

void CopyToBasePalette(const ScreenContext& screen, int palette) {
  const int answer =
      screen.host.MessageBox("Are you sure you wish to copy that palette onto the Base Palette? A complete Rebuild "
                             "is required.",
                             true, "Just Checking");
  if (answer != 1) return;
  Workspace& ws = screen.workspace;
  for (int i = 0; i < kColours; ++i) {
    // Unchanged 0..255 channels; the Index fields keep their values.
    ws.BasePal[i].Red = ws.PalTable[palette][i][0];
    ws.BasePal[i].Green = ws.PalTable[palette][i][1];
    ws.BasePal[i].Blue = ws.PalTable[palette][i][2];
  }
  screen.host.SetPalLabelCaption(kGrabbedCaption);
  BuildUi ui = screen.host.Builds();
  Rebuild(ws, ws.BasePal, ui);
}

}  // namespace

void ShowTables(const ScreenContext& screen) {
  std::optional<int> copy;
  {
    const WaiterScope waiter(screen.machine, "screen ShowTables");
    copy = View(screen);
  }
  if (copy) CopyToBasePalette(screen, *copy);
}

}  // namespace tintmill
