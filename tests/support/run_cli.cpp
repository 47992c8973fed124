/*
 * Builds one shell command that changes into the test's folder and runs the program with both
 * outputs redirected to files there, then turns those files and the exit code into an Outcome.
 */
#include "support/run_cli.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

namespace tintmill::testing {

Outcome RunCli(const test::TempDir& dir, const std::vector<std::string>& args) {
  std::string command = "cd '" + dir.path().string() + "' && '" TINTMILL_CLI "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " >'" + (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
  Outcome run;
  const int raw = std::system(command.c_str());
  // The status is the shell's, so a failed cd shows here too; -1 means the shell itself did not
  // exit normally.
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  const auto text = [&](const char* name) {
    const auto bytes = test::ReadBytes(dir / name);
    std::filesystem::remove(dir / name);
    return std::string(bytes.begin(), bytes.end());
  };
  run.out = text("stdout.txt");
  run.err = text("stderr.txt");
  return run;
}

}  // namespace tintmill::testing
