// Rewriting an existing IWAD or PWAD lump by lump: an editor decides for each lump whether
// its bytes are copied unchanged, replaced or transformed, and which new lumps go before it;
// the new WAD is given piece by piece to a sink. The old WAD is read through a ByteSource a
// bounded piece at a time, so memory stays within the largest lump transformed (kept lumps
// are copied in pieces), whatever the size of the file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/pwad.h"
#include "formats/result.h"
#include "formats/wad_directory.h"

namespace tintmill {

// Takes each piece of the output in order; false when it could not be written (the
// rewrite then stops and fails with "could not be written").
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;

// What an editor sees of one lump of the old WAD.
struct WadLumpInfo {
  std::string Name;        // as the directory holds it (up to 8 characters, cut at a zero byte; case kept)
  std::string UpperName;   // Name in upper case, for comparing names as the engines do
  std::string Namespace;   // the marker pair it lies between: "S" (S_START/SS_START .. S_END/SS_END),
                           // "P" (P_, PP_, P1_ .. P3_), "F" (F_, FF_, F1_ .. F3_), "C", or another
                           // prefix such as "TX"; "" outside every pair. A marker itself reports
                           // the namespace around its pair.
  bool Marker = false;     // a *_START or *_END of a namespace
  std::size_t Index = 0;   // its place in the directory, from 0
  std::uint64_t Size = 0;  // its length in bytes
};

// How the rewrite treats one lump.
struct WadEdit {
  enum class Kind {
    Keep,       // its bytes copied unchanged
    Replace,    // Bytes instead of its own
    Transform,  // its own bytes read whole and given to Change while the WAD is written
  };
  Kind What = Kind::Keep;
  std::vector<std::uint8_t> Bytes;  // Replace: the new contents (an empty lump is allowed)
  // Transform: changes the lump's bytes in place (their number stays); a failure stops the
  // rewrite with its message. Called once, in directory order, from Write.
  std::function<Result(std::span<std::uint8_t>)> Change;
  std::vector<Lump> Before;  // new lumps placed before this one, in order (no data: a marker)
};

// Reads the bytes of the lump being edited: the whole lump, or its first `length` bytes.
class WadLumpReader {
 public:
  virtual ~WadLumpReader() = default;
  virtual Expected<std::vector<std::uint8_t>> Read(std::uint64_t length) = 0;
  Expected<std::vector<std::uint8_t>> ReadAll(const WadLumpInfo& lump) { return Read(lump.Size); }
};

// Called once per lump, in directory order, while the rewrite is planned. A failure stops
// the plan with its message.
using WadEditor = std::function<Expected<WadEdit>(const WadLumpInfo&, WadLumpReader&)>;

// The kind of every lump name that marks a namespace, and the namespace it opens or closes:
// "SS_START" gives {true, "S"}, "P1_END" {true, "P"}, "PLAYPAL" {false, ""}.
struct MarkerName {
  bool IsMarker = false;
  bool Starts = false;
  std::string Namespace;
};
MarkerName ClassifyMarker(std::string_view upperName);

// A rewrite planned from the old WAD's directory: every lump checked to lie inside the
// source, every editor decision taken. The source must outlive it.
class WadRewrite {
 public:
  // `name` begins every message ("mod.wad: damaged WAD: ..."). `appended` go after the last
  // lump. The new WAD keeps the old one's kind (IWAD or PWAD).
  static Expected<WadRewrite> Plan(std::string_view name, ByteSource& source, const WadEditor& editor,
                                   std::vector<Lump> appended = {});

  // The new WAD's length in bytes.
  std::uint64_t Size() const { return size_; }

  // Gives the new WAD to `sink`: the header, the lumps' data in directory order (kept lumps
  // that shared their bytes still share them), then the directory. Markers point where the
  // next lump's data begins, as BuildPwad writes them. Same source and editor, same bytes.
  Result Write(const ByteSink& sink) const;

 private:
  // One lump of the new WAD, small so that a directory of millions stays small.
  struct Planned {
    std::array<std::uint8_t, 8> Name{};
    std::uint32_t From = 0;   // offset in the old WAD (kept and transformed lumps)
    std::uint32_t Size = 0;   // length in the new WAD
    std::uint32_t At = 0;     // offset in the new WAD
    std::int32_t Edit = -1;   // into edits_ (replaced and transformed), or -1
    std::int32_t Added = -1;  // into added_ (a new lump), or -1
    bool Shared = false;      // kept bytes already written for an earlier lump
  };
  WadRewrite(std::string name, ByteSource& source) : name_(std::move(name)), source_(&source) {}

  std::string name_;
  ByteSource* source_;
  bool iwad_ = false;
  std::vector<Planned> lumps_;
  std::vector<WadEdit> edits_;
  std::vector<Lump> added_;
  std::uint64_t size_ = 0;
};

}  // namespace tintmill
