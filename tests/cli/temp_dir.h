// A fresh folder for one test, removed afterwards, and small files made in it.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace tintmill::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tintmill-cli-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A data file of random tables with the check word 16.
inline std::vector<std::uint8_t> DataFileBytes(std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(24066);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  bytes[19456] = 16;
  bytes[19457] = 0;
  return bytes;
}

// An 8-bit BMP header and colour table (no pixels: only the table is read); bits per
// pixel and the first two bytes as given.
inline std::vector<std::uint8_t> BmpBytes(std::uint32_t seed, int bitsPerPixel = 8, const char* magic = "BM") {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(54 + 1024);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  bytes[0] = static_cast<std::uint8_t>(magic[0]);
  bytes[1] = static_cast<std::uint8_t>(magic[1]);
  bytes[28] = static_cast<std::uint8_t>(bitsPerPixel);
  bytes[29] = 0;
  return bytes;
}

}  // namespace tintmill::testing
