#include "formats/lump_palette.h"

#include <string>

namespace tintmill {
namespace {

Failure TooShort(const std::string& name, std::uint64_t size) {
  return PaletteFailed(name, "is " + std::to_string(size) + " bytes, shorter than one palette of PLAYPAL (768 bytes)");
}

}  // namespace

PaletteRead PaletteFromLump(const std::string& name, std::span<const std::uint8_t> lump) {
  if (lump.size() < kPaletteBytes) return TooShort(name, lump.size());
  FilePalette palette;
  for (int i = 0; i < kColours; ++i) {
    const std::size_t at = 3 * static_cast<std::size_t>(i);
    SetEntry(palette.entries, i, lump[at], lump[at + 1], lump[at + 2]);
  }
  palette.colours = kColours;
  return palette;
}

PaletteRead ReadLumpPalette(std::string_view fileName, ByteSource& file) {
  const std::string name(fileName);
  if (file.Size() < kPaletteBytes) return TooShort(name, file.Size());
  const auto bytes = file.Read(0, kPaletteBytes);
  if (!bytes) return PaletteFailed(name, "could not be read: " + file.error());
  // A whole WAD given by mistake would give its header and lumps as colours. A lump is
  // whole palettes, so a WAD header on a file of another size is taken for what it is.
  const bool wadHeader = ((*bytes)[0] == 'I' || (*bytes)[0] == 'P') && (*bytes)[1] == 'W' && (*bytes)[2] == 'A' &&
                         (*bytes)[3] == 'D';
  if (wadHeader && file.Size() % kPaletteBytes != 0)
    return PaletteFailed(name, "is a WAD file, not a raw PLAYPAL lump; use --base-wad");
  return PaletteFromLump(name, *bytes);
}

}  // namespace tintmill
