/*
 * Fills palettes 1 to 8 of PalTable from BasePal, one colour at a time, and leaves palette 0
 * alone. CalcDamage picks the style: a fade towards a target colour, a plain copy of the base, or
 * a red ramp for colour 0 with copies for the rest. Palette p lies p ninths of the way to the
 * target, so even palette 8 stops short of it.
 */
#include "builders/damage.h"

#include "builders/rounding.h"

namespace tintmill {
namespace {

constexpr int kFirstDamage = 1;
constexpr int kLastDamage = 8;

// Moves colour c toward target by one ninth per palette, in float running values.
void FadeTowards(Workspace& ws, int c, int targetR, int targetG, int targetB) {
  const PalEntry& base = ws.BasePal[c];
  const float stepR = static_cast<float>(targetR - base.Red) / 9.0f;
  const float stepG = static_cast<float>(targetG - base.Green) / 9.0f;
  const float stepB = static_cast<float>(targetB - base.Blue) / 9.0f;
  // The running values stay unrounded, so rounding errors do not add up from palette to palette:
  // from 0 to 255 the step is 28.33, giving 28 in palette 1 and 227 in palette 8.
  float red = base.Red;
  float green = base.Green;
  float blue = base.Blue;
  for (int p = kFirstDamage; p <= kLastDamage; ++p) {
    red += stepR;
    green += stepG;
    blue += stepB;
    ws.PalTable[p][c] = {static_cast<std::uint8_t>(RoundHalfEven(red)), static_cast<std::uint8_t>(RoundHalfEven(green)),
                         static_cast<std::uint8_t>(RoundHalfEven(blue))};
  }
}

void CopyBase(Workspace& ws, int c) {
  const PalEntry& base = ws.BasePal[c];
  for (int p = kFirstDamage; p <= kLastDamage; ++p) {
    ws.PalTable[p][c] = {static_cast<std::uint8_t>(base.Red), static_cast<std::uint8_t>(base.Green),
                         static_cast<std::uint8_t>(base.Blue)};
  }
}

}  // namespace

void CalcDamage(Workspace& ws, std::int16_t mode, ErrorReporter& errors) {
  switch (mode) {
    case kDamageNormal:
      for (int c = 0; c < kColours; ++c) FadeTowards(ws, c, 255, 0, 0);
      return;
    case kDamageKeepDetails:
      for (int c = 0; c < kColours; ++c) {
        const PalEntry& base = ws.BasePal[c];
        int sum = base.Red + base.Green + base.Blue;
        int extra = 0;
        // Brightness that red alone cannot hold goes partly to green and blue: (200, 155, 100)
        // sums to 455, so extra is 200 / 4 = 50 and the target is (255, 50, 50).
        if (sum > 255) {
          extra = RoundDivHalfEven(sum - 255, 4);
          sum = 255;
        }
        FadeTowards(ws, c, sum, extra, extra);
      }
      return;
    case kDamageBlackOnly:
      for (int c = 0; c < kColours; ++c) {
        if (c != 0) {
          CopyBase(ws, c);
          continue;
        }
        for (int p = kFirstDamage; p <= kLastDamage; ++p) {
          // The ramp starts from black whatever the base entry holds; palette 3 gets red 3 * 255 /
          // 9 = 85.
          ws.PalTable[p][0] = {static_cast<std::uint8_t>(RoundDivHalfEven(p * 255, 9)), 0, 0};
        }
      }
      return;
    case kDamageNone:
      for (int c = 0; c < kColours; ++c) CopyBase(ws, c);
      return;
    default: errors.CodeError("CalcDamage"); return;
  }
}

}  // namespace tintmill
