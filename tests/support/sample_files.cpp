/*
 * Makes pseudo-random input files that repeat for the same seed, since the C++ standard fixes the
 * sequence of mt19937.
 */
#include "support/sample_files.h"

#include <random>

#include "support/bmp_bytes.h"

namespace tintmill::testing {

std::vector<std::uint8_t> DataFileBytes(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(24066);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  // The check word, low byte first, goes in after the random fill, which would overwrite it.
  bytes[19456] = 16;
  bytes[19457] = 0;
  return bytes;
}

std::vector<std::uint8_t> BmpBytes(std::uint32_t seed, int bitsPerPixel, const char* magic) {
  std::mt19937 random(seed);
  auto byte = [&random] { return static_cast<std::uint8_t>(random()); };
  std::vector<std::uint8_t> bytes = test::BmpFile(bitsPerPixel, [&](int) {
    // Braces evaluate left to right, so the four draws keep a fixed order.
    return test::BmpColour{byte(), byte(), byte(), byte()};
  });
  bytes[0] = static_cast<std::uint8_t>(magic[0]);
  bytes[1] = static_cast<std::uint8_t>(magic[1]);
  return bytes;
}

}  // namespace tintmill::testing
