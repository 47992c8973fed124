/*
 * Computes a 256 by 256 table giving the palette index for each foreground and background pair.
 * PlainTranMap sends the Boom blend to PlainEngineTranMap, which gets only the percentage, and the
 * other kinds to Mixed, which uses the whole settings.
 */
#include "plain_tranmap.h"

#include "tables/engine_tranmap.h"

namespace tintmill::plain {
namespace {

// Each channel mixed, then BestFit's loop: squared RGB distance, the lowest index on ties.
std::vector<std::uint8_t> Mixed(const BasePalette& base, const BlendSettings& settings) {
  std::vector<std::uint8_t> table(256 * 256);
  for (int bg = 0; bg < 256; ++bg) {
    for (int fg = 0; fg < 256; ++fg) {
      const int r = BlendChannel(settings, base[fg].Red, base[bg].Red);
      const int g = BlendChannel(settings, base[fg].Green, base[bg].Green);
      const int b = BlendChannel(settings, base[fg].Blue, base[bg].Blue);
      int best = 2000000000;
      for (int c = 0; c < 256; ++c) {
        const int dr = r - base[c].Red, dg = g - base[c].Green, db = b - base[c].Blue;
        const int d = dr * dr + dg * dg + db * db;
        if (d < best) {
          best = d;
          // The background selects the row: background 2 over foreground 5 is byte 517. Swapping
          // the two would transpose the table.
          table[bg * 256 + fg] = static_cast<std::uint8_t>(c);
        }
      }
    }
  }
  return table;
}

}  // namespace

std::vector<std::uint8_t> PlainTranMap(const BasePalette& base, const BlendSettings& settings) {
  return settings.Kind == Blend::Boom ? PlainEngineTranMap(base, settings.Percent) : Mixed(base, settings);
}

}  // namespace tintmill::plain
