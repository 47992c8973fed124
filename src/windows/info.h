// INFO: the text viewer. Shows one text file in a scrolling text box until the user presses
// OK, which also empties it for the next use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "toolkit/form.h"

namespace tintmill {

class Program;

// The most of a file the viewer takes; a longer file is cut with a note line at its end.
inline constexpr std::size_t kViewerTextLimit = std::size_t{1} << 20;

// The viewer's form, created on first use.
toolkit::Form& LoadInfo(Program& program);

// Sets the caption, appends the file's lines to TextWin (each line without its line end,
// followed by one carriage return), swaps the shade glyph, shows the viewer modally and
// restores the shade glyph when it returns. A file that cannot be read shows a viewer
// holding one line that says so.
void ShowTextFile(Program& program, std::string_view caption, std::string_view fileName);

// What ShowTextFile appends for a file: its lines, each ended by one carriage return. CR LF,
// LF and a lone CR each end a line; a last line without a line end counts as a line.
struct ViewerText {
  std::string text;
  bool opened = false;  // false: the file could not be opened and text is empty
};
ViewerText ReadViewerText(std::string_view fileName, std::size_t limit = kViewerTextLimit);

}  // namespace tintmill
