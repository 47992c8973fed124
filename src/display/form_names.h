// The names of the program's forms in the toolkit. The windows load and find their forms
// by them; the return to the text screen finds the main window by its name.
#pragma once

#include <string_view>

namespace tintmill {

inline constexpr std::string_view kColourForm = "Colour";  // the main window
inline constexpr std::string_view kColour2Form = "Colour2";
inline constexpr std::string_view kSelectorForm = "RGBSelect";
inline constexpr std::string_view kLoadsaveForm = "Loadsave";
inline constexpr std::string_view kInfoForm = "Info";
inline constexpr std::string_view kProgressForm = "Progress";

}  // namespace tintmill
