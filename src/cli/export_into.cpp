/*
 * Scans the directory of an existing WAD or PK3 for the tables it already holds, then builds an
 * edit function that replaces those in place and a list of the missing ones to append.
 * WriteIntoMod opens the mod once and picks the branch by its name; the branch gets the edits,
 * plans a rewrite from them and passes it to WriteSet. One source object serves the scan and the
 * plan and stays open until the set is written. An error at any step returns before WriteSet, so
 * no output has been touched by then.
 */
#include "cli/export_into.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "cli/output_name.h"
#include "files/message_text.h"
#include "files/read_bytes.h"
#include "formats/pk3_rewrite.h"
#include "formats/upper_case.h"
#include "formats/wad_rewrite.h"

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;

// Writes the rewritten MOD with the other files of the set.
template <typename Rewrite>
Result WriteSet(const fs::path& mod, const Rewrite& rewrite, std::span<const PlannedFile> alongside) {
  // The callback holds `rewrite` by reference, so the caller's plan must stay alive until
  // WriteNamingInput returns.
  std::vector<PlannedFile> files(alongside.begin(), alongside.end());
  files.push_back({mod, {}, [&rewrite](const ContentSink& sink) { return rewrite.Write(sink); }});
  return WriteNamingInput(files, mod, EscapedPath(mod));
}

}  // namespace

Result WriteNamingInput(std::span<const PlannedFile> files, const fs::path& output, const std::string& inputName) {
  const Result written = WriteAllOrNothing(files);
  // The writer of OUTPUT names it before the reader's own line, which names the input.
  const std::string outputName = EscapedPath(output) + ": ";
  // Both names must lead the message. For a mod rewritten in place they are equal, so "a.wad:
  // a.wad: read failed" becomes "a.wad: read failed"; an error of the output itself has the name
  // once and passes unchanged.
  if (!written.ok() && written.error().starts_with(outputName + inputName + ": "))
    return Failure{written.error().substr(outputName.size())};
  return written;
}

Expected<ModEdits> WadTableEdits(const std::string& name, ByteSource& source, const Workspace& ws,
                                 const ExtraTables& extras, const std::string& trailer) {
  const auto wad = WadDirectory::Open(name, source);
  if (!wad.ok()) return Failure{wad.error()};

  // What the mod holds already: its lumps' names, and the end of its last colour-map pair.
  std::set<std::string> present;
  std::optional<std::size_t> lastColourMapEnd;
  // Counts every entry, markers included, because it is later compared with the Index of the lump
  // being rewritten.
  std::size_t index = 0;
  const Result walked = wad->Walk([&](const WadEntry& entry) {
    // A short lump name is padded with zeros, while a full-length one has no terminator, so the
    // search is bounded by the end of the array.
    std::string upper = Upper(std::string(entry.Name.begin(), std::find(entry.Name.begin(), entry.Name.end(), 0)));
    const MarkerName marker = ClassifyMarker(upper);
    // Each closing marker overwrites the one before, which leaves the last pair's end.
    if (marker.IsMarker && !marker.Starts && marker.Namespace == "C") lastColourMapEnd = index;
    if (!marker.IsMarker) present.insert(std::move(upper));
    ++index;
  });
  if (!walked.ok()) return Failure{walked.error()};

  // Every table as export lays them out: PLAYPAL and COLORMAP followed by the trailer.
  std::set<std::string> mapNames;
  for (const Lump& map : extras.ColourMaps) mapNames.insert(Upper(map.Name));
  std::map<std::string, std::vector<std::uint8_t>> tables;
  std::vector<Lump> missingMaps, appended;
  const std::vector<Lump> layout = WadLumps(ws, extras, trailer);
  for (const Lump& lump : layout) {
    // This drops the C_START and C_END that WadLumps adds, as they carry no data; a new pair is
    // made below only when the mod has none.
    if (lump.Data.empty()) continue;
    std::vector<std::uint8_t> data = lump.Data;
    const std::string upper = Upper(lump.Name);
    // `data` is copied here and moved on the next line, so the order of the two matters.
    if (!present.contains(upper)) (mapNames.contains(upper) ? missingMaps : appended).push_back({lump.Name, data});
    tables[upper] = std::move(data);
  }
  if (!missingMaps.empty() && !lastColourMapEnd) {
    // A pair of the mod's own, where export puts it: after COLORMAP, before TRANMAP.
    const bool colourMapAdded =
        std::any_of(appended.begin(), appended.end(), [](const Lump& lump) { return lump.Name == "COLORMAP"; });
    const bool playpalAdded =
        std::any_of(appended.begin(), appended.end(), [](const Lump& lump) { return lump.Name == "PLAYPAL"; });
    // `appended` keeps export's order, so PLAYPAL and COLORMAP, when missing, are its first
    // elements. If the mod lacks COLORMAP, one extra map and TRANMAP, the offset is 1 and the
    // result is COLORMAP, C_START, the map, C_END, TRANMAP.
    auto at = appended.begin() + (playpalAdded ? 1 : 0) + (colourMapAdded ? 1 : 0);
    // An insert can move the vector's storage, so `at` is taken afresh from each result and
    // stepped past what was added.
    at = appended.insert(at, {"C_START", {}}) + 1;
    at = appended.insert(at, missingMaps.begin(), missingMaps.end()) + static_cast<std::ptrdiff_t>(missingMaps.size());
    appended.insert(at, {"C_END", {}});
    missingMaps.clear();
  }

  ModEdits edits;
  // The tables are moved into the function, which therefore stays usable after this call's locals
  // are gone.
  edits.Wad = [tables = std::move(tables), missingMaps = std::move(missingMaps),
               lastColourMapEnd](const WadLumpInfo& lump, WadLumpReader&) -> Expected<WadEdit> {
    WadEdit edit;
    // Every lump of the name is replaced, duplicates included, but a marker is never taken for a
    // table.
    if (const auto table = tables.find(lump.UpperName); !lump.Marker && table != tables.end()) {
      edit.What = WadEdit::Kind::Replace;
      edit.Bytes = table->second;
    }
    // Placed before the closing marker, the maps fall inside the pair.
    if (lastColourMapEnd && lump.Index == *lastColourMapEnd) edit.Before = missingMaps;
    return edit;
  };
  edits.WadAppended = std::move(appended);
  return edits;
}

