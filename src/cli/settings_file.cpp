#include "cli/settings_file.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "builders/panel_defaults.h"
#include "cli/entry_list.h"
#include "cli/export.h"
#include "cli/input_file.h"
#include "cli/setting_names.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

using Json = nlohmann::json;

enum class KeyType { Text, Number, NumberOrText, Flag, TextList };

struct SettingsKey {
  const char* name;
  KeyType type;
};

// Every key, in the order their options are applied when read, so that an option that
// needs another (--blend needs --tranmap) comes after it.
constexpr SettingsKey kKeys[] = {
    {"data", KeyType::Text},       {"base-bmp", KeyType::Text},      {"base-png", KeyType::Text},
    {"base-pal", KeyType::Text},   {"base-gpl", KeyType::Text},      {"base-act", KeyType::Text},
    {"base-lump", KeyType::Text},  {"base-wad", KeyType::Text},      {"damage", KeyType::NumberOrText},
    {"distance", KeyType::Text},   {"range", KeyType::NumberOrText}, {"light", KeyType::Text},
    {"dark", KeyType::Text},       {"reverse", KeyType::Flag},       {"pickup", KeyType::Text},
    {"radsuit", KeyType::Text},    {"match", KeyType::Text},         {"fade-style", KeyType::Text},
    {"fullbright", KeyType::Text}, {"exclude", KeyType::Text},       {"quiet", KeyType::Flag},
    {"lumps", KeyType::Text},      {"no-signature", KeyType::Flag},  {"tranmap", KeyType::Number},
    {"percent", KeyType::Number},  {"blend", KeyType::Text},         {"linear", KeyType::Flag},
    {"lump-name", KeyType::Text},  {"colormap", KeyType::TextList},  {"palette", KeyType::Number},
    {"format", KeyType::Text},
};

constexpr char kVersionKey[] = "tintmill-settings";

const SettingsKey* KeyNamed(const std::string& name) {
  for (const SettingsKey& key : kKeys)
    if (name == key.name) return &key;
  return nullptr;
}

const char* TypeText(KeyType type) {
  switch (type) {
    case KeyType::Text: return "a string";
    case KeyType::Number: return "an integer";
    case KeyType::NumberOrText: return "an integer or a string";
    case KeyType::Flag: return "true or false";
    case KeyType::TextList: return "a list of strings";
  }
  return "a value";
}

bool HasType(const Json& value, KeyType type) {
  switch (type) {
    case KeyType::Text: return value.is_string();
    case KeyType::Number: return value.is_number_integer();
    case KeyType::NumberOrText: return value.is_number_integer() || value.is_string();
    case KeyType::Flag: return value.is_boolean();
    case KeyType::TextList:
      return value.is_array() && std::all_of(value.begin(), value.end(), [](const Json& v) { return v.is_string(); });
  }
  return false;
}

// The option's arguments for a key's value: "--name=value", one per list item, the bare
// flag when true and nothing when false.
std::vector<std::string> ArgumentsOf(const SettingsKey& key, const Json& value) {
  const std::string option = std::string("--") + key.name;
  switch (key.type) {
    case KeyType::Flag: return value.get<bool>() ? std::vector<std::string>{option} : std::vector<std::string>{};
    case KeyType::TextList: {
      std::vector<std::string> args;
      for (const Json& item : value) args.push_back(option + "=" + item.get<std::string>());
      return args;
    }
    case KeyType::Number: return {option + "=" + std::to_string(value.get<std::int64_t>())};
    case KeyType::NumberOrText:
      if (value.is_number_integer()) return {option + "=" + std::to_string(value.get<std::int64_t>())};
      [[fallthrough]];
    case KeyType::Text: return {option + "=" + value.get<std::string>()};
  }
  return {};
}

// The option an argument names, "--damage" of "--damage=2", or nothing.
std::optional<std::string> OptionOf(const std::string& arg) {
  if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) return std::nullopt;
  return arg.substr(0, arg.find('='));
}

// Options on the command line that set what a key would: the key's own option, any other
// base palette for a base-*, and --range for the ends it gives.
bool CommandLineSets(const std::vector<std::string>& given, const std::string& key) {
  auto has = [&](const std::string& option) { return std::find(given.begin(), given.end(), option) != given.end(); };
  if (has("--" + key)) return true;
  if (key.starts_with("base-"))
    return std::any_of(given.begin(), given.end(), [](const std::string& o) { return o.starts_with("--base-"); });
  if (key == "light" || key == "dark" || key == "reverse") return has("--range");
  return false;
}

