// The preview picture "tintmill.pic": a 7-byte header (marker 0xFD, two unused words, the
// length L of the data) and then L bytes of data holding one picture: width in bits
// (pixels x 8), height, and the pixels row by row, one palette index each.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tintmill {

inline constexpr const char* kPreviewPictureName = "tintmill.pic";
inline constexpr std::uint8_t kPictureMarker = 0xFD;
inline constexpr int kPictureHeaderBytes = 7;
// The preview's picture buffer: 13,522 four-byte elements.
inline constexpr int kPreviewPictureBytes = 54088;

struct PreviewPicture {
  int width = 0;                     // pixels
  int height = 0;                    // pixel rows
  std::vector<std::uint8_t> pixels;  // width * height palette indices, row by row
};

// A picture, or the reason it cannot be shown (a sentence for a message box).
struct PictureRead {
  std::optional<PreviewPicture> picture;
  std::string error;
};

// Checks the bytes of the file called name: everything the preview draws must be inside the data the file
// holds and inside the 320 x 200 screen.
PictureRead ParsePreviewPicture(std::span<const std::uint8_t> file, const std::string& name = kPreviewPictureName);

// Reads and checks the file at path; only a regular file is opened, and no more is read than
// the header and the data it declares.
PictureRead ReadPreviewPicture(const std::string& path);

}  // namespace tintmill
