#include "cli/wad_palette.h"

#include <cctype>
#include <cstdint>
#include <string>

#include "cli/file_bytes.h"
#include "cli/lump_palette.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kEntrySize = 16;

std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t at) {
  const std::uint32_t value = static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
                              (static_cast<std::uint32_t>(b[at + 2]) << 16) |
                              (static_cast<std::uint32_t>(b[at + 3]) << 24);
  return static_cast<std::int32_t>(value);
}

// A directory name of 8 bytes, ending at its first zero byte.
bool IsPlaypal(const std::vector<std::uint8_t>& b, std::size_t at) {
  static constexpr char kName[8] = {'P', 'L', 'A', 'Y', 'P', 'A', 'L', 0};
  for (std::size_t i = 0; i < 8; ++i) {
    const int c = std::toupper(b[at + i]);
    if (c != kName[i]) return false;
    if (c == 0) return true;
  }
  return true;
}

}  // namespace

PaletteRead ReadWadPalette(const std::filesystem::path& path) {
  const std::string name = EscapedPath(path);
  FileBytes file(path);
  if (!file.opened()) return PaletteFailed(name, file.error());
  if (file.Size() < kHeaderSize)
    return PaletteFailed(name, "is " + std::to_string(file.Size()) + " bytes, too short for a WAD header");
  const auto header = file.Read(0, kHeaderSize);
  if (!header) return PaletteFailed(name, "could not be read: " + file.error());
  const bool wadMagic = ((*header)[1] == 'W' && (*header)[2] == 'A' && (*header)[3] == 'D') &&
                        ((*header)[0] == 'I' || (*header)[0] == 'P');
  if (!wadMagic) return PaletteFailed(name, "not a WAD file (no IWAD or PWAD header)");

  const std::int32_t lumps = Int32At(*header, 4);
  const std::int32_t directory = Int32At(*header, 8);
  if (lumps < 0 || directory < 0) return PaletteFailed(name, "damaged WAD header (negative lump count or directory offset)");
  const std::uint64_t directoryBytes = static_cast<std::uint64_t>(lumps) * kEntrySize;
  if (static_cast<std::uint64_t>(directory) > file.Size() || directoryBytes > file.Size() - static_cast<std::uint64_t>(directory))
    return PaletteFailed(name, "damaged WAD: its directory of " + std::to_string(lumps) +
                                   " lumps lies outside the file");
  const auto entries = file.Read(static_cast<std::uint64_t>(directory), directoryBytes);
  if (!entries) return PaletteFailed(name, "could not be read: " + file.error());

  int found = -1;
  for (int i = 0; i < lumps; ++i) {
    if (IsPlaypal(*entries, kEntrySize * static_cast<std::size_t>(i) + 8)) found = i;
  }
  if (found < 0) return PaletteFailed(name, "has no PLAYPAL lump");

  const std::size_t entry = kEntrySize * static_cast<std::size_t>(found);
  const std::int32_t offset = Int32At(*entries, entry);
  const std::int32_t size = Int32At(*entries, entry + 4);
  if (offset < 0 || size < 0 || static_cast<std::uint64_t>(offset) > file.Size() ||
      static_cast<std::uint64_t>(size) > file.Size() - static_cast<std::uint64_t>(offset))
    return PaletteFailed(name, "damaged WAD: its PLAYPAL lump lies outside the file");
  if (static_cast<std::uint64_t>(size) < kPaletteBytes)
    return PaletteFailed(name, "its PLAYPAL lump is " + std::to_string(size) +
                                   " bytes, shorter than one palette (768 bytes)");
  const auto lump = file.Read(static_cast<std::uint64_t>(offset), kPaletteBytes);
  if (!lump) return PaletteFailed(name, "could not be read: " + file.error());
  return PaletteFromLump(name, *lump);
}

}  // namespace tintmill::cli
