/*
 * Blends the base palette toward one colour in integer arithmetic and stores the result as whole
 * palettes; BasePal must be current before either builder runs.
 */
#include "builders/tints.h"

#include "builders/rounding.h"

namespace tintmill {
namespace {

// b + eighths * (tint - b) / 8, computed exactly and rounded once.
std::uint8_t Tint(int base, int tint, int eighths) {
  // Base 100, tint 215 and 3 eighths give 800 + 345 = 1145, and 1145 / 8 = 143.125 becomes 143.
  // With both channels in 0..255 and 0 to 8 eighths the result lies between them, so the cast
  // loses nothing.
  return static_cast<std::uint8_t>(RoundShiftHalfEven(8 * base + eighths * (tint - base), 3));
}

void TintPalette(Workspace& ws, int palette, const ColourRec& tint, int eighths) {
  for (int c = 0; c < kColours; ++c) {
    const PalEntry& base = ws.BasePal[c];
    ws.PalTable[palette][c] = {Tint(base.Red, tint.Red, eighths), Tint(base.Green, tint.Green, eighths),
                               Tint(base.Blue, tint.Blue, eighths)};
  }
}

}  // namespace

void CalcPickUp(Workspace& ws) {
  for (int i = 1; i <= 4; ++i) TintPalette(ws, 8 + i, ws.PickUpColour, i);
}

void CalcRadSuit(Workspace& ws) { TintPalette(ws, 13, ws.RadSuitColour, 1); }

}  // namespace tintmill
