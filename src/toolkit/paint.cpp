// The screen: the desktop, the forms from the bottom up, the shadow under the active window,
// an open menu on top; then the text cursor of a focused text box.
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

void Toolkit::PaintDesktop(Canvas& canvas) const {
  canvas.Fill(Rect{0, 0, platform::kTextRows, platform::kTextColumns}, colours_.Get(kSlotDesktopChar),
              Attr(colours_.Colour(kSlotDesktopFore), colours_.Colour(kSlotDesktopBack)));
}

// Two columns to the right and one row below, offset as the light falls from the top left.
void Toolkit::PaintShadow(Canvas& canvas, const Rect& r) const {
  for (int row = r.top + 1; row <= r.Bottom() + 1; ++row) {
    canvas.Shade(row, r.Right() + 1);
    canvas.Shade(row, r.Right() + 2);
  }
  for (int column = r.left + 2; column <= r.Right() + 2; ++column) canvas.Shade(r.Bottom() + 1, column);
}

void Toolkit::Repaint() {
  canvas_.ResetClip();
  PaintDesktop(canvas_);
  const Form* active = ActiveForm();
  for (const Form* f : stack_) {
    f->Paint(canvas_, DrawnActive(*f));
    if (f == active && colours_.Flag(kSlotShadow) && f->Border() == BorderStyle::Single && !f->Maximized()) {
      PaintShadow(canvas_, f->WindowRect());
    }
  }
  PaintMenu(canvas_);
  canvas_.Flush(machine_);
  PlaceCursor();
  dirty_ = false;
  paintedRevision_ = machine_.Revision();
}

void Toolkit::Refresh() {
  // Nothing is drawn in graphics mode, nor when no window is up (the plain text screen
  // before the first window and after the last belongs to the program).
  if (machine_.Mode() != platform::VideoMode::Text || stack_.empty()) return;
  if (!dirty_ && machine_.Revision() == paintedRevision_) return;
  Repaint();
}

void Toolkit::PlaceCursor() {
  const Form* form = ActiveForm();
  int row = 0, column = 0;
  if (form != nullptr && !MenuOpen()) {
    if (const auto* box = dynamic_cast<const TextBox*>(form->Focused());
        box != nullptr && box->Usable() && box->CursorCell(row, column)) {
      if (row != machine_.CursorRow() || column != machine_.CursorColumn() || !machine_.CursorVisible()) {
        machine_.SetCursor(row, column, true);
      }
      return;
    }
  }
  if (machine_.CursorVisible()) machine_.SetCursor(0, 0, false);
}

}  // namespace tintmill::toolkit
