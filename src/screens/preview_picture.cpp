/*
 * Loads a preview picture in two stages: the reader fetches a bounded number of bytes from disk,
 * and the parser checks them and copies out the pixels. The reader leaves format errors to the
 * parser, so short or malformed files get its specific messages. Failures come back as text in the
 * result, without a picture.
 */
#include "screens/preview_picture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/machine.h"

namespace tintmill {
namespace {

// Low byte first: 0x40, 0x01 gives 320. The caller must make sure that both bytes exist.
int Word(std::span<const std::uint8_t> bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }

PictureRead Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

PictureRead ParsePreviewPicture(std::span<const std::uint8_t> file, const std::string& name) {
  const std::string what = "The preview picture " + name;
  // This check must precede the look at the first byte. The marker is tested before the header's
  // size, so a short file of another kind is called not a picture rather than damaged.
  if (file.empty()) return Refuse(what + " is empty.");
  if (file[0] != kPictureMarker)
    return Refuse(what + " is not a picture file: it does not begin "
                         "with the marker byte FD.");
  if (file.size() < kPictureHeaderBytes) return Refuse(what + " is damaged: it ends inside its header.");
  const int length = Word(file, 5);
  if (length > kPreviewPictureBytes)
    return Refuse(what + " declares " + std::to_string(length) +
                  " bytes of picture data, more than the 54088 the preview can hold.");
  const std::span<const std::uint8_t> data = file.subspan(kPictureHeaderBytes);
  if (data.size() < static_cast<std::size_t>(length))
    return Refuse(what + " is damaged: it declares " + std::to_string(length) +
                  " bytes of picture data but holds only " + std::to_string(data.size()) + ".");
  // The data is already known to hold the declared length, so from 4 bytes up both words below can
  // be read.
  if (length < 4)
    return Refuse(what + " is damaged: its data is too short to "
                         "hold the picture's width and height.");
  // The width is stored in bits at 8 per pixel: 2560 means 320 pixels.
  const int widthBits = Word(data, 0);
  const int height = Word(data, 2);
  if (widthBits % 8 != 0)
    return Refuse(what + " is damaged: its width of " + std::to_string(widthBits) +
                  " bits is not a whole number of pixels.");
  const int width = widthBits / 8;
  if (width > platform::kScreenWidth || height > platform::kScreenHeight)
    return Refuse(what + " is " + std::to_string(width) + " x " + std::to_string(height) +
                  " pixels, larger than the 320 x 200 screen.");
  // A 320 x 168 picture needs 4 + 53760 = 53764 bytes. A longer declaration is accepted and the
  // surplus ignored.
  const long pixelCount = static_cast<long>(width) * height;
  if (length < 4 + pixelCount)
    return Refuse(what + " is damaged: a " + std::to_string(width) + " x " + std::to_string(height) +
                  " picture needs " + std::to_string(4 + pixelCount) + " bytes of data, the file declares " +
                  std::to_string(length) + ".");
  PreviewPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(data.begin() + 4, data.begin() + 4 + pixelCount);
  return {std::move(picture), {}};
}

PictureRead ReadPreviewPicture(const std::string& path) {
  const std::string unreadable = "The preview picture " + path + " could not be read.";
  // With an error code the file check returns false on failure instead of throwing.
  std::error_code ec;
  // Anything but a regular file (a folder, a pipe) is refused before it is opened.
  if (!std::filesystem::is_regular_file(path, ec)) return Refuse(unreadable);
  std::ifstream in(path, std::ios::binary);
  if (!in) return Refuse(unreadable);
  std::vector<std::uint8_t> bytes(kPictureHeaderBytes);
  in.read(reinterpret_cast<char*>(bytes.data()), kPictureHeaderBytes);
  const auto headerRead = static_cast<std::size_t>(in.gcount());
  // A file shorter than the header sets only the end and fail flags, not bad, so it goes on to the
  // parser with the bytes it has.
  if (in.bad()) return Refuse(unreadable);
  bytes.resize(headerRead);
  if (headerRead == kPictureHeaderBytes) {
    // Read the declared data and nothing more; the check refuses a declaration beyond what
    // the preview can hold from the header alone.
    const int declared = std::min(Word(bytes, 5), kPreviewPictureBytes);
    bytes.resize(kPictureHeaderBytes + declared);
    in.read(reinterpret_cast<char*>(bytes.data() + kPictureHeaderBytes), declared);
    if (in.bad()) return Refuse(unreadable);
    // Trimmed to what arrived, so that the parser can notice data shorter than declared.
    bytes.resize(kPictureHeaderBytes + static_cast<std::size_t>(in.gcount()));
  }
  return ParsePreviewPicture(bytes, path);
}

}  // namespace tintmill
