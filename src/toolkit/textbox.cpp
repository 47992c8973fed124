/*
 * Keeps the text as one string and derives from it the table of row spans that painting, clicks
 * and cursor movement read. Keys and mouse events end in an edit, a cursor move or a scroll. An
 * edit changes the string, rebuilds the spans, brings the cursor back into view, asks for a
 * repaint and raises the change event, in that order, because the later steps read the spans. The
 * cursor is a byte offset into the string, and the scroll offsets are kept apart from it, so the
 * view can move away from the cursor.
 */
#include "toolkit/textbox.h"

#include <algorithm>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

TextBox::TextBox(Form& form, const ControlLayout& layout)
    : Control(form, layout),
      text_(layout.text),
      multiLine_((layout.style & style::kMultiLine) != 0),
      border_((layout.style & style::kBorder) != 0),
      scrollBar_(multiLine_ && (layout.style & style::kVScroll) != 0) {
  // Fills the row table at once: LineOf's result is used as an index into it without a test for an
  // empty table.
  Relayout();
}

// Peels the border, then the scroll bar column, off the control's rectangle. A bordered 5 x 20 box
// with a scroll bar leaves 3 x 17 cells. A single-line box uses its middle row. Sizes stop at
// zero, so callers can test for an empty area.
Rect TextBox::TextArea() const {
  Rect r = ScreenRect();
  if (border_) r = Rect{r.top + 1, r.left + 1, r.height - 2, r.width - 2};
  if (scrollBar_) r.width -= 1;
  if (!multiLine_) r = Rect{r.top + (r.height - 1) / 2, r.left, std::min(r.height, 1), r.width};
  r.height = std::max(r.height, 0);
  r.width = std::max(r.width, 0);
  return r;
}

// Splits the text into the rows it is shown in: at line ends, and in a multi-line box also
// at the last blank that fits the width.
void TextBox::Relayout() {
  lines_.clear();
  const int n = static_cast<int>(text_.size());
  if (!multiLine_) {
    lines_.push_back({0, n});
    return;
  }
  // At least 1: with a width of 0, a forced break would have length 0 and the inner loop would not
  // advance.
  const int width = std::max(1, TextArea().width);
  int start = 0;
  while (true) {
    int end = start;
    while (end < n && !IsLineEnd(text_[end])) ++end;
    int s = start;
    while (end - s > width) {
      int blank = -1;
      // The search starts one cell past the width, so a word that just fits stays whole and its
      // blank hangs over the edge. With width 5, "hello world" gives the spans {0, 6} and {6, 5}.
      // Without a usable blank the row is cut at the width.
      for (int i = s + width; i > s; --i) {
        if (text_[i] == ' ') {
          blank = i;
          break;
        }
      }
      const int length = blank > s ? blank - s + 1 : width;
      lines_.push_back({s, length});
      s += length;
    }
    // Pushed even when empty, so empty text has one row and text ending in a line end gets an
    // empty last row for the cursor: "a\r" gives {0, 1} and {2, 0}.
    lines_.push_back({s, end - s});
    if (end >= n) break;
    start = end + (text_[end] == '\r' && end + 1 < n && text_[end + 1] == '\n' ? 2 : 1);
  }
}

int TextBox::LineCount() const { return static_cast<int>(lines_.size()); }

std::string TextBox::Line(int i) const {
  if (i < 0 || i >= LineCount()) return {};
  return text_.substr(lines_[i].start, lines_[i].length);
}

// Finds the last row starting at or before the position. An offset on a wrap boundary therefore
// belongs to the lower row: 6 in the spans {0, 6} and {6, 5} is row 1.
int TextBox::LineOf(int position) const {
  int line = 0;
  for (int i = 0; i < LineCount(); ++i) {
    if (lines_[i].start <= position) line = i;
  }
  return line;
}

void TextBox::SetText(std::string_view text) {
  // Equal text leaves cursor and scrolling alone and raises no event, so a change handler may set
  // the same text again without looping.
  if (text == text_) return;
  text_ = text;
  cursor_ = 0;
  topLine_ = 0;
  leftColumn_ = 0;
  Relayout();
  Invalidate();
  RaiseChange();
}

void TextBox::SetSelStart(int position) { MoveTo(position); }

PropertyValue TextBox::Get(std::string_view property) const {
  const std::string p = LowerCase(property);
  if (p == "text") return text_;
  if (p == "selstart") return cursor_;
  return Control::Get(property);
}

void TextBox::Set(std::string_view property, const PropertyValue& value) {
  const std::string p = LowerCase(property);
  if (p == "text") return SetText(PropertyString(value));
  if (p == "selstart") return SetSelStart(PropertyInt(value, property));
  Control::Set(property, value);
}

// Callers may pass offsets outside the text, such as cursor_ - 1 at the start, since they are
// clamped here. In "a\r\nb", position 2 becomes 3.
void TextBox::MoveTo(int position) {
  cursor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
  // Never between the two characters of a "\r\n".
  if (cursor_ > 0 && cursor_ < static_cast<int>(text_.size()) && text_[cursor_ - 1] == '\r' && text_[cursor_] == '\n') {
    ++cursor_;
  }
  KeepCursorShown();
  Invalidate();
}

