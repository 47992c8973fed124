/*
 * Keeps a list of strings with a selected entry and a first shown entry, and turns mouse and keys
 * into changes of those two. Selection by the user runs through SetListIndex, which scrolls the
 * entry into view and raises the click; scrolling alone goes through ScrollTo and leaves the
 * selection as it is. Painting and mouse handling share the same row arithmetic, so a change to
 * the layout of border, header or scroll bar has to be made in both.
 */
#include "toolkit/listbox.h"

#include <algorithm>
#include <cctype>

#include "toolkit/cut_text.h"
#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

ListBase::ListBase(Form& form, const ControlLayout& layout) : Control(form, layout) {}

namespace {
constexpr int kWheelRows = 3;  // rows a list scrolls for one step of the wheel
// Inside the border.
Rect Inner(const Rect& r) { return Rect{r.top + 1, r.left + 1, r.height - 2, r.width - 2}; }
}  // namespace

// The 2 is for the border: a height of 8 without a header shows 6 rows.
int ListBase::VisibleRows() const { return std::max(0, Height() - 2 - HeaderRows()); }

bool ListBase::ShowsScrollBar() const { return ListCount() > VisibleRows() && VisibleRows() > 0; }

// Replaces the items without raising a click. A selection past the end becomes -1; otherwise the
// view is placed to show it, so entry 7 with 5 visible rows gives top_ = 3.
void ListBase::SetItems(std::vector<std::string> items, int selected) {
  items_ = std::move(items);
  index_ = selected < ListCount() ? selected : -1;
  top_ = 0;
  if (index_ >= VisibleRows()) top_ = index_ - VisibleRows() + 1;
  Invalidate();
}

void ListBase::ScrollTo(int top) {
  // The last page stays full: 20 items in 6 rows stop at top 14.
  top_ = std::clamp(top, 0, std::max(0, ListCount() - VisibleRows()));
  Invalidate();
}

void ListBase::SetListIndex(int index) {
  index = std::clamp(index, -1, ListCount() - 1);
  if (index >= 0) {
    // Scrolling comes before the test for an unchanged index, so selecting the current entry again
    // still brings it back into view.
    if (index < top_) ScrollTo(index);
    if (index >= top_ + VisibleRows()) ScrollTo(index - VisibleRows() + 1);
  }
  if (index == index_) return;
  index_ = index;
  Invalidate();
  // Raised after index_ is stored, so a handler reads the new selection.
  RaiseClick();
}

void ListBase::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  const std::uint8_t attr = TextAttr();
  canvas.Fill(r, ' ', attr);
  canvas.Box(r, attr);
  const Rect inner = Inner(r);
  if (inner.height <= 0 || inner.width <= 0) return;
  if (HeaderRows() > 0) PaintHeader(canvas, Rect{inner.top, inner.left, HeaderRows(), inner.width});
  const int first = inner.top + HeaderRows();
  const bool bar = ShowsScrollBar();
  const int width = inner.width - (bar ? 1 : 0);
  const auto& slots = Kit().Colours();
  for (int i = 0; i < VisibleRows() && top_ + i < ListCount(); ++i) {
    const int item = top_ + i;
    std::uint8_t a = attr;
    if (item == index_) {
      // Without focus the selected row swaps the control's own colours.
      a = ShowsFocus() ? Attr(slots.Colour(kSlotHighlightText), slots.Colour(kSlotHighlightBack))
                       : Attr(BackColour(), ForeColour());
    }
    canvas.Fill(Rect{first + i, inner.left, 1, width}, ' ', a);
    canvas.Text(first + i, inner.left, CutEnd(ItemText(item), width), a);
  }
  if (index_ < 0 && VisibleRows() > 0 && ShowsFocus()) {
    // Focused with nothing selected: the focus marks of a one-row button, on the border
    // beside the first row shown, where the arrow keys begin.
    canvas.Put(first, r.left, glyph::kArrowRight, attr);
    canvas.Put(first, r.Right(), glyph::kArrowLeft, attr);
  }
  if (bar) {
    const std::uint8_t b = Attr(slots.Colour(kSlotScrollFore), slots.Colour(kSlotScrollBack));
    const int column = inner.Right();
    const int rows = VisibleRows();
    for (int i = 0; i < rows; ++i) canvas.Put(first + i, column, glyph::kTrack, b);
    canvas.Put(first, column, glyph::kArrowUp, b);
    canvas.Put(first + rows - 1, column, glyph::kArrowDown, b);
    if (rows > 3) {
      const int maxTop = ListCount() - rows;
      // The block moves between the arrows. With 20 items in 6 rows maxTop is 14, so top 7 puts it
      // at row 2 and top 14 at row 4, just above the lower arrow.
      canvas.Put(first + 1 + top_ * (rows - 3) / maxTop, column, glyph::kBlock, b);
    }
  }
}

