/*
 * Parses unsigned decimal text, giving up at the first unfit character or value.
 */
#include "formats/decimal.h"

namespace tintmill {

std::optional<int> Decimal(std::string_view text, int highest, std::size_t maxDigits) {
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Testing after each digit keeps value at most 10 * highest + 9, however long the text.
    if (value > highest) return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace tintmill