namespace {

// How a PK3 entry is looked up as a table: its raw lump name, and whether it lies in a
// colormaps/ folder. An entry of another kind (a PNG or a text of a table's name) is no table.
std::optional<std::pair<bool, std::string>> TableKey(std::string_view path) {
  auto name = RawLumpName(path);
  if (!name) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  // Only the innermost folder decides: "x/colormaps/FOG.lmp" gives true and FOG,
  // "colormaps/x/FOG.lmp" gives false and FOG. A file at the root has an empty folder.
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
  const std::size_t parent = folder.rfind('/');
  const std::string_view last = parent == std::string_view::npos ? folder : folder.substr(parent + 1);
  return std::pair{Upper(last) == "COLORMAPS", std::move(*name)};
}

}  // namespace

std::optional<std::string> RawLumpName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The first dot starts the extension, so "PLAYPAL.old.lmp" is no raw lump. A path ending in a
  // slash yields an empty name, not nothing, which callers must allow for.
  const std::size_t dot = file.find('.');
  if (dot != std::string_view::npos && Upper(file.substr(dot)) != ".LMP") return std::nullopt;
  return Upper(file.substr(0, dot));
}

Expected<ModEdits> Pk3TableEdits(const std::string& name, ByteSource& source, const Workspace& ws,
                                 const ExtraTables& extras) {
  const auto zip = ZipDirectory::Open(name, source);
  if (!zip.ok()) return Failure{zip.error()};
  // The folder flag is part of the key, so colormaps/PLAYPAL.lmp does not count as the mod's
  // PLAYPAL.
  std::set<std::pair<bool, std::string>> present;
  const Result walked = zip->Walk([&](const ZipEntry& entry) -> Result {
    if (const auto key = TableKey(entry.Path); key && !entry.Path.ends_with('/')) present.insert(*key);
    return {};
  });
  if (!walked.ok()) return Failure{walked.error()};

  std::map<std::pair<bool, std::string>, std::vector<std::uint8_t>> tables;
  std::vector<PackedFile> appended;
  for (PackedFile& file : Pk3Files(ws, extras)) {
    const auto key = TableKey(file.Path).value();  // the tables' own names are raw lumps
    // The copy must come before the move below, or an empty file would be appended.
    if (!present.contains(key)) appended.push_back(file);
    tables[key] = std::move(file.Data);
  }
  ModEdits edits;
  edits.Pk3 = [tables = std::move(tables)](const Pk3EntryInfo& entry, Pk3EntryReader&) -> Expected<Pk3Edit> {
    Pk3Edit edit;
    const auto key = TableKey(entry.Path);
    if (const auto table = key ? tables.find(*key) : tables.end(); !entry.Folder && table != tables.end()) {
      edit.What = Pk3Edit::Kind::Replace;
      edit.Bytes = table->second;
    }
    return edit;
  };
  edits.Pk3Appended = std::move(appended);
  return edits;
}

namespace {

Result IntoWad(const fs::path& mod, const std::string& name, ByteSource& source, const Workspace& ws,
               const ExtraTables& extras, const std::string& trailer, std::span<const PlannedFile> alongside) {
  const auto wad = WadDirectory::Open(name, source);
  if (!wad.ok()) return Failure{wad.error()};
  // The refusal stands here because WadTableEdits also serves callers that read an IWAD.
  if (wad->Iwad()) return Failure{name + ": is an IWAD, which is not rewritten: write a PWAD to load beside it"};
  auto edits = WadTableEdits(name, source, ws, extras, trailer);
  if (!edits.ok()) return Failure{edits.error()};
  const auto rewrite = WadRewrite::Plan(name, source, edits->Wad, std::move(edits->WadAppended));
  if (!rewrite.ok()) return Failure{rewrite.error()};
  return WriteSet(mod, *rewrite, alongside);
}

Result IntoPk3(const fs::path& mod, const std::string& name, ByteSource& source, const Workspace& ws,
               const ExtraTables& extras, std::span<const PlannedFile> alongside) {
  auto edits = Pk3TableEdits(name, source, ws, extras);
  if (!edits.ok()) return Failure{edits.error()};
  const auto rewrite = Pk3Rewrite::Plan(name, source, edits->Pk3, std::move(edits->Pk3Appended));
  if (!rewrite.ok()) return Failure{rewrite.error()};
  return WriteSet(mod, *rewrite, alongside);
}

}  // namespace

Result WriteIntoMod(const fs::path& mod, const Workspace& ws, const ExtraTables& extras, const std::string& trailer,
                    std::span<const PlannedFile> alongside) {
  // WriteSet derives the same escaped name from `mod`; the two must agree for a doubled name to be
  // recognised in a message.
  const std::string name = EscapedPath(mod);
  FileSource source(mod);
  if (!source.opened()) return Failure{name + ": " + source.error()};
  // The name alone chooses the format; whatever is not named as a PK3 goes to the WAD reader.
  if (IsPk3Name(mod)) return IntoPk3(mod, name, source, ws, extras, alongside);
  return IntoWad(mod, name, source, ws, extras, trailer, alongside);
}

}  // namespace tintmill::cli
