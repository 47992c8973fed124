#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

#include "cli/entry_list.h"
#include "cli/export_into.h"
#include "cli/output_name.h"
#include "cli/palette_file.h"
#include "cli/setting_names.h"
#include "cli/table_options.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

// A decimal integer in lowest..highest: digits only, no sign, base prefix or blanks.
std::optional<int> DecimalIn(std::string_view text, int lowest, int highest) {
  if (text.empty() || text.size() > 6 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// #RRGGBB, hexadecimal digits in either case.
std::optional<Channels> ParseHexColour(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  int channel[3];
  for (int i = 0; i < 3; ++i) {
    const int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channel[i] = high * 16 + low;
  }
  return Channels{channel[0], channel[1], channel[2]};
}

// R,G,B (decimal channels 0..255) or #RRGGBB.
std::optional<Channels> ParseChannels(std::string_view text) {
  if (!text.empty() && text[0] == '#') return ParseHexColour(text);
  std::optional<int> parts[3];
  for (int i = 0; i < 3; ++i) {
    const std::size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    parts[i] = DecimalIn(text.substr(0, comma), 0, 255);
    if (!parts[i]) return std::nullopt;
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  return Channels{*parts[0], *parts[1], *parts[2]};
}

CLI::Validator IntegerValidator(int lowest, int highest) {
  const std::string range = std::to_string(lowest) + ".." + std::to_string(highest);
  return CLI::Validator(
      [=](std::string& value) {
        return DecimalIn(value, lowest, highest) ? std::string()
                                                 : "expected an integer " + range + ", got '" + value + "'";
      },
      "");
}

CLI::Validator ChannelsValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return ParseChannels(value) ? std::string()
                                    : "expected R,G,B (each channel 0..255) or #RRGGBB, got '" + value + "'";
      },
      "");
}

template <std::size_t N>
CLI::Validator NamedValidator(const NamedValue (&names)[N], const std::string& what) {
  return CLI::Validator(
      [&names, what](std::string& value) {
        return NumberOrName(value, names, N) ? std::string()
                                             : "expected " + what + ": " + NameList(names, N) + "; got '" + value + "'";
      },
      "");
}

CLI::Validator MetricValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return MetricNamed(value) ? std::string()
                                  : "expected rgb, redmean, cie76, ciede2000 or oklab, got '" + value + "'";
      },
      "");
}

CLI::Validator FadeStyleValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return FadeStyleNamed(value) ? std::string() : "expected doom or keep-hue, got '" + value + "'";
      },
      "");
}

CLI::Validator EntryListValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return ParseEntryList(value)
                   ? std::string()
                   : "expected palette entries 0..255 and ranges such as 176-191,208, got '" + value + "'";
      },
      "");
}

// A path option: an empty one would name the current folder or nothing, never what was meant.
CLI::Validator PathValidator() {
  return CLI::Validator([](std::string& value) { return value.empty() ? "expected a path, got an empty one" : ""; },
                        "");
}

constexpr BaseFormat kBaseFormats[] = {BaseFormat::Bmp, BaseFormat::Png,  BaseFormat::Pal, BaseFormat::Gpl,
                                       BaseFormat::Act, BaseFormat::Lump, BaseFormat::Wad};

std::string BaseHelp(BaseFormat format) {
  switch (format) {
    case BaseFormat::Bmp: return "base palette from an 8-bit BMP (default: palette 0 of the data file)";
    case BaseFormat::Png:
      return "base palette from the PLTE chunk of an indexed PNG; fewer than 256 colours: the rest are black";
    case BaseFormat::Pal:
      return "base palette from a JASC-PAL file of 1 to 256 colours; fewer than 256: the rest are black";
    case BaseFormat::Gpl:
      return "base palette from a GIMP palette of 1 to 256 colours; fewer than 256: the rest are black; more: refused";
    case BaseFormat::Act:
      return "base palette from an Adobe colour table: 768 bytes, or 772 with a colour count (colours past it are "
             "black)";
    case BaseFormat::Lump: return "base palette from a raw PLAYPAL lump: its first 768 bytes";
    case BaseFormat::Wad: return "base palette from palette 0 of the PLAYPAL lump of an IWAD or PWAD";
  }
  return "";
}

// The parsed strings, converted once CLI11 has validated them.
struct RawOptions {
  std::string out, into, dataDir, damage, distance, range, light, dark, pickUp, radSuit, lumpsDir, palette, format;
  std::string match, fullbright, exclude, fade, settings, saveSettings;
  std::string base[std::size(kBaseFormats)];
  bool reverse = false, noSignature = false, quiet = false;
  RawTableOptions tables;
};

