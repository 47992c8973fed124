/*
 * Keeps the options of the command line as one constant table, each row joining a name, the
 * commands that take it and its help to a function that stores its value and, for most rows, one
 * that reads a value back for a settings file. A value's text first goes through ValueProblem,
 * which judges it by kind; the row's apply function then parses the same text again and
 * dereferences the result without a test. Apply functions write into the CommandLine alone, while
 * save functions may also read the workspace the settings resolved to. Rules that join several
 * options are left to the caller, which applies the rows once all settings are merged.
 */
#include "cli/option_table.h"

#include <iterator>

#include "cli/values.h"
#include "files/message_text.h"

namespace tintmill::cli {
namespace {

// Row sets are built by or-ing these: kExport | kRemap is 1 | 16 = 17, and RowNamed finds a row
// when its set shares a bit with the command asked for.
constexpr unsigned kExport = kExportBit, kRender = kRenderBit, kPalette = kPaletteBit, kTranMap = kTranMapBit,
                   kRemap = kRemapBit;

using Apply = Result (*)(const GivenValue&, CommandLine&);
using Save = std::optional<SavedValue> (*)(const SavedState&);

// Needs at least one text, since front() on an empty vector is undefined. The parser fills texts
// for every kind but Flag, so flag rows must read value.flag instead.
const std::string& Text(const GivenValue& value) { return value.texts.front(); }

// Dereferences without a test: the text must already have passed ValueProblem as a Colour, which
// calls the same ParseColour.
Channels ColourOf(const GivenValue& value) { return *ParseColour(Text(value)); }

std::string Hex(const ColourRec& colour) { return HexText(MapColour{colour.Red, colour.Green, colour.Blue}); }

// The translucency table's settings, made when the first option shaping it is applied.
BlendSettings& TranMapOf(CommandLine& command) {
  // Made only when absent, so that options add to one another: after --tranmap 40, --blend alpha
  // finds the table with Percent 40 and changes its Kind alone. That the table exists at all is
  // also a signal, which Settle in options.cpp uses to notice --blend or --linear without
  // --tranmap.
  if (!command.options.TranMap) command.options.TranMap.emplace();
  return *command.options.TranMap;
}

// The format is a template argument because a row holds a plain function pointer, which can carry
// no data of its own. Base is a single slot and a second base option would overwrite the first, so
// Settle refuses two of them before any row is applied.
template <BaseFormat Format>
Result ApplyBase(const GivenValue& value, CommandLine& command) {
  command.options.Base = BaseSource{Format, Text(value)};
  return {};
}

// Each base row asks for its own format, so at most one of them saves a path. With no base palette
// given, none does.
template <BaseFormat Format>
std::optional<SavedValue> SaveBase(const SavedState& state) {
  const auto& base = state.command.options.Base;
  if (!base || base->format != Format) return std::nullopt;
  return base->path.string();
}

// Takes all the --colormap texts in one call, in the order given. A failure part way leaves the
// maps parsed so far in the command; Settle turns the failure into a usage error, so they go no
// further.
Result ApplyColourMaps(const GivenValue& value, CommandLine& command) {
  std::vector<NamedColourMap>& maps = command.options.ColourMaps;
  // Applying replaces the list instead of adding to it, so applying the same value twice gives the
  // same maps and no false duplicate.
  maps.clear();
  // Counted before any text is parsed, so an overlong list costs no parsing: 1024 maps pass, 1025
  // are refused.
  if (value.texts.size() > kMaxColourMaps)
    return Failure{"--colormap is given " + std::to_string(value.texts.size()) + " times; a command takes at most " +
                   std::to_string(kMaxColourMaps) + " extra colour maps"};
  for (const std::string& text : value.texts) {
    // The first check of this text, as ValueProblem lets every ColourMap value through.
    auto map = ParseColourMapOption(text);
    if (!map.ok()) return Failure{map.error()};
    // Names must be unique because each becomes the name of a lump or entry. Comparing with every
    // earlier map takes at most 1024 x 1023 / 2 = 523776 comparisons at the limit.
    for (const NamedColourMap& earlier : maps)
      if (earlier.Name == map->Name) return Failure{"--colormap " + map->Name + " is given twice"};
    maps.push_back(std::move(*map));
  }
  return {};
}

// Checks the spelling first and reserved names second, so the reserved-name test sees only
// well-formed names. TranMapLump is written after both pass and keeps its former value on failure.
Result ApplyLumpName(const GivenValue& value, CommandLine& command) {
  const std::string& name = Text(value);
  // Built before the checks so that both messages open alike. The name has not been checked yet
  // and may hold any character, hence the escaping.
  const std::string quoted = "--lump-name '" + Escaped(name) + "': ";
  if (!IsLumpName(name)) return Failure{quoted + "expected 1 to 8 of A-Z, 0-9, _ and -"};
  if (const auto reserved = ReservedLumpName(name, "TRANMAP")) return Failure{quoted + *reserved};
  command.options.TranMapLump = name;
  return {};
}

// Saves nothing while no translucency table exists. Once any option has made one, the blend, the
// percentage and the linear flag all have a value to save, even those left at their defaults.
std::optional<SavedValue> SaveBlend(const SavedState& state) {
  if (!state.command.options.TranMap) return std::nullopt;
  return std::string(BlendName(state.command.options.TranMap->Kind));
}

// A table mixed without linear light gives false, not an absent value; the apply function of
// --linear accepts that false on the way back in.
std::optional<SavedValue> SaveLinear(const SavedState& state) {
  if (!state.command.options.TranMap) return std::nullopt;
  return state.command.options.TranMap->Linear;
}

// Shared by --tranmap and --percent, which set the same field but belong to different commands, so
// no single command has both rows.
std::optional<SavedValue> SavePercent(const SavedState& state) {
  if (!state.command.options.TranMap) return std::nullopt;
  return state.command.options.TranMap->Percent;
}

// Gives a value in every case, false included, unlike the functions above, which may return
// nothing.
std::optional<SavedValue> SaveNoSignature(const SavedState& state) { return state.command.options.NoSignature; }

// Stores the flag as given instead of just setting it, so a false from a settings file is kept as
// false. Both --no-signature rows use it.
Result ApplyNoSignature(const GivenValue& value, CommandLine& command) {
  command.options.NoSignature = value.flag;
  return {};
}

// The option has two rows because its help differs: for tranmap it changes nothing in the size.
// 65536 bytes are 256 x 256 one-byte entries, one for each pair of background and foreground.
constexpr char kNoSignatureHelpTranMap[] =
    "accepted as for export: the table is always at its standard size (65536 bytes), the only size the engines "
    "take, in a .wad as in a .lmp";

// In the order the help lists them.
const OptionRow kRows[] = {
    // In OUT's place, and like OUT no setting: a settings file names no output of the command.
    {"--into", kExport, ValueKind::Path, "MOD",
     "in place of OUT: write the tables inside this existing PWAD or PK3 (.wad or .pk3), replacing those of the same "
     "names where they stand and adding the missing ones; every other lump or entry is kept as it is",
     KeyType::None,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // Only stored here. Settle checks that the name is that of a mod and that OUT was not given
       // as well.
       c.options.Into = Text(v);
       return {};
     },
     nullptr},
    {"--data", kEveryCommand, ValueKind::Path, "DIR",
     "folder holding tintmill.dat (default: the current folder if it has one, else the installed data folder)",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.DataDir = Text(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // With the default folder in use nothing is saved, so a settings file does not tie later
       // runs to one folder unless --data was given.
       if (!s.command.options.DataDir) return std::nullopt;
       return s.command.options.DataDir->string();
     }},
    {"--base-bmp", kEveryCommand, ValueKind::Path, "FILE",
     "base palette from an 8-bit BMP (default: palette 0 of the data file)", KeyType::Text, ApplyBase<BaseFormat::Bmp>,
     SaveBase<BaseFormat::Bmp>, "--base-"},
    {"--base-png", kEveryCommand, ValueKind::Path, "FILE",
     "base palette from the PLTE chunk of an indexed PNG; fewer than 256 colours: the rest are black", KeyType::Text,
     ApplyBase<BaseFormat::Png>, SaveBase<BaseFormat::Png>, "--base-"},
    {"--base-pal", kEveryCommand, ValueKind::Path, "FILE",
     "base palette from a JASC-PAL file of 1 to 256 colours; fewer than 256: the rest are black", KeyType::Text,
     ApplyBase<BaseFormat::Pal>, SaveBase<BaseFormat::Pal>, "--base-"},
    {"--base-gpl", kEveryCommand, ValueKind::Path, "FILE",
     "base palette from a GIMP palette of 1 to 256 colours; fewer than 256: the rest are black; more: refused",
     KeyType::Text, ApplyBase<BaseFormat::Gpl>, SaveBase<BaseFormat::Gpl>, "--base-"},
    {"--base-act", kEveryCommand, ValueKind::Path, "FILE",
     "base palette from an Adobe colour table: 768 bytes, or 772 with a colour count (colours past it are black)",
     KeyType::Text, ApplyBase<BaseFormat::Act>, SaveBase<BaseFormat::Act>, "--base-"},
    {"--base-lump", kEveryCommand, ValueKind::Path, "FILE", "base palette from a raw PLAYPAL lump: its first 768 bytes",
     KeyType::Text, ApplyBase<BaseFormat::Lump>, SaveBase<BaseFormat::Lump>, "--base-"},
    {"--base-wad", kEveryCommand, ValueKind::Path, "FILE",
     "base palette from palette 0 of the PLAYPAL lump of an IWAD or PWAD", KeyType::Text, ApplyBase<BaseFormat::Wad>,
     SaveBase<BaseFormat::Wad>, "--base-"},
    {"--damage", kEveryCommand, ValueKind::DamageStyle, "STYLE", "damage style, by number or name (listed below)",
     KeyType::NumberOrText,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // ValueProblem looks the text up in the same array with the same size, so a text that
       // passed there is found here too, as a number or as a name.
       c.options.Damage = NumberOrName(Text(v), kDamageStyleNames, std::size(kDamageStyleNames));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // Read from the workspace, not from the option, so the style in force is saved even when
       // --damage was not given. The bounds are tested before indexing: -1 or the array's size
       // saves nothing.
       const int damage = s.ws.DamageMode;
       if (damage < 0 || damage >= static_cast<int>(std::size(kDamageStyleNames))) return std::nullopt;
       return std::string(kDamageStyleNames[damage].name);
     }},
    {"--distance", kEveryCommand, ValueKind::Colour, "COLOUR", "distance colour", KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // The save function beside it reads the workspace's colour instead of this field, so the
       // colour in use is written whether or not the option was given. The other colour options
       // work the same way.
       c.options.Distance = ColourOf(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return Hex(s.ws.DistanceColour); }},
    {"--range", kEveryCommand, ValueKind::Range, "RANGE",
     "built-in invulnerability range, by number or name (listed below)", KeyType::NumberOrText,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // Range, Light, Dark and Reverse each go into a field of their own, so applying them in
       // table order loses nothing; what they amount to together is worked out later, when the
       // workspace is resolved.
       c.options.Range = NumberOrName(Text(v), kRangeNames, std::size(kRangeNames));
       return {};
     },
     nullptr},
    {"--light", kEveryCommand, ValueKind::Colour, "COLOUR", "light end of the range (replaces the one --range gives)",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // The row names --range as its replacement: a --range on the command line makes
       // AddFileSettings drop the file's light and dark keys, which would otherwise override the
       // range just asked for.
       c.options.Light = ColourOf(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return Hex(s.ws.LightEnd); }, "--range"},
    {"--dark", kEveryCommand, ValueKind::Colour, "COLOUR", "dark end of the range (replaces the one --range gives)",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.Dark = ColourOf(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return Hex(s.ws.DarkEnd); }, "--range"},
    {"--reverse", kEveryCommand, ValueKind::Flag, "", "swap the two ends of the range", KeyType::Flag,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // No save function here: the saved ends are those after the swap, and saving the flag as
       // well would swap them a second time when the file is read back.
       c.options.Reverse = v.flag;
       return {};
     },
     nullptr, "--range"},
    {"--pickup", kEveryCommand, ValueKind::Colour, "COLOUR", "pick-up colour", KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.PickUp = ColourOf(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return Hex(s.ws.PickUpColour); }},
    {"--radsuit", kEveryCommand, ValueKind::Colour, "COLOUR", "radiation-suit colour", KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.RadSuit = ColourOf(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return Hex(s.ws.RadSuitColour); }},
    {"--match", kEveryCommand, ValueKind::Metric, "METRIC",
     "how colours are fitted to the base palette in every table: rgb (default, the exact squared RGB distance), "
     "redmean, cie76, ciede2000 or oklab",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // MetricNamed has already accepted this text in ValueProblem, so the dereference finds a
       // value. The fade style, entry list, percentage, blend and palette number rows lean on the
       // same earlier check.
       c.options.Match = *MetricNamed(Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return std::string(MetricName(s.command.options.Match)); }},
    {"--settings", kEveryCommand, ValueKind::Path, "FILE.json",
     "read options from a settings file (JSON; see the README); options given here win", KeyType::None,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // Records the name only. ParseCommandLine takes the path from the raw option text and reads
       // the file before any row is applied. With KeyType::None, a settings file cannot name
       // another one: AddFileSettings skips such keys.
       c.settingsFile = Text(v);
       return {};
     },
     nullptr},
    {"--save-settings", kEveryCommand, ValueKind::Path, "FILE.json",
     "write the settings this command used to a settings file, to rebuild the same files later (- writes them to "
     "standard output)",
     KeyType::None,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.saveSettings = Text(v);
       return {};
     },
     nullptr},
    {"--fade-style", kEveryCommand, ValueKind::FadeStyle, "STYLE",
     "how colour maps 1 to 31 fade toward the distance colour: doom (default, a mix in RGB) or keep-hue (the same "
     "light level in the colour's own hue, as far as the palette allows)",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.Fade = *FadeStyleNamed(Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // Saved even at its default, so the file states the style outright and does not depend on
       // what the default is when it is read.
       return std::string(FadeStyleName(s.command.options.Fade));
     }},
    {"--fullbright", kEveryCommand, ValueKind::EntryList, "LIST",
     "entries that stay themselves in every fade map (colour maps 0 to 31), e.g. 176-191,208", KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // The list becomes a set of palette entries: 176-191,208 sets 16 + 1 = 17 of them. Order
       // and repeats in the text do not survive, and saving writes the list anew from the set.
       c.options.Fullbright = *ParseEntryList(Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // An empty set means the option has no effect, so no key is written for it.
       if (s.command.options.Fullbright.none()) return std::nullopt;
       return EntryListText(s.command.options.Fullbright);
     }},
    {"--exclude", kEveryCommand, ValueKind::EntryList, "LIST",
     "entries never chosen as a fit in any table (each is still mapped itself), e.g. 112-127", KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // A list that covers the whole palette, such as 0-255, is stored without complaint here;
       // Settle refuses it, as no entry would be left to fit to.
       c.options.Exclude = *ParseEntryList(Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       if (s.command.options.Exclude.none()) return std::nullopt;
       return EntryListText(s.command.options.Exclude);
     }},
    {"--quiet", kEveryCommand, ValueKind::Flag, "", "print errors only: no notes or warnings", KeyType::Flag,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.Quiet = v.flag;
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return s.command.options.Quiet; }},
    {"--lumps", kExport, ValueKind::Path, "DIR",
     "also write DIR/PLAYPAL.lmp (10752 bytes), DIR/COLORMAP.lmp (8704 bytes) and every extra table as DIR/NAME.lmp, "
     "raw, without trailers",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.LumpsDir = Text(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // The sizes in the help follow from the layout: 14 palettes x 768 bytes = 10752, and 34
       // maps x 256 bytes = 8704.
       if (!s.command.options.LumpsDir) return std::nullopt;
       return s.command.options.LumpsDir->string();
     }},
    {"--no-signature", kExport | kRemap, ValueKind::Flag, "",
     "write PLAYPAL and COLORMAP at their standard sizes (10752 and 8704 bytes), without the text naming this "
     "program after each (every other table is always at its standard size)",
     KeyType::Flag, ApplyNoSignature, SaveNoSignature},
    {"--tranmap", kExport | kRender | kRemap, ValueKind::Percent, "P",
     "add the translucency table TRANMAP, the foreground's share P % (export: to OUT; render: to the sheet)",
     KeyType::Number,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // Makes the table if --blend or --linear has not done so. Settle tells a wanted table from
       // one made by a shaping option alone by asking whether --tranmap is among the settings.
       TranMapOf(c).Percent = *PercentValue(Text(v));
       return {};
     },
     SavePercent},
    {"--percent", kTranMap, ValueKind::Percent, "P", "the foreground's share of the mix, 0..100 (default 66)",
     KeyType::Number,
     [](const GivenValue& v, CommandLine& c) -> Result {
       TranMapOf(c).Percent = *PercentValue(Text(v));
       return {};
     },
     SavePercent},
    {"--blend", kExport | kRender | kTranMap | kRemap, ValueKind::Blend, "boom|alpha|additive",
     "boom (default): the table Boom-family engines build, byte for byte (their own fit: --match does not apply; "
     "--exclude entries are never chosen); alpha: foreground x P + background x (100 - P), over 100; additive: "
     "background + foreground x P / 100, clamped at 255",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // On export and render this makes the table even without --tranmap, and Settle then reports
       // the missing option. Dropping the table's creation here would silence that message.
       TranMapOf(c).Kind = *BlendNamed(Text(v));
       return {};
     },
     SaveBlend},
    {"--linear", kExport | kRender | kTranMap | kRemap, ValueKind::Flag, "",
     "mix alpha or additive in linear light (sRGB decoded, mixed, encoded)", KeyType::Flag,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // A false must not touch the table: a settings file that holds linear as false would
       // otherwise create one, and Settle would refuse an export that never asked for TRANMAP.
       if (v.flag) TranMapOf(c).Linear = true;
       return {};
     },
     SaveLinear},
    {"--lump-name", kTranMap, ValueKind::LumpName, "NAME",
     "the lump's name in a .wad (default TRANMAP). Heretic reads TINTTAB in the same order; Hexen's translucent "
     "sprites read it transposed (foreground x 256 + background), so for them give 100 - P",
     KeyType::Text, ApplyLumpName,
     [](const SavedState& s) -> std::optional<SavedValue> { return s.command.options.TranMapLump; }},
    {"--colormap", kExport | kRender | kRemap, ValueKind::ColourMap, "NAME=SPEC",
     "add the 34-map colour map NAME (1 to 8 of A-Z 0-9 _ -), like Boom's WATERMAP: between C_START and C_END in a "
     "PWAD, colormaps/NAME.lmp in a PK3, rows on a sheet; repeatable. SPEC is fade:#RRGGBB (the colour maps 1 to 31 "
     "fade toward; default #000000) and/or tint:#RRGGBB@PERCENT (every colour first moved PERCENT % of the way "
     "toward that colour), joined by a comma, e.g. WATERMAP=fade:#102040,tint:#2040A0@35",
     KeyType::TextList, ApplyColourMaps,
     [](const SavedState& s) -> std::
                                 optional<SavedValue> {
                                   // Each map is written back as its own text, in the order of the
                                   // list, which fits the TextList key and is what ApplyColourMaps
                                   // takes.
                                   if (s.command.options.ColourMaps.empty()) return std::nullopt;
                                   std::vector<std::string> maps;
                                   for (const NamedColourMap& map : s.command.options.ColourMaps)
                                     maps.push_back(ColourMapText(map));
                                   return maps;
                                 }},
    {"--no-signature", kTranMap, ValueKind::Flag, "", kNoSignatureHelpTranMap, KeyType::Flag, ApplyNoSignature,
     SaveNoSignature},
    {"--from", kRemap, ValueKind::Path, "FILE",
     "the palette IN's graphics were drawn for, read as its extension says: .wad (its PLAYPAL), .lmp (a PLAYPAL "
     "lump), .pal, .gpl, .act, .bmp or .png (default: IN's own PLAYPAL, else palette 0 of the data file)",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       c.options.From = Text(v);
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // Without --from the source palette is chosen by default from IN, so nothing is saved and a
       // later run on another IN can make its own choice.
       if (!s.command.options.From) return std::nullopt;
       return s.command.options.From->string();
     }},
    {"--keep", kRemap, ValueKind::EntryList, "LIST",
     "indices the remap leaves as they are whatever the palettes (colour-cycling or fullbright ranges), e.g. 176-191",
     KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // Kept apart from Fullbright and Exclude though written in the same form: those two shape
       // the tables, this one shields pixel indices during the remap.
       c.options.Keep = *ParseEntryList(Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       if (s.command.options.Keep.none()) return std::nullopt;
       return EntryListText(s.command.options.Keep);
     }},
    {"--palette", kPalette, ValueKind::PaletteNumber, "N",
     "which palette of PLAYPAL, 0..13 (default 0, the base palette)", KeyType::Number,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // Goes into the command itself, not into its options, and the save function reads it from
       // there.
       c.palette = *PaletteNumber(Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> { return s.command.palette; }},
    {"--format", kPalette, ValueKind::PaletteFormat, "FORMAT", "the format for OUT -: pal, gpl or act", KeyType::Text,
     [](const GivenValue& v, CommandLine& c) -> Result {
       // PaletteFormatOf goes by a file name's extension, so the bare word is dressed up as one:
       // gpl becomes -.gpl.
       c.paletteFormat = PaletteFormatOf("-." + Text(v));
       return {};
     },
     [](const SavedState& s) -> std::optional<SavedValue> {
       // A set paletteFormat does not prove that --format was given, because Settle also fills it
       // from OUT's extension. Only for OUT - does the format have no other source and need
       // saving.
       if (s.command.options.Out != "-" || !s.command.paletteFormat) return std::nullopt;
       const PaletteFileFormat format = *s.command.paletteFormat;
       // The words must stay those that ValueProblem accepts for PaletteFormat, or a saved file
       // could not be read back.
       return std::string(format == PaletteFileFormat::Jasc   ? "pal"
                          : format == PaletteFileFormat::Gimp ? "gpl"
                                                              : "act");
     }},
};

}  // namespace

