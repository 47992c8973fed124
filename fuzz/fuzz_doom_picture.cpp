// DOOM's picture format on any bytes: the translation succeeds exactly when the validator
// accepts, a refused lump is left as it was, and an accepted one keeps its header and
// column offsets, stays a picture, and comes back byte for byte through the inverse table.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "formats/doom_graphics.h"

using namespace tintmill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> original(data, data + size);
  ColourMap table, inverse;
  for (int i = 0; i < kColours; ++i) {
    table[i] = static_cast<std::uint8_t>(i + 77);
    inverse[static_cast<std::uint8_t>(i + 77)] = static_cast<std::uint8_t>(i);
  }

  std::vector<std::uint8_t> lump = original;
  const auto fault = PictureFault(original);
  const auto translated = TranslatePicture(lump, table);
  if (fault != translated) std::abort();
  if (fault) {
    if (fault->empty() || lump != original) std::abort();
    return 0;
  }
  const int width = static_cast<std::int16_t>(data[0] | data[1] << 8);
  const std::size_t frame = 8 + 4 * static_cast<std::size_t>(width);
  if (!std::equal(original.begin(), original.begin() + frame, lump.begin())) std::abort();
  if (PictureFault(lump)) std::abort();
  if (TranslatePicture(lump, inverse) || lump != original) std::abort();
  return 0;
}
