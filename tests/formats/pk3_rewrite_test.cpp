// Rewriting a PK3 entry by entry: kept entries exactly as packed, edits where they stand, new
// entries where placed, read back by libzip; damaged archives refused.
#include "formats/pk3_rewrite.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <zip.h>

#include <optional>
#include <string>
#include <vector>

#include "support/byte_sink.h"
#include "support/zip_read.h"

namespace tintmill {
namespace {

// These tests rewrite zip archives through an editor that is asked about each entry, then look at
// the bytes that come out. Small archives are packed by libzip in memory and run through
// Rewritten, which plans and then writes; one of nearly 4 GiB is simulated with Holes as the
// source and Capture as the sink, so that its zeros are never stored. The checks cover exact
// copies, edits in place, offsets that outgrow 32 bits and damaged input. The expected values
// depend on the fixed order of the fixture's entries.
std::vector<std::uint8_t> Bytes(std::size_t size, int seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + (i * 7) % 13);
  return bytes;
}

using Entry = test::ZipEntry;

// A mod packed by libzip: stored and deflated entries, a folder, its own PLAYPAL in a filter folder.
std::vector<Entry> ModEntries() {
  // The tests refer to these entries by position: 2 is the deflated sprite, 3 the PLAYPAL, 4 the
  // stored flat and 5 the sound. The damage test also counts on the folder "maps/" coming first
  // and the 14 characters of "maps/MAP01.wad" second, so a change here moves its offsets.
  return {{"maps/", {}, ZIP_CM_STORE},
          {"maps/MAP01.wad", Bytes(3000, 1), ZIP_CM_STORE},
          {"sprites/TROOA1.lmp", Bytes(500, 2)},
          {"filter/doom.id/PLAYPAL.lmp", Bytes(10752, 3)},
          {"flats/FLOOR0_1.lmp", Bytes(4096, 4), ZIP_CM_STORE},
          {"sounds/DSPISTOL.lmp", Bytes(900, 5)}};
}

// Packs the entries into an archive in memory. libzip reads the entries' data when the archive is
// closed and not when they are added, so `entries` has to stay alive and unchanged until then.
std::vector<std::uint8_t> Pack(const std::vector<Entry>& entries, const std::string& comment) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its hold on the source. This extra one keeps the packed bytes
  // readable afterwards and is released by zip_source_free at the end.
  zip_source_keep(memory);
  zip_t* archive = zip_open_from_source(memory, ZIP_TRUNCATE, &error);
  for (const Entry& entry : entries) {
    zip_int64_t index;
    // A path that ends in a slash stands for a folder, which is added by its own call and has no
    // data.
    if (entry.path.ends_with('/')) {
      index = zip_dir_add(archive, entry.path.c_str(), 0);
    } else {
      zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
      index = zip_file_add(archive, entry.path.c_str(), data, 0);
    }
    zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.method, 9);
    // Fixed times, 1000 seconds apart, in place of the time of packing; entry 2 gets 800002000.
    zip_file_set_mtime(archive, static_cast<zip_uint64_t>(index), 800000000 + index * 1000, 0);
  }
  zip_set_archive_comment(archive, comment.data(), static_cast<zip_uint16_t>(comment.size()));
  // Here the archive is actually packed and written to memory, so its size can't be asked for any
  // earlier.
  zip_close(archive);
  zip_stat_t stat;
  zip_source_stat(memory, &stat);
  std::vector<std::uint8_t> bytes(stat.size);
  zip_source_open(memory);
  zip_source_read(memory, bytes.data(), stat.size);
  zip_source_close(memory);
  zip_source_free(memory);
  return bytes;
}

// The archive read back by libzip, checked for consistency.
std::vector<Entry> Unpack(const std::vector<std::uint8_t>& bytes, std::string* comment = nullptr) {
  test::ZipContents contents = test::UnpackZip(bytes);
  if (comment) *comment = contents.comment;
  return std::move(contents.entries);
}

// Plans and writes in one step and passes on the error of whichever fails. What was written before
// a failure is dropped.
Expected<std::vector<std::uint8_t>> Rewritten(const std::vector<std::uint8_t>& pk3, const Pk3Editor& editor,
                                              std::vector<PackedFile> appended = {}) {
  SpanSource source(pk3);
  auto rewrite = Pk3Rewrite::Plan("mod.pk3", source, editor, std::move(appended));
  if (!rewrite.ok()) return Failure{rewrite.error()};
  std::vector<std::uint8_t> out;
  const Result written = rewrite->Write(test::AppendTo(out));
  if (!written.ok()) return Failure{written.error()};
  return out;
}

