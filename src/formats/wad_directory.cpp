/*
 * Opens a WAD by its 12-byte header and reads its directory from the source in batches, without
 * keeping the entries. Open checks the lump count and directory offset that Walk later uses
 * without further checks; FindLast is a Walk that remembers a match. Entries come out as the file
 * holds them, so Read tests a lump with LiesInside before it touches the source. The object keeps
 * a pointer to the source, which must outlive it.
 */
#include "formats/wad_directory.h"

#include <algorithm>
#include <cctype>

#include "formats/little_endian.h"

namespace tintmill {
namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kEntrySize = 16;
// The largest WADs made hold a few hundred thousand lumps; a count past this is damage.
constexpr std::int32_t kMaxLumps = 1 << 22;
constexpr std::int32_t kLumpsPerRead = 4096;

std::int32_t Int32At(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int32_t>(Le32(b, at)); }

Failure Failed(const std::string& name, const std::string& problem) { return Failure{name + ": " + problem}; }

}  // namespace

// Compares byte by byte, taking upperName as padded with zeros. "MAP01" matches the stored bytes
// "map01" plus zeros at the sixth step, where both are 0; bytes after the first zero do not count.
// A full eight-letter name runs through the loop, and the last line then rejects a longer
// upperName.
bool WadNameIs(const WadEntry& entry, std::string_view upperName) {
  for (std::size_t i = 0; i < entry.Name.size(); ++i) {
    const int c = std::toupper(entry.Name[i]);
    const int wanted = i < upperName.size() ? static_cast<unsigned char>(upperName[i]) : 0;
    if (c != wanted) return false;
    if (c == 0) return true;
  }
  return upperName.size() <= entry.Name.size();
}

Expected<WadDirectory> WadDirectory::Open(std::string_view name, ByteSource& source) {
  WadDirectory wad{std::string(name), source};
  const std::uint64_t size = source.Size();
  if (size < kHeaderSize) return Failed(wad.name_, "is " + std::to_string(size) + " bytes, too short for a WAD header");
  const auto header = source.Read(0, kHeaderSize);
  if (!header) return Failed(wad.name_, "could not be read: " + source.error());
  const bool wadMagic = ((*header)[1] == 'W' && (*header)[2] == 'A' && (*header)[3] == 'D') &&
                        ((*header)[0] == 'I' || (*header)[0] == 'P');
  if (!wadMagic) return Failed(wad.name_, "not a WAD file (no IWAD or PWAD header)");
  wad.iwad_ = (*header)[0] == 'I';

  wad.lumps_ = Int32At(*header, 4);
  wad.directory_ = Int32At(*header, 8);
  if (wad.lumps_ < 0 || wad.directory_ < 0)
    return Failed(wad.name_, "damaged WAD header (negative lump count or directory offset)");
  const std::uint64_t directoryBytes = static_cast<std::uint64_t>(wad.lumps_) * kEntrySize;
  // The offset is tested first, so the subtraction cannot wrap below zero.
  if (static_cast<std::uint64_t>(wad.directory_) > size ||
      directoryBytes > size - static_cast<std::uint64_t>(wad.directory_))
    return Failed(wad.name_, "damaged WAD: its directory of " + std::to_string(wad.lumps_) +
                                 " lumps lies outside the file");
  if (wad.lumps_ > kMaxLumps)
    return Failed(wad.name_, "damaged WAD: a directory of " + std::to_string(wad.lumps_) +
                                 " lumps, more than any WAD holds");
  return wad;
}

Result WadDirectory::Walk(const std::function<void(const WadEntry&)>& visit) const {
  for (std::int32_t first = 0; first < lumps_; first += kLumpsPerRead) {
    // The last batch may be shorter: 5000 lumps are read as 4096 and then 904.
    const std::int32_t count = std::min(kLumpsPerRead, lumps_ - first);
    const auto entries =
        source_->Read(static_cast<std::uint64_t>(directory_) + kEntrySize * static_cast<std::uint64_t>(first),
                      kEntrySize * static_cast<std::uint64_t>(count));
    if (!entries) return Failed(name_, "could not be read: " + source_->error());
    for (std::int32_t i = 0; i < count; ++i) {
      const std::size_t at = kEntrySize * static_cast<std::size_t>(i);
      WadEntry entry;
      entry.Offset = Int32At(*entries, at);
      entry.Size = Int32At(*entries, at + 4);
      std::copy_n(entries->begin() + static_cast<std::ptrdiff_t>(at + 8), entry.Name.size(), entry.Name.begin());
      visit(entry);
    }
  }
  return {};
}

Expected<std::optional<WadEntry>> WadDirectory::FindLast(std::string_view lumpName) const {
  std::optional<WadEntry> found;
  const Result walked = Walk([&](const WadEntry& entry) {
    // A later match overwrites an earlier one, so the walk has to run to the end.
    if (WadNameIs(entry, lumpName)) found = entry;
  });
  if (!walked.ok()) return Failure{walked.error()};
  return found;
}

bool WadDirectory::LiesInside(const WadEntry& entry) const {
  const std::uint64_t size = source_->Size();
  // The signs are tested first, because the casts would turn negative values into huge unsigned
  // numbers.
  return entry.Offset >= 0 && entry.Size >= 0 && static_cast<std::uint64_t>(entry.Offset) <= size &&
         static_cast<std::uint64_t>(entry.Size) <= size - static_cast<std::uint64_t>(entry.Offset);
}

Expected<std::vector<std::uint8_t>> WadDirectory::Read(const WadEntry& entry, std::uint64_t length) const {
  // A length below the entry's size reads just the start of the lump. LiesInside comes first, so
  // the cast of Size does not meet a negative number.
  if (!LiesInside(entry) || length > static_cast<std::uint64_t>(entry.Size))
    return Failed(name_, "damaged WAD: a lump lies outside the file");
  auto bytes = source_->Read(static_cast<std::uint64_t>(entry.Offset), length);
  if (!bytes) return Failed(name_, "could not be read: " + source_->error());
  return std::move(*bytes);
}

}  // namespace tintmill