// The options that decide what is built, the same for every command.
void DescribeBuild(CLI::App& command, RawOptions& raw) {
  command
      .add_option("--data", raw.dataDir,
                  "folder holding tintmill.dat (default: the current folder if it has one, else the "
                  "installed data folder)")
      ->check(PathValidator())
      ->type_name("DIR");
  for (std::size_t i = 0; i < std::size(kBaseFormats); ++i)
    command.add_option(std::string(BaseOptionName(kBaseFormats[i])), raw.base[i], BaseHelp(kBaseFormats[i]))
        ->check(PathValidator())
        ->type_name("FILE");
  command.add_option("--damage", raw.damage, "damage style, by number or name (listed below)")
      ->check(NamedValidator(kDamageStyleNames, "a damage style"))
      ->type_name("STYLE");
  command.add_option("--distance", raw.distance, "distance colour")->check(ChannelsValidator())->type_name("COLOUR");
  command.add_option("--range", raw.range, "built-in invulnerability range, by number or name (listed below)")
      ->check(NamedValidator(kRangeNames, "a built-in range"))
      ->type_name("RANGE");
  command.add_option("--light", raw.light, "light end of the range (replaces the one --range gives)")
      ->check(ChannelsValidator())
      ->type_name("COLOUR");
  command.add_option("--dark", raw.dark, "dark end of the range (replaces the one --range gives)")
      ->check(ChannelsValidator())
      ->type_name("COLOUR");
  command.add_flag("--reverse", raw.reverse, "swap the two ends of the range");
  command.add_option("--pickup", raw.pickUp, "pick-up colour")->check(ChannelsValidator())->type_name("COLOUR");
  command.add_option("--radsuit", raw.radSuit, "radiation-suit colour")
      ->check(ChannelsValidator())
      ->type_name("COLOUR");
  command
      .add_option("--match", raw.match,
                  "how colours are fitted to the base palette in every table: rgb (default, the exact squared "
                  "RGB distance), redmean, cie76, ciede2000 or oklab")
      ->check(MetricValidator())
      ->type_name("METRIC");
  command
      .add_option("--settings", raw.settings,
                  "read options from a settings file (JSON; see the README); options given here win")
      ->check(PathValidator())
      ->type_name("FILE.json");
  command
      .add_option("--save-settings", raw.saveSettings,
                  "write the settings this command used to a settings file, to rebuild the same files later "
                  "(- writes them to standard output)")
      ->check(PathValidator())
      ->type_name("FILE.json");
  command
      .add_option("--fade-style", raw.fade,
                  "how colour maps 1 to 31 fade toward the distance colour: doom (default, a mix in RGB) or "
                  "keep-hue (the same light level in the colour's own hue, as far as the palette allows)")
      ->check(FadeStyleValidator())
      ->type_name("STYLE");
  command
      .add_option("--fullbright", raw.fullbright,
                  "entries that stay themselves in every fade map (colour maps 0 to 31), e.g. 176-191,208")
      ->check(EntryListValidator())
      ->type_name("LIST");
  command
      .add_option("--exclude", raw.exclude,
                  "entries never chosen as a fit in any table (each is still mapped itself), e.g. 112-127")
      ->check(EntryListValidator())
      ->type_name("LIST");
  command.add_flag("--quiet", raw.quiet, "print errors only: no notes or warnings");
}

void Describe(CLI::App& app, CLI::App& exportCommand, RawOptions& raw) {
  exportCommand
      .add_option("OUT", raw.out,
                  "the PWAD file to write (a name ending in .pk3: a PK3, a zip of PLAYPAL.lmp, COLORMAP.lmp, "
                  "colormaps/NAME.lmp and TRANMAP.lmp); - writes a PWAD to standard output")
      ->check(PathValidator())
      ->type_name("OUT.wad");
  exportCommand
      .add_option("--into", raw.into,
                  "in place of OUT: write the tables inside this existing PWAD or PK3 (.wad or .pk3), replacing "
                  "those of the same names where they stand and adding the missing ones; every other lump or "
                  "entry is kept as it is")
      ->check(PathValidator())
      ->type_name("MOD");
  DescribeBuild(exportCommand, raw);
  exportCommand
      .add_option("--lumps", raw.lumpsDir,
                  "also write DIR/PLAYPAL.lmp (10752 bytes), DIR/COLORMAP.lmp (8704 bytes) and every extra table as "
                  "DIR/NAME.lmp, raw, without trailers")
      ->check(PathValidator())
      ->type_name("DIR");
  exportCommand.add_flag("--no-signature", raw.noSignature,
                         "write PLAYPAL and COLORMAP at their standard sizes (10752 and 8704 bytes), without the "
                         "text naming this program after each (every other table is always at its standard size)");
  DescribeExportTables(exportCommand, raw.tables);
  app.require_subcommand(1, 1);
}

