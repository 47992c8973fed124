// tintmill-cli's command line from any bytes (arguments separated by zero bytes): no
// exception escapes, a usage error is one non-empty line with no control character, and
// every option that an export (or a render or palette command) receives lies in its range.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"

using namespace tintmill::cli;

namespace {

bool ChannelsOk(const std::optional<Channels>& c) {
  auto in = [](int v) { return v >= 0 && v <= 255; };
  return !c || (in(c->Red) && in(c->Green) && in(c->Blue));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // a command line, not a file
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0) args.push_back(arg);

  const CommandLine line = ParseCommandLine(args);
  switch (line.action) {
    case Action::Palette:
      if (line.palette < 0 || line.palette > 13) std::abort();
      [[fallthrough]];
    case Action::Export:
    case Action::Render: {
      const ExportOptions& o = line.options;
      if (o.Out.empty()) std::abort();
      if (o.Damage && (*o.Damage < 0 || *o.Damage > 3)) std::abort();
      if (o.Range && (*o.Range < 0 || *o.Range > 11)) std::abort();
      if (!ChannelsOk(o.Distance) || !ChannelsOk(o.Light) || !ChannelsOk(o.Dark) ||
          !ChannelsOk(o.PickUp) || !ChannelsOk(o.RadSuit)) {
        std::abort();
      }
      if (o.Base && o.Base->path.empty()) std::abort();
      if (line.action != Action::Export && o.LumpsDir) std::abort();
      break;
    }
    case Action::Help:
    case Action::Version:
      if (line.text.empty()) std::abort();
      break;
    case Action::UsageError:
      // One line that no argument can break or colour: every control character escaped.
      if (line.text.empty() || std::any_of(line.text.begin(), line.text.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
          }))
        std::abort();
      break;
    default:
      std::abort();
  }
  return 0;
}
