#include "formats/doom_graphics.h"

#include <vector>

#include "formats/little_endian.h"

namespace tintmill {
namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::uint8_t kColumnEnd = 0xFF;
constexpr std::size_t kPostFrame = 4;  // top row, length, and the pads before and after the pixels

int Int16(const std::uint8_t* p) { return static_cast<std::int16_t>(Le16({p, 2}, 0)); }

std::size_t Uint32(const std::uint8_t* p) { return Le32({p, 4}, 0); }

// The picture's columns as the header and offsets give them, each checked to end inside
// the lump. `ordered`: every column starts at or after the end of the one before, so no
// two columns share a byte and the pixels can be translated in place column by column.
struct Layout {
  int width = 0;
  bool ordered = true;
};

std::string Column(int x) { return "column " + std::to_string(x); }

// Walks one column from `start`, calling post(first pixel, length) for each post. Gives
// the offset after its end marker, or nothing when a post runs past the end of the lump.
template <typename Post>
std::optional<std::size_t> WalkColumn(std::span<const std::uint8_t> lump, std::size_t start, Post post) {
  std::size_t at = start;
  while (at < lump.size()) {
    if (lump[at] == kColumnEnd) return at + 1;
    if (lump.size() - at < kPostFrame) return std::nullopt;
    const std::size_t length = lump[at + 1];
    if (lump.size() - at - kPostFrame < length) return std::nullopt;
    post(at + 3, length);
    at += kPostFrame + length;
  }
  return std::nullopt;
}

std::optional<std::string> CheckLayout(std::span<const std::uint8_t> lump, Layout& layout) {
  if (lump.size() < kHeaderBytes) return "shorter than a picture's header";
  const int width = Int16(lump.data());
  const int height = Int16(lump.data() + 2);
  if (width <= 0 || height <= 0)
    return "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
  const std::size_t dataStart = kHeaderBytes + 4 * static_cast<std::size_t>(width);
  if (dataStart > lump.size()) return "its " + std::to_string(width) + " column offsets run past the end of the lump";
  std::size_t previousEnd = dataStart;
  for (int x = 0; x < width; ++x) {
    const std::size_t start = Uint32(lump.data() + kHeaderBytes + 4 * static_cast<std::size_t>(x));
    if (start < dataStart || start >= lump.size()) return Column(x) + " starts outside the lump's column data";
    const auto end = WalkColumn(lump, start, [](std::size_t, std::size_t) {});
    if (!end) return Column(x) + " runs past the end of the lump";
    if (start < previousEnd) layout.ordered = false;
    previousEnd = *end;
  }
  layout.width = width;
  return std::nullopt;
}

std::size_t ColumnStart(std::span<const std::uint8_t> lump, int x) {
  return Uint32(lump.data() + kHeaderBytes + 4 * static_cast<std::size_t>(x));
}

// Columns that overlap (shared by several offsets, or stored inside one another): each
// byte is marked as a pixel or as part of a post's frame; a byte that is both would make
// the translation change a frame, so such a picture is refused. Gives the pixels' marks.
enum Role : std::uint8_t { kUnseen = 0, kPixel = 1, kFrame = 2 };

std::optional<std::string> MarkRoles(std::span<const std::uint8_t> lump, int width, std::vector<std::uint8_t>& roles) {
  roles.assign(lump.size(), kUnseen);
  bool clash = false;
  const auto mark = [&](std::size_t at, Role role) {
    clash |= (roles[at] | role) == (kPixel | kFrame);
    roles[at] |= role;
  };
  for (int x = 0; x < width; ++x) {
    const std::size_t start = ColumnStart(lump, x);
    const auto end = WalkColumn(lump, start, [&](std::size_t first, std::size_t length) {
      for (std::size_t k = first - 3; k < first; ++k) mark(k, kFrame);
      for (std::size_t k = first; k < first + length; ++k) mark(k, kPixel);
      mark(first + length, kFrame);
    });
    mark(*end - 1, kFrame);
    if (clash) return Column(x) + " reads another column's post frame as pixels";
  }
  return std::nullopt;
}

}  // namespace

void TranslatePixels(std::span<std::uint8_t> pixels, const ColourMap& table) {
  std::uint8_t* p = pixels.data();
  const std::size_t n = pixels.size();
  std::size_t k = 0;
  for (; k + 4 <= n; k += 4) {
    const std::uint8_t a = table[p[k]], b = table[p[k + 1]], c = table[p[k + 2]], d = table[p[k + 3]];
    p[k] = a;
    p[k + 1] = b;
    p[k + 2] = c;
    p[k + 3] = d;
  }
  for (; k < n; ++k) p[k] = table[p[k]];
}

std::optional<std::string> PictureFault(std::span<const std::uint8_t> lump) {
  Layout layout;
  if (auto fault = CheckLayout(lump, layout)) return fault;
  if (layout.ordered) return std::nullopt;
  std::vector<std::uint8_t> roles;
  return MarkRoles(lump, layout.width, roles);
}

std::optional<std::string> TranslatePicture(std::span<std::uint8_t> lump, const ColourMap& table) {
  Layout layout;
  if (auto fault = CheckLayout(lump, layout)) return fault;
  if (layout.ordered) {
    for (int x = 0; x < layout.width; ++x) {
      WalkColumn(lump, ColumnStart(lump, x),
                 [&](std::size_t first, std::size_t length) { TranslatePixels(lump.subspan(first, length), table); });
    }
    return std::nullopt;
  }
  std::vector<std::uint8_t> roles;
  if (auto fault = MarkRoles(lump, layout.width, roles)) return fault;
  for (std::size_t k = 0; k < lump.size(); ++k) {
    if (roles[k] == kPixel) lump[k] = table[lump[k]];
  }
  return std::nullopt;
}

}  // namespace tintmill
