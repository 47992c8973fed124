/*
 * Rewrites the graphics of a WAD or PK3 from the palette they were drawn for to the base palette
 * of the built tables. RunRemap builds those tables into a Workspace, OldPalette finds the old
 * palette, and the two palettes give one colour map that a GraphicsRemap plan applies to the file.
 * NameOldTables wraps the table edits before the plan takes them over, and the names it gathers
 * are read only after the write. A failure at one stage ends the work there, while damaged
 * graphics and leftover old tables become warnings. A --from path must have an extension
 * FromSource knows before RunRemap is called.
 */
#include "cli/remap_command.h"

#include <cctype>
#include <memory>

#include "cli/export_into.h"
#include "cli/extra_tables.h"
#include "cli/output_name.h"
#include "files/data_file.h"
#include "files/find_file.h"
#include "files/kept_files.h"
#include "files/message_text.h"
#include "files/read_bytes.h"
#include "files/wad_export.h"
#include "formats/graphics_remap.h"
#include "formats/lump_palette.h"
#include "formats/pwad.h"
#include "formats/upper_case.h"
#include "formats/wad_directory.h"
#include "formats/zip_directory.h"
#include "tables/translation.h"

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char can hold. "mod.WAD" gives ".wad", and a path without an extension gives an empty
// string.
std::string LowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// IN's own PLAYPAL: the last of that name in a WAD, as the game takes it; in a PK3 the entry
// that is a raw lump named PLAYPAL (PLAYPAL or PLAYPAL.lmp) nearest the root. Nothing when
// it has none.
Expected<std::optional<BasePalette>> WadOwnPalette(const std::string& name, ByteSource& source) {
  // There are three outcomes: a failure, an empty optional when the WAD has no PLAYPAL, or the
  // palette. Only the empty one sends OldPalette on to the data file, so a broken PLAYPAL is
  // reported rather than passed over.
  const auto wad = WadDirectory::Open(name, source);
  if (!wad.ok()) return Failure{wad.error()};
  const auto found = wad->FindLast("PLAYPAL");
  if (!found.ok()) return Failure{found.error()};
  if (!*found) return std::optional<BasePalette>();
  // The lump's position and size come from the file's own directory, so they are checked against
  // the file before anything is read.
  if (!wad->LiesInside(**found)) return Failure{name + ": damaged WAD: its PLAYPAL lump lies outside the file"};
  // At most kPaletteBytes are read, so a lump with several palettes gives its first; a shorter
  // lump is read whole and left for PaletteFromLump to judge.
  const auto lump = wad->Read(**found, std::min<std::uint64_t>(kPaletteBytes, (**found).Size));
  if (!lump.ok()) return Failure{lump.error()};
  const PaletteRead palette = PaletteFromLump(name + ": its PLAYPAL lump", *lump);
  if (!palette.ok()) return Failure{palette.error()};
  return std::optional<BasePalette>(palette->entries);
}

Expected<std::optional<BasePalette>> Pk3OwnPalette(const std::string& name, ByteSource& source) {
  const auto zip = ZipDirectory::Open(name, source);
  if (!zip.ok()) return Failure{zip.error()};
  std::optional<ZipEntry> best;
  const auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
  const Result walked = zip->Walk([&](const ZipEntry& entry) -> Result {
    // The strict comparison keeps the first entry walked among those equally deep. "PLAYPAL.lmp"
    // has no slash and so depth 0, which beats "a/PLAYPAL" at depth 1 whichever comes first.
    if (RawLumpName(entry.Path) == "PLAYPAL" && (!best || depth(entry.Path) < depth(best->Path))) best = entry;
    return {};
  });
  if (!walked.ok()) return Failure{walked.error()};
  if (!best) return std::optional<BasePalette>();
  // Unpacking waits until the walk is over, so only the chosen entry is decompressed.
  const auto bytes = zip->Unpack(*best);
  if (!bytes.ok()) return Failure{bytes.error()};
  const PaletteRead palette = PaletteFromLump(name + ": " + Escaped(best->Path), *bytes);
  if (!palette.ok()) return Failure{palette.error()};
  return std::optional<BasePalette>(palette->entries);
}

