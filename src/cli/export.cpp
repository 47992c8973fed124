/*
 * Turns export options into finished tables and writes them. RunExport drives it: OutputsOf lists
 * the target paths, BuildTablesFor finds the data folder and refuses unsuitable targets, and
 * BuildTables fills the one Workspace that the later steps read. Inside BuildTables the data file
 * comes first, then the panel defaults, the options and a single Rebuild, each relying on what
 * went before. RunExport makes folders and writes files only after the tables and any new archive
 * are built. Failures travel back as an ExportResult; a success can carry a note about the base
 * palette and a fog warning.
 */
#include "cli/export.h"

#include <memory>

#include "builders/damage.h"
#include "builders/panel_defaults.h"
#include "builders/ranges.h"
#include "builders/rebuild.h"
#include "builders/silent_progress.h"
#include "cli/base_source.h"
#include "cli/export_into.h"
#include "cli/extra_tables.h"
#include "cli/fog_check.h"
#include "cli/output_check.h"
#include "cli/output_name.h"
#include "cli/standard_output.h"
#include "files/data_file.h"
#include "files/find_file.h"
#include "files/message_text.h"
#include "files/safe_write.h"
#include "files/wad_export.h"
#include "tables/fullbright.h"
#include "tables/keep_hue_fade.h"

namespace tintmill::cli {
namespace {

namespace fs = std::filesystem;

// A build error here is a fault of this program: the options were checked already.
class RecordingErrors : public ErrorReporter {
 public:
  // Keeps the latest location only; an empty one means that no builder has reported an error.
  void CodeError(std::string_view location) override { location_ = location; }
  const std::string& location() const { return location_; }

