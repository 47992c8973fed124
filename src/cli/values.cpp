/*
 * Converts between option text and values, in both directions: percentages, palette numbers,
 * colours, entry lists, named choices and colour map SPECs. Parsers return an empty optional, or a
 * Failure with a message where the user needs more detail, and do not clamp bad input. The writers
 * HexText, EntryListText and ColourMapText produce forms that the matching parsers read.
 * ParseColourMapOption draws on the others: it checks the name with IsLumpName and
 * ReservedLumpName, then reads each item with HexColour and PercentValue.
 */
#include "cli/values.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "files/message_text.h"

namespace tintmill::cli {
namespace {

// Returns -1 for anything that is not a hexadecimal digit, which callers must test before using
// the value.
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
    // Channel i has its digits at 1 + 2i and 2 + 2i, so green is at 3 and 4. In "#102040" that is
    // "20", or 2 * 16 + 0 = 32.
    const int high = HexDigit(text[1 + 2 * i]), low = HexDigit(text[2 + 2 * i]);
    if (high < 0 || low < 0) return std::nullopt;
    channel[i] = high * 16 + low;
  }
  return Channels{channel[0], channel[1], channel[2]};
}

std::optional<MapColour> HexColour(std::string_view text) {
  const auto channels = ParseHexColour(text);
  if (!channels) return std::nullopt;
  return MapColour{channels->Red, channels->Green, channels->Blue};
}

std::optional<int> Entry(std::string_view text) { return Decimal(text, kColours - 1, 3); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first, because std::equal reads as many characters of b as a has.
  // The casts are needed since tolower is undefined for negative char values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Lumps the export writes itself, which no other table may be called.
constexpr std::string_view kWrittenLumps[] = {"PLAYPAL", "COLORMAP", "C_START", "C_END", "TRANMAP"};

// X_START, X_END, XX_START or XX_END: where engines and editors look for a namespace.
bool IsNamespaceMarker(std::string_view name) {
  for (std::string_view end : {"_START", "_END"}) {
    // The part before the ending must be one or two characters: "C_START" leaves 1 and matches,
    // "TNT_END" leaves 3 and does not. ends_with comes first so that the subtraction cannot wrap.
    if (name.ends_with(end) && name.size() - end.size() >= 1 && name.size() - end.size() <= 2) return true;
  }
  return false;
}

}  // namespace

std::optional<int> PercentValue(std::string_view text) { return Decimal(text, 100, 3); }

std::optional<int> PaletteNumber(std::string_view text) { return Decimal(text, 13, 6); }

// Reads #RRGGBB or three decimal numbers. Text that starts with '#' is settled by ParseHexColour
// alone, with no second try as decimals.
std::optional<Channels> ParseColour(std::string_view text) {
  if (!text.empty() && text[0] == '#') return ParseHexColour(text);
  std::optional<int> parts[3];
  for (int i = 0; i < 3; ++i) {
    // The third part runs to the end of the text, so in "1,2,3,4" it is "3,4" and goes to Decimal
    // whole.
    const std::size_t comma = i < 2 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    parts[i] = Decimal(text.substr(0, comma), 255, 6);
    if (!parts[i]) return std::nullopt;
    // After the last part comma equals the size, and substr from one past that would throw, hence
    // the empty view.
    text = i < 2 ? text.substr(comma + 1) : std::string_view();
  }
  return Channels{*parts[0], *parts[1], *parts[2]};
}

std::string HexText(const MapColour& colour) {
  // Holds '#', six digits and the terminating null. Masking with 255 keeps each channel to two
  // digits, so the text always fits.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.Red & 255, colour.Green & 255, colour.Blue & 255);
  return text;
}

// Reads numbers and ranges: "3,5-7" sets 3, 5, 6 and 7. Repeated and overlapping items are
// harmless, as setting an entry twice changes nothing, but a falling range such as "7-5" refuses
// the whole list.
std::optional<EntrySet> ParseEntryList(std::string_view text) {
  if (text.empty()) return std::nullopt;
  EntrySet entries;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    const auto first = Entry(item.substr(0, dash));
    // A single number is treated as a range that ends where it starts.
    const auto last = dash == std::string_view::npos ? first : Entry(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    for (int j = *first; j <= *last; ++j) entries.set(j);
    if (comma == std::string_view::npos) return entries;
    text = text.substr(comma + 1);
  }
}

// Writes runs of neighbouring entries in rising order: 3, 4, 7, 8 and 9 give "3,4,7-9". An empty
// set gives an empty text, which ParseEntryList does not accept.
std::string EntryListText(const EntrySet& entries) {
  std::string text;
  for (int j = 0; j < kColours;) {
    if (!entries[j]) {
      ++j;
      continue;
    }
    int end = j;
    while (end + 1 < kColours && entries[end + 1]) ++end;
    if (!text.empty()) text += ',';
    text += std::to_string(j);
    if (end > j) {
      // A run of two is written as two numbers; the dash is kept for three or more.
      text += end == j + 1 ? ',' : '-';
      text += std::to_string(end);
    }
    j = end + 1;
  }
  return text;
}

