/*
 * Turns arbitrary bytes into one printable line and tests text for UTF-8, both through the same
 * strict decoder. Escaped walks the text sequence by sequence; where the decoder returns 0, it
 * writes a single byte as hex and tries again at the next one, so a bad byte never swallows the
 * good text after it.
 */
#include "files/message_text.h"

#include <cstdint>

namespace tintmill {
namespace {

void PutHex(std::string& out, std::uint8_t byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

// The length of the valid UTF-8 sequence starting at text[at] (2 to 4), or 0.
std::size_t Utf8Length(std::string_view text, std::size_t at, char32_t& code) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = b(0);
  std::size_t length = 0;
  char32_t minimum = 0;
  // C0 and C1 could only begin overlong forms of ASCII, and a lead above F4 would pass 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // Only b(0) may be read before this test. Callers keep `at` below the size, so the subtraction
  // cannot wrap.
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (b(i) & 0x3F);
  }
  // The bytes E0 80 80 reach this point with code 0, below the minimum 0x800, and are refused as
  // overlong; ED A0 80 gives 0xD800, a surrogate.
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool ActsOnTerminal(char32_t code) { return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029; }

}  // namespace

std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      PutHex(out, byte);
    } else if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else {
      char32_t code = 0;
      const std::size_t length = Utf8Length(text, at, code);
      if (length == 0) {
        PutHex(out, byte);
      } else {
        for (std::size_t i = 0; i < length; ++i) {
          // U+0085 is stored as C2 85 and comes out as "\xc2\x85".
          if (ActsOnTerminal(code)) PutHex(out, static_cast<std::uint8_t>(text[at + i]));
          else out += text[at + i];
        }
        // The whole sequence is consumed here, so the shared step of one byte below must be
        // skipped.
        at += length;
        continue;
      }
    }
    ++at;
  }
  return out;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = static_cast<std::uint8_t>(text[at]) < 0x80 ? 1 : Utf8Length(text, at, code);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::string EscapedPath(const std::filesystem::path& path) { return Escaped(std::string_view(path.native())); }

}  // namespace tintmill