void TextBox::ScrollTo(int topLine) {
  const int rows = TextArea().height;
  // The last page stays full: 10 lines in 4 rows allow a top line of at most 6. The cursor is not
  // moved.
  topLine_ = std::clamp(topLine, 0, std::max(0, LineCount() - rows));
  Invalidate();
}

void TextBox::KeepCursorShown() {
  const Rect area = TextArea();
  const int line = LineOf(cursor_);
  if (multiLine_) {
    if (line < topLine_) topLine_ = line;
    if (area.height > 0 && line >= topLine_ + area.height) topLine_ = line - area.height + 1;
    leftColumn_ = 0;
  } else {
    const int column = cursor_;
    if (column < leftColumn_) leftColumn_ = column;
    if (area.width > 0 && column >= leftColumn_ + area.width) leftColumn_ = column - area.width + 1;
  }
}

void TextBox::Insert(std::string_view s) {
  text_.insert(static_cast<std::size_t>(cursor_), s);
  cursor_ += static_cast<int>(s.size());
  Relayout();
  KeepCursorShown();
  Invalidate();
  // Raised last, so a handler that reads the box finds text, rows and cursor in agreement.
  RaiseChange();
}

// from must not exceed the text size, or std::string::erase throws; a count running past the end
// is cut off there.
void TextBox::Erase(int from, int count) {
  if (count <= 0 || from < 0) return;
  text_.erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
  cursor_ = from;
  Relayout();
  KeepCursorShown();
  Invalidate();
  RaiseChange();
}

void TextBox::MoveVertically(int lines) {
  const int line = LineOf(cursor_);
  const int target = std::clamp(line + lines, 0, LineCount() - 1);
  // The column is taken at the first vertical step and kept, so a short row doesn't lose it: from
  // column 8 through a row of 3 characters, the cursor stands at 3 and then returns to 8.
  if (wantColumn_ < 0) wantColumn_ = cursor_ - lines_[line].start;
  const LineSpan& to = lines_[target];
  const int want = wantColumn_;
  MoveTo(to.start + std::min(want, to.length));
  wantColumn_ = want;
}

// A multi-line box scrolls its view, as its scroll bar's arrows do; the insertion point stays.
bool TextBox::MouseWheel(int steps, bool) {
  if (!multiLine_) return false;
  constexpr int kWheelLines = 3;
  ScrollTo(topLine_ + kWheelLines * steps);
  return true;
}

bool TextBox::KeyDown(const Key& key) {
  const int n = static_cast<int>(text_.size());
  const int keepColumn = wantColumn_;
  // Forgotten for every key, then restored below for the vertical ones, so a sideways move or an
  // edit starts a new column.
  wantColumn_ = -1;
  if (!key.Extended()) {
    const std::uint8_t c = key.ch;
    if (c == keys::kBackspace) {
      if (cursor_ > 0) {
        // A "\r\n" pair goes as one unit: at cursor 3 in "a\r\nb", two bytes are erased from
        // offset 1.
        const int from = cursor_ >= 2 && text_[cursor_ - 2] == '\r' && text_[cursor_ - 1] == '\n' ? cursor_ - 2
                                                                                                  : cursor_ - 1;
        Erase(from, cursor_ - from);
      }
      return true;
    }
    if (c == keys::kEnter) {
      // A single-line box consumes Enter without changing its text.
      if (multiLine_) Insert("\r");
      return true;
    }
    if (c == keys::kDeleteChar) {
      // compare clips its range at the end of the text, so a lone last "\r" is handled as one
      // character.
      if (cursor_ < n) Erase(cursor_, text_.compare(cursor_, 2, "\r\n") == 0 ? 2 : 1);
      return true;
    }
    if (c >= 32) {
      Insert(std::string(1, static_cast<char>(c)));
      return true;
    }
    return false;
  }
  const int line = LineOf(cursor_);
  const int rows = std::max(1, TextArea().height);
  switch (key.scan) {
    case keys::kLeft:
      MoveTo(cursor_ > 1 && text_.compare(cursor_ - 2, 2, "\r\n") == 0 ? cursor_ - 2 : cursor_ - 1);
      return true;
    case keys::kRight: MoveTo(text_.compare(cursor_, 2, "\r\n") == 0 ? cursor_ + 2 : cursor_ + 1); return true;
    case keys::kHome: MoveTo(lines_[line].start); return true;
    case keys::kEnd: MoveTo(lines_[line].start + lines_[line].length); return true;
    case keys::kDelete:
      if (cursor_ < n) Erase(cursor_, text_.compare(cursor_, 2, "\r\n") == 0 ? 2 : 1);
      return true;
    default: break;
  }
  if (!multiLine_) return false;
  wantColumn_ = keepColumn;
  switch (key.scan) {
    case keys::kUp: MoveVertically(-1); return true;
    case keys::kDown: MoveVertically(1); return true;
    case keys::kPageUp:
      ScrollTo(topLine_ - rows);
      MoveVertically(-rows);
      return true;
    case keys::kPageDown:
      ScrollTo(topLine_ + rows);
      MoveVertically(rows);
      return true;
    default: wantColumn_ = -1; return false;
  }
}

