/*
 * Fills a Workspace's palettes and colour maps by direct loops, with the Workspace carrying all
 * input settings and results. PlainRebuild first stores the source colours in BasePal, because
 * every later step derives its output from there. Damage then makes palettes 1 to 8, PlainFadeMaps
 * maps 1 to 31, PlainInvulMap map 32, and Tint palettes 9 to 13. The results are compared for
 * exact equality with the fast builders, so float widths, the order of additions and tie-breaking
 * are part of the contract.
 */
#include "plain_rebuild.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "matching/perceptual_search.h"

namespace tintmill::plain {
namespace {

// Every value rounded here is either a float or exact in a double.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

// Narrows without clamping, so callers must pass 0 to 255; 256 would be stored as 0.
void Store(Rgb& element, int red, int green, int blue) {
  element = {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue)};
}

void Damage(Workspace& ws) {
  for (int c = 0; c < 256; c++) {
    const int R = ws.BasePal[c].Red, G = ws.BasePal[c].Green, B = ws.BasePal[c].Blue;
    int tR = 255, tG = 0, tB = 0;
    switch (ws.DamageMode) {
      case 1: {
        int S = R + G + B, E = 0;
        if (S > 255) {
          // Brightness beyond full red spills into green and blue: a sum of 600 gives round(345 /
          // 4) = 86, so the target is (255, 86, 86).
          E = Round((S - 255) / 4.0);
          S = 255;
        }
        tR = S, tG = E, tB = E;
      }
        // Mode 1 differs from mode 0 only in its target colour and shares the steps below.
        [[fallthrough]];
      case 0: {
        // Ninths over eight palettes mean that the target is never fully reached: red 0 heading
        // for 255 gets 28 in palette 1 and 227 in palette 8.
        float sR = (float)(tR - R) / 9.0f, sG = (float)(tG - G) / 9.0f, sB = (float)(tB - B) / 9.0f;
        float vR = R, vG = G, vB = B;
        for (int p = 1; p <= 8; p++) {
          // Ninths are inexact in float, so replacing the running sum with R + p * sR could round
          // differently.
          vR = vR + sR;
          vG = vG + sG;
          vB = vB + sB;
          Store(ws.PalTable[p][c], Round(vR), Round(vG), Round(vB));
        }
        break;
      }
      case 2:
        for (int p = 1; p <= 8; p++) {
          if (c == 0) Store(ws.PalTable[p][c], Round(p * 255 / 9.0), 0, 0);
          else Store(ws.PalTable[p][c], R, G, B);
        }
        break;
      default:
        for (int p = 1; p <= 8; p++) Store(ws.PalTable[p][c], R, G, B);
    }
  }
}

}  // namespace

void PlainFadeMaps(Workspace& ws, Metric metric) {
  // Indexed directly by level, so row 0 stays unused; ColourMaps[0] is not written either.
  std::vector<std::array<std::array<std::int16_t, 3>, 256>> fade(32);
  const int DR = ws.DistanceColour.Red, DG = ws.DistanceColour.Green, DB = ws.DistanceColour.Blue;
  for (int c = 0; c < 256; c++) {
    const int R = ws.BasePal[c].Red, G = ws.BasePal[c].Green, B = ws.BasePal[c].Blue;
    float sR = (float)(DR - R) / 32.0f, sG = (float)(DG - G) / 32.0f, sB = (float)(DB - B) / 32.0f;
    float vR = R, vG = G, vB = B;
    for (int L = 1; L <= 31; L++) {
      vR = vR + sR;
      vG = vG + sG;
      vB = vB + sB;
      fade[L][c][0] = (std::int16_t)Round(vR);
      fade[L][c][1] = (std::int16_t)Round(vG);
      fade[L][c][2] = (std::int16_t)Round(vB);
    }
  }
  // Both branches fit the same targets, already rounded to integers; only the distance measure
  // differs.
  if (metric != Metric::Rgb) {
    const PaletteCoords coords = PaletteCoordsOf(ws.BasePal, metric);
    for (int L = 1; L <= 31; L++)
      for (int c = 0; c < 256; c++)
        ws.ColourMaps[L][c] =
            PlainNearest(coords, metric, {}, MetricCoords(metric, fade[L][c][0], fade[L][c][1], fade[L][c][2]));
    return;
  }
  for (int L = 1; L <= 31; L++)
    for (int c = 0; c < 256; c++)
      ws.ColourMaps[L][c] = (std::uint8_t)PlainBestFit(ws.BasePal, fade[L][c][0], fade[L][c][1], fade[L][c][2]);
}

