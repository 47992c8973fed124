/*
 * Turns the text of a setting into its index in a table of names, and prints such a table for
 * error messages and for the help. A value's number is its position in the array, so reordering a
 * table changes what saved numbers mean.
 */
#include "cli/setting_names.h"

#include <algorithm>
#include <cctype>

namespace tintmill::cli {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::optional<int> NumberOrName(std::string_view text, const NamedValue* names, int count) {
  const bool digits = !text.empty() &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Stopping as soon as the value reaches `count` also keeps a long run of digits from
  // overflowing. With a count of 12, "007" gives 7 and "12" gives nothing.
  if (digits) {
    int value = 0;
    for (char c : text) {
      value = value * 10 + (c - '0');
      if (value >= count) return std::nullopt;
    }
    return value;
  }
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
  std::size_t width = 0;
  for (int i = 0; i < count; ++i) width = std::max(width, names[i].name.size());
  std::string text;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    // Numbers are right-aligned in four columns, so an index may have at most four digits, or the
    // subtraction would wrap around.
    text += std::string(4 - number.size(), ' ') + number + "  " + std::string(names[i].name) +
            std::string(width + 2 - names[i].name.size(), ' ') + std::string(names[i].looks) + "\n";
  }
  return text;
}

}  // namespace tintmill::cli
