/*
 * Builds the whole PWAD in memory from the standard lumps and the title trailer, then hands the
 * finished bytes to the safe writer.
 */
#include "files/wad_export.h"

#include "files/program_title.h"

namespace tintmill {

std::string LumpTrailer() { return "This lump was created by " + std::string(ProgramTitle); }

std::vector<std::uint8_t> BuildPwad(const Workspace& workspace) {
  return BuildPwad(StandardLumps(workspace), LumpTrailer());
}

Result WritePwad(const std::filesystem::path& fileName, const Workspace& workspace) {
  return WriteFileSafely(fileName, BuildPwad(workspace));
}

}  // namespace tintmill
