// Results of earlier best fits within one build, keyed by the integer target colour:
// the fade levels of dark colours repeat the same targets many times. Direct-mapped and
// small enough to stay in the first-level cache; a collision only costs a search.
#pragma once

#include <array>
#include <cstdint>

#include "matching/matcher.h"

namespace tintmill {

class FitCache {
 public:
  explicit FitCache(const Matcher& matcher) : matcher_(matcher) {}

  // Channels 0..255.
  std::uint8_t Nearest(int red, int green, int blue, int hint) {
    const std::uint32_t key = (static_cast<std::uint32_t>(red) << 16) | (static_cast<std::uint32_t>(green) << 8) |
                              static_cast<std::uint32_t>(blue);
    Entry& entry = slots_[(key * 2654435761u) >> (32 - kBits)];
    if (entry.Key != key + 1) {
      entry.Key = key + 1;
      entry.Result = matcher_.Nearest(red, green, blue, hint);
    }
    return entry.Result;
  }

 private:
  static constexpr int kBits = 12;
  struct Entry {
    std::uint32_t Key = 0;  // target + 1; 0 marks a free slot
    std::uint8_t Result = 0;
  };
  const Matcher& matcher_;
  std::array<Entry, 1u << kBits> slots_{};
};

}  // namespace tintmill
