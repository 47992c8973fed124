// The fast Boom translucency table against the engines' plain loop on any palette and any
// entries left out: byte 0 the percentage (mod 101), the next 32 the left-out entries
// (a bit each), then up to 768 bytes of palette (missing ones are 0). The scalar table
// and that of each wider instruction set this processor runs are compared whole;
// against the plain loop, 16 backgrounds (spread over the table, starting at byte 0's
// low bits) with every foreground.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "tables/engine_tranmap.h"

using namespace tintmill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto byte = [&](std::size_t at) { return at < size ? data[at] : std::uint8_t{0}; };
  const int percent = byte(0) % 101;
  EntrySet excluded;
  for (int c = 0; c < kColours; ++c) excluded[c] = (byte(1 + c / 8) >> (c % 8) & 1) != 0;
  BasePalette base{};
  for (int c = 0; c < kColours; ++c) base[c] = {byte(33 + 3 * c), byte(34 + 3 * c), byte(35 + 3 * c), 0};

  const std::vector<std::uint8_t> table = EngineTranMap(base, percent, TranMapLoops::Scalar, excluded);
  if (table.size() != 65536) std::abort();
  for (const TranMapLoops loops : {TranMapLoops::Avx2, TranMapLoops::Avx512})
    if (loops <= FastestTranMapLoops() && EngineTranMap(base, percent, loops, excluded) != table) std::abort();
  for (int row = 0; row < 16; ++row) {
    const int bg = row * 16 + (byte(0) & 15);
    const auto plain = PlainEngineTranMapRow(base, percent, excluded, bg);
    if (!std::equal(plain.begin(), plain.end(), table.begin() + bg * kColours)) std::abort();
  }
  return 0;
}
