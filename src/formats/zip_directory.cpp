/*
 * Reads a zip archive from its end: Open finds the end record, or its ZIP64 form, and learns where
 * the directory lies; Walk turns the directory's records into entries; Locate follows an entry to
 * its local header and data; Unpack copies or inflates that data and checks the CRC. Offsets and
 * lengths taken from the file are checked against its size before they are used for a read.
 * Deflate and ZipCrc work on bytes in memory, and Deflate's raw stream is the form Unpack
 * inflates.
 */
#include "formats/zip_directory.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

#include "formats/little_endian.h"

namespace tintmill {
namespace {

constexpr std::uint32_t kDescriptorSignature = 0x08074b50;
constexpr std::uint64_t kEndSize = 22;
constexpr std::uint64_t kLocator64Size = 20;
constexpr std::uint64_t kEnd64Size = 56;
constexpr std::uint64_t kRecordSize = 46;
constexpr std::uint64_t kLocalSize = 30;
constexpr std::uint64_t kLargestComment = 0xFFFF;
constexpr std::uint64_t kReadPiece = 1 << 20;

Failure Failed(const std::string& name, const std::string& problem) { return Failure{name + ": " + problem}; }

// Whether `length` bytes from `offset` lie inside `size`.
bool Inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  // Written as a subtraction after the first test, since offset + length could overflow with
  // values from a damaged file.
  return offset <= size && length <= size - offset;
}

// The ZIP64 extra field's values replace the record's fields that are all ones, in order.
bool ReadZip64(std::span<const std::uint8_t> extra, std::uint64_t recordExtraAt, ZipEntry& entry, bool wantSize,
               bool wantCompressed, bool wantOffset) {
  for (std::size_t at = 0; at + 4 <= extra.size();) {
    const std::uint16_t id = Le16(extra, at);
    const std::uint16_t length = Le16(extra, at + 2);
    if (at + 4 + length > extra.size()) return false;
    if (id == kZip64Extra) {
      entry.Zip64At = static_cast<std::uint32_t>(recordExtraAt + at);
      std::size_t field = at + 4;
      const std::size_t end = field + length;
      const auto take = [&](std::uint64_t& value) {
        if (field + 8 > end) return false;
        value = Le64(extra, field);
        field += 8;
        return true;
      };
      // The values carry no tags, and one is expected only if its field in the record was all
      // ones, so the order of these steps matters. When just the offset is wanted, it is the first
      // 8 bytes, right after the 4-byte field header.
      if (wantSize && !take(entry.Size)) return false;
      if (wantCompressed && !take(entry.CompressedSize)) return false;
      entry.Zip64OffsetAt = static_cast<std::uint32_t>(recordExtraAt + field);
      entry.Zip64Offset = wantOffset;
      return !wantOffset || take(entry.LocalOffset);
    }
    at += 4 + length;
  }
  // Without a ZIP64 field the record is good only if it asked for nothing.
  return !wantSize && !wantCompressed && !wantOffset;
}

}  // namespace

