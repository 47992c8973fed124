// The display's character set: code page 437.
#pragma once

namespace tintmill::platform {

// The CP437 byte for a typed Unicode character: ASCII as itself, the letters, signs and
// symbols of 0x80..0xAF and 0xE0..0xFF; -1 for characters the code page lacks (and for
// the line-drawing characters, which no keyboard types).
int UnicodeToCp437(char32_t codePoint);

}  // namespace tintmill::platform