// A default Pk3Edit asks for no change, so this editor tests plain copying.
const Pk3Editor kKeepAll = [](const Pk3EntryInfo&, Pk3EntryReader&) -> Expected<Pk3Edit> { return Pk3Edit{}; };

TEST(Pk3RewriteTest, KeepingEveryEntryGivesTheSameBytesAndTheEditorReadsEach) {
  const std::vector<std::uint8_t> mod = Pack(ModEntries(), "the mod's own comment");
  std::vector<std::string> seen;
  const auto out = Rewritten(mod, [&](const Pk3EntryInfo& entry, Pk3EntryReader& reader) -> Expected<Pk3Edit> {
    // The size before the push is the number of calls so far, so entries must be offered in order,
    // each one once.
    EXPECT_EQ(entry.Index, seen.size());
    seen.push_back(entry.Path);
    EXPECT_TRUE(entry.Readable);
    EXPECT_EQ(entry.Folder, entry.Path == "maps/");
    // Unpacks each entry although none is changed, to show that reading one during planning
    // doesn't disturb the copy made later.
    const auto bytes = reader.ReadAll();
    EXPECT_TRUE(bytes.ok()) << bytes.error();
    if (bytes.ok()) {
      EXPECT_EQ(*bytes, ModEntries()[entry.Index].data) << entry.Path;
    }
    return Pk3Edit{};
  });
  ASSERT_TRUE(out.ok()) << out.error();
  // The same bytes throughout, so headers, times, packed data and the comment all came through
  // without being packed again.
  EXPECT_EQ(*out, mod);
  ASSERT_EQ(seen.size(), ModEntries().size());
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], ModEntries()[i].path);
}

TEST(Pk3RewriteTest, EditsStayWhereTheyStandPackedAsBeforeAndNewEntriesGoWherePlaced) {
  const std::vector<std::uint8_t> mod = Pack(ModEntries(), "kept");
  // Works in place and keeps the length, as a Transform is handed a span that it can't resize.
  const auto invert = [](std::span<std::uint8_t> bytes) -> Result {
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(255 - b);
    return {};
  };
  const auto editor = [&](const Pk3EntryInfo& entry, Pk3EntryReader&) -> Expected<Pk3Edit> {
    Pk3Edit edit;
    if (entry.Path.ends_with("PLAYPAL.lmp")) {
      edit.What = Pk3Edit::Kind::Replace;
      edit.Bytes = Bytes(10752, 9);
    } else if (entry.Path.starts_with("sprites/") || entry.Path.starts_with("flats/")) {
      edit.What = Pk3Edit::Kind::Transform;
      edit.Change = invert;
    } else if (entry.Path.starts_with("sounds/")) {
      // Adds a file ahead of the sound and leaves the sound itself as it is, since the kind of
      // edit stays at its default.
      edit.Before = {{"colormaps/FOGMAP.lmp", Bytes(8704, 10)}};
    }
    return edit;
  };
  const auto out = Rewritten(mod, editor, {{"TRANMAP.lmp", Bytes(65536, 11)}});
  ASSERT_TRUE(out.ok()) << out.error();
  std::vector<Entry> expected = ModEntries();
  expected[3].data = Bytes(10752, 9);
  // The sprite is deflated and the flat is stored, so the transform is tried with both methods.
  for (int i : {2, 4})
    for (std::uint8_t& b : expected[static_cast<std::size_t>(i)].data) b = static_cast<std::uint8_t>(255 - b);
  // The new entry takes position 5 and pushes the sound to 6. This has to follow the changes made
  // by index above, which count in the old order.
  expected.insert(expected.begin() + 5, {"colormaps/FOGMAP.lmp", Bytes(8704, 10)});
  expected.push_back({"TRANMAP.lmp", Bytes(65536, 11)});
  std::string comment;
  const std::vector<Entry> entries = Unpack(*out, &comment);
  EXPECT_EQ(comment, "kept");
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].path, expected[i].path);
    EXPECT_EQ(entries[i].data, expected[i].data) << expected[i].path;
    EXPECT_EQ(entries[i].method, expected[i].method) << expected[i].path;  // stored stays stored
  }
  // The same again gives the same bytes, and keeping everything of it changes nothing.
  EXPECT_EQ(*Rewritten(mod, editor, {{"TRANMAP.lmp", Bytes(65536, 11)}}), *out);
  // The rewriter must accept its own output and copy it unchanged, with the entries it packed
  // itself included.
  EXPECT_EQ(*Rewritten(*out, kKeepAll), *out);
}

