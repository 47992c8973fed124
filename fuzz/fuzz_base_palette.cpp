// tintmill-cli's base-palette readers on any bytes. The first byte picks the format (BMP,
// PNG, JASC-PAL, GIMP, ACT, raw lump, WAD), the rest is the file. A palette read gives
// 1..256 colours with their indices and black after them; a refusal gives one line, with
// no control character taken from the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cli/base_source.h"
#include "input_file.h"

using namespace tintmill;
using namespace tintmill::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr int kFormats = 7;
  const auto format = static_cast<BaseFormat>(data[0] % kFormats);
  static fuzz::InputFile file;
  file.Fill(data + 1, size - 1);

  const PaletteRead read = ReadBaseSource(BaseSource{format, file.path()});
  if (read.ok()) {
    if (read->colours < 1 || read->colours > kColours || !read.error().empty()) std::abort();
    for (int i = 0; i < kColours; ++i) {
      const PalEntry& e = read->entries[i];
      if (e.Index != i) std::abort();
      for (int channel : {e.Red, e.Green, e.Blue}) {
        if (channel < 0 || channel > 255) std::abort();
      }
      if (i >= read->colours && (e.Red | e.Green | e.Blue) != 0) std::abort();
    }
  } else if (read.error().empty() || std::any_of(read.error().begin(), read.error().end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
             })) {
    std::abort();
  }
  return 0;
}
