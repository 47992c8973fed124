/*
 * Lays out the export in memory, then hands the finished bytes to WriteFileSafely. Offsets are
 * computed from fixed lump sizes rather than from what was appended, so the workspace tables must
 * hold exactly that many bytes and the order of the appends must match the directory.
 */
#include "files/pwad.h"

#include <algorithm>
#include <cstring>

#include "files/program_title.h"

namespace tintmill {
namespace {

void PutInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // Least significant byte first, whatever the host's order: 19468 (0x4C0C) becomes 0C 4C 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

void PutText(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

// A directory entry: offset, size, and the name in 8 bytes padded with zeros.
void PutEntry(std::vector<std::uint8_t>& out, std::int32_t offset, std::int32_t size,
              const char* name) {
  PutInt32(out, offset);
  PutInt32(out, size);
  char padded[8] = {};
  // COLORMAP fills all eight bytes and gets no closing zero; PLAYPAL gets one.
  std::memcpy(padded, name, std::min<std::size_t>(std::strlen(name), sizeof padded));
  out.insert(out.end(), padded, padded + sizeof padded);
}

}  // namespace

std::string LumpTrailer() { return "This lump was created by " + std::string(ProgramTitle); }

std::vector<std::uint8_t> BuildPwad(const Workspace& workspace) {
  const std::string trailer = LumpTrailer();
  const auto L = static_cast<std::int32_t>(trailer.size());
  constexpr std::int32_t kPlaypalSize = kPalettes * kColours * 3;  // 10752
  constexpr std::int32_t kColormapSize = kColourMaps * kColours;   // 8704
  constexpr std::int32_t kHeaderSize = 12;

  std::vector<std::uint8_t> out;
  out.reserve(19500 + 2 * L);
  PutText(out, "PWAD");
  PutInt32(out, 2);
  // Where the directory starts: 12 + 10752 + 8704 = 19468, plus both trailers. Its two entries of
  // 16 bytes bring the file to 19500 + 2 * L.
  PutInt32(out, 19468 + 2 * L);
  for (const auto& palette : workspace.PalTable) {
    for (const auto& rgb : palette) out.insert(out.end(), rgb.begin(), rgb.end());
  }
  PutText(out, trailer);
  for (const auto& map : workspace.ColourMaps) out.insert(out.end(), map.begin(), map.end());
  PutText(out, trailer);
  // Each size includes the trailer, which makes it part of the lump.
  PutEntry(out, kHeaderSize, kPlaypalSize + L, "PLAYPAL");
  PutEntry(out, kHeaderSize + kPlaypalSize + L, kColormapSize + L, "COLORMAP");
  return out;
}

WriteResult WritePwad(const std::filesystem::path& fileName, const Workspace& workspace) {
  return WriteFileSafely(fileName, BuildPwad(workspace));
}

}  // namespace tintmill