// A source of `size` bytes, zero but for its pieces: an archive of 4 GiB without the memory.
class Holes final : public ByteSource {
 public:
  // Each piece goes with its absolute offset in the simulated file; everything outside the pieces
  // reads as zero.
  Holes(std::uint64_t size, std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> pieces)
      : size_(size), pieces_(std::move(pieces)) {}
  std::uint64_t Size() const override { return size_; }
  std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::uint64_t length) override {
    // The offset is tested first so that the subtraction can't go below zero. Adding offset and
    // length instead could wrap for huge values.
    if (offset > size_ || length > size_ - offset) return std::nullopt;
    std::vector<std::uint8_t> bytes(length);
    // Copies the overlap of each piece with the range asked for. For a piece of 10 bytes at 100
    // and a read of 20 bytes at 105, i runs from 105 to 109 and takes piece bytes 5 to 9 into
    // bytes 0 to 4.
    for (const auto& [at, piece] : pieces_)
      for (std::uint64_t i = std::max(at, offset); i < std::min(at + piece.size(), offset + length); ++i)
        bytes[i - offset] = piece[i - at];
    return bytes;
  }
  const std::string& error() const override { return error_; }

 private:
  std::uint64_t size_;
  std::vector<std::pair<std::uint64_t, std::vector<std::uint8_t>>> pieces_;
  std::string error_;
};

// Appends the value with its lowest byte first, as zip stores numbers: 0x04034b50 in 4 bytes
// becomes 50 4B 03 04. A value too wide for the field loses its high bytes.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A stored entry's local header and data, and its central record.
std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> StoredEntry(const std::string& path, std::uint64_t size,
                                                                            std::uint32_t crc, std::uint64_t offset) {
  std::vector<std::uint8_t> local, record;
  // Both headers share their middle fields, so one loop writes them and adds the parts found just
  // in the central record. Without the path the local header comes to 30 bytes and the record to
  // 46. The entry's data is left for the caller to append.
  for (auto* out : {&local, &record}) {
    Put(*out, out == &local ? 0x04034b50 : 0x02014b50, 4);
    if (out == &record) Put(*out, 20, 2);
    for (std::uint64_t v : {10, 0, 0, 0, 0}) Put(*out, v, 2);  // needed, flags, stored, time, date
    Put(*out, crc, 4);
    Put(*out, size, 4);
    Put(*out, size, 4);
    Put(*out, path.size(), 2);
    Put(*out, 0, 2);
    if (out == &record) {
      for (int i = 0; i < 4; ++i) Put(*out, 0, 2);  // comment, disk, attributes
      // The second half of the external attributes, a field of four bytes whose first half ended
      // the loop above.
      Put(*out, 0, 2);
      Put(*out, offset, 4);
    }
    out->insert(out->end(), path.begin(), path.end());
  }
  return {local, record};
}

// Captures what a rewrite writes at its start and past 4 GiB less a little.
struct Capture {
  // The first 64 KiB and everything from 64 KiB below 4 GiB are kept. What falls between is merely
  // counted, so it has to be zeros for Source to give back the same file.
  static constexpr std::uint64_t kHead = 1 << 16, kTail = 0xFFFF0000;
  std::vector<std::uint8_t> head, tail;
  std::uint64_t size = 0;
  // The sink writes into this object, which must stay in place and alive for as long as the sink
  // is used.
  ByteSink Sink() {
    return [this](std::span<const std::uint8_t> piece) {
      const std::uint64_t end = size + piece.size();
      // Takes the part of the piece that lies below kHead: with 65530 bytes already written, a
      // piece of 10 gives its first 6.
      if (size < kHead) head.insert(head.end(), piece.begin(), piece.begin() + (std::min(end, kHead) - size));
      // Takes the part above kTail, counted from the end of the piece. When the piece starts past
      // kTail, that is all of it.
      if (end > kTail) tail.insert(tail.end(), piece.end() - (end - std::max(size, kTail)), piece.end());
      // Moved on last, because both lines above need the offset at which this piece started.
      size = end;
      return true;
    };
  }
  Holes Source() const { return Holes(size, {{0, head}, {kTail, tail}}); }
};

