// A sink for the writers that stream their output in pieces: every piece appended to a
// vector, so a test can compare the whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace tintmill::test {

inline auto AppendTo(std::vector<std::uint8_t>& out) {
  return [&out](std::span<const std::uint8_t> piece) {
    out.insert(out.end(), piece.begin(), piece.end());
    return true;
  };
}

}  // namespace tintmill::test
