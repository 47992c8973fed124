// The plain text screen of the start-up, before any window exists.
#pragma once

#include <filesystem>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tintmill {

// Where the console phase writes, how it waits for a key, and the directory it works in.
struct Console {
  std::ostream& out;
  std::function<void()> waitKey;
  std::filesystem::path directory = ".";
  bool lineOpen = false;  // something was written after the last line end

  void Write(std::string_view text);      // leaves the line open
  void WriteLine(std::string_view text);  // ends the line
  void EndLine();                         // ends an open line; nothing when none is open
  void WaitKey();
};

// A key wait that takes one character from a stream; the end of the stream counts as a key.
std::function<void()> StreamKeyWait(std::istream& in);

// A stop of the console phase: its line has been printed; the program ends with status 1.
class ConsoleStop : public std::runtime_error {
 public:
  explicit ConsoleStop(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace tintmill
