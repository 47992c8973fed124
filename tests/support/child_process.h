// tintmill-cli started as a child process of the test, to be measured or interrupted.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tintmill::testing {

class Child {
 public:
  // Starts tintmill-cli with `args` in `dir`, its standard error into dir/stderr.txt.
  // addressLimit: a limit on its address space in bytes (ulimit -v), or 0.
  Child(const test::TempDir& dir, const std::vector<std::string>& args, rlim_t addressLimit = 0);

  void Signal(int signal) const;

  // Waits for the end: the raw wait status; its peak memory in bytes into `peak`.
  int Wait(long* peak = nullptr);

  std::string Errors() const;

 private:
  const test::TempDir& dir_;
  pid_t pid_ = -1;
};

}  // namespace tintmill::testing
