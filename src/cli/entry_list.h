// Lists of palette entries on the command line: indices and ranges, "176-191,208".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "matching/palette_search.h"

namespace tintmill::cli {

// Comma-separated items, each N or N-M (N <= M), every number 0..255 in decimal digits;
// no blanks, no empty item. Nothing for an empty or malformed list.
std::optional<EntrySet> ParseEntryList(std::string_view text);

// The shortest list naming the set, ranges for runs of three or more: "176-191,208".
std::string EntryListText(const EntrySet& entries);

}  // namespace tintmill::cli
