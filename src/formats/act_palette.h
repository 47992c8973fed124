// Adobe colour tables (.act): 256 colours of Red, Green, Blue bytes, optionally followed
// by a big-endian count of the colours in use and the index of the transparent one.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/palette_read.h"
#include "workspace/workspace.h"

namespace tintmill {

inline constexpr std::size_t kActSize = 768;
inline constexpr std::size_t kActWithTrailerSize = 772;

// A 768-byte table gives 256 colours. A 772-byte one gives its first `count` colours
// (1..256) and black after them; the transparency index is ignored. Any other size is
// refused. `name` names the file in a failure's message.
PaletteRead ReadActPalette(std::string_view name, ByteSource& file);

// The 768-byte form, which every editor reads.
std::vector<std::uint8_t> ActBytes(const Palette& palette);

}  // namespace tintmill
