// The command line of tintmill-cli, and the settings file it names, parsed into what the
// command does. Nothing else is read or written, so that tests and fuzz targets can call it
// directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/base_source.h"
#include "cli/palette_file.h"
#include "cli/values.h"
#include "formats/result.h"
#include "matching/metric.h"
#include "matching/palette_search.h"
#include "tables/blend.h"
#include "tables/extra_map.h"
#include "tables/keep_hue_fade.h"

namespace tintmill::cli {

// What `export` (or `render`, `palette`) was asked to do. Unset options keep the settings
// panel's defaults.
struct ExportOptions {
  std::filesystem::path Out;                  // empty for export --into
  std::optional<std::filesystem::path> Into;  // export --into MOD: the PWAD or PK3 rewritten with the tables
  std::optional<std::filesystem::path> DataDir;
  std::optional<BaseSource> Base;  // one --base-* option; none: palette 0 of the data file
  std::optional<int> Damage;       // 0..3
  std::optional<Channels> Distance;
  std::optional<int> Range;  // 0..11
  std::optional<Channels> Light;
  std::optional<Channels> Dark;
  bool Reverse = false;
  std::optional<Channels> PickUp;
  std::optional<Channels> RadSuit;
  std::optional<std::filesystem::path> LumpsDir;
  Metric Match = Metric::Rgb;            // how every table is fitted
  EntrySet Fullbright;                   // entries that map to themselves in every fade map
  EntrySet Exclude;                      // entries never chosen as a fit (still mapped themselves)
  FadeStyle Fade = FadeStyle::Doom;      // how colour maps 1..31 fade
  bool NoSignature = false;              // export and tranmap: lumps of the standard sizes, without the trailer text
  bool Quiet = false;                    // no notes or warnings, only errors
  std::optional<BlendSettings> TranMap;  // export --tranmap; always set for the tranmap command
  std::string TranMapLump = "TRANMAP";   // the tranmap command's --lump-name
  std::vector<NamedColourMap> ColourMaps;
  std::filesystem::path In;                   // remap: the WAD or PK3 read
  std::optional<std::filesystem::path> From;  // remap: the palette IN's graphics were drawn for
  EntrySet Keep;                              // remap: indices left as they are
};

// Failed: the --settings file could not be read, which fails the work (text says why).
enum class Action { Export, Render, Palette, TranMap, Remap, Help, Version, UsageError, Failed };

struct CommandLine {
  Action action = Action::UsageError;
  ExportOptions options;                           // for Export, Render and Palette (which have no LumpsDir)
  int palette = 0;                                 // for Palette: which palette of PLAYPAL, 0..13
  std::optional<PaletteFileFormat> paletteFormat;  // for Palette: the format OUT's extension or --format names
  std::string text;  // Help, Version: the text to print; UsageError, Failed: one line naming what is wrong
  std::optional<std::filesystem::path> settingsFile;  // --settings: more options, from a file
  std::optional<std::filesystem::path> saveSettings;  // --save-settings: where to write the settings used
};

// The bytes of a --settings file, or why it cannot be read.
using SettingsReader = Expected<std::vector<std::uint8_t>> (*)(const std::filesystem::path& file);

// args: the arguments after the program name. The settings of a --settings file, read by
// `read` (none: the file is left unread), fill in what the command line does not give;
// the usage rules are then checked once, on the whole.
CommandLine ParseCommandLine(const std::vector<std::string>& args, SettingsReader read = nullptr);

// What every usage error ends with: where to look.
inline constexpr char kUsageHint[] = " (see tintmill-cli --help)";

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

}  // namespace tintmill::cli
