/*
 * Draws a counter over itself on one terminal line, holding back early and too frequent updates.
 */
#include "cli/progress_line.h"

namespace tintmill::cli {
namespace {

constexpr std::chrono::seconds kQuietFor{1};
constexpr std::chrono::milliseconds kRedrawEvery{100};

}  // namespace

ProgressLine::ProgressLine(std::ostream& out, bool shown, Clock clock)
    : out_(out), shown_(shown), clock_(std::move(clock)), start_(clock_()) {}

void ProgressLine::Step(std::string_view what, std::size_t done, std::size_t total) {
  if (!shown_) return;
  const auto now = clock_();
  if (now - start_ < kQuietFor) return;
  // At 30 ms after 39/100, 40/100 is skipped but 100/100 is drawn, so the final count shows.
  if (drawn_ && what == lastWhat_ && now - last_ < kRedrawEvery && done != total) return;
  last_ = now;
  // This is a view, so the text must stay alive until the next Step compares it.
  lastWhat_ = what;
  drawn_ = true;
  // Back to the line's start, the text, then the rest of the line cleared.
  out_ << "\rtintmill-cli: " << what << " " << done << "/" << total << "\x1b[K" << std::flush;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  out_ << "\r\x1b[K" << std::flush;
  drawn_ = false;
}

}  // namespace tintmill::cli
