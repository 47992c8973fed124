// The base-palette codecs on any bytes. The first byte picks the format (BMP, PNG,
// JASC-PAL, GIMP, ACT, raw lump, WAD), the rest is the file. A palette read gives 1..256
// colours with their indices and black after them; a refusal gives one line, with no
// control character taken from the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "formats/act_palette.h"
#include "formats/bmp.h"
#include "formats/gimp_palette.h"
#include "formats/jasc_palette.h"
#include "formats/lump_palette.h"
#include "formats/png_palette.h"
#include "formats/wad_palette.h"

using namespace tintmill;

namespace {

using Codec = PaletteRead (*)(std::string_view name, ByteSource& file);
constexpr Codec kCodecs[] = {ReadBmpPalette, ReadPngPalette,  ReadJascPalette, ReadGimpPalette,
                             ReadActPalette, ReadLumpPalette, ReadWadPalette};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Codec read = kCodecs[data[0] % std::size(kCodecs)];
  SpanSource file(std::span<const std::uint8_t>(data + 1, size - 1));

  const PaletteRead palette = read("input", file);
  if (palette.ok()) {
    if (palette->colours < 1 || palette->colours > kColours || !palette.error().empty()) std::abort();
    for (int i = 0; i < kColours; ++i) {
      const PalEntry& e = palette->entries[i];
      if (e.Index != i) std::abort();
      for (int channel : {e.Red, e.Green, e.Blue}) {
        if (channel < 0 || channel > 255) std::abort();
      }
      if (i >= palette->colours && (e.Red | e.Green | e.Blue) != 0) std::abort();
    }
  } else if (palette.error().empty() || std::any_of(palette.error().begin(), palette.error().end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
             })) {
    std::abort();
  }
  return 0;
}
