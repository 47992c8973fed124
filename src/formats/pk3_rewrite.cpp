/*
 * Turns an existing zip archive into a new one in two stages. Plan walks the old directory, asks
 * the editor about each entry and records the outcome as an ordered list whose items refer by
 * number to the edits and the added files. Write goes through that list twice: first for the local
 * headers and data, noting where each entry starts, then for the central records, which need those
 * offsets. The output only goes forwards, so an entry packed here has its sizes and CRC worked out
 * before its header is written.
 */
#include "formats/pk3_rewrite.h"

#include <algorithm>

#include "formats/little_endian.h"

namespace tintmill {
namespace {

constexpr std::uint64_t kCopyPiece = 1 << 20;
constexpr std::uint16_t kDate1994 = (14 << 9) | (1 << 5) | 1;  // 1 January 1994, MS-DOS form
constexpr std::uint16_t kMadeByDos20 = 20;

void PutBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}
void PutText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

// Lets the editor unpack the current entry on demand, so that planning does not unpack entries the
// editor has no interest in. It holds only references, so it must not be used after the editor's
// call returns.
class EntryReader final : public Pk3EntryReader {
 public:
  EntryReader(const ZipDirectory& zip, const ZipEntry& entry) : zip_(zip), entry_(entry) {}
  Expected<std::vector<std::uint8_t>> ReadAll() override { return zip_.Unpack(entry_); }

 private:
  const ZipDirectory& zip_;
  const ZipEntry& entry_;
};

// An entry this rewrite packs itself: how its records describe it.
struct Packed {
  std::string Path;
  std::uint16_t Flags = 0, Method = kZipDeflated, Time = 0, Date = kDate1994;
  std::uint32_t Crc = 0;
  std::uint64_t CompressedSize = 0, Size = 0, Offset = 0;
  std::uint16_t MadeBy = kMadeByDos20, Internal = 0;
  std::uint32_t External = 0;
  std::vector<std::uint8_t> Comment;
};

// The fields a local header and a central record share, from the flags to the name's length.
void PutSharedFields(std::vector<std::uint8_t>& out, const Packed& packed) {
  PutLe16(out, packed.Flags);
  PutLe16(out, packed.Method);
  PutLe16(out, packed.Time);
  PutLe16(out, packed.Date);
  PutLe32(out, packed.Crc);
  PutLe32(out, packed.CompressedSize);
  PutLe32(out, packed.Size);
  PutLe16(out, packed.Path.size());
}

std::vector<std::uint8_t> LocalHeader(const Packed& packed) {
  std::vector<std::uint8_t> header;
  PutLe32(header, kZipLocalSignature);
  PutLe16(header, packed.Method == kZipStored ? 10 : 20);
  PutSharedFields(header, packed);
  PutLe16(header, 0);
  PutText(header, packed.Path);
  return header;
}

// ZIP 4.5, the version that reads ZIP64 fields.
constexpr std::uint16_t kZip64Version = 45;

// Builds the whole record for an entry packed here; kept entries go through MoveRecord instead.
// The zip format fixes the order: 46 bytes of fields, then the name, the extra field and the
// comment, whose lengths must match those given in the fields.
std::vector<std::uint8_t> CentralRecord(const Packed& packed) {
  const bool wide = packed.Offset >= kZipInExtra;  // the offset in a ZIP64 extra field
  std::vector<std::uint8_t> record;
  PutLe32(record, kZipRecordSignature);
  PutLe16(record, packed.MadeBy);
  PutLe16(record, wide ? kZip64Version : packed.Method == kZipStored ? 10 : 20);
  PutSharedFields(record, packed);
  // The extra field's 12 bytes: a 2-byte id, a 2-byte length of 8 and the 8-byte offset.
  PutLe16(record, wide ? 12 : 0);
  PutLe16(record, packed.Comment.size());
  PutLe16(record, 0);
  PutLe16(record, packed.Internal);
  PutLe32(record, packed.External);
  PutLe32(record, std::min<std::uint64_t>(packed.Offset, kZipInExtra));
  PutText(record, packed.Path);
  if (wide) {
    PutLe16(record, kZip64Extra);
    PutLe16(record, 8);
    PutLe64(record, packed.Offset);
  }
  PutBytes(record, packed.Comment);
  return record;
}

// A kept central record with its entry's new offset: in place, or past 4 GiB in the record's
// ZIP64 extra field (made, or given the offset, where the record has none).
bool MoveRecord(std::vector<std::uint8_t>& record, const ZipEntry& entry, std::uint64_t offset) {
  // The offset already lives in the extra field, so it is overwritten there even when the new one
  // would fit in 32 bits; the record keeps its size.
  if (entry.Zip64Offset) {
    SetLe(record, entry.Zip64OffsetAt, offset, 8);
    return true;
  }
  if (offset < kZipInExtra) {
    SetLe(record, 42, offset, 4);
    return true;
  }
  const std::size_t extraLength = Le16(record, 30);
  // An existing ZIP64 field gains only the 8-byte offset, while a new one also needs 4 bytes for
  // its id and length. The record gives the length of its extra fields in 16 bits, so growth past
  // 0xFFFF is refused before anything in the record is changed.
  const std::size_t grows = entry.Zip64At != 0 ? 8 : 12;
  if (extraLength + grows > 0xFFFF) return false;
  std::vector<std::uint8_t> field;
  if (entry.Zip64At == 0) {
    PutLe16(field, kZip64Extra);
    PutLe16(field, 8);
  } else {
    SetLe(record, entry.Zip64At + 2, Le16(record, entry.Zip64At + 2) + 8, 2);
  }
  PutLe64(field, offset);
  // With no ZIP64 field yet, the new one goes after the last extra field and before the comment: a
  // name of 11 bytes and 4 bytes of extra fields give 46 + 11 + 4 = 61.
  const std::size_t at = entry.Zip64At != 0 ? entry.Zip64OffsetAt : 46 + Le16(record, 28) + extraLength;
  record.insert(record.begin() + static_cast<std::ptrdiff_t>(at), field.begin(), field.end());
  SetLe(record, 30, extraLength + grows, 2);
  // Marks the 32-bit offset as overridden; without this a reader would not look for the offset in
  // the extra field.
  SetLe(record, 42, kZipInExtra, 4);
  SetLe(record, 6, std::max(Le16(record, 6), kZip64Version), 2);
  return true;
}

}  // namespace