void PlainInvulMap(Workspace& ws, Metric metric) {
  int ramp[768];
  const ColourRec& light = ws.LightEnd;
  const ColourRec& dark = ws.DarkEnd;
  float sR = (float)(dark.Red - light.Red) / 768.0f;
  float sG = (float)(dark.Green - light.Green) / 768.0f;
  float sB = (float)(dark.Blue - light.Blue) / 768.0f;
  float tR = light.Red, tG = light.Green, tB = light.Blue;
  const PaletteCoords coords = PaletteCoordsOf(ws.BasePal, metric);
  for (int i = 0; i <= 767; i++) {
    // Filled from the top down, so bright colours land near LightEnd and dark ones near DarkEnd.
    // The target is passed unrounded, unlike in the fade maps.
    ramp[767 - i] = metric == Metric::Rgb ? PlainBestFitRounded(ws.BasePal, tR, tG, tB)
                                          : PlainNearest(coords, metric, {}, MetricCoords(metric, tR, tG, tB));
    tR = tR + sR;
    tG = tG + sG;
    tB = tB + sB;
  }
  // The channel sum is the ramp index, so channels must be 0 to 255: white gives 765, two steps
  // from LightEnd, and black gives 0, one step short of DarkEnd.
  for (int c = 0; c < 256; c++)
    ws.ColourMaps[32][c] = (std::uint8_t)ramp[ws.BasePal[c].Red + ws.BasePal[c].Green + ws.BasePal[c].Blue];
  ws.RangeBuilt = true;
}

namespace {

// Moves each colour k eighths of the way to the tint: red 100 toward 215 with k = 2 gives 128.75,
// stored as 129.
void Tint(Workspace& ws, int palette, const ColourRec& tint, int k) {
  for (int c = 0; c < 256; c++) {
    const PalEntry& b = ws.BasePal[c];
    Store(ws.PalTable[palette][c], Round(b.Red + k * (tint.Red - b.Red) / 8.0),
          Round(b.Green + k * (tint.Green - b.Green) / 8.0), Round(b.Blue + k * (tint.Blue - b.Blue) / 8.0));
  }
}

}  // namespace

int PlainBestFit(const BasePalette& base, int red, int green, int blue) {
  std::int32_t best = 2000000000;
  int result = 0;
  for (int j = 0; j <= 255; j++) {
    std::int32_t dR = red - base[j].Red, dG = green - base[j].Green, dB = blue - base[j].Blue;
    std::int32_t d = dR * dR + dG * dG + dB * dB;
    // The strict comparison keeps the lowest index on ties.
    if (d < best) {
      best = d;
      result = j;
    }
  }
  return result;
}

int PlainBestFitRounded(const BasePalette& base, float red, float green, float blue) {
  std::int32_t best = 2000000000;
  int result = 0;
  for (int j = 0; j <= 255; j++) {
    // A float minus a small integer is exact in a double.
    std::int32_t dR = Round((double)red - base[j].Red);
    std::int32_t dG = Round((double)green - base[j].Green);
    std::int32_t dB = Round((double)blue - base[j].Blue);
    std::int32_t d = dR * dR + dG * dG + dB * dB;
    if (d < best) {
      best = d;
      result = j;
    }
  }
  return result;
}

void PlainRebuild(Workspace& ws, const BasePalette& palette, Metric metric) {
  ws.RangeBuilt = false;
  // The copy keeps the source stable even when the caller passes ws.BasePal itself.
  const BasePalette colours = palette;
  for (int c = 0; c < 256; c++) {
    ws.BasePal[c].Red = colours[c].Red;
    ws.BasePal[c].Green = colours[c].Green;
    ws.BasePal[c].Blue = colours[c].Blue;
    Store(ws.PalTable[0][c], colours[c].Red, colours[c].Green, colours[c].Blue);
  }
  Damage(ws);
  PlainFadeMaps(ws, metric);
  PlainInvulMap(ws, metric);
  for (int i = 1; i <= 4; i++) Tint(ws, 8 + i, ws.PickUpColour, i);
  Tint(ws, 13, ws.RadSuitColour, 1);
}

}  // namespace tintmill::plain
