// Small palette fixtures for the format tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/workspace.h"

namespace tintmill::testing {

// 256 colours that differ in every channel, so a swapped channel or a shifted entry shows.
Palette DistinctPalette();

std::vector<std::uint8_t> PaletteBytes(const Palette& palette);

std::vector<std::uint8_t> TextBytes(const std::string& text);

void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int64_t value);

// The little-endian 32-bit value at `at`, and `n` bytes from `at` as text: the fields of a
// WAD header and directory.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at);
std::string TextAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n);

struct WadLump {
  std::string name;
  std::vector<std::uint8_t> data;
};

// A WAD with the lumps in order after the header and the directory at the end.
std::vector<std::uint8_t> MakeWad(const std::string& magic, const std::vector<WadLump>& lumps);

}  // namespace tintmill::testing
