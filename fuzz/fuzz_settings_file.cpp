// tintmill-cli's settings-file reader on any bytes, for the export command: a file it takes
// gives a command line that parses; a refusal is one line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/settings_file.h"
#include "input_file.h"

using namespace tintmill;
using namespace tintmill::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::InputFile file;
  static const std::vector<std::string> optionNames = ParseCommandLine({"export", "o.wad"}).optionNames;
  file.Fill(data, size);
  const std::vector<std::string> args = {"export", "o.wad", "--settings", file.path().string()};
  const auto merged = WithSettingsFile(args, file.path(), optionNames);
  if (merged.ok()) {
    if (ParseCommandLine(*merged).action == Action::UsageError) std::abort();
  } else if (merged.error().empty() || merged.error().find('\n') != std::string::npos) {
    std::abort();
  }
  return 0;
}