std::string Where(const std::filesystem::path& file) { return EscapedPath(file) + ": "; }

// A value as a message shows it: a number, true, false or null as written, a string cut to
// 40 bytes, an array or object by its kind alone (writing one out recurses as deep as it
// nests, which a hostile file makes deeper than the stack).
std::string ValueText(const Json& value) {
  if (value.is_array()) return "an array";
  if (value.is_object()) return "an object";
  std::string text = value.dump();
  constexpr std::size_t kShown = 40;
  if (text.size() > kShown) text = text.substr(0, kShown) + "...";
  return Escaped(text);
}

// The parser's message for one key, without its pointer to the help.
std::string Reason(std::string text) {
  const std::string hint = " (see tintmill-cli --help)";
  if (text.ends_with(hint)) text.resize(text.size() - hint.size());
  return text;
}

std::string Hex(const ColourRec& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.Red & 255, colour.Green & 255, colour.Blue & 255);
  return text;
}

std::string Hex(const MapColour& colour) {
  return Hex(ColourRec{static_cast<std::int16_t>(colour.Red), static_cast<std::int16_t>(colour.Green),
                       static_cast<std::int16_t>(colour.Blue), 0});
}

const char* BlendName(Blend blend) {
  switch (blend) {
    case Blend::Boom: return "boom";
    case Blend::Alpha: return "alpha";
    case Blend::Additive: return "additive";
  }
  return "boom";
}

std::string ColourMapText(const NamedColourMap& map) {
  std::string text = map.Name + "=fade:" + Hex(map.Settings.Fade);
  if (map.Settings.Tint)
    text += ",tint:" + Hex(map.Settings.Tint->Colour) + "@" + std::to_string(map.Settings.Tint->Strength);
  return text;
}

struct NoErrors : ErrorReporter {
  void CodeError(std::string_view) override {}
};

}  // namespace

Expected<std::vector<std::uint8_t>> ReadSettingsFile(const std::filesystem::path& file) {
  FileSource bytes(file);
  if (!bytes.opened()) return Failure{Where(file) + OpenProblem(bytes)};
  constexpr std::uint64_t kMaxSize = 1 << 20;
  if (bytes.Size() > kMaxSize) return Failure{Where(file) + "too large for a settings file (over 1 MiB)"};
  auto content = bytes.Read(0, bytes.Size());
  if (!content) return Failure{Where(file) + (bytes.error().empty() ? "could not be read" : bytes.error())};
  return std::move(*content);
}

Expected<std::vector<std::string>> WithSettings(const std::vector<std::string>& args, const std::filesystem::path& file,
                                                const std::vector<std::uint8_t>& content,
                                                const std::vector<std::string>& optionNames) {
  const Json json = Json::parse(content.begin(), content.end(), nullptr, false);
  if (json.is_discarded()) return Failure{Where(file) + "not valid JSON"};
  if (!json.is_object()) return Failure{Where(file) + "a settings file holds one JSON object"};
  const auto version = json.find(kVersionKey);
  if (version == json.end())
    return Failure{Where(file) + "key \"" + kVersionKey + "\" is missing: it gives the settings file's version, " +
                   std::to_string(kSettingsVersion)};
  if (!version->is_number_integer() || version->get<std::int64_t>() != kSettingsVersion)
    return Failure{Where(file) + "key \"" + kVersionKey + "\": this tintmill-cli reads version " +
                   std::to_string(kSettingsVersion) + ", got " + ValueText(*version)};
  for (const auto& [name, value] : json.items()) {
    if (name == kVersionKey) continue;
    const SettingsKey* key = KeyNamed(name);
    if (key == nullptr) return Failure{Where(file) + "unknown key \"" + Escaped(name) + "\""};
    if (!HasType(value, key->type))
      return Failure{Where(file) + "key \"" + name + "\": expected " + TypeText(key->type) + ", got " +
                     ValueText(value)};
  }

  // The command line without --settings, then the file's keys that it leaves open.
  std::vector<std::string> merged, given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto option = OptionOf(args[i]);
    if (option == "--settings") {
      if (args[i].find('=') == std::string::npos) ++i;  // its value follows
      continue;
    }
    if (option) given.push_back(*option);
    merged.push_back(args[i]);
  }
  for (const SettingsKey& key : kKeys) {
    const auto value = json.find(key.name);
    if (value == json.end()) continue;
    const std::string option = std::string("--") + key.name;
    if (std::find(optionNames.begin(), optionNames.end(), option) == optionNames.end()) continue;
    if (CommandLineSets(given, key.name)) continue;
    std::vector<std::string> trial = merged;
    const auto added = ArgumentsOf(key, *value);
    trial.insert(trial.end(), added.begin(), added.end());
    const CommandLine parsed = ParseCommandLine(trial);
    if (parsed.action == Action::UsageError)
      return Failure{Where(file) + "key \"" + key.name + "\": " + Reason(parsed.text)};
    merged = std::move(trial);
  }
  return merged;
}