void DescribeTranMap(CLI::App& tranMapCommand, RawOptions& raw) {
  tranMapCommand
      .add_option("OUT", raw.out, "the table to write: .lmp the raw 65536 bytes, .wad a PWAD holding the lump")
      ->required()
      ->check(PathValidator())
      ->type_name("OUT.lmp|wad");
  DescribeBuild(tranMapCommand, raw);
  DescribeTranMapCommand(tranMapCommand, raw.tables);
  tranMapCommand.add_flag("--no-signature", raw.noSignature,
                          "accepted as for export: the table is always at its standard size (65536 bytes), the "
                          "only size the engines take, in a .wad as in a .lmp");
}

void DescribeRender(CLI::App& renderCommand, RawOptions& raw) {
  renderCommand.add_option("OUT", raw.out, "the PNG file to write; - writes it to standard output")
      ->required()
      ->check(PathValidator())
      ->type_name("OUT.png");
  DescribeBuild(renderCommand, raw);
  DescribeExportTables(renderCommand, raw.tables);
}

void DescribePalette(CLI::App& paletteCommand, RawOptions& raw) {
  paletteCommand
      .add_option("OUT", raw.out,
                  "the palette file to write: .pal (JASC-PAL), .gpl (GIMP palette) or .act (Adobe colour table); - "
                  "writes it to standard output in the format --format names")
      ->required()
      ->check(PathValidator())
      ->type_name("OUT.pal|gpl|act");
  DescribeBuild(paletteCommand, raw);
  paletteCommand.add_option("--palette", raw.palette, "which palette of PLAYPAL, 0..13 (default 0, the base palette)")
      ->check(IntegerValidator(0, 13))
      ->type_name("N");
  paletteCommand.add_option("--format", raw.format, "the format for OUT -: pal, gpl or act")
      ->check(CLI::Validator(
          [](std::string& value) {
            return value.find('.') == std::string::npos && PaletteFormatOf("-." + value)
                       ? std::string()
                       : "expected pal, gpl or act, got '" + value + "'";
          },
          ""))
      ->type_name("FORMAT");
}

// "a and b", "a, b and c" (or another last joint).
std::string Listed(const std::vector<std::string>& names, const char* last = " and ") {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? last : ", ";
    text += names[i];
  }
  return text;
}

// One line naming the --base-* options given when there is more than one.
std::optional<std::string> BaseConflict(const CLI::App& command) {
  std::vector<std::string> given;
  for (BaseFormat format : kBaseFormats) {
    const std::string name(BaseOptionName(format));
    if (command.count(name) > 0) given.push_back(name);
  }
  if (given.size() < 2) return std::nullopt;
  return Listed(given) + " cannot be used together: give one base palette";
}

// A name ending in `extension` (".png"), in any letter case.
bool HasExtension(const std::filesystem::path& path, std::string_view extension) {
  return OutputExtension(path) == extension;
}

bool IsPngName(const std::filesystem::path& path) { return HasExtension(path, ".png"); }

ExportOptions Convert(const CLI::App& command, const RawOptions& raw) {
  ExportOptions options;
  options.Out = raw.out;
  auto given = [&](const std::string& name) { return command.get_option_no_throw(name) && command.count(name) > 0; };
  if (given("--data")) options.DataDir = raw.dataDir;
  for (std::size_t i = 0; i < std::size(kBaseFormats); ++i) {
    if (given(std::string(BaseOptionName(kBaseFormats[i])))) options.Base = BaseSource{kBaseFormats[i], raw.base[i]};
  }
  if (given("--damage")) options.Damage = NumberOrName(raw.damage, kDamageStyleNames, std::size(kDamageStyleNames));
  if (given("--distance")) options.Distance = ParseChannels(raw.distance);
  if (given("--range")) options.Range = NumberOrName(raw.range, kRangeNames, std::size(kRangeNames));
  if (given("--light")) options.Light = ParseChannels(raw.light);
  if (given("--dark")) options.Dark = ParseChannels(raw.dark);
  options.Reverse = raw.reverse;
  if (given("--pickup")) options.PickUp = ParseChannels(raw.pickUp);
  if (given("--radsuit")) options.RadSuit = ParseChannels(raw.radSuit);
  if (given("--lumps")) options.LumpsDir = raw.lumpsDir;
  if (given("--match")) options.Match = *MetricNamed(raw.match);
  if (given("--fullbright")) options.Fullbright = *ParseEntryList(raw.fullbright);
  if (given("--exclude")) options.Exclude = *ParseEntryList(raw.exclude);
  if (given("--fade-style")) options.Fade = *FadeStyleNamed(raw.fade);
  options.NoSignature = raw.noSignature;
  options.Quiet = raw.quiet;
  return options;
}

