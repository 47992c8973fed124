// Command buttons: one row ("<Caption>"), or three rows with a raised face.
#pragma once

#include "toolkit/control.h"

namespace tintmill::toolkit {

class CommandButton : public Control {
 public:
  CommandButton(Form& form, const ControlLayout& layout);

  // The button that answers Esc on its form.
  bool IsCancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }
  bool Pressed() const { return pressed_; }  // held down by the mouse

  // Raises the click event as a user's click would.
  void Press() { RaiseClick(); }

  bool TakesFocus() const override { return true; }
  void Paint(Canvas& canvas) const override;
  void MouseDown(int row, int column, bool doubleClick) override;
  void MouseDrag(int row, int column) override;
  void MouseUp(int row, int column) override;
  bool KeyDown(const Key& key) override;

 private:
  void PaintOneRow(Canvas& canvas, const Rect& r) const;
  void PaintRaised(Canvas& canvas, const Rect& r) const;
  bool cancel_ = false;
  bool pressed_ = false;
  bool inside_ = false;
};

}  // namespace tintmill::toolkit
