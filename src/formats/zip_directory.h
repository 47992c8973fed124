// The central directory of a PK3 (a zip archive), read from a byte source one record at a
// time, and the entries' data found, checked and unpacked. ZIP64 archives are read too.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/result.h"

namespace tintmill {

// The compression methods that this program unpacks and packs.
inline constexpr std::uint16_t kZipStored = 0;
inline constexpr std::uint16_t kZipDeflated = 8;

// The format's record signatures, its ZIP64 extra field's id, and the 32-bit value that
// says a size or offset is in that field instead.
inline constexpr std::uint32_t kZipEndSignature = 0x06054b50;
inline constexpr std::uint32_t kZipEnd64Signature = 0x06064b50;
inline constexpr std::uint32_t kZipLocator64Signature = 0x07064b50;
inline constexpr std::uint32_t kZipRecordSignature = 0x02014b50;
inline constexpr std::uint32_t kZipLocalSignature = 0x04034b50;
inline constexpr std::uint16_t kZip64Extra = 0x0001;
inline constexpr std::uint32_t kZipInExtra = 0xFFFFFFFF;

// One central-directory record, as the archive gives it (ZIP64 sizes and offsets resolved).
struct ZipEntry {
  std::string Path;         // inside the archive, '/' between folders; a folder ends with '/'
  std::uint16_t Flags = 0;  // bit 0: encrypted, bit 3: sizes follow the data, bit 11: UTF-8 name
  std::uint16_t Method = 0;
  std::uint16_t Time = 0, Date = 0;  // MS-DOS form
  std::uint32_t Crc = 0;
  std::uint64_t CompressedSize = 0;
  std::uint64_t Size = 0;           // unpacked
  std::uint64_t LocalOffset = 0;    // of its local header
  std::uint64_t RecordOffset = 0;   // of this central record
  std::uint32_t RecordSize = 0;     // the record's length: 46 bytes, name, extra field, comment
  bool Zip64Offset = false;         // the record gives LocalOffset in its ZIP64 extra field
  std::uint32_t Zip64OffsetAt = 0;  // where that offset is, or would go (after the sizes there)
  std::uint32_t Zip64At = 0;        // the record's ZIP64 extra field, or 0 for none; both from the record's start
};

// Where an entry's bytes lie, from its local header.
struct ZipData {
  std::uint64_t DataOffset = 0;  // the packed data
  std::uint64_t StoredSize = 0;  // local header, data and any data descriptor, from LocalOffset
};

class ZipDirectory {
 public:
  // Finds the end record, checks that the directory lies inside the source and that the
  // archive is not split over disks. A failure's message is "NAME: what is wrong".
  static Expected<ZipDirectory> Open(std::string_view name, ByteSource& source);

  std::uint64_t EntryCount() const { return entries_; }
  const std::vector<std::uint8_t>& Comment() const { return comment_; }

  // Gives every record, in the directory's order, to `visit`; stops at the first failure
  // (the visitor's own, or a damaged record).
  Result Walk(const std::function<Result(const ZipEntry&)>& visit) const;

  // The local header checked against the record and the data found inside the source.
  Expected<ZipData> Locate(const ZipEntry& entry) const;

  // Whether Unpack can give the entry's bytes: stored or deflated, not encrypted.
  static bool Unpackable(const ZipEntry& entry);

  // The entry's unpacked bytes, checked against its size and CRC.
  Expected<std::vector<std::uint8_t>> Unpack(const ZipEntry& entry) const;

  const std::string& name() const { return name_; }

 private:
  ZipDirectory(std::string name, ByteSource& source) : name_(std::move(name)), source_(&source) {}

  std::string name_;
  ByteSource* source_;
  std::uint64_t entries_ = 0;
  std::uint64_t directory_ = 0;  // offset
  std::uint64_t directorySize_ = 0;
  std::vector<std::uint8_t> comment_;
};

// `bytes` packed with deflate at level 9, raw as a zip entry holds it.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes);

// The CRC-32 a zip entry records.
std::uint32_t ZipCrc(std::span<const std::uint8_t> bytes);

}  // namespace tintmill
