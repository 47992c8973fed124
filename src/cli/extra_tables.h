// The tables an export adds beyond PLAYPAL and COLORMAP: the extra colour maps of
// --colormap and the TRANMAP of --tranmap, each a named lump built from the workspace.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cli/options.h"
#include "cli/progress_line.h"
#include "formats/pk3.h"
#include "formats/pwad.h"
#include "matching/matcher.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

struct ExtraTables {
  std::vector<Lump> ColourMaps;  // in the order given
  std::optional<Lump> TranMap;
};

// How every table is fitted: --match and --exclude.
MatchOptions TableMatchOptions(const ExportOptions& options);

// The search every table is fitted with.
Matcher TableMatcher(const ExportOptions& options, const Workspace& ws);

// The translucency table of options.TranMap (which must be set) under options.TranMapLump.
Lump TranMapLump(const ExportOptions& options, const Workspace& ws);

// `progress`, if given, hears of each extra map as it is built.
ExtraTables BuildExtraTables(const ExportOptions& options, const Workspace& ws, ProgressLine* progress = nullptr);

// A PWAD's lumps: PLAYPAL and COLORMAP, each followed by `signature` as the window
// program writes them, then the extra maps between C_START and C_END (no markers when
// there are none), then TRANMAP. Every table but the first two is at its standard size,
// the only size the engines take: Boom's linedef 260 and crispy-doom read a translucency
// table only at 65536 bytes, and Hexen copies a fade table into a buffer of COLORMAP's.
std::vector<Lump> WadLumps(const Workspace& ws, const ExtraTables& extras, std::string_view signature);

// A PK3's files, as ZDoom-family ports look for them: PLAYPAL.lmp, COLORMAP.lmp and
// TRANMAP.lmp at the root, the extra maps as colormaps/NAME.lmp; raw tables.
std::vector<PackedFile> Pk3Files(const Workspace& ws, const ExtraTables& extras);

}  // namespace tintmill::cli