// The palette IN's graphics were drawn for.
Expected<BasePalette> OldPalette(const ExportOptions& options, const std::string& inName, ByteSource& in,
                                 const fs::path& dataDir) {
  // An explicit --from wins outright: IN's own PLAYPAL is then not even looked for. FromSource's
  // result is dereferenced directly, so the extension has to be a known one by now.
  if (options.From) {
    const PaletteRead read = ReadBaseSource(*FromSource(*options.From));
    if (!read.ok()) return Failure{"--from " + read.error()};
    return read->entries;
  }
  const auto own = IsPk3Name(options.In) ? Pk3OwnPalette(inName, in) : WadOwnPalette(inName, in);
  if (!own.ok()) return Failure{own.error()};
  // The outer star opens the Expected, the inner one the optional, which is empty when IN has no
  // PLAYPAL.
  if (*own) return **own;
  const auto defaults = ReadDefaultPalette(dataDir);
  if (!defaults.ok()) return Failure{EscapedPath(dataDir) + ": " + defaults.error()};
  return *defaults;
}

std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One line: what was translated, what was left and why.
std::string Summary(const RemapCounts& counts, bool pk3) {
  // The counts are worded for the container: one leftover reads "1 entry" for a PK3 and "1 lump"
  // for a WAD. "(named above)" points to the warnings RunRemap makes from the same counts'
  // Damages.
  const char* item = pk3 ? "entry" : "lump";
  const char* items = pk3 ? "entries" : "lumps";
  std::string line =
      "translated " + Plural(counts.Pictures, "picture", "pictures") + " and " + Plural(counts.Flats, "flat", "flats") +
      "; left as they were: " + Plural(counts.Damaged, "damaged graphic", "damaged graphics") +
      (counts.Damaged > 0 ? " (named above), " : ", ") +
      Plural(counts.Images, "PNG or JPEG image (its own colours)", "PNG or JPEG images (their own colours)") + ", " +
      Plural(counts.NotPictures, item, items) + " named like engine graphics but no picture, " +
      Plural(counts.Other, item, items) + " of other kinds (maps, sounds, music, text, markers ...)";
  if (counts.Edited > 0) line += "; " + Plural(counts.Edited, "table", "tables") + " written or replaced";
  return line;
}

// Colour tables are indices into the palette they were made for: a mod's TRANMAP, or a map
// between C_START and C_END, that the remap copies unchanged still holds the old palette's.
bool IsOldWadTable(const WadLumpInfo& info) {
  // TRANMAP counts only outside any namespace, whereas inside C every lump that is not a marker
  // counts, whatever its name.
  return !info.Marker && (info.Namespace == "C" || (info.Namespace.empty() && info.UpperName == "TRANMAP"));
}

bool IsOldPk3Table(const Pk3EntryInfo& info) {
  const auto name = RawLumpName(info.Path);
  if (info.Folder || !name) return false;
  // The path is put in upper case so that folder names match in any letter case. Two tests are
  // needed, one for a folder at the root and one for a nested folder; the leading slash in the
  // second keeps "mycolormaps/a" from matching.
  const std::string path = Upper(info.Path);
  return *name == "TRANMAP" || path.starts_with("COLORMAPS/") || path.find("/COLORMAPS/") != std::string::npos;
}

// Wraps the table edits so that each old table they leave as it is gets named.
void NameOldTables(ModEdits& edits, std::vector<std::string>& named) {
  if (edits.Wad) {
    // The original callback is moved into the wrapper that replaces it, and `named` is held by
    // reference, so the vector must outlive the edits and whatever plan they are moved into. An
    // unset callback stays unset.
    edits.Wad = [own = std::move(edits.Wad), &named](const WadLumpInfo& info, WadLumpReader& reader) {
      auto edit = own(info, reader);
      // Only a verdict of Keep is noted: a table that the edit replaces no longer holds the old
      // palette's indices.
      if (edit.ok() && edit->What == WadEdit::Kind::Keep && IsOldWadTable(info)) named.push_back(info.Name);
      return edit;
    };
  }
  if (edits.Pk3) {
    edits.Pk3 = [own = std::move(edits.Pk3), &named](const Pk3EntryInfo& info, Pk3EntryReader& reader) {
      auto edit = own(info, reader);
      if (edit.ok() && edit->What == Pk3Edit::Kind::Keep && IsOldPk3Table(info)) named.push_back(info.Path);
      return edit;
    };
  }
}

}  // namespace

bool SameKindOfMod(const fs::path& in, const fs::path& out) {
  // Both names must be mods and agree on being a PK3, so "a.wad" to "b.pk3" is refused.
  return IsModName(in) && IsModName(out) && IsPk3Name(in) == IsPk3Name(out);
}

