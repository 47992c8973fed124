// The distinct colours of a palette: entries of one colour take the same fits, so a
// table that fits every entry's colour needs to fit each colour only once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "workspace/workspace.h"

namespace tintmill {

// The entries whose colour no lower entry has, in order, and for every entry the place
// among them of the one with its colour.
struct DistinctColours {
  int Count = 0;
  std::array<std::uint8_t, kColours> First;
  std::array<std::uint8_t, kColours> PlaceOf;

  explicit DistinctColours(const BasePalette& base) {
    constexpr int kSlots = 2 * kColours;       // open addressing, at most half full
    std::array<std::uint64_t, kSlots> keys{};  // colour + 1; 0 marks a free slot
    std::array<std::uint8_t, kSlots> places{};
    for (int c = 0; c < kColours; ++c) {
      const std::uint64_t key =
          (std::uint64_t{static_cast<std::uint16_t>(base[c].Red)} << 32 |
           std::uint64_t{static_cast<std::uint16_t>(base[c].Green)} << 16 | static_cast<std::uint16_t>(base[c].Blue)) +
          1;
      std::size_t slot = (key * 0x9E3779B97F4A7C15u) >> 55;
      while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) % kSlots;
      if (keys[slot] == 0) {
        keys[slot] = key;
        places[slot] = static_cast<std::uint8_t>(Count);
        First[Count++] = static_cast<std::uint8_t>(c);
      }
      PlaceOf[c] = places[slot];
    }
  }
};

}  // namespace tintmill