TEST(Pk3RewriteTest, EntriesThatMovePast4GiBGetTheirOffsetsInZip64Fields) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "8 GiB of holes through AddressSanitizer's allocator take ten seconds; the ordinary build runs it";
#endif
  // A.lmp, BIG.lmp of nearly 4 GiB, then Z.lmp just below 4 GiB: an archive without ZIP64.
  const std::vector<std::uint8_t> z(10, 'z');
  // 1000 bytes below the largest offset that a 32-bit field can hold, so the archive is valid
  // without ZIP64 until something ahead of this entry grows by more than that.
  constexpr std::uint64_t kZAt = 0xFFFFFFFFull - 1000;
  const auto [aLocal, aRecord] = StoredEntry("A.lmp", 10, ZipCrc(std::vector<std::uint8_t>(10, 'a')), 0);
  const std::uint64_t bigAt = aLocal.size() + 10;
  // The 37 are BIG.lmp's local header, 30 bytes and 7 for its path, so its data ends exactly where
  // Z.lmp begins.
  const std::uint64_t bigSize = kZAt - bigAt - 37;
  // The CRC of 0 is made up and doesn't match the zeros. That does no harm as long as BIG.lmp is
  // copied and not unpacked, so the test must not unpack it.
  const auto [bigLocal, bigRecord] = StoredEntry("BIG.lmp", bigSize, 0, bigAt);
  const auto [zLocal, zRecord] = StoredEntry("Z.lmp", z.size(), ZipCrc(z), kZAt);
  std::vector<std::uint8_t> first = aLocal, last = zLocal;
  first.insert(first.end(), 10, 'a');
  first.insert(first.end(), bigLocal.begin(), bigLocal.end());
  last.insert(last.end(), z.begin(), z.end());
  // Taken after the data of Z.lmp and before any record is added, as the directory begins here. At
  // kZAt + 45 it still fits in 32 bits.
  const std::uint64_t directory = kZAt + last.size();
  for (const auto* record : {&aRecord, &bigRecord, &zRecord}) last.insert(last.end(), record->begin(), record->end());
  const std::uint64_t directorySize = kZAt + last.size() - directory;
  // The end record: its signature, two disk numbers, the entry count twice, the directory's size
  // and offset, and an empty comment.
  Put(last, 0x06054b50, 4);
  for (std::uint64_t v : {0, 0, 3, 3}) Put(last, v, 2);
  Put(last, directorySize, 4);
  Put(last, directory, 4);
  Put(last, 0, 2);
  Holes mod(kZAt + last.size(), {{0, first}, {kZAt, last}});

  // A.lmp grows by 1990 bytes, which moves Z.lmp past 4 GiB; NEW.lmp is packed past it.
  const std::vector<std::uint8_t> grown(2000, 'A');
  // Replaces the first entry and keeps the others, so BIG.lmp and Z.lmp change their place but not
  // their content.
  const Pk3Editor editor = [&](const Pk3EntryInfo& entry, Pk3EntryReader&) -> Expected<Pk3Edit> {
    Pk3Edit edit;
    if (entry.Path == "A.lmp") {
      edit.What = Pk3Edit::Kind::Replace;
      edit.Bytes = grown;
    }
    return edit;
  };
  auto rewrite = Pk3Rewrite::Plan("big.pk3", mod, editor, {{"NEW.lmp", Bytes(5000, 3)}});
  ASSERT_TRUE(rewrite.ok()) << rewrite.error();
  Capture out;
  ASSERT_TRUE(rewrite->Write(out.Sink()).ok());

  // The output is opened again from the two captured ends, with zeros between them where BIG.lmp's
  // data lies.
  Holes written = out.Source();
  auto zip = ZipDirectory::Open("out.pk3", written);
  ASSERT_TRUE(zip.ok()) << zip.error();
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(zip->Walk([&](const ZipEntry& entry) -> Result {
                   entries.push_back(entry);
                   return {};
                 })
                  .ok());
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].Path, "Z.lmp");
  // A.lmp is stored, so its growth from 10 to 2000 bytes moves Z.lmp by exactly 1990, to 990 past
  // the 32-bit limit.
  EXPECT_EQ(entries[2].LocalOffset, kZAt + 1990);
  EXPECT_TRUE(entries[2].Zip64Offset);
  EXPECT_TRUE(entries[3].Zip64Offset);
  // Only the entries with a real CRC are unpacked; A.lmp comes from the captured head, the other
  // two from the tail.
  EXPECT_EQ(*zip->Unpack(entries[0]), grown);
  EXPECT_EQ(*zip->Unpack(entries[2]), z);
  EXPECT_EQ(*zip->Unpack(entries[3]), Bytes(5000, 3));

  // Kept whole, the ZIP64 archive comes back byte for byte.
  auto again = Pk3Rewrite::Plan("out.pk3", written, kKeepAll);
  ASSERT_TRUE(again.ok()) << again.error();
  Capture copy;
  ASSERT_TRUE(again->Write(copy.Sink()).ok());
  // Size, head and tail together stand for the whole file, as the middle was never stored.
  EXPECT_EQ(copy.size, out.size);
  EXPECT_EQ(copy.head, out.head);
  EXPECT_EQ(copy.tail, out.tail);
}

