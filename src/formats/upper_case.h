// Names compared without regard to letter case, as DOOM's lumps and the data files' names are.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace tintmill {

// `text` with its letters in upper case, one byte at a time.
inline std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

}  // namespace tintmill
