// The built tintmill-cli run as a user runs it, in a test's folder.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tintmill::testing {

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs tintmill-cli with the arguments (each quoted) in `dir`: its exit status and what it
// wrote to standard output and standard error.
Outcome RunCli(const test::TempDir& dir, const std::vector<std::string>& args);

}  // namespace tintmill::testing
