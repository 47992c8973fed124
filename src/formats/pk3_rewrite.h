// Rewriting an existing PK3 (a zip archive) entry by entry: an editor decides for each entry
// whether it is copied unchanged, replaced or transformed, and which new entries go before
// it; the new archive is given piece by piece to a sink. A kept entry is copied as it is
// packed (local header, data, data descriptor: its name, bytes, compression, dates and
// extra fields), never unpacked; the archive comment is kept. The old archive is read
// through a ByteSource a bounded piece at a time, so memory stays within the largest entry
// replaced or transformed, whatever the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/pk3.h"
#include "formats/result.h"
#include "formats/wad_rewrite.h"
#include "formats/zip_directory.h"

namespace tintmill {

// What an editor sees of one entry of the old archive.
struct Pk3EntryInfo {
  std::string Path;        // '/' between folders, as stored (case kept); a folder ends with '/'
  std::size_t Index = 0;   // its place in the central directory, from 0
  std::uint64_t Size = 0;  // unpacked length in bytes
  bool Folder = false;
  bool Readable = false;  // stored or deflated and not encrypted: ReadAll and Transform can unpack it
};

// How the rewrite treats one entry.
struct Pk3Edit {
  enum class Kind {
    Keep,       // copied as it is packed
    Replace,    // Bytes instead of its own
    Transform,  // unpacked and given to Change while the archive is written (Readable entries only)
  };
  Kind What = Kind::Keep;
  std::vector<std::uint8_t> Bytes;  // Replace: the new contents
  // Transform: changes the entry's bytes in place (their number stays); a failure stops the
  // rewrite with its message. Called once, in directory order, from Write.
  std::function<Result(std::span<std::uint8_t>)> Change;
  std::vector<PackedFile> Before;  // new entries placed before this one, in order
};

// Reads the unpacked bytes of the entry being edited (checked against its CRC).
class Pk3EntryReader {
 public:
  virtual ~Pk3EntryReader() = default;
  virtual Expected<std::vector<std::uint8_t>> ReadAll() = 0;
};

// Called once per entry, in directory order, while the rewrite is planned. A failure stops
// the plan with its message.
using Pk3Editor = std::function<Expected<Pk3Edit>(const Pk3EntryInfo&, Pk3EntryReader&)>;

// A rewrite planned from the old archive's directory: every entry's local header and data
// checked to lie inside the source, every editor decision taken. The source must outlive it.
class Pk3Rewrite {
 public:
  // `name` begins every message ("mod.pk3: damaged zip archive: ..."). `appended` go after
  // the last entry.
  static Expected<Pk3Rewrite> Plan(std::string_view name, ByteSource& source, const Pk3Editor& editor,
                                   std::vector<PackedFile> appended = {});

  // Gives the new archive to `sink`: the entries in directory order, the central directory
  // (each kept record as it was but for its offset), the end record with the old comment.
  // Past 4 GiB an entry's offset goes in a ZIP64 extra field of its record, and ZIP64 end
  // records follow where the entry count or the directory's place needs them.
  // A replaced or transformed entry keeps its name, date and time, is packed the way it was
  // (stored stays stored, anything else becomes deflated at level 9) and loses its extra
  // fields; a new one is deflated at level 9 and dated 1 January 1994, as BuildPk3 writes.
  // Same source and editor, same bytes.
  Result Write(const ByteSink& sink) const;

 private:
  struct Planned {
    ZipEntry Entry;
    std::uint64_t StoredSize = 0;  // kept: local header, data, descriptor
    std::int32_t Edit = -1;        // into edits_ (replaced and transformed), or -1
    std::int32_t Added = -1;       // into added_ (a new entry), or -1
  };
  Pk3Rewrite(ZipDirectory zip, ByteSource& source) : zip_(std::move(zip)), source_(&source) {}

  ZipDirectory zip_;
  ByteSource* source_;
  std::vector<Planned> entries_;
  std::vector<Pk3Edit> edits_;
  std::vector<PackedFile> added_;
};

}  // namespace tintmill
