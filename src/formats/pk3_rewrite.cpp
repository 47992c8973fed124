#include "formats/pk3_rewrite.h"

#include <algorithm>

namespace tintmill {
namespace {

constexpr std::uint64_t kCopyPiece = 1 << 20;
constexpr std::uint32_t kAllOnes = 0xFFFFFFFF;
constexpr std::uint16_t kDate1994 = (14 << 9) | (1 << 5) | 1;  // 1 January 1994, MS-DOS form
constexpr std::uint16_t kMadeByDos20 = 20;

void Put16(std::vector<std::uint8_t>& out, std::uint64_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint64_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, (value >> 16) & 0xFFFF);
}
void Put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
  Put32(out, value & 0xFFFFFFFF);
  Put32(out, value >> 32);
}
void PutBytes(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}
void PutText(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}
void Set64(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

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

std::vector<std::uint8_t> LocalHeader(const Packed& packed) {
  std::vector<std::uint8_t> header;
  Put32(header, 0x04034b50);
  Put16(header, packed.Method == kZipStored ? 10 : 20);
  Put16(header, packed.Flags);
  Put16(header, packed.Method);
  Put16(header, packed.Time);
  Put16(header, packed.Date);
  Put32(header, packed.Crc);
  Put32(header, packed.CompressedSize);
  Put32(header, packed.Size);
  Put16(header, packed.Path.size());
  Put16(header, 0);
  PutText(header, packed.Path);
  return header;
}

// ZIP 4.5, the version that reads ZIP64 fields.
constexpr std::uint16_t kZip64Version = 45;
constexpr std::uint16_t kZip64Extra = 0x0001;

std::vector<std::uint8_t> CentralRecord(const Packed& packed) {
  const bool wide = packed.Offset >= kAllOnes;  // the offset in a ZIP64 extra field
  std::vector<std::uint8_t> record;
  Put32(record, 0x02014b50);
  Put16(record, packed.MadeBy);
  Put16(record, wide ? kZip64Version : packed.Method == kZipStored ? 10 : 20);
  Put16(record, packed.Flags);
  Put16(record, packed.Method);
  Put16(record, packed.Time);
  Put16(record, packed.Date);
  Put32(record, packed.Crc);
  Put32(record, packed.CompressedSize);
  Put32(record, packed.Size);
  Put16(record, packed.Path.size());
  Put16(record, wide ? 12 : 0);
  Put16(record, packed.Comment.size());
  Put16(record, 0);
  Put16(record, packed.Internal);
  Put32(record, packed.External);
  Put32(record, std::min<std::uint64_t>(packed.Offset, kAllOnes));
  PutText(record, packed.Path);
  if (wide) {
    Put16(record, kZip64Extra);
    Put16(record, 8);
    Put64(record, packed.Offset);
  }
  PutBytes(record, packed.Comment);
  return record;
}

std::uint16_t Get16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
void Set16(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t value) {
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A kept central record with its entry's new offset: in place, or past 4 GiB in the record's
// ZIP64 extra field (made, or given the offset, where the record has none).
bool MoveRecord(std::vector<std::uint8_t>& record, const ZipEntry& entry, std::uint64_t offset) {
  if (entry.Zip64Offset) {
    Set64(record, entry.Zip64OffsetAt, offset);
    return true;
  }
  if (offset < kAllOnes) {
    Set32(record, 42, offset);
    return true;
  }
  const std::size_t extraLength = Get16(record, 30);
  const std::size_t grows = entry.Zip64At != 0 ? 8 : 12;
  if (extraLength + grows > 0xFFFF) return false;
  std::vector<std::uint8_t> field;
  if (entry.Zip64At == 0) {
    Put16(field, kZip64Extra);
    Put16(field, 8);
  } else {
    Set16(record, entry.Zip64At + 2, Get16(record, entry.Zip64At + 2) + 8);
  }
  Put64(field, offset);
  const std::size_t at = entry.Zip64At != 0 ? entry.Zip64OffsetAt : 46 + Get16(record, 28) + extraLength;
  record.insert(record.begin() + static_cast<std::ptrdiff_t>(at), field.begin(), field.end());
  Set16(record, 30, extraLength + grows);
  Set32(record, 42, kAllOnes);
  Set16(record, 6, std::max(Get16(record, 6), kZip64Version));
  return true;
}

}  // namespace

Expected<Pk3Rewrite> Pk3Rewrite::Plan(std::string_view name, ByteSource& source, const Pk3Editor& editor,
                                      std::vector<PackedFile> appended) {
  auto zip = ZipDirectory::Open(name, source);
  if (!zip.ok()) return Failure{zip.error()};
  Pk3Rewrite rewrite{std::move(*zip), source};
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
    if (edit->What == Pk3Edit::Kind::Transform && !info.Readable)
      return Failure{std::string(name) + ": entry " + entry.Path +
                     " is encrypted or packed in a way this program does not unpack"};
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
    if (p.Size >= kAllOnes || p.CompressedSize >= kAllOnes) return tooLarge;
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
    p.Flags = entry.Flags & 0x0800;
    p.Method = entry.Method == kZipStored ? kZipStored : kZipDeflated;
    p.Time = entry.Time;
    p.Date = entry.Date;
    p.MadeBy = static_cast<std::uint16_t>((*record)[4] | ((*record)[5] << 8));
    p.Internal = static_cast<std::uint16_t>((*record)[36] | ((*record)[37] << 8));
    p.External = static_cast<std::uint32_t>((*record)[38] | ((*record)[39] << 8) | ((*record)[40] << 16)) |
                 (static_cast<std::uint32_t>((*record)[41]) << 24);
    const std::size_t commentLength = (*record)[32] | ((*record)[33] << 8);
    p.Comment.assign(record->end() - static_cast<std::ptrdiff_t>(commentLength), record->end());
    const Pk3Edit& edit = edits_[static_cast<std::size_t>(planned.Edit)];
    Result written;
    if (edit.What == Pk3Edit::Kind::Replace) {
      written = pack(i, edit.Bytes);
    } else {
      auto bytes = zip_.Unpack(entry);
      if (!bytes.ok()) return Failure{bytes.error()};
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
  const bool wide = count >= 0xFFFF || directory >= kAllOnes || directorySize >= kAllOnes;
  if (wide) {
    Put32(end, 0x06064b50);
    Put64(end, 44);  // the record's size after this field
    Put16(end, 45);  // made by: ZIP 4.5
    Put16(end, 45);  // needed
    Put32(end, 0);
    Put32(end, 0);
    Put64(end, count);
    Put64(end, count);
    Put64(end, directorySize);
    Put64(end, directory);
    Put32(end, 0x07064b50);
    Put32(end, 0);
    Put64(end, at);
    Put32(end, 1);
  }
  Put32(end, 0x06054b50);
  Put16(end, 0);
  Put16(end, 0);
  Put16(end, std::min<std::uint64_t>(count, 0xFFFF));
  Put16(end, std::min<std::uint64_t>(count, 0xFFFF));
  Put32(end, std::min<std::uint64_t>(directorySize, kAllOnes));
  Put32(end, std::min<std::uint64_t>(directory, kAllOnes));
  Put16(end, zip_.Comment().size());
  PutBytes(end, zip_.Comment());
  if (!sink(end)) return unwritten;
  return {};
}

}  // namespace tintmill
