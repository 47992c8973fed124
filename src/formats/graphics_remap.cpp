/*
 * Joins the caller's edits and the translation of graphics in one editor function, which is handed
 * to the WAD or PK3 rewriter's Plan. The caller's edit comes first; what it keeps is judged by
 * name and place, and a graphic gets a Translation to be run on its bytes. Edits and plain copies
 * are counted by the editor, translated graphics by the Translation, so the counts are complete
 * only after Write.
 */
#include "formats/graphics_remap.h"

#include <set>
#include <utility>

#include "formats/wad_directory.h"

namespace tintmill {
namespace {

// PNAMES may come after the patches it names, so it is read before the rewrite is planned.
Expected<std::set<std::string>> WadPatchNames(std::string_view name, ByteSource& source) {
  auto wad = WadDirectory::Open(name, source);
  if (!wad.ok()) return Failure{wad.error()};
  const auto pnames = wad->FindLast("PNAMES");
  if (!pnames.ok()) return Failure{pnames.error()};
  // A missing PNAMES, or one that reaches outside the file, is no failure: the set stays empty,
  // and namespaces and known names decide alone.
  if (!*pnames || !wad->LiesInside(**pnames)) return std::set<std::string>();
  const auto bytes = wad->Read(**pnames, static_cast<std::uint64_t>((**pnames).Size));
  if (!bytes.ok()) return Failure{bytes.error()};
  return PatchNames(*bytes);
}

}  // namespace

std::function<Result(std::span<std::uint8_t>)> GraphicsRemap::Translation(GraphicKind kind, std::string name) {
  // Holds `this`, which stays valid when the unique_ptr is moved because the remap itself stays on
  // the heap. The function must not outlive it.
  return [this, kind, name = std::move(name)](std::span<std::uint8_t> bytes) -> Result {
    GraphicResult result = TranslateGraphic(kind, bytes, *table_);
    switch (result.outcome) {
      case GraphicOutcome::Picture: ++counts_.Pictures; break;
      case GraphicOutcome::Flat: ++counts_.Flats; break;
      case GraphicOutcome::Image: ++counts_.Images; break;
      case GraphicOutcome::NotGraphic: ++counts_.NotPictures; break;
      case GraphicOutcome::Damaged:
        ++counts_.Damaged;
        counts_.Damages.push_back({name, std::move(result.fault)});
        break;
      case GraphicOutcome::Empty:
      case GraphicOutcome::Other: ++counts_.Other; break;
    }
    // A damaged graphic is recorded but is still a success, so one bad lump doesn't stop the whole
    // file.
    return {};
  };
}

Expected<std::unique_ptr<GraphicsRemap>> GraphicsRemap::PlanWad(std::string_view name, ByteSource& source,
                                                                const ColourMap& table, ModEdits edits) {
  const auto patchNames = WadPatchNames(name, source);
  if (!patchNames.ok()) return Failure{patchNames.error()};
  // The constructor is private, so std::make_unique could not call it.
  std::unique_ptr<GraphicsRemap> remap(new GraphicsRemap(table));
  RemapCounts& counts = remap->counts_;
  // Counted now, because the list is moved away into Plan below.
  counts.Edited = edits.WadAppended.size();
  // Refers to this function's locals, so it can be called only until PlanWad returns.
  const WadEditor editor = [&](const WadLumpInfo& info, WadLumpReader& reader) -> Expected<WadEdit> {
    WadEdit edit;
    if (edits.Wad) {
      auto own = edits.Wad(info, reader);
      if (!own.ok()) return own;
      edit = std::move(*own);
      // Lumps put before this one count even when it is kept: two before a replaced lump make 3
      // edits, before a kept one 2. A kept lump goes on below with those two still in `edit`.
      counts.Edited += edit.Before.size();
      if (edit.What != WadEdit::Kind::Keep) {
        ++counts.Edited;
        return edit;
      }
    }
    const GraphicKind kind = WadLumpKind(info.Namespace, info.Marker, info.UpperName, *patchNames);
    if (kind == GraphicKind::None || info.Size == 0) {
      ++counts.Other;
      return edit;
    }
    edit.What = WadEdit::Kind::Transform;
    edit.Change = remap->Translation(kind, info.Name);
    return edit;
  };
  auto rewrite = WadRewrite::Plan(name, source, editor, std::move(edits.WadAppended));
  if (!rewrite.ok()) return Failure{rewrite.error()};
  remap->wad_.emplace(std::move(*rewrite));
  return remap;
}

// Works as PlanWad does, but needs no first pass over the file, since an entry's path alone gives
// its kind.
Expected<std::unique_ptr<GraphicsRemap>> GraphicsRemap::PlanPk3(std::string_view name, ByteSource& source,
                                                                const ColourMap& table, ModEdits edits) {
  std::unique_ptr<GraphicsRemap> remap(new GraphicsRemap(table));
  RemapCounts& counts = remap->counts_;
  counts.Edited = edits.Pk3Appended.size();
  const Pk3Editor editor = [&](const Pk3EntryInfo& info, Pk3EntryReader& reader) -> Expected<Pk3Edit> {
    Pk3Edit edit;
    if (edits.Pk3) {
      auto own = edits.Pk3(info, reader);
      if (!own.ok()) return own;
      edit = std::move(*own);
      counts.Edited += edit.Before.size();
      if (edit.What != Pk3Edit::Kind::Keep) {
        ++counts.Edited;
        return edit;
      }
    }
    const GraphicKind kind = info.Folder ? GraphicKind::None : Pk3EntryKind(info.Path);
    if (kind == GraphicKind::None || info.Size == 0) {
      ++counts.Other;
      return edit;
    }
    // Asked only once the entry is known to be a graphic; any other that can't be unpacked is
    // simply copied and counted as Other.
    if (!info.Readable) {
      ++counts.Damaged;
      counts.Damages.push_back({info.Path, "packed in a way that cannot be unpacked here"});
      return edit;
    }
    edit.What = Pk3Edit::Kind::Transform;
    edit.Change = remap->Translation(kind, info.Path);
    return edit;
  };
  auto rewrite = Pk3Rewrite::Plan(name, source, editor, std::move(edits.Pk3Appended));
  if (!rewrite.ok()) return Failure{rewrite.error()};
  remap->pk3_.emplace(std::move(*rewrite));
  return remap;
}

// Each Plan function fills just one of the two rewrites before it hands out the remap. A second
// call would add to the same counts again.
Result GraphicsRemap::Write(const ByteSink& sink) { return wad_ ? wad_->Write(sink) : pk3_->Write(sink); }

}  // namespace tintmill