Expected<Pk3Rewrite> Pk3Rewrite::Plan(std::string_view name, ByteSource& source, const Pk3Editor& editor,
                                      std::vector<PackedFile> appended) {
  auto zip = ZipDirectory::Open(name, source);
  if (!zip.ok()) return Failure{zip.error()};
  Pk3Rewrite rewrite{std::move(*zip), source};
  // The list holds indices, not pointers, since added_ may reallocate as it grows.
  const auto add = [&rewrite](PackedFile file) {
    Planned planned;
    planned.Added = static_cast<std::int32_t>(rewrite.added_.size());
    rewrite.added_.push_back(std::move(file));
    rewrite.entries_.push_back(std::move(planned));
  };
  std::size_t index = 0;
  const Result walked = rewrite.zip_.Walk([&](const ZipEntry& entry) -> Result {
    const auto data = rewrite.zip_.Locate(entry);
    if (!data.ok()) return Failure{data.error()};
    Pk3EntryInfo info;
    info.Path = entry.Path;
    info.Index = index++;
    info.Size = entry.Size;
    info.Folder = entry.Path.ends_with('/');
    info.Readable = ZipDirectory::Unpackable(entry);
    EntryReader reader(rewrite.zip_, entry);
    auto edit = editor(info, reader);
    if (!edit.ok()) return Failure{edit.error()};
    // Refused while planning, before Write has given the sink anything.
    if (edit->What == Pk3Edit::Kind::Transform && !info.Readable)
      return Failure{std::string(name) + ": entry " + entry.Path +
                     " is encrypted or packed in a way this program does not unpack"};
    // These come ahead of the entry itself, as the order of entries_ is the order of the new
    // archive.
    for (PackedFile& file : edit->Before) add(std::move(file));
    edit->Before.clear();
    Planned planned;
    planned.Entry = entry;
    planned.StoredSize = data->StoredSize;
    if (edit->What != Pk3Edit::Kind::Keep) {
      planned.Edit = static_cast<std::int32_t>(rewrite.edits_.size());
      rewrite.edits_.push_back(std::move(*edit));
    }
    rewrite.entries_.push_back(std::move(planned));
    return {};
  });
  if (!walked.ok()) return Failure{walked.error()};
  for (PackedFile& file : appended) add(std::move(file));
  return rewrite;
}

