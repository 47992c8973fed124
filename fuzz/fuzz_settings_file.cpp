// tintmill-cli's settings-file reader on any bytes. The first byte picks the command
// (export, render, palette, tranmap), the rest is the file. A file it takes gives a
// command line without --settings that parses to that command; a refusal is one line,
// naming the file, with no control character taken from it.
#include <algorithm>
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

namespace {

struct Command {
  std::vector<std::string> args;  // the command line before --settings
  Action action;
  std::vector<std::string> optionNames;
};

std::vector<Command> Commands() {
  std::vector<Command> commands = {{{"export", "o.wad"}, Action::Export, {}},
                                   {{"render", "o.png"}, Action::Render, {}},
                                   {{"palette", "o.pal"}, Action::Palette, {}},
                                   {{"tranmap", "o.lmp"}, Action::TranMap, {}}};
  for (Command& c : commands) c.optionNames = ParseCommandLine(c.args).optionNames;
  return commands;
}

void Require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::vector<Command> commands = Commands();
  static fuzz::InputFile file;
  const Command& command = commands[data[0] % commands.size()];
  file.Fill(data + 1, size - 1);
  const std::string path = file.path().string();
  std::vector<std::string> args = command.args;
  args.insert(args.end(), {"--settings", path});

  const auto content = ReadSettingsFile(file.path());
  if (!content.ok()) {  // only a file over the size limit
    Require(content.error().starts_with(path + ": "));
    return 0;
  }
  const auto merged = WithSettings(args, file.path(), *content, command.optionNames);
  if (merged.ok()) {
    Require(merged->size() >= 2 && std::equal(command.args.begin(), command.args.end(), merged->begin()));
    Require(
        std::none_of(merged->begin(), merged->end(), [](const std::string& a) { return a.starts_with("--settings"); }));
    Require(ParseCommandLine(*merged).action == command.action);
  } else {
    const std::string& error = merged.error();
    Require(error.starts_with(path + ": ") && error.size() > path.size() + 2);
    Require(std::none_of(error.begin(), error.end(),
                         [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }));
  }
  return 0;
}
