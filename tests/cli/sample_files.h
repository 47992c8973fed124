// Sample input files for the exporter's tests: a data file and a BMP, random but
// seeded.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "support/bmp_bytes.h"

namespace tintmill::testing {

// A data file of random tables with the check word 16.
inline std::vector<std::uint8_t> DataFileBytes(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(24066);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  bytes[19456] = 16;
  bytes[19457] = 0;
  return bytes;
}

// A BMP with a colour table of random colours; bits per pixel and the first two bytes as given.
inline std::vector<std::uint8_t> BmpBytes(std::uint32_t seed, int bitsPerPixel = 8, const char* magic = "BM") {
  std::mt19937 random(seed);
  auto byte = [&random] { return static_cast<std::uint8_t>(random()); };
  std::vector<std::uint8_t> bytes = test::BmpFile(bitsPerPixel, [&](int) {
    return test::BmpColour{byte(), byte(), byte(), byte()};
  });
  bytes[0] = static_cast<std::uint8_t>(magic[0]);
  bytes[1] = static_cast<std::uint8_t>(magic[1]);
  return bytes;
}

}  // namespace tintmill::testing