unsigned CommandBitOf(Action action) {
  switch (action) {
    case Action::Export: return kExportBit;
    case Action::Render: return kRenderBit;
    case Action::Palette: return kPaletteBit;
    case Action::TranMap: return kTranMapBit;
    case Action::Remap: return kRemapBit;
    // Help, version and error actions take no options; 0 shares no bit with any row, so RowNamed
    // finds nothing for them.
    default: return 0;
  }
}

// The table is constant and lives as long as the program, so pointers to rows stay valid. The
// parser counts on more than that: it uses a row's index as the slot of its raw text and compares
// row pointers to restore table order.
std::span<const OptionRow> OptionRows() { return kRows; }

// The name alone is not enough, since --no-signature has two rows: kExportBit finds the first,
// kTranMapBit the second. Given several bits at once, it returns the first row that matches any of
// them.
const OptionRow* RowNamed(std::string_view name, unsigned command) {
  for (const OptionRow& row : kRows)
    if (row.name == name && (row.commands & command) != 0) return &row;
  return nullptr;
}

// The message leaves out the option's name, which the caller puts in front. It holds the text
// unescaped, so a caller must escape it before showing it.
std::optional<std::string> ValueProblem(ValueKind kind, const std::string& text) {
  const std::string got = "got '" + text + "'";
  switch (kind) {
    // A flag has no text to judge. Lump names and colour maps pass here unchecked and are judged
    // by ApplyLumpName and ApplyColourMaps.
    case ValueKind::Flag:
    case ValueKind::LumpName:
    case ValueKind::ColourMap: return std::nullopt;
    case ValueKind::Path:
      if (text.empty()) return "expected a path, got an empty one";
      return std::nullopt;
    case ValueKind::Colour:
      if (ParseColour(text)) return std::nullopt;
      return "expected R,G,B (each channel 0..255) or #RRGGBB, " + got;
    case ValueKind::DamageStyle:
      // The check and the list of names in the message come from the same array, so a style added
      // there is accepted and named without a change here.
      if (NumberOrName(text, kDamageStyleNames, std::size(kDamageStyleNames))) return std::nullopt;
      return "expected a damage style: " + NameList(kDamageStyleNames, std::size(kDamageStyleNames)) + "; " + got;
    case ValueKind::Range:
      if (NumberOrName(text, kRangeNames, std::size(kRangeNames))) return std::nullopt;
      return "expected a built-in range: " + NameList(kRangeNames, std::size(kRangeNames)) + "; " + got;
    case ValueKind::Metric:
      if (MetricNamed(text)) return std::nullopt;
      return "expected rgb, redmean, cie76, ciede2000 or oklab, " + got;
    case ValueKind::FadeStyle:
      if (FadeStyleNamed(text)) return std::nullopt;
      return "expected doom or keep-hue, " + got;
    case ValueKind::EntryList:
      if (ParseEntryList(text)) return std::nullopt;
      return "expected palette entries 0..255 and ranges such as 176-191,208, " + got;
    case ValueKind::Percent:
      if (PercentValue(text)) return std::nullopt;
      return "expected a percentage 0..100, " + got;
    case ValueKind::PaletteNumber:
      if (PaletteNumber(text)) return std::nullopt;
      return "expected an integer 0..13, " + got;
    case ValueKind::Blend:
      if (BlendNamed(text)) return std::nullopt;
      return "expected boom, alpha or additive, " + got;
    case ValueKind::PaletteFormat:
      // A dot is refused first because the extension is what counts: x.gpl would become -.x.gpl
      // and pass as gpl.
      if (text.find('.') == std::string::npos && PaletteFormatOf("-." + text)) return std::nullopt;
      return "expected pal, gpl or act, " + got;
  }
  // Every kind returns inside the switch. It has no default label, so that a compiler can warn
  // when a new kind lacks a case.
  return std::nullopt;
}

}  // namespace tintmill::cli
