// The display's character set: code page 437.
#pragma once

#include <cstdint>

namespace tintmill::platform {

// The CP437 byte for a typed Unicode character: ASCII as itself, the letters, signs and
// symbols of 0x80..0xAF and 0xE0..0xFF; -1 for characters the code page lacks (and for
// the line-drawing characters, which no keyboard types).
int UnicodeToCp437(char32_t codePoint);

// The Unicode character the glyph of a CP437 byte shows, for every byte: the symbols of
// 0x01..0x1F and 0x7F, the box drawing of 0xB0..0xDF; byte 0 as U+2400 (a blank glyph,
// told apart from the space).
char32_t Cp437ToUnicode(std::uint8_t byte);

}  // namespace tintmill::platform
