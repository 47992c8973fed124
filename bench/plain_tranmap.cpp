#include "plain_tranmap.h"

namespace tintmill::plain {
namespace {

// The engines' loop: 12-bit weights, the error 2048 |c|^2 - c . mix, entries from 255
// down keeping the first smallest (so the highest index wins ties).
std::vector<std::uint8_t> Boom(const BasePalette& base, int percent) {
  const long w1 = (static_cast<long>(percent) << 12) / 100, w2 = (1l << 12) - w1;
  std::vector<std::uint8_t> table(256 * 256);
  for (int bg = 0; bg < 256; ++bg) {
    for (int fg = 0; fg < 256; ++fg) {
      const long r = base[fg].Red * w1 + base[bg].Red * w2;
      const long g = base[fg].Green * w1 + base[bg].Green * w2;
      const long b = base[fg].Blue * w1 + base[bg].Blue * w2;
      long best = 0x7FFFFFFFFFFFFFFFl;
      for (int c = 255; c >= 0; --c) {
        const long R = base[c].Red, G = base[c].Green, B = base[c].Blue;
        const long error = ((R * R + G * G + B * B) << 11) - R * r - G * g - B * b;
        if (error < best) {
          best = error;
          table[bg * 256 + fg] = static_cast<std::uint8_t>(c);
        }
      }
    }
  }
  return table;
}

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
          table[bg * 256 + fg] = static_cast<std::uint8_t>(c);
        }
      }
    }
  }
  return table;
}

}  // namespace

std::vector<std::uint8_t> PlainTranMap(const BasePalette& base, const BlendSettings& settings) {
  return settings.Kind == Blend::Boom ? Boom(base, settings.Percent) : Mixed(base, settings);
}

}  // namespace tintmill::plain
