// Decimal integers as the palette text files and the command line write them: digits only,
// no sign, blanks or base prefix.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace tintmill {

// The value of `text`, 0..highest, in at most maxDigits digits (leading zeros count);
// nothing for any other text, however long.
std::optional<int> Decimal(std::string_view text, int highest,
                           std::size_t maxDigits = std::numeric_limits<std::size_t>::max());

}  // namespace tintmill
