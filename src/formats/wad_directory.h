// The directory of an IWAD or PWAD, read from a byte source a bounded piece at a time, so
// that a WAD of any size is walked in little memory and a damaged one is refused with a
// clear message instead of read past its end.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/result.h"

namespace tintmill {

// One directory entry as the file gives it; the lump is not checked against the file.
struct WadEntry {
  std::int32_t Offset = 0;
  std::int32_t Size = 0;
  std::array<std::uint8_t, 8> Name{};  // ends at its first zero byte, if any
};

class WadDirectory {
 public:
  // Checks the header ("IWAD" or "PWAD"), and that the directory lies inside the source and
  // holds no more lumps than any WAD made. A failure's message is "NAME: what is wrong".
  static Expected<WadDirectory> Open(std::string_view name, ByteSource& source);

  bool Iwad() const { return iwad_; }
  std::int32_t LumpCount() const { return lumps_; }

  // Gives every entry, in the directory's order, to `visit`.
  Result Walk(const std::function<void(const WadEntry&)>& visit) const;

  // The last entry of that name (an upper-case name of up to 8 characters), which is the one
  // the game uses; names compare without regard to case. Nothing when there is none.
  Expected<std::optional<WadEntry>> FindLast(std::string_view lumpName) const;

  // Whether the entry's lump lies inside the source (and has no negative offset or size).
  bool LiesInside(const WadEntry& entry) const;

  // The first `length` bytes of the entry's lump; refused unless it LiesInside and is at
  // least that long.
  Expected<std::vector<std::uint8_t>> Read(const WadEntry& entry, std::uint64_t length) const;

 private:
  WadDirectory(std::string name, ByteSource& source) : name_(std::move(name)), source_(&source) {}

  std::string name_;
  ByteSource* source_;
  bool iwad_ = false;
  std::int32_t lumps_ = 0;
  std::int32_t directory_ = 0;
};

// Whether an entry's name is `upperName` (up to 8 characters), without regard to case.
bool WadNameIs(const WadEntry& entry, std::string_view upperName);

}  // namespace tintmill
