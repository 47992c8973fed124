// Mouse and keyboard: who gets each event.
#include <algorithm>

#include "toolkit/toolkit.h"

namespace tintmill::toolkit {

namespace {
// Eight pixels make one cell, so y = 20 gives row 2; the clamp keeps a position beyond the screen
// edge on the nearest row.
int CellRow(int y) { return std::clamp(y / 8, 0, platform::kTextRows - 1); }
int CellColumn(int x) { return std::clamp(x / 8, 0, platform::kTextColumns - 1); }
}  // namespace

// Empties the machine's mouse events into mouseEvents_ in their order of arrival, so ProcessOne
// can tell whether more are waiting.
void Toolkit::CollectMouse() {
  platform::MouseEvent event;
  while (machine_.Mouse().NextEvent(event)) mouseEvents_.push_back(event);
}

// Handles at most one event a call and returns whether it did: queued mouse events come before
// keys, and keys before a close request. Pointer tracking and the held-button call come first and
// do not count as events, so false can be returned after them.
bool Toolkit::ProcessOne() {
  CollectMouse();
  TrackMouse();
  // The captured control hears that the button is held when the queue is empty, so a waiting
  // release is handled before another repeat.
  if (captured_ != nullptr && (lastButtons_ & 1) != 0 && mouseEvents_.empty()) {
    const Rect r = captured_->ScreenRect();
    captured_->MouseHeld(lastMouseRow_ - r.top, lastMouseColumn_ - r.left, machine_.Time().Seconds());
  }
  if (!mouseEvents_.empty()) {
    const platform::MouseEvent event = mouseEvents_.front();
    // The event is copied and removed before it is handled, so a handler that runs ProcessOne
    // again does not meet it twice.
    mouseEvents_.pop_front();
    HandleMouseEvent(event);
    return true;
  }
  if (machine_.Keyboard().Waiting()) {
    HandleKey(Key::From(machine_.Keyboard().Take()));
    return true;
  }
  // While ExclusiveActive() holds, the request stays pending. It is cleared before the handler
  // runs, so one request is handled once.
  if (machine_.CloseRequested() && !ExclusiveActive()) {
    machine_.ClearCloseRequest();
    HandleClose();
    return true;
  }
  return false;
}

void Toolkit::HandleClose() {
  if (onClose_) {
    onClose_();
  } else {
    Quit();
  }
}

// Follows the pointer while the left button drags a control or a menu is open.
void Toolkit::TrackMouse() {
  const int row = CellRow(machine_.Mouse().Y()), column = CellColumn(machine_.Mouse().X());
  // Movement within one cell is no movement here.
  if (row == lastMouseRow_ && column == lastMouseColumn_) return;
  lastMouseRow_ = row;
  lastMouseColumn_ = column;
  if (menu_.IsOpen()) {
    menu_.MouseMove(row, column, (lastButtons_ & 1) != 0);
    return;
  }
  if (captured_ != nullptr && (lastButtons_ & 1) != 0) {
    const Rect r = captured_->ScreenRect();
    // Positions are relative to the captured control and can be negative or past its size once the
    // pointer leaves it.
    captured_->MouseDrag(row - r.top, column - r.left);
  }
}

void Toolkit::HandleMouseEvent(const platform::MouseEvent& event) {
  const int row = CellRow(event.y), column = CellColumn(event.x);
  // A wheel event returns before lastButtons_ is stored, so it cannot look like a press or
  // release.
  if (event.wheel != 0) return Wheel(row, column, event.wheel);
  // Changes of bit 0 make the press and release: buttons going from 0 to 1 is a press, from 1 to 3
  // neither.
  const bool before = (lastButtons_ & 1) != 0, now = (event.buttons & 1) != 0;
  lastButtons_ = event.buttons;
  if (now && !before) Press(row, column, event.doubleClick);
  if (!now && before) Release(row, column);
}

// Walks the stack from its back, so where windows overlap the form added last is found.
Form* Toolkit::FormAt(int row, int column) const {
  for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
    if ((*it)->WindowRect().Contains(row, column)) return *it;
  }
  return nullptr;
}