void TextBox::ScrollBarClick(int row) {
  const Rect area = TextArea();
  const int rows = area.height;
  const int maxTop = std::max(0, LineCount() - rows);
  if (row <= 0) {
    ScrollTo(topLine_ - 1);
  } else if (row >= rows - 1) {
    ScrollTo(topLine_ + 1);
  } else {
    const int thumb = rows <= 3 || maxTop == 0 ? 1 : 1 + topLine_ * (rows - 3) / maxTop;
    if (row < thumb) {
      ScrollTo(topLine_ - rows);
    } else if (row > thumb) {
      ScrollTo(topLine_ + rows);
    } else {
      draggingThumb_ = true;
    }
  }
}

void TextBox::MouseDown(int row, int column, bool) {
  const Rect r = ScreenRect();
  const Rect area = TextArea();
  const int screenRow = r.top + row, screenColumn = r.left + column;
  if (scrollBar_ && screenColumn == area.Right() + 1 && screenRow >= area.top && screenRow <= area.Bottom()) {
    ScrollBarClick(screenRow - area.top);
    return;
  }
  if (!area.Contains(screenRow, screenColumn)) return;
  if (multiLine_) {
    // A click below the last line lands on that line, and one to the right of a row's text lands
    // at the row's end.
    const int line = std::min(topLine_ + screenRow - area.top, LineCount() - 1);
    const LineSpan& span = lines_[line];
    MoveTo(span.start + std::min(screenColumn - area.left, span.length));
  } else {
    MoveTo(leftColumn_ + screenColumn - area.left);
  }
}

void TextBox::MouseDrag(int row, int) {
  if (!draggingThumb_) return;
  const Rect area = TextArea();
  const int rows = area.height;
  const int maxTop = std::max(0, LineCount() - rows);
  if (rows <= 3) return;
  const int track = std::clamp(ScreenRect().top + row - area.top, 1, rows - 2) - 1;
  ScrollTo(rows - 3 == 0 ? 0 : (track * maxTop + (rows - 3) / 2) / (rows - 3));
}

void TextBox::MouseUp(int row, int column) {
  // The release position counts as a last drag step, so the flag is cleared after it.
  MouseDrag(row, column);
  draggingThumb_ = false;
}

void TextBox::FocusChanged() { Invalidate(); }

std::optional<CellPosition> TextBox::CursorCell() const {
  const Rect area = TextArea();
  if (area.height <= 0 || area.width <= 0) return std::nullopt;
  const int line = LineOf(cursor_);
  if (multiLine_) {
    if (line < topLine_ || line >= topLine_ + area.height) return std::nullopt;
    // After a row that fills the width, the cursor is drawn on the last column rather than outside
    // the area.
    return CellPosition{area.top + line - topLine_, area.left + std::min(cursor_ - lines_[line].start, area.width - 1)};
  }
  return CellPosition{area.top, area.left + std::clamp(cursor_ - leftColumn_, 0, area.width - 1)};
}

void TextBox::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = Attr(ForeColour(), BackColour());
  canvas.Fill(r, ' ', attr);
  if (border_) canvas.Box(r, attr);
  const Rect area = TextArea();
  if (multiLine_) {
    for (int i = 0; i < area.height && topLine_ + i < LineCount(); ++i) {
      // A wrapped row's hanging blank can make the span one longer than the area, hence the cut to
      // its width.
      const LineSpan& span = lines_[topLine_ + i];
      canvas.Text(area.top + i, area.left,
                  std::string_view(text_).substr(span.start, std::min(span.length, area.width)), attr);
    }
  } else if (leftColumn_ < static_cast<int>(text_.size())) {
    canvas.Text(area.top, area.left, std::string_view(text_).substr(leftColumn_, area.width), attr);
  }
  if (scrollBar_ && area.height > 0) {
    const auto& slots = Kit().Colours();
    const std::uint8_t bar = Attr(slots.Colour(kSlotScrollFore), slots.Colour(kSlotScrollBack));
    const int column = area.Right() + 1;
    for (int row = area.top; row <= area.Bottom(); ++row) canvas.Put(row, column, glyph::kTrack, bar);
    canvas.Put(area.top, column, glyph::kArrowUp, bar);
    canvas.Put(area.Bottom(), column, glyph::kArrowDown, bar);
    const int rows = area.height;
    const int maxTop = std::max(0, LineCount() - rows);
    if (rows > 3) {
      const int thumb = maxTop == 0 ? 1 : 1 + topLine_ * (rows - 3) / maxTop;
      canvas.Put(area.top + thumb, column, glyph::kBlock, bar);
    }
  }
}

}  // namespace tintmill::toolkit
