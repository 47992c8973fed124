#include "cli/base_source.h"

#include "cli/act_palette.h"
#include "cli/input_file.h"
#include "cli/gimp_palette.h"
#include "cli/jasc_palette.h"
#include "cli/lump_palette.h"
#include "cli/png_palette.h"
#include "cli/wad_palette.h"
#include "files/bmp.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

// The import's own messages for what it reads; a file it cannot open is named as the
// other readers name it ("No such file or directory", "Is a directory").
PaletteRead ReadBmp(const std::filesystem::path& path) {
  if (const FileSource file(path); !file.opened()) return PaletteFailed(EscapedPath(path), OpenProblem(file));
  FilePalette palette;
  switch (ReadBmpPalette(path, palette.entries)) {
    case BmpOutcome::Read: palette.colours = kColours; return palette;
    case BmpOutcome::NotBmp: return PaletteFailed(EscapedPath(path), "Not a BMP file");
    case BmpOutcome::Not8Bit: return PaletteFailed(EscapedPath(path), "BMP not 8bit, can only read 8bit BMPs");
  }
  return PaletteFailed(EscapedPath(path), "Not a BMP file");
}

}  // namespace

std::string_view BaseOptionName(BaseFormat format) {
  switch (format) {
    case BaseFormat::Bmp: return "--base-bmp";
    case BaseFormat::Png: return "--base-png";
    case BaseFormat::Pal: return "--base-pal";
    case BaseFormat::Gpl: return "--base-gpl";
    case BaseFormat::Act: return "--base-act";
    case BaseFormat::Lump: return "--base-lump";
    case BaseFormat::Wad: return "--base-wad";
  }
  return "--base-bmp";
}

std::string_view BaseFormatName(BaseFormat format) {
  switch (format) {
    case BaseFormat::Bmp: return "8-bit BMP";
    case BaseFormat::Png: return "indexed PNG";
    case BaseFormat::Pal: return "JASC-PAL palette";
    case BaseFormat::Gpl: return "GIMP palette";
    case BaseFormat::Act: return "Adobe colour table";
    case BaseFormat::Lump: return "PLAYPAL lump";
    case BaseFormat::Wad: return "PLAYPAL of a WAD";
  }
  return "";
}

PaletteRead ReadBaseSource(const BaseSource& source) {
  switch (source.format) {
    case BaseFormat::Bmp: return ReadBmp(source.path);
    case BaseFormat::Png: return ReadPngPalette(source.path);
    case BaseFormat::Pal: return ReadJascPalette(source.path);
    case BaseFormat::Gpl: return ReadGimpPalette(source.path);
    case BaseFormat::Act: return ReadActPalette(source.path);
    case BaseFormat::Lump: return ReadLumpPalette(source.path);
    case BaseFormat::Wad: return ReadWadPalette(source.path);
  }
  return ReadBmp(source.path);
}

}  // namespace tintmill::cli
