#include "files/console.h"

namespace tintmill {

void Console::Write(std::string_view text) { out << text << std::flush; }

void Console::WriteLine(std::string_view text) { out << text << '\n' << std::flush; }

void Console::WaitKey() {
  if (waitKey) waitKey();
}

std::function<void()> StreamKeyWait(std::istream& in) {
  return [&in] { in.get(); };
}

}  // namespace tintmill
