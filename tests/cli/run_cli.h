// The built tintmill-cli run as a user runs it, in a test's folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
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
inline Outcome RunCli(const test::TempDir& dir, const std::vector<std::string>& args) {
  std::string command = "cd '" + dir.path().string() + "' && '" TINTMILL_CLI "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " >'" + (dir / "stdout.txt").string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
  Outcome run;
  const int raw = std::system(command.c_str());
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
