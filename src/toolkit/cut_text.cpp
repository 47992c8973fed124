/*
 * Shortens text to a cell width, with the mark counted in that width.
 */
#include "toolkit/cut_text.h"

namespace tintmill::toolkit {

std::string CutEnd(std::string_view text, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(text.size()) <= width) return std::string(text);
  // Width 5 turns "ABCDEFGH" into "ABCD" and the mark; width 1 leaves the mark alone.
  return std::string(text.substr(0, width - 1)) + glyph::kCutEnd;
}

std::string CutStart(std::string_view text, int width) {
  if (width <= 0) return {};
  if (static_cast<int>(text.size()) <= width) return std::string(text);
  return glyph::kCutStart + std::string(text.substr(text.size() - (width - 1)));
}

}  // namespace tintmill::toolkit
