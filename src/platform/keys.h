// The emulated keyboard's strings: one character for an ordinary key, or character 0
// followed by the scan code for an extended key.
#pragma once

#include <cctype>
#include <cstdint>
#include <string>

namespace tintmill::platform::keys {

inline std::string Extended(std::uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kTab = "\t";
inline const std::string kSpace = " ";

inline std::string ShiftTab() { return Extended(0x0F); }
inline std::string Up() { return Extended('H'); }
inline std::string Down() { return Extended('P'); }
inline std::string Left() { return Extended('K'); }
inline std::string Right() { return Extended('M'); }
inline std::string Home() { return Extended('G'); }
inline std::string End() { return Extended('O'); }
inline std::string PageUp() { return Extended('I'); }
inline std::string PageDown() { return Extended('Q'); }
inline std::string Insert() { return Extended('R'); }
inline std::string Delete() { return Extended('S'); }

// Scan code of function key n (1..12); 0 for other n.
inline std::uint8_t FunctionScanCode(int n) {
  if (n >= 1 && n <= 10) return static_cast<std::uint8_t>(0x3B + n - 1);
  if (n == 11) return 0x85;
  if (n == 12) return 0x86;
  return 0;
}
inline std::string F(int n) { return Extended(FunctionScanCode(n)); }

// Scan code of a letter key of the US layout (either case), 0 for anything else.
inline std::uint8_t LetterScanCode(char letter) {
  static constexpr std::uint8_t kCodes[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  const int c = std::toupper(static_cast<unsigned char>(letter));
  return (c >= 'A' && c <= 'Z') ? kCodes[c - 'A'] : 0;
}
// Alt with a letter: character 0 and the letter's scan code (Alt+A is 0 + 0x1E).
inline std::string Alt(char letter) { return Extended(LetterScanCode(letter)); }

}  // namespace tintmill::platform::keys
