/*
 * Builds the extra colour maps and the translucency table from a workspace, then lays them out
 * with the standard lumps as a WAD's lump list or a PK3's file list. The workspace must already
 * hold its built tables, since the extra maps start from its base palette and one of its colour
 * maps. Both layouts take the same ExtraTables.
 */
#include "cli/extra_tables.h"

#include "tables/extra_map.h"
#include "tables/fullbright.h"
#include "tables/keep_hue_fade.h"
#include "tables/tranmap.h"

namespace tintmill::cli {

MatchOptions TableMatchOptions(const ExportOptions& options) { return {options.Match, options.Exclude}; }

Matcher TableMatcher(const ExportOptions& options, const Workspace& ws) {
  return Matcher(ws.BasePal, TableMatchOptions(options));
}

Lump TranMapLump(const ExportOptions& options, const Workspace& ws) {
  return {options.TranMapLump, BuildTranMap(ws.BasePal, *options.TranMap, TableMatchOptions(options))};
}

ExtraTables BuildExtraTables(const ExportOptions& options, const Workspace& ws, ProgressLine* progress) {
  ExtraTables extras;
  if (!options.ColourMaps.empty()) {
    const Matcher matcher = TableMatcher(options, ws);
    std::optional<KeepHueFit> keepHue;
    // Set up once for all the maps, and only for this fade style; otherwise the builder receives a
    // null pointer.
    if (options.Fade == FadeStyle::KeepHue) keepHue.emplace(ws.BasePal, options.Match, options.Exclude);
    for (const NamedColourMap& map : options.ColourMaps) {
      auto table = BuildExtraMap(ws.BasePal, ws.ColourMaps[32], map.Settings, matcher, keepHue ? &*keepHue : nullptr);
      KeepFullbright(table, options.Fullbright);
      extras.ColourMaps.push_back({map.Name, std::move(table)});
      // Called after the push, so three maps report 1, 2 and 3 of 3.
      if (progress) progress->Step("building colour maps", extras.ColourMaps.size(), options.ColourMaps.size());
    }
  }
  if (options.TranMap) extras.TranMap = TranMapLump(options, ws);
  return extras;
}

std::vector<Lump> WadLumps(const Workspace& ws, const ExtraTables& extras, std::string_view signature) {
  std::vector<Lump> lumps = StandardLumps(ws);
  // This must run before anything else is added: later, the signature would also lengthen TRANMAP
  // and give the empty markers data.
  for (Lump& lump : lumps) lump.Data.insert(lump.Data.end(), signature.begin(), signature.end());
  if (!extras.ColourMaps.empty()) {
    lumps.push_back({"C_START", {}});
    lumps.insert(lumps.end(), extras.ColourMaps.begin(), extras.ColourMaps.end());
    lumps.push_back({"C_END", {}});
  }
  if (extras.TranMap) lumps.push_back(*extras.TranMap);
  return lumps;
}

std::vector<PackedFile> Pk3Files(const Workspace& ws, const ExtraTables& extras) {
  std::vector<PackedFile> files;
  // The standard lumps are a fresh list, so their data can be moved out; `extras` is const and is
  // copied.
  for (Lump& lump : StandardLumps(ws)) files.push_back({lump.Name + ".lmp", std::move(lump.Data)});
  for (const Lump& map : extras.ColourMaps) files.push_back({"colormaps/" + map.Name + ".lmp", map.Data});
  if (extras.TranMap) files.push_back({extras.TranMap->Name + ".lmp", extras.TranMap->Data});
  return files;
}

}  // namespace tintmill::cli
