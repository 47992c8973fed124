/*
 * Declares the command-line options for the translucency table and extra colour maps, and turns
 * their raw text into ExportOptions. The Describe functions bind options to a RawTableOptions, the
 * parser fills it and runs the validators, and ConvertTableOptions then reads it. That order
 * matters, because the conversion dereferences percentages and looks up blend names on the
 * strength of the validators' checks. Faults that involve several options, or the inside of a
 * colour map SPEC, are reported by the conversion as a Failure.
 */
#include "cli/table_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>

#include "files/message_text.h"

namespace tintmill::cli {
namespace {

// Blending uses a name's position here as the index into kBlends, so both arrays must keep the
// same order and length.
constexpr std::string_view kBlendNames[] = {"boom", "alpha", "additive"};
constexpr Blend kBlends[] = {Blend::Boom, Blend::Alpha, Blend::Additive};

// Lumps the export writes itself, which an extra map may not be called.
constexpr std::string_view kTakenNames[] = {"PLAYPAL", "COLORMAP", "C_START", "C_END", "TRANMAP"};

// Takes one to three digits and nothing else, so the conversion cannot overflow and its result
// needs no check. "007" gives 7, while "101", "+5" and an empty text give nothing.
std::optional<int> Percent(std::string_view text) {
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value <= 100 ? std::optional<int>(value) : std::nullopt;
}

// A CLI11 validator returns an empty string to accept a value; other text is the error shown.
CLI::Validator PercentValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return Percent(value) ? std::string() : "expected a percentage 0..100, got '" + value + "'";
      },
      "");
}

CLI::Validator BlendValidator() {
  return CLI::Validator(
      [](std::string& value) {
        return std::find(std::begin(kBlendNames), std::end(kBlendNames), value) != std::end(kBlendNames)
                   ? std::string()
                   : "expected boom, alpha or additive, got '" + value + "'";
      },
      "");
}

void DescribeBlend(CLI::App& command, RawTableOptions& raw) {
  command
      .add_option("--blend", raw.blend,
                  "boom (default): the table Boom-family engines build, byte for byte (their own fit: --match does not "
                  "apply; --exclude entries are never chosen); alpha: foreground x P + "
                  "background x (100 - P), over 100; additive: background + foreground x P / 100, clamped at 255")
      ->check(BlendValidator())
      ->type_name("boom|alpha|additive");
  command.add_flag("--linear", raw.linear, "mix alpha or additive in linear light (sRGB decoded, mixed, encoded)");
}

// The mix options, once checked: the blend, and --linear only where it applies.
Expected<BlendSettings> Blending(const CLI::App& command, const RawTableOptions& raw, int percent) {
  BlendSettings settings;
  settings.Percent = percent;
  // raw.blend stays empty when the option is absent, and the search would then index past kBlends.
  // When it is given, BlendValidator has already made sure that the name is found.
  if (command.count("--blend") > 0)
    settings.Kind =
        kBlends[std::find(std::begin(kBlendNames), std::end(kBlendNames), raw.blend) - std::begin(kBlendNames)];
  settings.Linear = raw.linear;
  // This has to follow the choice of Kind, since it is the final blend that decides whether
  // --linear has a meaning.
  if (settings.Linear && settings.Kind == Blend::Boom)
    return Failure{"--linear applies to --blend alpha or additive; the boom table is the engines' own"};
  return settings;
}

// ParseColour also reads decimal triples such as 16,32,64. Requiring '#' keeps them out of a SPEC,
// where a comma separates items.
std::optional<MapColour> HexColour(std::string_view text) {
  if (text.empty() || text[0] != '#') return std::nullopt;
  const auto channels = ParseColour(text);
  if (!channels) return std::nullopt;
  return MapColour{channels->Red, channels->Green, channels->Blue};
}

}  // namespace

