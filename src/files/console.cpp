/*
 * Prints start-up text, flushing each time and noting whether a line is still open.
 */
#include "files/console.h"

namespace tintmill {

void Console::Write(std::string_view text) {
  out << text << std::flush;
  if (!text.empty()) lineOpen = true;
}

void Console::WriteLine(std::string_view text) {
  out << text << '\n' << std::flush;
  lineOpen = false;
}

void Console::EndLine() {
  if (lineOpen) WriteLine("");
}

void Console::WaitKey() {
  if (waitKey) waitKey();
}

std::function<void()> StreamKeyWait(std::istream& in) {
  // The stream is held by reference, so it must outlive the returned function.
  return [&in] { in.get(); };
}

}  // namespace tintmill
