/*
 * Opens the WAD, finds the PLAYPAL entry that counts and turns its first palette into the result.
 * Each step needs the one before it to have succeeded. Errors from the directory reader pass on
 * unchanged, while the problems found here are worded with the escaped path.
 */
#include "cli/wad_palette.h"

#include <string>

#include "cli/input_file.h"
#include "cli/lump_palette.h"
#include "files/message_text.h"
#include "formats/wad_directory.h"

namespace tintmill::cli {

PaletteRead ReadWadPalette(const std::filesystem::path& path) {
  const std::string name = EscapedPath(path);
  FileSource file(path);
  if (!file.opened()) return PaletteFailed(name, OpenProblem(file));
  const auto wad = WadDirectory::Open(name, file);
  if (!wad.ok()) return Failure{wad.error()};
  // The last PLAYPAL counts, as in the game.
  const auto found = wad->FindLast("PLAYPAL");
  if (!found.ok()) return Failure{found.error()};
  if (!*found) return PaletteFailed(name, "has no PLAYPAL lump");
  const WadEntry& entry = **found;
  if (!wad->LiesInside(entry)) return PaletteFailed(name, "damaged WAD: its PLAYPAL lump lies outside the file");
  // A lump of 767 bytes is refused and one of 768 passes; the read that follows asks for one
  // palette, however long the lump is.
  if (static_cast<std::uint64_t>(entry.Size) < kPaletteBytes)
    return PaletteFailed(name, "its PLAYPAL lump is " + std::to_string(entry.Size) +
                                   " bytes, shorter than one palette (768 bytes)");
  const auto lump = wad->Read(entry, kPaletteBytes);
  if (!lump.ok()) return Failure{lump.error()};
  return PaletteFromLump(name, *lump);
}

}  // namespace tintmill::cli