Result Pk3Rewrite::Write(const ByteSink& sink) const {
  const std::string& name = zip_.name();
  const Failure unwritten{"could not be written"};
  // About the new archive, which the writer of the file names.
  const Failure tooLarge{
      "the new archive needs ZIP64 fields where they cannot go (an entry of 4 GiB or more packed anew, or a record "
      "whose extra fields are full)"};
  const auto readFailure = [&] { return Failure{name + ": could not be read: " + source_->error()}; };
  std::uint64_t at = 0;
  // One slot per item of entries_, under the same index; a kept entry uses only its Offset, which
  // the second loop needs.
  std::vector<Packed> packed(entries_.size());  // for the entries packed here

  // Packs `bytes` as entry i, described by packed[i], and writes it.
  const auto pack = [&](std::size_t i, std::span<const std::uint8_t> bytes) -> Result {
    Packed& p = packed[i];
    p.Size = bytes.size();
    p.Crc = ZipCrc(bytes);
    std::vector<std::uint8_t> deflated;
    if (p.Method != kZipStored) deflated = Deflate(bytes);
    const std::span<const std::uint8_t> data = p.Method == kZipStored ? bytes : deflated;
    p.CompressedSize = data.size();
    p.Offset = at;
    // Checked before the header is built, because its size fields have 32 bits; nothing of this
    // entry has reached the sink yet.
    if (p.Size >= kZipInExtra || p.CompressedSize >= kZipInExtra) return tooLarge;
    const std::vector<std::uint8_t> header = LocalHeader(p);
    if (!sink(header) || !sink(data)) return unwritten;
    at += header.size() + data.size();
    return {};
  };

  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Planned& planned = entries_[i];
    if (planned.Added >= 0) {
      const PackedFile& file = added_[static_cast<std::size_t>(planned.Added)];
      packed[i].Path = file.Path;
      const Result written = pack(i, file.Data);
      if (!written.ok()) return written;
      continue;
    }
    const ZipEntry& entry = planned.Entry;
    if (planned.Edit < 0) {
      packed[i].Offset = at;
      // The stored bytes go out in pieces of at most 1 MiB: 2.5 MiB are copied as 1, 1 and 0.5.
      for (std::uint64_t done = 0; done < planned.StoredSize;) {
        const std::uint64_t piece = std::min(kCopyPiece, planned.StoredSize - done);
        const auto bytes = source_->Read(entry.LocalOffset + done, piece);
        if (!bytes) return readFailure();
        if (!sink(*bytes)) return unwritten;
        done += piece;
      }
      at += planned.StoredSize;
      continue;
    }
    // Replaced or transformed: its name, date and time, attributes and comment kept.
    const auto record = source_->Read(entry.RecordOffset, entry.RecordSize);
    if (!record) return readFailure();
    Packed& p = packed[i];
    p.Path = entry.Path;
    // Keeps only bit 11, which says that the name is UTF-8. The bits for encryption and for a data
    // descriptor must go, since pack writes unencrypted data whose sizes and CRC are already in
    // the header.
    p.Flags = entry.Flags & 0x0800;
    p.Method = entry.Method == kZipStored ? kZipStored : kZipDeflated;
    p.Time = entry.Time;
    p.Date = entry.Date;
    // The made-by field also names the system whose rules the external attributes follow, so the
    // two are carried over together.
    p.MadeBy = Le16(*record, 4);
    p.Internal = Le16(*record, 36);
    p.External = Le32(*record, 38);
    const std::size_t commentLength = Le16(*record, 32);
    // The comment is the last part of a central record, so it is taken from the end, whatever the
    // name and extra fields take up.
    p.Comment.assign(record->end() - static_cast<std::ptrdiff_t>(commentLength), record->end());
    const Pk3Edit& edit = edits_[static_cast<std::size_t>(planned.Edit)];
    Result written;
    if (edit.What == Pk3Edit::Kind::Replace) {
      written = pack(i, edit.Bytes);
    } else {
      auto bytes = zip_.Unpack(entry);
      if (!bytes.ok()) return Failure{bytes.error()};
      // The bytes are changed in place, and pack then works out the CRC and sizes from the result,
      // so Change must run first.
      const Result changed = edit.Change(*bytes);
      if (!changed.ok()) return changed;
      written = pack(i, *bytes);
    }
    if (!written.ok()) return written;
  }

  const std::uint64_t directory = at;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Planned& planned = entries_[i];
    std::vector<std::uint8_t> record;
    if (planned.Added >= 0 || planned.Edit >= 0) {
      record = CentralRecord(packed[i]);
    } else {
      auto old = source_->Read(planned.Entry.RecordOffset, planned.Entry.RecordSize);
      if (!old) return readFailure();
      record = std::move(*old);
      if (!MoveRecord(record, planned.Entry, packed[i].Offset)) return tooLarge;
    }
    if (!sink(record)) return unwritten;
    at += record.size();
  }
  const std::uint64_t directorySize = at - directory;
  const std::uint64_t count = entries_.size();
  std::vector<std::uint8_t> end;
  // The highest value of a field is itself the sign to look in the ZIP64 record, so reaching it is
  // enough: 65,535 entries need one, 65,534 do not.
  const bool wide = count >= 0xFFFF || directory >= kZipInExtra || directorySize >= kZipInExtra;
  if (wide) {
    PutLe32(end, kZipEnd64Signature);
    PutLe64(end, 44);  // the record's size after this field
    PutLe16(end, 45);  // made by: ZIP 4.5
    PutLe16(end, 45);  // needed
    PutLe32(end, 0);
    PutLe32(end, 0);
    PutLe64(end, count);
    PutLe64(end, count);
    PutLe64(end, directorySize);
    PutLe64(end, directory);
    PutLe32(end, kZipLocator64Signature);
    PutLe32(end, 0);
    // `at` has stopped at the end of the central directory, which is where the ZIP64 end record
    // begins; `end` is not counted in it.
    PutLe64(end, at);
    PutLe32(end, 1);
  }
  PutLe32(end, kZipEndSignature);
  PutLe16(end, 0);
  PutLe16(end, 0);
  PutLe16(end, std::min<std::uint64_t>(count, 0xFFFF));
  PutLe16(end, std::min<std::uint64_t>(count, 0xFFFF));
  PutLe32(end, std::min<std::uint64_t>(directorySize, kZipInExtra));
  PutLe32(end, std::min<std::uint64_t>(directory, kZipInExtra));
  PutLe16(end, zip_.Comment().size());
  PutBytes(end, zip_.Comment());
  if (!sink(end)) return unwritten;
  return {};
}

}  // namespace tintmill