Expected<ZipDirectory> ZipDirectory::Open(std::string_view name, ByteSource& source) {
  ZipDirectory zip{std::string(name), source};
  const std::uint64_t size = source.Size();
  const std::string notZip = "not a PK3 (no zip directory at its end)";
  if (size < kEndSize) return Failed(zip.name_, notZip);
  // The end record is the last 22 bytes but for a comment of up to 65535.
  const std::uint64_t tailSize = std::min(size, kEndSize + kLargestComment);
  const auto tail = source.Read(size - tailSize, tailSize);
  if (!tail) return Failed(zip.name_, "could not be read: " + source.error());
  std::optional<std::uint64_t> endAt;  // in tail
  // Runs backwards from the last place a 22-byte record fits, down to 0; the decrement sits in the
  // condition because the index is unsigned. A record whose comment ends exactly at the end of the
  // file wins at once. Otherwise the candidate nearest the end is remembered while the search goes
  // on, as the signature can also turn up inside a comment.
  for (std::uint64_t at = tailSize - kEndSize + 1; at-- > 0;) {
    if (Le32(*tail, at) != kZipEndSignature) continue;
    if (at + kEndSize + Le16(*tail, at + 20) == tailSize) {
      endAt = at;
      break;
    }
    if (!endAt && at + kEndSize + Le16(*tail, at + 20) <= tailSize) endAt = at;  // bytes after the comment
  }
  if (!endAt) return Failed(zip.name_, notZip);
  const std::span<const std::uint8_t> end(tail->data() + *endAt, kEndSize);
  const std::uint64_t endOffset = size - tailSize + *endAt;
  zip.comment_.assign(tail->begin() + static_cast<std::ptrdiff_t>(*endAt + kEndSize),
                      tail->begin() + static_cast<std::ptrdiff_t>(*endAt + kEndSize + Le16(end, 20)));
  if (Le16(end, 4) != 0 || Le16(end, 6) != 0 || Le16(end, 8) != Le16(end, 10))
    return Failed(zip.name_, "a zip archive split over several disks, which is not read");
  zip.entries_ = Le16(end, 10);
  zip.directorySize_ = Le32(end, 12);
  zip.directory_ = Le32(end, 16);
  std::uint64_t directoryEnd = endOffset;

  if (endOffset >= kLocator64Size) {
    // A ZIP64 locator, if there is one, stands directly before the end record. The record it
    // points to then replaces the 16-bit and 32-bit values taken above.
    const auto locator = source.Read(endOffset - kLocator64Size, kLocator64Size);
    if (!locator) return Failed(zip.name_, "could not be read: " + source.error());
    if (Le32(*locator, 0) == kZipLocator64Signature) {
      const std::uint64_t end64At = Le64(*locator, 8);
      const auto end64 = Inside(end64At, kEnd64Size, endOffset) ? source.Read(end64At, kEnd64Size) : std::nullopt;
      if (!end64 || Le32(*end64, 0) != kZipEnd64Signature)
        return Failed(zip.name_, "damaged zip archive: its ZIP64 end record lies outside the file");
      if (Le32(*end64, 16) != 0 || Le32(*end64, 20) != 0 || Le64(*end64, 24) != Le64(*end64, 32))
        return Failed(zip.name_, "a zip archive split over several disks, which is not read");
      zip.entries_ = Le64(*end64, 32);
      zip.directorySize_ = Le64(*end64, 40);
      zip.directory_ = Le64(*end64, 48);
      directoryEnd = end64At;
    }
  }
  // A record takes at least 46 bytes, so a directory of 920 bytes can hold 20 entries at most.
  // This also bounds the loop in Walk.
  if (!Inside(zip.directory_, zip.directorySize_, directoryEnd) || zip.entries_ > zip.directorySize_ / kRecordSize)
    return Failed(zip.name_, "damaged zip archive: its directory of " + std::to_string(zip.entries_) +
                                 " entries lies outside the file");
  return zip;
}

// Goes record by record: the fixed 46 bytes give the lengths of name, extra field and comment, and
// these give the place of the next record. A failure from visit ends the walk and is returned as
// it is.
Result ZipDirectory::Walk(const std::function<Result(const ZipEntry&)>& visit) const {
  const std::uint64_t directoryEnd = directory_ + directorySize_;
  std::uint64_t at = directory_;
  for (std::uint64_t index = 0; index < entries_; ++index) {
    const auto damaged = [&] {
      return Failed(name_, "damaged zip archive: directory entry " + std::to_string(index) + " is broken");
    };
    if (!Inside(at, kRecordSize, directoryEnd)) return damaged();
    const auto fixed = source_->Read(at, kRecordSize);
    if (!fixed) return Failed(name_, "could not be read: " + source_->error());
    if (Le32(*fixed, 0) != kZipRecordSignature) return damaged();
    const std::uint64_t variable = std::uint64_t{Le16(*fixed, 28)} + Le16(*fixed, 30) + Le16(*fixed, 32);
    if (!Inside(at + kRecordSize, variable, directoryEnd)) return damaged();
    const auto rest = source_->Read(at + kRecordSize, variable);
    if (!rest) return Failed(name_, "could not be read: " + source_->error());

    ZipEntry entry;
    entry.Flags = Le16(*fixed, 8);
    entry.Method = Le16(*fixed, 10);
    entry.Time = Le16(*fixed, 12);
    entry.Date = Le16(*fixed, 14);
    entry.Crc = Le32(*fixed, 16);
    entry.CompressedSize = Le32(*fixed, 20);
    entry.Size = Le32(*fixed, 24);
    entry.LocalOffset = Le32(*fixed, 42);
    entry.RecordOffset = at;
    entry.RecordSize = static_cast<std::uint32_t>(kRecordSize + variable);
    const std::uint16_t nameLength = Le16(*fixed, 28);
    entry.Path.assign(rest->begin(), rest->begin() + nameLength);
    const std::span<const std::uint8_t> extra(rest->data() + nameLength, Le16(*fixed, 30));
    // The three flags are worked out before the call, so they still tell which fields were all
    // ones once ReadZip64 overwrites them.
    if (!ReadZip64(extra, kRecordSize + nameLength, entry, entry.Size == kZipInExtra,
                   entry.CompressedSize == kZipInExtra, entry.LocalOffset == kZipInExtra))
      return damaged();
    const Result visited = visit(entry);
    if (!visited.ok()) return visited;
    at += kRecordSize + variable;
  }
  return {};
}

