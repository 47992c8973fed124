// DOOM's indexed graphics as lumps hold them: pictures in the column format of sprites,
// patches and screens, and raw flats. Each pixel is an index into the palette; changing
// palettes means sending every pixel through a 256-entry translation while every other
// byte (header, column offsets, post headers and pads) stays as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "workspace/workspace.h"

namespace tintmill {

// A picture: width, height, left and top offsets (16-bit little-endian, signed), one 32-bit
// offset per column, and each column a run of posts ending in 0xFF. A post is its top
// row, its length, a pad byte, that many pixels and another pad byte. In tall pictures a
// top row not below the previous post's counts from that post's top.
//
// Why `lump` is not such a picture, or nothing when it is: the width and height are
// positive, every column starts after the offsets and every post ends inside the lump.
std::optional<std::string> PictureFault(std::span<const std::uint8_t> lump);

// Sends every pixel of the picture through `table`, in place. Columns that share bytes are
// translated once. When `lump` is not a picture, returns why and leaves it untouched.
std::optional<std::string> TranslatePicture(std::span<std::uint8_t> lump, const ColourMap& table);

// A raw flat is 64 x 64 pixels, or 64 x 128, row after row and nothing else.
constexpr bool IsFlatSize(std::size_t size) { return size == 4096 || size == 8192; }

// Every byte through `table`, in place: a flat's pixels, or a post's.
void TranslatePixels(std::span<std::uint8_t> pixels, const ColourMap& table);

}  // namespace tintmill
