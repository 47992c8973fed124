/*
 * Takes the colour table from the start of a BMP file. BmpPalette decides the outcome from the
 * bytes alone, BmpProblem words a refusal, and ReadBmpPalette applies both to a file's head.
 */
#include "formats/bmp.h"

#include <algorithm>
#include <string>

namespace tintmill {
namespace {

constexpr std::size_t kBitsOffset = 28;
constexpr std::size_t kTableOffset = 54;

}  // namespace

BmpOutcome BmpPalette(std::span<const std::uint8_t> b, BasePalette& entries) {
  if (b.size() < 2 || b[0] != 'B' || b[1] != 'M') return BmpOutcome::NotBmp;
  if (b.size() < kBitsOffset + 2) return BmpOutcome::NotBmp;
  const int bits = b[kBitsOffset] | (b[kBitsOffset + 1] << 8);
  if (bits != 8) return BmpOutcome::Not8Bit;
  // Must precede the loop, whose last entry occupies bytes 1074 to 1077.
  if (b.size() < kBmpHeadSize) return BmpOutcome::NotBmp;
  for (int i = 0; i < kColours; ++i) {
    const std::size_t at = kTableOffset + 4 * static_cast<std::size_t>(i);
    // The file stores Blue first: bytes 10, 20, 30, 0 become Red 30, Green 20, Blue 10.
    entries[i].Red = b[at + 2];
    entries[i].Green = b[at + 1];
    entries[i].Blue = b[at];
    entries[i].Index = static_cast<std::int16_t>(i);
  }
  return BmpOutcome::Read;
}

std::string_view BmpProblem(BmpOutcome outcome) {
  return outcome == BmpOutcome::Not8Bit ? "BMP not 8bit, can only read 8bit BMPs" : "Not a BMP file";
}

PaletteRead ReadBmpPalette(std::string_view name, ByteSource& file) {
  // A shorter file is read only to its end, since Read gives nothing for a range beyond it.
  const auto head = file.Read(0, std::min<std::uint64_t>(file.Size(), kBmpHeadSize));
  FilePalette palette;
  const BmpOutcome outcome = head ? BmpPalette(*head, palette.entries) : BmpOutcome::NotBmp;
  if (outcome != BmpOutcome::Read) return PaletteFailed(std::string(name), std::string(BmpProblem(outcome)));
  palette.colours = kColours;
  return palette;
}

}  // namespace tintmill