// The end rows step by one and the track pages towards the press; a press on the block starts a
// drag. The block's row is worked out as in Paint, so the press matches what is drawn.
void ListBase::Scroll(int row) {
  const int rows = VisibleRows();
  const int maxTop = std::max(1, ListCount() - rows);
  if (row <= 0) {
    ScrollTo(top_ - 1);
  } else if (row >= rows - 1) {
    ScrollTo(top_ + 1);
  } else {
    const int thumb = rows > 3 ? 1 + top_ * (rows - 3) / maxTop : 1;
    if (row < thumb) ScrollTo(top_ - rows);
    else if (row > thumb) ScrollTo(top_ + rows);
    else draggingThumb_ = true;
  }
}

void ListBase::MouseDown(int row, int column, bool doubleClick) {
  const int itemRow = row - 1 - HeaderRows();
  // The bar is in the column just inside the right border and is tested before the items.
  if (ShowsScrollBar() && column == Width() - 2 && itemRow >= 0 && itemRow < VisibleRows()) {
    Scroll(itemRow);
    return;
  }
  if (column < 1 || column > Width() - 2 || itemRow < 0 || itemRow >= VisibleRows()) return;
  const int item = top_ + itemRow;
  if (item >= ListCount()) return;
  if (doubleClick) {
    SetListIndex(item);
    Open(item);
    return;
  }
  // Noted beforehand because SetListIndex changes index_.
  const bool changed = item != index_;
  SetListIndex(item);
  if (!changed) RaiseClick();  // a click on the selected entry is a click too
}

void ListBase::MouseDrag(int row, int) {
  if (!draggingThumb_) return;
  const int rows = VisibleRows();
  if (rows <= 3) return;
  const int maxTop = std::max(0, ListCount() - rows);
  const int track = std::clamp(row - 1 - HeaderRows(), 1, rows - 2) - 1;
  // The reverse of the block formula, rounded to the nearest: with 20 items in 6 rows, track 1
  // gives (14 + 1) / 3 = 5. The early return above keeps the divisor positive.
  ScrollTo((track * maxTop + (rows - 3) / 2) / (rows - 3));
}

void ListBase::MouseUp(int row, int column) {
  MouseDrag(row, column);
  draggingThumb_ = false;
}

bool ListBase::MouseWheel(int steps, bool) {
  ScrollTo(top_ + kWheelRows * steps);
  return true;
}

bool ListBase::KeyDown(const Key& key) {
  // A page is one row short of the view, so 6 visible rows move the selection by 5.
  const int page = std::max(1, VisibleRows() - 1);
  if (key.Is(keys::kEnter)) {
    if (index_ >= 0) Open(index_);
    return true;
  }
  if (!key.Extended()) {
    // A letter jumps to the next entry that starts with it.
    const int c = std::tolower(key.ch);
    if (c <= ' ' || ListCount() == 0) return false;
    for (int k = 1; k <= ListCount(); ++k) {
      // Starts after the selected entry and wraps, trying that entry last: from 3 of 5 the order
      // is 4, 0, 1, 2, 3.
      const int i = (std::max(index_, -1) + k) % ListCount();
      const std::string text = ItemText(i);
      if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == c) {
        SetListIndex(i);
        break;
      }
    }
    return true;
  }
  // With nothing selected the arrows take the first row shown, where the focus mark is.
  switch (key.scan) {
    // Up stops at 0 because -1 would clear the selection; moves past the end are clamped in
    // SetListIndex.
    case keys::kUp: SetListIndex(index_ < 0 ? top_ : std::max(0, index_ - 1)); return true;
    case keys::kDown: SetListIndex(index_ < 0 ? top_ : index_ + 1); return true;
    case keys::kPageUp: SetListIndex(std::max(0, index_ - page)); return true;
    case keys::kPageDown: SetListIndex(index_ + page); return true;
    case keys::kHome: SetListIndex(0); return true;
    case keys::kEnd: SetListIndex(ListCount() - 1); return true;
    default: return false;
  }
}

}  // namespace tintmill::toolkit
