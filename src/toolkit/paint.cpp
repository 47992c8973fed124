// The screen: the desktop, the forms from the bottom up, the shadow under the active window,
// an open menu on top; then the text cursor of the focused control, where it shows one.
#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

void Toolkit::PaintDesktop(Canvas& canvas) const {
  canvas.Fill(Rect{0, 0, platform::kTextRows, platform::kTextColumns}, colours_.Get(kSlotDesktopChar),
              Attr(colours_.Colour(kSlotDesktopFore), colours_.Colour(kSlotDesktopBack)));
}

void Toolkit::Repaint() {
  canvas_.ResetClip();
  PaintDesktop(canvas_);
  const Form* active = ActiveForm();
  for (const Form* f : stack_) {
    f->Paint(canvas_, DrawnActive(*f));
    if (f == active && colours_.Flag(kSlotShadow) && f->Border() == BorderStyle::Single && !f->Maximized()) {
      canvas_.Shadow(f->WindowRect());
    }
  }
  menu_.Paint(canvas_);
  canvas_.Flush(machine_);
  PlaceCursor();
  dirty_ = false;
  paintedRevision_ = machine_.Revision();
}

void Toolkit::Refresh() {
  // Nothing is drawn in graphics mode, nor when no window is up (the plain text screen
  // before the first window and after the last belongs to the program).
  if (machine_.Video().Mode() != platform::VideoMode::Text || stack_.empty()) return;
  if (!dirty_ && machine_.Revision() == paintedRevision_) return;
  Repaint();
}

void Toolkit::PlaceCursor() {
  const Form* form = ActiveForm();
  const Control* focused = form != nullptr && !MenuOpen() ? form->Focused() : nullptr;
  if (focused != nullptr && focused->Usable()) {
    if (const std::optional<CellPosition> at = focused->CursorCell()) {
      if (at->row != machine_.Video().CursorRow() || at->column != machine_.Video().CursorColumn() ||
          !machine_.Video().CursorVisible()) {
        machine_.Video().SetCursor(at->row, at->column, true);
      }
      return;
    }
  }
  if (machine_.Video().CursorVisible()) machine_.Video().SetCursor(0, 0, false);
}

}  // namespace tintmill::toolkit
