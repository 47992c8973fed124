// A WAD or PK3 rewritten for another palette: the pixels of every picture and flat sent
// through a translation, every other byte of it copied, the lumps or entries a caller
// edits (the palette and colour tables) edited where they stand. Built on the rewriters, so
// memory stays within the largest lump, whatever the size of the file.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/byte_source.h"
#include "formats/graphic_lumps.h"
#include "formats/pk3_rewrite.h"
#include "formats/result.h"
#include "formats/wad_rewrite.h"
#include "workspace/workspace.h"

namespace tintmill {

// What a remap did, counted as the new file is written.
struct RemapCounts {
  std::size_t Pictures = 0;     // translated
  std::size_t Flats = 0;        // translated
  std::size_t Images = 0;       // PNG or JPEG where graphics live: their own colours, left
  std::size_t NotPictures = 0;  // named like an engine's screen or font graphic, but no picture: left
  std::size_t Damaged = 0;      // where graphics live, but unreadable: left, each in Damages
  std::size_t Edited = 0;       // replaced or added by the caller's edits
  std::size_t Other = 0;        // every other lump or entry (markers, maps, sounds ...): copied
  struct Damage {
    std::string Name;   // the lump's name or the entry's path, as stored
    std::string Fault;  // why it was left, one phrase
  };
  std::vector<Damage> Damages;  // in the file's order
};

// Edits of a caller's own in a rewritten mod (the tables written into it): Keep for every
// lump or entry it leaves as it is, which a remap then translates if it is a graphic.
struct ModEdits {
  WadEditor Wad;                  // for a WAD; none: every lump to the remap
  std::vector<Lump> WadAppended;  // after a WAD's last lump
  Pk3Editor Pk3;
  std::vector<PackedFile> Pk3Appended;
};

class GraphicsRemap {
 public:
  // Plans the rewrite of a WAD (IWAD or PWAD, kept as it is) or a PK3. `name` begins every
  // message. The source and the table must outlive the remap.
  static Expected<std::unique_ptr<GraphicsRemap>> PlanWad(std::string_view name, ByteSource& source,
                                                          const ColourMap& table, ModEdits edits = {});
  static Expected<std::unique_ptr<GraphicsRemap>> PlanPk3(std::string_view name, ByteSource& source,
                                                          const ColourMap& table, ModEdits edits = {});

  // Gives the new file to `sink`, and counts what was done. Once per remap.
  Result Write(const ByteSink& sink);

  const RemapCounts& counts() const { return counts_; }

 private:
  explicit GraphicsRemap(const ColourMap& table) : table_(&table) {}

  // The editors' decision for a graphic: its bytes translated, the outcome counted.
  std::function<Result(std::span<std::uint8_t>)> Translation(GraphicKind kind, std::string name);

  const ColourMap* table_;
  RemapCounts counts_;
  std::optional<WadRewrite> wad_;
  std::optional<Pk3Rewrite> pk3_;
};

}  // namespace tintmill
