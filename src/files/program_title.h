// The program's title: the main window's caption and part of every lump trailer.
#pragma once

#include <string_view>

namespace tintmill {

inline constexpr std::string_view ProgramTitle = "The Gravel Owls Tintmill for DOOM (ver 1.1)";

}  // namespace tintmill
