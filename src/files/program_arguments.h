// The program's command line: where it starts, and the usual --help and --version.
#pragma once

#include <string>
#include <vector>

namespace tintmill {

struct ProgramArguments {
  enum class Action { Run, Help, Version, UsageError } action = Action::Run;
  bool here = false;  // --here: start in the current folder, as the program always did
  std::string text;   // Help, Version: what to print; UsageError: one line naming the fault
};

// args: the arguments after the program name.
ProgramArguments ParseProgramArguments(const std::vector<std::string>& args);

}  // namespace tintmill
