// The preview picture reader on any bytes: a picture only when everything the preview
// draws lies inside the file and on the 320 x 200 screen, the same answer from the file
// as from its bytes, and a reason whenever it refuses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "input_file.h"
#include "screens/preview_picture.h"

using namespace tintmill;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PictureRead parsed = ParsePreviewPicture(std::span<const std::uint8_t>(data, size));
  if (parsed.picture) {
    const PreviewPicture& p = *parsed.picture;
    if (!parsed.error.empty()) std::abort();
    if (size < 11 || data[0] != 0xFD) std::abort();
    const std::size_t length = data[5] | data[6] << 8;
    if (length > 54088 || 7 + length > size) std::abort();
    if (p.width < 0 || p.width > 320 || p.height < 0 || p.height > 200) std::abort();
    if ((data[7] | data[8] << 8) != p.width * 8 || (data[9] | data[10] << 8) != p.height) std::abort();
    const std::size_t count = static_cast<std::size_t>(p.width) * p.height;
    if (p.pixels.size() != count || 4 + count > length) std::abort();
    if (count > 0 && std::memcmp(p.pixels.data(), data + 11, count) != 0) std::abort();
  } else if (parsed.error.empty()) {
    std::abort();
  }

  static fuzz::InputFile file;
  file.Fill(data, size);
  const PictureRead read = ReadPreviewPicture(file.path());
  if (read.picture.has_value() != parsed.picture.has_value()) std::abort();
  if (read.picture && read.picture->pixels != parsed.picture->pixels) std::abort();
  return 0;
}
