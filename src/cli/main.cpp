// tintmill-cli: builds PLAYPAL and COLORMAP as the program does and writes them into a PWAD.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/export.h"
#include "cli/options.h"

int main(int argc, char** argv) {
  using namespace tintmill::cli;
  const CommandLine command = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (command.action) {
    case Action::Help:
    case Action::Version:
      std::fputs(command.text.c_str(), stdout);
      return kExitOk;
    case Action::UsageError:
      std::fprintf(stderr, "tintmill-cli: %s\n", command.text.c_str());
      return kExitUsage;
    case Action::Export:
      break;
  }
  // The current folder first, then the installed data, then the source tree's data for a
  // build that was never installed.
  const ExportResult result = RunExport(command.options, {".", TINTMILL_DATA_INSTALL_DIR, TINTMILL_SOURCE_DATA_DIR});
  if (!result.ok) {
    std::fprintf(stderr, "tintmill-cli: %s\n", result.error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}