std::optional<BaseSource> FromSource(const fs::path& from) {
  static const std::pair<const char*, BaseFormat> kExtensions[] =
      {{".wad", BaseFormat::Wad}, {".lmp", BaseFormat::Lump}, {".pal", BaseFormat::Pal}, {".gpl", BaseFormat::Gpl},
       {".act", BaseFormat::Act}, {".bmp", BaseFormat::Bmp},  {".png", BaseFormat::Png}};
  const std::string extension = LowerExtension(from);
  for (const auto& [name, format] : kExtensions)
    if (extension == name) return BaseSource{format, from};
  return std::nullopt;
}

std::optional<std::string> RemapRefusal(const ExportOptions& options) {
  const std::pair<const char*, std::optional<fs::path>> inputs[] = {{"the IN input", options.In},
                                                                    {"the --from input", options.From}};
  for (const auto& [what, input] : inputs) {
    // --from is optional, so an absent one is skipped. `what` tells the user which of the two
    // inputs OUT collides with.
    if (input && SameFile(options.Out, *input))
      return "OUT " + EscapedPath(options.Out) + " would replace " + EscapedPath(*input) + ", " + what +
             "; nothing was written";
  }
  return std::nullopt;
}

ExportResult RunRemap(const ExportOptions& options, const std::vector<fs::path>& defaultDataDirs,
                      std::span<const PlannedFile> alongside) {
  auto ws = std::make_unique<Workspace>();
  // The tables come first because the base palette they leave in the Workspace is the target of
  // the translation below.
  const ExportResult built = BuildTablesFor(options, defaultDataDirs, {{"OUT", options.Out}}, *ws);
  if (!built.ok()) return built;
  const fs::path dataDir = *ChooseDataDir(options, defaultDataDirs);

  const std::string inName = EscapedPath(options.In);
  FileSource in(options.In);
  if (!in.opened()) return Failure{inName + ": " + in.error()};
  const auto old = OldPalette(options, inName, in, dataDir);
  if (!old.ok()) return Failure{old.error()};
  // Maps each index of the old palette to one of the base palette; the same table then serves
  // every picture and flat.
  const ColourMap table = BuildTranslation(*old, ws->BasePal, TableMatcher(options, *ws), options.Keep);

  const ExtraTables extras = BuildExtraTables(options, *ws);
  const std::string signature = options.NoSignature ? "" : LumpTrailer();
  auto edits = IsPk3Name(options.In) ? Pk3TableEdits(inName, in, *ws, extras)
                                     : WadTableEdits(inName, in, *ws, extras, signature);
  if (!edits.ok()) return Failure{edits.error()};
  std::vector<std::string> oldTables;
  // This has to happen before the edits are moved into the plan. `oldTables` is declared ahead of
  // `remap`, so it outlives the callbacks that refer to it.
  NameOldTables(*edits, oldTables);
  auto remap = IsPk3Name(options.In) ? GraphicsRemap::PlanPk3(inName, in, table, std::move(*edits))
                                     : GraphicsRemap::PlanWad(inName, in, table, std::move(*edits));
  if (!remap.ok()) return Failure{remap.error()};
  GraphicsRemap& planned = **remap;

  std::vector<PlannedFile> files(alongside.begin(), alongside.end());
  // OUT joins the `alongside` files in one list, so that they are written together or not at all.
  // The callback refers to `planned`, which lives until this function returns.
  files.push_back({options.Out, {}, [&planned](const ContentSink& sink) { return planned.Write(sink); }});
  const Result written = WriteNamingInput(files, options.Out, inName);
  if (!written.ok()) return Failure{written.error()};

  ExportResult result = WithFogWarning(built, *ws, options.Fullbright);
  for (const RemapCounts::Damage& damage : planned.counts().Damages)
    result->leftWarnings.push_back(inName + ": " + Escaped(damage.Name) + " left as it was: " + damage.Fault);
  // Read after the write, when the plan has made all its calls to the wrapped edits.
  for (const std::string& table : oldTables)
    result->leftWarnings.push_back(inName + ": " + Escaped(table) +
                                   " is a colour table made for the old palette, copied as it was: build it for the "
                                   "new one with --tranmap PERCENT or --colormap NAME=...");
  result->summary = Summary(planned.counts(), IsPk3Name(options.In));
  return result;
}

}  // namespace tintmill::cli
