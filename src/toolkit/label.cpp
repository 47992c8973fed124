/*
 * Draws a caption inside the label's rectangle and raises a click when the mouse is released over
 * it. Painting takes one of two paths: a one-row label shows its caption up to the first line
 * break, while a taller one goes through WrapText. Both then share the cutting and alignment of
 * rows.
 */
#include "toolkit/label.h"

#include <algorithm>

#include "toolkit/cut_text.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

std::vector<std::string> WrapText(std::string_view text, int width) {
  std::vector<std::string> rows;
  if (width < 1) return rows;
  std::size_t start = 0;
  // The <= lets a final line break give an empty last row: "a\n" yields "a" and "". Empty text
  // yields one empty row.
  while (start <= text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view rest = text.substr(start, end - start);
    while (static_cast<int>(rest.size()) > width) {
      // Looks one character past the width, so a blank right after a full row counts: "abc def" at
      // width 3 gives "abc" and "def". A blank at position 0 is passed over for a hard cut, which
      // avoids an empty row.
      const std::size_t blank = rest.substr(0, width + 1).find_last_of(' ');
      if (blank == std::string_view::npos || blank == 0) {
        rows.emplace_back(rest.substr(0, width));
        rest.remove_prefix(width);
      } else {
        rows.emplace_back(rest.substr(0, blank));
        rest.remove_prefix(blank + 1);
      }
    }
    rows.emplace_back(rest);
    if (end == text.size()) break;
    // "\r\n" is one line end.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return rows;
}

Label::Label(Form& form, const ControlLayout& layout)
    : Control(form, layout),
      align_((layout.style & style::kCentred) != 0        ? Align::Centre
             : (layout.style & style::kRightAligned) != 0 ? Align::Right
                                                          : Align::Left) {}

void Label::SetAlignment(Align align) {
  align_ = align;
  Invalidate();
}

void Label::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = TextAttr();
  canvas.Fill(r, ' ', attr);
  std::vector<std::string> rows;
  if (r.height == 1) {
    const std::string& text = Caption();
    rows.push_back(text.substr(0, std::min(text.find_first_of("\r\n"), text.size())));
  } else {
    rows = WrapText(Caption(), r.width);
    // Rows beyond the label's are cut away: its last row shows the mark.
    if (static_cast<int>(rows.size()) > r.height && r.height > 0) {
      // The row gives up its last character if full, leaving room for the mark.
      std::string& last = rows[r.height - 1];
      if (static_cast<int>(last.size()) >= r.width) last.resize(r.width - 1);
      last += glyph::kCutEnd;
    }
  }
  for (int i = 0; i < r.height && i < static_cast<int>(rows.size()); ++i) {
    const std::string row = CutEnd(rows[i], r.width);
    // Seven characters in a width of 10 leave 3 spare, so centred text starts at offset 1.
    const int spare = r.width - static_cast<int>(row.size());
    const int offset = align_ == Align::Centre ? spare / 2 : align_ == Align::Right ? spare : 0;
    canvas.Text(r.top + i, r.left + offset, row, attr);
  }
}

void Label::MouseUp(int row, int column) {
  if (row >= 0 && column >= 0 && row < Height() && column < Width()) RaiseClick();
}

}  // namespace tintmill::toolkit