// The character tests are plain ASCII ranges, so the answer does not depend on the locale;
// lower-case letters are refused, not converted.
bool IsLumpName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Cuts at the first '=', checks the name, then walks the comma-separated items.
// WATERMAP=fade:#102040,tint:#2040A0@35 yields the name WATERMAP, a Fade of 16, 32, 64 and a Tint
// of 32, 64, 160 at strength 35. Items may come in either order, but each kind only once.
Expected<NamedColourMap> ParseColourMapOption(std::string_view text) {
  const std::string quoted = "--colormap '" + Escaped(text) + "': ";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos)
    return Failure{quoted + "expected NAME=SPEC, e.g. WATERMAP=fade:#102040,tint:#2040A0@35"};
  NamedColourMap map;
  map.Name = std::string(text.substr(0, equals));
  if (!IsLumpName(map.Name)) {
    // The upper-case hint is given only if it would cure the name: "watermap" gets it, while
    // "water map" gets the general rule because the space remains wrong.
    std::string upper = map.Name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper != map.Name && IsLumpName(upper)) return Failure{quoted + "lump names are upper case: " + upper};
    return Failure{quoted + "NAME must be 1 to 8 of A-Z, 0-9, _ and -"};
  }
  if (std::find(std::begin(kTakenNames), std::end(kTakenNames), map.Name) != std::end(kTakenNames))
    return Failure{quoted + map.Name + " is a lump the export writes itself; choose another name"};
  std::string_view items = text.substr(equals + 1);
  if (items.empty()) return Failure{quoted + "the SPEC after '=' is empty; " + kColourMapSpecHelp};
  // Fade has a default value, so a repeat cannot be told from the setting itself and needs this
  // flag; Tint is optional and shows by its presence that it was given.
  bool fadeGiven = false;
  while (true) {
    const std::size_t comma = items.find(',');
    // With no comma left, substr takes the whole rest. A trailing comma leaves an empty item,
    // which ends in the "unknown item" error.
    const std::string_view item = items.substr(0, comma);
    const std::size_t colon = item.find(':');
    const std::string_view key = item.substr(0, colon);
    // Without a colon the whole item is the key and the value is empty, so a bare "fade" gets the
    // message about its form.
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    const std::string where = quoted + "'" + Escaped(item) + "': ";
    if (key == "fade") {
      if (fadeGiven) return Failure{quoted + "fade is given twice"};
      const auto colour = HexColour(value);
      if (!colour) return Failure{where + "expected fade:#RRGGBB"};
      map.Settings.Fade = *colour;
      fadeGiven = true;
    } else if (key == "tint") {
      if (map.Settings.Tint) return Failure{quoted + "tint is given twice"};
      const std::size_t at = value.find('@');
      if (at == std::string_view::npos) return Failure{where + "a tint needs its strength: tint:#RRGGBB@PERCENT"};
      const auto colour = HexColour(value.substr(0, at));
      if (!colour) return Failure{where + "expected tint:#RRGGBB@PERCENT"};
      const auto strength = Percent(value.substr(at + 1));
      if (!strength) return Failure{where + "the tint's strength is a percentage 0..100"};
      map.Settings.Tint = MapTint{*colour, *strength};
    } else {
      return Failure{where + "unknown item; " + kColourMapSpecHelp};
    }
    if (comma == std::string_view::npos) break;
    items = items.substr(comma + 1);
  }
  return map;
}

// The options write into raw by reference, so raw must outlive the parsing of command.
void DescribeTranMapCommand(CLI::App& command, RawTableOptions& raw) {
  command.add_option("--percent", raw.percent, "the foreground's share of the mix, 0..100 (default 66)")
      ->check(PercentValidator())
      ->type_name("P");
  DescribeBlend(command, raw);
  command
      .add_option("--lump-name", raw.lumpName,
                  "the lump's name in a .wad (default TRANMAP). Heretic reads TINTTAB in the same order; Hexen's "
                  "translucent sprites read it transposed (foreground x 256 + background), so for them give 100 - P")
      ->type_name("NAME");
}

void DescribeExportTables(CLI::App& command, RawTableOptions& raw) {
  command
      .add_option(
          "--tranmap", raw.tranMap,
          "add the translucency table TRANMAP, the foreground's share P % (export: to OUT; render: to the sheet)")
      ->check(PercentValidator())
      ->type_name("P");
  DescribeBlend(command, raw);
  // expected(1) makes each --colormap take a single value, so that it does not swallow the
  // arguments after it; TakeAll keeps the values of all repeats.
  command
      .add_option("--colormap", raw.colourMaps,
                  std::string(
                      "add the 34-map colour map NAME (1 to 8 of A-Z 0-9 _ -), like Boom's WATERMAP: between "
                      "C_START and C_END in a PWAD, colormaps/NAME.lmp in a PK3, rows on a sheet; repeatable. ") +
                      kColourMapSpecHelp)
      ->type_name("NAME=SPEC")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The tranmap command always sets a blend and ends early; otherwise the table is optional and
// colour maps follow. A failure can leave options partly filled, for instance with TranMap set and
// a later colour map refused.
Result ConvertTableOptions(const CLI::App& command, const RawTableOptions& raw, bool tranMapCommand,
                           ExportOptions& options) {
  // count throws for an option the command never declared, so the lookup that does not throw comes
  // first.
  auto given = [&](const char* name) { return command.get_option_no_throw(name) && command.count(name) > 0; };
  if (tranMapCommand) {
    // The dereference relies on PercentValidator having accepted the text; without --percent the
    // share is 66, as the help says.
    const auto blending = Blending(command, raw, given("--percent") ? *Percent(raw.percent) : 66);
    if (!blending.ok()) return Failure{blending.error()};
    options.TranMap = *blending;
    if (given("--lump-name")) {
      if (!IsLumpName(raw.lumpName))
        return Failure{"--lump-name '" + Escaped(raw.lumpName) + "': expected 1 to 8 of A-Z, 0-9, _ and -"};
      options.TranMapLump = raw.lumpName;
    }
    return {};
  }
  if (given("--tranmap")) {
    const auto blending = Blending(command, raw, *Percent(raw.tranMap));
    if (!blending.ok()) return Failure{blending.error()};
    options.TranMap = *blending;
  } else if (given("--blend") || raw.linear) {
    return Failure{std::string(given("--blend") ? "--blend" : "--linear") +
                   " shapes the TRANMAP of --tranmap P; give --tranmap too"};
  }
  for (const std::string& text : raw.colourMaps) {
    auto map = ParseColourMapOption(text);
    if (!map.ok()) return Failure{map.error()};
    // Names must be unique among the maps taken so far. Since each new one is compared before it
    // is added, the list keeps command-line order without duplicates.
    for (const NamedColourMap& earlier : options.ColourMaps)
      if (earlier.Name == map->Name) return Failure{"--colormap " + map->Name + " is given twice"};
    options.ColourMaps.push_back(*map);
  }
  return {};
}

}  // namespace tintmill::cli
