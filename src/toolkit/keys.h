// Keys as the key poll gives them: one character, or character 0 and a scan code.
#pragma once

#include <cstdint>
#include <string_view>

namespace tintmill::toolkit {

struct Key {
  std::uint8_t ch = 0;    // the character; 0 for an extended key
  std::uint8_t scan = 0;  // the scan code of an extended key

  static Key From(std::string_view polled);
  bool Extended() const { return ch == 0; }
  bool Is(std::uint8_t character) const { return ch == character && ch != 0; }
  bool IsScan(std::uint8_t code) const { return ch == 0 && scan == code; }
};

namespace keys {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kDeleteChar = 127;  // what the Delete key hands to a key-press handler

// Scan codes of extended keys.
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kDelete = 83;
}  // namespace keys

// The letter (A..Z) of an Alt+letter key, or 0 when the key is not one.
char AltLetter(const Key& key);
// The scan code the keyboard gives for Alt with a letter (for tests and backends).
std::uint8_t AltScanCode(char letter);

}  // namespace tintmill::toolkit
