/*
 * Drives libpng to turn rows of RGB pixels into PNG bytes, handing each piece to a callback. The
 * constructor checks the size and sets libpng up, Rows writes the header on its first call and
 * then the pixels, and Finish ends the file once every row is in. EncodePng runs this sequence
 * into a vector. An error from libpng jumps back into Rows or Finish, and its message stays in the
 * shared state, where it blocks later calls.
 */
#include "formats/png_encode.h"

#include <png.h>

#include <csetjmp>
#include <string>

namespace tintmill {

struct PngRowEncoder::State {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Out out;
  int width = 0, height = 0, rowsGiven = 0;
  std::string error;  // the first failure; nothing more is encoded after one
  bool started = false;
};

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  const auto& out = *static_cast<const PngRowEncoder::Out*>(png_get_io_ptr(png));
  // Turns a refused piece into a libpng error, which does not return here but leaves through
  // OnError.
  if (!out(std::span<const std::uint8_t>(data, length))) png_error(png, "the file could not be written");
}

void Flush(png_structp) {}

// Stores the message before jumping, as the setjmp branch in Rows or Finish reads it. libpng
// requires that an error handler does not return.
void OnError(png_structp png, png_const_charp message) {
  auto* error = static_cast<std::string*>(png_get_error_ptr(png));
  *error = message ? message : "unknown libpng error";
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

PngRowEncoder::PngRowEncoder(int width, int height, Out out) : state_(std::make_unique<State>()) {
  state_->out = std::move(out);
  state_->width = width;
  state_->height = height;
  if (width <= 0 || height <= 0) {
    state_->error = "a picture needs at least one row and one column";
    return;
  }
  if (height > kPngMostRows) {
    state_->error = "a picture of " + std::to_string(height) + " rows, more than PNG readers take (" +
                    std::to_string(kPngMostRows) + ")";
    return;
  }
  // libpng keeps the address of `error`, which stays valid because State lives on the heap until
  // the destructor has run.
  state_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state_->error, OnError, OnWarning);
  if (state_->png != nullptr) state_->info = png_create_info_struct(state_->png);
  if (state_->info == nullptr) state_->error = "libpng could not start";
}

PngRowEncoder::~PngRowEncoder() {
  if (state_->png != nullptr) png_destroy_write_struct(&state_->png, state_->info ? &state_->info : nullptr);
}

Result PngRowEncoder::Rows(std::span<const std::uint8_t> rgb) {
  State& s = *state_;
  // Must come before the division: a width of 0 has already recorded an error, so the stride below
  // is not 0 when it divides.
  if (!s.error.empty()) return Failure{s.error};
  const std::size_t stride = static_cast<std::size_t>(s.width) * 3;
  if (rgb.size() % stride != 0 || rgb.size() / stride > static_cast<std::size_t>(s.height - s.rowsGiven))
    return Failure{"the picture's pixels do not fill its size"};
  // Nothing below owns a C++ object whose destructor a longjmp would skip.
  if (setjmp(png_jmpbuf(s.png))) return Failure{s.error};
  // The jump target is set anew in each call, since a jump into a call that has returned is
  // undefined.
  if (!s.started) {
    png_set_write_fn(s.png, &s.out, Append, Flush);
    png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(s.width), static_cast<png_uint_32>(s.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(s.png, s.info);
    s.started = true;
  }
  for (std::size_t at = 0; at < rgb.size(); at += stride) {
    png_write_row(s.png, rgb.data() + at);
    ++s.rowsGiven;
  }
  return {};
}

Result PngRowEncoder::Finish() {
  State& s = *state_;
  // The height is at least 1 when no error is recorded, so a full count also means that the header
  // has been written.
  if (s.error.empty() && s.rowsGiven != s.height) s.error = "the picture's pixels do not fill its size";
  if (!s.error.empty()) return Failure{s.error};
  if (setjmp(png_jmpbuf(s.png))) return Failure{s.error};
  png_write_end(s.png, s.info);
  return {};
}

Expected<std::vector<std::uint8_t>> EncodePng(int width, int height, std::span<const std::uint8_t> rgb) {
  if (width < 0 || height < 0 || rgb.size() != static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height))
    return Failure{"the picture's pixels do not fill its size"};
  std::vector<std::uint8_t> bytes;
  PngRowEncoder encoder(width, height, [&bytes](std::span<const std::uint8_t> piece) {
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    return true;
  });
  const Result rows = encoder.Rows(rgb);
  if (!rows.ok()) return Failure{rows.error()};
  const Result end = encoder.Finish();
  if (!end.ok()) return Failure{end.error()};
  return bytes;
}

}  // namespace tintmill
