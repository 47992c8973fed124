/*
 * Edits the two range ends held in the workspace and the flag that says colour map 32 matches
 * them. The two kinds of edit leave the flag alone, so whoever changes the ends must see that
 * RangeNotBuilt is called or the map rebuilt.
 */
#include "builders/ranges.h"

#include <utility>

namespace tintmill {
namespace {

struct RangeEnds {
  std::int16_t Light[3];
  std::int16_t Dark[3];
};

// Indexed by the range number, light end before dark end. Row 0 runs from black to white, so there
// the light end is the darker one.
constexpr RangeEnds kRanges[kBuiltInRanges] = {
    {{0, 0, 0}, {255, 255, 255}},     {{255, 255, 115}, {115, 43, 0}}, {{255, 235, 223}, {43, 35, 15}},
    {{255, 255, 107}, {0, 0, 0}},     {{255, 183, 183}, {67, 0, 0}},   {{119, 255, 111}, {11, 23, 7}},
    {{255, 255, 255}, {255, 0, 0}},   {{0, 0, 255}, {0, 0, 83}},       {{255, 255, 255}, {176, 67, 0}},
    {{255, 255, 255}, {255, 255, 0}}, {{191, 167, 143}, {83, 63, 47}}, {{255, 0, 0}, {67, 0, 0}},
};

void SetChannels(ColourRec& colour, const std::int16_t (&rgb)[3]) {
  colour.Red = rgb[0];
  colour.Green = rgb[1];
  colour.Blue = rgb[2];
}

}  // namespace

void RangeNotBuilt(Workspace& ws, RangeStateListener* listener) {
  ws.RangeBuilt = false;
  if (listener != nullptr) listener->RangeStateChanged(false);
}

void ApplyBuiltInRange(Workspace& ws, std::int16_t n, ErrorReporter& errors) {
  if (n < 0 || n >= kBuiltInRanges) {
    errors.CodeError("RangeSB.Change");
    return;
  }
  SetChannels(ws.LightEnd, kRanges[n].Light);
  SetChannels(ws.DarkEnd, kRanges[n].Dark);
}

void ReverseRange(Workspace& ws) {
  // Channels are swapped one by one, since swapping whole records would move Attr too.
  std::swap(ws.LightEnd.Red, ws.DarkEnd.Red);
  std::swap(ws.LightEnd.Green, ws.DarkEnd.Green);
  std::swap(ws.LightEnd.Blue, ws.DarkEnd.Blue);
}

}  // namespace tintmill
