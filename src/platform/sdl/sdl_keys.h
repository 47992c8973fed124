// SDL keyboard events as the emulated keyboard's strings.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

namespace tintmill::platform {

// The string for a key press that carries no text of its own: Enter, Esc, Backspace, Tab,
// the extended keys (character 0 and the scan code) and Ctrl or Alt with a key. "" for a
// key whose character arrives as text input (or that the PC keyboard does not have).
std::string KeyDownString(SDL_Keycode key, Uint16 modifiers);

// The characters of an SDL text input event (UTF-8), one string each, in code page 437;
// characters the code page lacks are dropped.
std::string TextInputBytes(std::string_view utf8);

}  // namespace tintmill::platform