 private:
  std::string location_;
};

using tintmill::SetChannels;

void SetChannels(ColourRec& colour, const Channels& channels) {
  SetChannels(colour, channels.Red, channels.Green, channels.Blue);
}

// Fills palette from the chosen base file, or from the data folder's default palette when no base
// is given. The returned note is set only for a file with fewer than 256 colours: one with 16
// reports colours 16 to 255 as black.
ExportResult ChooseBasePalette(const ExportOptions& options, const fs::path& dataDir, BasePalette& palette) {
  if (options.Base) {
    const PaletteRead read = ReadBaseSource(*options.Base);
    if (!read.ok()) return Failure{read.error()};
    palette = read->entries;
    Exported chosen;
    if (read->colours < kColours)
      chosen.note = EscapedPath(options.Base->path) + ": holds " + std::to_string(read->colours) +
                    " colours; colours " + std::to_string(read->colours) + " to 255 of the base palette are black";
    return chosen;
  }
  const auto defaults = ReadDefaultPalette(dataDir);
  if (!defaults.ok()) return Failure{EscapedPath(dataDir) + ": " + defaults.error()};
  palette = *defaults;
  return Exported{};
}

}  // namespace

// Overwrites only the settings an option names, so the workspace must already hold the defaults.
// It leaves the palettes and maps, apart from the damage fade, to a later Rebuild.
void ApplyOptions(const ExportOptions& options, Workspace& ws, ErrorReporter& errors) {
  if (options.Damage) {
    ws.DamageMode = static_cast<std::int16_t>(*options.Damage);
    CalcDamage(ws, ws.DamageMode, errors);
  }
  if (options.Distance) SetChannels(ws.DistanceColour, *options.Distance);
  if (options.Range) {
    ApplyBuiltInRange(ws, static_cast<std::int16_t>(*options.Range), errors);
    // The defaults marked the range as built, which no longer holds for the new ends.
    RangeNotBuilt(ws, nullptr);
  }
  // Single ends come after the built-in range so that they can replace one half of it, and the
  // reversal comes last so that it swaps the ends finally chosen.
  if (options.Light) SetChannels(ws.LightEnd, *options.Light);
  if (options.Dark) SetChannels(ws.DarkEnd, *options.Dark);
  if (options.Reverse) ReverseRange(ws);
  if (options.PickUp) SetChannels(ws.PickUpColour, *options.PickUp);
  if (options.RadSuit) SetChannels(ws.RadSuitColour, *options.RadSuit);
}

ExportResult WithFogWarning(ExportResult result, const Workspace& ws, const EntrySet& fullbright) {
  // A failed result has no value to hang a warning on, so it passes through unchanged.
  if (!result.ok()) return result;
  if (auto warning = FogWarning(ws, fullbright)) result->warning = std::move(*warning);
  return result;
}

// A folder named in the options is taken without a look inside, so a wrong one leads to
// BuildTables' missing-file message and not to a silent use of a default folder. Among the
// defaults, the first that holds the data file wins.
std::optional<fs::path> ChooseDataDir(const ExportOptions& options, const std::vector<fs::path>& defaultDirs) {
  if (options.DataDir) return options.DataDir;
  for (const fs::path& dir : defaultDirs) {
    if (FindFile(dir, kDataFileName)) return dir;
  }
  return std::nullopt;
}

ExportResult BuildTables(const ExportOptions& options, const fs::path& dataDir, Workspace& ws) {
  const auto dataFile = FindFile(dataDir, kDataFileName);
  if (!dataFile)
    return Failure{
        std::string("The file ").append(kDataFileName).append(" is missing in ").append(EscapedPath(dataDir))};
  const Result read = ReadDataFile(*dataFile, ws);
  if (!read.ok()) return Failure{EscapedPath(*dataFile) + ": " + read.error()};

  BasePalette palette{};
  // Chosen before any table is computed, so an unreadable base stops the run early. It stays in a
  // local until Rebuild copies it into the workspace.
  const ExportResult chosen = ChooseBasePalette(options, dataDir, palette);
  if (!chosen.ok()) return chosen;

  RecordingErrors errors;
  // What the program has after its windows have loaded.
  SetSwatchAttributes(ws);
  // Must come before ApplyOptions, or the defaults would overwrite the user's choices.
  ApplyPanelDefaults(ws, errors);
  ApplyOptions(options, ws, errors);
  SilentProgress progress;
  BuildUi ui{progress, errors, nullptr};
  // The keep-hue style makes colour maps 1..31 itself: the doom fade is not fitted first.
  const bool keepHue = options.Fade == FadeStyle::KeepHue;
  Rebuild(ws, palette, ui, TableMatchOptions(options), !keepHue);
  if (keepHue) CalcKeepHueFadeMaps(ws, options.Match, options.Exclude);
  // Runs after either fade style has made its maps; done earlier, its work would be overwritten by
  // them.
  KeepFullbright(FadeMapsOf(ws), options.Fullbright);
  // Builders report through the recorder and not by return value, so one look after the last of
  // them covers the whole build.
  if (!errors.location().empty()) return Failure{"internal error in " + errors.location()};
  return chosen;
}

namespace {

// Where --lumps puts a lump: DIR/NAME.lmp.
fs::path LumpFile(const fs::path& folder, const std::string& lumpName) { return folder / (lumpName + ".lmp"); }

}  // namespace

// Names the files without building anything, so that they can be checked beforehand. The lump
// names must keep in step with the raw lumps RunExport writes: a lump missing here would be
// written without having been checked.
std::vector<NamedOutput> OutputsOf(const ExportOptions& options) {
  std::vector<NamedOutput> outputs = {options.Into ? NamedOutput{"--into", *options.Into}
                                                   : NamedOutput{"OUT", options.Out}};
  if (options.LumpsDir) {
    std::vector<std::string> names = {"PLAYPAL", "COLORMAP"};
    for (const NamedColourMap& map : options.ColourMaps) names.push_back(map.Name);
    if (options.TranMap) names.push_back(options.TranMapLump);
    for (const std::string& name : names) outputs.push_back({"--lumps", LumpFile(*options.LumpsDir, name)});
  }
  return outputs;
}

// Returns the reason for a refusal, or nothing when there is no objection. A missing data file
// also gives nothing here, as BuildTablesFor and BuildTables report that case themselves.
std::optional<std::string> RefusedOutputs(const ExportOptions& options, const std::vector<fs::path>& defaultDataDirs,
                                          const std::vector<NamedOutput>& outputs,
                                          const std::optional<fs::path>& settingsInput) {
  const auto dataDir = ChooseDataDir(options, defaultDataDirs);
  const auto dataFile = dataDir ? FindFile(*dataDir, kDataFileName) : std::nullopt;
  if (!dataFile) return std::nullopt;  // nothing will be built, so nothing written
  return RefusedOutput(outputs, *dataFile, options.Base, settingsInput);
}

ExportResult BuildTablesFor(const ExportOptions& options, const std::vector<fs::path>& defaultDataDirs,
                            const std::vector<NamedOutput>& outputs, Workspace& ws) {
  const auto dataDir = ChooseDataDir(options, defaultDataDirs);
  if (!dataDir) return Failure{std::string("no ").append(kDataFileName).append(" found; name its folder with --data")};
  // Asked before the build, so a refused path costs no fitting time and leaves the workspace
  // untouched.
  if (auto refusal = RefusedOutputs(options, defaultDataDirs, outputs)) return Failure{std::move(*refusal)};
  return BuildTables(options, *dataDir, ws);
}

ExportResult RunExport(const ExportOptions& options, const std::vector<fs::path>& defaultDataDirs,
                       std::span<const PlannedFile> alongside, ProgressLine* progress) {
  auto ws = std::make_unique<Workspace>();
  const ExportResult built = BuildTablesFor(options, defaultDataDirs, OutputsOf(options), *ws);
  if (!built.ok()) return built;

  const ExtraTables extras = BuildExtraTables(options, *ws, progress);
  std::vector<PlannedFile> files(alongside.begin(), alongside.end());
  if (options.LumpsDir) {
    // Every table raw, under its lump name.
    std::vector<Lump> raw = StandardLumps(*ws);
    // These are copies, so moving their data into the planned files below leaves extras whole for
    // the archive or the mod.
    raw.insert(raw.end(), extras.ColourMaps.begin(), extras.ColourMaps.end());
    if (extras.TranMap) raw.push_back(*extras.TranMap);
    for (Lump& lump : raw) files.push_back({LumpFile(*options.LumpsDir, lump.Name), std::move(lump.Data), {}});
  }
  const std::string signature = options.NoSignature ? "" : LumpTrailer();
  std::vector<std::uint8_t> out;  // the PWAD or PK3, unless the tables go into a mod
  // Three destinations: an existing mod, which WriteIntoMod handles later, a PK3 when the name
  // says so, and otherwise a PWAD.
  if (!options.Into && IsPk3Name(options.Out)) {
    auto archive = BuildPk3(Pk3Files(*ws, extras), signature);
    if (!archive.ok()) return Failure{OutName(options.Out) + ": " + archive.error()};
    out = std::move(*archive);
  } else if (!options.Into) {
    out = BuildPwad(WadLumps(*ws, extras, signature), "");
  }
  // The lumps' folder is made as mkdir -p would, once everything is built; a write that
  // fails (a mod refused among them) takes away the folders it made, which are empty.
  std::vector<fs::path> made;
  if (options.LumpsDir) {
    std::error_code error;
    // Has to run before create_directories, while the missing folders can still be told apart. For
    // a/b/c with only a present it records a/b/c and then a/b. A dangling link counts as present,
    // because symlink_status does not follow it.
    for (fs::path folder = *options.LumpsDir; !folder.empty() && !fs::exists(fs::symlink_status(folder, error));
         folder = folder.parent_path())
      made.push_back(folder);
    fs::create_directories(*options.LumpsDir, error);
    if (error) return Failure{EscapedPath(*options.LumpsDir) + ": " + error.message()};
  }
  const Result written = options.Into ? WriteIntoMod(*options.Into, *ws, extras, signature, files)
                                      : WriteOut(options.Out, out, files);
  if (!written.ok()) {
    std::error_code ignored;
    // The list runs from the deepest folder upward, so each is emptied of its child before its own
    // turn. Removal errors are dropped, since the failed write is what the user must hear about.
    for (const fs::path& folder : made) fs::remove(folder, ignored);
    return Failure{written.error()};
  }
  // Starts from the build's result, so the note about a short base palette survives beside the
  // warning.
  return WithFogWarning(built, *ws, options.Fullbright);
}

}  // namespace tintmill::cli
