// tintmill-cli's command line, and the program's, from any bytes (arguments separated by
// zero bytes): no exception escapes, a usage error is one non-empty line with no control
// character, and every option that a command receives lies in its range: colours, styles,
// ranges, the metric, the entry lists, the translucency table and the extra colour maps;
// the settings a command would save read back as a settings file, or are refused in one
// clean line.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/settings_file.h"
#include "files/program_arguments.h"

using namespace tintmill;
using namespace tintmill::cli;

namespace {

void Require(bool holds) {
  if (!holds) std::abort();
}

// One line that no argument can break or colour: every control character escaped.
bool OneCleanLine(const std::string& text) {
  return !text.empty() && std::none_of(text.begin(), text.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

bool InByte(int v) { return v >= 0 && v <= 255; }

bool ChannelsOk(const std::optional<Channels>& c) {
  return !c || (InByte(c->Red) && InByte(c->Green) && InByte(c->Blue));
}

bool ColourOk(const MapColour& c) { return InByte(c.Red) && InByte(c.Green) && InByte(c.Blue); }

// 1 to 8 of A-Z, 0-9, _ and -.
bool LumpNameOk(std::string_view name) {
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

void CheckBlend(const BlendSettings& b) {
  Require(b.Kind == Blend::Boom || b.Kind == Blend::Alpha || b.Kind == Blend::Additive);
  Require(b.Percent >= 0 && b.Percent <= 100);
  Require(!(b.Linear && b.Kind == Blend::Boom));
}

// Extra colour maps: valid names, none twice, none the export's own lumps.
void CheckColourMaps(const std::vector<NamedColourMap>& maps) {
  for (std::size_t i = 0; i < maps.size(); ++i) {
    const NamedColourMap& map = maps[i];
    Require(LumpNameOk(map.Name));
    for (std::string_view taken : {"PLAYPAL", "COLORMAP", "C_START", "C_END", "TRANMAP"}) Require(map.Name != taken);
    for (std::size_t j = 0; j < i; ++j) Require(maps[j].Name != map.Name);
    Require(ColourOk(map.Settings.Fade));
    if (map.Settings.Tint) {
      Require(ColourOk(map.Settings.Tint->Colour));
      Require(map.Settings.Tint->Strength >= 0 && map.Settings.Tint->Strength <= 100);
    }
  }
}

// What every command that builds the lumps receives.
void CheckBuild(const ExportOptions& o) {
  Require(!o.Out.empty());
  Require(!o.Damage || (*o.Damage >= 0 && *o.Damage <= 3));
  Require(!o.Range || (*o.Range >= 0 && *o.Range <= 11));
  Require(ChannelsOk(o.Distance) && ChannelsOk(o.Light) && ChannelsOk(o.Dark) && ChannelsOk(o.PickUp) &&
          ChannelsOk(o.RadSuit));
  Require(!o.Base || !o.Base->path.empty());
  Require(!o.DataDir || !o.DataDir->empty());
  Require(std::find(std::begin(kMetrics), std::end(kMetrics), o.Match) != std::end(kMetrics));
  Require(o.Fade == FadeStyle::Doom || o.Fade == FadeStyle::KeepHue);
  Require(!o.Exclude.all());  // something is left to fit to
  if (o.TranMap) CheckBlend(*o.TranMap);
  CheckColourMaps(o.ColourMaps);
}

bool EndsWith(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) return false;
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char lower, char c) { return std::tolower(static_cast<unsigned char>(c)) == lower; });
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
  const ExportOptions& o = line.options;
  const std::string out = o.Out.string();
  if (line.action != Action::UsageError) {
    Require(!line.settingsFile || !line.settingsFile->empty());
    Require(!line.saveSettings || !line.saveSettings->empty());
  }
  switch (line.action) {
    case Action::Export: CheckBuild(o); break;
    case Action::Render:
    case Action::Palette:
      CheckBuild(o);
      Require(!o.LumpsDir);
      if (line.action == Action::Palette) Require(!o.TranMap && o.ColourMaps.empty());  // render draws them
      if (line.action == Action::Render) Require(out == "-" || EndsWith(out, ".png"));
      if (line.action == Action::Palette) Require(line.palette >= 0 && line.palette <= 13 && line.paletteFormat);
      break;
    case Action::TranMap:
      CheckBuild(o);
      Require(!o.LumpsDir && o.ColourMaps.empty() && o.TranMap);
      Require(out == "-" || EndsWith(out, ".lmp") || EndsWith(out, ".wad"));
      Require(LumpNameOk(o.TranMapLump));
      break;
    case Action::Help:
    case Action::Version: Require(!line.text.empty()); break;
    case Action::UsageError: Require(OneCleanLine(line.text)); break;
    default: std::abort();
  }
  if (line.action == Action::Export || line.action == Action::Render || line.action == Action::Palette ||
      line.action == Action::TranMap) {
    // What would be saved reads back as a settings file.
    const auto saved = SettingsText(line);
    Require(saved.ok() ? ReadSettings("s.json", std::vector<std::uint8_t>(saved->begin(), saved->end())).ok()
                       : OneCleanLine(saved.error()));
  }

  const ProgramArguments program = ParseProgramArguments(args);
  switch (program.action) {
    case ProgramArguments::Action::Run: break;
    case ProgramArguments::Action::Help:
    case ProgramArguments::Action::Version: Require(!program.text.empty()); break;
    case ProgramArguments::Action::UsageError: Require(OneCleanLine(program.text)); break;
    default: std::abort();
  }
  return 0;
}
