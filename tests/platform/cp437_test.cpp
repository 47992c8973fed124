#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace tintmill::platform {
namespace {

// Every byte reads as a character of its own (so a golden screen tells any two apart), and
// each typeable character goes back to its byte.
TEST(Cp437Test, EachByteHasItsOwnCharacterAndTypedOnesGoBack) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t c = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(seen.insert(c).second) << "byte " << byte;
    const bool typeable = (byte >= 0x20 && byte < 0x7F) || (byte >= 0x80 && byte < 0xB0) || byte >= 0xE0;
    EXPECT_EQ(UnicodeToCp437(c), typeable ? byte : -1) << "byte " << byte;
  }
  EXPECT_EQ(Cp437ToUnicode(0xC4), U'\u2500');  // the single line of the window frames
  EXPECT_EQ(Cp437ToUnicode(0xDB), U'\u2588');  // the full block
  EXPECT_EQ(Cp437ToUnicode(0x10), U'\u25BA');  // the arrow of the range
}

}  // namespace
}  // namespace tintmill::platform
