// The internal-error dialog: names the place of a fault that correct operation never
// reaches and lets the user go on (OK) or end the program at once (Cancel).
#pragma once

#include <functional>
#include <string>

#include "builders/build_ui.h"
#include "toolkit/toolkit.h"

namespace tintmill {

class CodeErrorDialog : public ErrorReporter {
 public:
  // How the program ends on Cancel: at once, with no windows hidden and no farewell.
  using Ending = std::function<void()>;
  static void EndProgram();  // exit status 1: the run ended on an internal fault

  explicit CodeErrorDialog(toolkit::Toolkit& kit, Ending end = EndProgram) : kit_(kit), end_(std::move(end)) {}

  void CodeError(std::string_view location) override;

  // The message: the three pieces joined with nothing between them.
  static std::string Text(std::string_view location);

 private:
  toolkit::Toolkit& kit_;
  Ending end_;
};

}  // namespace tintmill
