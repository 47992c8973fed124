// Sample input files for the exporter's tests: a data file and a BMP, random but
// seeded.
#pragma once

#include <cstdint>
#include <vector>

namespace tintmill::testing {

// A data file of random tables with the check word 16.
std::vector<std::uint8_t> DataFileBytes(std::uint32_t seed);

// A BMP with a colour table of random colours; bits per pixel and the first two bytes as given.
std::vector<std::uint8_t> BmpBytes(std::uint32_t seed, int bitsPerPixel = 8, const char* magic = "BM");

}  // namespace tintmill::testing
