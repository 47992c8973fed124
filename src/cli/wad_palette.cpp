#include "cli/wad_palette.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/file_bytes.h"
#include "cli/lump_palette.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kEntrySize = 16;
// The largest WADs made hold a few hundred thousand lumps; a count past this is damage.
constexpr std::int32_t kMaxLumps = 1 << 22;
constexpr std::int32_t kLumpsPerRead = 4096;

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
  if (lumps < 0 || directory < 0)
    return PaletteFailed(name, "damaged WAD header (negative lump count or directory offset)");
  const std::uint64_t directoryBytes = static_cast<std::uint64_t>(lumps) * kEntrySize;
  if (static_cast<std::uint64_t>(directory) > file.Size() ||
      directoryBytes > file.Size() - static_cast<std::uint64_t>(directory))
    return PaletteFailed(name,
                         "damaged WAD: its directory of " + std::to_string(lumps) + " lumps lies outside the file");
  if (lumps > kMaxLumps)
    return PaletteFailed(name,
                         "damaged WAD: a directory of " + std::to_string(lumps) + " lumps, more than any WAD holds");

  // The directory a piece at a time; the last PLAYPAL counts, as in the game.
  std::optional<std::vector<std::uint8_t>> found;
  for (std::int32_t first = 0; first < lumps; first += kLumpsPerRead) {
    const std::int32_t count = std::min(kLumpsPerRead, lumps - first);
    const auto entries =
        file.Read(static_cast<std::uint64_t>(directory) + kEntrySize * static_cast<std::uint64_t>(first),
                  kEntrySize * static_cast<std::uint64_t>(count));
    if (!entries) return PaletteFailed(name, "could not be read: " + file.error());
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t at = kEntrySize * static_cast<std::size_t>(i);
      if (IsPlaypal(*entries, at + 8))
        found.emplace(entries->begin() + static_cast<std::ptrdiff_t>(at),
                      entries->begin() + static_cast<std::ptrdiff_t>(at + kEntrySize));
    }
  }
  if (!found) return PaletteFailed(name, "has no PLAYPAL lump");

  const std::int32_t offset = Int32At(*found, 0);
  const std::int32_t size = Int32At(*found, 4);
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
