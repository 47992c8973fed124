/*
 * Converts between the text form of an entry list and a set of palette indices. Parsing cuts off
 * one comma-separated item at a time and gives up at the first bad one; printing walks the set and
 * groups neighbours into runs.
 */
#include "cli/entry_list.h"

#include <algorithm>
#include <charconv>

namespace tintmill::cli {
namespace {

std::optional<int> Entry(std::string_view text) {
  // At most three digits keeps the value under 1000, so from_chars cannot overflow. Leading zeros
  // pass: "007" is 7.
  if (text.empty() || text.size() > 3 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  int value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  if (value > kColours - 1) return std::nullopt;
  return value;
}

}  // namespace

std::optional<EntrySet> ParseEntryList(std::string_view text) {
  if (text.empty()) return std::nullopt;
  EntrySet entries;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t dash = item.find('-');
    // Without a dash substr takes the whole item and last equals first. "1-2-3" splits at the
    // first dash, and "2-3" then fails in Entry.
    const auto first = Entry(item.substr(0, dash));
    const auto last = dash == std::string_view::npos ? first : Entry(item.substr(dash + 1));
    if (!first || !last || *last < *first) return std::nullopt;
    for (int j = *first; j <= *last; ++j) entries.set(j);
    if (comma == std::string_view::npos) return entries;
    // After a trailing comma the text is empty, so the next round gets an empty item and refuses
    // the list.
    text = text.substr(comma + 1);
  }
}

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
      // Entries 5 and 6 print as "5,6", while 5 to 7 print as "5-7".
      text += end == j + 1 ? ',' : '-';
      text += std::to_string(end);
    }
    j = end + 1;
  }
  return text;
}

}  // namespace tintmill::cli
