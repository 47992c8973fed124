/*
 * Passes calls from the builders and graphics screens on to the windows they concern, so that
 * those callers need not hold a form themselves. A window is looked up by name at the moment of
 * the call, and a call for one that has not been created does nothing. The constructor only keeps
 * references, so everything handed to it must outlive the object.
 */
#include "windows/program.h"

#include "windows/colour2.h"

namespace tintmill {

Program::Program(platform::Machine& machine_, toolkit::Toolkit& kit_, Workspace& workspace_, ProgressWindow& progress_,
                 ErrorReporter& errors_, std::ostream& out_)
    : machine(machine_), kit(kit_), workspace(workspace_), progress(progress_), errors(errors_), out(out_) {}

void Program::RangeStateChanged(bool built) {
  if (toolkit::Form* panel = FindForm(kColour2Form)) ShowRangeState(*panel, built);
}

void Program::HideMainWindow() {
  if (toolkit::Form* f = FindForm(kColourForm)) f->Hide();
}

void Program::ShowMainWindow() {
  if (toolkit::Form* f = FindForm(kColourForm)) f->Show();
}

void Program::HideSelector() {
  if (toolkit::Form* f = FindForm(kSelectorForm)) f->Hide();
}

void Program::ShowSelector() {
  // The selector's modal show goes on: showing it again only makes it visible.
  if (toolkit::Form* f = FindForm(kSelectorForm)) f->Show();
}

void Program::SetSelectorValue(int element, int value) {
  if (toolkit::Form* f = FindForm(kSelectorForm)) f->ScrollBar("ScrollBars", element).SetValue(value);
}

// Without a selector form the answer is 0, which a caller cannot tell from a bar standing at 0.
int Program::SelectorValue(int element) {
  toolkit::Form* f = FindForm(kSelectorForm);
  return f != nullptr ? f->ScrollBar("ScrollBars", element).Value() : 0;
}

void Program::SetPalLabelCaption(std::string_view caption) {
  if (toolkit::Form* f = FindForm(kColour2Form)) f->Label("PalLabel").SetCaption(caption);
}

int Program::MessageBox(std::string_view text, bool okCancel, std::string_view title) {
  return kit.MsgBox(text, okCancel ? toolkit::MsgButtons::OkCancel : toolkit::MsgButtons::Ok, title);
}

}  // namespace tintmill