// The help's closing text: how options combine, the colour forms, and every name.
std::string Footer() {
  return "Options may come in any order: the result is the same. A built-in range is applied first, --light and\n"
         "--dark then replace its ends, and --reverse swaps the ends last.\n"
         "COLOUR is R,G,B (each channel 0..255, e.g. 80,96,128) or #RRGGBB (e.g. '#506080').\n"
         "Give at most one --base-* option; without one, the base palette is palette 0 of tintmill.dat.\n"
         "\n"
         "Damage styles (--damage):\n" +
         NameTable(kDamageStyleNames, std::size(kDamageStyleNames)) +
         "\n"
         "Built-in invulnerability ranges (--range), light end to dark end:\n" +
         NameTable(kRangeNames, std::size(kRangeNames));
}

// The subcommands' names: "export, render, palette or tranmap".
std::string CommandNames(const CLI::App& app) {
  std::vector<std::string> names;
  for (const CLI::App* command : app.get_subcommands({})) names.push_back(command->get_name());
  return Listed(names, " or ");
}

bool HasCommand(const CLI::App& app, const std::string& name) {
  for (const CLI::App* command : app.get_subcommands({}))
    if (command->get_name() == name) return true;
  return false;
}

// What an option before the command is: tintmill-cli's own (--help, --version), one that
// belongs after a command, or none at all.
std::optional<std::string> MisplacedOption(const CLI::App& app, const std::vector<std::string>& args) {
  const std::string name = args[0].substr(0, args[0].find('='));
  if (app.get_option_no_throw(name) != nullptr) return std::nullopt;
  // The example names the command given later on the line, else the first that takes it.
  std::vector<const CLI::App*> commands = app.get_subcommands({});
  std::stable_partition(commands.begin(), commands.end(), [&args](const CLI::App* command) {
    return std::find(args.begin(), args.end(), command->get_name()) != args.end();
  });
  for (const CLI::App* command : commands) {
    if (command->get_option_no_throw(name) != nullptr)
      return Escaped(name) + " comes after the command and its OUT (tintmill-cli " + command->get_name() + " OUT " +
             Escaped(name) + " ...); the commands are " + CommandNames(app);
  }
  return "unknown option '" + Escaped(name) + "'; the commands are " + CommandNames(app) +
         ", each followed by its OUT and options";
}

// A usage error ends by saying where to look.
CommandLine UsageError(std::string text) {
  CommandLine result;
  result.action = Action::UsageError;
  result.text = std::move(text) + kUsageHint;
  return result;
}

// CLI11's message, one line: the values it quotes (arguments, or our validators' words on
// them) shown escaped, so that no argument can forge a line of its own.
std::string OneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return Escaped(text);
}

}  // namespace

