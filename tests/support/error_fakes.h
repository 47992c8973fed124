// Fakes of the internal-error report (the dialog that names a place correct operation never
// reaches): one that records each place, one that fails the test at once.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "builders/build_ui.h"

namespace tintmill::test {

// Records each place reported, then passes it on to `next` when one is given.
class RecordedErrors : public ErrorReporter {
 public:
  explicit RecordedErrors(ErrorReporter* next = nullptr) : next_(next) {}
  void CodeError(std::string_view location) override {
    locations.emplace_back(location);
    if (next_ != nullptr) next_->CodeError(location);
  }
  std::vector<std::string> locations;

 private:
  ErrorReporter* next_;
};

// For code that must never report: a report fails the test.
class NoErrors : public ErrorReporter {
 public:
  void CodeError(std::string_view location) override { ADD_FAILURE() << "internal error in " << location; }
};

}  // namespace tintmill::test
