// PROGRESS: the progress window of the two long builds. Shown modeless; its Cancel button
// only hides it, and the build takes the hidden window as its cancel signal.
#pragma once

#include "builders/build_ui.h"
#include "display/form_names.h"
#include "toolkit/toolkit.h"

namespace tintmill {

class ProgressForm : public ProgressWindow {
 public:
  explicit ProgressForm(toolkit::Toolkit& kit) : kit_(kit) {}

  // The form, created on first use.
  toolkit::Form& Form();

  void Hide() override;
  void Show() override;
  void ClearPicture() override;
  void SetCaption(std::string_view caption) override;
  void Print(std::string_view text, bool endLine) override;
  void SetPrintRow(int row) override;
  // Pending events are processed with input restricted to this window, so that nothing
  // else (another build, an import, the Exit command) can start while a build runs.
  void DoEvents() override;
  bool Visible() const override;

 private:
  toolkit::Toolkit& kit_;
};

}  // namespace tintmill
