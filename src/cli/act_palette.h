// Adobe colour tables (.act): 256 colours of Red, Green, Blue bytes, optionally followed
// by a big-endian count of the colours in use and the index of the transparent one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "cli/palette_read.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

inline constexpr std::size_t kActSize = 768;
inline constexpr std::size_t kActWithTrailerSize = 772;

// A 768-byte table gives 256 colours. A 772-byte one gives its first `count` colours
// (1..256) and black after them; the transparency index is ignored. Any other size is
// refused.
PaletteRead ReadActPalette(const std::filesystem::path& path);

// The 768-byte form, which every editor reads.
std::vector<std::uint8_t> ActBytes(const Palette& palette);

}  // namespace tintmill::cli
