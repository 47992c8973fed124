/*
 * Serves reads from memory by copying out the range asked for.
 */
#include "formats/byte_source.h"

namespace tintmill {

std::optional<std::vector<std::uint8_t>> SpanSource::Read(std::uint64_t offset, std::uint64_t length) {
  // Comparing with the remainder avoids overflow in offset + length; the first test keeps the
  // subtraction from wrapping.
  if (offset > bytes_.size() || length > bytes_.size() - offset) return std::nullopt;
  const auto first = bytes_.begin() + static_cast<std::ptrdiff_t>(offset);
  return std::vector<std::uint8_t>(first, first + static_cast<std::ptrdiff_t>(length));
}

}  // namespace tintmill
