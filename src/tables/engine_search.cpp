/*
 * Finds the nearest palette entry, trying fewer than all 256 where it can. The constructor sorts
 * every entry's neighbours by distance once; Nearest then walks the hint's list and stops when the
 * triangle inequality rules out the rest.
 */
#include "tables/engine_search.h"

#include <algorithm>
#include <cmath>

namespace tintmill {
namespace {

// Widens every reach a little, so that float rounding can only make the search try more.
constexpr double kSlack = 1e-3;

}  // namespace

EngineSearch::EngineSearch(const BasePalette& base) {
  for (int c = 0; c < kColours; ++c) {
    red_[c] = base[c].Red;
    green_[c] = base[c].Green;
    blue_[c] = base[c].Blue;
    total_[c] = (red_[c] * red_[c] + green_[c] * green_[c] + blue_[c] * blue_[c]) << 11;
  }
  std::array<std::uint32_t, kColours> keys;
  for (int h = 0; h < kColours; ++h) {
    for (int c = 0; c < kColours; ++c) {
      const int dr = red_[c] - red_[h], dg = green_[c] - green_[h], db = blue_[c] - blue_[h];
      // The squared distance, at most 195075 for channels 0..255, sits above the index byte, so
      // one integer sort orders by distance and then by index.
      keys[c] = static_cast<std::uint32_t>(dr * dr + dg * dg + db * db) << 8 | static_cast<std::uint32_t>(c);
    }
    std::sort(keys.begin(), keys.end());
    for (int k = 0; k < kColours; ++k) {
      byDistance_[h][k] = static_cast<std::uint8_t>(keys[k] & 255);
      distance_[h][k] = static_cast<float>(std::sqrt(static_cast<double>(keys[k] >> 8)));
    }
  }
}

double EngineSearch::Distance(std::int32_t error, const FixedTarget& target) {
  // 8192 * error + |target|^2 is |4096 c - target|^2, exactly.
  const std::int64_t square = std::int64_t{target.Red} * target.Red + std::int64_t{target.Green} * target.Green +
                              std::int64_t{target.Blue} * target.Blue;
  const std::int64_t scaled = 8192 * std::int64_t{error} + square;
  return std::sqrt(static_cast<double>(std::max<std::int64_t>(scaled, 0))) / 4096;
}

std::uint8_t EngineSearch::Nearest(const FixedTarget& target, int hint) const {
  const int h = hint & 255;
  std::int32_t best = Error(h, target);
  int bestEntry = h;
  const double fromHint = Distance(best, target);
  // An entry as near as the hint lies at most twice the hint's distance from it: at distance 10,
  // nothing beyond 20 can win.
  double reach = 2 * fromHint + kSlack;
  const auto& order = byDistance_[h];
  const auto& distance = distance_[h];
  for (int k = 0; k < kColours && distance[k] <= reach; ++k) {
    const int c = order[k];
    const std::int32_t error = Error(c, target);
    if (error < best || (error == best && c > bestEntry)) {
      // A better entry at distance 4 shrinks that reach from 20 to 14; a tie leaves the distance,
      // and so the reach, unchanged.
      if (error < best) reach = fromHint + Distance(error, target) + kSlack;
      best = error;
      bestEntry = c;
    }
  }
  return static_cast<std::uint8_t>(bestEntry);
}

}  // namespace tintmill
