/*
 * Builds palettes, raw bytes and whole WAD files in memory, and reads fields back out of such
 * bytes. MakeWad fills its header and directory through PutLe32, whose counterpart for reading is
 * Int32At. Offsets and lengths are the caller's to keep inside the vector.
 */
#include "support/palette_files.h"

#include <algorithm>
#include <utility>

namespace tintmill::testing {

Palette DistinctPalette() {
  Palette palette{};
  for (int c = 0; c < kColours; ++c) {
    // 7 is odd, so the third channel also takes 256 different values. Colour 40 gives 40, 215 and
    // 27 (283 - 256).
    palette[c] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(255 - c),
                  static_cast<std::uint8_t>((c * 7 + 3) & 255)};
  }
  return palette;
}

std::vector<std::uint8_t> PaletteBytes(const Palette& palette) {
  std::vector<std::uint8_t> bytes;
  for (const Rgb& colour : palette) bytes.insert(bytes.end(), colour.begin(), colour.end());
  return bytes;
}

std::vector<std::uint8_t> TextBytes(const std::string& text) { return {text.begin(), text.end()}; }

void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int64_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + i] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
}

std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  const std::uint32_t value = static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[at + 2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
  return static_cast<std::int32_t>(value);
}

std::string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + at), n);
}

std::vector<std::uint8_t> MakeWad(const std::string& magic, const std::vector<WadLump>& lumps) {
  // The header's count and directory offset are known after the lumps are laid out, so they are
  // patched in below; magic takes the first 4 bytes.
  std::vector<std::uint8_t> bytes(12);
  std::copy(magic.begin(), magic.end(), bytes.begin());
  std::vector<std::pair<std::size_t, std::size_t>> places;
  for (const WadLump& lump : lumps) {
    // Recorded before the append, when the size so far is the lump's offset: 12 for the first.
    places.emplace_back(bytes.size(), lump.data.size());
    bytes.insert(bytes.end(), lump.data.begin(), lump.data.end());
  }
  const std::size_t directory = bytes.size();
  PutLe32(bytes, 4, static_cast<std::int64_t>(lumps.size()));
  PutLe32(bytes, 8, static_cast<std::int64_t>(directory));
  for (std::size_t i = 0; i < lumps.size(); ++i) {
    std::vector<std::uint8_t> entry(16, 0);
    PutLe32(entry, 0, static_cast<std::int64_t>(places[i].first));
    PutLe32(entry, 4, static_cast<std::int64_t>(places[i].second));
    // A name over 8 characters is cut; a shorter one keeps its zero padding.
    std::copy(lumps[i].name.begin(), lumps[i].name.begin() + std::min<std::size_t>(8, lumps[i].name.size()),
              entry.begin() + 8);
    bytes.insert(bytes.end(), entry.begin(), entry.end());
  }
  return bytes;
}

}  // namespace tintmill::testing
