#include "files/bmp.h"

#include "files/read_bytes.h"

namespace tintmill {
namespace {

constexpr std::size_t kBitsOffset = 28;
constexpr std::size_t kTableOffset = 54;
constexpr std::size_t kFileNeeded = kTableOffset + 4 * kColours;  // 1078

}  // namespace

BmpOutcome ReadBmpPalette(const std::filesystem::path& path, BasePalette& entries) {
  const auto file = ReadFileHead(path, kFileNeeded);
  if (!file.ok()) return BmpOutcome::NotBmp;
  const auto& b = *file;
  if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return BmpOutcome::NotBmp;
  if (b.size() < kBitsOffset + 2) return BmpOutcome::NotBmp;
  const int bits = b[kBitsOffset] | (b[kBitsOffset + 1] << 8);
  if (bits != 8) return BmpOutcome::Not8Bit;
  if (b.size() < kFileNeeded) return BmpOutcome::NotBmp;
  for (int i = 0; i < kColours; ++i) {
    const std::size_t at = kTableOffset + 4 * static_cast<std::size_t>(i);
    entries[i].Red = b[at + 2];
    entries[i].Green = b[at + 1];
    entries[i].Blue = b[at];
    entries[i].Index = static_cast<std::int16_t>(i);
  }
  return BmpOutcome::Read;
}

}  // namespace tintmill
