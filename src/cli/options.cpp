#include "cli/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>

namespace tintmill::cli {
namespace {

// A decimal integer in lowest..highest: digits only, no sign, base prefix or blanks.
std::optional<int> DecimalIn(std::string_view text, int lowest, int highest) {
  if (text.empty() || text.size() > 6 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

std::optional<Channels> ParseChannels(std::string_view text) {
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
        return DecimalIn(value, lowest, highest) ? std::string() : "expected an integer " + range + ", got '" + value + "'";
      },
      "");
}

CLI::Validator ChannelsValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return ParseChannels(value) ? std::string()
                                    : "expected R,G,B with each channel an integer 0..255, got '" + value + "'";
      },
      "");
}

// The parsed strings, converted once CLI11 has validated them.
struct RawOptions {
  std::string out, dataDir, baseBmp, damage, distance, range, light, dark, pickUp, radSuit, lumpsDir;
  bool reverse = false;
};

void Describe(CLI::App& app, CLI::App& exportCommand, RawOptions& raw) {
  exportCommand.add_option("OUT", raw.out, "the PWAD file to write")->required()->type_name("OUT.wad");
  exportCommand.add_option("--data", raw.dataDir,
                           "folder holding tintmill.dat (default: the current folder if it has one, else the "
                           "installed data folder)")
      ->type_name("DIR");
  exportCommand.add_option("--base-bmp", raw.baseBmp,
                           "base palette from an 8-bit BMP (default: palette 0 of the data file)")
      ->type_name("FILE");
  exportCommand.add_option("--damage", raw.damage, "damage style 0..3")->check(IntegerValidator(0, 3))->type_name("N");
  exportCommand.add_option("--distance", raw.distance, "distance colour")->check(ChannelsValidator())->type_name("R,G,B");
  exportCommand.add_option("--range", raw.range, "built-in range 0..11")->check(IntegerValidator(0, 11))->type_name("N");
  exportCommand.add_option("--light", raw.light, "light end of the range (after --range)")->check(ChannelsValidator())->type_name("R,G,B");
  exportCommand.add_option("--dark", raw.dark, "dark end of the range (after --range)")->check(ChannelsValidator())->type_name("R,G,B");
  exportCommand.add_flag("--reverse", raw.reverse, "reverse the range (after --light/--dark)");
  exportCommand.add_option("--pickup", raw.pickUp, "pick-up colour")->check(ChannelsValidator())->type_name("R,G,B");
  exportCommand.add_option("--radsuit", raw.radSuit, "radiation-suit colour")->check(ChannelsValidator())->type_name("R,G,B");
  exportCommand.add_option("--lumps", raw.lumpsDir,
                           "also write DIR/PLAYPAL.lmp (10752 bytes) and DIR/COLORMAP.lmp (8704 bytes), raw, without trailers")
      ->type_name("DIR");
  app.require_subcommand(1, 1);
}

ExportOptions Convert(const CLI::App& exportCommand, const RawOptions& raw) {
  ExportOptions options;
  options.Out = raw.out;
  auto given = [&](const char* name) { return exportCommand.count(name) > 0; };
  if (given("--data")) options.DataDir = raw.dataDir;
  if (given("--base-bmp")) options.BaseBmp = raw.baseBmp;
  if (given("--damage")) options.Damage = DecimalIn(raw.damage, 0, 3);
  if (given("--distance")) options.Distance = ParseChannels(raw.distance);
  if (given("--range")) options.Range = DecimalIn(raw.range, 0, 11);
  if (given("--light")) options.Light = ParseChannels(raw.light);
  if (given("--dark")) options.Dark = ParseChannels(raw.dark);
  options.Reverse = raw.reverse;
  if (given("--pickup")) options.PickUp = ParseChannels(raw.pickUp);
  if (given("--radsuit")) options.RadSuit = ParseChannels(raw.radSuit);
  if (given("--lumps")) options.LumpsDir = raw.lumpsDir;
  return options;
}

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App app("Builds DOOM's PLAYPAL and COLORMAP lumps and writes them into a PWAD.", "tintmill-cli");
  app.set_version_flag("--version", std::string("tintmill-cli ") + TINTMILL_VERSION);
  CLI::App& exportCommand = *app.add_subcommand("export", "build the lumps and write OUT");
  RawOptions raw;
  Describe(app, exportCommand, raw);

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
    result.text = OneLine(error.what());
    if (result.text.empty()) result.text = "invalid command line";
    return result;
  }
  result.action = Action::Export;
  result.options = Convert(exportCommand, raw);
  return result;
}

}  // namespace tintmill::cli
