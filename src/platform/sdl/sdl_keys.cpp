/*
 * Turns SDL key presses and typed text into the bytes the emulated keyboard takes. KeyDownString
 * maps the keypad to navigation keys, then tries the extended table, the fixed keys, Alt and last
 * Ctrl; an empty result means that the press itself delivers nothing. TextInputBytes handles typed
 * characters, decoding UTF-8 and converting each to code page 437. Neither keeps state between
 * calls.
 */
#include "platform/sdl/sdl_keys.h"

#include "platform/cp437.h"
#include "platform/keys.h"

namespace tintmill::platform {
namespace {

struct Extended {
  SDL_Keycode key;
  std::uint8_t plain, shift, ctrl, alt;  // scan codes with each modifier, 0: none
};

// The PC keyboard's extended keys and their codes with Shift, Ctrl and Alt.
constexpr Extended kExtended[] = {
    {SDLK_UP, 0x48, 0x48, 0x8D, 0x98},     {SDLK_DOWN, 0x50, 0x50, 0x91, 0xA0},
    {SDLK_LEFT, 0x4B, 0x4B, 0x73, 0x9B},   {SDLK_RIGHT, 0x4D, 0x4D, 0x74, 0x9D},
    {SDLK_HOME, 0x47, 0x47, 0x77, 0x97},   {SDLK_END, 0x4F, 0x4F, 0x75, 0x9F},
    {SDLK_PAGEUP, 0x49, 0x49, 0x84, 0x99}, {SDLK_PAGEDOWN, 0x51, 0x51, 0x76, 0xA1},
    {SDLK_INSERT, 0x52, 0x52, 0x92, 0xA2}, {SDLK_DELETE, 0x53, 0x53, 0x93, 0xA3},
    {SDLK_F1, 0x3B, 0x54, 0x5E, 0x68},     {SDLK_F2, 0x3C, 0x55, 0x5F, 0x69},
    {SDLK_F3, 0x3D, 0x56, 0x60, 0x6A},     {SDLK_F4, 0x3E, 0x57, 0x61, 0x6B},
    {SDLK_F5, 0x3F, 0x58, 0x62, 0x6C},     {SDLK_F6, 0x40, 0x59, 0x63, 0x6D},
    {SDLK_F7, 0x41, 0x5A, 0x64, 0x6E},     {SDLK_F8, 0x42, 0x5B, 0x65, 0x6F},
    {SDLK_F9, 0x43, 0x5C, 0x66, 0x70},     {SDLK_F10, 0x44, 0x5D, 0x67, 0x71},
    {SDLK_F11, 0x85, 0x87, 0x89, 0x8B},    {SDLK_F12, 0x86, 0x88, 0x8A, 0x8C},
};

// The keypad's navigation keys when Num Lock is off.
SDL_Keycode KeypadNavigation(SDL_Keycode key) {
  // Keypad 5 has no navigation key and comes back unchanged, like any key off the pad.
  switch (key) {
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return key;
  }
}

std::uint8_t AltDigitScanCode(SDL_Keycode key) {
  // The codes run on along the digit row: Alt+3 is 0x78 + 2 = 0x7A, and 9 ends at 0x80, just
  // before the code for 0.
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<std::uint8_t>(0x78 + (key - SDLK_1));
  if (key == SDLK_0) return 0x81;
  if (key == SDLK_MINUS) return 0x82;
  if (key == SDLK_EQUALS) return 0x83;
  return 0;
}

}  // namespace

std::string KeyDownString(SDL_Keycode key, Uint16 modifiers) {
  const bool shift = modifiers & KMOD_SHIFT;
  const bool ctrl = modifiers & KMOD_CTRL;
  // AltGr (reported with the mode key) types characters; it is not the PC's Alt.
  const bool alt = (modifiers & KMOD_ALT) && !(modifiers & KMOD_MODE);
  // This must come before the table search, which knows only the navigation keys themselves.
  if (!(modifiers & KMOD_NUM)) key = KeypadNavigation(key);

  for (const Extended& e : kExtended) {
    if (e.key != key) continue;
    // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F1 gives
    // 0x5E.
    const std::uint8_t code = alt ? e.alt : ctrl ? e.ctrl : shift ? e.shift : e.plain;
    return code ? keys::Extended(code) : std::string();
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return ctrl ? "\n" : keys::kEnter;
    case SDLK_ESCAPE: return keys::kEsc;
    case SDLK_BACKSPACE: return ctrl ? "\x7F" : keys::kBackspace;
    case SDLK_TAB: return shift ? keys::ShiftTab() : keys::kTab;
    default: break;
  }
  // Each path in this block returns, so Ctrl+Alt with a letter gives the Alt code and never
  // reaches the Ctrl case.
  if (alt) {
    if (key >= SDLK_a && key <= SDLK_z) return keys::Alt(static_cast<char>(key));
    const std::uint8_t code = AltDigitScanCode(key);
    return code ? keys::Extended(code) : std::string();
  }
  if (ctrl && key >= SDLK_a && key <= SDLK_z) {
    return std::string(1, static_cast<char>(key - SDLK_a + 1));  // Ctrl+A is 1
  }
  return {};
}

std::string TextInputBytes(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the sequence length; 0 marks a continuation byte or an
    // impossible lead.
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
      ++i;  // a stray byte: skip it
      continue;
    }
    // The shift leaves just the lead's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. For
    // C3 A9 that is 3, and 3 << 6 | 0x29 makes U+00E9.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid &= (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    // After a broken sequence only the lead is skipped, so in C3 41 the letter A is still read.
    i += valid ? length : 1;
    if (!valid) continue;
    const int byte = UnicodeToCp437(cp);
    if (byte >= 0) out.push_back(static_cast<char>(byte));
  }
  return out;
}

}  // namespace tintmill::platform
