#include "formats/pwad.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace tintmill {
namespace {

constexpr std::size_t kHeaderSize = 12;  // "PWAD", lump count, directory offset
constexpr std::size_t kEntrySize = 16;   // offset, size, 8-byte name
constexpr std::size_t kNameSize = 8;

void PutText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// The bytes a lump takes in the file: its data and, unless it is a marker, the trailer.
std::size_t StoredSize(const Lump& lump, std::string_view trailer) {
  return lump.Data.empty() ? 0 : lump.Data.size() + trailer.size();
}

}  // namespace

std::vector<std::uint8_t> PlaypalLump(const Workspace& workspace) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPalettes * kColours * 3);
  for (const Palette& palette : workspace.PalTable)
    for (const Rgb& colour : palette) bytes.insert(bytes.end(), colour.begin(), colour.end());
  return bytes;
}

std::vector<std::uint8_t> ColormapLump(const Workspace& workspace) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(kColourMaps * kColours);
  for (const ColourMap& map : workspace.ColourMaps) bytes.insert(bytes.end(), map.begin(), map.end());
  return bytes;
}

std::vector<Lump> StandardLumps(const Workspace& workspace) {
  return {{"PLAYPAL", PlaypalLump(workspace)}, {"COLORMAP", ColormapLump(workspace)}};
}

std::vector<std::uint8_t> BuildPwad(std::span<const Lump> lumps, std::string_view trailer) {
  std::size_t dataSize = 0;
  for (const Lump& lump : lumps) dataSize += StoredSize(lump, trailer);

  // Started with its magic rather than inserted into the empty vector, which GCC 12 takes
  // for an overflow (-Wstringop-overflow).
  std::vector<std::uint8_t> out{'P', 'W', 'A', 'D'};
  out.reserve(kHeaderSize + dataSize + kEntrySize * lumps.size());
  PutLe32(out, lumps.size());
  PutLe32(out, kHeaderSize + dataSize);
  for (const Lump& lump : lumps) {
    if (lump.Data.empty()) continue;
    out.insert(out.end(), lump.Data.begin(), lump.Data.end());
    PutText(out, trailer);
  }
  std::size_t offset = kHeaderSize;
  for (const Lump& lump : lumps) {
    const std::size_t size = StoredSize(lump, trailer);
    // A marker points where the next lump would start, as WAD tools write them.
    PutLe32(out, offset);
    PutLe32(out, size);
    char name[kNameSize] = {};
    std::copy_n(lump.Name.begin(), std::min(lump.Name.size(), kNameSize), name);
    out.insert(out.end(), name, name + kNameSize);
    offset += size;
  }
  return out;
}

}  // namespace tintmill