Expected<ZipData> ZipDirectory::Locate(const ZipEntry& entry) const {
  const std::uint64_t size = source_->Size();
  const std::string outside = "damaged zip archive: entry " + entry.Path + " lies outside the file";
  if (!Inside(entry.LocalOffset, kLocalSize, size)) return Failed(name_, outside);
  const auto local = source_->Read(entry.LocalOffset, kLocalSize);
  if (!local) return Failed(name_, "could not be read: " + source_->error());
  if (Le32(*local, 0) != kZipLocalSignature)
    return Failed(name_, "damaged zip archive: entry " + entry.Path + " has no local header where it should");
  ZipData data;
  // The local header has its own name and extra lengths, which may differ from the directory's, so
  // the start of the data cannot be worked out from the entry alone.
  data.DataOffset = entry.LocalOffset + kLocalSize + Le16(*local, 26) + Le16(*local, 28);
  if (!Inside(data.DataOffset, entry.CompressedSize, size)) return Failed(name_, outside);
  std::uint64_t end = data.DataOffset + entry.CompressedSize;
  if (entry.Flags & 0x0008) {
    // A data descriptor: an optional signature, the CRC, and both sizes (64-bit in ZIP64).
    const bool wide = entry.CompressedSize >= 0xFFFFFFFF || entry.Size >= 0xFFFFFFFF || entry.Zip64Offset;
    // The CRC and two sizes take 12 bytes, or 20 with 64-bit sizes, and 4 more when the signature
    // is there.
    std::uint64_t length = 4 + (wide ? 16 : 8);
    if (!Inside(end, 4, size)) return Failed(name_, outside);
    const auto first = source_->Read(end, 4);
    if (!first) return Failed(name_, "could not be read: " + source_->error());
    if (Le32(*first, 0) == kDescriptorSignature) length += 4;
    if (!Inside(end, length, size)) return Failed(name_, outside);
    end += length;
  }
  data.StoredSize = end - entry.LocalOffset;
  return data;
}

// Bit 0 of the flags marks encryption, which rules an entry out whatever its method.
bool ZipDirectory::Unpackable(const ZipEntry& entry) {
  return (entry.Flags & 0x0001) == 0 && (entry.Method == kZipStored || entry.Method == kZipDeflated);
}

