/*
 * Puts the text screen into the program's own look: DAC colours, toolkit colour slots, font and
 * pointer. ApplyTextScheme does the bulk of it from the fixed tables and the workspace, and
 * ReturnToTextScreen calls it once the text mode is back and the main window has been shown.
 */
#include "display/display.h"

namespace tintmill {

namespace {
struct SchemeEntry {
  std::int16_t index, red, green, blue;
};
// Written in this order.
constexpr SchemeEntry kScheme[] = {{15, 63, 63, 63}, {1, 0, 0, 20},  {2, 25, 0, 25}, {8, 24, 24, 32},
                                   {7, 42, 42, 42},  {4, 45, 0, 45}, {5, 63, 0, 10}, {0, 15, 0, 15}};

struct SlotValue {
  int slot, value;
};
// Set in this order; the other slots keep the toolkit's defaults.
constexpr SlotValue kSlots[] = {{0, 4},  {9, 15},  {10, 1},  {11, 0}, {12, 15},
                                {16, 2}, {17, 15}, {14, 15}, {4, 1},  {2, 1}};

constexpr int kShadeCharacter = 0xB0;

void LoadShadeGlyph(platform::Machine& machine, const Workspace& ws, int glyph) {
  machine.Video().LoadGlyphs(kShadeCharacter, 1, 16, ws.FontData[glyph].data());
  ShowPointer(machine);
}
}  // namespace

void ApplyTextScheme(platform::Machine& machine, toolkit::Toolkit& kit, const Workspace& ws) {
  // These levels are already on the DAC's 0..63 scale, so they go out undivided, unlike the swatch
  // channels.
  for (const SchemeEntry& e : kScheme) SetDac(machine, e.index, e.red, e.green, e.blue);
  for (const SlotValue& s : kSlots) kit.SetToolkitColour(s.slot, s.value);
  // 255 glyphs of 18 rows: character 255 keeps the display's own glyph.
  static_assert(sizeof(ws.FontData) == kGlyphs * kGlyphBytes, "FontData is one run of glyph rows");
  // The cast needs the glyphs to lie end to end, which the assertion checks; 255 * 18 = 4590 of
  // the 4608 bytes are passed.
  machine.Video().LoadGlyphs(0, 255, kGlyphBytes, reinterpret_cast<const std::uint8_t*>(ws.FontData.data()));
  // Coming after the scheme, a swatch whose Attr equals a scheme index replaces that entry's
  // colour.
  SetSwatchColours(machine, ws);
}

void SwapShadeGlyph(platform::Machine& machine, const Workspace& ws) { LoadShadeGlyph(machine, ws, 177); }

void RestoreShadeGlyph(platform::Machine& machine, const Workspace& ws) { LoadShadeGlyph(machine, ws, 176); }

void ShowPointer(platform::Machine& machine) { machine.Mouse().Show(); }

void ReturnToTextScreen(platform::Machine& machine, toolkit::Toolkit& kit, const Workspace& ws,
                        const std::function<void()>& showMainWindow) {
  machine.SetTextMode(80);
  // A given callback replaces the lookup entirely; without one, a main form that is not loaded is
  // skipped and the rest still runs.
  if (showMainWindow) {
    showMainWindow();
  } else if (toolkit::Form* main = kit.Find(kColourForm)) {
    main->Show();
  }
  kit.Invalidate();
  machine.Video().RemapAttributePalette();
  ApplyTextScheme(machine, kit, ws);
  ShowPointer(machine);
  ShowPointer(machine);
  kit.Refresh();
}

}  // namespace tintmill
