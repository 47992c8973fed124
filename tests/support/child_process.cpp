/*
 * Forks and execs the command-line program with its standard error in a file, so that Signal must
 * come before Wait reaps the process and Errors gives the complete text after it.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tintmill::testing {

Child::Child(const test::TempDir& dir, const std::vector<std::string>& args, rlim_t addressLimit) : dir_(dir) {
  std::vector<std::string> all = {TINTMILL_CLI};
  all.insert(all.end(), args.begin(), args.end());
  pid_ = ::fork();
  // The parent leaves here; what follows runs in the child.
  if (pid_ != 0) return;
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int err = ::open((dir / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Status 126 means the setup failed, 127 below that the exec did.
  if (err < 0 || ::dup2(err, 2) < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(126);
  if (addressLimit != 0) {
    const rlimit limit{addressLimit, addressLimit};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

void Child::Signal(int signal) const { ::kill(pid_, signal); }

int Child::Wait(long* peak) {
  int status = 0;
  rusage usage{};
  ::wait4(pid_, &status, 0, &usage);
  // Linux gives ru_maxrss in kibibytes.
  if (peak) *peak = usage.ru_maxrss * 1024L;
  return status;
}

std::string Child::Errors() const {
  const auto bytes = test::ReadBytes(dir_ / "stderr.txt");
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace tintmill::testing
