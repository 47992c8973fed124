/*
 * Draws a push button and turns mouse and key input into clicks. A mouse press sets two flags,
 * dragging updates the one for the pointer being over the button, and the release raises a click
 * only if it ends inside. The pressed look needs both flags, so sliding off with the mouse held
 * lifts the face again. Keys raise the click at once, without touching the flags.
 */
#include "toolkit/button.h"

#include <algorithm>

#include "toolkit/form.h"
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
constexpr int kHighlight = 15;  // the lit edges of a raised face
constexpr int kLowlight = 8;    // its shaded edges
}  // namespace

CommandButton::CommandButton(Form& form, const ControlLayout& layout)
    : Control(form, layout), cancel_((layout.style & style::kCancelButton) != 0) {}

void CommandButton::Paint(Canvas& canvas) const {
  const Rect r = ScreenRect();
  // A raised face needs rows for its top edge, caption and bottom edge; a lower button is drawn in
  // its first row alone.
  if (r.height >= 3) {
    PaintRaised(canvas, r);
  } else {
    PaintOneRow(canvas, r);
  }
}

void CommandButton::PaintOneRow(Canvas& canvas, const Rect& r) const {
  const auto& slots = Kit().Colours();
  const bool down = pressed_ && inside_;
  const bool raised = slots.Flag(kSlot3D);
  int back = raised ? kHighlight : BackColour();
  int fore = EnabledWithContainers() ? slots.Colour(kSlotButtonText) : slots.Colour(kSlotDisabled);
  if (down) {
    back = kLowlight;
    fore = kHighlight;
  }
  const std::uint8_t attr = Attr(fore, back);
  canvas.Fill(Rect{r.top, r.left, 1, r.width}, ' ', attr);
  const bool focus = ShowsFocus();
  canvas.Put(r.top, r.left, focus ? glyph::kArrowRight : '<', attr);
  canvas.Put(r.top, r.Right(), focus ? glyph::kArrowLeft : '>', attr);
  const std::string& text = Caption();
  // The end cells belong to the markers, and a longer caption is cut. Width 10 with a 4-letter
  // caption leaves room 8, so the text starts 3 cells from the left edge.
  const int room = r.width - 2;
  const int shown = std::min<int>(room, static_cast<int>(text.size()));
  canvas.Text(r.top, r.left + 1 + (room - shown) / 2, std::string_view(text).substr(0, shown), attr);
}

void CommandButton::PaintRaised(Canvas& canvas, const Rect& r) const {
  const auto& slots = Kit().Colours();
  const bool down = pressed_ && inside_;
  const int back = BackColour();
  const int fore = EnabledWithContainers() ? slots.Colour(kSlotButtonText) : slots.Colour(kSlotDisabled);
  canvas.Fill(r, ' ', Attr(fore, back));
  const bool focus = ShowsFocus();
  if (slots.Flag(kSlot3D)) {
    // Lit from the top left; pressed, the lighting turns round.
    const std::uint8_t lit = Attr(down ? kLowlight : kHighlight, back);
    const std::uint8_t shade = Attr(down ? kHighlight : kLowlight, back);
    // The whole frame goes down in the shaded colour, then the top and left edges are drawn over
    // it, so the top right corner stays shaded.
    canvas.Box(r, shade, focus);
    Canvas& c = canvas;
    const std::uint8_t h = focus ? glyph::kDHLine : glyph::kHLine;
    const std::uint8_t v = focus ? glyph::kDVLine : glyph::kVLine;
    for (int col = r.left; col < r.Right(); ++col) c.Put(r.top, col, h, lit);
    for (int row = r.top; row < r.Bottom(); ++row) c.Put(row, r.left, v, lit);
    c.Put(r.top, r.left, focus ? glyph::kDTopLeft : glyph::kTopLeft, lit);
    c.Put(r.Bottom(), r.left, focus ? glyph::kDBottomLeft : glyph::kBottomLeft, lit);
  } else {
    canvas.Box(r, Attr(fore, back), focus);
  }
  const std::string& text = Caption();
  const int room = r.width - 2;
  const int shown = std::min<int>(room, static_cast<int>(text.size()));
  const int row = r.top + (r.height - 1) / 2;
  const int col = r.left + 1 + (room - shown) / 2 + (down ? 1 : 0);
  canvas.Text(row, col, std::string_view(text).substr(0, shown), Attr(fore, back));
}

void CommandButton::MouseDown(int, int, bool) {
  pressed_ = true;
  inside_ = true;
  Invalidate();
}

void CommandButton::MouseDrag(int row, int column) {
  // Coordinates count from the control's own top left cell, so a pointer above or left of it gives
  // negative values.
  const bool inside = row >= 0 && column >= 0 && row < Height() && column < Width();
  if (inside != inside_) {
    inside_ = inside;
    Invalidate();
  }
}

void CommandButton::MouseUp(int row, int column) {
  // Takes in the release position first, since the last drag may have reported another one.
  MouseDrag(row, column);
  const bool click = pressed_ && inside_;
  // Cleared before the click is raised, so a handler already finds Pressed() false.
  pressed_ = false;
  inside_ = false;
  Invalidate();
  if (click) RaiseClick();
}

bool CommandButton::KeyDown(const Key& key) {
  if (key.Is(keys::kEnter) || key.Is(keys::kSpace)) {
    RaiseClick();
    return true;
  }
  return false;
}

}  // namespace tintmill::toolkit
