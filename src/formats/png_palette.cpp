/*
 * Finds the palette of a PNG by stepping from chunk to chunk and reading only what it needs.
 * ReadPngPalette checks the signature, then reads the 8-byte head of each chunk in turn. The
 * header and the palette are read whole and checked against their CRC, while other chunks are
 * stepped over by their length. It stops at the palette, or at the first thing wrong with a
 * failure that names the file.
 */
#include "formats/png_palette.h"

#include <algorithm>
#include <array>
#include <string>

namespace tintmill {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxChunkLength = 0x7FFFFFFF;
// Real pictures have a handful of chunks before their palette; this many is a damaged or
// hostile file, not worth reading to its end.
constexpr int kMaxChunksBeforePalette = 65536;
constexpr int kIndexedColour = 3;

// Reads 4 bytes, highest first, as PNG stores its numbers: 0, 0, 0, 13 give 13. The caller must
// make sure that at + 3 is inside `b`.
std::uint32_t Big32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
         (static_cast<std::uint32_t>(b[at + 2]) << 8) | static_cast<std::uint32_t>(b[at + 3]);
}

// Entry n is what eight single-bit steps make of byte n, so that PngCrc can take a whole byte at a
// time. For n = 128, seven shifts leave 1 and the eighth step gives 0xEDB88320.
std::array<std::uint32_t, 256> CrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

bool IsLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = "0x";
  for (std::uint8_t b : bytes) {
    text += kHex[b >> 4];
    text += kHex[b & 15];
  }
  return text;
}

}  // namespace

// The closing XOR is undone by the opening one when a result is passed back as `crc`, so data can
// be summed in pieces; no bytes give `crc` back unchanged.
std::uint32_t PngCrc(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
  static const std::array<std::uint32_t, 256> table = CrcTable();
  std::uint32_t c = crc ^ 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

PaletteRead ReadPngPalette(std::string_view fileName, ByteSource& file) {
  const std::string name(fileName);
  const auto signature = file.Read(0, kSignature.size());
  if (!signature || !std::equal(kSignature.begin(), kSignature.end(), signature->begin()))
    return PaletteFailed(name, "not a PNG file");

  std::uint64_t at = kSignature.size();
  for (int chunk = 0;; ++chunk) {
    if (chunk == kMaxChunksBeforePalette)
      return PaletteFailed(name, "damaged PNG: no palette (PLTE chunk) in its first " +
                                     std::to_string(kMaxChunksBeforePalette) + " chunks");
    const auto head = file.Read(at, 8);
    if (!head) return PaletteFailed(name, "damaged PNG: cut short before its palette (PLTE chunk)");
    const std::uint32_t length = Big32(*head, 0);
    const std::vector<std::uint8_t> type(head->begin() + 4, head->end());
    // Checked first because later messages show the type as text; one with other bytes is shown in
    // hexadecimal.
    if (!std::all_of(type.begin(), type.end(), IsLetter))
      return PaletteFailed(name, "damaged PNG: chunk type " + Hex(type) + " is not four letters");
    const std::string typeName(type.begin(), type.end());
    if (length > kMaxChunkLength) return PaletteFailed(name, "damaged PNG: chunk " + typeName + " has a bad length");
    // Length, type and CRC take 12 bytes besides the data: a header of 13 bytes at 8 ends at 33.
    // The sum is 64-bit, so a large length cannot wrap it.
    const std::uint64_t end = at + 12 + static_cast<std::uint64_t>(length);
    if (end > file.Size()) return PaletteFailed(name, "damaged PNG: chunk " + typeName + " is cut short");

    // The header is known by its place, so a palette that comes first fails as a missing header.
    const bool header = chunk == 0, palette = !header && typeName == "PLTE";
    if (header && (typeName != "IHDR" || length != 13))
      return PaletteFailed(name, "damaged PNG: it does not start with its header (IHDR chunk)");
    if (palette && (length == 0 || length % 3 != 0 || length > 3 * kColours))
      return PaletteFailed(name, "damaged PNG: its palette is " + std::to_string(length) +
                                     " bytes, not 1 to 256 colours of 3 bytes");
    if (!header && !palette) {
      if (typeName == "IDAT" || typeName == "IEND")
        return PaletteFailed(name, "damaged PNG: it has no palette (PLTE chunk) before its image data");
      at = end;  // a chunk of no use here is neither read nor checked
      continue;
    }

    // The two chunks used, both small: the type and the data together, which the CRC covers.
    const auto body = file.Read(at + 4, 4 + static_cast<std::uint64_t>(length));
    const auto crc = file.Read(at + 8 + length, 4);
    if (!body || !crc) return PaletteFailed(name, "damaged PNG: chunk " + typeName + " is cut short");
    if (PngCrc(*body) != Big32(*crc, 0))
      return PaletteFailed(name, "damaged PNG: chunk " + typeName + " fails its CRC check");
    const std::span<const std::uint8_t> data(body->data() + 4, length);
    if (header) {
      // Byte 9 follows the width and height, 4 bytes each, and the bit depth; it exists because
      // the header's length was checked to be 13.
      const int colourType = data[9];
      if (colourType != kIndexedColour)
        return PaletteFailed(name, "not an indexed-colour PNG (colour type " + std::to_string(colourType) +
                                       "); only a PNG with a palette gives a base palette");
    } else {
      FilePalette result;
      // Filled first so that entries past the file's last colour stay black: a palette of 48 bytes
      // sets entries 0 to 15.
      result.entries = BlackPalette();
      result.colours = static_cast<int>(length / 3);
      for (int i = 0; i < result.colours; ++i)
        SetEntry(result.entries, i, data[3 * i], data[3 * i + 1], data[3 * i + 2]);
      return result;
    }
    at = end;
  }
}

}  // namespace tintmill
