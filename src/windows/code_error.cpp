/*
 * Reports an internal fault in a modal box and either returns to the caller or runs the supplied
 * ending.
 */
#include "windows/code_error.h"

#include <cstdlib>

namespace tintmill {

std::string CodeErrorDialog::Text(std::string_view location) {
  return "Hi, TGO here, I seem to have screwed up big time, code that should should never have been reached in " +
         std::string(location) +
         " has been. Do you want to pretend nothing happened and keep going (As opposed to quiting to DOS)?";
}

void CodeErrorDialog::EndProgram() { std::exit(EXIT_FAILURE); }

void CodeErrorDialog::CodeError(std::string_view location) {
  // Esc counts as Cancel here. An ending that returns also hands control back to the caller.
  if (kit_.MsgBox(Text(location), toolkit::MsgButtons::OkCancel, "Homicidal Error") == toolkit::kMsgOk) return;
  end_();
}

}  // namespace tintmill
