/*
 * Finds the last PLAYPAL entry of a WAD, checks its place and size, and hands its first palette to
 * PaletteFromLump, passing on the directory reader's failures unchanged.
 */
#include "formats/wad_palette.h"

#include <string>

#include "formats/lump_palette.h"
#include "formats/wad_directory.h"

namespace tintmill {

PaletteRead ReadWadPalette(std::string_view fileName, ByteSource& file) {
  const std::string name(fileName);
  const auto wad = WadDirectory::Open(name, file);
  if (!wad.ok()) return Failure{wad.error()};
  // The last PLAYPAL counts, as in the game.
  const auto found = wad->FindLast("PLAYPAL");
  if (!found.ok()) return Failure{found.error()};
  // Two layers: the outer Expected says whether the walk worked, the inner optional whether the
  // name was found.
  if (!*found) return PaletteFailed(name, "has no PLAYPAL lump");
  const WadEntry& entry = **found;
  if (!wad->LiesInside(entry)) return PaletteFailed(name, "damaged WAD: its PLAYPAL lump lies outside the file");
  // LiesInside has already refused a negative size, so the cast keeps its value.
  if (static_cast<std::uint64_t>(entry.Size) < kPaletteBytes)
    return PaletteFailed(name, "its PLAYPAL lump is " + std::to_string(entry.Size) +
                                   " bytes, shorter than one palette (768 bytes)");
  const auto lump = wad->Read(entry, kPaletteBytes);
  if (!lump.ok()) return Failure{lump.error()};
  return PaletteFromLump(name, *lump);
}

}  // namespace tintmill