Expected<std::vector<std::uint8_t>> ZipDirectory::Unpack(const ZipEntry& entry) const {
  if (!Unpackable(entry))
    return Failed(name_, "entry " + entry.Path + " is encrypted or packed in a way this program does not unpack");
  const auto data = Locate(entry);
  if (!data.ok()) return Failure{data.error()};
  const auto damaged = [&] { return Failed(name_, "damaged zip archive: entry " + entry.Path + " does not unpack"); };
  // Deflate packs at most about 1032 to 1: a larger size is a lie, never room to make.
  constexpr std::uint64_t kMostDeflated = 1032;
  // For 10 deflated bytes a size of up to 11351 passes, as the division rounds down to 10; 11352
  // is refused. Multiplying CompressedSize instead could overflow.
  if (entry.Size > std::numeric_limits<std::size_t>::max() / 2 ||
      (entry.Method == kZipDeflated && entry.Size / kMostDeflated > entry.CompressedSize))
    return damaged();
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(entry.Size));
  if (entry.Method == kZipStored) {
    if (entry.CompressedSize != entry.Size) return damaged();
    for (std::uint64_t done = 0; done < entry.Size;) {
      const std::uint64_t piece = std::min(kReadPiece, entry.Size - done);
      const auto read = source_->Read(data->DataOffset + done, piece);
      if (!read) return Failed(name_, "could not be read: " + source_->error());
      std::copy(read->begin(), read->end(), bytes.begin() + static_cast<std::ptrdiff_t>(done));
      done += piece;
    }
  } else {
    z_stream stream{};
    // Negative window bits mean raw deflate, without zlib's header and checksum, as zip entries
    // hold it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return damaged();
    std::uint8_t none = 0;  // inflate wants somewhere to write even when nothing is to be written
    stream.next_out = bytes.empty() ? &none : bytes.data();
    int status = Z_OK;
    std::uint64_t done = 0;
    std::uint64_t written = 0;
    std::vector<std::uint8_t> input;
    while (status == Z_OK) {
      // New input is read once inflate has used up the last piece. That piece has to stay in input
      // for as long as next_in points into it.
      if (stream.avail_in == 0 && done < entry.CompressedSize) {
        const std::uint64_t piece = std::min(kReadPiece, entry.CompressedSize - done);
        auto read = source_->Read(data->DataOffset + done, piece);
        if (!read) {
          inflateEnd(&stream);
          return Failed(name_, "could not be read: " + source_->error());
        }
        input = std::move(*read);
        stream.next_in = input.data();
        stream.avail_in = static_cast<uInt>(input.size());
        done += piece;
      }
      // Never more output room than the entry says it holds, a piece at a time.
      const std::uint64_t room = std::min<std::uint64_t>(entry.Size - written, kReadPiece);
      // next_out is set once and inflate moves it on through bytes; avail_out is set afresh each
      // round and keeps the output inside the vector.
      stream.avail_out = static_cast<uInt>(room);
      // Noted before the call, which changes avail_in.
      const bool noInput = stream.avail_in == 0;
      status = inflate(&stream, Z_NO_FLUSH);
      written += room - stream.avail_out;
      if (status == Z_BUF_ERROR && (noInput || room == 0)) break;  // out of input, or more than its size
      if (status == Z_BUF_ERROR) status = Z_OK;
    }
    inflateEnd(&stream);
    // A stream that ends early, does not end, or holds more than entry.Size bytes fails here.
    if (status != Z_STREAM_END || written != entry.Size) return damaged();
  }
  if (ZipCrc(bytes) != entry.Crc)
    return Failed(name_, "damaged zip archive: entry " + entry.Path + " fails its CRC check");
  return bytes;
}

// Feeds zlib in pieces because its length parameter is a uInt, carrying the running CRC along, so
// the result equals one call over the whole. No bytes give 0.
std::uint32_t ZipCrc(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0, nullptr, 0);
  for (std::size_t at = 0; at < bytes.size(); at += kReadPiece) {
    const std::size_t piece = std::min<std::size_t>(kReadPiece, bytes.size() - at);
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(piece));
  }
  return static_cast<std::uint32_t>(crc);
}

// Packs at the highest level into a raw stream. Each round tops up the input if it is used up and
// appends what deflate put in the 64 KiB buffer, until the stream ends.
std::vector<std::uint8_t> Deflate(std::span<const std::uint8_t> bytes) {
  z_stream stream{};
  if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  std::vector<std::uint8_t> out;
  std::uint8_t piece[1 << 16];
  std::size_t given = 0;
  int status = Z_OK;
  while (status != Z_STREAM_END) {
    if (stream.avail_in == 0 && given < bytes.size()) {
      const std::size_t length = std::min<std::size_t>(kReadPiece, bytes.size() - given);
      // zlib's next_in is not const by default, though deflate leaves the input unchanged.
      stream.next_in = const_cast<Bytef*>(bytes.data() + given);
      stream.avail_in = static_cast<uInt>(length);
      given += length;
    }
    stream.next_out = piece;
    stream.avail_out = sizeof piece;
    // Z_FINISH is given once the last piece has been handed over; empty input gets it on the first
    // call and still makes a complete stream.
    status = deflate(&stream, given == bytes.size() ? Z_FINISH : Z_NO_FLUSH);
    out.insert(out.end(), piece, piece + (sizeof piece - stream.avail_out));
  }
  deflateEnd(&stream);
  return out;
}

}  // namespace tintmill