Expected<std::string> SettingsText(const CommandLine& command) {
  const ExportOptions& options = command.options;
  auto ws = std::make_unique<Workspace>();
  NoErrors errors;
  ApplyPanelDefaults(*ws, errors);
  ApplyOptions(options, *ws, errors);

  Json json = Json::object();
  json[kVersionKey] = kSettingsVersion;
  std::optional<std::string> notText;  // the first path a settings file cannot hold
  auto setPath = [&](const std::string& key, const std::filesystem::path& path) {
    if (!notText && !IsUtf8(path.string()))
      notText =
          "--" + key + " " + EscapedPath(path) + ": a name that is not UTF-8 text cannot be saved in a settings file";
    json[key] = path.string();
  };
  if (options.DataDir) setPath("data", *options.DataDir);
  if (options.Base) setPath(std::string(BaseOptionName(options.Base->format)).substr(2), options.Base->path);
  const int damage = ws->DamageMode;
  if (damage >= 0 && damage < static_cast<int>(std::size(kDamageStyleNames)))
    json["damage"] = std::string(kDamageStyleNames[damage].name);
  json["distance"] = Hex(ws->DistanceColour);
  json["light"] = Hex(ws->LightEnd);
  json["dark"] = Hex(ws->DarkEnd);
  json["pickup"] = Hex(ws->PickUpColour);
  json["radsuit"] = Hex(ws->RadSuitColour);
  json["match"] = std::string(MetricName(options.Match));
  json["fade-style"] = std::string(FadeStyleName(options.Fade));
  if (options.Fullbright.any()) json["fullbright"] = EntryListText(options.Fullbright);
  if (options.Exclude.any()) json["exclude"] = EntryListText(options.Exclude);
  json["quiet"] = options.Quiet;
  if (command.action == Action::Export) {
    if (options.LumpsDir) setPath("lumps", *options.LumpsDir);
    json["no-signature"] = options.NoSignature;
  }
  switch (command.action) {
    case Action::Export:
    case Action::Render:
      if (options.TranMap) {
        json["tranmap"] = options.TranMap->Percent;
        json["blend"] = BlendName(options.TranMap->Kind);
        json["linear"] = options.TranMap->Linear;
      }
      if (!options.ColourMaps.empty()) {
        Json maps = Json::array();
        for (const NamedColourMap& map : options.ColourMaps) maps.push_back(ColourMapText(map));
        json["colormap"] = maps;
      }
      break;
    case Action::TranMap:
      if (options.TranMap) {
        json["percent"] = options.TranMap->Percent;
        json["blend"] = BlendName(options.TranMap->Kind);
        json["linear"] = options.TranMap->Linear;
      }
      json["lump-name"] = options.TranMapLump;
      json["no-signature"] = options.NoSignature;
      break;
    case Action::Palette:
      json["palette"] = command.palette;
      if (options.Out == "-" && command.paletteFormat) {
        const PaletteFileFormat format = *command.paletteFormat;
        json["format"] = format == PaletteFileFormat::Jasc ? "pal" : format == PaletteFileFormat::Gimp ? "gpl" : "act";
      }
      break;
    default: break;
  }
  if (notText) return Failure{*notText};
  return json.dump(2) + "\n";
}

}  // namespace tintmill::cli
