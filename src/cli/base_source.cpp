/*
 * Maps each base palette format to its option, its display name and its reader. ReadBaseSource
 * opens the file once and hands that open source to the reader for the format, so opening problems
 * are worded in one place and the readers deal with contents only. A new format needs a case in
 * all three switches.
 */
#include "cli/base_source.h"

#include "cli/input_file.h"
#include "files/message_text.h"
#include "files/read_bytes.h"
#include "formats/act_palette.h"
#include "formats/bmp.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"
#include "formats/lump_palette.h"
#include "formats/png_palette.h"
#include "formats/wad_palette.h"

namespace tintmill::cli {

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
  // Reached only by a value outside the enumerators. With no default label, a compiler can warn
  // about an enumerator that has no case.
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
  // A file that cannot be opened is named alike whatever its format.
  const std::string name = EscapedPath(source.path);
  // Must outlive the reader call, which works on this object and not on the path.
  FileSource file(source.path);
  if (!file.opened()) return PaletteFailed(name, OpenProblem(file));
  switch (source.format) {
    case BaseFormat::Bmp: return ReadBmpPalette(name, file);
    case BaseFormat::Png: return ReadPngPalette(name, file);
    case BaseFormat::Pal: return ReadJascPalette(name, file);
    case BaseFormat::Gpl: return ReadGimpPalette(name, file);
    case BaseFormat::Act: return ReadActPalette(name, file);
    case BaseFormat::Lump: return ReadLumpPalette(name, file);
    case BaseFormat::Wad: return ReadWadPalette(name, file);
  }
  // Falls back to BMP, the format a BaseSource starts with.
  return ReadBmpPalette(name, file);
}

}  // namespace tintmill::cli
