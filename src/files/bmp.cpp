/*
 * Passes the head of a BMP file to BmpPalette and returns its outcome unchanged.
 */
#include "files/bmp.h"

#include "files/read_bytes.h"

namespace tintmill {

BmpOutcome ReadBmpPalette(const std::filesystem::path& path, BasePalette& entries) {
  const auto file = ReadFileHead(path, kBmpHeadSize);
  if (!file.ok()) return BmpOutcome::NotBmp;
  return BmpPalette(*file, entries);
}

}  // namespace tintmill
