// The tables an export adds beyond PLAYPAL and COLORMAP: the extra colour maps of
// --colormap and the TRANMAP of --tranmap, each a named lump built from the workspace.
#pragma once

#include <optional>
#include <vector>

#include "cli/options.h"
#include "formats/pk3.h"
#include "formats/pwad.h"
#include "matching/matcher.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

struct ExtraTables {
  std::vector<Lump> ColourMaps;  // in the order given
  std::optional<Lump> TranMap;
};

// The search every table is fitted with.
Matcher TableMatcher(const ExportOptions& options, const Workspace& ws);

// The translucency table of options.TranMap (which must be set) under options.TranMapLump.
Lump TranMapLump(const ExportOptions& options, const Workspace& ws);

ExtraTables BuildExtraTables(const ExportOptions& options, const Workspace& ws);

// A PWAD's lumps: PLAYPAL, COLORMAP, then the extra maps between C_START and C_END (no
// markers when there are none), then TRANMAP.
std::vector<Lump> WadLumps(const Workspace& ws, const ExtraTables& extras);

// A PK3's files, as ZDoom-family ports look for them: PLAYPAL.lmp, COLORMAP.lmp and
// TRANMAP.lmp at the root, the extra maps as colormaps/NAME.lmp; raw tables.
std::vector<PackedFile> Pk3Files(const Workspace& ws, const ExtraTables& extras);

}  // namespace tintmill::cli
