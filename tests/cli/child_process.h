// tintmill-cli started as a child process of the test, to be measured or interrupted.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace tintmill::testing {

class Child {
 public:
  // Starts tintmill-cli with `args` in `dir`, its standard error into dir/stderr.txt.
  // addressLimit: a limit on its address space in bytes (ulimit -v), or 0.
  Child(const test::TempDir& dir, const std::vector<std::string>& args, rlim_t addressLimit = 0) : dir_(dir) {
    std::vector<std::string> all = {TINTMILL_CLI};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = ::fork();
    if (pid_ != 0) return;
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const int err = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(126);
    if (addressLimit != 0) {
      const rlimit limit{addressLimit, addressLimit};
      ::setrlimit(RLIMIT_AS, &limit);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  void Signal(int signal) const { ::kill(pid_, signal); }

  // Waits for the end: the raw wait status; its peak memory in bytes into `peak`.
  int Wait(long* peak = nullptr) {
    int status = 0;
    rusage usage{};
    ::wait4(pid_, &status, 0, &usage);
    if (peak) *peak = usage.ru_maxrss * 1024L;
    return status;
  }

  std::string Errors() const {
    const auto bytes = test::ReadBytes(dir_ / "stderr.txt");
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  const test::TempDir& dir_;
  pid_t pid_ = -1;
};

}  // namespace tintmill::testing
