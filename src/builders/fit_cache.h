// Results of earlier best fits within one build, keyed by the integer target colour:
// the fade levels of dark colours repeat the same targets many times.
#pragma once

#include <array>
#include <cstdint>

#include "builders/best_fit.h"

namespace tintmill {

class FitCache {
 public:
  explicit FitCache(const PaletteSearch& search) : search_(search) {}

  std::uint8_t Nearest(int red, int green, int blue) {
    const std::uint32_t key = (static_cast<std::uint32_t>(red & 0xFF) << 16) |
                              (static_cast<std::uint32_t>(green & 0xFF) << 8) |
                              static_cast<std::uint32_t>(blue & 0xFF);
    std::uint32_t slot = (key * 2654435761u) >> (32 - kBits);
    while (true) {
      Entry& entry = slots_[slot];
      if (entry.Key == key + 1) return entry.Result;
      if (entry.Key == 0) {
        if (used_ >= kSlots / 2) return search_.Nearest(IntegerTarget(red, green, blue));
        ++used_;
        entry.Key = key + 1;
        entry.Result = search_.Nearest(IntegerTarget(red, green, blue));
        return entry.Result;
      }
      slot = (slot + 1) & (kSlots - 1);
    }
  }

 private:
  // 31 levels x 256 colours fill at most half of the table; past half, no more entries
  // are kept, so a probe always ends at a free slot.
  static constexpr int kBits = 14;
  static constexpr std::uint32_t kSlots = 1u << kBits;
  struct Entry {
    std::uint32_t Key = 0;  // target + 1; 0 marks a free slot
    std::uint8_t Result = 0;
  };
  const PaletteSearch& search_;
  std::uint32_t used_ = 0;
  std::array<Entry, kSlots> slots_{};
};

}  // namespace tintmill
