// Little-endian numbers, as every format here stores them (WAD, ZIP, DOOM's pictures, BMP):
// read from bytes, appended to an output, or set in place. The caller checks the bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tintmill {

inline std::uint16_t Le16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
inline std::uint32_t Le32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(Le16(b, at)) | (static_cast<std::uint32_t>(Le16(b, at + 2)) << 16);
}
inline std::uint64_t Le64(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint64_t>(Le32(b, at)) | (static_cast<std::uint64_t>(Le32(b, at + 4)) << 32);
}

// The low `bytes` bytes of `value`, lowest first.
inline void PutLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void PutLe16(std::vector<std::uint8_t>& out, std::uint64_t value) { PutLe(out, value, 2); }
inline void PutLe32(std::vector<std::uint8_t>& out, std::uint64_t value) { PutLe(out, value, 4); }
inline void PutLe64(std::vector<std::uint8_t>& out, std::uint64_t value) { PutLe(out, value, 8); }

inline void SetLe(std::span<std::uint8_t> out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace tintmill
