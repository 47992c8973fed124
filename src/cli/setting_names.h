// The names tintmill-cli accepts for the damage styles and the built-in ranges, beside
// their numbers, and what each looks like for the help.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tintmill::cli {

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

}  // namespace tintmill::cli
