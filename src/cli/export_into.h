// `export --into MOD`: the tables written inside an existing PWAD or PK3. Each table
// replaces every lump or entry of its name where it stands; a table the mod lacks is added
// where engines look for it; everything else is copied byte for byte.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/extra_tables.h"
#include "files/safe_write.h"
#include "formats/byte_source.h"
#include "formats/graphics_remap.h"
#include "formats/result.h"
#include "workspace/workspace.h"

namespace tintmill::cli {

// Rewrites `mod` with ws's PLAYPAL and COLORMAP and `extras`, together with `alongside`
// (the --lumps files, a saved settings file) as one all-or-nothing set.
//
// In a WAD the PLAYPAL and COLORMAP lumps carry `trailer` after their data, as export
// writes them; every other table is at its standard size. A
// missing PLAYPAL, COLORMAP or TRANMAP goes after the last lump, in that order; a missing
// extra map goes at the end of the mod's last C_START/C_END pair, or into a new pair after
// COLORMAP's place. An IWAD is refused.
//
// In a PK3 an entry is PLAYPAL, COLORMAP or TRANMAP when its file name is that name or that
// name with .lmp (any letter case), in any folder but a colormaps/ one; an extra map's entry
// lies in a colormaps/ folder. A PNG or a text of a table's name is kept as it is. Tables
// are raw; missing ones are added after the last entry as export lays out a PK3
// (PLAYPAL.lmp, COLORMAP.lmp, colormaps/NAME.lmp, TRANMAP.lmp). The archive keeps its own
// comment.
//
// Nothing is written unless MOD can be read whole: one line naming it otherwise.
Result WriteIntoMod(const std::filesystem::path& mod, const Workspace& ws, const ExtraTables& extras,
                    const std::string& trailer, std::span<const PlannedFile> alongside);

// A PK3 entry's lump name when it is a raw lump, NAME or NAME.lmp in any letter case: NAME
// in upper case. An entry of another kind (NAME.png, NAME.txt) has none.
std::optional<std::string> RawLumpName(std::string_view path);

// Writes `files` all or nothing. A read of the input named `inputName` that fails while
// `output` is written is one line naming the input, not after the output's name as well.
Result WriteNamingInput(std::span<const PlannedFile> files, const std::filesystem::path& output,
                        const std::string& inputName);

// The edits behind WriteIntoMod, for a rewrite that does more (a remap): the tables of a
// WAD `source` (an IWAD too) and those to append, or of a PK3. `name` begins every message.
Expected<ModEdits> WadTableEdits(const std::string& name, ByteSource& source, const Workspace& ws,
                                 const ExtraTables& extras, const std::string& trailer);
Expected<ModEdits> Pk3TableEdits(const std::string& name, ByteSource& source, const Workspace& ws,
                                 const ExtraTables& extras);

}  // namespace tintmill::cli
