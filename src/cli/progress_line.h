// A progress line on standard error for long work: shown only when standard error is a
// terminal (never on a pipe or in a file) and --quiet is not given, and only once the work
// has taken more than a second, so a quick command prints nothing; rewritten in place and
// taken away at the end.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string_view>

namespace tintmill::cli {

class ProgressLine {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Draws on `out` only when `shown`; the work's time counts from here.
  ProgressLine(std::ostream& out, bool shown, Clock clock = std::chrono::steady_clock::now);
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // `done` of `total` steps of `what` ("building colour maps"): drawn once the work has
  // taken a second, then at most ten times a second, and whenever `what` changes.
  void Step(std::string_view what, std::size_t done, std::size_t total);
  // Takes the line away, if one was drawn, so that what follows starts a clean line.
  void Clear();

 private:
  std::ostream& out_;
  bool shown_;
  Clock clock_;
  std::chrono::steady_clock::time_point start_, last_{};
  std::string_view lastWhat_;
  bool drawn_ = false;
};

}  // namespace tintmill::cli
