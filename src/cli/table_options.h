// The options of the colour tables beyond PLAYPAL and COLORMAP: the tranmap command's,
// and export's --tranmap and --colormap.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "formats/result.h"

namespace CLI {
class App;
}

namespace tintmill::cli {

struct RawTableOptions {
  std::string percent, blend, lumpName, tranMap;
  bool linear = false;
  std::vector<std::string> colourMaps;
};

// --percent, --blend, --linear and --lump-name of `tranmap`.
void DescribeTranMapCommand(CLI::App& command, RawTableOptions& raw);
// --tranmap, --blend, --linear and --colormap of `export`.
void DescribeExportTables(CLI::App& command, RawTableOptions& raw);

// The table options given to `command` (the tranmap command when `tranMapCommand`) set
// into `options`, or one line saying what is wrong.
Result ConvertTableOptions(const CLI::App& command, const RawTableOptions& raw, bool tranMapCommand,
                           ExportOptions& options);

// NAME=SPEC, SPEC being fade:#RRGGBB and tint:#RRGGBB@PERCENT joined by a comma.
Expected<NamedColourMap> ParseColourMapOption(std::string_view text);

// A lump name: 1 to 8 of A-Z, 0-9, _ and -.
bool IsLumpName(std::string_view name);

// What the help says of SPEC.
inline constexpr char kColourMapSpecHelp[] =
    "SPEC is fade:#RRGGBB (the colour maps 1 to 31 fade toward; default #000000) and/or tint:#RRGGBB@PERCENT "
    "(every colour first moved PERCENT % of the way toward that colour), joined by a comma, e.g. "
    "WATERMAP=fade:#102040,tint:#2040A0@35";

}  // namespace tintmill::cli
