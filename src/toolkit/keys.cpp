/*
 * Turns polled key strings into Key values, and maps letters to Alt scan codes and back through
 * one table in alphabetical order.
 */
#include "toolkit/keys.h"

#include <cctype>

namespace tintmill::toolkit {

namespace {
// Scan codes of the letter keys A..Z on the PC keyboard.
constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
}  // namespace

// An empty poll gives character 0 and scan 0, which still counts as Extended().
Key Key::From(std::string_view polled) {
  Key key;
  if (polled.empty()) return key;
  key.ch = static_cast<std::uint8_t>(polled[0]);
  if (key.ch == 0 && polled.size() > 1) key.scan = static_cast<std::uint8_t>(polled[1]);
  return key;
}

char AltLetter(const Key& key) {
  if (!key.Extended()) return 0;
  for (int i = 0; i < 26; ++i) {
    // Scan code 48 stands at index 1, giving 'B'.
    if (kLetterScan[i] == key.scan) return static_cast<char>('A' + i);
  }
  return 0;
}

// Takes either case; other characters give 0.
std::uint8_t AltScanCode(char letter) {
  const int c = std::toupper(static_cast<unsigned char>(letter));
  if (c < 'A' || c > 'Z') return 0;
  return kLetterScan[c - 'A'];
}

}  // namespace tintmill::toolkit
