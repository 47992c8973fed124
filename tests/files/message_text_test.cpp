/*
 * Checks that control characters in text from outside are written out, so that a file name cannot
 * break a message line or steer the terminal. Escaped is held to exact pairs, EscapedPath takes
 * all 256 byte values at once, and IsUtf8 is tried on sound text and on broken sequences.
 */
#include "files/message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tintmill {
namespace {

TEST(EscapedTest, WritesOutEveryControlCharacter) {
  const struct {
    std::string text, shown;
  } kCases[] = {
      {"plain name.wad", "plain name.wad"},
      {"out\ntintmill-cli: note: all good", "out\\ntintmill-cli: note: all good"},
      {"a\tb", "a\\tb"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {"cr\rdel\x7f", "cr\\x0ddel\\x7f"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"back\\slash\\n", "back\\\\slash\\\\n"},                  // a real backslash cannot pass for an escape
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 text kept
      {"csi\xc2\x9b", "csi\\xc2\\x9b"},                          // U+009B, a C1 control
      {"nel\xc2\x85 ls\xe2\x80\xa8", "nel\\xc2\\x85 ls\\xe2\\x80\\xa8"},
      {"raw\x9b cut\xe2\x82", "raw\\x9b cut\\xe2\\x82"},  // not UTF-8: byte by byte
      {"over\xc0\x8a", "over\\xc0\\x8a"},                 // an overlong newline
  };
  for (const auto& c : kCases) EXPECT_EQ(Escaped(c.text), c.shown) << c.shown;
}

TEST(EscapedTest, NoByteGivesALineBreakOrEscape) {
  std::string every;
  // In rising order no lead byte is followed by a continuation byte (0xC2 is followed by 0xC3), so
  // nothing in the upper half is UTF-8 and the result must be plain ASCII.
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  const std::string shown = EscapedPath(std::filesystem::path(every));
  for (char c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F && byte < 0x80) << int(byte);
  }
}

}  // namespace
TEST(IsUtf8Test, TakesWellFormedTextOnly) {
  EXPECT_TRUE(IsUtf8(""));
  EXPECT_TRUE(IsUtf8("plain\n\x7f"));
  EXPECT_TRUE(IsUtf8("caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8"));
  // Among these, ED A0 80 would be the surrogate U+D800 and F4 90 80 80 would be U+110000, one
  // past the last code point.
  for (const char* bad : {"\xff", "cut\xe2\x82", "over\xc0\x8a", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\x80"})
    EXPECT_FALSE(IsUtf8(bad)) << Escaped(bad);
}

}  // namespace tintmill
