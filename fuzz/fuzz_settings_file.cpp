// tintmill-cli's settings files on any bytes. The first byte picks the command (export,
// render, palette, tranmap, remap), the rest is the file. A file it takes gives that command; a
// refusal is one line, naming the file, with no control character taken from it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/options.h"

using namespace tintmill;
using namespace tintmill::cli;

namespace {

struct Command {
  std::vector<std::string> args;  // the command line before --settings
  Action action;
};

void Require(bool holds) {
  if (!holds) std::abort();
}

std::vector<std::uint8_t> content;  // what the settings file holds

Expected<std::vector<std::uint8_t>> ReadContent(const std::filesystem::path&) { return content; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const Command commands[] = {{{"export", "o.wad"}, Action::Export},
                                     {{"render", "o.png"}, Action::Render},
                                     {{"palette", "o.pal"}, Action::Palette},
                                     {{"tranmap", "o.lmp"}, Action::TranMap},
                                     {{"remap", "i.wad", "o.wad"}, Action::Remap}};
  const Command& command = commands[data[0] % std::size(commands)];
  content.assign(data + 1, data + size);
  const std::string path = "s.json";
  std::vector<std::string> args = command.args;
  args.insert(args.end(), {"--settings", path});

  const CommandLine line = ParseCommandLine(args, ReadContent);
  if (line.action != Action::UsageError) {
    Require(line.action == command.action);
    Require(line.settingsFile == path);
  } else {
    const std::string& error = line.text;
    Require(error.starts_with(path + ": ") && error.size() > path.size() + 2);
    Require(std::none_of(error.begin(), error.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }));
  }
  return 0;
}
