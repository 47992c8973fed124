/*
 * Builds the tables, makes the translucency lump from them and writes it out, stopping at the
 * first failure.
 */
#include "cli/tranmap_command.h"

#include <memory>

#include "cli/extra_tables.h"
#include "cli/output_name.h"
#include "cli/standard_output.h"
#include "formats/pwad.h"

namespace tintmill::cli {

ExportResult RunTranMap(const ExportOptions& options, const std::vector<std::filesystem::path>& defaultDataDirs,
                        std::span<const PlannedFile> alongside) {
  // The caller must have set a blend, as ConvertTableOptions does for this command.
  if (!options.TranMap) return Failure{"internal error in RunTranMap: no blend"};
  auto ws = std::make_unique<Workspace>();
  const ExportResult built = BuildTablesFor(options, defaultDataDirs, {{"OUT", options.Out}}, *ws);
  if (!built.ok()) return built;

  const Lump table = TranMapLump(options, *ws);
  const std::vector<Lump> lumps = {table};
  const Result written =
      WriteOut(options.Out,
               OutputExtension(options.Out) == ".wad" ? BuildPwad(lumps, "") : table.Data,
               alongside);
  if (!written.ok()) return Failure{written.error()};
  return built;
}

}  // namespace tintmill::cli
