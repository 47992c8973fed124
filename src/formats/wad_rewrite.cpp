/*
 * Rewrites a WAD in two phases. Plan walks the old directory, asks the editor about each lump, and
 * lists the new lumps with their sizes and offsets; Write then emits header, data and directory
 * from that list. The list's records index into edits_ and added_, while the bytes of kept and
 * transformed lumps are read from the source during Write, so the source must not change between
 * the two calls. Data has to go out in the order and lengths that Plan counted, or the directory's
 * offsets would point to the wrong bytes.
 */
#include "formats/wad_rewrite.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <unordered_map>

#include "formats/little_endian.h"

namespace tintmill {
namespace {

constexpr std::uint64_t kHeaderSize = 12;
constexpr std::uint64_t kEntrySize = 16;
constexpr std::uint64_t kCopyPiece = 1 << 20;   // kept lumps are copied this much at a time
constexpr std::size_t kEntriesPerWrite = 4096;  // the directory is written this many at a time
// Engines read offsets and sizes as signed 32-bit numbers.
constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::int32_t>::max();

std::string UpperName(const std::array<std::uint8_t, 8>& name) {
  std::string text;
  for (std::uint8_t c : name) {
    if (c == 0) break;
    text.push_back(static_cast<char>(std::toupper(c)));
  }
  return text;
}

std::string PlainName(const std::array<std::uint8_t, 8>& name) {
  std::string text;
  for (std::uint8_t c : name) {
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

// Cuts the name to eight bytes; a shorter one is padded with zeros, as the directory stores it.
std::array<std::uint8_t, 8> NameBytes(std::string_view name) {
  std::array<std::uint8_t, 8> bytes{};
  std::copy_n(name.begin(), std::min(name.size(), bytes.size()), bytes.begin());
  return bytes;
}

// Reads the first bytes of one lump for its editor.
class EntryReader final : public WadLumpReader {
 public:
  EntryReader(const WadDirectory& wad, const WadEntry& entry) : wad_(wad), entry_(entry) {}
  Expected<std::vector<std::uint8_t>> Read(std::uint64_t length) override {
    // Asking for more than the lump holds gives the whole lump. Plan has already refused a
    // negative size through LiesInside, so the cast is exact.
    return wad_.Read(entry_, std::min<std::uint64_t>(length, static_cast<std::uint64_t>(entry_.Size)));
  }

 private:
  const WadDirectory& wad_;
  const WadEntry& entry_;
};

// The namespaces open at a point of the directory, innermost last.
class Namespaces {
 public:
  // The namespace `name` lies in, and the markers' effect on the ones open after it.
  std::string Enter(const MarkerName& marker) {
    if (!marker.IsMarker) return Current();
    if (marker.Starts) {
      // A start marker belongs to the namespace around it, so the answer is taken before its own
      // is opened.
      std::string around = Current();
      open_.push_back(marker.Namespace);
      return around;
    }
    const auto innermost = std::find(open_.rbegin(), open_.rend(), marker.Namespace);
    // Closes the innermost open namespace of that name and whatever was left open inside it: with
    // P and then F open, P_END closes both. Taking next and then base turns the reverse iterator
    // into a forward one at the same element. An end with no matching start changes nothing.
    if (innermost != open_.rend()) open_.erase(std::next(innermost).base(), open_.end());
    return Current();
  }

 private:
  std::string Current() const { return open_.empty() ? std::string() : open_.back(); }
  std::vector<std::string> open_;
};

}  // namespace

// Strips the suffix, then a part digit, then a doubled letter: "P2_START" gives "P2" and then "P",
// "FF_END" gives "F", "TX_START" stays "TX". A bare "_START", a prefix of three characters or one
// with anything but letters left is no marker. Returning {} also drops a Starts that was already
// set.
MarkerName ClassifyMarker(std::string_view upperName) {
  MarkerName marker;
  std::string_view prefix;
  if (upperName.ends_with("_START")) {
    prefix = upperName.substr(0, upperName.size() - 6);
    marker.Starts = true;
  } else if (upperName.ends_with("_END")) {
    prefix = upperName.substr(0, upperName.size() - 4);
  } else {
    return {};
  }
  // P1_START .. P3_START: the numbered parts of a namespace.
  if (prefix.size() == 2 && prefix[1] >= '1' && prefix[1] <= '9') prefix = prefix.substr(0, 1);
  if (prefix.empty() || prefix.size() > 2) return {};
  for (char c : prefix)
    if (c < 'A' || c > 'Z') return {};
  // SS_START, FF_END, PP_START: the doubled letter that PWADs use for the same namespace.
  if (prefix.size() == 2 && prefix[0] == prefix[1]) prefix = prefix.substr(0, 1);
  marker.IsMarker = true;
  marker.Namespace = std::string(prefix);
  return marker;
}

Expected<WadRewrite> WadRewrite::Plan(std::string_view name, ByteSource& source, const WadEditor& editor,
                                      std::vector<Lump> appended) {
  auto wad = WadDirectory::Open(name, source);
  if (!wad.ok()) return Failure{wad.error()};
  WadRewrite rewrite{std::string(name), source};
  rewrite.iwad_ = wad->Iwad();
  rewrite.lumps_.reserve(static_cast<std::size_t>(wad->LumpCount()) + appended.size());

  const auto add = [&rewrite](Lump lump) {
    Planned planned;
    planned.Name = NameBytes(lump.Name);
    // The clamp keeps an oversized lump from wrapping in 32 bits, yet stays one past the limit so
    // that the check on the total still refuses it.
    planned.Size = static_cast<std::uint32_t>(std::min<std::uint64_t>(lump.Data.size(), kLargestOffset + 1));
    planned.Added = static_cast<std::int32_t>(rewrite.added_.size());
    rewrite.added_.push_back(std::move(lump));
    rewrite.lumps_.push_back(planned);
  };

  // Walk's visitor cannot return a failure, so the first one is kept here and the remaining
  // entries are passed over.
  std::optional<std::string> failed;
  Namespaces namespaces;
  std::size_t index = 0;
  const Result walked = wad->Walk([&](const WadEntry& entry) {
    const std::size_t at = index++;
    if (failed) return;
    WadLumpInfo info;
    info.Name = PlainName(entry.Name);
    info.UpperName = UpperName(entry.Name);
    const MarkerName marker = ClassifyMarker(info.UpperName);
    // Has to see the entries in directory order, since the open namespaces carry over from one to
    // the next.
    info.Namespace = namespaces.Enter(marker);
    info.Marker = marker.IsMarker;
    info.Index = at;
    if (!wad->LiesInside(entry)) {
      failed = std::string(name) + ": damaged WAD: lump " + std::to_string(at) + " (" + info.Name +
               ") lies outside the file";
      return;
    }
    info.Size = static_cast<std::uint64_t>(entry.Size);
    EntryReader reader(*wad, entry);
    auto edit = editor(info, reader);
    if (!edit.ok()) {
      failed = edit.error();
      return;
    }
    // The new lumps join the list before this entry's own record, which puts them ahead of it in
    // data and directory. Clearing keeps the moved-from lumps from staying in edits_.
    for (Lump& lump : edit->Before) add(std::move(lump));
    edit->Before.clear();
    Planned planned;
    planned.Name = entry.Name;
    planned.From = static_cast<std::uint32_t>(entry.Offset);
    planned.Size = static_cast<std::uint32_t>(entry.Size);
    if (edit->What != WadEdit::Kind::Keep) {
      if (edit->What == WadEdit::Kind::Replace)
        planned.Size = static_cast<std::uint32_t>(std::min<std::uint64_t>(edit->Bytes.size(), kLargestOffset + 1));
      planned.Edit = static_cast<std::int32_t>(rewrite.edits_.size());
      rewrite.edits_.push_back(std::move(*edit));
    }
    rewrite.lumps_.push_back(planned);
  });
  if (!walked.ok()) return Failure{walked.error()};
  if (failed) return Failure{*failed};
  for (Lump& lump : appended) add(std::move(lump));

  // Where each lump's data goes; kept lumps that shared bytes in the old WAD share them here.
  std::unordered_map<std::uint64_t, std::uint32_t> keptAt;
  std::uint64_t at = kHeaderSize;
  for (Planned& planned : rewrite.lumps_) {
    if (at > kLargestOffset) break;
    planned.At = static_cast<std::uint32_t>(at);
    // An empty lump keeps the offset where the next data begins and takes no room.
    if (planned.Size == 0) continue;
    if (planned.Edit < 0 && planned.Added < 0) {
      // Offset and size fill the two halves of the key, so lumps share only when both are equal;
      // lumps that merely overlap are copied separately.
      const std::uint64_t key = (std::uint64_t{planned.From} << 32) | planned.Size;
      const auto [where, fresh] = keptAt.try_emplace(key, planned.At);
      if (!fresh) {
        planned.At = where->second;
        planned.Shared = true;
        continue;
      }
    }
    at += planned.Size;
  }
  if (at > kLargestOffset || rewrite.lumps_.size() > kLargestOffset)
    return Failure{std::string(name) + ": the new WAD would pass 2 GiB, more than a WAD can address"};
  rewrite.size_ = at + kEntrySize * rewrite.lumps_.size();
  return rewrite;
}

Result WadRewrite::Write(const ByteSink& sink) const {
  const Failure unwritten{"could not be written"};
  const auto readFailure = [this] { return Failure{name_ + ": could not be read: " + source_->error()}; };
  // Undoes the sum at the end of Plan: the directory begins where the data ends.
  const std::uint64_t directory = size_ - kEntrySize * lumps_.size();
  std::vector<std::uint8_t> header = {static_cast<std::uint8_t>(iwad_ ? 'I' : 'P'), 'W', 'A', 'D'};
  PutLe32(header, lumps_.size());
  PutLe32(header, directory);
  if (!sink(header)) return unwritten;

  for (const Planned& planned : lumps_) {
    const bool transformed =
        planned.Edit >= 0 && edits_[static_cast<std::size_t>(planned.Edit)].What == WadEdit::Kind::Transform;
    if (planned.Shared || (planned.Size == 0 && !transformed)) continue;  // an empty lump is transformed too
    if (planned.Added >= 0) {
      if (!sink(added_[static_cast<std::size_t>(planned.Added)].Data)) return unwritten;
    } else if (planned.Edit < 0) {
      for (std::uint64_t done = 0; done < planned.Size;) {
        const std::uint64_t piece = std::min<std::uint64_t>(kCopyPiece, planned.Size - done);
        const auto bytes = source_->Read(planned.From + done, piece);
        if (!bytes) return readFailure();
        if (!sink(*bytes)) return unwritten;
        done += piece;
      }
    } else {
      const WadEdit& edit = edits_[static_cast<std::size_t>(planned.Edit)];
      if (edit.What == WadEdit::Kind::Replace) {
        if (!sink(edit.Bytes)) return unwritten;
      } else {
        // Read whole, because Change works on one contiguous span. Through a span it cannot alter
        // the length, so the planned sizes and offsets still hold.
        auto bytes = source_->Read(planned.From, planned.Size);
        if (!bytes) return readFailure();
        const Result changed = edit.Change(*bytes);
        if (!changed.ok()) return changed;
        if (!sink(*bytes)) return unwritten;
      }
    }
  }

  std::vector<std::uint8_t> entries;
  entries.reserve(kEntrySize * kEntriesPerWrite);
  for (const Planned& planned : lumps_) {
    PutLe32(entries, planned.At);
    PutLe32(entries, planned.Size);
    entries.insert(entries.end(), planned.Name.begin(), planned.Name.end());
    // A full batch is 4096 entries of 16 bytes, 64 KiB; what is left over goes out after the loop.
    if (entries.size() == kEntrySize * kEntriesPerWrite) {
      if (!sink(entries)) return unwritten;
      entries.clear();
    }
  }
  if (!entries.empty() && !sink(entries)) return unwritten;
  return {};
}

}  // namespace tintmill
