// Text cut to the cells it has. A cut always shows: the mark » takes the last cell when the
// end is cut away, « the first when the start is, so a shortened name never passes for a
// whole one. The marks are code page 437's guillemets, which point to the missing part and
// are no characters of an ordinary file name (unlike "<", "~" or ".").
#pragma once

#include <string>
#include <string_view>

namespace tintmill::toolkit {

namespace glyph {
inline constexpr char kCutEnd = '\xAF';    // »
inline constexpr char kCutStart = '\xAE';  // «
}  // namespace glyph

// The start of the text in at most width cells; marked when something is cut.
std::string CutEnd(std::string_view text, int width);
// The end of the text in at most width cells (a path keeps its last folders); marked when
// something is cut.
std::string CutStart(std::string_view text, int width);

}  // namespace tintmill::toolkit
