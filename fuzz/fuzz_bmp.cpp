// BmpPalette on any bytes: one of the three outcomes, the colour table exactly as
// stored when it is read, and the caller's entries untouched otherwise.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formats/bmp.h"

using namespace tintmill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BasePalette entries{};
  entries[7].Red = 1234;  // a mark that only a successful read may overwrite
  const BmpOutcome outcome = BmpPalette(std::span<const std::uint8_t>(data, size), entries);

  const bool isBm = size >= 2 && data[0] == 'B' && data[1] == 'M';
  switch (outcome) {
    case BmpOutcome::Read:
      if (!isBm || size < 1078 || (data[28] | data[29] << 8) != 8) std::abort();
      for (int i = 0; i < kColours; ++i) {
        const std::uint8_t* e = data + 54 + 4 * i;
        if (entries[i].Red != e[2] || entries[i].Green != e[1] || entries[i].Blue != e[0] || entries[i].Index != i) {
          std::abort();
        }
      }
      break;
    case BmpOutcome::Not8Bit:
      if (!isBm || size < 30 || (data[28] | data[29] << 8) == 8) std::abort();
      if (entries[7].Red != 1234) std::abort();
      break;
    case BmpOutcome::NotBmp:
      if (entries[7].Red != 1234) std::abort();
      break;
    default: std::abort();
  }
  return 0;
}
