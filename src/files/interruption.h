// Ctrl+C, a kill or a closed terminal while files are written: the write is finished or
// rolled back, never left half done, and the process then ends as shells expect.
#pragma once

namespace tintmill {

// Catches SIGINT, SIGTERM and SIGHUP for the rest of the process. Outside a
// WriteSection the process ends at once with status 128 + the signal (130, 143, 129);
// inside one the signal is only recorded, for the writer to act on. A process that
// never calls this (the program) keeps the default handling.
void CatchTerminationSignals();

// While one exists, a caught termination signal is recorded, not acted on.
class WriteSection {
 public:
  WriteSection();
  ~WriteSection();
  WriteSection(const WriteSection&) = delete;
  WriteSection& operator=(const WriteSection&) = delete;
};

// The termination signal caught so far, or 0.
int CaughtSignal();

}  // namespace tintmill