// Returns an index into names, from either its number or its name in any case; if names repeat,
// the first one wins.
std::optional<int> NumberOrName(std::string_view text, const NamedValue* names, int count) {
  if (const auto number = Decimal(text, count - 1)) return number;
  // Digits that Decimal refused are a number out of range, so they must not go on to be matched as
  // a name.
  if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  for (int i = 0; i < count; ++i) {
    if (SameIgnoringCase(text, names[i].name)) return i;
  }
  return std::nullopt;
}

std::string NameList(const NamedValue* names, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ", ";
    text += std::to_string(i) + " " + std::string(names[i].name);
  }
  return text;
}

std::string NameTable(const NamedValue* names, int count) {
  // The widest name sets the column: with a widest of 7, a name of 4 is padded by 5 spaces and the
  // widest by 2.
  std::size_t width = 0;
  for (int i = 0; i < count; ++i) width = std::max(width, names[i].name.size());
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    // The number is right-aligned in four columns. An index of more than four digits would make
    // the unsigned subtraction wrap, so count must stay within 10000.
    text += std::string(4 - number.size(), ' ') + number + "  " + std::string(names[i].name) +
            std::string(width + 2 - names[i].name.size(), ' ') + std::string(names[i].looks) + "\n";
  }
  return text;
}

bool IsLumpName(std::string_view name) {
  return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// Returns the reason for refusing a name, or nothing if it is free. A name equal to own passes
// before the other tests, so a table owned by TRANMAP may keep that name. C_START and C_END are
// also markers, but the list is searched first and gives its message.
std::optional<std::string> ReservedLumpName(std::string_view name, std::string_view own) {
  if (name == own) return std::nullopt;
  if (std::find(std::begin(kWrittenLumps), std::end(kWrittenLumps), name) != std::end(kWrittenLumps))
    return std::string(name) + " is a lump the export writes itself; choose another name";
  if (IsNamespaceMarker(name))
    return std::string(name) + " is a namespace marker, which engines and editors read as one; choose another name";
  return std::nullopt;
}

Expected<NamedColourMap> ParseColourMapOption(std::string_view text) {
  const std::string quoted = "--colormap '" + Escaped(text) + "': ";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos)
    return Failure{quoted + "expected NAME=SPEC, e.g. WATERMAP=fade:#102040,tint:#2040A0@35"};
  NamedColourMap map;
  map.Name = std::string(text.substr(0, equals));
  if (!IsLumpName(map.Name)) {
    std::string upper = map.Name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper != map.Name && IsLumpName(upper)) return Failure{quoted + "lump names are upper case: " + upper};
    return Failure{quoted + "NAME must be 1 to 8 of A-Z, 0-9, _ and -"};
  }
  if (const auto reserved = ReservedLumpName(map.Name)) return Failure{quoted + *reserved};
  // The name ended at the first '=', so a later one stays in the SPEC and is judged with its item.
  std::string_view items = text.substr(equals + 1);
  if (items.empty()) return Failure{quoted + "the SPEC after '=' is empty; " + kColourMapSpecHelp};
  bool fadeGiven = false;
  while (true) {
    const std::size_t comma = items.find(',');
    const std::string_view item = items.substr(0, comma);
    const std::size_t colon = item.find(':');
    const std::string_view key = item.substr(0, colon);
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    // Errors about an item quote both the whole option and the item, so that one of several
    // --colormap options can be found.
    const std::string where = quoted + "'" + Escaped(item) + "': ";
    if (key == "fade") {
      if (fadeGiven) return Failure{quoted + "fade is given twice"};
      const auto colour = HexColour(value);
      if (!colour) return Failure{where + "expected fade:#RRGGBB"};
      map.Settings.Fade = *colour;
      fadeGiven = true;
    } else if (key == "tint") {
      // Checked before the value is parsed, so a second tint is reported as a repeat even if it is
      // malformed.
      if (map.Settings.Tint) return Failure{quoted + "tint is given twice"};
      const std::size_t at = value.find('@');
      if (at == std::string_view::npos) return Failure{where + "a tint needs its strength: tint:#RRGGBB@PERCENT"};
      const auto colour = HexColour(value.substr(0, at));
      if (!colour) return Failure{where + "expected tint:#RRGGBB@PERCENT"};
      const auto strength = PercentValue(value.substr(at + 1));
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

// The fade is written even when it is the default, while a tint appears only if set. The result
// has the form that ParseColourMapOption reads, for example WATERMAP=fade:#102040,tint:#2040A0@35.
std::string ColourMapText(const NamedColourMap& map) {
  std::string text = map.Name + "=fade:" + HexText(map.Settings.Fade);
  if (map.Settings.Tint)
    text += ",tint:" + HexText(map.Settings.Tint->Colour) + "@" + std::to_string(map.Settings.Tint->Strength);
  return text;
}

}  // namespace tintmill::cli
