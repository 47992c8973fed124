// The command line of tintmill-cli, parsed without side effects so that tests and fuzz
// targets can call it directly.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/base_source.h"
#include "cli/palette_file.h"
#include "matching/metric.h"
#include "matching/palette_search.h"
#include "tables/blend.h"
#include "tables/extra_map.h"
#include "tables/keep_hue_fade.h"

namespace tintmill::cli {

struct Channels {
  int Red = 0, Green = 0, Blue = 0;
  bool operator==(const Channels&) const = default;
};

// R,G,B (decimal channels 0..255) or #RRGGBB: a colour as options take it.
std::optional<Channels> ParseColour(std::string_view text);

// One --colormap NAME=SPEC.
struct NamedColourMap {
  std::string Name;  // 1 to 8 of A-Z, 0-9, _ and -
  ExtraMapSettings Settings;
  bool operator==(const NamedColourMap&) const = default;
};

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

enum class Action { Export, Render, Palette, TranMap, Help, Version, UsageError };

struct CommandLine {
  Action action = Action::UsageError;
  ExportOptions options;                           // for Export, Render and Palette (which have no LumpsDir)
  int palette = 0;                                 // for Palette: which palette of PLAYPAL, 0..13
  std::optional<PaletteFileFormat> paletteFormat;  // for Palette: the format OUT's extension or --format names
  std::string text;  // Help, Version: the text to print; UsageError: one line naming what is wrong
  std::optional<std::filesystem::path> settingsFile;  // --settings: more options, from a file
  std::optional<std::filesystem::path> saveSettings;  // --save-settings: where to write the settings used
  std::vector<std::string> optionNames;               // every option the command has, "--damage" ...
};

// args: the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// What every usage error ends with: where to look.
inline constexpr char kUsageHint[] = " (see tintmill-cli --help)";

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

}  // namespace tintmill::cli
