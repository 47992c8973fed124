// The values options take, parsed and written back as text: decimal integers, colours,
// palette entry lists, the names of damage styles and ranges, lump names and extra colour
// map specs. The command line and the settings files read them here alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/decimal.h"
#include "formats/result.h"
#include "matching/palette_search.h"
#include "tables/extra_map.h"

namespace tintmill::cli {

// A percentage 0..100, in at most three digits.
std::optional<int> PercentValue(std::string_view text);

// Which palette of PLAYPAL, 0..13, in at most six digits.
std::optional<int> PaletteNumber(std::string_view text);

struct Channels {
  int Red = 0, Green = 0, Blue = 0;
  bool operator==(const Channels&) const = default;
};

// R,G,B (decimal channels 0..255) or #RRGGBB: a colour as options take it.
std::optional<Channels> ParseColour(std::string_view text);

// "#RRGGBB", upper-case digits.
std::string HexText(const MapColour& colour);

// Comma-separated items, each N or N-M (N <= M), every number 0..255 in decimal digits;
// no blanks, no empty item. Nothing for an empty or malformed list.
std::optional<EntrySet> ParseEntryList(std::string_view text);

// The shortest list naming the set, ranges for runs of three or more: "176-191,208".
std::string EntryListText(const EntrySet& entries);

struct NamedValue {
  std::string_view name;
  std::string_view looks;  // what it does or looks like, for the help
};

// Style 0..3: normal, keep-details, black-only, none.
inline constexpr NamedValue kDamageStyleNames[] = {
    {"normal", "fades completely to red"},
    {"keep-details", "red as bright as the colour beneath"},
    {"black-only", "only colour 0 turns red"},
    {"none", "no damage flash"},
};

// Built-in range 0..11, light end to dark end.
inline constexpr NamedValue kRangeNames[] = {
    {"negative", "black to white (bright colours turn dark)"},
    {"amber", "pale yellow to dark brown"},
    {"sepia", "off-white to dark brown"},
    {"yellow", "pale yellow to black"},
    {"pale-red", "pale red to dark red"},
    {"green", "light green to dark green"},
    {"white-red", "white to red"},
    {"blue", "blue to dark blue"},
    {"white-orange", "white to burnt orange"},
    {"white-yellow", "white to yellow"},
    {"tan", "light tan to dark brown"},
    {"red", "red to dark red"},
};

// The value named by `text`: its number (decimal digits) or its name, in any letter case.
std::optional<int> NumberOrName(std::string_view text, const NamedValue* names, int count);

// "0 normal, 1 keep-details, ..." for a usage error.
std::string NameList(const NamedValue* names, int count);

// One line per value, "  4  pale-red      pale red to dark red", for the help.
std::string NameTable(const NamedValue* names, int count);

// A lump name: 1 to 8 of A-Z, 0-9, _ and -.
bool IsLumpName(std::string_view name);

// Why `name` cannot name a table of its own: it is a lump the export writes itself, or a
// namespace marker (X_START, X_END, XX_START, XX_END) that engines and editors read as one.
// Nothing for a free name. `own` is the table's own lump, which its command may write.
std::optional<std::string> ReservedLumpName(std::string_view name, std::string_view own = {});

// One --colormap NAME=SPEC.
struct NamedColourMap {
  std::string Name;  // 1 to 8 of A-Z, 0-9, _ and -
  ExtraMapSettings Settings;
  bool operator==(const NamedColourMap&) const = default;
};

// NAME=SPEC, SPEC being fade:#RRGGBB and tint:#RRGGBB@PERCENT joined by a comma.
Expected<NamedColourMap> ParseColourMapOption(std::string_view text);

// The NAME=SPEC that ParseColourMapOption reads back as `map`.
std::string ColourMapText(const NamedColourMap& map);

// What the help says of SPEC.
inline constexpr char kColourMapSpecHelp[] =
    "SPEC is fade:#RRGGBB (the colour maps 1 to 31 fade toward; default #000000) and/or tint:#RRGGBB@PERCENT "
    "(every colour first moved PERCENT % of the way toward that colour), joined by a comma, e.g. "
    "WATERMAP=fade:#102040,tint:#2040A0@35";

}  // namespace tintmill::cli