// What a control has open (a drop-down) closes when a press lands anywhere else.
void Toolkit::DismissElsewhere(int row, int column) {
  for (Form* f : stack_) {
    const Control* hit = f->ControlAt(row, column);
    for (const auto& c : f->Controls()) {
      if (c.get() != hit) c->Dismiss();
    }
  }
}

void Toolkit::Press(int row, int column, bool doubleClick) {
  if (menu_.IsOpen()) return menu_.MouseDown(row, column);
  Form* form = FormAt(row, column);
  // This precedes the Accepts check, so a press on no form, or on one that takes no input, still
  // closes an open drop-down.
  DismissElsewhere(row, column);
  if (form == nullptr || !Accepts(*form)) return;
  Activate(*form);
  if (MenuItem* title = form->TitleAt(row, column)) {
    if (title->Enabled()) menu_.Open(title);
    return;
  }
  Control* control = form->ControlAt(row, column);
  if (control == nullptr) return;
  if (control->TakesFocus()) form->SetFocus(control);
  // Capture sends later drags and the release to this control even when the pointer has left it.
  captured_ = control;
  const Rect r = control->ScreenRect();
  control->MouseDown(row - r.top, column - r.left, doubleClick);
}

void Toolkit::Release(int row, int column) {
  if (menu_.IsOpen()) return menu_.MouseUp(row, column);
  Control* control = captured_;
  // Cleared before MouseUp, so code run by the release finds no control captured.
  captured_ = nullptr;
  if (control == nullptr) return;
  const Rect r = control->ScreenRect();
  control->MouseUp(row - r.top, column - r.left);
}

// The view under the pointer scrolls; failing that the focused control takes the wheel
// (a scroll bar steps as its arrows do).
void Toolkit::Wheel(int row, int column, int steps) {
  if (MenuOpen()) return;
  if (Form* form = FormAt(row, column); form != nullptr && Accepts(*form)) {
    Control* control = form->ControlAt(row, column);
    // A control that returns false here lets the wheel pass on to the focused control of the
    // active form.
    if (control != nullptr && control->Usable() && control->MouseWheel(steps, true)) return;
  }
  Form* active = ActiveForm();
  Control* focused = active != nullptr ? active->Focused() : nullptr;
  if (focused != nullptr && focused->Usable()) focused->MouseWheel(steps, false);
}

// Keys pass in order through the open menu, the forms' menu keys, Tab and Escape, and then the
// focused control; the first taker ends the walk.
void Toolkit::HandleKey(const Key& key) {
  if (menu_.IsOpen()) return menu_.KeyDown(key);
  Form* form = ActiveForm();
  if (form == nullptr) return;
  if (menu_.OfferKey(*form, key)) return;
  Control* focused = form->Focused();
  if (focused != nullptr && !focused->Usable()) focused = nullptr;
  if (key.Is(keys::kTab)) return form->FocusNext(false);
  if (key.IsScan(keys::kShiftTab)) return form->FocusNext(true);
  if (key.Is(keys::kEscape)) {
    // Escape first closes what the focused control has open; the cancel button is pressed when
    // there was nothing to close.
    if (focused != nullptr && focused->Dismiss()) return;
    CommandButton* cancel = form->CancelButton();
    if (cancel != nullptr && cancel->Usable()) cancel->Press();
    return;
  }
  if (focused == nullptr) return;
  // The key-press event sees typed characters (and Delete as character 127) first.
  int code = key.Extended() ? (key.scan == keys::kDelete ? keys::kDeleteChar : 0) : key.ch;
  Key pass = key;
  // The handler can change the code: 0 drops the key, and another value replaces it, so turning 97
  // into 65 passes on 'A'. An unchanged code passes the original key, which keeps Delete an
  // extended key.
  if (code != 0 && focused->OnKeyPress) {
    const int before = code;
    focused->OnKeyPress(code);
    if (code == 0) return;
    if (code != before) pass = Key{static_cast<std::uint8_t>(code & 0xFF), 0};
  }
  if (!focused->Usable()) return;  // the handler may have hidden or disabled it
  focused->KeyDown(pass);
}

}  // namespace tintmill::toolkit
