/*
 * Keeps a grid of characters with a print position and draws it on demand. Cls sizes the grid to
 * the area inside the border and blanks it, in the constructor and again on a resize, which
 * therefore loses the text. Print writes only into the grid, and Paint later copies its rows to
 * the canvas.
 */
#include "toolkit/picture.h"

#include <algorithm>

#include "toolkit/form.h"

namespace tintmill::toolkit {

PictureBox::PictureBox(Form& form, const ControlLayout& layout)
    : Control(form, layout), border_((layout.style & style::kBorder) != 0) {
  Cls();
}

// Never below 0: a bordered box of height 1 would otherwise give -1, which assign would take as a
// huge count.
int PictureBox::TextRows() const { return std::max(0, Height() - (border_ ? 2 : 0)); }
int PictureBox::TextColumns() const { return std::max(0, Width() - (border_ ? 2 : 0)); }

void PictureBox::Cls() {
  rows_.assign(TextRows(), std::string(TextColumns(), ' '));
  row_ = 0;
  column_ = 0;
  Invalidate();
}

void PictureBox::Print(std::string_view text, bool endLine) {
  if (row_ >= 0 && row_ < static_cast<int>(rows_.size())) {
    std::string& line = rows_[row_];
    for (char c : text) {
      if (column_ >= 0 && column_ < static_cast<int>(line.size())) line[column_] = c;
      // Counts on past the edge, so later text on this row is dropped too: at width 10, "abcdefgh"
      // and then "wxyz" stores only w and x of the second and leaves column 12.
      ++column_;
    }
  } else {
    column_ += static_cast<int>(text.size());
  }
  if (endLine) {
    ++row_;
    column_ = 0;
  }
  Invalidate();
}

std::string PictureBox::RowText(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
  return rows_[row];
}

PropertyValue PictureBox::Get(std::string_view property) const {
  if (LowerCase(property) == "currenty") return row_;
  return Control::Get(property);
}

void PictureBox::Set(std::string_view property, const PropertyValue& value) {
  if (LowerCase(property) == "currenty") return SetPrintRow(PropertyInt(value, property));
  Control::Set(property, value);
}

void PictureBox::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = Attr(ForeColour(), BackColour());
  canvas.Fill(r, ' ', attr);
  if (border_) canvas.Box(r, attr, ShowsFocus());  // a double line marks the focus
  const int top = r.top + (border_ ? 1 : 0), left = r.left + (border_ ? 1 : 0);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) canvas.Text(top + i, left, rows_[i], attr);
}

void PictureBox::MouseUp(int row, int column) {
  if (row >= 0 && column >= 0 && row < Height() && column < Width()) RaiseClick();
}

}  // namespace tintmill::toolkit