TEST(Pk3RewriteTest, DamageAndFailuresStopWithOneLine) {
  // Packed without a comment, so the end record is exactly the last 22 bytes and the directory's
  // offset starts six bytes before the end. Its three lower bytes are enough for an archive this
  // small.
  const std::vector<std::uint8_t> mod = Pack(ModEntries(), "");
  // The central directory starts after the last entry's data; its first record's offset is at 42.
  const std::size_t directory = mod[mod.size() - 6] | (mod[mod.size() - 5] << 8) | (mod[mod.size() - 4] << 16);
  std::vector<std::uint8_t> outside = mod;
  // Records are 46 bytes plus the path, so the second starts at 46 + 5. Setting the top byte of
  // its offset field moves the entry by 0x40000000 bytes, 1 GiB past where it was.
  outside[directory + 42 + 46 + 5 + 3] = 0x40;  // the second record (after "maps/") points past the end
  std::vector<std::uint8_t> crc = mod;
  // The CRC is at 16 in a record. The data is untouched, so this shows up when the unpacked bytes
  // are compared with it.
  crc[directory + 46 + 5 + 16] ^= 1;     // the second entry's recorded CRC
  std::vector<std::uint8_t> huge = mod;  // the third entry (deflated) says it unpacks to almost 4 GiB
  const std::size_t third = directory + 46 + 5 + 46 + 14;
  // Sets the unpacked size, at 24 in the record, to 0xFFFFFF00. The lowest byte stays 0 because
  // 0xFFFFFFFF would mean that the real size is in a ZIP64 field.
  for (int i = 0; i < 4; ++i) huge[third + 24 + i] = i == 0 ? 0 : 0xFF;
  std::vector<std::uint8_t> noLocal = mod;
  // Breaks the signature of the very first local header. The directory still looks right, so the
  // header itself has to be looked at, even for an entry that is only copied.
  noLocal[0] = 'X';
  // Unpacks each entry and passes on the first error. The cases with a wrong CRC or size use it,
  // as their damage lies in what the unpacked data should be.
  const auto reading = [](const Pk3EntryInfo&, Pk3EntryReader& reader) -> Expected<Pk3Edit> {
    const auto bytes = reader.ReadAll();
    if (!bytes.ok()) return Failure{bytes.error()};
    return Pk3Edit{};
  };
  // The first case is shorter than the 22-byte end record. The second loses its first 100 bytes
  // but keeps that record, which now puts the end of the directory 78 bytes past the end of the
  // file.
  const struct {
    std::vector<std::uint8_t> pk3;
    Pk3Editor editor;
    std::string error;
  } cases[] = {
      {{'P', 'K', 3, 4, 0, 0}, kKeepAll, "mod.pk3: not a PK3 (no zip directory at its end)"},
      {std::vector<std::uint8_t>(mod.begin() + 100, mod.end()), kKeepAll,
       "mod.pk3: damaged zip archive: its directory of 6 entries lies outside the file"},
      {outside, kKeepAll, "mod.pk3: damaged zip archive: entry maps/MAP01.wad lies outside the file"},
      {noLocal, kKeepAll, "mod.pk3: damaged zip archive: entry maps/ has no local header where it should"},
      {crc, reading, "mod.pk3: damaged zip archive: entry maps/MAP01.wad fails its CRC check"},
      {huge, reading, "mod.pk3: damaged zip archive: entry sprites/TROOA1.lmp does not unpack"},
  };
  rusage before{}, after{};
  // Measured after the damaged archives have been built, so their own memory is not counted
  // against the rewrites.
  getrusage(RUSAGE_SELF, &before);
  for (const auto& c : cases) {
    const auto out = Rewritten(c.pk3, c.editor);
    ASSERT_FALSE(out.ok()) << c.error;
    EXPECT_EQ(out.error(), c.error);
  }
  // No room was made for the 4 GiB that the archive only claims (peaks in KiB).
  getrusage(RUSAGE_SELF, &after);
  // The limit is 256 MiB, far below the size claimed. The peak is that of the whole process and
  // never falls, so the difference shows how far these cases pushed it up.
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024);
}

}  // namespace
}  // namespace tintmill
