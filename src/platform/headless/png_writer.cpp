/*
 * Turns an image, or a machine's screen rendered to one, into PNG bytes in memory and writes them
 * to a file.
 */
#include "platform/headless/png_writer.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "formats/png_encode.h"

namespace tintmill::platform {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePng(const Image& image, const std::string& path) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot create " + path);
  const auto png = EncodePng(image.width, image.height, image.rgb);
  if (!png.ok()) throw std::runtime_error("cannot write " + path + (png.error().empty() ? "" : ": " + png.error()));
  // The flush brings out errors on bytes still buffered by stdio; the closer drops what fclose
  // returns, so a full disk could otherwise pass unnoticed.
  if (std::fwrite(png->data(), 1, png->size(), file.get()) != png->size() || std::fflush(file.get()) != 0)
    throw std::runtime_error("cannot write " + path);
}

void WritePng(const Machine& machine, const std::string& path) { WritePng(Render(machine), path); }

}  // namespace tintmill::platform