std::optional<Channels> ParseColour(std::string_view text) { return ParseChannels(text); }

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App app("Builds DOOM's PLAYPAL and COLORMAP lumps and writes them into a PWAD, a PNG sheet or a palette file.",
               "tintmill-cli");
  app.footer(Footer());
  app.set_version_flag("--version", std::string("tintmill-cli ") + TINTMILL_VERSION);
  CLI::App& exportCommand = *app.add_subcommand("export", "build the lumps and write OUT");
  CLI::App& renderCommand = *app.add_subcommand(
      "render", "build the lumps and draw them into the PNG sheet OUT: the 14 palettes of PLAYPAL, the 34 colour maps "
                "of COLORMAP drawn in the base palette, and the settings that made them");
  CLI::App& paletteCommand =
      *app.add_subcommand("palette",
                          "build the lumps and write one palette of PLAYPAL as OUT, in the format its extension names "
                          "(.pal, .gpl or .act, in any letter case)");
  CLI::App& tranMapCommand = *app.add_subcommand(
      "tranmap", "build the lumps and write the translucency table of the base palette as OUT: for each background "
                 "and foreground colour (entry background x 256 + foreground, as the engines read it) the entry "
                 "that shows the foreground drawn over the background");
  RawOptions raw;
  Describe(app, exportCommand, raw);
  DescribeRender(renderCommand, raw);
  DescribePalette(paletteCommand, raw);
  DescribeTranMap(tranMapCommand, raw);

  if (args.empty()) return UsageError("a command is required: " + CommandNames(app));
  if (!args[0].empty() && args[0][0] != '-' && !HasCommand(app, args[0]))
    return UsageError("unknown command '" + Escaped(args[0]) + "'; the commands are " + CommandNames(app));
  if (!args[0].empty() && args[0][0] == '-') {
    if (const auto misplaced = MisplacedOption(app, args)) return UsageError(*misplaced);
  }

  CommandLine result;
  std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    result.action = Action::Help;
    result.text = app.help("", CLI::AppFormatMode::All);
    return result;
  } catch (const CLI::CallForAllHelp&) {
    result.action = Action::Help;
    result.text = app.help("", CLI::AppFormatMode::All);
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.action = Action::Version;
    result.text = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::Error& error) {
    const std::string text = OneLine(error.what());
    return UsageError(text.empty() ? "invalid command line" : text);
  }
  const bool render = renderCommand.parsed(), palette = paletteCommand.parsed(), tranMap = tranMapCommand.parsed();
  const CLI::App& command = render    ? renderCommand
                            : palette ? paletteCommand
                            : tranMap ? tranMapCommand
                                      : exportCommand;
  if (const auto conflict = BaseConflict(command)) return UsageError(*conflict);
  result.options = Convert(command, raw);
  if (command.count("--settings") > 0) result.settingsFile = raw.settings;
  if (command.count("--save-settings") > 0) result.saveSettings = raw.saveSettings;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) result.optionNames.push_back("--" + name);
  }
  if (result.options.Exclude.all()) return UsageError("--exclude: leaves no entry of the palette to choose");
  const bool toStandardOutput = result.options.Out == "-";
  if (!palette) {
    const Result tables = ConvertTableOptions(command, raw.tables, tranMap, result.options);
    if (!tables.ok()) return UsageError(tables.error());
  }
  if (tranMap) {
    const bool wad = HasExtension(result.options.Out, ".wad");
    if (!toStandardOutput && !wad && !HasExtension(result.options.Out, ".lmp"))
      return UsageError(EscapedPath(result.options.Out) + ": a table is written as .lmp (raw) or .wad (a PWAD)");
    if (!wad && tranMapCommand.count("--lump-name") > 0)
      return UsageError("--lump-name names the lump in a .wad; a .lmp or - holds the table alone");
    result.action = Action::TranMap;
    return result;
  }
  if (render && !toStandardOutput && !IsPngName(result.options.Out))
    return UsageError(EscapedPath(result.options.Out) + ": a sheet is written as PNG, so its name must end in .png");
  if (palette) {
    const bool formatGiven = paletteCommand.count("--format") > 0;
    if (toStandardOutput != formatGiven)
      return UsageError(toStandardOutput ? "OUT - needs --format pal, gpl or act"
                                         : "--format is only for OUT -: a file's extension names its format");
    result.paletteFormat = toStandardOutput ? PaletteFormatOf("-." + raw.format) : PaletteFormatOf(result.options.Out);
    if (!result.paletteFormat)
      return UsageError(EscapedPath(result.options.Out) + ": a palette file must end in .pal, .gpl or .act");
    if (paletteCommand.count("--palette") > 0) result.palette = *DecimalIn(raw.palette, 0, 13);
  }
  if (!render && !palette) {
    // export: OUT, or --into MOD in its place.
    if (exportCommand.count("--into") > 0) {
      if (exportCommand.count("OUT") > 0) return UsageError("--into MOD takes the place of OUT: give one of them");
      result.options.Into = raw.into;
      if (!IsModName(*result.options.Into))
        return UsageError("--into " + EscapedPath(*result.options.Into) + ": a mod is a .wad or .pk3 file");
    } else if (exportCommand.count("OUT") == 0) {
      return UsageError("OUT is required (or --into MOD)");
    }
  }
  result.action = render ? Action::Render : palette ? Action::Palette : Action::Export;
  return result;
}

}  // namespace tintmill::cli
